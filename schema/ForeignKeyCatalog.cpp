/*
 * Reads a table's foreign keys from the server's system tables through TSQLQuery, formats them for
 * the editor, and finds the kind of value a column holds. readForeignKeys makes one query for the
 * constraint names, then two lookups per key: the constraint the key refers to, then that
 * constraint's table. The statement text comes from ForeignKeyStatements.
 */
#include "schema/ForeignKeyCatalog.h"

#include "schema/ForeignKeyStatements.h"
#include "session/SqlText.h"
#include "session/TSQLQuery.h"

namespace {

// Every row's value of one column, without the server's padding.
QStringList readColumn(TSQLConnection &connection, const QString &sql, const QString &column)
{
    TSQLQuery query(&connection);
    query.SQL = sql;
    QStringList values;
    query.Open();
    // Walks from the first row until Eof, so an empty result gives an empty list; Close ends the
    // query before the local object goes out of scope.
    for (query.First(); !query.Eof(); query.Next())
        values << unpaddedName(query.FieldByName(column).AsString());
    query.Close();
    return values;
}

}

ForeignKeyListing readForeignKeys(TSQLConnection &connection, const QString &table)
{
    ForeignKeyListing listing;
    const QStringList names = readColumn(connection, foreignKeysOfTableQuery(unpaddedName(table)),
                                         QStringLiteral("RDB$CONSTRAINT_NAME"));
    if (names.isEmpty() || names.first().isEmpty())
        return listing;
    listing.constraintNames = names;
    // Each lookup is taken per key, so a lookup that finds nothing leaves an
    // empty entry instead of shifting every later key onto another's table.
    for (const QString &name : names) {
        const QStringList keys =
            readColumn(connection, referencedKeyQuery(name), QStringLiteral("RDB$CONST_NAME_UQ"));
        const QString key = keys.value(0);
        const QStringList tables =
            key.isEmpty() ? QStringList()
                          : readColumn(connection, constraintTableQuery(key), QStringLiteral("RDB$RELATION_NAME"));
        // Only the first row of each lookup is used, and value(0) gives an empty name when the
        // lookup returned nothing.
        listing.referencedTables << tables.value(0);
    }
    return listing;
}

QString foreignKeyRow(const QString &constraintName, const QString &referencedTable)
{
    return unpaddedName(constraintName) + QStringLiteral(" : References : ") + unpaddedName(referencedTable);
}

FieldKind probeFieldKind(TSQLConnection &connection, const QString &table, const QString &field)
{
    TSQLQuery query(&connection);
    query.SQL = fieldProbeQuery(table, field);
    query.Open();
    // Only the reported type of the first column is read; no value from the row is used.
    query.First();
    const FieldKind kind = query.Fields(0).DataType();
    query.Close();
    return kind;
}
