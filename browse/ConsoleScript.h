#pragma once

#include "browse/ScriptReader.h"
#include "browse/StatementRun.h"

#include <QString>
#include <vector>

// What "Execute SQL Statement" makes of the typed text (how a run ended is
// ConsoleOutcome's).
namespace console {

struct RunPlan {
    QString refusal;  // not empty: nothing runs, and this says why
    bool script = false; // false: the text runs as one statement, as typed
    std::vector<StatementRun::Step> steps; // a script's statements in turn
};

// Reads the trimmed text. One statement (with or without its terminator)
// runs as typed; several, or SET TERM and isql's other settings, make a
// script, whose steps carry isql's AUTODDL as the script sets it (on at
// the start) and whose last SELECT alone hands its rows to the grid.
// Refused before anything runs: a parameter marker (?), CREATE or DROP
// DATABASE, CONNECT, isql's commands for its own output and files, a
// dialect other than 3, and a script whose last statement has no terminator.
RunPlan planRun(const QString &trimmedText);

// Why a statement cannot run in the console; empty when it can.
QString refusalOf(const QString &statement);

// The statement whose plan "Plan" shows: the text's only statement, or in a
// script the one at the caret. Empty when there is none.
QString statementForPlan(const QString &text, qsizetype caret);

// "statement 3 of 40 (line 12)"
QString stepName(const std::vector<StatementRun::Step> &steps, int step);

}
