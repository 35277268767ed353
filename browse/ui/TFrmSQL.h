#pragma once

#include "kit/ui/Screen.h"
#include "browse/ResultExport.h"
#include "browse/StatementHistory.h"
#include "browse/StatementRun.h"
#include "session/TSQLDataSet.h"
#include "session/ui/SessionScreen.h"

#include <QTimer>
#include <chrono>

class QLabel;
class QPushButton;
class TFrmCellValue;
class TFrmHistory;
class TMemo;
class TResultGrid;
class TTransaction;

// "Execute SQL statement": runs one typed statement on the session's
// connection. A statement whose first six characters read SELECT fills the
// grid with its result; any other is executed directly. Text holding several
// statements runs as isql runs a script (console::planRun), the last SELECT
// filling the grid. "Plan" shows the server's plan of the statement at the
// caret without running it. Every statement run is kept in the history
// (StatementHistory): Ctrl+Up and Ctrl+Down bring it back, and so does
// "History...". Every statement that commits is kept in the journal of
// changes, which "Journal" shows. "Export CSV..." writes the grid's rows to a file in the
// background; "Stop" stops that too.
//
// The statement runs in a thread of its own (StatementRun), so the window
// keeps handling events however long the server works; "Stop" cancels it on
// the server. Rows are shown as they arrive. Typed SET TRANSACTION, COMMIT
// and ROLLBACK control a transaction that the statements between them run in.
// A double click (or Enter) on a cell shows its whole value.
class TFrmSQL : public SessionScreen {
    Q_OBJECT
public:
    explicit TFrmSQL(AppContext &context);
    ~TFrmSQL() override;

    void CmdExecuteClick();
    void CmdStopClick();
    void CmdPlanClick();
    void CmdExportClick();
    void CmdHistoryClick();
    // The journal of changes, where what the console committed is kept.
    void CmdJournalClick();
    void FillResultGrid(const QString &statement);

    // A statement runs or its rows load.
    bool loading() const;
    // Waits, handling events, until the statement and its load have ended
    // (tests and benchmarks wait with it).
    void finishLoad();
    bool transactionOpen() const { return m_transaction != nullptr; }

signals:
    void rowsLoaded(qint64 rows);
    // The whole result is in the grid, or its load was ended early.
    void loadFinished();

protected:
    void FormShow() override;
    void FormClose() override;
    void FormResize() override;
    // Closing waits for a running statement to stop, and asks what becomes
    // of an open transaction: commit, roll back, or stay open.
    void done(int result) override;
    // Ctrl+Up and Ctrl+Down in the statement box walk the history.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void run(const QString &sql, StatementRun::Kind kind);
    void started(StatementRun::Kind kind, bool script);
    void showPlan(const QString &plan);
    void exportFinished();
    bool hasResult() const;
    void keepInHistory(const QString &text);
    void stopLoad();
    void columnsKnown();
    void rowsReady();
    void runFinished();
    void takeRows();
    void publishRows();
    void showRunning();
    void openCell(int column, int row);
    TSQLConnection &sharedConnection();

    QPushButton *CmdExecute;
    QPushButton *CmdStop;
    QPushButton *CmdPlan;
    QPushButton *CmdExport;
    QPushButton *CmdHistory;
    QPushButton *CmdJournal;
    TMemo *MmoSQL;
    TResultGrid *JvDBGResults;
    QLabel *LblRows;
    QLabel *LblTransaction;
    TSQLDataSet SQLDS;
    TFrmCellValue *m_cellValue;
    TFrmHistory *m_historyList;
    StatementHistory m_history;
    bool m_historyFailed = false; // said once
    ResultExport m_export;
    QString m_exportPath;

    StatementRun m_run;
    StatementRun::Kind m_kind = StatementRun::Kind::Query;
    bool m_script = false;        // the run is a script's
    bool m_resultStarted = false; // the running query's header is in the grid
    std::unique_ptr<TTransaction> m_transaction; // opened by a typed SET TRANSACTION
    QTimer m_tick;                         // "Running... 12 s"
    QTimer m_publishTimer;                 // rows shown in batches
    std::chrono::steady_clock::time_point m_lastShown;
    QString m_showError;
};
