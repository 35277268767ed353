/*
 * Moves a query's rows into a ResultStore in time-bounded slices. start takes the field names and
 * resets the store; each step then reads rows until its budget runs out or the result ends, and
 * finish keeps stepping until no rows are left. Each row's fields go in through the store's
 * valueBuffer, setNull and endRow.
 */
#include "browse/ResultLoader.h"

#include "session/DbError.h"

#include "browse/ResultStore.h"
#include "session/TSQLQuery.h"

#include <string>
#include <vector>

void ResultLoader::start(TSQLQuery &query, ResultStore &store)
{
    std::vector<std::string> names;
    names.reserve(size_t(query.FieldCount()));
    for (int i = 0; i < query.FieldCount(); ++i)
        names.push_back(query.Fields(i).FieldName().toStdString());
    store.reset(std::move(names));
    m_query = &query;
    m_store = &store;
}

void ResultLoader::readRow()
{
    const int count = m_store->columnCount();
    try {
        for (int i = 0; i < count; ++i) {
            TField &field = m_query->Fields(i);
            // A NULL adds no bytes, and setNull lets endRow mark it apart from an empty value.
            if (field.IsNull())
                m_store->setNull(i);
            else
                field.appendUtf8(m_store->valueBuffer(i));
        }
    } catch (...) {
        // Drops the half-read row before the error is passed on, so the store holds only whole
        // rows.
        m_store->discardRow();
        throw;
    }
    m_store->endRow();
}

bool ResultLoader::step(std::chrono::steady_clock::duration budget)
{
    // Before start there is nothing to read.
    if (!m_query)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + budget;
    try {
        for (;;) {
            if (!m_query->Active())
                throw DbError(QStringLiteral("The result was closed before all rows were read"));
            if (m_query->Eof()) {
                stop();
                return false;
            }
            readRow();
            m_query->Next();
            // The clock is checked after each row, so every step with rows left reads at least
            // one, even with a zero budget.
            if (std::chrono::steady_clock::now() >= deadline)
                return true;
        }
    } catch (...) {
        stop();
        throw;
    }
}

void ResultLoader::finish()
{
    // Each one-hour step returns true only when its time ran out, so the loop ends when the result
    // ends or a step throws.
    while (step(std::chrono::hours(1))) {
    }
}
