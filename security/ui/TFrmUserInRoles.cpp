/*
 * Fills a user list and a role list from the session connection on each show; both lists are
 * multi-select. One GRANT or REVOKE statement is composed from the current selections into a
 * disabled edit. Every list click and every grant/revoke change goes through showStatement(),
 * which enables the execute button only while that text is non-empty; the direction switch only
 * renames and enables buttons. Executing runs exactly the edit's text through the journal. The two
 * show buttons store a trimmed name and a mode in the session and open the roles screen modally.
 */
#include "security/ui/TFrmUserInRoles.h"

#include "journal/ChangeJournal.h"
#include "kit/ui/TEdit.h"
#include "kit/ui/TListBox.h"
#include "kit/ui/TRadioGroup.h"
#include "security/RoleGrantStatements.h"
#include "security/SecurityCatalog.h"
#include "session/SqlText.h"
#include "session/ui/CRTbl.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TFrmUserInRoles::TFrmUserInRoles(AppContext &context)
    : SessionScreen(context, QStringLiteral("TFrmUserInRoles"), QStringLiteral("Add/Remove Users To/From Roles"))
{
    LblUsers = makeLabel(QStringLiteral("LblUsers"), QStringLiteral("List Of Users"));
    LstUser = make<TListBox>(QStringLiteral("LstUser"));
    LstUser->setMultiSelect(true);
    LblRoles = makeLabel(QStringLiteral("LblRoles"), QStringLiteral("List of Roles"));
    LstRoles = make<TListBox>(QStringLiteral("LstRoles"));
    LstRoles->setMultiSelect(true);
    LblInfo = makeLabel(QStringLiteral("LblInfo"),
                        QStringLiteral("Select a user and a role to update then click the button below to add or "
                                       "remove user from role"));
    LblInfo->setWordWrap(true);
    RGRUMode = make<TRadioGroup>(QStringLiteral("RGRUMode"), QStringLiteral("User To Roles or Role to Users"),
                                 QStringList{QStringLiteral("Associate single user with multiple  roles"),
                                             QStringLiteral("Associate single role with multiple users")});
    RGRUMode->setItemIndex(0);
    RGRemAddMode = make<TRadioGroup>(QStringLiteral("RGRemAddMode"), QStringLiteral("Grant or Revoke"),
                                     QStringList{QStringLiteral("Add user/Users to roles"),
                                                 QStringLiteral("Remove user/Users from roles")});
    RGRemAddMode->setItemIndex(0);
    CmdUserInRole = makeButton(QStringLiteral("CmdUserInRole"), QStringLiteral("Grant Roles To User"));
    CmdUserInRole->setDefault(true);
    // Stays off until both lists have a pick and showStatement() composes a non-empty statement.
    CmdUserInRole->setEnabled(false);
    LblSqlStatement = makeLabel(QStringLiteral("LblSqlStatement"), QStringLiteral("Sql Statement"));
    TxtSqlStatement = make<TEdit>(QStringLiteral("TxtSqlStatement"));
    TxtSqlStatement->setEnabled(false); // shown, never edited
    CmdCopySQL = makeButton(QStringLiteral("CmdCopySQL"), QStringLiteral("Copy SQL to Clipboard"));
    CmdRoles4User = makeButton(QStringLiteral("CmdRoles4User"), QStringLiteral("Show Roles For User"));
    CmdUsers4Role = makeButton(QStringLiteral("CmdUsers4Role"), QStringLiteral("Show Users For Role"));
    // Off because the direction switch starts at user-to-roles; RGRUModeClick flips it together
    // with CmdRoles4User.
    CmdUsers4Role->setEnabled(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(LblUsers, 0, 0);
    layout->addWidget(LblRoles, 0, 1);
    layout->addWidget(LstUser, 1, 0, 3, 1);
    layout->addWidget(LstRoles, 1, 1, 3, 1);
    layout->addWidget(LblInfo, 1, 2);
    layout->addWidget(RGRUMode, 2, 2);
    layout->addWidget(RGRemAddMode, 3, 2);
    layout->addWidget(LblSqlStatement, 4, 0, 1, 3);
    layout->addWidget(TxtSqlStatement, 5, 0, 1, 3);
    layout->addWidget(CmdCopySQL, 6, 0);
    layout->addWidget(CmdRoles4User, 6, 1);
    layout->addWidget(CmdUsers4Role, 7, 1);
    layout->addWidget(CmdUserInRole, 6, 2);
    for (int row = 1; row <= 3; ++row)
        layout->setRowStretch(row, 1);
    resize(760, 480);

    on(LstUser, &TListBox::Click, [this] { LstUserClick(); });
    on(LstRoles, &TListBox::Click, [this] { LstRolesClick(); });
    on(RGRUMode, &TRadioGroup::Change, [this] { RGRUModeClick(); });
    on(RGRemAddMode, &TRadioGroup::Change, [this] { RGRemAddModeClick(); });
    on(CmdUserInRole, &QPushButton::clicked, [this] { CmdUserInRoleClick(); });
    on(CmdCopySQL, &QPushButton::clicked, [this] { CmdCopySQLClick(); });
    on(CmdRoles4User, &QPushButton::clicked, [this] { CmdRoles4UserClick(); });
    on(CmdUsers4Role, &QPushButton::clicked, [this] { CmdUsers4RoleClick(); });
}

void TFrmUserInRoles::FormShow()
{
    // Without a session connection nothing is cleared: the lists and the statement of a former
    // show stay, and only the note and the message change.
    if (!session().SessionConnection) {
        const QString text = QStringLiteral("Must select connection data first before you can ")
            + QStringLiteral("add or remove any role information");
        LblInfo->setText(text);
        messages().showMessage(text);
        return;
    }
    LstUser->clear();
    LstRoles->clear();
    CmdUserInRole->setEnabled(false);
    TxtSqlStatement->setText(QString());
    RGRUMode->setItemIndex(0);
    RGRemAddMode->setItemIndex(0);

    // One data set serves both queries and is released at the end of the show. On the no-users
    // return it stays alive until the next show replaces it.
    SDSQryRoles = std::make_unique<TSimpleDataSet>(session().SessionConnection.get());
    SDSQryRoles->setCommandText(memberRolesQuery());
    LstRoles->setItems(readValues(*SDSQryRoles, QStringLiteral("RDB$ROLE_NAME"), Padding::Trimmed));

    SDSQryRoles->setCommandText(memberUsersQuery());
    const QStringList users = readValues(*SDSQryRoles, QStringLiteral("RDB$USER"), Padding::Trimmed);
    // With no users, the role list stays filled and the user list stays empty, so nothing can be
    // composed.
    if (users.isEmpty()) {
        messages().showMessage(QStringLiteral("No users in Database"));
        return;
    }
    LstUser->setItems(users);
    LstUser->setFocus();
    // After the focus, which may make the first item current: a click in one
    // list composes nothing until the other has been clicked too.
    LstUser->setCurrentItem(nullptr);
    LstRoles->setCurrentItem(nullptr);
    SDSQryRoles.reset();
}

QString TFrmUserInRoles::BuildRoleGrantSQL() const
{
    const QStringList roles = CRTbl::GetSelectedLst(LstRoles);
    const QStringList users = CRTbl::GetSelectedLst(LstUser);
    // If either list has no selection, the statement is empty, and showStatement() turns that into
    // a disabled button. For example, two roles and no user yield nothing.
    if (roles.isEmpty() || users.isEmpty())
        return QString();
    // The verb comes from the grant/revoke group, not from RGRUMode, so both directions compose
    // the same statement for the same picks.
    return ::BuildRoleGrantSQL(grantModeOf(RGRemAddMode->ItemIndex()), roles, users);
}

void TFrmUserInRoles::showStatement()
{
    TxtSqlStatement->setText(BuildRoleGrantSQL());
    CmdUserInRole->setEnabled(!TxtSqlStatement->text().isEmpty());
}

void TFrmUserInRoles::LstUserClick()
{
    // Only user-to-roles mode enables the roles-for-user button; in the other mode a user click
    // leaves it as RGRUModeClick set it.
    if (RGRUMode->ItemIndex() == 0)
        CmdRoles4User->setEnabled(true);
    showStatement();
}

void TFrmUserInRoles::LstRolesClick()
{
    showStatement();
}

void TFrmUserInRoles::setGrantVerb()
{
    // Index 1 is the remove choice; any other index, including none, reads as grant.
    GrantVerb = RGRemAddMode->ItemIndex() == 1 ? QStringLiteral("Revoke ") : QStringLiteral("Grant ");
}

void TFrmUserInRoles::RGRemAddModeClick()
{
    setGrantVerb();
    CmdUserInRole->setText(GrantVerb
                           + (RGRUMode->ItemIndex() == 1 ? QStringLiteral("Role on Users")
                                                         : QStringLiteral("Roles on User")));
    // The caption now says grant or revoke: the statement says the same.
    showStatement();
}

void TFrmUserInRoles::RGRUModeClick()
{
    setGrantVerb();
    const bool userToRoles = RGRUMode->ItemIndex() == 0;
    CmdRoles4User->setEnabled(userToRoles);
    CmdUsers4Role->setEnabled(!userToRoles);
    // There is no showStatement() here, because the direction changes only the button captions,
    // not the composed statement.
    CmdUserInRole->setText(GrantVerb + (userToRoles ? QStringLiteral("Roles on User") : QStringLiteral("Role on Users")));
}

void TFrmUserInRoles::CmdUserInRoleClick()
{
    TSQLConnection &connection = session().connection();
    // The edit's text is run as it stands. The button is enabled only while that text is
    // non-empty, as showStatement() keeps it.
    const QString sql = TxtSqlStatement->text();
    runJournaled(context().journal, connection, objectName(), sql, [&] {
        TSimpleDataSet query(&connection);
        query.setCommandText(sql);
        query.ExecSQL();
    });
}

void TFrmUserInRoles::CmdCopySQLClick()
{
    // The text is selected before the copy and deselected after it, because the copy takes the
    // selected text.
    TxtSqlStatement->selectAll();
    context().clipboard->setText(TxtSqlStatement->selectedText());
    TxtSqlStatement->deselect();
}

void TFrmUserInRoles::showRolesForUser(const QString &name, const QString &mode)
{
    // Stored unpadded because the roles screen builds its query from SelectedName.
    session().SelectedName = unpaddedName(name);
    session().RoleViewMode = mode;
    context().showModal(QStringLiteral("TFrmRolesForUser"));
}

void TFrmUserInRoles::CmdRoles4UserClick()
{
    // Checks selectedItems() rather than the current item, since the list is multi-select; which
    // selected name is passed on is up to pickedText().
    if (LstUser->selectedItems().isEmpty()) {
        messages().showMessage(QStringLiteral("Must select a user first!"));
        return;
    }
    showRolesForUser(LstUser->pickedText(), QStringLiteral("USER"));
}

void TFrmUserInRoles::CmdUsers4RoleClick()
{
    if (LstRoles->selectedItems().isEmpty()) {
        messages().showMessage(QStringLiteral("Must select a role first!"));
        return;
    }
    showRolesForUser(LstRoles->pickedText(), QStringLiteral("ROLE"));
}
