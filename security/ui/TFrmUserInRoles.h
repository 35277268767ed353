#pragma once

#include "session/TSimpleDataSet.h"
#include "session/ui/SessionScreen.h"

class QLabel;
class QPushButton;
class TEdit;
class TListBox;
class TRadioGroup;

// "Add/Remove Users To/From Roles": users and roles are picked from two
// lists and one GRANT or REVOKE statement for all of them is composed into a
// read-only edit, which the button executes as it stands. A click in either
// list and the grant/revoke switch compose it anew; while either list has
// nothing picked there is no statement and the button is off.
class TFrmUserInRoles : public SessionScreen {
    Q_OBJECT
public:
    explicit TFrmUserInRoles(AppContext &context);

protected:
    void FormShow() override;

private:
    void LstUserClick();
    void LstRolesClick();
    void RGRUModeClick();
    void RGRemAddModeClick();
    void CmdUserInRoleClick();
    void CmdCopySQLClick();
    void CmdRoles4UserClick();
    void CmdUsers4RoleClick();

    // The statement for the selected roles and users; empty while either has none.
    QString BuildRoleGrantSQL() const;
    void showStatement();
    void setGrantVerb();
    void showRolesForUser(const QString &name, const QString &mode);

    QLabel *LblUsers;
    TListBox *LstUser;
    QLabel *LblRoles;
    TListBox *LstRoles;
    QLabel *LblInfo;
    TRadioGroup *RGRUMode;
    TRadioGroup *RGRemAddMode;
    QPushButton *CmdUserInRole;
    QLabel *LblSqlStatement;
    TEdit *TxtSqlStatement;
    QPushButton *CmdCopySQL;
    QPushButton *CmdRoles4User;
    QPushButton *CmdUsers4Role;
    std::unique_ptr<TSimpleDataSet> SDSQryRoles;

    // "Grant " or "Revoke ": only feeds the button's caption. Kept between shows.
    QString GrantVerb;
};
