/*
 * Keeps the note line under a composed statement. say resets everything: it cancels background
 * work, clears the check and the dependents, and hides the buttons. check runs a bounded check
 * while the window waits, and when that cannot settle the question it starts a background row
 * count. "Check now" starts a full check in the background. backgroundFinished reads m_waiting to
 * tell a count from a check. dependents runs catalogue queries that share one time budget and
 * keeps their listings for "Show".
 */
#include "session/ui/StatementNote.h"

#include "kit/LineBreak.h"
#include "session/DbError.h"
#include "session/QueryDeadline.h"
#include "session/ui/SessionScreen.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

StatementNote::StatementNote(SessionScreen &screen) : QObject(&screen), m_screen(screen)
{
    m_row = new QWidget(&screen);
    LblSqlNote = new QLabel(m_row);
    LblSqlNote->setObjectName(QStringLiteral("LblSqlNote"));
    LblSqlNote->setWordWrap(true);
    CmdCheckNow = new QPushButton(QStringLiteral("Check now"), m_row);
    CmdCheckNow->setObjectName(QStringLiteral("CmdCheckNow"));
    CmdCheckNow->setAutoDefault(false);
    CmdCheckNow->hide();
    CmdShowRows = new QPushButton(QStringLiteral("Show rows"), m_row);
    CmdShowRows->setObjectName(QStringLiteral("CmdShowRows"));
    CmdShowRows->setAutoDefault(false);
    CmdShowRows->hide();
    CmdShowDependents = new QPushButton(QStringLiteral("Show"), m_row);
    CmdShowDependents->setObjectName(QStringLiteral("CmdShowDependents"));
    CmdShowDependents->setAutoDefault(false);
    CmdShowDependents->hide();
    auto *layout = new QHBoxLayout(m_row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(LblSqlNote, 1);
    layout->addWidget(CmdCheckNow);
    layout->addWidget(CmdShowRows);
    layout->addWidget(CmdShowDependents);

    // Each click runs inside the screen's guarded call rather than straight from the signal.
    connect(CmdCheckNow, &QPushButton::clicked, this, [this] { m_screen.guarded([this] { CmdCheckNowClick(); }); });
    connect(CmdShowRows, &QPushButton::clicked, this, [this] { m_screen.guarded([this] { CmdShowRowsClick(); }); });
    connect(CmdShowDependents, &QPushButton::clicked, this,
            [this] { m_screen.guarded([this] { CmdShowDependentsClick(); }); });
    // Both background counts and background checks report here, and m_waiting tells which was
    // asked for.
    connect(&m_background, &BackgroundQuery::finished, this, &StatementNote::backgroundFinished);
}

QString StatementNote::text() const
{
    return LblSqlNote->text();
}

void StatementNote::clear()
{
    say(QString());
}

void StatementNote::say(const QString &text)
{
    m_background.cancel();
    // With nothing awaited, a result that still arrives after the cancel shows no count or
    // verdict.
    m_waiting = Waiting::Nothing;
    // Resetting the remembered check makes the next check() run again even for the same check.
    m_check = DataCheck();
    m_dependents.clear();
    LblSqlNote->setText(text);
    CmdCheckNow->hide();
    CmdShowRows->hide();
    CmdShowDependents->hide();
}

bool StatementNote::dependents(const DependencyCheck &check)
{
    return dependents(QList<DependencyCheck>{check});
}

bool StatementNote::dependents(const QList<DependencyCheck> &checks)
{
    say(QString());
    QElapsedTimer clock;
    clock.start();
    QStringList lines;
    bool refused = false;
    for (const DependencyCheck &check : checks) {
        // All checks share one budget, for example 2000 ms: if the first takes 1500 ms, the second
        // gets 500, and with none left it is not run.
        const auto left = std::chrono::milliseconds(CheckCancelAfterMs - clock.elapsed());
        std::optional<QList<QStringList>> rows;
        try {
            if (left.count() > 0)
                rows = rowsWithin(m_screen.session().connection(), dependencyQuery(check), left, DependencyRowLimit);
        } catch (const DbError &error) {
            // Information only: its failure is said, never raised.
            LblSqlNote->setText(QStringLiteral("not checked: ") + error.text().section(QLatin1Char('\n'), 0, 0));
            // A failure drops the listings gathered so far and does not count as refused.
            m_dependents.clear();
            return false;
        }
        // No rows came back, either because the query ran out of time or because no time was left.
        if (!rows) {
            LblSqlNote->setText(slowCheckLine());
            m_dependents.clear();
            return false;
        }
        const DependencyVerdict verdict = dependencyVerdict(check, *rows);
        if (!verdict.line.isEmpty())
            lines << verdict.line;
        m_dependents << verdict.listing;
        // The change is refused when any one check refuses it, while lines and listings are
        // gathered from every check.
        refused = refused || verdict.refused;
    }
    LblSqlNote->setText(lines.join(QLatin1Char('\n')));
    CmdShowDependents->setVisible(!m_dependents.isEmpty());
    return refused;
}

void StatementNote::CmdShowDependentsClick()
{
    if (!m_dependents.isEmpty())
        m_screen.messages().showMessage(m_dependents.join(LineBreak));
}

void StatementNote::check(const DataCheck &check)
{
    // The same check keeps its line and any background work that is running.
    if (check == m_check)
        return;
    // say clears m_check, so the new check is stored only after it.
    say(QString());
    m_check = check;
    std::optional<QStringList> row;
    try {
        row = firstRowWithin(m_screen.session().connection(), checkQuery(check, CheckRowLimit),
                             std::chrono::milliseconds(CheckCancelAfterMs));
    } catch (const DbError &error) {
        // A check is information: its failure is said, never raised.
        LblSqlNote->setText(QStringLiteral("not checked: ") + error.text().section(QLatin1Char('\n'), 0, 0));
        return;
    }
    if (row) {
        const CheckCounts counts = readCounts(*row);
        // At most the limit counted means the whole table was checked and the verdict is final.
        if (counts.rows <= CheckRowLimit) {
            showVerdict(counts);
            return;
        }
        // -1 means the table's row count is not yet known.
        LblSqlNote->setText(largeTableLine(-1));
    } else {
        // Out of time says nothing of the table's size: a few rows can be slow
        // to check against a large parent. The count tells which it was.
        LblSqlNote->setText(slowCheckLine());
    }
    // Not checked while the window waits: counted in the background.
    CmdCheckNow->show();
    m_waiting = Waiting::Count;
    // The background query starts from the connection's Params, not on the connection itself.
    m_background.start(m_screen.session().connection().Params, rowCountQuery(check.table));
}

void StatementNote::showVerdict(const CheckCounts &counts)
{
    LblSqlNote->setText(checkVerdict(m_check, counts));
    CmdCheckNow->hide();
    CmdShowRows->setVisible(counts.offending > 0);
}

void StatementNote::CmdCheckNowClick()
{
    if (m_check.kind == DataCheck::Kind::None)
        return;
    LblSqlNote->setText(QStringLiteral("checking the whole table..."));
    CmdCheckNow->hide();
    m_waiting = Waiting::Check;
    // The limit of 0 asks for the full check that the label announces.
    m_background.start(m_screen.session().connection().Params, checkQuery(m_check, 0));
}

void StatementNote::backgroundFinished(const QStringList &row, const QString &error)
{
    // What was awaited is copied before being reset, so it can decide how the row is read.
    const Waiting waited = m_waiting;
    m_waiting = Waiting::Nothing;
    if (!error.isEmpty()) {
        LblSqlNote->setText(QStringLiteral("not checked: ") + error.section(QLatin1Char('\n'), 0, 0));
        // After an error, "Check now" is offered again.
        CmdCheckNow->show();
    } else if (waited == Waiting::Count) {
        const qint64 rows = row.value(0).toLongLong();
        // For example, with a limit of 10000, a count of 500 means the table is small and its
        // check was slow, while 50000 is named as a large table.
        LblSqlNote->setText(rows > CheckRowLimit ? largeTableLine(rows) : slowCheckLine());
    } else if (waited == Waiting::Check) {
        showVerdict(readCounts(row));
    }
    // Emitted for every finished query, including failed ones.
    emit updated();
}

void StatementNote::CmdShowRowsClick()
{
    Session &session = m_screen.session();
    // The query is left on the session for the TFrmSQL screen shown next.
    session.PendingSQLKind = QStringLiteral("TB");
    session.PendingSQL = offendingRowsQuery(m_check);
    m_screen.context().showModal(QStringLiteral("TFrmSQL"));
}
