/*
 * Shows a grid of effective privileges, either of one user across every table and view, optionally
 * under a connect role, or of every user and role on one table. A change of mode, user or table
 * re-reads the permission catalogue for that scope through readShown, which refills the drop-downs
 * and roles and then draws the grid; a role change only redraws from the catalogue already read.
 * m_catalog is the state shared between reading and drawing. Each showing takes its mode and name
 * from the session's PermViewMode and SelectedName.
 */
#include "security/ui/TFrmEffectivePerm.h"

#include "kit/NameLookup.h"
#include "kit/ui/TComboBox.h"
#include "kit/ui/TRadioGroup.h"
#include "kit/ui/TStringGrid.h"
#include "security/EffectivePermissions.h"
#include "security/PermissionCatalogReader.h"
#include "session/SqlText.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace {

// Always item 0 of the role drop-down; pickedRole treats index 0 as no role, so this text never
// reaches the catalogue.
const QString NoRoleItem = QStringLiteral("(no role)");
const QString UsersHidden =
    QStringLiteral("Only an administrator sees every user: the server shows you your own name alone.");
const QString UsersUnreadable = QStringLiteral("The users could not be read, so only your own name is listed: ");

int indexIn(const TComboBox *combo, const QString &name)
{
    // Reads the combo's items through a callback; readFor treats a negative result as not listed.
    return int(indexOfName(combo->count(), [combo](qsizetype i) { return combo->itemText(int(i)); }, name));
}

// Refills a drop-down, keeping the item shown when it is still there, else
// showing the preferred one, else the first.
void refill(TComboBox *combo, const QStringList &items, const QString &preferred = {})
{
    const QString shown = combo->currentText();
    QStringList listed;
    for (int i = 0; i < combo->count(); ++i)
        listed << combo->itemText(i);
    // Two thousand tables take a while to put in again.
    if (listed != items) {
        combo->clear();
        combo->addItems(items);
    }
    // Example: items A, B, C with B shown keeps B; with B gone the preferred name is chosen, else
    // A; an empty list gets index -1.
    int index = items.indexOf(shown);
    if (index < 0)
        index = items.indexOf(preferred);
    combo->setItemIndex(index < 0 && !items.isEmpty() ? 0 : index);
}

}

TFrmEffectivePerm::TFrmEffectivePerm(AppContext &context)
    : SessionScreen(context, QStringLiteral("TFrmEffectivePerm"), QStringLiteral("Effective Permissions"))
{
    RGMode = make<TRadioGroup>(QStringLiteral("RGMode"), QStringLiteral("Show Permissions"),
                               QStringList{QStringLiteral("Of a User"), QStringLiteral("On a Table")});
    RGMode->setItemIndex(0);
    LblUser = makeLabel(QStringLiteral("LblUser"), QStringLiteral("User"));
    CmbUser = make<TComboBox>(QStringLiteral("CmbUser"));
    LblRole = makeLabel(QStringLiteral("LblRole"), QStringLiteral("Connected with Role"));
    CmbRole = make<TComboBox>(QStringLiteral("CmbRole"));
    LblTable = makeLabel(QStringLiteral("LblTable"), QStringLiteral("Table or View"));
    CmbTable = make<TComboBox>(QStringLiteral("CmbTable"));
    LblUsersNote = makeLabel(QStringLiteral("LblUsersNote"), QString());
    LblUsersNote->setWordWrap(true);
    // One column for the name plus one per privilege in AllPrivileges; rows are set on each
    // drawing.
    StrGrdPerm = make<TStringGrid>(QStringLiteral("StrGrdPerm"), int(AllPrivileges.size()) + 1, 0);
    StrGrdPerm->setWordWrap(false);
    StrGrdPerm->horizontalHeader()->setStretchLastSection(true);
    CmdRefresh = makeButton(QStringLiteral("CmdRefresh"), QStringLiteral("Read Again"));
    CmdStrayGrants = makeButton(QStringLiteral("CmdStrayGrants"), QStringLiteral("Grants That Point Nowhere"));

    auto *layout = new QGridLayout(this);
    layout->addWidget(RGMode, 0, 0, 3, 1);
    layout->addWidget(LblUser, 0, 1);
    layout->addWidget(CmbUser, 0, 2);
    layout->addWidget(LblRole, 1, 1);
    layout->addWidget(CmbRole, 1, 2);
    layout->addWidget(LblTable, 2, 1);
    layout->addWidget(CmbTable, 2, 2);
    layout->addWidget(LblUsersNote, 3, 0, 1, 3);
    layout->addWidget(StrGrdPerm, 4, 0, 1, 3);
    layout->addWidget(CmdRefresh, 5, 0);
    layout->addWidget(CmdStrayGrants, 5, 2, Qt::AlignRight);
    layout->setColumnStretch(2, 1);
    layout->setRowStretch(4, 1);
    resize(1000, 600);

    // Every handler but the role one leads to a fresh read; a role change only redraws.
    on(RGMode, &TRadioGroup::Click, [this] { RGModeClick(); });
    on(CmbUser, &TComboBox::Change, [this] { CmbUserChange(); });
    on(CmbRole, &TComboBox::Change, [this] { CmbRoleChange(); });
    on(CmbTable, &TComboBox::Change, [this] { CmbTableChange(); });
    on(CmdRefresh, &QPushButton::clicked, [this] { CmdRefreshClick(); });
    on(CmdStrayGrants, &QPushButton::clicked, [this] { CmdStrayGrantsClick(); });
}

void TFrmEffectivePerm::FormShow()
{
    // Emptied first, so a screen shown without a connection holds no rows from an earlier showing.
    StrGrdPerm->setRowCount(0);
    if (!session().connectionOpen()) {
        messages().showMessage(QStringLiteral("Must open a connection first!"));
        return;
    }
    // The mode is set before the read because readFor and pickedList go by RGMode's index.
    RGMode->setItemIndex(session().PermViewMode == QLatin1String("TABLE") ? 1 : 0);
    showMode();
    readShown(session().SelectedName);
}

TComboBox *TFrmEffectivePerm::pickedList() const
{
    return RGMode->ItemIndex() == 0 ? CmbUser : CmbTable;
}

void TFrmEffectivePerm::readFor(const QString &name)
{
    // The scope kind follows the mode, so the catalogue holds the grants that count for this user
    // or table.
    const GrantScope::Kind kind = RGMode->ItemIndex() == 0 ? GrantScope::OfUser : GrantScope::OnTable;
    m_catalog = readPermissionCatalog(session().connection(), {kind, name});
    // When the shown user is gone, the connected user is preferred before the first item.
    refill(CmbUser, m_catalog.users, m_catalog.currentUser);
    QStringList tables;
    for (const CatalogRelation &relation : m_catalog.relations)
        tables << relation.name;
    refill(CmbTable, tables);
    // The read name is picked only when the list holds it; otherwise refill's choice stands.
    const int index = indexIn(pickedList(), m_catalog.scope.name);
    if (index >= 0)
        pickedList()->setItemIndex(index);
    // The note says why the user list may be short: a read error with its text, or the
    // hidden-users note when not every user is visible; otherwise it is blank.
    if (!m_catalog.usersUnreadable.isEmpty())
        LblUsersNote->setText(UsersUnreadable + m_catalog.usersUnreadable);
    else
        LblUsersNote->setText(m_catalog.allUsersVisible ? QString() : UsersHidden);
}

void TFrmEffectivePerm::readShown(const QString &name)
{
    readFor(name);
    // A name not listed leaves another one shown: its grants are the ones to read.
    const QString shown = pickedList()->currentText();
    if (shown != m_catalog.scope.name)
        readFor(shown);
    // Roles follow the user now shown, and the grid is drawn last from the final catalogue.
    fillRoles();
    showMatrix();
}

void TFrmEffectivePerm::fillRoles()
{
    refill(CmbRole, QStringList{NoRoleItem} + m_catalog.rolesHeldBy(CmbUser->currentText()));
}

QString TFrmEffectivePerm::pickedRole() const
{
    return CmbRole->ItemIndex() > 0 ? CmbRole->currentText() : QString();
}

void TFrmEffectivePerm::showMode()
{
    // User mode shows the user and role controls, table mode only the table ones; the note and
    // grid show in both.
    const bool user = RGMode->ItemIndex() == 0;
    for (QWidget *control : std::initializer_list<QWidget *>{LblUser, CmbUser, LblRole, CmbRole})
        control->setVisible(user);
    LblTable->setVisible(!user);
    CmbTable->setVisible(!user);
}

void TFrmEffectivePerm::showMatrix()
{
    const bool ofUser = RGMode->ItemIndex() == 0;
    std::vector<PermissionRow> rows;
    // No pick in the mode's drop-down leaves rows empty, so the grid shows only its headers.
    if (ofUser && CmbUser->ItemIndex() >= 0)
        rows = permissionsOfUser(m_catalog, CmbUser->currentText(), pickedRole());
    else if (!ofUser && CmbTable->ItemIndex() >= 0)
        rows = permissionsOnTable(m_catalog, CmbTable->currentText());

    // The first header names what the rows are: tables in user mode, users and roles in table
    // mode.
    QStringList headers{ofUser ? QStringLiteral("Table or View") : QStringLiteral("User or Role")};
    for (Privilege privilege : AllPrivileges)
        headers << privilegeWord(privilege);
    // Updates are paused while cells are filled and the first column sized, then resumed once at
    // the end.
    StrGrdPerm->setUpdatesEnabled(false);
    StrGrdPerm->setHorizontalHeaderLabels(headers);
    StrGrdPerm->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const PermissionRow &row = rows[size_t(r)];
        QString name = row.name;
        // A role row is marked as such; in user mode a view is marked from the relation at the
        // same index in m_catalog.relations.
        if (row.role)
            name += QStringLiteral(" (role)");
        else if (ofUser && m_catalog.relations[size_t(r)].view)
            name += QStringLiteral(" (view)");
        StrGrdPerm->setCells(0, r, name);
        for (size_t p = 0; p < row.cells.size(); ++p)
            StrGrdPerm->setCells(int(p) + 1, r, cellText(row.cells[p]));
    }
    // The names whole, up to a third of the grid; a longer one shows whole when hovered.
    StrGrdPerm->resizeColumnToContents(0);
    StrGrdPerm->setColumnWidth(0, std::min(StrGrdPerm->columnWidth(0), StrGrdPerm->width() / 3));
    StrGrdPerm->setUpdatesEnabled(true);
}

void TFrmEffectivePerm::RGModeClick()
{
    showMode();
    // Reads for what the newly shown drop-down holds, so switching mode keeps that drop-down's
    // earlier pick.
    readShown(pickedList()->currentText());
}

void TFrmEffectivePerm::CmbUserChange()
{
    readShown(CmbUser->currentText());
}

void TFrmEffectivePerm::CmbRoleChange()
{
    showMatrix();
}

void TFrmEffectivePerm::CmbTableChange()
{
    readShown(CmbTable->currentText());
}

void TFrmEffectivePerm::CmdRefreshClick()
{
    // Re-reads the current pick so grants changed since the last read appear.
    readShown(pickedList()->currentText());
}

void TFrmEffectivePerm::CmdStrayGrantsClick()
{
    context().showModal(QStringLiteral("TFrmStrayGrants"));
}
