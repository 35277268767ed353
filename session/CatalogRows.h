#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class TSQLConnection;
class TSQLQuery;

// Reading the system tables row by row: the query is opened with its
// parameters, every row handed on, and closed again.
void forEachRow(TSQLConnection &connection, const QString &sql, const QStringList &params,
                const std::function<void(TSQLQuery &)> &take);
// A name of the catalogue without the blanks CHAR pads it with.
QString rowName(TSQLQuery &row, int field);
// A number of the catalogue; 0 for NULL.
int rowNumber(TSQLQuery &row, int field);
