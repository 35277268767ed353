#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// What the user screen has picked, as plain values. The screen maps its
// controls into this whenever it composes, and at the moment of a click, so a
// statement never carries a name, a password or a mode the screen no longer shows.
struct UserPicks {
    bool removeMode = false; // the add/remove button reads "Remove User"
    QString user;            // as it goes into a statement (see UserStatements.h)
    QString password;        // exactly as typed: blanks and a leading "_" are part of it
    QString firstName;
    QString middleName;
    QString lastName;
    bool permissive = false;
    bool withGrantOption = false;
    QStringList tables; // what the permissive script grants on, read when it was chosen
};

// A statement as it runs, and as it is shown with the password masked.
struct MaskedStatement {
    QString run;
    QString masked;
};

// What the memo shows for the picks: the create statement with the password
// masked and a final ";", or the drop; empty while no user is named.
QString shownUserStatement(const UserPicks &picks);
// What the add/remove button runs in its mode: the create statement without
// ";" or the drop; empty while no user is named.
MaskedStatement buttonUserStatement(const UserPicks &picks);
MaskedStatement alterStatementOf(const UserPicks &picks);
// The permissive script: one GRANT ALL per table, to the user being added.
// None when restrictive, in remove mode, or while no user is named.
QStringList grantScriptOf(const UserPicks &picks);

struct AddOutcome {
    bool created = false;
    QStringList refusals; // the server's texts, in the order they came
};

// Adds the user, handing each statement to run, which throws DbError when the
// server refuses it. First the create statement: refused, nothing more runs,
// since a grant would go to an account this add did not make. Then the access
// grant (restrictive) or the permissive script in order; a refused line stops
// the script and the access grant runs in place of the rest.
AddOutcome addUser(const UserPicks &picks, const std::function<void(const QString &)> &run);
