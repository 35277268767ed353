#pragma once

#include <QString>
#include <QStringList>

// The Create Database screen's edits, as they stand (untrimmed).
struct CreateDbInput {
    bool namedOwner = false; // "Create Database With Named Owner" chosen
    bool remote = false;     // "Remote Connection" chosen
    QString owner;
    QString password;        // the owner's
    QString dbPath;
    QString host;
    QString port;
    QString pageSize;
    QString adminPassword;
};

struct CreateDbComposition {
    bool canCreate = false;  // owner and path hold more than blanks, the password anything at all
    QString gsecArguments;   // only for a named owner; carries the administration password
    QString text;            // the proposed command text as shown: every password as stars
    QString script;          // the script file's text: the owner's password as typed
};

// The proposed command text. For a named owner a first line shows the gsec
// call with the administration password as stars. The statement takes the
// trimmed owner, path and page size and the password exactly as typed, each
// between single quotes with its quotes doubled; an empty page size is 8192. A
// remote database is host/port:path, host:path when the port edit is empty or
// blank (the server's default port). Shown, the owner's password is one star
// per character; only the script holds it.
CreateDbComposition composeCreateDb(const CreateDbInput &input);


// The script file's text: the proposed text and a final line break, with the
// gsec line as a comment. isql would take that line for a statement and, with
// a quote in a password, read the CREATE DATABASE as part of it.
QString createDbScriptText(const QString &proposedText);

// The file-name part of a path: what follows its last "/".
QString databaseFileName(const QString &path);

// The owner is listed and added over an attachment of the administrator's,
// not by gsec, which keeps no password exactly as typed: it splits what it
// reads at blanks and knows no quoting (a password "a b" becomes "a" and adds
// a user B), and it changes or refuses one that begins with a quote or "-".
// Names are upper-cased, as a typed user name logs in.

// One row for each user of that name in the security database.
QString ownerListedQuery(const QString &owner);
// The owner with exactly the typed password.
QString createOwnerStatement(const QString &owner, const QString &password);
// This machine's security database, by the alias Firebird installs, for the embedded engine.
inline const QString LocalSecurityDatabase = QStringLiteral("security.db");

// On Firebird 3 only an administrator, or a user granted it, creates databases on a server.
QString grantCreateDatabaseStatement(const QString &owner);
