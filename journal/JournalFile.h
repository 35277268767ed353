#pragma once

#include "journal/JournalEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <stdexcept>

// The journal could not be written or read; the text says which file and why.
class JournalError : public std::runtime_error {
public:
    explicit JournalError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

// The journal file: an isql script of the changes committed, each entry
// opened and closed by comment lines that hold what it was and how to take it
// back. The statement stands as it ran (a script replays the changes); the
// undo stands in comment lines, so a replay does not run it.
//
//   -- change 2024-05-01T12:00:00.123+02:00
//   -- database: localhost/3050:/data/shop.fdb
//   -- user: SYSDBA
//   -- screen: TFrmIndexes
//   -- statement: 1 line, ";" added
//   ALTER TABLE ORDERS ADD PRIMARY KEY(ID);
//   COMMIT;
//   -- undo: 1 line
//   -- ALTER TABLE ORDERS DROP CONSTRAINT INTEG_4;
//   -- end of change
class JournalFile {
public:
    explicit JournalFile(QString path) : m_path(std::move(path)) {}
    QString path() const { return m_path; }

    // Appends one entry and waits until it is on the disk, so a program killed
    // after this returns leaves it whole. The file is made readable by its
    // owner only; a file that is no regular file of this user is refused.
    // Passwords in the statement and the undo are masked. Throws JournalError.
    void append(const JournalEntry &entry) const;
    // Appends entries committed together in one write and one flush.
    void append(const QList<JournalEntry> &entries) const;
    // Every whole entry, oldest first; none when there is no file yet. Throws
    // JournalError when the file cannot be read.
    QList<JournalEntry> read() const;

private:
    QString m_path;
};

// The text of one entry as the file holds it, passwords masked.
QByteArray formatJournalEntry(const JournalEntry &entry);
// Every whole entry of a journal's text; a torn or damaged one is passed over.
QList<JournalEntry> parseJournal(const QByteArray &text);
