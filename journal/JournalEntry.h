#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// One committed change as the journal keeps it.
struct JournalEntry {
    QDateTime time;     // when it was committed, with the local offset
    QString database;   // the server address of the database: host/port:path, or the path alone
    QString user;
    QString screen;     // the screen that ran it (its class name)
    QString statement;  // as it ran, every password masked
    QString undo;       // statements that take it back, and comment lines ("-- ...") saying what they cannot

    bool operator==(const JournalEntry &other) const = default;
};

// The entries of one database, in the order given.
QList<JournalEntry> entriesOfDatabase(const QList<JournalEntry> &entries, const QString &database);
// Every database the entries name, in the order each first appears.
QStringList databasesOf(const QList<JournalEntry> &entries);
