#pragma once

#include "session/ui/SessionScreen.h"
#include "security/UserPicks.h"
#include "session/ui/SessionScreen.h"

#include <QStringList>

class QCheckBox;
class QPushButton;
class TEdit;
class TListBox;
class TMemo;
class TRadioGroup;

// "Add/Remove Users": creates a user with a starting set of privileges,
// changes a user's password and names, and removes a user. A user is listed
// while it holds a privilege. The add/remove button's caption is the mode.
// Shown beside the main menu; its controls keep their contents between
// showings. Every statement, the permissive script included, is composed from
// what the controls show, and again at the click.
class TFrmAddRemUsers : public SessionScreen {
    Q_OBJECT
public:
    explicit TFrmAddRemUsers(AppContext &context);

protected:
    void FormShow() override;

private:
    void LstUsersClick();
    void TxtUserNameChange();
    void TxtPassword1Change();
    void TxtPassword2Change();
    void TxtFNChange();
    void TxtMNChange();
    void TxtLNChange();
    void TxtFNExit();
    void TxtMNExit();
    void TxtLNExit();
    void RdoRPClick();
    void ChkWithGrantClick();
    void CmdAddRemUNClick();
    void CmdShowAlterClick();
    void CmdAlterUserClick();
    void CmdCopySqlClick();
    void CmdCopyGrantClick();
    void CmdEffectivePermClick();

    void LoadUserList();
    // The mode, the pick in the list, the alter buttons and the statements
    // follow the name in the edit and the list as they are now.
    void followList();
    // Composes the user statement from the picks and shows it, and the grant
    // script with it.
    void BuildUserSQL();
    // Reads the tables the permissive script grants on, then shows the script.
    void BuildGrantScript();
    void showGrantScript();

    // The name edits' shared rules: a leading blank is trimmed while typing,
    // and on leaving the edit the text is trimmed and its blanks become "_".
    void nameEditChange(TEdit *edit);
    void nameEditExit(TEdit *edit);

    bool connectionHasParams();
    // The user name as it goes into a statement: a listed user by the
    // identifier rule, a new one as newUserIdentifier writes it.
    QString userName() const;
    // What the controls show now, as plain values.
    UserPicks picks() const;
    void addUser();
    void removeUser();
    // Back to the screen as first shown: no name, no password, restrictive,
    // nothing composed.
    void clearPicks();
    void copyMemo(TMemo *memo);

    TListBox *LstUsers;
    TEdit *TxtUserName;
    QPushButton *CmdAddRemUN;
    TEdit *TxtPassword1;
    TEdit *TxtPassword2;
    TEdit *TxtFN;
    TEdit *TxtMN;
    TEdit *TxtLN;
    TRadioGroup *RdoRP;
    QCheckBox *ChkWithGrant;
    TMemo *MmoSql;
    QPushButton *CmdCopySql;
    TMemo *MmoGrant;
    QPushButton *CmdCopyGrant;
    QPushButton *CmdShowAlter;
    QPushButton *CmdAlterUser;
    QPushButton *CmdEffectivePerm;

    // What the add/remove or alter button runs: its run form carries the
    // password in clear and only ever goes to the server, its masked form is
    // how a memo shows it; one assignment sets both. The memo shows
    // ShownUserSQL, or RunUserSQL's masked form where the executed statement
    // itself is shown.
    MaskedStatement RunUserSQL;
    QString ShownUserSQL;
    QStringList GrantTables;
    QStringList GrantStatements;
};
