#include "security/ui/TFrmAddRemRoles.h"

#include "journal/ChangeJournal.h"
#include "kit/NameLookup.h"
#include "kit/ui/TEdit.h"
#include "kit/ui/TListBox.h"
#include "security/RoleStatements.h"
#include "security/UserRoleCatalog.h"
#include "session/SqlText.h"
#include "session/TableNameRules.h"
#include "session/ui/CRTbl.h"
#include "session/ui/StatementNote.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TFrmAddRemRoles::TFrmAddRemRoles(AppContext &context)
    : SessionScreen(context, QStringLiteral("TFrmAddRemRoles"), QStringLiteral("Add/Remove Roles"))
{
    // Made first, so it comes first in the tab order.
    TxtRoleName = make<TEdit>(QStringLiteral("TxtRoleName"));
    CmdAddRemRole = makeButton(QStringLiteral("CmdAddRemRole"), RoleNeutralMode);
    LstRoles = make<TListBox>(QStringLiteral("LstRoles"));
    TxtSqlStatement = make<TEdit>(QStringLiteral("TxtSqlStatement"));
    m_note = new StatementNote(*this);

    LstRoles->setMultiSelect(true);
    CmdAddRemRole->setDefault(true);
    CmdAddRemRole->setEnabled(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(makeLabel(QStringLiteral("LblRoles"), QStringLiteral("Existing Roles")), 0, 0);
    layout->addWidget(LstRoles, 1, 0, 4, 1);
    layout->addWidget(makeLabel(QStringLiteral("LblRoleName"), QStringLiteral("Enter Role Name")), 0, 1);
    layout->addWidget(TxtRoleName, 1, 1);
    layout->addWidget(CmdAddRemRole, 2, 1);
    layout->addWidget(makeLabel(QStringLiteral("LblSqlStatement"), QStringLiteral("Proposed SQL Statement")), 5, 0, 1, 2);
    layout->addWidget(TxtSqlStatement, 6, 0, 1, 2);
    layout->addWidget(m_note->row(), 7, 0, 1, 2);

    on(LstRoles, &TListBox::Click, [this] { LstRolesClick(); });
    on(TxtRoleName, &TEdit::Change, [this] { TxtRoleNameChange(); });
    // A statement typed over by hand is composed again from the name at once.
    on(TxtSqlStatement, &TEdit::Change, [this] { TxtRoleNameChange(); });
    on(CmdAddRemRole, &QPushButton::clicked, [this] { CmdAddRemRoleClick(); });
}

void TFrmAddRemRoles::FormShow()
{
    if (!session().SessionConnection) {
        messages().showMessage(QStringLiteral("Must select connection data first before you can\n\r"
                                              "add or remove any roles."));
        return;
    }
    TxtRoleName->setText(QString());
    LstRoles->clear();
    LstRoles->setItems(readRoleList(*session().SessionConnection));
}

QStringList TFrmAddRemRoles::buttonStatements() const
{
    return roleButtonStatements(TxtRoleName->text(), LstRoles->Items(), CRTbl::GetSelectedLst(LstRoles));
}

void TFrmAddRemRoles::showStatements()
{
    const QStringList statements = buttonStatements();
    CmdAddRemRole->setEnabled(!TxtRoleName->text().isEmpty() || statements.size() > 1);
    const QString text = statements.join(QLatin1Char(' '));
    if (TxtSqlStatement->text() != text) {
        // Runs TxtRoleNameChange again, which composes the same text and
        // carries on from here.
        TxtSqlStatement->setText(text);
        return;
    }
    QList<DependencyCheck> drops;
    for (const QString &role : rolesDropped(TxtRoleName->text(), LstRoles->Items(), CRTbl::GetSelectedLst(LstRoles)))
        drops << DependencyCheck::dropRole(role);
    if (drops.isEmpty())
        m_note->clear();
    else
        m_note->dependents(drops);
}

void TFrmAddRemRoles::TxtRoleNameChange()
{
    const QString name = TxtRoleName->text();
    // A name picked from the list stays as listed; the typing rules are for typed names.
    if (!LstRoles->Items().contains(name)) {
        const QString next = nextNameRewrite(name);
        if (next != name) {
            // Runs this handler again for the new text, which carries on from there.
            TxtRoleName->setText(next);
            TxtRoleName->setCursorPosition(int(next.size()));
            return;
        }
    }
    const qsizetype row = indexOfName(LstRoles->Items(), name);
    if (row < 0) {
        CmdAddRemRole->setText(AddRoleMode);
        LstRoles->clearSelection();
    } else {
        CmdAddRemRole->setText(RemoveRoleMode);
        // A typed name picks its role alone; one picked by a click is already
        // selected, beside the others picked with it.
        QListWidgetItem *item = LstRoles->item(int(row));
        if (!item->isSelected()) {
            LstRoles->clearSelection();
            item->setSelected(true);
        }
    }
    showStatements();
}

void TFrmAddRemRoles::LstRolesClick()
{
    const QList<QListWidgetItem *> selected = LstRoles->selectedItems();
    // The role clicked last names the screen while it is picked; a click that
    // took it off leaves another picked one, or no name at all.
    QListWidgetItem *named = LstRoles->currentItem();
    if (!named || !named->isSelected())
        named = selected.isEmpty() ? nullptr : selected.first();
    // As listed: a leading blank is part of the name (" R" is not R).
    TxtRoleName->setText(named ? unpaddedName(named->text()) : QString());
    TxtSqlStatement->setEnabled(selected.size() <= 1);
    if (named)
        CmdAddRemRole->setText(RemoveRoleMode);
    showStatements();
}

void TFrmAddRemRoles::CmdAddRemRoleClick()
{
    if (!session().SessionConnection || session().SessionConnection->Params.isEmpty())
        return;
    // Composed now from the name and the picks, as the statement edit shows
    // them: all of them take effect, or none when the server refuses one.
    runJournaledInOneTransaction(context().journal, *session().SessionConnection, objectName(), buttonStatements());
    FormShow();
}
