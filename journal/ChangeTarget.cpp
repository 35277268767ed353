/*
 * Reads a statement's tokens to decide what its undo needs: the table, index, user or privilege
 * names whose catalogue is read before and after it runs. changeTargetOf sorts statements by their
 * leading words and hands the tokens to one helper per kind. Each helper returns a ChangeTarget
 * whose kind stays NotDerived, with a reason, when the text does not fit a form an undo can be
 * composed for. Nothing here touches the server; names are the token values as the tokenizer gives
 * them.
 */
#include "journal/ChangeTarget.h"

#include "session/SqlTokens.h"

#include <QSet>

namespace {

using Tokens = QList<SqlToken>;

ChangeTarget notDerived(const QString &reason)
{
    ChangeTarget target;
    target.reason = reason;
    return target;
}

ChangeTarget named(ChangeTarget::Kind kind, const SqlToken *token)
{
    // A missing token, as in a statement cut short, or one that is not a name, such as a symbol,
    // gives a NotDerived target rather than an empty name.
    if (!token || !token->isName())
        return notDerived(QStringLiteral("the statement names no object"));
    ChangeTarget target;
    target.kind = kind;
    target.name = token->value;
    return target;
}

// A null past the last token lets callers look ahead without checking the size first.
const SqlToken *at(const Tokens &tokens, qsizetype i)
{
    return i < tokens.size() ? &tokens.at(i) : nullptr;
}

bool wordAt(const Tokens &tokens, qsizetype i, const char *word)
{
    const SqlToken *token = at(tokens, i);
    return token && token->is(word);
}

// The clauses of ALTER TABLE, split at the commas outside parentheses.
QList<Tokens> clausesOf(const Tokens &tokens, qsizetype from)
{
    // Starts with one empty clause so the first tokens have somewhere to go. Example: "ALTER TABLE
    // T DROP A, ADD B NUMERIC(10, 2)" read from index 3 gives [DROP A] and [ADD B NUMERIC ( 10 , 2
    // )]; the comma inside the parentheses stays because depth is 1 there. A trailing comma leaves
    // an empty last clause, which derivableClause refuses.
    QList<Tokens> clauses{Tokens()};
    int depth = 0;
    for (qsizetype i = from; i < tokens.size(); ++i) {
        const SqlToken &token = tokens.at(i);
        depth += token.isSymbol('(') ? 1 : token.isSymbol(')') ? -1 : 0;
        if (depth == 0 && token.isSymbol(',')) {
            clauses << Tokens();
            continue;
        }
        clauses.last() << token;
    }
    return clauses;
}

// Whether the undo of one ALTER TABLE clause can be read from the catalogue:
// keys, foreign keys and checks added or dropped, a column added or dropped,
// its NOT NULL switched or its type changed. A column renamed or moved is not.
bool derivableClause(const Tokens &clause)
{
    if (clause.isEmpty())
        return false;
    // Any ADD or DROP with something after it passes; what it added or dropped is found later by
    // comparing the two catalogue reads.
    if (clause.first().is("ADD") || clause.first().is("DROP"))
        return clause.size() >= 2;
    if (!clause.first().is("ALTER"))
        return false;
    qsizetype i = 1;
    if (wordAt(clause, i, "COLUMN"))
        ++i;
    // An optional COLUMN is skipped, then a column name is needed. Example: "ALTER COLUMN C SET
    // NOT NULL" has i = 3 after C, finds SET, NOT and NULL at 3 to 5, and its size 6 equals 3 + 3,
    // so it passes; "ALTER C TO D" and "ALTER C POSITION 2" fall through to false.
    if (!at(clause, i) || !clause.at(i).isName())
        return false;
    ++i;
    if (wordAt(clause, i, "TYPE"))
        return true;
    // The exact size keeps anything written after NOT NULL from passing.
    return (wordAt(clause, i, "SET") || wordAt(clause, i, "DROP")) && wordAt(clause, i + 1, "NOT")
        && wordAt(clause, i + 2, "NULL") && clause.size() == i + 3;
}

ChangeTarget alterTable(const Tokens &tokens)
{
    ChangeTarget target = named(ChangeTarget::Table, at(tokens, 2));
    if (target.kind == ChangeTarget::NotDerived)
        return target;
    // One clause that cannot be taken back makes the whole statement NotDerived, so no undo is
    // composed that restores only part of the table.
    for (const Tokens &clause : clausesOf(tokens, 3)) {
        if (!derivableClause(clause))
            return notDerived(QStringLiteral("this change of a table is not taken back here"));
    }
    return target;
}

ChangeTarget createIndex(const Tokens &tokens)
{
    // The table is the name after the first ON; i + 1 < size makes sure a token follows it, so an
    // ON at the very end gives the reason below.
    for (qsizetype i = 1; i + 1 < tokens.size(); ++i) {
        if (tokens.at(i).is("ON"))
            return named(ChangeTarget::Table, at(tokens, i + 1));
    }
    return notDerived(QStringLiteral("the statement names no table"));
}

ChangeTarget user(const Tokens &tokens, qsizetype nameAt, ChangeTarget::UserVerb verb)
{
    ChangeTarget target = named(ChangeTarget::User, at(tokens, nameAt));
    target.userVerb = verb;
    // A PASSWORD word anywhere in the statement marks it as setting a password, which forUser
    // notes as not restored.
    for (const SqlToken &token : tokens)
        target.setsPassword = target.setsPassword || token.is("PASSWORD");
    return target;
}

ChangeTarget privileges(const Tokens &tokens)
{
    // The words of GRANT and REVOKE; every other name may be a grantee, a
    // role or an object whose grants change.
    static const QSet<QString> grammar = {
        QStringLiteral("GRANT"),      QStringLiteral("REVOKE"),    QStringLiteral("ON"),
        QStringLiteral("TO"),         QStringLiteral("FROM"),      QStringLiteral("ALL"),
        QStringLiteral("SELECT"),     QStringLiteral("INSERT"),    QStringLiteral("UPDATE"),
        QStringLiteral("DELETE"),     QStringLiteral("REFERENCES"), QStringLiteral("EXECUTE"),
        QStringLiteral("USAGE"),      QStringLiteral("WITH"),      QStringLiteral("OPTION"),
        QStringLiteral("ADMIN"),      QStringLiteral("FOR"),       QStringLiteral("USER"),
        QStringLiteral("ROLE"),       QStringLiteral("GROUP"),     QStringLiteral("TABLE"),
        QStringLiteral("PROCEDURE"),  QStringLiteral("FUNCTION"),  QStringLiteral("PACKAGE"),
        QStringLiteral("TRIGGER"),    QStringLiteral("VIEW"),      QStringLiteral("GRANTED"),
        QStringLiteral("BY"),         QStringLiteral("AS"),        QStringLiteral("CREATE"),
        QStringLiteral("DROP")};
    ChangeTarget target;
    target.kind = ChangeTarget::Privileges;
    // Every word outside the grammar set and every quoted name is kept once, in the order first
    // met; "GRANT SELECT ON T TO U" gives [T, U].
    for (const SqlToken &token : tokens) {
        const bool word = token.kind == SqlToken::Word && !grammar.contains(token.value);
        if ((word || token.kind == SqlToken::QuotedName) && !target.names.contains(token.value))
            target.names << token.value;
    }
    return target;
}

}

ChangeTarget changeTargetOf(const QString &statement)
{
    Tokens tokens = sqlTokens(statement);
    // Only a single trailing ";" is dropped; any ";" left after that means several statements, and
    // the whole text is refused.
    if (!tokens.isEmpty() && tokens.last().isSymbol(';'))
        tokens.removeLast();
    for (const SqlToken &token : tokens) {
        if (token.isSymbol(';'))
            return notDerived(QStringLiteral("more than one statement"));
    }
    auto word = [&](qsizetype i, const char *expected) { return wordAt(tokens, i, expected); };

    if (word(0, "CREATE") || word(0, "RECREATE")) {
        if (word(1, "TABLE")) {
            ChangeTarget target = named(ChangeTarget::Table, at(tokens, 2));
            // RECREATE TABLE replaces a table that may exist, so like DROP TABLE it marks the
            // table's contents to be read too.
            target.dropsTable = word(0, "RECREATE");
            return target;
        }
        if (word(1, "GLOBAL") && word(2, "TEMPORARY") && word(3, "TABLE"))
            return named(ChangeTarget::Table, at(tokens, 4));
    }
    if (word(0, "CREATE")) {
        // CREATE UNIQUE, ASC, ASCENDING, DESC and DESCENDING all begin index statements;
        // createIndex finds the table through ON.
        if (word(1, "INDEX") || word(1, "UNIQUE") || word(1, "ASC") || word(1, "ASCENDING") || word(1, "DESC")
            || word(1, "DESCENDING"))
            return createIndex(tokens);
        if (word(1, "USER"))
            return user(tokens, 2, ChangeTarget::Create);
        if (word(1, "OR") && word(2, "ALTER") && word(3, "USER"))
            return user(tokens, 4, ChangeTarget::CreateOrAlter);
        if (word(1, "ROLE")) {
            // The role is a name outside the grammar words; with none, the statement is refused.
            ChangeTarget target = privileges(tokens);
            return target.names.isEmpty() ? notDerived(QStringLiteral("the statement names no role")) : target;
        }
    }
    if (word(0, "DROP")) {
        if (word(1, "TABLE")) {
            ChangeTarget target = named(ChangeTarget::Table, at(tokens, 2));
            target.dropsTable = true;
            return target;
        }
        if (word(1, "INDEX"))
            return named(ChangeTarget::Index, at(tokens, 2));
        if (word(1, "USER"))
            return user(tokens, 2, ChangeTarget::Drop);
        // DROP ROLE is followed through the grants, so its undo can make the role again and give
        // back the grants that concern it.
        if (word(1, "ROLE"))
            return privileges(tokens);
    }
    if (word(0, "ALTER")) {
        if (word(1, "TABLE"))
            return alterTable(tokens);
        if (word(1, "USER"))
            return user(tokens, 2, ChangeTarget::Alter);
    }
    if (word(0, "GRANT") || word(0, "REVOKE"))
        return privileges(tokens);
    // Anything else, such as a DML statement or a procedure, gets no derived undo.
    return notDerived(QStringLiteral("this kind of statement is not taken back here"));
}
