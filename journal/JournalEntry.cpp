/*
 * Filters and lists journal entries by their database text, keeping the order of the input; both
 * compare that text exactly, so one database written two ways counts as two.
 */
#include "journal/JournalEntry.h"

#include <QStringList>

QList<JournalEntry> entriesOfDatabase(const QList<JournalEntry> &entries, const QString &database)
{
    QList<JournalEntry> found;
    for (const JournalEntry &entry : entries) {
        if (entry.database == database)
            found << entry;
    }
    return found;
}

QStringList databasesOf(const QList<JournalEntry> &entries)
{
    QStringList databases;
    for (const JournalEntry &entry : entries) {
        if (!databases.contains(entry.database))
            databases << entry.database;
    }
    return databases;
}
