/*
 * Runs a catalogue query and hands one text field per row to a callback, or into a list, taking
 * off right-hand padding when asked. The query is closed whether the rows are read through or a
 * read throws.
 */
#include "security/SecurityCatalog.h"

#include "session/SqlText.h"
#include "session/TSQLQuery.h"

void readValues(TSQLQuery &query, const QString &field, Padding padding,
                const std::function<void(const QString &)> &take)
{
    try {
        for (query.Open(); !query.Eof(); query.Next()) {
            const QString value = field.isEmpty() ? query.Fields(0).AsString() : query.FieldByName(field).AsString();
            take(padding == Padding::Trimmed ? unpaddedName(value) : value);
        }
    } catch (...) {
        query.Close();
        throw;
    }
    query.Close();
}

QStringList readValues(TSQLQuery &query, const QString &field, Padding padding)
{
    QStringList values;
    readValues(query, field, padding, [&values](const QString &value) { values << value; });
    return values;
}
