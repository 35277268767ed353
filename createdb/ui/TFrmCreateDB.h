#pragma once

#include "createdb/DatabaseCreation.h"
#include "session/ui/SessionScreen.h"

#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <memory>

struct CreateDbInput;
class FirebirdTools;
class ProcessRun;
class QLabel;
class ScratchDatabase;
class ToolRun;
class QPushButton;
class TEdit;
class TMemo;
class TRadioGroup;

// "Create Firebird Database": composes, live, a CREATE DATABASE statement
// (after a gsec line when a named owner is to be added), every password shown
// as stars, and creates the database with Firebird's own isql and gsec from
// the folder the location file names, without an open connection. The tools
// and the server's work run beside the window, which says what runs and for
// how long, and whose Stop ends it.
class TFrmCreateDB : public SessionScreen {
    Q_OBJECT
public:
    explicit TFrmCreateDB(AppContext &context);
    ~TFrmCreateDB() override;

    // A creation is under way; the screen's inputs wait for its end.
    bool creating() const { return m_creation != nullptr; }
    // While a creation runs, a close stops it instead: the screen stays to say what came of it.
    void reject() override;

    TRadioGroup *RdoCreateDB;
    QLabel *LblOwner;
    TEdit *TxtOwner;
    QLabel *LblDBName;
    TEdit *TxtDBName;
    QPushButton *CmdDBBrowse;
    QLabel *LblPWD;
    TEdit *TxtPWD;
    QLabel *LblHost;
    TEdit *TxtHost;
    QLabel *LblPort;
    TEdit *TxtPort;
    QLabel *LblPgSize;
    TEdit *TxtPgSize;
    QLabel *LblAdminPW;
    TEdit *TxtAdminPW;
    TRadioGroup *RdoLocRem;
    QLabel *LblSQL;
    TMemo *MmoSQL;
    QPushButton *CmdCpyClip;
    QPushButton *CmdCreate;
    QLabel *LblRunning;  // what runs, and for how long
    QPushButton *CmdStop;

    // In the working folder, where the tools run; kept after each attempt.
    static inline const QString ScriptFile = QStringLiteral("CreateDB.sql");
    static inline const QString DialogFilter = QStringLiteral("Firebird Database (*.FBD);;All Files (*.*)");

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void ComposeCreateDB(const QString &Owner, const QString &Password, const QString &DBPath);
    // The edits and options as they stand now.
    CreateDbInput input() const;
    // What every change handler does: composes from the edits' current texts.
    void composeFromEdits();
    void TxtDBNameChange();
    void TxtOwnerChange();
    void TxtPgSizeChange();
    void TxtPWDChange();
    void TxtHostChange();
    void TxtPortChange();
    void RdoCreateDBClick();
    void RdoLocRemClick();
    void CmdDBBrowseClick();
    void CmdCpyClipClick();
    void CmdCreateClick();
    void CmdStopClick();

    bool namedOwner() const;
    bool remote() const;
    // False, after saying so, when the question was left without a folder.
    bool askForToolsFolder();
    void create(const FirebirdTools &tools, const CreationRequest &request);
    DatabaseCreation::Outcome perform(DatabaseCreation::Step step, const FirebirdTools &tools,
                                      const CreationRequest &request);
    // Runs the tool beside the window until it ends, the deadline passes or Stop is pressed.
    // input: what the tool reads on its input, never on its command line.
    ToolRun runTool(const QString &program, const QStringList &arguments, const QByteArray &input = {});
    // Work on the server, in a thread of its own; a DbError it throws is its failure.
    DatabaseCreation::Outcome onServer(const std::function<void()> &work);
    void showRunning(const QString &what);
    void showElapsed();
    // The inputs off while a creation runs, and back as they were after it.
    void lockInputs(bool locked);

    // What the file dialog last gave in this run; a cancel leaves it as it was.
    QString m_dialogFileName;

    DatabaseCreation *m_creation = nullptr;
    ProcessRun *m_tool = nullptr;           // the tool running now
    std::unique_ptr<ScratchDatabase> m_placeholder;
    QString m_running;                      // what runs now
    QElapsedTimer m_runningFor;
    QTimer m_tick;
    QList<QPair<QWidget *, bool>> m_lockedInputs;
};
