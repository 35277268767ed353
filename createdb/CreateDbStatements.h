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

// The security database of that server, by the alias Firebird 3 installs.
QString securityDatabaseAddress(const QString &host, const QString &port);

// gsec run as the administrator, who gives the password in a file, so that it
// never stands on a command line. securityDatabase empty: this machine's.
// With no command after these, gsec reads its commands from its input.
QStringList gsecSessionArguments(const QString &passwordFile, const QString &securityDatabase);
// What gsec then reads to add an owner: the owner's password stays off the
// command line too.
QByteArray gsecAddCommands(const QString &owner, const QString &ownerPassword);
// gsec listing one user: prints nothing when there is no such user.
QStringList gsecDisplayArguments(const QString &passwordFile, const QString &securityDatabase, const QString &owner);
// Whether gsec's listing holds a row for the user (names compare upper-cased, as gsec keeps them).
bool gsecListsUser(const QString &output, const QString &owner);

// Why gsec would not add the owner with exactly the name and password typed,
// for the user; empty when it would. gsec splits what it reads at blanks and
// knows no quoting; it takes a word beginning with "-" for a switch and one
// beginning with "?" for a call for help, drops a quote a word begins with,
// and refuses any character outside printable ASCII. A password longer than
// the client library carries would be stored, yet no one could log in with it.
QString gsecRefusal(const QString &owner, const QString &password);
// The longest password a login carries.
inline constexpr int LongestPassword = 127;

// On Firebird 3 only an administrator, or a user granted it, creates databases on a server.
QString grantCreateDatabaseStatement(const QString &owner);
