#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

// The statements the console ran, newest first, kept across runs of the
// program in a file of the working folder. A statement is kept with what
// may be a password masked (maskPasswords); the file is the owner's only,
// written a line per statement at its end, and cut back to the newest
// entries, whole and at once, when it has grown long.
//
// Ctrl+Up and Ctrl+Down walk the entries from the text being typed (older,
// newer); running a statement starts the walk again.
class StatementHistory {
public:
    // Relative to the working folder; without the folder the history is
    // kept for this run only.
    static inline const QString FileName = QStringLiteral("Settings/sqlhistory");
    // Entries kept when the file is cut back.
    static constexpr int Kept = 500;

    struct Entry {
        QString statement;
        QDateTime ranAt;
    };

    explicit StatementHistory(QString path = FileName);

    // Reads the file again; a missing file is an empty history and a line
    // that cannot be read is left out.
    void load();
    // Keeps a statement just run, unless it is the newest entry already.
    // Throws std::runtime_error when the file cannot be written (the entry
    // is kept for this run all the same); a missing folder is no error.
    void add(const QString &statement, const QDateTime &ranAt = QDateTime::currentDateTime());
    const std::vector<Entry> &entries() const { return m_entries; }

    // The next older entry, the typed text kept to come back to; nothing
    // when there is no older one.
    std::optional<QString> older(const QString &typed);
    // The next newer entry, or the text typed before the walk; nothing when
    // the walk has not begun.
    std::optional<QString> newer();

private:
    QString m_path;
    std::vector<Entry> m_entries; // newest first
    int m_lines = 0;              // in the file, read or written
    int m_position = -1;          // the entry shown by the walk; -1: the typed text
    QString m_typed;
};
