#pragma once

#include "session/TSimpleDataSet.h"
#include "session/ui/SessionScreen.h"

class QLabel;
class QPushButton;
class TEdit;
class TListBox;
class TRadioGroup;

// "Grant/Revoke Permissions on Tables to/from Users or Roles": tables,
// privileges and grantees (users or roles) are picked from three lists and
// one GRANT or REVOKE statement is composed into an edit, which stays
// editable by hand. Every change of a pick, a mode or a list composes it
// anew from what is picked then. Committing runs what the edit shows: as one
// statement per table, in one transaction, when several tables are picked
// and the edit holds what they compose. Two buttons show who holds what.
class TFrmPermissions : public SessionScreen {
    Q_OBJECT
public:
    explicit TFrmPermissions(AppContext &context);

protected:
    void FormShow() override;

private:
    void LstTablesClick();
    void LstAvailPermissionsClick();
    void LstUsersClick();
    void RGModeGRClick();
    void RGModeURClick();
    void CmdCommitClick();
    void CmdShowSQLClick();
    void CmdTblToUsersClick();
    void CmdUserToTblsClick();
    void CmdEffectivePermClick();

    // Sets the three texts from the lists' selections, then composes the
    // statement from them and shows it.
    QString BuildPermissionSQL();
    // Says so when no connection has been made; true then.
    bool refusedWithoutConnection();
    // Enables the commit and copy buttons while a table, a privilege and a
    // grantee are selected.
    void applyReadiness();
    // Runs the grantee query; an empty result shows the message and keeps the list.
    void fillGrantees(const QString &sql, const QString &field, const QString &noRows);
    void showViewer(const TListBox *list, const QString &mode);

    QLabel *LblTableList;
    TListBox *LstTables;
    QLabel *LblPermissions;
    TListBox *LstAvailPermissions;
    QLabel *LblUsers;
    TListBox *LstUsers;
    TRadioGroup *RGModeGR;
    TRadioGroup *RGModeUR;
    QLabel *LblSql;
    TEdit *TxtSql;
    QPushButton *CmdCommit;
    QPushButton *CmdShowSQL;
    QPushButton *CmdTblToUsers;
    QPushButton *CmdUserToTbls;
    QPushButton *CmdEffectivePerm;
    TSimpleDataSet SdsPermissions;

    // The parts of the statement as last composed from the selections.
    QString TablesText;
    QString GranteesText;
    QString PrivilegesText;
};
