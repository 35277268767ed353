/*
 * Runs the console's typed SQL on the session's shared connection through StatementRun, which
 * works in its own thread. A click plans the text, then run() or startScript starts the thread and
 * started() sets up the buttons. The run's columnsKnown, rowsReady and finished signals then begin
 * the grid's result, take and publish rows on a timer, and report the end through ConsoleOutcome.
 * m_transaction, owned here, is passed to each run by address so that a typed statement can open
 * or end it. stopLoad comes before anything that replaces the grid or the data set.
 */
#include "browse/ui/TFrmSQL.h"

#include "kit/ui/TMemo.h"
#include "browse/ConsoleOutcome.h"
#include "browse/ConsoleScript.h"
#include "browse/ConsoleStatement.h"
#include "browse/ui/ResultModel.h"
#include "browse/ui/SqlHighlighter.h"
#include "browse/ui/TFrmCellValue.h"
#include "browse/ui/TFrmHistory.h"
#include "browse/ui/TResultGrid.h"
#include "journal/ChangeJournal.h"
#include "kit/LineBreak.h"
#include "kit/ui/TMemo.h"
#include "session/DbError.h"
#include "session/TTransaction.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <cmath>

namespace {

constexpr int stripHeight = 25;
constexpr int transactionWidth = 260;
// How often the grid and the count take in the rows read since: drawing them
// as each batch comes would cost more than reading them.
constexpr auto showEvery = std::chrono::milliseconds(150);

// How the run ends a typed transaction.
StatementRun::Kind endingKind(console::TransactionCommand command)
{
    // Only the three named commands map to their own kinds. Every other value, Commit among them,
    // maps to Kind::Commit. Callers pass only commands that end a transaction.
    switch (command) {
    case console::TransactionCommand::CommitRetain:
        return StatementRun::Kind::CommitRetain;
    case console::TransactionCommand::Rollback:
        return StatementRun::Kind::Rollback;
    case console::TransactionCommand::RollbackRetain:
        return StatementRun::Kind::RollbackRetain;
    default:
        return StatementRun::Kind::Commit;
    }
}

}

TFrmSQL::TFrmSQL(AppContext &context)
    : SessionScreen(context, QStringLiteral("TFrmSQL"), QStringLiteral("Execute SQL statement"))
{
    CmdExecute = makeButton(QStringLiteral("CmdExecute"), QStringLiteral("Execute SQL Statement"));
    CmdExecute->setGeometry(0, 0, 170, stripHeight);
    CmdStop = makeButton(QStringLiteral("CmdStop"), QStringLiteral("Stop"));
    CmdStop->setGeometry(175, 0, 60, stripHeight);
    CmdStop->setEnabled(false);
    CmdPlan = makeButton(QStringLiteral("CmdPlan"), QStringLiteral("Plan"));
    CmdPlan->setGeometry(240, 0, 50, stripHeight);
    CmdExport = makeButton(QStringLiteral("CmdExport"), QStringLiteral("Export CSV\u2026"));
    CmdExport->setGeometry(295, 0, 80, stripHeight);
    CmdExport->setEnabled(false);
    CmdHistory = makeButton(QStringLiteral("CmdHistory"), QStringLiteral("History\u2026"));
    CmdHistory->setGeometry(380, 0, 70, stripHeight);
    CmdJournal = makeButton(QStringLiteral("CmdJournal"), QStringLiteral("Journal"));
    CmdJournal->setGeometry(455, 0, 60, stripHeight);
    LblRows = makeLabel(QStringLiteral("LblRows"), QString());
    LblRows->setGeometry(523, 0, 217, stripHeight);
    LblTransaction = makeLabel(QStringLiteral("LblTransaction"), QString());
    LblTransaction->setGeometry(740, 0, transactionWidth, stripHeight);
    MmoSQL = make<TMemo>(QStringLiteral("MmoSQL"));
    MmoSQL->installEventFilter(this);
    // The highlighter takes the memo's document as its parent, which deletes it.
    new SqlHighlighter(MmoSQL->document());
    JvDBGResults = make<TResultGrid>(QStringLiteral("JvDBGResults"));
    // The first blank is one column by two rows: the header row plus one empty row.
    JvDBGResults->results().showBlank(1, 2);
    JvImg->setGeometry(0, 0, 1000, stripHeight);
    m_cellValue = new TFrmCellValue(context, this);
    // The history screen holds a reference to m_history, so it lists the same statements that
    // Ctrl+Up and Ctrl+Down walk.
    m_historyList = new TFrmHistory(context, m_history, this);
    resize(1000, 500);

    // While a run or an export lasts, the strip's text is refreshed every 250 ms.
    m_tick.setInterval(250);
    connect(&m_tick, &QTimer::timeout, this, [this] { showRunning(); });
    // Single shot: rowsReady starts it for whatever remains of showEvery, so rows that came too
    // soon after a publish are still shown.
    m_publishTimer.setSingleShot(true);
    connect(&m_publishTimer, &QTimer::timeout, this, [this] { publishRows(); });
    connect(&m_run, &StatementRun::columnsKnown, this, [this] { guarded([this] { columnsKnown(); }); });
    connect(&m_run, &StatementRun::rowsReady, this, [this] { guarded([this] { rowsReady(); }); });
    connect(&m_run, &StatementRun::finished, this, [this] { guarded([this] { runFinished(); }); });
    connect(JvDBGResults, &TResultGrid::cellOpened, this,
            [this](int column, int row) { guarded([this, column, row] { openCell(column, row); }); });
    on(CmdExecute, &QPushButton::clicked, [this] { CmdExecuteClick(); });
    on(CmdStop, &QPushButton::clicked, [this] { CmdStopClick(); });
    on(CmdPlan, &QPushButton::clicked, [this] { CmdPlanClick(); });
    on(CmdExport, &QPushButton::clicked, [this] { CmdExportClick(); });
    on(CmdHistory, &QPushButton::clicked, [this] { CmdHistoryClick(); });
    on(CmdJournal, &QPushButton::clicked, [this] { CmdJournalClick(); });
    connect(&m_export, &ResultExport::finished, this, [this] { guarded([this] { exportFinished(); }); });
}

TFrmSQL::~TFrmSQL()
{
    // Disconnecting first means that the run ended by stopAndWait cannot deliver runFinished, and
    // the cancelled export cannot deliver exportFinished, into a screen being destroyed.
    disconnect(&m_run, nullptr, this, nullptr);
    disconnect(&m_export, nullptr, this, nullptr);
    m_export.cancel();
    m_run.stopAndWait();
    // A transaction still open is rolled back, but only if the connection still exists.
    if (m_transaction && session().SessionConnection)
        session().SessionConnection->RollbackFreeAndNil(m_transaction);
}

TSQLConnection &TFrmSQL::sharedConnection()
{
    // Every run needs the session's one connection. Without it, the message is raised as a
    // DbError.
    if (!session().SessionConnection)
        throw DbError(QStringLiteral("Must open a connection first!"));
    return *session().SessionConnection;
}

// Loads the history, then opens session().PendingSQL in SQLDS. What follows depends on
// PendingSQLKind. "TB" puts that SQL in the memo and runs it as a query. "SP" and "TR" show the
// source field of the row SQLDS read. An open failure is kept in m_showError and raised only for
// SP and TR, which need the data set.
void TFrmSQL::FormShow()
{
    m_history.load();
    m_showError.clear();
    try {
        stopLoad();
        SQLDS.SQLConnection = &sharedConnection();
        SQLDS.setCommandText(session().PendingSQL);
        SQLDS.Open();
        // Keeps the grid's present shape but blanks its text.
        JvDBGResults->results().showBlank(JvDBGResults->ColCount(), int(JvDBGResults->RowCount()));
    } catch (const std::exception &error) {
        const auto *dbError = dynamic_cast<const DbError *>(&error);
        // A DbError gives its own text; any other exception gives what().
        m_showError = dbError ? dbError->text() : QString::fromUtf8(error.what());
        MmoSQL->setText(QString());
    }

    const QString kind = session().PendingSQLKind;
    if (kind == QLatin1String("TB")) {
        MmoSQL->setText(session().PendingSQL);
        FillResultGrid(MmoSQL->Text());
    } else if (kind == QLatin1String("SP") || kind == QLatin1String("TR")) {
        if (!SQLDS.Active())
            throw DbError(m_showError);
        const QString field = kind == QLatin1String("SP") ? QStringLiteral("RDB$PROCEDURE_SOURCE")
                                                          : QStringLiteral("RDB$TRIGGER_SOURCE");
        // No such object: its source is nothing.
        MmoSQL->setText(SQLDS.Eof() ? QString() : SQLDS.FieldByName(field).AsString());
    }
}

void TFrmSQL::CmdExecuteClick()
{
    // The memo is trimmed first, so the text that is planned, run and kept in history is the text
    // the memo shows.
    MmoSQL->setText(console::trimStatement(MmoSQL->Text()));
    stopLoad();
    const QString text = MmoSQL->Text();
    const console::RunPlan plan = console::planRun(text);
    // A refused text throws before keepInHistory, so it is not kept in the history.
    if (!plan.refusal.isEmpty())
        throw DbError(plan.refusal);
    keepInHistory(text);
    // A script runs as a Command run with the script flag set, and the transaction is passed so
    // its steps can use or end it.
    if (plan.script) {
        m_run.setJournal(context().journal);
        m_run.startScript(sharedConnection(), plan.steps, &m_transaction);
        started(StatementRun::Kind::Command, true);
        return;
    }
    using Command = console::TransactionCommand;
    const Command command = console::transactionCommand(text);
    if (command == Command::Start) {
        if (m_transaction) {
            // A second SET TRANSACTION is not sent; the strip says one is already open.
            LblRows->setText(ConsoleOutcome::AlreadyOpen);
            return;
        }
        // Only this command loses a trailing ';': "SET TRANSACTION;" runs as "SET TRANSACTION".
        run(text.endsWith(QLatin1Char(';')) ? text.chopped(1) : text, StatementRun::Kind::StartTransaction);
    } else if (command != Command::None) {
        // The commit flag only chooses the wording of the nothing-to-end message.
        const bool commit = command == Command::Commit || command == Command::CommitRetain;
        if (!m_transaction) {
            LblRows->setText(ConsoleOutcome::nothingToEnd(commit));
            return;
        }
        run(text, endingKind(command));
    } else if (console::runsAsQuery(text)) {
        // Statements that runsAsQuery accepts fill the grid; every other statement runs as a
        // Command.
        FillResultGrid(text);
    } else {
        run(text, StatementRun::Kind::Command);
    }
}

void TFrmSQL::CmdStopClick()
{
    // While an export runs, Stop cancels only the export; otherwise it stops the statement run.
    if (m_export.running()) {
        m_export.cancel(); // says so through exportFinished
        return;
    }
    m_run.stop();
}

void TFrmSQL::CmdExportClick()
{
    // Ignored while a run or an export is going, or when the grid holds no result's header.
    if (m_run.running() || m_export.running() || !hasResult())
        return;
    const QString path = context().files->saveFileName(this, QStringLiteral("Export the rows as CSV"),
                                                       QStringLiteral("CSV files (*.csv);;All files (*)"));
    // An empty path ends the click without exporting.
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path)
        && !context().okCancel->askOkCancel(QStringLiteral("%1 exists already.").arg(path) + LineBreak
                                            + QStringLiteral("Replace it with the rows?")))
        return;
    m_exportPath = path;
    // The export reads the grid's store. The buttons that could replace the grid stay disabled
    // until exportFinished, and stopLoad cancels the export first.
    m_export.start(JvDBGResults->results().store(), path);
    CmdStop->setEnabled(true);
    CmdExecute->setEnabled(false);
    CmdPlan->setEnabled(false);
    CmdExport->setEnabled(false);
    showRunning();
    m_tick.start();
}

void TFrmSQL::exportFinished()
{
    m_tick.stop();
    CmdStop->setEnabled(false);
    CmdExecute->setEnabled(true);
    CmdPlan->setEnabled(true);
    CmdExport->setEnabled(hasResult());
    const ResultExport::Outcome &outcome = m_export.outcome();
    // Three endings: written (row count and file name), cancelled (no file), or failed (strip
    // cleared, error shown).
    if (outcome.ok) {
        LblRows->setText(QStringLiteral("%1 exported to %2").arg(ConsoleOutcome::rows(outcome.rows), QFileInfo(m_exportPath).fileName()));
        return;
    }
    if (outcome.cancelled) {
        LblRows->setText(QStringLiteral("Export stopped: no file was written"));
        return;
    }
    LblRows->setText(QString());
    messages().showError(outcome.error);
}

bool TFrmSQL::hasResult() const
{
    return JvDBGResults->results().hasResult();
}

void TFrmSQL::CmdHistoryClick()
{
    context().shower->showModal(*m_historyList);
    // An empty pick, such as a list closed without using a statement, leaves the memo as it was. A
    // pick replaces the memo's text but is not run.
    if (!m_historyList->picked().isEmpty()) {
        MmoSQL->setPlainText(m_historyList->picked());
        MmoSQL->moveCursor(QTextCursor::End);
        MmoSQL->setFocus();
    }
}

void TFrmSQL::CmdJournalClick()
{
    context().showModal(QStringLiteral("TFrmJournal"));
}

void TFrmSQL::keepInHistory(const QString &text)
{
    QString statement = text;
    // LineBreak sequences become "\n", so the history holds one line-end form.
    statement.replace(LineBreak, QStringLiteral("\n"));
    try {
        m_history.add(statement);
    } catch (const std::exception &error) {
        // Said once: the statements still run, and are kept for this run.
        if (!m_historyFailed)
            messages().showError(QString::fromUtf8(error.what()) + LineBreak
                                 + QStringLiteral("The statement history is kept only until the program ends."));
        // Set after the first failure, so the warning is shown once while later statements still
        // run.
        m_historyFailed = true;
    }
}

bool TFrmSQL::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == MmoSQL && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only Ctrl exactly: Ctrl+Shift+Up is left to the memo.
        if (key->modifiers() == Qt::ControlModifier && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            const std::optional<QString> text =
                key->key() == Qt::Key_Up ? m_history.older(MmoSQL->toPlainText()) : m_history.newer();
            if (text) {
                MmoSQL->setPlainText(*text);
                MmoSQL->moveCursor(QTextCursor::End);
            }
            // Consumed even when the history has nothing to give, so the caret does not move
            // instead.
            return true;
        }
    }
    return Screen::eventFilter(watched, event);
}

void TFrmSQL::CmdPlanClick()
{
    stopLoad();
    // Only the statement at the caret's position is planned. The plan comes back in runFinished
    // through ending.plan().
    const QString statement = console::statementForPlan(MmoSQL->toPlainText(), MmoSQL->textCursor().position());
    run(statement, StatementRun::Kind::Plan);
}

void TFrmSQL::FillResultGrid(const QString &statement)
{
    stopLoad();
    // The grid keeps what it shows until the result's header is known: a
    // statement that fails to open leaves it as it was.
    run(statement, StatementRun::Kind::Query);
}

void TFrmSQL::run(const QString &sql, StatementRun::Kind kind)
{
    // A blank statement is refused before the connection is needed.
    if (console::trimStatement(sql).isEmpty())
        throw DbError(QStringLiteral("No SQL statement was given"));
    m_run.setJournal(context().journal);
    m_run.start(sharedConnection(), sql, kind, &m_transaction);
    started(kind, false);
}

void TFrmSQL::started(StatementRun::Kind kind, bool script)
{
    // Kept for showRunning and runFinished, which report by the kind of run and by whether it is a
    // script.
    m_kind = kind;
    m_script = script;
    // Stays false until columnsKnown, so the grid keeps the previous result meanwhile.
    m_resultStarted = false;
    CmdStop->setEnabled(true);
    CmdPlan->setEnabled(false);
    CmdExport->setEnabled(false);
    // A query ends at once when the next statement replaces it; a change
    // would first have to be undone, so it is stopped, not replaced.
    CmdExecute->setEnabled(!script && kind == StatementRun::Kind::Query);
    showRunning();
    m_tick.start();
}

void TFrmSQL::columnsKnown()
{
    // begin replaces the grid's header with the run's column names, with no records yet.
    JvDBGResults->results().begin(m_run.columnNames());
    m_resultStarted = true;
    // A reset time makes the next rowsReady publish at once.
    m_lastShown = {};
    showRunning();
}

void TFrmSQL::rowsReady()
{
    takeRows();
    // The first rows show at once, later ones in batches.
    const auto now = std::chrono::steady_clock::now();
    // With 0 records visible, rows show at once. Otherwise, rows arriving 40 ms after the last
    // publish start the timer for the remaining 110 ms. Rows arriving while it runs are appended
    // only, and the timer is not restarted.
    if (JvDBGResults->results().recordCount() == 0 || now - m_lastShown >= showEvery)
        publishRows();
    else if (!m_publishTimer.isActive())
        m_publishTimer.start(int(std::chrono::duration_cast<std::chrono::milliseconds>(showEvery - (now - m_lastShown)).count()));
}

void TFrmSQL::takeRows()
{
    // Without a begun result there is no header to append to, so rows are left in the run.
    if (!m_resultStarted)
        return;
    for (ResultStore::Batch &batch : m_run.takeRows())
        JvDBGResults->results().append(std::move(batch));
}

void TFrmSQL::publishRows()
{
    if (!m_resultStarted)
        return;
    ResultModel &results = JvDBGResults->results();
    // publish makes the appended rows visible, and recordCount then counts them.
    results.publish();
    m_lastShown = std::chrono::steady_clock::now();
    showRunning();
    emit rowsLoaded(results.recordCount());
}

void TFrmSQL::showRunning()
{
    // Precedence: an export's progress first. With no run, the text is left as it is. Once the
    // header is known, the visible row count shows. Before that, the seconds run show, with the
    // step's name for a script.
    if (m_export.running()) {
        LblRows->setText(QStringLiteral("Exporting\u2026 %L1 of %L2 rows")
                             .arg(m_export.rowsWritten())
                             .arg(JvDBGResults->results().recordCount()));
        return;
    }
    if (!m_run.running())
        return;
    if (m_resultStarted) {
        LblRows->setText(QStringLiteral("Loading... %L1 rows").arg(JvDBGResults->results().recordCount()));
        return;
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(m_run.elapsed()).count();
    if (m_script) {
        LblRows->setText(QStringLiteral("Running %1\u2026 %2 s")
                             .arg(console::stepName(m_run.steps(), m_run.currentStep()))
                             .arg(seconds));
        return;
    }
    LblRows->setText(QStringLiteral("Running\u2026 %1 s").arg(seconds));
}

void TFrmSQL::runFinished()
{
    // Rows delivered last are taken before the final publish below. Stopping both timers keeps a
    // late tick or publish from overwriting the final text.
    takeRows();
    m_tick.stop();
    m_publishTimer.stop();
    CmdStop->setEnabled(false);
    CmdExecute->setEnabled(true);
    CmdPlan->setEnabled(true);
    const StatementRun::Outcome &outcome = m_run.outcome();
    // A journal failure is passed on only when the journal has a writeFailed handler.
    if (!outcome.journalFailure.isEmpty() && context().journal && context().journal->writeFailed)
        context().journal->writeFailed(outcome.journalFailure);

    ConsoleOutcome::Facts facts;
    facts.kind = m_kind;
    facts.script = m_script;
    facts.steps = m_run.steps();
    facts.outcome = outcome;
    // A transaction that is no longer active is freed here and reported as lost.
    if (m_transaction && !m_transaction->active()) {
        // Its connection was lost, and the work with it.
        sharedConnection().RollbackFreeAndNil(m_transaction);
        facts.transactionLost = true;
    }
    facts.transactionOpen = m_transaction != nullptr;
    facts.resultShown = m_resultStarted;
    // Final publish, so the rows that came within the last showEvery are shown and counted.
    if (m_resultStarted) {
        ResultModel &results = JvDBGResults->results();
        results.publish();
        facts.gridRows = results.recordCount();
        emit rowsLoaded(results.recordCount());
        m_resultStarted = false;
    }
    CmdExport->setEnabled(hasResult());

    const ConsoleOutcome ending(facts);
    LblRows->setText(ending.strip());
    LblTransaction->setText(ending.transactionNote());
    // loadFinished is emitted only for a query or a script, the runs that may fill the grid.
    if (m_script || m_kind == StatementRun::Kind::Query)
        emit loadFinished();
    // The plan is shown first, in its own modal screen, then any message.
    if (!ending.plan().isEmpty())
        showPlan(ending.plan());
    if (ending.message() == ConsoleOutcome::Message::Information)
        messages().showMessage(ending.messageText());
    else if (ending.message() == ConsoleOutcome::Message::Error)
        messages().showError(ending.messageText());
}

void TFrmSQL::showPlan(const QString &plan)
{
    m_cellValue->showText(QStringLiteral("Plan"), plan);
    context().shower->showModal(*m_cellValue);
}

void TFrmSQL::stopLoad()
{
    m_export.cancel(); // the grid it reads is about to change
    // Only a running statement is waited for. The override cursor shows the wait, which may
    // include the server undoing a stopped change.
    if (m_run.running()) {
        // Undoing what a stopped change did may take the server a moment.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_run.stopAndWait(); // delivers what it read, through runFinished
        QGuiApplication::restoreOverrideCursor();
    }
    // Closes the data set FormShow opened, if it is open.
    SQLDS.Close();
}

bool TFrmSQL::loading() const
{
    return m_run.running();
}

void TFrmSQL::finishLoad()
{
    // A new event loop waits for each finished signal and is checked again, so the method returns
    // only once running() is false.
    while (m_run.running()) {
        QEventLoop loop;
        connect(&m_run, &StatementRun::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void TFrmSQL::openCell(int column, int row)
{
    const ResultModel &results = JvDBGResults->results();
    // Cells row 0 is the header, so Cells(column, 0) is the field name, and grid row 1 shows as
    // record 1.
    m_cellValue->setValue(results.Cells(column, 0), row, results.Cells(column, row));
    context().shower->showModal(*m_cellValue);
}

void TFrmSQL::done(int result)
{
    bool mayClose = false;
    // The choice index is 0 for Commit and 1 for Roll Back. Any other index keeps the screen and
    // the transaction open.
    guarded([&] {
        stopLoad();
        if (m_transaction) {
            const int choice = context().choice->choose(
                QStringLiteral("A transaction is open.") + LineBreak + QStringLiteral("Commit it, or roll it back?"),
                {QStringLiteral("Commit"), QStringLiteral("Roll Back"), QStringLiteral("Cancel")}, 2);
            if (choice != 0 && choice != 1)
                return;
            run(choice == 0 ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"),
                choice == 0 ? StatementRun::Kind::Commit : StatementRun::Kind::Rollback);
            // Waits for the ending statement, so the check below sees whether it cleared
            // m_transaction.
            finishLoad();
            if (m_transaction)
                return; // the commit failed and was reported: the console stays
        }
        mayClose = true;
    });
    // Screen::done is called only after no transaction is left open and no statement is running.
    if (mayClose)
        Screen::done(result);
}

void TFrmSQL::FormClose()
{
    stopLoad();
    // Back to the initial one-column, two-row blank, with export off until a new result.
    JvDBGResults->results().showBlank(1, 2);
    CmdExport->setEnabled(false);
    LblRows->clear();
}

void TFrmSQL::FormResize()
{
    const int w = width();
    const int h = height();
    // The grid takes the lower 40%: with a height of 500, top is 300, the grid is 200 high, and
    // the memo is 275 high starting at 25.
    const int top = int(std::lround(h * 0.6));
    JvDBGResults->setGeometry(0, top, w, h - top);
    MmoSQL->setGeometry(MmoSQL->x(), stripHeight, w, h - JvDBGResults->height() - stripHeight);
    JvImg->setGeometry(JvImg->x(), JvImg->y(), w, JvImg->height());
    // The transaction label sits at the right edge, at least 200 px right of LblRows' left. At a
    // width of 1000 it starts at 740 and is 260 wide, leaving LblRows 217.
    const int transactionLeft = qMax(LblRows->x() + 200, w - transactionWidth);
    LblTransaction->setGeometry(transactionLeft, 0, w - transactionLeft, stripHeight);
    LblRows->setGeometry(LblRows->x(), 0, qMax(0, transactionLeft - LblRows->x()), stripHeight);
}
