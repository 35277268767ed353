#pragma once

#include <QString>
#include <vector>

// Reads typed text into statements the way isql reads a script: a statement
// ends at the terminator (";" until SET TERM names another), except inside
// quotes and comments; SET TERM is read here and changes the terminator for
// what follows. Comments before a statement belong to none; empty statements
// (";;") are skipped. Beyond isql: a statement with a PSQL body (EXECUTE
// BLOCK, CREATE PROCEDURE and their kin) typed without SET TERM runs to the
// END that closes its body, so the ";" inside it end no statement.
namespace console {

struct ScriptStatement {
    QString text;         // from its first word to before its terminator, trailing blanks off
    int line = 0;         // the line its first word stands on, from 1
    qsizetype begin = 0;  // offsets of text in the script
    qsizetype end = 0;
    bool terminated = true; // false for text the script ended in before a terminator
    bool setTerm = false;   // SET TERM, already acted on
};

struct Script {
    std::vector<ScriptStatement> statements;
    QString terminator; // the one in force at the end
};

Script readScript(const QString &text);

// The statement at a text position (a caret): the last one that begins at or
// before it (a caret after a terminator is still on that statement), else
// the first; -1 in a script without statements.
int statementAt(const Script &script, qsizetype position);

}
