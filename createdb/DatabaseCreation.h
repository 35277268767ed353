#pragma once

#include <QString>
#include <QStringList>

class ToolRun;

// What the Create Database screen shows and has picked at the click (the
// texts as trimmed there), and which of Firebird's tools its folder holds.
struct CreationRequest {
    bool namedOwner = false;
    bool remote = false;
    QString owner;
    QString ownerPassword;
    QString path;
    QString host;
    QString port;
    QString adminPassword; // as typed, for a named owner
    QString toolsFolder;
    bool hasIsql = false;
    bool hasGsec = false;
};

// The order in which a database is created and what each outcome means,
// without doing any of it: the screen performs the step next() names and
// tells done() what came of it, until next() is Done; report() then says
// what to tell the user. After a failure or a stop nothing more is begun;
// what the attempt made is undone where it can be and reported otherwise.
class DatabaseCreation {
public:
    enum class Step {
        CheckNoFile,        // local: whether the file is there already (found: refused)
        TakeAdminPassword,  // the typed administration password becomes the session's
        CheckFileCanBeMade, // local: failure says why no file can be made at the path
        CheckNoDatabase,    // remote: whether the database opens for the administrator (found: refused)
        MakePlaceholder,    // remote named owner: the administrator's ScratchDatabase at the place, for the owner's steps
        ListOwner,          // gsec lists the owner (found: known already)
        AddOwner,           // gsec adds the owner with the typed password
        GrantCreate,        // the owner may create databases, over the placeholder's attachment
        DropPlaceholder,
        RunIsql,            // the script
        CheckFileMade,      // local: whether the file is there now (found)
        RemoveFile,         // local: the file an unfinished isql left
        CheckOwnerOpens,    // remote: failure says why the new database does not open for its owner
        Done,
    };

    struct Outcome {
        QString failure;          // what went wrong, for the user; empty when the step went well
        bool found = false;       // a check's or a listing's answer
        bool cutShort = false;    // a tool stopped or past its deadline: what it did is not known
    };

    explicit DatabaseCreation(const CreationRequest &request);

    // What a step learns from the tool it ran.
    static Outcome toolOutcome(const ToolRun &run);
    // gsec's listing of the owner: found only when it ended well and names them.
    static Outcome listingOutcome(const ToolRun &run, const QString &owner);
    // Whether the database is on the server already: the administrator opens
    // any database there, so one that opened is. waited: how the wait for the
    // server went; openFailure: why the database did not open, empty when it did.
    static Outcome existenceOutcome(const Outcome &waited, const QString &openFailure);

    Step next() const { return m_next; }
    // What came of the step next() named.
    void done(const Outcome &outcome);
    // No step that makes anything begins after this; the one under way is
    // left to end (a tool is killed by the caller).
    void stop() { m_stopAsked = true; }
    bool stopAsked() const { return m_stopAsked; }

    // Once next() is Done: what to tell the user.
    QString report() const { return m_report; }
    // The report is that the administration password is missing.
    bool wantsAdminPassword() const { return m_wantsAdminPassword; }
    // The password the administrator's steps use on a server.
    QString administratorPassword() const;

private:
    // Goes on to the step, unless a stop asks to end before it.
    void go(Step step);
    void afterAdminPassword();
    void afterOwner();
    void afterIsql();
    // Ends with the message, first dropping the placeholder when there is one.
    void fail(const QString &message);
    // Ends with the message and the lines on what the attempt changed.
    void finish(const QString &message, bool made = false);
    void finishMade();
    QString notCreatedBecause(const QString &failure) const;
    QString requestRefusal() const;

    CreationRequest m_request;
    QString m_name;
    Step m_next = Step::Done;
    bool m_stopAsked = false;
    bool m_wantsAdminPassword = false;
    bool m_placeholder = false;     // made and not dropped yet
    bool m_ownerExisted = false;
    bool m_ownerAdded = false;
    bool m_ownerMayBeAdded = false; // adding it was cut short
    Outcome m_isql;
    QString m_pending;              // the message, once the placeholder is dropped
    QStringList m_leftBehind;       // lines for what stays that should not
    QString m_report;
};
