#pragma once

#include "session/ui/SessionScreen.h"

class QLabel;
class TListBox;
class TMemo;

// "Roles grants": the roles granted to the user in SelectedName (RoleViewMode
// "USER"), or every grantee recorded against the role in SelectedName. Values
// are listed as the server returns them, blanks included. In user mode a
// click on a role shows the tables of that role.
class TFrmRolesForUser : public SessionScreen {
    Q_OBJECT
public:
    explicit TFrmRolesForUser(AppContext &context);

protected:
    void FormShow() override;

private:
    void LstUserRoleClick();

    QLabel *LblInstructions;
    TListBox *LstUserRole;
    QLabel *LblSqlStatement;
    TMemo *TxtSql;
};
