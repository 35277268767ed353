/*
 * Keeps the console's statements newest first in memory and in a file written oldest first, one
 * compact JSON object per line, so a new entry is simply appended at the file's end. load rebuilds
 * the list from the file and counts its lines. add masks the statement, puts it in front and
 * appends it, rewriting the whole file once its line count would pass twice Kept. older and newer
 * move a position through the list, where -1 stands for the text being typed.
 */
#include "browse/StatementHistory.h"

#include "kit/PrivateFile.h"
#include "session/SqlText.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace {

const QString StatementKey = QStringLiteral("sql");
const QString TimeKey = QStringLiteral("at");

// Each entry becomes one line, {"at": time with milliseconds, "sql": statement}, without spaces
// and ended by a newline; line breaks inside a statement are escaped in the JSON string, so they
// never split a record.
QByteArray line(const StatementHistory::Entry &entry)
{
    const QJsonObject object{{TimeKey, entry.ranAt.toString(Qt::ISODateWithMs)}, {StatementKey, entry.statement}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

}

StatementHistory::StatementHistory(QString path) : m_path(std::move(path)) {}

void StatementHistory::load()
{
    m_entries.clear();
    m_lines = 0;
    m_position = -1;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    while (!file.atEnd()) {
        const QByteArray text = file.readLine();
        // Every line read is counted, even one skipped below, so m_lines matches the file's length
        // when add decides whether to cut it back.
        ++m_lines;
        const QJsonObject object = QJsonDocument::fromJson(text).object();
        const QJsonValue statement = object.value(StatementKey);
        if (!statement.isString())
            continue; // a line cut short, or not ours
        m_entries.push_back({statement.toString(), QDateTime::fromString(object.value(TimeKey).toString(), Qt::ISODateWithMs)});
    }
    // The file holds the oldest entry first; reversing gives the newest-first order that add and
    // older rely on.
    std::reverse(m_entries.begin(), m_entries.end());
}

void StatementHistory::add(const QString &statement, const QDateTime &ranAt)
{
    m_position = -1;
    const Entry entry{maskPasswords(statement), ranAt};
    // Only the newest entry is compared, so a statement run twice in a row is kept once, while the
    // same statement after a different one is kept again.
    if (!m_entries.empty() && m_entries.front().statement == entry.statement)
        return;
    m_entries.insert(m_entries.begin(), entry);
    if (!QFileInfo(m_path).absoluteDir().exists())
        return;
    // With Kept at 500 the file is rewritten when it would reach 1001 lines: the list is cut to
    // the newest 500 and written oldest first (rbegin), leaving a 500-line file that grows by
    // appends again.
    if (m_lines + 1 > 2 * Kept) {
        if (m_entries.size() > size_t(Kept))
            m_entries.resize(size_t(Kept));
        QByteArray text;
        for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
            text += line(*it);
        PrivateFile::write(m_path, text);
        m_lines = int(m_entries.size());
        return;
    }
    PrivateFile::append(m_path, line(entry));
    ++m_lines;
}

std::optional<QString> StatementHistory::older(const QString &typed)
{
    if (m_position + 1 >= int(m_entries.size()))
        return std::nullopt;
    // Only the first step from -1 saves the typed text, so newer can give it back at the end of
    // the walk.
    if (m_position < 0)
        m_typed = typed;
    ++m_position;
    return m_entries[size_t(m_position)].statement;
}

std::optional<QString> StatementHistory::newer()
{
    if (m_position < 0)
        return std::nullopt;
    --m_position;
    return m_position < 0 ? m_typed : m_entries[size_t(m_position)].statement;
}
