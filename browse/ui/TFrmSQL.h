#pragma once

#include "app/ui/Screen.h"
#include "browse/StatementRun.h"
#include "session/TSQLDataSet.h"

#include <QTimer>
#include <chrono>

class QLabel;
class QPushButton;
class TFrmCellValue;
class TMemo;
class TResultGrid;
class TTransaction;

// "Execute SQL statement": runs one typed statement on the session's
// connection. A statement whose first six characters read SELECT fills the
// grid with its result; any other is executed directly.
//
// The statement runs in a thread of its own (StatementRun), so the window
// keeps handling events however long the server works; "Stop" cancels it on
// the server. Rows are shown as they arrive. Typed SET TRANSACTION, COMMIT
// and ROLLBACK control a transaction that the statements between them run in.
// A double click (or Enter) on a cell shows its whole value.
class TFrmSQL : public Screen {
    Q_OBJECT
public:
    explicit TFrmSQL(AppContext &context);
    ~TFrmSQL() override;

    void CmdExecuteClick();
    void CmdStopClick();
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

private:
    void run(const QString &sql, StatementRun::Kind kind);
    void stopLoad();
    void columnsKnown();
    void rowsReady();
    void runFinished();
    void takeRows();
    void publishRows();
    void showRunning();
    void showTransaction();
    void openCell(int column, int row);
    TSQLConnection &sharedConnection();

    QPushButton *CmdExecute;
    QPushButton *CmdStop;
    TMemo *MmoSQL;
    TResultGrid *JvDBGResults;
    QLabel *LblRows;
    QLabel *LblTransaction;
    TSQLDataSet SQLDS;
    TFrmCellValue *m_cellValue;

    StatementRun m_run;
    StatementRun::Kind m_kind = StatementRun::Kind::Query;
    bool m_resultStarted = false; // the running query's header is in the grid
    std::unique_ptr<TTransaction> m_transaction; // opened by a typed SET TRANSACTION
    QTimer m_tick;                         // "Running... 12 s"
    QTimer m_publishTimer;                 // rows shown in batches
    std::chrono::steady_clock::time_point m_lastShown;
    QString m_showError;
};
