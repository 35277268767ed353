#pragma once

#include "session/ui/SessionScreen.h"

class QPushButton;
class StatementNote;
class TEdit;
class TListBox;

// "Add/Remove Roles": creates a role under a typed name, or drops the roles
// picked from the list. The button's caption tells the mode the name puts the
// screen in; the statement edit always shows what the button will run, one
// drop for each role picked when several are.
class TFrmAddRemRoles : public SessionScreen {
    Q_OBJECT
public:
    explicit TFrmAddRemRoles(AppContext &context);

protected:
    void FormShow() override;

private:
    void LstRolesClick();
    void TxtRoleNameChange();
    void CmdAddRemRoleClick();

    // What the button runs for the name and the picks as they are now.
    QStringList buttonStatements() const;
    // Shows them in the statement edit, and offers the button while they
    // name a role.
    void showStatements();

    TListBox *LstRoles;
    TEdit *TxtRoleName;
    QPushButton *CmdAddRemRole;
    TEdit *TxtSqlStatement;
    // The line under the statement (LblSqlNote): what a drop takes with it.
    StatementNote *m_note;
};
