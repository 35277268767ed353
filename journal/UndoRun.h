#pragma once

#include "journal/JournalEntry.h"

#include <QList>
#include <QString>
#include <QStringList>

class ChangeJournal;
class TSQLConnection;

// The undo script of the picked changes, given in the order they were made:
// the newest change's undo first, so each change is taken back before the
// ones it was made upon. Each part is headed by a comment line naming the change.
QString undoScript(const QList<JournalEntry> &picked);

// The changes whose undo holds no statement ("-- not derived", "-- not
// possible: ..."): taking the others back alone would leave them half done.
QList<JournalEntry> withoutUndo(const QList<JournalEntry> &entries);

// Runs the statements of an undo script one after another in one transaction
// on the connection and commits it; every statement is journaled as a change
// of its own (with its undo) once the transaction has committed. When one
// fails, all of it is rolled back, nothing is journaled, and the failure is
// thrown on.
void runUndoScript(TSQLConnection &connection, const ChangeJournal *journal, const QString &screen,
                   const QString &script);
