#pragma once

#include "session/ui/SessionScreen.h"
#include "security/PermissionCatalog.h"

class QLabel;
class QPushButton;
class TComboBox;
class TRadioGroup;
class TStringGrid;

// "Effective Permissions": what the server will let a user do on every table
// and view, connected without a role or with one he holds, and where each
// privilege comes from; or, for one table, what every user and role may do on
// it. Read-only. Opened with the hand-over strings: PermViewMode "TABLE" shows
// the table SelectedName, any other mode the user SelectedName.
class TFrmEffectivePerm : public SessionScreen {
    Q_OBJECT
public:
    TFrmEffectivePerm(AppContext &context);

protected:
    void FormShow() override;

private:
    void RGModeClick();
    void CmbUserChange();
    void CmbRoleChange();
    void CmbTableChange();
    void CmdRefreshClick();
    void CmdStrayGrantsClick();

    // The drop-down of the mode: users or tables.
    TComboBox *pickedList() const;
    // Reads the catalogue afresh with the grants that count for the user or
    // table of that name, refills the drop-downs (keeping their picks where
    // they still exist) and picks the name.
    void readFor(const QString &name);
    // The same, then shows the matrix of what is picked.
    void readShown(const QString &name);
    // The connect roles the picked user may use: none, then those he holds.
    void fillRoles();
    void showMode();
    void showMatrix();
    QString pickedRole() const;

    TRadioGroup *RGMode;
    QLabel *LblUser;
    TComboBox *CmbUser;
    QLabel *LblRole;
    TComboBox *CmbRole;
    QLabel *LblTable;
    TComboBox *CmbTable;
    QLabel *LblUsersNote;
    TStringGrid *StrGrdPerm;
    QPushButton *CmdRefresh;
    QPushButton *CmdStrayGrants;

    PermissionCatalog m_catalog;
};
