/*
 * Wraps catalogue reads: forEachRow opens a query with its parameters, hands each row to the
 * callback until Eof, then closes it; rowName and rowNumber read one field as a trimmed name or a
 * number.
 */
#include "session/CatalogRows.h"

#include "session/SqlText.h"
#include "session/TSQLQuery.h"

void forEachRow(TSQLConnection &connection, const QString &sql, const QStringList &params,
                const std::function<void(TSQLQuery &)> &take)
{
    TSQLQuery query(&connection);
    query.SQL = sql;
    query.Params = params;
    for (query.Open(); !query.Eof(); query.Next())
        take(query);
    query.Close();
}

QString rowName(TSQLQuery &row, int field)
{
    return unpaddedName(row.Fields(field).AsString());
}

int rowNumber(TSQLQuery &row, int field)
{
    // An empty or non-numeric field reads as 0 through toInt.
    return row.Fields(field).AsString().trimmed().toInt();
}
