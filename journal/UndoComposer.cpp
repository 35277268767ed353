/*
 * Composes the statements that take a change back, from catalogue snapshots read before and after
 * it. forTable, forPrivileges and forUser compare the two snapshots, or read the target's verb,
 * and return SQL lines together with "-- " notes for what SQL cannot bring back, such as rows,
 * triggers and passwords. Each grant row becomes GrantParts and then an Operation, and
 * statementsOf merges the operations into as few GRANT and REVOKE statements as it can. Table
 * changes are ordered so that drops come first, column changes next and re-creations last.
 * Identifiers are written through sqlIdentifier.
 */
#include "journal/UndoComposer.h"

#include "session/SqlText.h"

#include <QHash>

#include <algorithm>

namespace {

QString id(const QString &name)
{
    return sqlIdentifier(name);
}

QString idList(const QStringList &names)
{
    QStringList written;
    for (const QString &name : names)
        written << id(name);
    return written.join(QStringLiteral(", "));
}

// ---- grants

// How a row stands in GRANT and REVOKE; empty parts where the statement
// cannot name it.
struct GrantParts {
    bool membership = false;
    QString what;    // "UPDATE(C)", or the role of a membership
    QString object;  // "ON T", empty for a membership
    QString grantee; // "USER U", "ROLE R", "PUBLIC"
};

QString granteeClause(const PrivilegeRow &row)
{
    // A grantee type outside these cases gives an empty clause, which addOperation turns into a
    // "not taken back" note; PUBLIC is written bare, without USER.
    switch (row.granteeType) {
    case 8:
        return row.grantee == QLatin1String("PUBLIC") ? row.grantee : QStringLiteral("USER ") + id(row.grantee);
    case 13: return QStringLiteral("ROLE ") + id(row.grantee);
    case 5: return QStringLiteral("PROCEDURE ") + id(row.grantee);
    case 2: return QStringLiteral("TRIGGER ") + id(row.grantee);
    case 0:
    case 1: return QStringLiteral("VIEW ") + id(row.grantee);
    case 15: return QStringLiteral("FUNCTION ") + id(row.grantee);
    case 18: return QStringLiteral("PACKAGE ") + id(row.grantee);
    default: return QString();
    }
}

QString objectClause(const PrivilegeRow &row)
{
    // An object type outside these cases likewise gives empty text and a note; the first two cases
    // take a plain ON.
    switch (row.objectType) {
    case 0:
    case 1: return QStringLiteral("ON ") + id(row.object);
    case 5: return QStringLiteral("ON PROCEDURE ") + id(row.object);
    case 7: return QStringLiteral("ON EXCEPTION ") + id(row.object);
    case 14: return QStringLiteral("ON SEQUENCE ") + id(row.object);
    case 15: return QStringLiteral("ON FUNCTION ") + id(row.object);
    case 18: return QStringLiteral("ON PACKAGE ") + id(row.object);
    default: return QString();
    }
}

QString privilegeWord(const PrivilegeRow &row)
{
    static const QHash<QString, QString> words = {
        {QStringLiteral("S"), QStringLiteral("SELECT")},     {QStringLiteral("I"), QStringLiteral("INSERT")},
        {QStringLiteral("U"), QStringLiteral("UPDATE")},     {QStringLiteral("D"), QStringLiteral("DELETE")},
        {QStringLiteral("R"), QStringLiteral("REFERENCES")}, {QStringLiteral("X"), QStringLiteral("EXECUTE")},
        {QStringLiteral("G"), QStringLiteral("USAGE")}};
    // A letter missing from the map gives an empty word, so the row becomes a note; a privilege on
    // one column gets the column in parentheses, as in UPDATE(C).
    const QString word = words.value(row.privilege);
    if (word.isEmpty() || row.field.isEmpty())
        return word;
    return word + QLatin1Char('(') + id(row.field) + QLatin1Char(')');
}

GrantParts partsOf(const PrivilegeRow &row)
{
    GrantParts parts;
    parts.grantee = granteeClause(row);
    // For a membership, the role stands where a privilege would, and there is no ON clause.
    if (row.privilege == QLatin1String("M")) {
        parts.membership = true;
        parts.what = id(row.object);
        // Only users hold roles on Firebird 3.
        if (row.granteeType != 8)
            parts.grantee.clear();
        return parts;
    }
    parts.what = privilegeWord(row);
    parts.object = objectClause(row);
    return parts;
}

enum class Verb { Grant, Revoke, RevokeOption };

// One statement in the making: what is granted or revoked, to or from whom.
struct Operation {
    Verb verb;
    GrantParts parts;
    int option;      // Grant: the option to give; RevokeOption: the option to take
    QString grantor; // empty: the current user
};

QString optionWords(const Operation &operation)
{
    // Only a revoke of the option itself names an option: the admin option for a membership, the
    // grant option for anything else.
    if (operation.verb == Verb::RevokeOption)
        return operation.parts.membership ? QStringLiteral("ADMIN OPTION FOR ") : QStringLiteral("GRANT OPTION FOR ");
    return QString();
}

QString statementOf(const Operation &operation, const QStringList &whats, const QStringList &grantees)
{
    const bool grant = operation.verb == Verb::Grant;
    QString sql = (grant ? QStringLiteral("GRANT ") : QStringLiteral("REVOKE ")) + optionWords(operation)
        + whats.join(QStringLiteral(", "));
    if (!operation.parts.membership)
        sql += QLatin1Char(' ') + operation.parts.object;
    sql += (grant ? QStringLiteral(" TO ") : QStringLiteral(" FROM ")) + grantees.join(QStringLiteral(", "));
    // The option is written only for a grant, and only the one that fits: the grant option for a
    // privilege, the admin option for a membership.
    if (grant && operation.option == 1 && !operation.parts.membership)
        sql += QStringLiteral(" WITH GRANT OPTION");
    if (grant && operation.option == 2 && operation.parts.membership)
        sql += QStringLiteral(" WITH ADMIN OPTION");
    // An empty grantor means the current user, so GRANTED BY is left out.
    if (!operation.grantor.isEmpty())
        sql += QStringLiteral(" GRANTED BY ") + id(operation.grantor);
    return sql + QLatin1Char(';');
}

// The operations as few statements: the privileges of one grantee on one
// object together, then the grantees that get the same together.
QStringList statementsOf(const QList<Operation> &operations)
{
    struct Group {
        Operation first;
        QStringList whats;
        QStringList grantees;
    };
    // Operations of one kind differ only in what and grantee; object, option and grantor must all
    // match for them to share a statement.
    auto sameKind = [](const Operation &a, const Operation &b) {
        return a.verb == b.verb && a.parts.membership == b.parts.membership && a.parts.object == b.parts.object
            && a.option == b.option && a.grantor == b.grantor;
    };
    // Example: SELECT and INSERT on T to USER A, and the same two to USER B, first form two
    // groups, A with [SELECT, INSERT] and B with [SELECT, INSERT]; the lists are equal and in the
    // same order, so the second pass joins them into "GRANT SELECT, INSERT ON T TO USER A, USER
    // B;".
    QList<Group> byGrantee;
    for (const Operation &operation : operations) {
        auto found = std::find_if(byGrantee.begin(), byGrantee.end(), [&](const Group &group) {
            return sameKind(group.first, operation) && group.grantees.first() == operation.parts.grantee;
        });
        if (found == byGrantee.end())
            byGrantee << Group{operation, {operation.parts.what}, {operation.parts.grantee}};
        else if (!found->whats.contains(operation.parts.what))
            found->whats << operation.parts.what;
    }
    QList<Group> merged;
    for (const Group &group : byGrantee) {
        auto found = std::find_if(merged.begin(), merged.end(), [&](const Group &other) {
            return sameKind(other.first, group.first) && other.whats == group.whats;
        });
        if (found == merged.end())
            merged << group;
        else
            found->grantees << group.grantees;
    }
    QStringList statements;
    for (const Group &group : merged)
        statements << statementOf(group.first, group.whats, group.grantees);
    return statements;
}

QString notTakenBack(const PrivilegeRow &row)
{
    return QStringLiteral("-- not taken back: privilege %1 on %2 of %3").arg(row.privilege, row.object, row.grantee);
}

// Adds the operation for the row, or says why the row cannot be written.
void addOperation(QList<Operation> &operations, QStringList &notes, Verb verb, const PrivilegeRow &row, int option,
                  const QString &currentUser)
{
    const GrantParts parts = partsOf(row);
    // A row with any part that cannot be written becomes a note instead of a statement, and the
    // rest of the undo is still composed.
    if (parts.what.isEmpty() || parts.grantee.isEmpty() || (!parts.membership && parts.object.isEmpty())) {
        notes << notTakenBack(row);
        return;
    }
    // A grant made by the current user gets no grantor, so its statement carries no GRANTED BY.
    operations << Operation{verb, parts, option, row.grantor == currentUser ? QString() : row.grantor};
}

bool concernsRole(const PrivilegeRow &row, const QString &role)
{
    // A row concerns a role when the role is its grantee, or its object as in a membership of that
    // role.
    return (row.grantee == role && row.granteeType == 13) || (row.objectType == 13 && row.object == role);
}

const PrivilegeRow *findGrant(const QList<PrivilegeRow> &rows, const PrivilegeRow &row)
{
    for (const PrivilegeRow &candidate : rows) {
        if (candidate.sameGrant(row))
            return &candidate;
    }
    return nullptr;
}

// ---- tables

// A domain by its name, a type of the column's own as declared.
QString typeText(const ColumnSnapshot &column)
{
    return column.domain.isEmpty() ? column.type : id(column.domain);
}

QString columnDefinition(const ColumnSnapshot &column)
{
    QString definition = id(column.name) + QLatin1Char(' ');
    // A computed column has no type of its own, only its expression, wrapped in parentheses when
    // it does not already start with one.
    if (!column.computedSource.isEmpty()) {
        const QString source = column.computedSource;
        return definition + QStringLiteral("COMPUTED BY ")
            + (source.startsWith(QLatin1Char('(')) ? source : QLatin1Char('(') + source + QLatin1Char(')'));
    }
    definition += typeText(column);
    if (column.identity) {
        // NOT NULL comes with the identity, and the server refuses it written out.
        definition += QStringLiteral(" GENERATED BY DEFAULT AS IDENTITY");
        // A start of 0 is left out.
        if (column.identityStart != 0)
            definition += QStringLiteral(" (START WITH %1)").arg(column.identityStart);
        return definition;
    }
    // A domain brings its own character set, so one is written only for a column typed directly.
    if (column.domain.isEmpty() && !column.charset.isEmpty())
        definition += QStringLiteral(" CHARACTER SET ") + id(column.charset);
    if (!column.defaultSource.isEmpty())
        definition += QLatin1Char(' ') + column.defaultSource;
    if (column.notNull)
        definition += QStringLiteral(" NOT NULL");
    if (!column.collation.isEmpty())
        definition += QStringLiteral(" COLLATE ") + id(column.collation);
    return definition;
}

QString constraintDefinition(const ConstraintSnapshot &constraint)
{
    QString definition = QStringLiteral("CONSTRAINT ") + id(constraint.name) + QLatin1Char(' ');
    if (constraint.type == QLatin1String("CHECK"))
        return definition + constraint.checkSource;
    definition += constraint.type + QStringLiteral(" (") + idList(constraint.fields) + QLatin1Char(')');
    if (constraint.type == QLatin1String("FOREIGN KEY")) {
        definition += QStringLiteral(" REFERENCES ") + id(constraint.referencedTable) + QStringLiteral(" (")
            + idList(constraint.referencedFields) + QLatin1Char(')');
        // RESTRICT is what the server stores when no rule was given.
        if (!constraint.onDelete.isEmpty() && constraint.onDelete != QLatin1String("RESTRICT"))
            definition += QStringLiteral(" ON DELETE ") + constraint.onDelete;
        if (!constraint.onUpdate.isEmpty() && constraint.onUpdate != QLatin1String("RESTRICT"))
            definition += QStringLiteral(" ON UPDATE ") + constraint.onUpdate;
    }
    // An index the server named (RDB$PRIMARY1, ...) cannot be named again;
    // one named as the constraint is what the server makes anyway.
    const QString &index = constraint.indexName;
    if (constraint.descending || (!index.isEmpty() && index != constraint.name && !index.startsWith(QLatin1String("RDB$"))))
        definition += (constraint.descending ? QStringLiteral(" USING DESC INDEX ") : QStringLiteral(" USING INDEX "))
            + id(index);
    return definition;
}

// COMMENT ON what IS 'text'; (what: "TABLE name", "INDEX name", ...).
QString commentOn(const QString &what, const QString &text)
{
    return QStringLiteral("COMMENT ON ") + what + QStringLiteral(" IS ") + sqlQuoted(text) + QLatin1Char(';');
}

QString createIndex(const QString &table, const IndexSnapshot &index)
{
    QString sql = QStringLiteral("CREATE ");
    if (index.unique)
        sql += QStringLiteral("UNIQUE ");
    if (index.descending)
        sql += QStringLiteral("DESCENDING ");
    sql += QStringLiteral("INDEX ") + id(index.name) + QStringLiteral(" ON ") + id(table);
    if (!index.expression.isEmpty())
        sql += QStringLiteral(" COMPUTED BY ") + index.expression + QLatin1Char(';');
    else
        sql += QStringLiteral(" (") + idList(index.fields) + QStringLiteral(");");
    // CREATE INDEX makes an active index, so an index that was inactive is switched off again by a
    // second statement; its comment follows, all in one text with line breaks.
    if (index.inactive)
        sql += QStringLiteral("\nALTER INDEX ") + id(index.name) + QStringLiteral(" INACTIVE;");
    if (!index.description.isEmpty())
        sql += QLatin1Char('\n') + commentOn(QStringLiteral("INDEX ") + id(index.name), index.description);
    return sql;
}

// The comment on the index under a key. An index the server named is named
// anew when the key comes back, so its comment cannot be put back by name.
QStringList keyIndexComment(const ConstraintSnapshot &constraint)
{
    if (constraint.indexDescription.isEmpty())
        return {};
    const QString &index = constraint.indexName;
    if (index.startsWith(QLatin1String("RDB$")))
        return {QStringLiteral("-- not restored: comment on index %1 of %2").arg(index, constraint.name)};
    return {commentOn(QStringLiteral("INDEX ") + id(index), constraint.indexDescription)};
}

QString columnComment(const QString &table, const ColumnSnapshot &column)
{
    return commentOn(QStringLiteral("COLUMN ") + id(table) + QLatin1Char('.') + id(column.name), column.description);
}

QString alterTable(const QString &table)
{
    return QStringLiteral("ALTER TABLE ") + id(table) + QLatin1Char(' ');
}

QStringList createTable(const TableSnapshot &table)
{
    QStringList parts;
    // Columns come before constraints, each on its own line indented by four spaces, joined by
    // commas.
    for (const ColumnSnapshot &column : table.columns)
        parts << QStringLiteral("    ") + columnDefinition(column);
    for (const ConstraintSnapshot &constraint : table.constraints)
        parts << QStringLiteral("    ") + constraintDefinition(constraint);
    const bool temporary =
        table.kind == TableSnapshot::TemporaryPreserveRows || table.kind == TableSnapshot::TemporaryDeleteRows;
    QStringList lines;
    QString head = temporary ? QStringLiteral("CREATE GLOBAL TEMPORARY TABLE ") : QStringLiteral("CREATE TABLE ");
    head += id(table.name);
    if (table.kind == TableSnapshot::External)
        head += QStringLiteral(" EXTERNAL FILE ") + sqlQuoted(table.externalFile);
    lines << head + QStringLiteral(" (");
    lines << parts.join(QStringLiteral(",\n"));
    if (table.kind == TableSnapshot::TemporaryPreserveRows)
        lines << QStringLiteral(") ON COMMIT PRESERVE ROWS;");
    else if (table.kind == TableSnapshot::TemporaryDeleteRows)
        lines << QStringLiteral(") ON COMMIT DELETE ROWS;");
    else
        lines << QStringLiteral(");");
    // Indexes, comments, grants and notes follow the CREATE TABLE; grants are composed with the
    // table's owner as the current user, so the owner's own grants carry no GRANTED BY.
    for (const IndexSnapshot &index : table.indexes)
        lines << createIndex(table.name, index);
    if (!table.description.isEmpty())
        lines << commentOn(QStringLiteral("TABLE ") + id(table.name), table.description);
    for (const ColumnSnapshot &column : table.columns) {
        if (!column.description.isEmpty())
            lines << columnComment(table.name, column);
    }
    for (const ConstraintSnapshot &constraint : table.constraints)
        lines << keyIndexComment(constraint);
    lines << undo::grantStatements(table.grants, table.owner);
    // Only the table's structure comes back; its rows and triggers are left as notes.
    lines << undo::RowsNotRestored;
    for (const QString &trigger : table.triggers)
        lines << QStringLiteral("-- not restored: trigger ") + trigger;
    return lines;
}

const ColumnSnapshot *findColumn(const QList<ColumnSnapshot> &columns, const QString &name)
{
    for (const ColumnSnapshot &column : columns) {
        if (column.name == name)
            return &column;
    }
    return nullptr;
}

template <typename T> const T *findNamed(const QList<T> &list, const QString &name)
{
    for (const T &item : list) {
        if (item.name == name)
            return &item;
    }
    return nullptr;
}

// Whether the server takes the column back to its type before: only to a
// size at least as large (Firebird refuses to shrink a column).
bool typeRestorable(const ColumnSnapshot &before, const ColumnSnapshot &after)
{
    // Example: a column changed from NUMERIC(18,4) to NUMERIC(9,2) can go back, as 18 >= 9, 4 >=
    // 2, and 14 >= 7 digits before the point; one widened from VARCHAR(20) to VARCHAR(40) cannot,
    // as 20 < 40. Columns of different families, or of the Other family, never can.
    if (before.family != after.family || before.family == ColumnSnapshot::Other)
        return false;
    if (before.family == ColumnSnapshot::Text)
        return before.length >= after.length && before.charset == after.charset;
    return before.precision >= after.precision && before.scale >= after.scale
        && before.precision - before.scale >= after.precision - after.scale;
}

QStringList columnChanges(const TableSnapshot &before, const TableSnapshot &after)
{
    QStringList lines;
    const QString alter = alterTable(before.name);
    // Columns the change added are dropped; columns it dropped come back with their definition and
    // comment, and a note that their values are gone.
    for (const ColumnSnapshot &column : after.columns) {
        if (!findColumn(before.columns, column.name))
            lines << alter + QStringLiteral("DROP ") + id(column.name) + QLatin1Char(';');
    }
    for (const ColumnSnapshot &was : before.columns) {
        const ColumnSnapshot *now = findColumn(after.columns, was.name);
        if (!now) {
            lines << alter + QStringLiteral("ADD ") + columnDefinition(was) + QLatin1Char(';');
            if (!was.description.isEmpty())
                lines << columnComment(before.name, was);
            lines << QStringLiteral("-- the values of %1 are not restored").arg(was.name);
            continue;
        }
        const QString column = alter + QStringLiteral("ALTER ") + id(was.name);
        // A change of type, domain or character set is taken back with one ALTER ... TYPE when
        // typeRestorable allows it, otherwise with a note naming the old type.
        if (was.type != now->type || was.domain != now->domain || was.charset != now->charset) {
            if (typeRestorable(was, *now))
                lines << column + QStringLiteral(" TYPE ") + typeText(was) + QLatin1Char(';');
            else
                lines << undo::NotShrinkable + QStringLiteral(" (%1 was %2)").arg(was.name, typeText(was));
        }
        if (was.notNull != now->notNull)
            lines << column + (was.notNull ? QStringLiteral(" SET NOT NULL;") : QStringLiteral(" DROP NOT NULL;"));
    }
    return lines;
}

QStringList alteredTable(const TableSnapshot &before, const TableSnapshot &after)
{
    const QString alter = alterTable(before.name);
    QStringList first, last;
    // Foreign keys are dropped before the keys they may refer to.
    for (const QString &type : {QStringLiteral("FOREIGN KEY"), QString()}) {
        for (const ConstraintSnapshot &constraint : after.constraints) {
            const bool foreign = constraint.type == QLatin1String("FOREIGN KEY");
            if (foreign == type.isEmpty() || findNamed(before.constraints, constraint.name))
                continue;
            first << alter + QStringLiteral("DROP CONSTRAINT ") + id(constraint.name) + QLatin1Char(';');
        }
    }
    for (const IndexSnapshot &index : after.indexes) {
        // Indexes the change made are dropped with the constraints, before any column changes.
        if (!findNamed(before.indexes, index.name))
            first << QStringLiteral("DROP INDEX ") + id(index.name) + QLatin1Char(';');
    }
    // Keys come back before the foreign keys that may refer to them.
    for (const ConstraintSnapshot &constraint : before.constraints) {
        if (!findNamed(after.constraints, constraint.name)) {
            last << alter + QStringLiteral("ADD ") + constraintDefinition(constraint) + QLatin1Char(';');
            last << keyIndexComment(constraint);
        }
    }
    for (const IndexSnapshot &index : before.indexes) {
        if (!findNamed(after.indexes, index.name))
            last << createIndex(before.name, index);
    }
    // Drops come first, so a constraint or index on a column the change added is gone before that
    // column is dropped; re-creations come last, after the columns they may use are back.
    return first + columnChanges(before, after) + last;
}

QString script(const QStringList &lines)
{
    // No differences read as NothingChanged rather than as an empty undo.
    return lines.isEmpty() ? undo::NothingChanged : lines.join(QLatin1Char('\n'));
}

QString userNames(const UserSnapshot &user, bool keepEmpty)
{
    QString clauses;
    const std::pair<const char *, const QString *> names[] = {
        {" FIRSTNAME ", &user.firstName}, {" MIDDLENAME ", &user.middleName}, {" LASTNAME ", &user.lastName}};
    // With keepEmpty even an empty name is written, so an ALTER USER undo clears a name the change
    // set.
    for (const auto &[word, value] : names) {
        // An empty name stores NULL, as the user had.
        if (keepEmpty || !value->isEmpty())
            clauses += QLatin1String(word) + sqlQuoted(*value);
    }
    return clauses;
}

}

namespace undo {

QString notDerived(const QString &reason)
{
    // With no reason the text is NotDerived alone, without a colon.
    return reason.isEmpty() ? NotDerived : NotDerived + QStringLiteral(": ") + reason;
}

QStringList grantStatements(const QList<PrivilegeRow> &rows, const QString &currentUser)
{
    QList<Operation> operations;
    QStringList notes;
    for (const PrivilegeRow &row : rows)
        addOperation(operations, notes, Verb::Grant, row, row.grantOption, currentUser);
    // Notes for rows that cannot be written follow the statements.
    return statementsOf(operations) + notes;
}

QString forTable(const TableSnapshot &before, const TableSnapshot &after)
{
    // Four cases: a table the change made is dropped; one it dropped is made again whole; one
    // absent both times needs nothing; one present both times gets its differences taken back.
    if (!before.exists && after.exists)
        return QStringLiteral("DROP TABLE ") + id(after.name) + QLatin1Char(';');
    if (before.exists && !after.exists)
        return createTable(before).join(QLatin1Char('\n'));
    if (!before.exists)
        return NothingChanged;
    return script(alteredTable(before, after));
}

QString forPrivileges(const PrivilegeSnapshot &before, const PrivilegeSnapshot &after)
{
    const QString &user = before.currentUser;
    QStringList made, dropped;
    for (const QString &role : after.roles) {
        if (!before.roles.contains(role))
            made << role;
    }
    for (const QString &role : before.roles) {
        if (!after.roles.contains(role))
            dropped << role;
    }
    auto ofMadeRole = [&](const PrivilegeRow &row) {
        return std::any_of(made.begin(), made.end(), [&](const QString &role) { return concernsRole(row, role); });
    };

    QList<Operation> grants, revokes;
    QStringList notes;
    // A grant lost is given again; one whose option was lowered is given again with the old
    // option; one whose option was raised has that option revoked.
    for (const PrivilegeRow &was : before.rows) {
        const PrivilegeRow *now = findGrant(after.rows, was);
        if (!now)
            addOperation(grants, notes, Verb::Grant, was, was.grantOption, user);
        else if (now->grantOption < was.grantOption)
            addOperation(grants, notes, Verb::Grant, was, was.grantOption, user);
        else if (now->grantOption > was.grantOption)
            addOperation(revokes, notes, Verb::RevokeOption, *now, now->grantOption, user);
    }
    for (const PrivilegeRow &now : after.rows) {
        // New grants are revoked, except those that concern a role the change made, which go with
        // that role's DROP ROLE at the end.
        if (!findGrant(before.rows, now) && !ofMadeRole(now))
            addOperation(revokes, notes, Verb::Revoke, now, 0, user);
    }

    // Roles the change dropped are made again first so the grants can name them, then grants, then
    // revokes, then roles the change made are dropped, and notes come last.
    QStringList lines;
    for (const QString &role : dropped)
        lines << QStringLiteral("CREATE ROLE ") + id(role) + QLatin1Char(';');
    lines << statementsOf(grants) << statementsOf(revokes);
    for (const QString &role : made)
        lines << QStringLiteral("DROP ROLE ") + id(role) + QLatin1Char(';');
    lines << notes;
    return script(lines);
}

QString forUser(const ChangeTarget &target, const UserSnapshot &before, const QString &currentUser)
{
    const QString name = id(target.name);
    // Before the change the user did not exist: a create is undone by DROP USER, while an alter or
    // drop of a missing user changed nothing.
    if (!before.exists) {
        if (target.userVerb == ChangeTarget::Create || target.userVerb == ChangeTarget::CreateOrAlter)
            return QStringLiteral("DROP USER ") + name + QLatin1Char(';');
        return NothingChanged;
    }
    if (target.userVerb == ChangeTarget::Drop) {
        QStringList lines;
        // A dropped user comes back inactive with the placeholder password, its names where it had
        // them, and its grants given again.
        lines << QStringLiteral("CREATE USER ") + name + QStringLiteral(" PASSWORD ") + sqlQuoted(PlaceholderPassword)
                + userNames(before, false) + QStringLiteral(" INACTIVE;");
        lines << PasswordNotRestored
                + QStringLiteral(": the user comes back inactive; give it a new password and make it ACTIVE");
        lines << grantStatements(before.grants, currentUser);
        return lines.join(QLatin1Char('\n'));
    }
    QStringList lines;
    // Any other change puts the names back, empty ones included; a password cannot be read back,
    // so a changed one leaves only a note.
    lines << QStringLiteral("ALTER USER ") + name + userNames(before, true) + QLatin1Char(';');
    if (target.setsPassword)
        lines << PasswordNotRestored;
    return lines.join(QLatin1Char('\n'));
}

}
