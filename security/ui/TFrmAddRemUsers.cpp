/*
 * Builds the screen that adds, alters and removes database users: a list of users, a name edit,
 * password and name edits, a restrictive/permissive choice and two memos for the user statement
 * and the grant script. Changes to the name, passwords, name parts and options lead to
 * BuildUserSQL, which reads every control through picks() into one UserPicks value and composes
 * the shown statement, the run statement and the grant script from it. The add/remove button's
 * caption carries the mode; followList and LstUsersClick set it from whether the name matches a
 * listed user. The add, remove and alter clicks check the connection, run their statements through
 * the change journal and, for add and remove, reload the user list.
 */
#include "security/ui/TFrmAddRemUsers.h"

#include "journal/ChangeJournal.h"
#include "kit/LineBreak.h"
#include "kit/MaskPassword.h"
#include "kit/NameLookup.h"
#include "kit/ui/TEdit.h"
#include "kit/ui/TListBox.h"
#include "kit/ui/TMemo.h"
#include "kit/ui/TRadioGroup.h"
#include "security/UserPicks.h"
#include "security/UserRoleCatalog.h"
#include "security/UserStatements.h"
#include "session/DbError.h"
#include "session/SqlText.h"
#include "session/TableNameRules.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// Compared with the radio group's selected text to detect permissive mode, and also used as that
// item's caption, so both always hold the same string.
const QString Permissive = QStringLiteral("Permissive");
const QString CopyCaption = QStringLiteral("Copy Probosed Command Line to Clipboard");

// Applies one typing rule to the edit; false when it rewrote the text, whose
// change handler has then already run again for the new text.
bool settledByRules(TEdit *edit)
{
    const QString text = edit->text();
    const QString next = nextNameRewrite(text);
    if (next == text)
        return true;
    // setText fires the Change handler again, which reapplies the rule until nextNameRewrite
    // returns the text unchanged; the caller then stops so it never acts on the stale text.
    edit->setText(next);
    // The cursor goes to the end of the rewritten text so typing carries on after it.
    edit->setCursorPosition(int(next.size()));
    return false;
}

}

TFrmAddRemUsers::TFrmAddRemUsers(AppContext &context)
    : SessionScreen(context, QStringLiteral("TFrmAddRemUsers"), QStringLiteral("Add/Remove Users"))
{
    LstUsers = make<TListBox>(QStringLiteral("LstUsers"));
    TxtUserName = make<TEdit>(QStringLiteral("TxtUserName"));
    CmdAddRemUN = makeButton(QStringLiteral("CmdAddRemUN"), AddUserMode);
    TxtPassword1 = make<TEdit>(QStringLiteral("TxtPassword1"));
    TxtPassword2 = make<TEdit>(QStringLiteral("TxtPassword2"));
    TxtFN = make<TEdit>(QStringLiteral("TxtFN"));
    TxtMN = make<TEdit>(QStringLiteral("TxtMN"));
    TxtLN = make<TEdit>(QStringLiteral("TxtLN"));
    RdoRP = make<TRadioGroup>(QStringLiteral("RdoRP"), QStringLiteral("Restrictive/Permissive"),
                              QStringList{QStringLiteral("Restrictive"), Permissive});
    ChkWithGrant = make<QCheckBox>(QStringLiteral("ChkWithGrant"), QStringLiteral("WITH GRANT OPTION"));
    MmoSql = make<TMemo>(QStringLiteral("MmoSql"));
    CmdCopySql = makeButton(QStringLiteral("CmdCopySql"), CopyCaption);
    MmoGrant = make<TMemo>(QStringLiteral("MmoGrant"));
    CmdCopyGrant = makeButton(QStringLiteral("CmdCopyGrant"), CopyCaption);
    CmdShowAlter = makeButton(QStringLiteral("CmdShowAlter"), QStringLiteral("Show Alter User SQL"));
    CmdAlterUser = makeButton(QStringLiteral("CmdAlterUser"), QStringLiteral("Alter User"));
    CmdEffectivePerm = makeButton(QStringLiteral("CmdEffectivePerm"), QStringLiteral("Effective Permissions"));

    for (TEdit *password : {TxtPassword1, TxtPassword2}) {
        password->setMasked();
    }
    // Nothing can be added, altered or given a password until a name is typed or a user picked, so
    // these controls start disabled.
    CmdAddRemUN->setEnabled(false);
    TxtPassword1->setEnabled(false);
    TxtPassword2->setEnabled(false);
    // Index 0 is Restrictive, so no table list is read while the screen is built.
    RdoRP->setItemIndex(0);
    MmoSql->setEnabled(false);
    MmoGrant->setEnabled(false);
    CmdShowAlter->setEnabled(false);
    CmdAlterUser->setEnabled(false);

    // Column 0 holds the user list over ten rows, column 1 the edits under their labels, column 2
    // the button and options; the two memos span all three columns below.
    auto *layout = new QGridLayout(this);
    layout->addWidget(makeLabel(QStringLiteral("LblUserList"), QStringLiteral("User List")), 0, 0);
    layout->addWidget(LstUsers, 1, 0, 10, 1);
    layout->addWidget(makeLabel(QStringLiteral("LblUserName"), QStringLiteral("User Name to Add/Remove")), 0, 1);
    layout->addWidget(TxtUserName, 1, 1);
    layout->addWidget(CmdAddRemUN, 1, 2);
    layout->addWidget(makeLabel(QStringLiteral("LblPassword1"), QStringLiteral("Enter Password Here")), 2, 1);
    layout->addWidget(TxtPassword1, 3, 1);
    layout->addWidget(makeLabel(QStringLiteral("LblPassword2"), QStringLiteral("Retype Password Here")), 4, 1);
    layout->addWidget(TxtPassword2, 5, 1);
    layout->addWidget(makeLabel(QStringLiteral("LblFN"), QStringLiteral("First Name (Optional)")), 6, 1);
    layout->addWidget(TxtFN, 7, 1);
    layout->addWidget(makeLabel(QStringLiteral("LblMN"), QStringLiteral("Middle Name (Optional)")), 8, 1);
    layout->addWidget(TxtMN, 9, 1);
    layout->addWidget(makeLabel(QStringLiteral("LblLN"), QStringLiteral("Last Name (Optional)")), 10, 1);
    layout->addWidget(TxtLN, 11, 1);
    layout->addWidget(RdoRP, 2, 2, 4, 1);
    layout->addWidget(ChkWithGrant, 6, 2);
    layout->addWidget(CmdShowAlter, 8, 2);
    layout->addWidget(CmdAlterUser, 9, 2);
    layout->addWidget(CmdEffectivePerm, 11, 2);
    layout->addWidget(makeLabel(QStringLiteral("LblSql"), QStringLiteral("Sql Statement")), 12, 0, 1, 3);
    layout->addWidget(MmoSql, 13, 0, 1, 3);
    layout->addWidget(CmdCopySql, 14, 0);
    layout->addWidget(makeLabel(QStringLiteral("LblGrant"), QStringLiteral("Sql Statement")), 15, 0, 1, 3);
    layout->addWidget(MmoGrant, 16, 0, 1, 3);
    layout->addWidget(CmdCopyGrant, 17, 0);

    // Change handlers keep the statements current on each keystroke; the Exit handlers of the
    // three name edits tidy the text once the user leaves the edit.
    on(LstUsers, &TListBox::Click, [this] { LstUsersClick(); });
    on(TxtUserName, &TEdit::Change, [this] { TxtUserNameChange(); });
    on(TxtPassword1, &TEdit::Change, [this] { TxtPassword1Change(); });
    on(TxtPassword2, &TEdit::Change, [this] { TxtPassword2Change(); });
    on(TxtFN, &TEdit::Change, [this] { TxtFNChange(); });
    on(TxtMN, &TEdit::Change, [this] { TxtMNChange(); });
    on(TxtLN, &TEdit::Change, [this] { TxtLNChange(); });
    on(TxtFN, &TEdit::Exit, [this] { TxtFNExit(); });
    on(TxtMN, &TEdit::Exit, [this] { TxtMNExit(); });
    on(TxtLN, &TEdit::Exit, [this] { TxtLNExit(); });
    // Runs when the chosen item changes; a click on the chosen one changes nothing.
    on(RdoRP, &TRadioGroup::Change, [this] { RdoRPClick(); });
    on(ChkWithGrant, &QCheckBox::clicked, [this] { ChkWithGrantClick(); });
    on(CmdAddRemUN, &QPushButton::clicked, [this] { CmdAddRemUNClick(); });
    on(CmdShowAlter, &QPushButton::clicked, [this] { CmdShowAlterClick(); });
    on(CmdAlterUser, &QPushButton::clicked, [this] { CmdAlterUserClick(); });
    on(CmdCopySql, &QPushButton::clicked, [this] { CmdCopySqlClick(); });
    on(CmdCopyGrant, &QPushButton::clicked, [this] { CmdCopyGrantClick(); });
    on(CmdEffectivePerm, &QPushButton::clicked, [this] { CmdEffectivePermClick(); });
}

// A null shared connection or one with empty Params counts as lost; the add/remove and alter
// clicks check this before running anything.
bool TFrmAddRemUsers::connectionHasParams()
{
    const auto &shared = session().SessionConnection;
    return shared && !shared->Params.isEmpty();
}

// indexOfName finds the typed text among the listed names; when found, sqlIdentifierFor gets both
// the typed text and the listed spelling, and a negative row sends the text to newUserIdentifier
// instead.
QString TFrmAddRemUsers::userName() const
{
    const QString typed = TxtUserName->text();
    const QStringList listed = LstUsers->Items();
    const qsizetype row = indexOfName(listed, typed);
    return row < 0 ? newUserIdentifier(typed) : sqlIdentifierFor(typed, listed.at(row));
}

// removeMode comes from the button caption, so the caption set by followList or LstUsersClick is
// the only record of the mode. GrantTables is whatever BuildGrantScript last read, and it is empty
// after switching back to restrictive.
UserPicks TFrmAddRemUsers::picks() const
{
    UserPicks picks;
    picks.removeMode = CmdAddRemUN->text() != AddUserMode;
    picks.user = userName();
    picks.password = TxtPassword1->text();
    picks.firstName = TxtFN->text();
    picks.middleName = TxtMN->text();
    picks.lastName = TxtLN->text();
    picks.permissive = RdoRP->selectedText() == Permissive;
    picks.withGrantOption = ChkWithGrant->isChecked();
    picks.tables = GrantTables;
    return picks;
}

// Any std::exception from loading the list is taken as no open connection: the message is shown
// and followList is skipped, so the controls keep their earlier state.
void TFrmAddRemUsers::FormShow()
{
    try {
        LoadUserList();
    } catch (const std::exception &) {
        messages().showMessage(QStringLiteral("Must open a connection first!"));
        return;
    }
    // The name kept from before now meets another list: a user gone from it,
    // or a twin left in it, changes what the buttons would act on.
    followList();
}

void TFrmAddRemUsers::LoadUserList()
{
    // Replaces all items; any exception from the session connection or the read reaches the
    // caller, which FormShow relies on.
    LstUsers->setItems(readUserList(session().connection()));
}

void TFrmAddRemUsers::BuildUserSQL()
{
    const UserPicks now = picks();
    // Both statements come from the same snapshot of the controls, so the memo and the button
    // always agree on names and mode.
    ShownUserSQL = shownUserStatement(now);
    RunUserSQL = buttonUserStatement(now);
    MmoSql->setText(ShownUserSQL);
    // The script grants to the user being added: it follows the name and the mode.
    showGrantScript();
}

void TFrmAddRemUsers::BuildGrantScript()
{
    // Restrictive mode returns at once, reading no tables and leaving the grant memo as it is.
    if (RdoRP->selectedText() != Permissive)
        return;
    // The name edit is locked while GetTableNames runs so the name cannot change under the read;
    // both exits enable it again, and the failure is rethrown to the caller.
    TxtUserName->setEnabled(false);
    try {
        GrantTables = session().connection().GetTableNames();
    } catch (...) {
        TxtUserName->setEnabled(true); // a failed read must not lock the name
        throw;
    }
    TxtUserName->setEnabled(true);
    showGrantScript();
}

void TFrmAddRemUsers::showGrantScript()
{
    // Each grant line is followed by LineBreak, so lines A and B give A, LineBreak, B, LineBreak;
    // no lines leave the memo empty.
    GrantStatements = grantScriptOf(picks());
    QString script;
    for (const QString &line : GrantStatements)
        script += line + LineBreak;
    MmoGrant->setText(script);
}

void TFrmAddRemUsers::LstUsersClick()
{
    const int row = LstUsers->ItemIndex();
    // A click that leaves no item chosen gives row -1 and changes nothing.
    if (row < 0)
        return;
    // Picking a listed user switches to remove mode and empties both passwords, so an alter needs
    // the new password typed again.
    CmdAddRemUN->setText(RemoveUserMode);
    TxtPassword1->Clear();
    TxtPassword2->Clear();
    TxtPassword1->setEnabled(true);
    TxtPassword2->setEnabled(true);
    // When the text differs, setText fires TxtUserNameChange, which takes the listed name through
    // followList.
    TxtUserName->setText(LstUsers->item(row)->text());
    CmdAlterUser->setEnabled(true);
    // The same name picked again changes no text: the drop is composed here.
    BuildUserSQL();
}

void TFrmAddRemUsers::TxtUserNameChange()
{
    const QString name = TxtUserName->text();
    const bool named = !name.isEmpty();
    // An empty name disables the button and both password edits. A typed name not in the list goes
    // through settledByRules; when the rule rewrote it, the nested change already ran followList
    // for the new text, so this call returns.
    CmdAddRemUN->setEnabled(named);
    TxtPassword1->setEnabled(named);
    TxtPassword2->setEnabled(named);
    // A name picked from the list stays as listed; the typing rules are for typed names.
    if (!LstUsers->Items().contains(name) && !settledByRules(TxtUserName))
        return;

    followList();
}

void TFrmAddRemUsers::followList()
{
    // selectText both looks the name up and selects the matching item, so the list highlight
    // follows the edit; no match gives add mode, clears the selection and disables both alter
    // buttons.
    const bool listed = LstUsers->selectText(TxtUserName->text()) >= 0;
    CmdAddRemUN->setText(listed ? RemoveUserMode : AddUserMode);
    CmdAlterUser->setEnabled(listed);
    CmdShowAlter->setEnabled(listed);
    if (!listed)
        LstUsers->clearSelection();
    BuildUserSQL();
}

void TFrmAddRemUsers::TxtPassword1Change()
{
    // Kept exactly as typed: the name rules are not for passwords.
    BuildUserSQL();
}

void TFrmAddRemUsers::TxtPassword2Change()
{
    // Only compared with the first at the click; the statement holds the first.
}

void TFrmAddRemUsers::nameEditChange(TEdit *edit)
{
    // Setting the trimmed text fires this handler again for the new text, and that second call
    // builds the statements. Example: " Ann" becomes "Ann", and the second pass reaches
    // BuildUserSQL.
    if (edit->text().startsWith(QLatin1Char(' '))) {
        edit->setText(edit->text().trimmed());
        return;
    }
    BuildUserSQL();
}

void TFrmAddRemUsers::nameEditExit(TEdit *edit)
{
    // The rewrite goes through setText, so the Change handler rebuilds the statements with the
    // tidied name.
    edit->setText(tidyName(edit->text()));
}

void TFrmAddRemUsers::TxtFNChange() { nameEditChange(TxtFN); }
void TFrmAddRemUsers::TxtMNChange() { nameEditChange(TxtMN); }
void TFrmAddRemUsers::TxtLNChange() { nameEditChange(TxtLN); }
void TFrmAddRemUsers::TxtFNExit() { nameEditExit(TxtFN); }
void TFrmAddRemUsers::TxtMNExit() { nameEditExit(TxtMN); }
void TFrmAddRemUsers::TxtLNExit() { nameEditExit(TxtLN); }

void TFrmAddRemUsers::RdoRPClick()
{
    // Permissive reads the tables and shows the script; restrictive drops the tables so picks() no
    // longer carries them. If the table read throws, the exception leaves before BuildUserSQL.
    if (RdoRP->selectedText() == Permissive)
        BuildGrantScript();
    else
        GrantTables.clear();
    BuildUserSQL();
}

void TFrmAddRemUsers::ChkWithGrantClick()
{
    // The user statement is rebuilt first; the tables are then read again and the script redrawn,
    // and in restrictive mode BuildGrantScript returns at once.
    BuildUserSQL();
    BuildGrantScript();
}

void TFrmAddRemUsers::CmdAddRemUNClick()
{
    // A typed name is trimmed; a listed one stays as listed, since " U" is not U.
    if (!LstUsers->Items().contains(TxtUserName->text()))
        TxtUserName->setText(TxtUserName->text().trimmed());
    // Checked in this order: connection, then mode; only adding needs the passwords, which must be
    // non-empty and equal.
    if (!connectionHasParams()) {
        messages().showMessage(QStringLiteral("Connection Lost!") + LineBreak
                               + QStringLiteral("Please reconnect and try again."));
        return;
    }
    if (CmdAddRemUN->text() != AddUserMode) {
        removeUser();
        return;
    }
    const QString password = TxtPassword1->text();
    if (password.isEmpty() || password != TxtPassword2->text()) {
        messages().showMessage(QStringLiteral("Passwords do not match or password empty! "));
        return;
    }
    addUser();
}

void TFrmAddRemUsers::addUser()
{
    // Composed from what the screen shows now, not when the mode was picked.
    const UserPicks now = picks();
    RunUserSQL = buttonUserStatement(now);
    TSQLConnection &shared = session().connection();
    // ::addUser gets the picks and a callback; each statement it hands back runs on the shared
    // connection inside runJournaled, which records it under this screen's name. The outcome
    // reports refusals and whether the user was created.
    const AddOutcome outcome = ::addUser(now, [&](const QString &statement) {
        runJournaled(context().journal, shared, objectName(), statement, [&] { shared.ExecuteDirect(statement); });
    });
    // A refused add or grant is said, so nobody takes the user for made or
    // for holding what the script would have given.
    for (const QString &refusal : outcome.refusals)
        messages().showError(refusal);
    // Reloaded after every attempt, whether or not anything was refused.
    LoadUserList();
    // The memo shows the masked run statement in restrictive mode or after any refusal; a clean
    // permissive add leaves the memo as composed.
    if (!now.permissive || !outcome.refusals.isEmpty())
        MmoSql->setText(RunUserSQL.masked);
    // Done: nothing stays armed for a second click until the user picks again.
    if (outcome.created)
        CmdAddRemUN->setEnabled(false);
}

void TFrmAddRemUsers::removeUser()
{
    const QString user = userName();
    const QString drop = dropUserStatement(user);
    // The drop carries no password, so the same text serves as the run and the masked form.
    RunUserSQL = {drop, drop};
    try {
        // One transaction: the server applies a DROP USER only at commit,
        // where it also refuses one it may not do, and the revoke then goes
        // back with it.
        runJournaledInOneTransaction(context().journal, session().connection(), objectName(),
                                     {revokeAllStatement(user), drop});
    } catch (const DbError &error) {
        // On a DbError the server's text is appended and the picks stay for another try; other
        // exceptions pass to the caller. On success the screen is reset and the list reloaded.
        messages().showMessage(QStringLiteral("Must be connected as System Administrator") + LineBreak
                               + QStringLiteral("in order to delete users.") + LineBreak + error.text());
        return;
    }
    clearPicks();
    LoadUserList();
}

void TFrmAddRemUsers::clearPicks()
{
    LstUsers->clearSelection();
    TxtUserName->Clear();
    for (TEdit *edit : {TxtPassword1, TxtPassword2, TxtFN, TxtMN, TxtLN})
        edit->Clear();
    ChkWithGrant->setChecked(false);
    RdoRP->setItemIndex(0);
    CmdAddRemUN->setText(AddUserMode);
    CmdShowAlter->setEnabled(false);
    CmdAlterUser->setEnabled(false);
    BuildUserSQL();
}

void TFrmAddRemUsers::CmdShowAlterClick()
{
    // BuildUserSQL refreshes everything first; the memo is then overwritten with the masked alter
    // statement, while RunUserSQL still holds the add/remove statement.
    BuildUserSQL();
    ShownUserSQL = alterStatementOf(picks()).masked;
    MmoSql->setText(ShownUserSQL);
}

void TFrmAddRemUsers::CmdAlterUserClick()
{
    // A lost connection returns without a message here. Two empty passwords count as matching in
    // this check.
    if (!connectionHasParams())
        return;
    if (TxtPassword1->text() != TxtPassword2->text()) {
        messages().showMessage(QStringLiteral("Passwords do not match!"));
        return;
    }
    RunUserSQL = alterStatementOf(picks());
    // What runs is shown, whatever the memo held before.
    ShownUserSQL = RunUserSQL.masked;
    MmoSql->setText(ShownUserSQL);
    const QString statement = RunUserSQL.run;
    TSQLConnection &connection = session().connection();
    runJournaled(context().journal, connection, objectName(), statement, [&] { connection.ExecuteDirect(statement); });
}

void TFrmAddRemUsers::copyMemo(TMemo *memo)
{
    // Selecting all ensures the whole text is taken; afterwards the selection is cleared while the
    // cursor stays where it was.
    memo->selectAll();
    context().clipboard->setText(memo->Text());
    QTextCursor cursor = memo->textCursor();
    cursor.clearSelection();
    memo->setTextCursor(cursor);
}

void TFrmAddRemUsers::CmdCopySqlClick()
{
    copyMemo(MmoSql);
}

void TFrmAddRemUsers::CmdCopyGrantClick()
{
    copyMemo(MmoGrant);
}

void TFrmAddRemUsers::CmdEffectivePermClick()
{
    // On the user the name edit shows; an unknown one leaves the connected user shown.
    session().SelectedName = TxtUserName->text();
    // USER makes the effective-permissions screen open in its user mode.
    session().PermViewMode = QStringLiteral("USER");
    context().showModal(QStringLiteral("TFrmEffectivePerm"));
}
