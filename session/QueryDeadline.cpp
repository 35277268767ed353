#include "session/QueryDeadline.h"

#include "session/DbError.h"
#include "session/TSQLConnection.h"
#include "session/TSQLQuery.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Stops the connection's running operation unless told in time that it ended.
class Watchdog {
public:
    Watchdog(TSQLConnection &connection, std::chrono::milliseconds budget)
        : m_connection(connection), m_thread([this, budget] { watch(budget); }) {}
    ~Watchdog() { stop(); }

    // True when it cancelled. A cancel that came after the operation ended
    // would stop the connection's next one, so it is taken back.
    bool stop()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
        if (m_fired)
            m_connection.clearCancel();
        return m_fired;
    }

private:
    void watch(std::chrono::milliseconds budget)
    {
        std::unique_lock lock(m_mutex);
        if (!m_wake.wait_for(lock, budget, [this] { return m_done; })) {
            m_fired = true;
            m_connection.cancelOperation();
        }
    }

    TSQLConnection &m_connection;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    bool m_fired = false;
    std::thread m_thread;
};

// The row the query stands on, every value as text.
QStringList currentRow(TSQLQuery &query)
{
    QStringList row;
    for (int i = 0; i < query.FieldCount(); ++i)
        row << query.Fields(i).AsString();
    return row;
}

// Runs read on the connection under a watchdog: nullopt when the budget ran out.
template <typename Read>
auto readWithin(TSQLConnection &connection, std::chrono::milliseconds budget, Read read)
    -> std::optional<decltype(read())>
{
    connection.Open(); // a cancel finds nothing to stop on a closed connection
    Watchdog watchdog(connection, budget);
    decltype(read()) result;
    try {
        result = read();
    } catch (const DbError &error) {
        if (watchdog.stop() && error.cancelled())
            return std::nullopt;
        throw;
    }
    watchdog.stop(); // what was read as the time ran out still stands
    return result;
}

}

QStringList readFirstRow(TSQLConnection &connection, const QString &sql)
{
    TSQLQuery query(&connection);
    query.SQL = sql;
    query.Open();
    const QStringList row = query.Eof() ? QStringList() : currentRow(query);
    query.Close();
    return row;
}

std::optional<QStringList> firstRowWithin(TSQLConnection &connection, const QString &sql,
                                          std::chrono::milliseconds budget)
{
    return readWithin(connection, budget, [&] { return readFirstRow(connection, sql); });
}

std::optional<QList<QStringList>> rowsWithin(TSQLConnection &connection, const QString &sql,
                                             std::chrono::milliseconds budget, int maxRows)
{
    return readWithin(connection, budget, [&] {
        TSQLQuery query(&connection);
        query.SQL = sql;
        QList<QStringList> rows;
        for (query.Open(); !query.Eof() && rows.size() < maxRows; query.Next())
            rows << currentRow(query);
        query.Close();
        return rows;
    });
}
