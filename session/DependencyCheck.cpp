/*
 * Works out what the server will say about dependencies before a drop or a new foreign key.
 * dependencyQuery builds one UNION query over the system tables whose rows all have five columns:
 * a source letter, a type number, a name, an owner table and a detail. The caller runs it and
 * hands the rows, as text, to dependencyVerdict. For a drop, objects that use the target block it,
 * while its triggers, grants and role memberships are listed as taken along. For a foreign key,
 * the parent table's primary and unique keys are compared with the referenced fields. The verdict
 * carries whether the server will refuse, one line, and a longer listing.
 */
#include "session/DependencyCheck.h"

#include "session/SqlText.h"

namespace {

// Names the line writes before it sums up the rest ("and 4 more").
constexpr int NamesInLine = 3;

// Objects whose source uses the object depended on (RDB$DEPENDENCIES), with
// the table each belongs to and the CHECK constraint a system trigger stands
// for. LEFT JOINs: over plain ones the server may scan the system tables.
QString dependentsOf(const QString &name, int type)
{
    // These are the 'D' rows. The owner column takes the table of a trigger, of a field built on
    // the dependent, or of an index, whichever join matched. The detail takes the CHECK constraint
    // that a system trigger of flag 3 stands for. For type 3, the dependent name is matched to a
    // field's source, so the detail then holds the field's own name.
    return QStringLiteral(
               "SELECT 'D', D.RDB$DEPENDENT_TYPE, D.RDB$DEPENDENT_NAME, "
               "COALESCE(T.RDB$RELATION_NAME, F.RDB$RELATION_NAME, I.RDB$RELATION_NAME), "
               "COALESCE(C.RDB$CONSTRAINT_NAME, F.RDB$FIELD_NAME) "
               "FROM RDB$DEPENDENCIES D "
               "LEFT JOIN RDB$TRIGGERS T ON D.RDB$DEPENDENT_TYPE = 2 AND T.RDB$TRIGGER_NAME = D.RDB$DEPENDENT_NAME "
               "LEFT JOIN RDB$CHECK_CONSTRAINTS C ON T.RDB$SYSTEM_FLAG = 3 AND C.RDB$TRIGGER_NAME = T.RDB$TRIGGER_NAME "
               "LEFT JOIN RDB$RELATION_FIELDS F ON D.RDB$DEPENDENT_TYPE = 3 AND F.RDB$FIELD_SOURCE = D.RDB$DEPENDENT_NAME "
               "LEFT JOIN RDB$INDICES I ON D.RDB$DEPENDENT_TYPE = 6 AND I.RDB$INDEX_NAME = D.RDB$DEPENDENT_NAME "
               "WHERE D.RDB$DEPENDED_ON_NAME = %1 AND D.RDB$DEPENDED_ON_TYPE = %2")
        .arg(sqlQuoted(name))
        .arg(type);
}

QString tableQuery(const QString &table)
{
    // Four parts make up the query. 'F' rows are other tables' foreign keys that reference a key
    // of this table; the IS NOT NULL test drops keys that nothing references. 'D' rows are objects
    // depending on the table as type 0. 'T' rows are its user triggers, with system flag 0 or
    // NULL. 'G' rows are the distinct grantees on the table other than its owner. Ordering by
    // letter, type and name keeps each group's rows together.
    const QString name = sqlQuoted(table);
    return QStringLiteral(
               "SELECT 'F', 0, FK.RDB$CONSTRAINT_NAME, FK.RDB$RELATION_NAME, K.RDB$CONSTRAINT_NAME "
               "FROM RDB$RELATION_CONSTRAINTS K "
               "LEFT JOIN RDB$REF_CONSTRAINTS R ON R.RDB$CONST_NAME_UQ = K.RDB$CONSTRAINT_NAME "
               "LEFT JOIN RDB$RELATION_CONSTRAINTS FK ON FK.RDB$CONSTRAINT_NAME = R.RDB$CONSTRAINT_NAME "
               "WHERE K.RDB$RELATION_NAME = %1 AND R.RDB$CONSTRAINT_NAME IS NOT NULL "
               "UNION ALL ")
               .arg(name)
        + dependentsOf(table, 0)
        + QStringLiteral(
              " UNION ALL "
              "SELECT 'T', 2, RDB$TRIGGER_NAME, RDB$RELATION_NAME, NULL FROM RDB$TRIGGERS "
              "WHERE RDB$RELATION_NAME = %1 AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
              "UNION ALL "
              "SELECT DISTINCT 'G', P.RDB$USER_TYPE, P.RDB$USER, NULL, NULL FROM RDB$USER_PRIVILEGES P "
              "LEFT JOIN RDB$RELATIONS O ON O.RDB$RELATION_NAME = P.RDB$RELATION_NAME "
              "WHERE P.RDB$RELATION_NAME = %1 AND P.RDB$OBJECT_TYPE = 0 AND P.RDB$USER IS DISTINCT FROM O.RDB$OWNER_NAME "
              "ORDER BY 1, 2, 3")
              .arg(name);
}

QString keyQuery(const QString &constraint, const QString &index)
{
    // For dropping a key: 'F' rows are the foreign keys that reference the constraint, and 'D'
    // rows are the objects depending on the key's index.
    return QStringLiteral(
               "SELECT 'F', 0, FK.RDB$CONSTRAINT_NAME, FK.RDB$RELATION_NAME, R.RDB$CONST_NAME_UQ "
               "FROM RDB$REF_CONSTRAINTS R "
               "LEFT JOIN RDB$RELATION_CONSTRAINTS FK ON FK.RDB$CONSTRAINT_NAME = R.RDB$CONSTRAINT_NAME "
               "WHERE R.RDB$CONST_NAME_UQ = %1 "
               "UNION ALL ")
               .arg(sqlQuoted(constraint))
        + dependentsOf(index, 10) + QStringLiteral(" ORDER BY 1, 2, 3");
}

QString parentKeysQuery(const QString &table)
{
    // 'K' rows come one per field of each primary key or unique constraint of the table, with the
    // field position as type, the constraint type in the owner column and the field name as
    // detail. Ordering by type, name and position brings each key's fields together and in key
    // order, and foreignKeyVerdict relies on that.
    return QStringLiteral(
               "SELECT 'K', S.RDB$FIELD_POSITION, RC.RDB$CONSTRAINT_NAME, RC.RDB$CONSTRAINT_TYPE, S.RDB$FIELD_NAME "
               "FROM RDB$RELATION_CONSTRAINTS RC "
               "LEFT JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
               "WHERE RC.RDB$RELATION_NAME = %1 AND RC.RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'UNIQUE') "
               "ORDER BY 4, 3, 2")
        .arg(sqlQuoted(table));
}

QString roleQuery(const QString &role)
{
    const QString name = sqlQuoted(role);
    // 'R' rows are the distinct objects the role holds privileges on, with their object type. 'M'
    // rows are those granted the role itself (privilege M), with their user type. Both kinds are
    // taken along with the drop and never block it.
    return QStringLiteral(
               "SELECT DISTINCT 'R', RDB$OBJECT_TYPE, RDB$RELATION_NAME, NULL, NULL FROM RDB$USER_PRIVILEGES "
               "WHERE RDB$USER = %1 AND RDB$USER_TYPE = 13 "
               "UNION ALL "
               "SELECT DISTINCT 'M', RDB$USER_TYPE, RDB$USER, NULL, NULL FROM RDB$USER_PRIVILEGES "
               "WHERE RDB$RELATION_NAME = %1 AND RDB$OBJECT_TYPE = 13 AND RDB$PRIVILEGE = 'M' "
               "ORDER BY 1, 3")
        .arg(name);
}

// One catalogue row, its names without the server's padding.
struct Row {
    QString source;
    // The second column holds a dependent, user or object type, or for 'K' rows a field position.
    int type = 0;
    QString name;
    QString owner;
    QString detail;
};

Row readRow(const QStringList &values)
{
    // Columns are read by position, and a missing one reads empty, or 0 for the type. Names go
    // through unpaddedName, while the letter and the number are only trimmed.
    return Row{values.value(0).trimmed(), values.value(1).trimmed().toInt(), unpaddedName(values.value(2)),
               unpaddedName(values.value(3)), unpaddedName(values.value(4))};
}

QString ofTable(const QString &name, const QString &table)
{
    // Name FK_X with table ORDERS gives FK_X of ORDERS, each written by sqlIdentifier; with an
    // empty table, only the name.
    return sqlIdentifier(name) + (table.isEmpty() ? QString() : QStringLiteral(" of ") + sqlIdentifier(table));
}

// The word for a kind of object, numbered as the system tables number them
// (RDB$DEPENDENT_TYPE, RDB$USER_TYPE, RDB$OBJECT_TYPE); empty for a user or a table.
QString kindWord(int type)
{
    switch (type) {
    case 1:
        return QStringLiteral("view");
    case 2:
        return QStringLiteral("trigger");
    case 3:
        return QStringLiteral("computed field");
    case 4: // the CHECK of a domain
        return QStringLiteral("domain");
    case 5:
        return QStringLiteral("procedure");
    case 6:
        return QStringLiteral("index");
    case 13:
        return QStringLiteral("role");
    case 15:
        return QStringLiteral("function");
    case 18:
    case 19: // the package's header and body
        return QStringLiteral("package");
    default:
        return QString();
    }
}

// An object whose source uses the one depended on, as the line names it.
QString dependentPhrase(const Row &row)
{
    const QString kind = kindWord(row.type);
    switch (row.type) {
    case 2:
        // A CHECK constraint is a system trigger; the constraint is what the user made.
        if (!row.detail.isEmpty())
            return QStringLiteral("check ") + ofTable(row.detail, row.owner);
        return kind + QLatin1Char(' ') + ofTable(row.name, row.owner);
    case 3:
        // For a computed field the detail holds the field's name, taken from the F join, so the
        // dependent's own name is not shown.
        return kind + QLatin1Char(' ') + ofTable(row.detail, row.owner);
    case 6:
        return kind + QLatin1Char(' ') + ofTable(row.name, row.owner);
    default:
        // Any other type, views and procedures among them, is named without a table; a type that
        // kindWord does not know is called object.
        return (kind.isEmpty() ? QStringLiteral("object") : kind) + QLatin1Char(' ') + sqlIdentifier(row.name);
    }
}

// A grantee, or an object granted on, with its kind unless it is a user
// (PUBLIC too) or a table.
QString granteePhrase(const Row &row)
{
    const QString kind = kindWord(row.type);
    return (kind.isEmpty() ? QString() : kind + QLatin1Char(' ')) + sqlIdentifier(row.name);
}

void addOnce(QStringList &list, const QString &entry)
{
    // Keeps the order in which entries were first seen, so an object reported by several rows is
    // named only once.
    if (!list.contains(entry))
        list << entry;
}

// "A, B, C and 2 more"
QString someOf(const QStringList &names)
{
    // Up to NamesInLine names are all written; beyond that, the count of the rest stands in for
    // them.
    if (names.size() <= NamesInLine)
        return names.join(QStringLiteral(", "));
    return names.mid(0, NamesInLine).join(QStringLiteral(", ")) + QStringLiteral(" and %1 more").arg(names.size() - NamesInLine);
}

QStringList identifiers(const QStringList &names)
{
    QStringList written;
    for (const QString &name : names)
        written << sqlIdentifier(name);
    return written;
}

// "CODE" for one field, "(A,B)" for more.
QString fieldsShown(const QStringList &fields)
{
    const QStringList written = identifiers(fields);
    return written.size() == 1 ? written.first() : QLatin1Char('(') + written.join(QLatin1Char(',')) + QLatin1Char(')');
}

// What a drop goes against and takes with it, in the line's words.
struct DropFindings {
    QStringList blocking;          // as the line names them
    QStringList blockingListed;    // as "Show" lists them
    QList<QPair<QString, QStringList>> taken; // group ("trigger", "grants to"), names
};

// The groups of what a drop takes with it, in the order the line names them.
const QStringList TakenGroups = {QStringLiteral("trigger"), QStringLiteral("grants to"), QStringLiteral("grants on"),
                                 QStringLiteral("membership of")};

void take(DropFindings &findings, const QString &group, const QString &name)
{
    // If the group already has an entry, the name is added to it once. Otherwise a new entry goes
    // before the first group that comes later in TakenGroups, so the groups keep that order
    // whatever order the rows arrive in. With trigger and membership of present, a new grants to
    // goes between them.
    qsizetype at = 0;
    for (; at < findings.taken.size(); ++at) {
        if (findings.taken[at].first == group) {
            addOnce(findings.taken[at].second, name);
            return;
        }
        if (TakenGroups.indexOf(findings.taken[at].first) > TakenGroups.indexOf(group))
            break;
    }
    findings.taken.insert(at, {group, {name}});
}

DropFindings dropFindings(const DependencyCheck &check, const QList<QStringList> &rows)
{
    // Dropped with the table, so no hindrance to dropping it: its own
    // foreign keys, triggers, CHECK constraints, computed fields and indices.
    const QString ownTable = check.kind == DependencyCheck::Kind::DropTable ? check.name : QString();
    DropFindings findings;
    QStringList keys;   // foreign keys of other tables
    QStringList others; // objects whose source uses it
    for (const QStringList &values : rows) {
        const Row row = readRow(values);
        // Only a table drop has an ownTable. A row whose owner is the dropped table belongs to it
        // and goes with it; for other kinds ownTable stays null, so no row counts as own.
        const bool own = !ownTable.isNull() && row.owner == ownTable;
        // Foreign keys and dependents block the drop; triggers, grants and memberships are taken
        // along, and a trigger row is listed whether or not it is own.
        if (row.source == QLatin1String("F") && !own) {
            addOnce(keys, ofTable(row.name, row.owner));
        } else if (row.source == QLatin1String("D") && !own) {
            addOnce(others, dependentPhrase(row));
        } else if (row.source == QLatin1String("T")) {
            take(findings, QStringLiteral("trigger"), sqlIdentifier(row.name));
        } else if (row.source == QLatin1String("G")) {
            take(findings, QStringLiteral("grants to"), granteePhrase(row));
        } else if (row.source == QLatin1String("R")) {
            take(findings, QStringLiteral("grants on"), granteePhrase(row));
        } else if (row.source == QLatin1String("M")) {
            take(findings, QStringLiteral("membership of"), granteePhrase(row));
        }
    }
    // Foreign keys first, by name only; "Show" says what they are.
    findings.blocking = keys + others;
    // blocking names the keys bare for the line, while blockingListed prefixes them with "foreign
    // key" for the listing; other dependents read the same in both.
    for (const QString &key : keys)
        findings.blockingListed << QStringLiteral("foreign key ") + key;
    findings.blockingListed << others;
    return findings;
}

// "triggers" for more than one trigger; a group of several names in the plural.
QString groupWord(const QString &group, int count)
{
    // Only trigger and membership of change form; grants to and grants on read the same for any
    // count. ("trigger", 2) gives "triggers".
    if (count == 1)
        return group;
    if (group == QLatin1String("trigger"))
        return QStringLiteral("triggers");
    if (group == QLatin1String("membership of"))
        return QStringLiteral("memberships of");
    return group;
}

QString objectShown(const DependencyCheck &check)
{
    // A key drop without a constraint name is shown by its index name.
    return sqlIdentifier(check.name.isEmpty() ? check.index : check.name);
}

DependencyVerdict dropVerdict(const DependencyCheck &check, const QList<QStringList> &rows)
{
    const DropFindings findings = dropFindings(check, rows);
    const QString object = objectShown(check);
    DependencyVerdict verdict;
    // Any blocking entry means a refusal. The line then names the users and leaves out what would
    // be taken, while the listing still carries both. With nothing blocking and nothing taken, the
    // line and the listing stay empty.
    verdict.refused = !findings.blocking.isEmpty();
    QStringList groups;
    for (const auto &[group, names] : findings.taken)
        groups << groupWord(group, int(names.size())) + QLatin1Char(' ') + someOf(names);
    if (verdict.refused)
        verdict.line = object + QStringLiteral(" is used by ") + someOf(findings.blocking)
            + QStringLiteral(": the server will refuse this");
    else if (!groups.isEmpty())
        verdict.line = QStringLiteral("Dropped with ") + object + QStringLiteral(": ") + groups.join(QStringLiteral("; "));

    if (verdict.refused) {
        verdict.listing << object + QStringLiteral(" is used by:");
        verdict.listing << findings.blockingListed;
    }
    if (!findings.taken.isEmpty()) {
        verdict.listing << QStringLiteral("Dropped with ") + object + QLatin1Char(':');
        for (const auto &[group, names] : findings.taken)
            for (const QString &name : names)
                verdict.listing << group + QLatin1Char(' ') + name;
    }
    return verdict;
}

DependencyVerdict foreignKeyVerdict(const DependencyCheck &check, const QList<QStringList> &rows)
{
    // The keys of the parent table, each with its fields in key order.
    QList<QPair<QString, QStringList>> keys;
    // kinds runs alongside keys, one word per key, chosen from the constraint type the query puts
    // in the owner column.
    QStringList kinds;
    for (const QStringList &values : rows) {
        const Row row = readRow(values);
        if (row.source != QLatin1String("K"))
            continue;
        // A new key starts whenever the constraint name changes, which holds only because the
        // query keeps each key's rows together.
        if (keys.isEmpty() || keys.last().first != row.name) {
            keys.append({row.name, {}});
            kinds << (row.owner == QLatin1String("PRIMARY KEY") ? QStringLiteral("primary key ") : QStringLiteral("unique "));
        }
        keys.last().second << row.detail;
    }
    DependencyVerdict verdict;
    for (const auto &key : keys) {
        // Only an exact match counts, with the same fields in the same order: a key on (A,B)
        // serves neither (B,A) nor A alone. A match returns a verdict that is not refused and has
        // no line.
        if (key.second == check.fields)
            return verdict;
    }
    verdict.refused = true;
    verdict.line = fieldsShown(check.fields) + QStringLiteral(" of ") + sqlIdentifier(check.name)
        + (check.fields.size() == 1 ? QStringLiteral(" is no primary key or unique field")
                                    : QStringLiteral(" in this order are no primary key or unique fields"))
        + QStringLiteral(": the server will refuse this foreign key");
    // With no keys at all, the listing says so instead of listing keys.
    if (keys.isEmpty()) {
        verdict.listing << sqlIdentifier(check.name) + QStringLiteral(" has no primary key or unique constraint");
        return verdict;
    }
    verdict.listing << QStringLiteral("Keys of ") + sqlIdentifier(check.name) + QLatin1Char(':');
    for (int i = 0; i < keys.size(); ++i)
        verdict.listing << kinds.at(i) + sqlIdentifier(keys.at(i).first) + QStringLiteral(" (")
                + identifiers(keys.at(i).second).join(QLatin1Char(',')) + QLatin1Char(')');
    return verdict;
}

}

// Each factory sets the kind and the fields that kind's query and verdict read; every other field
// keeps its default.
DependencyCheck DependencyCheck::dropTable(const QString &table)
{
    DependencyCheck check;
    check.kind = Kind::DropTable;
    check.name = table;
    return check;
}

DependencyCheck DependencyCheck::dropKey(const QString &constraint, const QString &index)
{
    DependencyCheck check;
    check.kind = Kind::DropKey;
    check.name = constraint;
    check.index = index;
    return check;
}

// The referenced table and fields, in the order the new key names them; the referencing table
// plays no part in the check.
DependencyCheck DependencyCheck::foreignKey(const QString &parentTable, const QStringList &parentFields)
{
    DependencyCheck check;
    check.kind = Kind::ForeignKey;
    check.name = parentTable;
    check.fields = parentFields;
    return check;
}

DependencyCheck DependencyCheck::dropRole(const QString &role)
{
    DependencyCheck check;
    check.kind = Kind::DropRole;
    check.name = role;
    return check;
}

QString dependencyQuery(const DependencyCheck &check)
{
    // Kind None yields an empty query.
    switch (check.kind) {
    case DependencyCheck::Kind::DropTable:
        return tableQuery(check.name);
    case DependencyCheck::Kind::DropKey:
        return keyQuery(check.name, check.index);
    case DependencyCheck::Kind::ForeignKey:
        return parentKeysQuery(check.name);
    case DependencyCheck::Kind::DropRole:
        return roleQuery(check.name);
    case DependencyCheck::Kind::None:
        break;
    }
    return QString();
}

DependencyVerdict dependencyVerdict(const DependencyCheck &check, const QList<QStringList> &rows)
{
    // The drops of a table, a key and a role share one verdict; the rows' letters, not the kind,
    // decide what each row counts as.
    switch (check.kind) {
    case DependencyCheck::Kind::DropTable:
    case DependencyCheck::Kind::DropKey:
    case DependencyCheck::Kind::DropRole:
        return dropVerdict(check, rows);
    case DependencyCheck::Kind::ForeignKey:
        return foreignKeyVerdict(check, rows);
    case DependencyCheck::Kind::None:
        break;
    }
    return DependencyVerdict();
}
