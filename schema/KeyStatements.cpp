/*
 * Composes the ALTER TABLE and DROP INDEX text for primary keys, unique constraints and their
 * removal, plus the display and commit forms of key text. Table and field names go through
 * sqlIdentifier, while a constraint name given by the user is inserted as written. keyCommitText
 * uses SqlLexer to upper-case the memo outside its quoted regions.
 */
#include "schema/KeyStatements.h"

#include "session/SqlLexer.h"
#include "session/SqlText.h"
#include "session/TableNameRules.h"
#include "session/TSQLTable.h"

QString composeSelectedFieldList(const QStringList &fields)
{
    QStringList written;
    for (const QString &field : fields)
        written << sqlIdentifier(field);
    // Joined with ',' and no spaces, the form the composers place inside their parentheses.
    return written.join(QLatin1Char(','));
}

QString composeDropConstraint(const QString &table, const QString &constraint)
{
    return QStringLiteral("ALTER TABLE ") + sqlIdentifier(table) + QStringLiteral(" DROP CONSTRAINT ")
        + sqlIdentifier(constraint);
}

QString composeDropIndexDef(const QString &table, const IndexDef &index)
{
    // A definition not backed by a constraint is dropped as an index by its own name; a constraint
    // is dropped through its table.
    if (!index.constraint)
        return QStringLiteral("DROP INDEX ") + sqlIdentifier(index.name);
    return composeDropConstraint(table, index.name);
}

QString composePrimaryKey(const QString &table, const QString &name, const QString &fields)
{
    const QString start = QStringLiteral("ALTER TABLE ") + sqlIdentifier(table);
    // Without a name the statement adds an unnamed key, for example table T with fields ID gives
    // an ADD PRIMARY KEY(ID) clause.
    if (name.isEmpty())
        return start + QStringLiteral(" ADD PRIMARY KEY(") + fields + QLatin1Char(')');
    return start + QStringLiteral(" ADD CONSTRAINT ") + name + QStringLiteral(" PRIMARY KEY(") + fields + QLatin1Char(')');
}

QString composeUniqueConstraint(const QString &table, const QString &name, const QString &fields)
{
    const QString start = QStringLiteral("ALTER TABLE ") + sqlIdentifier(table);
    if (name.isEmpty())
        return start + QStringLiteral(" ADD UNIQUE(") + fields + QLatin1Char(')');
    return start + QStringLiteral(" ADD CONSTRAINT ") + name + QStringLiteral(" UNIQUE(") + fields + QLatin1Char(')');
}

QString keyFieldsForDisplay(const QString &keyFields)
{
    // Works on a copy, since replace changes the string in place; "ID;CODE" becomes "ID,CODE".
    return QString(keyFields).replace(QLatin1Char(';'), QLatin1Char(','));
}

QString keyCommitText(const QString &memo)
{
    const QString text = memo.trimmed();
    QString result;
    result.reserve(text.size());
    SqlLexer lexer(text);
    SqlLexer::Piece piece;
    // The text is rebuilt piece by piece from the lexer's ranges: String, Name and QString regions
    // keep their case, and everything else has a to z upper-cased.
    while (lexer.next(piece)) {
        const QString part = text.mid(piece.begin, piece.end - piece.begin);
        const bool quoted = piece.region == SqlLexer::Region::String || piece.region == SqlLexer::Region::Name
            || piece.region == SqlLexer::Region::QString;
        result += quoted ? part : upperCaseAscii(part);
    }
    return result;
}

QString nullableKeyNote(const QStringList &nullableFields)
{
    if (nullableFields.isEmpty())
        return QString();
    // Picks singular or plural wording: {A} gives "A allows NULL ... on it", while {A, B} gives
    // "A, B allow NULL ... on them".
    const bool one = nullableFields.size() == 1;
    return nullableFields.join(QStringLiteral(", ")) + (one ? QStringLiteral(" allows") : QStringLiteral(" allow"))
        + QStringLiteral(" NULL: Firebird 3 refuses a primary key on ") + (one ? QStringLiteral("it") : QStringLiteral("them"))
        + QStringLiteral(" whatever the data");
}
