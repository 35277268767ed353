/*
 * Reads the whole permission catalog, reduces it with findStrayGrants to a report, and shows each
 * report line in a four-column grid together with its REVOKE. The selected rows, mapped through
 * pickedRevokes against the stored report, give the statements shown in the memo and the count on
 * the commit button; compose() redoes this on every selection change. m_report must stay in step
 * with the grid's rows, because row indices are looked up in it, so every refill resets both
 * together. Committing runs the picked statements in one transaction and then reads the report
 * again.
 */
#include "security/ui/TFrmStrayGrants.h"

#include "kit/ui/TMemo.h"
#include "journal/ChangeJournal.h"
#include "kit/ui/TStringGrid.h"
#include "security/PermissionCatalogReader.h"
#include "session/Session.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

namespace {

const QString UsersNotChecked = QStringLiteral(
    "Only an administrator sees every user: grants to users were not checked, and a role granted to a user counts as held.");
const QString UsersUnreadable = QStringLiteral(
    "The users could not be read: grants to users were not checked, and a role granted to a user counts as held. ");
const QString NothingFound = QStringLiteral("Every grant has its grantee, every role is held, nothing is granted to PUBLIC.");

// Builds the caption from the count of statements: 0 gives the generic plural used while nothing
// is picked, 1 gives the singular, and 3 gives "Run 3 REVOKE Statements".
QString commitCaption(int statements)
{
    if (statements == 1)
        return QStringLiteral("Run 1 REVOKE Statement");
    if (statements == 0)
        return QStringLiteral("Run REVOKE Statements");
    return QStringLiteral("Run %1 REVOKE Statements").arg(statements);
}

}

TFrmStrayGrants::TFrmStrayGrants(AppContext &context)
    : SessionScreen(context, QStringLiteral("TFrmStrayGrants"), QStringLiteral("Grants That Point Nowhere"))
{
    LblNote = makeLabel(QStringLiteral("LblNote"), QString());
    LblNote->setWordWrap(true);
    StrGrdGrants = make<TStringGrid>(QStringLiteral("StrGrdGrants"), 4, 0);
    StrGrdGrants->setHorizontalHeaderLabels(
        {QStringLiteral("Finding"), QStringLiteral("Grantee"), QStringLiteral("Grant"), QStringLiteral("Revoke")});
    // A click picks a line or gives it back.
    StrGrdGrants->setSelectionMode(QAbstractItemView::MultiSelection);
    StrGrdGrants->setSelectionBehavior(QAbstractItemView::SelectRows);
    StrGrdGrants->setWordWrap(false);
    StrGrdGrants->horizontalHeader()->setStretchLastSection(true);
    LblSql = makeLabel(QStringLiteral("LblSql"), QStringLiteral("Sql Statement"));
    MmoSql = make<TMemo>(QStringLiteral("MmoSql"));
    MmoSql->setReadOnly(true);
    CmdCopySql = makeButton(QStringLiteral("CmdCopySql"), QStringLiteral("Copy SQL to Clipboard"));
    CmdCommit = makeButton(QStringLiteral("CmdCommit"), commitCaption(0));
    CmdCommit->setEnabled(false);
    CmdRefresh = makeButton(QStringLiteral("CmdRefresh"), QStringLiteral("Read Again"));

    auto *layout = new QGridLayout(this);
    layout->addWidget(LblNote, 0, 0, 1, 3);
    layout->addWidget(StrGrdGrants, 1, 0, 1, 3);
    layout->addWidget(LblSql, 2, 0, 1, 3);
    layout->addWidget(MmoSql, 3, 0, 1, 3);
    layout->addWidget(CmdRefresh, 4, 0);
    layout->addWidget(CmdCopySql, 4, 1);
    layout->addWidget(CmdCommit, 4, 2);
    layout->setRowStretch(1, 3);
    layout->setRowStretch(3, 1);
    resize(1000, 600);

    on(StrGrdGrants, &QTableWidget::itemSelectionChanged, [this] { StrGrdGrantsSelect(); });
    on(CmdCommit, &QPushButton::clicked, [this] { CmdCommitClick(); });
    on(CmdCopySql, &QPushButton::clicked, [this] { CmdCopySqlClick(); });
    on(CmdRefresh, &QPushButton::clicked, [this] { CmdRefreshClick(); });
}

void TFrmStrayGrants::FormShow()
{
    // The report and the grid are emptied before the connection check. With no connection the
    // screen then shows nothing from a former show, and compose() leaves the commit button off.
    m_report = {};
    StrGrdGrants->setRowCount(0);
    compose();
    if (!session().connectionOpen()) {
        messages().showMessage(QStringLiteral("Must open a connection first!"));
        return;
    }
    readReport();
}

void TFrmStrayGrants::readReport()
{
    m_report = findStrayGrants(readPermissionCatalog(session().connection(), {GrantScope::Everything, {}}));
    // The selection is cleared before the row count changes. Otherwise rows kept from the former
    // report would stay picked while now standing for other lines.
    StrGrdGrants->clearSelection();
    StrGrdGrants->setRowCount(int(m_report.lines.size()));
    for (int r = 0; r < int(m_report.lines.size()); ++r) {
        const StrayGrant &line = m_report.lines[size_t(r)];
        StrGrdGrants->setCells(0, r, findingText(line.finding));
        StrGrdGrants->setCells(1, r, line.grantee);
        StrGrdGrants->setCells(2, r, line.what.isEmpty() ? QStringLiteral("(holds nothing)") : line.what);
        StrGrdGrants->setCells(3, r, line.revoke);
    }
    StrGrdGrants->resizeColumnsToContents();
    // Text about unreadable users takes precedence over the not-checked note. The found-nothing
    // text shows only when users were checked and no line came back.
    if (!m_report.usersUnreadable.isEmpty())
        LblNote->setText(UsersUnreadable + m_report.usersUnreadable);
    else if (!m_report.usersChecked)
        LblNote->setText(UsersNotChecked);
    else
        LblNote->setText(m_report.lines.empty() ? NothingFound : QString());
    // Recomposed because the selection was just cleared, so the memo and the button now show no
    // statements.
    compose();
}

QStringList TFrmStrayGrants::pickedStatements() const
{
    QList<int> picked;
    for (const QModelIndex &index : StrGrdGrants->selectionModel()->selectedRows())
        picked << index.row();
    return pickedRevokes(m_report, picked);
}

void TFrmStrayGrants::compose()
{
    const QStringList statements = pickedStatements();
    MmoSql->setText(statements.join(LineBreak));
    CmdCommit->setText(commitCaption(int(statements.size())));
    CmdCommit->setEnabled(!statements.isEmpty());
}

void TFrmStrayGrants::StrGrdGrantsSelect()
{
    compose();
}

void TFrmStrayGrants::CmdCommitClick()
{
    // The statements are read again from the selection rather than from the memo, so what runs is
    // what is picked at the moment of the click.
    const QStringList statements = pickedStatements();
    if (statements.isEmpty())
        return;
    runJournaledInOneTransaction(context().journal, session().connection(), objectName(), statements);
    // Reread so that revoked lines disappear; this also clears the picks.
    readReport();
}

void TFrmStrayGrants::CmdCopySqlClick()
{
    context().clipboard->setText(MmoSql->Text());
}

void TFrmStrayGrants::CmdRefreshClick()
{
    readReport();
}
