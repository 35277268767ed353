#pragma once

#include "session/BackgroundQuery.h"
#include "session/DataCheck.h"
#include "session/DependencyCheck.h"

#include <QObject>

class QLabel;
class QPushButton;
class QWidget;
class SessionScreen;

// The line under a composed statement, with its two buttons. It says why
// nothing was composed, or what the server will say about the data the change
// meets: a check that reads at most CheckRowLimit rows, in the transaction the
// screen reads in, cancelled so the window never waits longer than
// CheckBudgetMs. A larger table, or one whose check ran out of time, is
// counted, and checked in full on demand ("Check now"), on an attachment of
// its own in the background, so the window does not wait. The line names the
// row count only when the count finds the table beyond the limit; a small
// table that was slow to check is said to be so. "Show rows" hands the rows
// that stand in the way to the SQL console.
// It also says what other objects stand on a drop or a foreign key (one
// catalogue query under the same budget), and "Show" lists them all.
// Information only: the statement and the commit are the screen's as before.
class StatementNote : public QObject {
    Q_OBJECT
public:
    // Makes LblSqlNote, CmdCheckNow, CmdShowRows and CmdShowDependents on the
    // screen, in one row.
    explicit StatementNote(SessionScreen &screen);

    QWidget *row() const { return m_row; }
    QString text() const;

    // No line, no buttons, nothing left running.
    void clear();
    // A line of its own (why nothing was composed, or what the server refuses
    // whatever the data).
    void say(const QString &text);
    // Checks the data for the change, unless it is the check already shown.
    void check(const DataCheck &check);
    // Asks the catalogue what stands on the change. True when the line now
    // says the server will refuse it; then no data check has anything to add.
    bool dependents(const DependencyCheck &check);
    // The same for a change that drops several objects: a line for each,
    // all within the one budget.
    bool dependents(const QList<DependencyCheck> &checks);

signals:
    // A background count or check has come in and the line shows it.
    void updated();

private:
    void CmdCheckNowClick();
    void CmdShowRowsClick();
    void CmdShowDependentsClick();
    void showVerdict(const CheckCounts &counts);
    void backgroundFinished(const QStringList &row, const QString &error);

    enum class Waiting { Nothing, Count, Check };

    SessionScreen &m_screen;
    QWidget *m_row;
    QLabel *LblSqlNote;
    QPushButton *CmdCheckNow;
    QPushButton *CmdShowRows;
    QPushButton *CmdShowDependents;
    DataCheck m_check;
    QStringList m_dependents; // what "Show" lists
    Waiting m_waiting = Waiting::Nothing;
    BackgroundQuery m_background;
};
