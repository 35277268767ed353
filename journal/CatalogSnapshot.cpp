/*
 * Reads the system tables into snapshot structs, each read inside one ReadTransaction. readTable
 * first runs the column query; with no row, the table is absent and the remaining queries are
 * skipped. It then reads keys and indexes, and with details also grants and triggers. Every query
 * goes through forEachRow, whose callback adds to the snapshot row by row. The rows come sorted,
 * so consecutive rows with the same object name are merged into one entry.
 */
#include "journal/CatalogSnapshot.h"

#include "session/SqlText.h"
#include "session/CatalogRows.h"
#include "session/TSQLQuery.h"
#include "session/TSQLConnection.h"
#include "session/TSQLTable.h"
#include "session/TTransaction.h"

#include <QRegularExpression>

#include <functional>

namespace {

// The reads of one snapshot share one transaction: the change's own when it
// runs in one (so they see what it did), else one of their own, which saves
// two round trips a query.
class ReadTransaction {
public:
    // Begins a transaction only when the connection has none active. A null m_transaction means
    // the reads borrow the caller's transaction, and the destructor then leaves it alone.
    explicit ReadTransaction(TSQLConnection &connection) : m_connection(connection)
    {
        if (!connection.activeTransaction())
            m_transaction = connection.BeginTransaction();
    }
    // Ends only the transaction this object began. A commit that throws is caught here and
    // followed by a rollback, so the commit's failure does not leave the destructor.
    ~ReadTransaction()
    {
        if (!m_transaction)
            return;
        try {
            m_connection.CommitFreeAndNil(m_transaction);
        } catch (...) {
            // It only read; a failed end of it loses nothing.
            m_connection.RollbackFreeAndNil(m_transaction);
        }
    }
    // Copying is refused so that exactly one owner ends the transaction.
    ReadTransaction(const ReadTransaction &) = delete;
    ReadTransaction &operator=(const ReadTransaction &) = delete;

private:
    TSQLConnection &m_connection;
    std::unique_ptr<TTransaction> m_transaction;
};

// Trims both ends, so the padding of CHAR values and stray spaces around stored sources are
// dropped before comparison.
QString text(TSQLQuery &query, int field)
{
    return query.Fields(field).AsString().trimmed();
}

// "?, ?, ?" for that many parameters.
QString markers(qsizetype count)
{
    // A count of 0 gives an empty string, and "IN ()" would not parse. readPrivileges returns
    // before calling this with an empty list.
    QStringList list;
    for (qsizetype i = 0; i < count; ++i)
        list << QStringLiteral("?");
    return list.join(QStringLiteral(", "));
}

// The column order here is the index order privilegeRow reads, 0 to 7. A null grant option reads
// as 0. The trailing space lets a WHERE clause be appended directly.
const QString PrivilegeColumns = QStringLiteral(
    "SELECT RDB$USER, RDB$USER_TYPE, RDB$PRIVILEGE, RDB$RELATION_NAME, RDB$OBJECT_TYPE, RDB$FIELD_NAME, "
    "COALESCE(RDB$GRANT_OPTION, 0), RDB$GRANTOR FROM RDB$USER_PRIVILEGES ");

PrivilegeRow privilegeRow(TSQLQuery &query)
{
    // Reads by position, so it must stay in step with PrivilegeColumns.
    PrivilegeRow row;
    row.grantee = rowName(query, 0);
    row.granteeType = rowNumber(query, 1);
    row.privilege = text(query, 2);
    row.object = rowName(query, 3);
    row.objectType = rowNumber(query, 4);
    row.field = rowName(query, 5);
    row.grantOption = rowNumber(query, 6);
    row.grantor = rowName(query, 7);
    return row;
}

// The table's owner and columns in one query: no row when there is no table.
void readColumns(TSQLConnection &connection, TableSnapshot &table)
{
    // Matches names of the form RDB$ followed only by digits, e.g. "RDB$12" but not "DM_NAME".
    // Those sources are not recorded as the column's domain.
    static const QRegularExpression implicitDomain(QStringLiteral("^RDB\\$[0-9]+$"));
    // The query starts from RDB$RELATIONS with left joins. A table with no columns still gives one
    // row whose column fields are null, and a missing table gives none.
    forEachRow(connection,
            QStringLiteral(
                "SELECT r.RDB$OWNER_NAME, rf.RDB$FIELD_NAME, rf.RDB$FIELD_SOURCE, f.RDB$FIELD_TYPE, "
                "COALESCE(f.RDB$FIELD_SUB_TYPE, 0), COALESCE(f.RDB$FIELD_SCALE, 0), COALESCE(f.RDB$FIELD_PRECISION, 0), "
                "COALESCE(f.RDB$CHARACTER_LENGTH, 0), f.RDB$FIELD_LENGTH, COALESCE(rf.RDB$NULL_FLAG, 0), "
                "cs.RDB$CHARACTER_SET_NAME, rf.RDB$DEFAULT_SOURCE, f.RDB$COMPUTED_SOURCE, "
                // The collation the column declares beyond what its type (its
                // domain's or its own) brings: none for the character set's
                // default, none for the domain's own.
                "IIF(COALESCE(rf.RDB$COLLATION_ID, f.RDB$COLLATION_ID, 0) = "
                "IIF(rf.RDB$FIELD_SOURCE STARTING WITH 'RDB$', 0, COALESCE(f.RDB$COLLATION_ID, 0)), NULL, "
                "co.RDB$COLLATION_NAME), "
                "COALESCE(r.RDB$RELATION_TYPE, 0), r.RDB$EXTERNAL_FILE, rf.RDB$IDENTITY_TYPE, g.RDB$INITIAL_VALUE, "
                "rf.RDB$DESCRIPTION, r.RDB$DESCRIPTION, COALESCE(f.RDB$SEGMENT_LENGTH, 0) "
                "FROM RDB$RELATIONS r "
                "LEFT JOIN RDB$RELATION_FIELDS rf ON rf.RDB$RELATION_NAME = r.RDB$RELATION_NAME "
                "LEFT JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                "LEFT JOIN RDB$CHARACTER_SETS cs ON cs.RDB$CHARACTER_SET_ID = f.RDB$CHARACTER_SET_ID "
                "LEFT JOIN RDB$COLLATIONS co ON co.RDB$CHARACTER_SET_ID = f.RDB$CHARACTER_SET_ID "
                "AND co.RDB$COLLATION_ID = COALESCE(rf.RDB$COLLATION_ID, f.RDB$COLLATION_ID, 0) "
                "LEFT JOIN RDB$GENERATORS g ON g.RDB$GENERATOR_NAME = rf.RDB$GENERATOR_NAME "
                "WHERE r.RDB$RELATION_NAME = ? ORDER BY rf.RDB$FIELD_POSITION"),
            {table.name}, [&](TSQLQuery &query) {
                // Table-level fields repeat on every row, and each row overwrites them with the
                // same values. The first row is enough to mark the table as existing.
                table.exists = true;
                table.owner = rowName(query, 0);
                // Relation type 4 maps to TemporaryPreserveRows, 5 to TemporaryDeleteRows and 2 to
                // External. Anything else, including a null read as 0, maps to Persistent.
                switch (rowNumber(query, 14)) {
                case 4: table.kind = TableSnapshot::TemporaryPreserveRows; break;
                case 5: table.kind = TableSnapshot::TemporaryDeleteRows; break;
                case 2: table.kind = TableSnapshot::External; break;
                default: table.kind = TableSnapshot::Persistent; break;
                }
                table.externalFile = text(query, 15);
                table.description = query.Fields(19).AsString();
                ColumnSnapshot column;
                column.name = rowName(query, 1);
                // An empty name is the null row of a table with no columns: the table is recorded,
                // but no column is added.
                if (column.name.isEmpty())
                    return;
                const QString source = rowName(query, 2);
                const int type = rowNumber(query, 3);
                const int subType = rowNumber(query, 4);
                const int scale = rowNumber(query, 5);
                const int precision = rowNumber(query, 6);
                const int charLength = rowNumber(query, 7);
                const int byteLength = rowNumber(query, 8);
                const QString declared = declaredColumnType(type, subType, scale, precision, charLength, byteLength);
                column.type = declared;
                // A blob's segment size is part of its type; 80 is what the
                // server gives when none is written.
                const int segment = rowNumber(query, 20);
                // Type 261 is a blob here. With segment 100 the type gains " SEGMENT SIZE 100"; a
                // segment of 0 or 80 adds nothing.
                if (type == 261 && segment > 0 && segment != 80)
                    column.type += QStringLiteral(" SEGMENT SIZE %1").arg(segment);
                if (!implicitDomain.match(source).hasMatch())
                    column.domain = source;
                // Only types 14, 37 and text blobs (261 with sub-type 1) keep a character set and
                // collation. For any other type the joined names are dropped, even when present.
                const bool textual = type == 14 || type == 37 || (type == 261 && subType == 1);
                if (textual)
                    column.charset = rowName(query, 10);
                column.notNull = rowNumber(query, 9) != 0;
                column.defaultSource = text(query, 11);
                column.computedSource = text(query, 12);
                if (textual)
                    column.collation = rowName(query, 13);
                column.description = query.Fields(18).AsString();
                // A non-null identity type marks an identity column. Its start is the generator's
                // initial value, converted from text; an empty value gives 0.
                column.identity = !query.Fields(16).IsNull();
                if (column.identity)
                    column.identityStart = text(query, 17).toLongLong();
                if (type == 14 || type == 37) {
                    column.family = ColumnSnapshot::Text;
                    // The character length when the catalogue holds one, else the byte length.
                    column.length = charLength > 0 ? charLength : byteLength;
                } else if (declared.startsWith(QLatin1String("NUMERIC")) || declared.startsWith(QLatin1String("DECIMAL"))) {
                    column.family = ColumnSnapshot::Exact;
                    // The precision is parsed from the declared text. "NUMERIC(9,2)" splits after
                    // "(" into "9,2)", and the part before "," is "9", giving 9. The catalogue's
                    // scale is negative, so a stored -2 becomes 2.
                    column.precision = declared.section(QLatin1Char('('), 1).section(QLatin1Char(','), 0, 0).toInt();
                    column.scale = -scale;
                }
                table.columns << column;
            });
}

// The keys, foreign keys, checks and other indexes in one query of four
// parts. Keys come first, so a table made again has its primary key before a
// foreign key of its own that refers to it.
void readKeysAndIndexes(TSQLConnection &connection, TableSnapshot &table)
{
    // The part number is each branch's first column and the first sort key. All key rows therefore
    // come before referenced rows, then checks, then indexes.
    enum Part { Key = 0, Referenced = 1, Check = 2, Index = 3 };
    // The typed NULL casts give each UNION ALL branch matching column types. The sort order is
    // part, KIND, index id, name, then position. This puts a primary key before unique keys and
    // both before foreign keys. Each index's segments also stay together in position order.
    forEachRow(connection,
            QStringLiteral(
                "SELECT 0, rc.RDB$CONSTRAINT_NAME, rc.RDB$CONSTRAINT_TYPE, s.RDB$FIELD_NAME, "
                "CAST(NULL AS CHAR(11)), CAST(NULL AS CHAR(11)), CAST(rc.RDB$INDEX_NAME AS CHAR(63)), "
                "CAST(NULL AS BLOB SUB_TYPE TEXT), 0, COALESCE(i.RDB$INDEX_TYPE, 0), "
                "CASE rc.RDB$CONSTRAINT_TYPE WHEN 'PRIMARY KEY' THEN 0 WHEN 'UNIQUE' THEN 1 ELSE 2 END AS KIND, "
                "i.RDB$INDEX_ID AS IX, s.RDB$FIELD_POSITION AS POS, CAST(i.RDB$DESCRIPTION AS BLOB SUB_TYPE TEXT) "
                "FROM RDB$RELATION_CONSTRAINTS rc "
                "LEFT JOIN RDB$INDICES i ON i.RDB$INDEX_NAME = rc.RDB$INDEX_NAME "
                "LEFT JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = rc.RDB$INDEX_NAME "
                "WHERE rc.RDB$RELATION_NAME = ? AND rc.RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY') "
                "UNION ALL "
                "SELECT 1, fk.RDB$CONSTRAINT_NAME, fk.RDB$CONSTRAINT_TYPE, s.RDB$FIELD_NAME, ref.RDB$UPDATE_RULE, "
                "ref.RDB$DELETE_RULE, uq.RDB$RELATION_NAME, NULL, 0, 0, 0, 0, s.RDB$FIELD_POSITION, NULL "
                "FROM RDB$RELATION_CONSTRAINTS fk "
                "LEFT JOIN RDB$REF_CONSTRAINTS ref ON ref.RDB$CONSTRAINT_NAME = fk.RDB$CONSTRAINT_NAME "
                "LEFT JOIN RDB$RELATION_CONSTRAINTS uq ON uq.RDB$CONSTRAINT_NAME = ref.RDB$CONST_NAME_UQ "
                "LEFT JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = uq.RDB$INDEX_NAME "
                "WHERE fk.RDB$RELATION_NAME = ? AND fk.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' "
                "UNION ALL "
                "SELECT 2, rc.RDB$CONSTRAINT_NAME, rc.RDB$CONSTRAINT_TYPE, NULL, NULL, NULL, NULL, "
                "t.RDB$TRIGGER_SOURCE, 0, 0, 0, 0, 0, NULL "
                "FROM RDB$RELATION_CONSTRAINTS rc "
                "LEFT JOIN RDB$CHECK_CONSTRAINTS cc ON cc.RDB$CONSTRAINT_NAME = rc.RDB$CONSTRAINT_NAME "
                "LEFT JOIN RDB$TRIGGERS t ON t.RDB$TRIGGER_NAME = cc.RDB$TRIGGER_NAME "
                "WHERE rc.RDB$RELATION_NAME = ? AND rc.RDB$CONSTRAINT_TYPE = 'CHECK' AND t.RDB$TRIGGER_TYPE = 1 "
                "UNION ALL "
                "SELECT 3, i.RDB$INDEX_NAME, NULL, s.RDB$FIELD_NAME, IIF(i.RDB$INDEX_INACTIVE = 1, 'INACTIVE', NULL), "
                "NULL, NULL, i.RDB$EXPRESSION_SOURCE, "
                "COALESCE(i.RDB$UNIQUE_FLAG, 0), COALESCE(i.RDB$INDEX_TYPE, 0), 0, i.RDB$INDEX_ID, s.RDB$FIELD_POSITION, "
                "i.RDB$DESCRIPTION "
                "FROM RDB$INDICES i "
                "LEFT JOIN RDB$RELATION_CONSTRAINTS rc ON rc.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
                "LEFT JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
                "WHERE i.RDB$RELATION_NAME = ? AND rc.RDB$CONSTRAINT_NAME IS NULL "
                "ORDER BY 1, 11, 12, 2, 13"),
            {table.name, table.name, table.name, table.name}, [&](TSQLQuery &query) {
                const int part = rowNumber(query, 0);
                const QString object = rowName(query, 1);
                const QString field = rowName(query, 3);
                if (part == Index) {
                    // Rows of one index are adjacent, so a new entry starts only when the name
                    // changes. Index IX_A on columns A and B gives two rows and one entry whose
                    // fields are [A, B].
                    if (table.indexes.isEmpty() || table.indexes.last().name != object) {
                        IndexSnapshot index;
                        index.name = object;
                        index.unique = rowNumber(query, 8) != 0;
                        index.descending = rowNumber(query, 9) != 0;
                        index.expression = text(query, 7);
                        index.inactive = text(query, 4) == QLatin1String("INACTIVE");
                        index.description = query.Fields(13).AsString();
                        table.indexes << index;
                    }
                    // An expression index has no segments: its field is empty, so its fields list
                    // stays empty.
                    if (!field.isEmpty())
                        table.indexes.last().fields << field;
                    return;
                }
                if (part == Referenced) {
                    // Referenced rows come after all key rows, so the foreign key they name is
                    // already in the list. Each row adds one referenced field and sets the rules
                    // again to the same values.
                    for (ConstraintSnapshot &key : table.constraints) {
                        if (key.name != object)
                            continue;
                        key.onUpdate = text(query, 4);
                        key.onDelete = text(query, 5);
                        key.referencedTable = rowName(query, 6);
                        if (!field.isEmpty())
                            key.referencedFields << field;
                    }
                    return;
                }
                // Key and check rows are grouped the same way, by the last constraint's name. The
                // check branch selects a null field, so a check gets no fields.
                if (table.constraints.isEmpty() || table.constraints.last().name != object) {
                    ConstraintSnapshot constraint;
                    constraint.name = object;
                    constraint.type = text(query, 2);
                    if (part == Check)
                        constraint.checkSource = text(query, 7);
                    // Only key rows carry the backing index's name, direction and description.
                    // This includes foreign keys, whose rows come from the same branch.
                    if (part == Key) {
                        constraint.indexName = rowName(query, 6);
                        constraint.descending = rowNumber(query, 9) != 0;
                        constraint.indexDescription = query.Fields(13).AsString();
                    }
                    table.constraints << constraint;
                }
                if (!field.isEmpty())
                    table.constraints.last().fields << field;
            });
}

}

namespace catalog {

// The columns come first because their absence means the table is absent, which skips every other
// query. Grants and triggers are read only when details are asked for.
TableSnapshot readTable(TSQLConnection &connection, const QString &tableName, bool withDetails)
{
    // Held to the end of this function, so every query below shares one transaction.
    const ReadTransaction reading(connection);
    TableSnapshot table;
    table.name = tableName;
    readColumns(connection, table);
    if (!table.exists)
        return table;
    readKeysAndIndexes(connection, table);
    if (!withDetails)
        return table;
    // Passing the owner as the second parameter leaves out the owner's own privileges on the
    // table.
    forEachRow(connection,
            PrivilegeColumns
                + QStringLiteral("WHERE RDB$RELATION_NAME = ? AND RDB$OBJECT_TYPE = 0 AND RDB$USER <> ? "
                                 "ORDER BY RDB$USER, RDB$PRIVILEGE, RDB$FIELD_NAME"),
            {tableName, table.owner}, [&](TSQLQuery &query) { table.grants << privilegeRow(query); });
    // Triggers that appear in RDB$CHECK_CONSTRAINTS belong to CHECK constraints already read, and
    // system-flagged triggers are excluded too. Only the table's own triggers remain.
    forEachRow(connection,
            QStringLiteral("SELECT t.RDB$TRIGGER_NAME FROM RDB$TRIGGERS t "
                           "LEFT JOIN RDB$CHECK_CONSTRAINTS cc ON cc.RDB$TRIGGER_NAME = t.RDB$TRIGGER_NAME "
                           "WHERE t.RDB$RELATION_NAME = ? AND COALESCE(t.RDB$SYSTEM_FLAG, 0) = 0 "
                           "AND cc.RDB$TRIGGER_NAME IS NULL ORDER BY t.RDB$TRIGGER_NAME"),
            {tableName}, [&](TSQLQuery &query) { table.triggers << rowName(query, 0); });
    return table;
}

QString tableOfIndex(TSQLConnection &connection, const QString &index)
{
    const ReadTransaction reading(connection);
    QString table;
    // If several rows came back, the last would win; with none, the result stays empty.
    forEachRow(connection, QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?"), {index},
            [&](TSQLQuery &query) { table = rowName(query, 0); });
    return table;
}

PrivilegeSnapshot readPrivileges(TSQLConnection &connection, const QStringList &names)
{
    const ReadTransaction reading(connection);
    PrivilegeSnapshot snapshot;
    // Read before the empty-list check, so even an empty list returns the current user.
    snapshot.currentUser = currentUser(connection);
    if (names.isEmpty())
        return snapshot;
    const QString in = markers(names.size());
    // Which of the names are roles: only names found in RDB$ROLES come back.
    forEachRow(connection, QStringLiteral("SELECT RDB$ROLE_NAME FROM RDB$ROLES WHERE RDB$ROLE_NAME IN (%1)").arg(in),
            names, [&](TSQLQuery &query) { snapshot.roles << rowName(query, 0); });
    // %1 appears twice, so the names are bound twice. For [A, B] the parameters are A, B, A, B.
    // Object type 13 adds the rows whose object is one of the listed roles, that is, memberships
    // in them.
    forEachRow(connection,
            PrivilegeColumns
                + QStringLiteral("WHERE RDB$USER IN (%1) OR (RDB$OBJECT_TYPE = 13 AND RDB$RELATION_NAME IN (%1)) "
                                 "ORDER BY RDB$USER, RDB$RELATION_NAME, RDB$PRIVILEGE, RDB$FIELD_NAME")
                      .arg(in),
            names + names, [&](TSQLQuery &query) { snapshot.rows << privilegeRow(query); });
    return snapshot;
}

// Opens no ReadTransaction of its own; readPrivileges calls it inside one.
QString currentUser(TSQLConnection &connection)
{
    QString user;
    forEachRow(connection, QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE"), {},
            [&](TSQLQuery &query) { user = rowName(query, 0); });
    return user;
}

UserSnapshot readUser(TSQLConnection &connection, const QString &user)
{
    const ReadTransaction reading(connection);
    UserSnapshot snapshot;
    snapshot.name = user;
    // SEC$ACTIVE null or true counts as active; only an explicit false reads as 0.
    forEachRow(connection,
            QStringLiteral("SELECT SEC$FIRST_NAME, SEC$MIDDLE_NAME, SEC$LAST_NAME, "
                           "IIF(SEC$ACTIVE IS DISTINCT FROM FALSE, 1, 0) FROM SEC$USERS WHERE SEC$USER_NAME = ?"),
            {user}, [&](TSQLQuery &query) {
                snapshot.exists = true;
                snapshot.firstName = query.Fields(0).AsString();
                snapshot.middleName = query.Fields(1).AsString();
                snapshot.lastName = query.Fields(2).AsString();
                snapshot.active = rowNumber(query, 3) != 0;
            });
    // User type 8 limits the rows to grants held by the name as a user, not by a role or another
    // object of that name.
    forEachRow(connection,
            PrivilegeColumns
                + QStringLiteral("WHERE RDB$USER = ? AND RDB$USER_TYPE = 8 "
                                 "ORDER BY RDB$RELATION_NAME, RDB$PRIVILEGE, RDB$FIELD_NAME"),
            {user}, [&](TSQLQuery &query) { snapshot.grants << privilegeRow(query); });
    return snapshot;
}

}
