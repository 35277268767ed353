/*
 * Grants or revokes table privileges for users or roles: three multi-select lists (tables,
 * privileges, grantees) and a grant/revoke choice compose one statement shown in an edit. Each
 * list click or radio change updates which buttons are enabled and rebuilds that statement from
 * the current picks; the commit runs the statements from permissionCommitStatements in one
 * journaled transaction. The grantee list comes from a dataset query, users or roles as the second
 * radio group says, and is read again on each showing. Two buttons hand a picked table or grantee
 * to a viewer screen through the session's SelectedName and PermViewMode.
 */
#include "security/ui/TFrmPermissions.h"

#include "journal/ChangeJournal.h"
#include "kit/ui/TEdit.h"
#include "kit/ui/TListBox.h"
#include "kit/ui/TRadioGroup.h"
#include "security/PermissionStatements.h"
#include "security/SecurityCatalog.h"
#include "session/SqlText.h"
#include "session/ui/CRTbl.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TFrmPermissions::TFrmPermissions(AppContext &context)
    : SessionScreen(context, QStringLiteral("TFrmPermissions"),
             QStringLiteral("Grant/Revoke Permissions on Tables to/from Users or Roles"))
{
    LblTableList = makeLabel(QStringLiteral("LblTableList"), QStringLiteral("Table List"));
    LstTables = make<TListBox>(QStringLiteral("LstTables"));
    LstTables->setMultiSelect(true);
    LblPermissions = makeLabel(QStringLiteral("LblPermissions"), QStringLiteral("List of Available Permissions"));
    LstAvailPermissions = make<TListBox>(QStringLiteral("LstAvailPermissions"));
    LstAvailPermissions->setMultiSelect(true);
    // The privilege list is filled once from TablePrivileges and never refilled.
    LstAvailPermissions->setItems(TablePrivileges);
    LblUsers = makeLabel(QStringLiteral("LblUsers"), QStringLiteral("User List"));
    LstUsers = make<TListBox>(QStringLiteral("LstUsers"));
    LstUsers->setMultiSelect(true);
    RGModeGR = make<TRadioGroup>(QStringLiteral("RGModeGR"), QStringLiteral("Operation Mode"),
                                 QStringList{QStringLiteral("Grant"), QStringLiteral("Revoke")});
    RGModeGR->setItemIndex(0);
    RGModeUR = make<TRadioGroup>(QStringLiteral("RGModeUR"), QStringLiteral("Show Users or Roles"),
                                 QStringList{QStringLiteral("Show Users"), QStringLiteral("Show Roles")});
    RGModeUR->setItemIndex(0);
    LblSql = makeLabel(QStringLiteral("LblSql"), QStringLiteral("Sql Statement"));
    TxtSql = make<TEdit>(QStringLiteral("TxtSql"));
    TxtSql->setFocusPolicy(Qt::ClickFocus); // not a tab stop
    CmdCommit = makeButton(QStringLiteral("CmdCommit"), QStringLiteral("Grant/Revoke"));
    CmdShowSQL = makeButton(QStringLiteral("CmdShowSQL"), QStringLiteral("Copy SQL to Clipboard"));
    CmdTblToUsers = makeButton(QStringLiteral("CmdTblToUsers"), QStringLiteral("View Users for Table"));
    CmdUserToTbls = makeButton(QStringLiteral("CmdUserToTbls"), QStringLiteral("View Tables for User or Role"));
    CmdEffectivePerm = makeButton(QStringLiteral("CmdEffectivePerm"), QStringLiteral("Effective Permissions"));
    // Nothing is picked yet, so every action that needs a pick starts disabled; Effective
    // Permissions stays enabled.
    for (QPushButton *button : {CmdCommit, CmdShowSQL, CmdTblToUsers, CmdUserToTbls})
        button->setEnabled(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(LblTableList, 0, 0);
    layout->addWidget(LblPermissions, 0, 1);
    layout->addWidget(LblUsers, 0, 2);
    layout->addWidget(LstTables, 1, 0, 2, 1);
    layout->addWidget(LstAvailPermissions, 1, 1);
    layout->addWidget(LstUsers, 1, 2, 2, 1);
    layout->addWidget(RGModeGR, 2, 1);
    layout->addWidget(RGModeUR, 3, 2);
    layout->addWidget(CmdTblToUsers, 3, 0);
    layout->addWidget(CmdUserToTbls, 4, 2);
    layout->addWidget(CmdEffectivePerm, 4, 0);
    layout->addWidget(LblSql, 5, 0, 1, 3);
    layout->addWidget(TxtSql, 6, 0, 1, 3);
    layout->addWidget(CmdShowSQL, 7, 0);
    layout->addWidget(CmdCommit, 7, 2);
    resize(820, 560);

    on(LstTables, &TListBox::Click, [this] { LstTablesClick(); });
    on(LstAvailPermissions, &TListBox::Click, [this] { LstAvailPermissionsClick(); });
    on(LstUsers, &TListBox::Click, [this] { LstUsersClick(); });
    on(RGModeGR, &TRadioGroup::Change, [this] { RGModeGRClick(); });
    on(RGModeUR, &TRadioGroup::Change, [this] { RGModeURClick(); });
    on(CmdCommit, &QPushButton::clicked, [this] { CmdCommitClick(); });
    on(CmdShowSQL, &QPushButton::clicked, [this] { CmdShowSQLClick(); });
    on(CmdTblToUsers, &QPushButton::clicked, [this] { CmdTblToUsersClick(); });
    on(CmdUserToTbls, &QPushButton::clicked, [this] { CmdUserToTblsClick(); });
    on(CmdEffectivePerm, &QPushButton::clicked, [this] { CmdEffectivePermClick(); });
}

bool TFrmPermissions::refusedWithoutConnection()
{
    // Checks only that a shared connection exists, not its parameters; when it is missing the
    // message is shown and true returned, so callers just return.
    if (session().SessionConnection)
        return false;
    messages().showMessage(QStringLiteral("Must select connection data first before you can\n\r"
                                          "grant or revoke permissions."));
    return true;
}

void TFrmPermissions::FormShow()
{
    if (refusedWithoutConnection())
        return;
    // Each showing resets the mode to Grant, disables the pick-dependent buttons and restores the
    // generic caption, since the refilled lists hold no picks.
    RGModeGR->setItemIndex(0);
    for (QPushButton *button : {CmdCommit, CmdShowSQL, CmdTblToUsers, CmdUserToTbls})
        button->setEnabled(false);
    CmdCommit->setText(QStringLiteral("Grant/Revoke"));

    TSQLConnection &connection = *session().SessionConnection;
    LstTables->clear();
    LstTables->setItems(connection.GetTableNames());

    // The dataset is pointed at the current connection before each grantee query.
    SdsPermissions.SQLConnection = &connection;
    // The users-or-roles choice from the last showing is kept and its list read again.
    if (RGModeUR->ItemIndex() == 1) {
        LblUsers->setText(QStringLiteral("Role List"));
        fillGrantees(granteeRolesQueryOnShow(), QStringLiteral("RDB$ROLE_NAME"), QStringLiteral("No users in Database"));
    } else {
        LblUsers->setText(QStringLiteral("User List"));
        fillGrantees(granteeUsersQuery(), QStringLiteral("RDB$USER"), QStringLiteral("No users in Database"));
    }
    // The tables and grantees picked before are gone with the lists refilled.
    BuildPermissionSQL();
}

void TFrmPermissions::fillGrantees(const QString &sql, const QString &field, const QString &noRows)
{
    SdsPermissions.setCommandText(sql);
    // Reads the named field of each row of the query, trimmed of padding; an empty result also
    // shows the given message.
    const QStringList grantees = readValues(SdsPermissions, field, Padding::Trimmed);
    // Emptied all the same: a list of users must not stand under "Role List".
    LstUsers->setItems(grantees);
    if (grantees.isEmpty())
        messages().showMessage(noRows);
}

void TFrmPermissions::RGModeURClick()
{
    if (refusedWithoutConnection())
        return;
    // get() gives the dataset the raw pointer, which the check above proved non-null.
    SdsPermissions.SQLConnection = session().SessionConnection.get();
    if (RGModeUR->ItemIndex() == 1) {
        LblUsers->setText(QStringLiteral("Role List"));
        fillGrantees(granteeRolesQueryOnSwitch(), QStringLiteral("RDB$ROLE_NAME"), QStringLiteral("No Roles in Database"));
    } else {
        LblUsers->setText(QStringLiteral("User List"));
        fillGrantees(granteeUsersQuery(), QStringLiteral("RDB$USER"), QStringLiteral("No Users in Database"));
    }
    // Nobody is picked in the new list: nothing to commit until somebody is.
    applyReadiness();
    CmdUserToTbls->setEnabled(false);
    BuildPermissionSQL();
}

QString TFrmPermissions::BuildPermissionSQL()
{
    // Every part from what the lists have picked now, so the statement never
    // keeps a name that a list no longer shows.
    TablesText = identifierCommaText(CRTbl::GetSelectedLst(LstTables));
    // Tables and grantees are joined as identifiers, privileges as plain words; the mode index
    // picks grant or revoke, and the result both fills the edit and is returned.
    PrivilegesText = commaText(CRTbl::GetSelectedLst(LstAvailPermissions));
    GranteesText = identifierCommaText(CRTbl::GetSelectedLst(LstUsers));
    const QString statement =
        ::BuildPermissionSQL(grantModeOf(RGModeGR->ItemIndex()), PrivilegesText, TablesText, GranteesText);
    TxtSql->setText(statement);
    return statement;
}

void TFrmPermissions::applyReadiness()
{
    // Commit and copy need at least one pick in each of the three lists.
    const bool ready = LstTables->SelCount() > 0 && LstAvailPermissions->SelCount() > 0 && LstUsers->SelCount() > 0;
    CmdCommit->setEnabled(ready);
    CmdShowSQL->setEnabled(ready);
}

void TFrmPermissions::LstTablesClick()
{
    applyReadiness();
    // The table viewer needs only a table pick, whatever the other two lists hold.
    CmdTblToUsers->setEnabled(LstTables->SelCount() > 0);
    BuildPermissionSQL();
}

void TFrmPermissions::LstAvailPermissionsClick()
{
    applyReadiness();
    BuildPermissionSQL();
}

void TFrmPermissions::LstUsersClick()
{
    applyReadiness();
    // A view is of a picked grantee, never of one just clicked off.
    CmdUserToTbls->setEnabled(LstUsers->SelCount() > 0);
    BuildPermissionSQL();
}

void TFrmPermissions::RGModeGRClick()
{
    // A statement without a grantee is not offered for running.
    applyReadiness();
    // Index 1 gives the revoke caption; any other index the grant caption.
    CmdCommit->setText(RGModeGR->ItemIndex() == 1 ? QStringLiteral("Revoke Permission")
                                                  : QStringLiteral("Grant Permission"));
    BuildPermissionSQL();
}

void TFrmPermissions::CmdCommitClick()
{
    // What the edit shows, composed from the picks at the click unless typed
    // over; over several tables all granted or revoked, or none when the
    // server refuses one.
    runJournaledInOneTransaction(
        context().journal, session().connection(), objectName(),
        permissionCommitStatements(grantModeOf(RGModeGR->ItemIndex()), CRTbl::GetSelectedLst(LstAvailPermissions),
                                   CRTbl::GetSelectedLst(LstTables), CRTbl::GetSelectedLst(LstUsers), TxtSql->text()));
}

void TFrmPermissions::CmdShowSQLClick()
{
    // Focus and select-all show what is copied; the clipboard takes the selection, which is the
    // whole edit.
    TxtSql->setFocus();
    TxtSql->selectAll();
    context().clipboard->setText(TxtSql->selectedText());
}

void TFrmPermissions::showViewer(const TListBox *list, const QString &mode)
{
    // The picked one: the item clicked last may be a twin clicked off again.
    const QString picked = list->pickedText();
    // Nothing picked means no viewer is opened.
    if (picked.isEmpty())
        return;
    session().SelectedName = unpaddedName(picked);
    session().PermViewMode = mode;
    context().showModal(QStringLiteral("TFrmUserPerm"));
}

void TFrmPermissions::CmdTblToUsersClick()
{
    showViewer(LstTables, QStringLiteral("TABLE"));
}

void TFrmPermissions::CmdUserToTblsClick()
{
    showViewer(LstUsers, QStringLiteral("USER"));
}

void TFrmPermissions::CmdEffectivePermClick()
{
    // On the picked table; without one the screen shows the first table.
    session().SelectedName = LstTables->pickedText();
    session().PermViewMode = QStringLiteral("TABLE");
    context().showModal(QStringLiteral("TFrmEffectivePerm"));
}
