#pragma once

#include "session/TSQLConnection.h"

#include <QString>
#include <memory>

class TTransaction;

// What the screens share during a run, and the only channel between them:
// a screen that opens another sets the strings first, and the opened screen
// reads them when it is shown. One instance lives for the whole run.
class Session {
public:
    Session();
    ~Session();

    // Absent until the Open Connection screen is first shown.
    std::unique_ptr<TSQLConnection> SessionConnection;
    // Begun on SessionConnection, so it goes first.
    std::unique_ptr<TTransaction> SessionTransaction;

    QString SelectedName;
    QString RoleViewMode;   // "USER" or "ROLE"
    QString PermViewMode;   // "USER" or "TABLE"
    QString SavedOwner;
    QString IsqlFolder;
    QString SysdbaUser;
    QString SysdbaPassword;
    QString SelectedTable;
    QString PendingSQL;
    QString PendingSQLKind; // "TB", "SP", "TR" or empty

    // The connection; throws "Must open a connection first!" while none has
    // been made, so a screen that finds none never makes a parameterless one
    // that the others would then take for a connection.
    TSQLConnection &connection();
    // Makes the connection object when there is none yet: the Open Connection
    // screen's work alone.
    TSQLConnection &makeConnection();
    // Open, or closed by a lost attachment or between two uses and opened
    // again now (a failure to reopen is thrown on); false for a connection
    // never opened, or closed by the user's own actions.
    bool connectionOpen() { return SessionConnection && SessionConnection->reopenIfNeeded(); }
};
