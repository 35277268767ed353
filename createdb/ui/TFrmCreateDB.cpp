/*
 * The Create Database screen. It shows a proposed isql script that is recomposed from the edits at
 * each change, and on Create it writes that script to an owner-only file and drives a
 * DatabaseCreation through its steps. create() loops over next(), perform() and done() until Done,
 * with the inputs locked and only Stop and the running line left live. perform() carries out each
 * step with local files, gsec or isql runs, or work on the server waited on through WaitBeside.
 * m_creation, m_tool and m_placeholder are held only while a creation runs.
 */
#include "createdb/ui/TFrmCreateDB.h"

#include "createdb/CreateDbEdits.h"
#include "createdb/CreateDbMessages.h"
#include "createdb/CreateDbStatements.h"
#include "createdb/DatabaseProbe.h"
#include "createdb/FirebirdTools.h"
#include "createdb/IsqlLocationFile.h"
#include "createdb/ScratchDatabase.h"
#include "createdb/ToolRun.h"
#include "createdb/ui/WaitBeside.h"
#include "kit/PrivateFile.h"
#include "kit/ui/TEdit.h"
#include "kit/ui/TMemo.h"
#include "kit/ui/TRadioGroup.h"
#include "session/DbError.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using namespace CreateDbMessages;
using Step = DatabaseCreation::Step;
using Outcome = DatabaseCreation::Outcome;

namespace {

// These are the radio items' texts. namedOwner() and remote() compare the selected text against
// them, so an item's text and those comparisons change together.
const QString AdministratorOption = QStringLiteral("Create Database for Administrator");
const QString NamedOwnerOption = QStringLiteral("Create Database With Named Owner");
const QString LocalOption = QStringLiteral("Local Connection");
const QString RemoteOption = QStringLiteral("Remote Connection");

}

TFrmCreateDB::TFrmCreateDB(AppContext &context)
    : SessionScreen(context, QStringLiteral("TFrmCreateDB"), QStringLiteral("Create Firebird Database"))
{
    RdoCreateDB = make<TRadioGroup>(QStringLiteral("RdoCreateDB"), QStringLiteral("Choose an option"),
                                    QStringList{AdministratorOption, NamedOwnerOption});
    LblOwner = makeLabel(QStringLiteral("LblOwner"), QStringLiteral("Database Owner"));
    TxtOwner = make<TEdit>(QStringLiteral("TxtOwner"));
    LblDBName = makeLabel(QStringLiteral("LblDBName"), QStringLiteral("Path/Name for Database"));
    TxtDBName = make<TEdit>(QStringLiteral("TxtDBName"));
    CmdDBBrowse = makeButton(QStringLiteral("CmdDBBrowse"), QStringLiteral("Browse"));
    LblPWD = makeLabel(QStringLiteral("LblPWD"), QStringLiteral("Password"));
    TxtPWD = make<TEdit>(QStringLiteral("TxtPWD"));
    TxtPWD->setMasked();
    LblHost = makeLabel(QStringLiteral("LblHost"), QStringLiteral("Host Name (default localhost)"));
    TxtHost = make<TEdit>(QStringLiteral("TxtHost"));
    LblPort = makeLabel(QStringLiteral("LblPort"), QStringLiteral("Port/Alias (default 3050)"));
    TxtPort = make<TEdit>(QStringLiteral("TxtPort"));
    LblPgSize = makeLabel(QStringLiteral("LblPgSize"), QStringLiteral("Page Size (default 8192)"));
    TxtPgSize = make<TEdit>(QStringLiteral("TxtPgSize"));
    LblAdminPW = makeLabel(QStringLiteral("LblAdminPW"), QStringLiteral("Administration Password (SYSDBA)"));
    TxtAdminPW = make<TEdit>(QStringLiteral("TxtAdminPW"));
    TxtAdminPW->setMasked();
    RdoLocRem = make<TRadioGroup>(QStringLiteral("RdoLocRem"), QStringLiteral("Choose an option"),
                                  QStringList{LocalOption, RemoteOption});
    // Local is picked from the start, so remote() is false and Host and Port stay disabled until
    // Remote is chosen.
    RdoLocRem->setItemIndex(0);
    LblSQL = makeLabel(QStringLiteral("LblSQL"), QStringLiteral("Proposed ISQL command line"));
    MmoSQL = make<TMemo>(QStringLiteral("MmoSQL"));
    MmoSQL->setEnabled(false); // display only
    CmdCpyClip = makeButton(QStringLiteral("CmdCpyClip"), QStringLiteral("Copy Probosed Command Line to Clipboard"));
    CmdCreate = makeButton(QStringLiteral("CmdCreate"), QStringLiteral("Create Firebird Database"));
    LblRunning = makeLabel(QStringLiteral("LblRunning"), QString());
    CmdStop = makeButton(QStringLiteral("CmdStop"), QStringLiteral("Stop"));
    CmdStop->setEnabled(false);
    // These stay off until choosing an option, a change in the edits or a composition that allows
    // creating turns them on.
    for (QWidget *control : {static_cast<QWidget *>(TxtOwner), static_cast<QWidget *>(TxtDBName),
                             static_cast<QWidget *>(TxtHost), static_cast<QWidget *>(TxtPort),
                             static_cast<QWidget *>(TxtAdminPW), static_cast<QWidget *>(CmdCreate)})
        control->setEnabled(false);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setVerticalSpacing(4);
    grid->addWidget(RdoCreateDB, 0, 0, 1, 2);
    grid->addWidget(RdoLocRem, 0, 2, 1, 2);
    int row = 1;
    // Each pair puts two labels on one row and their controls on the row below, advancing row by
    // two. Owner and Host take rows 1–2, Password and Port rows 3–4, and the administration
    // password and page size rows 5–6.
    const auto pair = [&](QLabel *leftLabel, QWidget *left, QLabel *rightLabel, QWidget *right) {
        grid->addWidget(leftLabel, row, 0, 1, 2);
        grid->addWidget(rightLabel, row++, 2, 1, 2);
        grid->addWidget(left, row, 0, 1, 2);
        grid->addWidget(right, row++, 2, 1, 2);
    };
    pair(LblOwner, TxtOwner, LblHost, TxtHost);
    pair(LblPWD, TxtPWD, LblPort, TxtPort);
    pair(LblAdminPW, TxtAdminPW, LblPgSize, TxtPgSize);
    grid->addWidget(LblDBName, row++, 0, 1, 4);
    grid->addWidget(TxtDBName, row, 0, 1, 3);
    grid->addWidget(CmdDBBrowse, row++, 3);
    grid->addWidget(LblSQL, row++, 0, 1, 4);
    grid->addWidget(MmoSQL, row++, 0, 1, 4);
    grid->addWidget(CmdCpyClip, row, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(CmdCreate, row++, 2, 1, 2, Qt::AlignRight);
    grid->addWidget(LblRunning, row, 0, 1, 3);
    grid->addWidget(CmdStop, row, 3, Qt::AlignRight);
    // After the pairs, row ends at 12, the running line's row. So row - 2 is 10, the memo's row,
    // which takes any extra height.
    grid->setRowStretch(row - 2, 1);
    resize(620, 550);

    on(RdoCreateDB, &TRadioGroup::Change, [this] { RdoCreateDBClick(); });
    on(RdoLocRem, &TRadioGroup::Change, [this] { RdoLocRemClick(); });
    on(TxtDBName, &TEdit::Change, [this] { TxtDBNameChange(); });
    on(TxtOwner, &TEdit::Change, [this] { TxtOwnerChange(); });
    on(TxtPgSize, &TEdit::Change, [this] { TxtPgSizeChange(); });
    on(TxtPWD, &TEdit::Change, [this] { TxtPWDChange(); });
    // Both password edits share one handler because either one can change the composed text.
    on(TxtAdminPW, &TEdit::Change, [this] { TxtPWDChange(); });
    on(TxtHost, &TEdit::Change, [this] { TxtHostChange(); });
    on(TxtPort, &TEdit::Change, [this] { TxtPortChange(); });
    on(CmdDBBrowse, &QPushButton::clicked, [this] { CmdDBBrowseClick(); });
    on(CmdCpyClip, &QPushButton::clicked, [this] { CmdCpyClipClick(); });
    on(CmdCreate, &QPushButton::clicked, [this] { CmdCreateClick(); });
    on(CmdStop, &QPushButton::clicked, [this] { CmdStopClick(); });
    // Refreshes the elapsed time four times a second while something runs. showRunning starts and
    // stops this timer.
    m_tick.setInterval(250);
    connect(&m_tick, &QTimer::timeout, this, [this] { showElapsed(); });
}

TFrmCreateDB::~TFrmCreateDB() = default;

bool TFrmCreateDB::namedOwner() const
{
    // The choice is known only by the selected text. With no item picked, this is false.
    return RdoCreateDB->selectedText() == NamedOwnerOption;
}

bool TFrmCreateDB::remote() const
{
    return RdoLocRem->selectedText() == RemoteOption;
}

// Composes from the owner, password and path exactly as the edits hold them now.
void TFrmCreateDB::composeFromEdits()
{
    ComposeCreateDB(TxtOwner->text(), TxtPWD->text(), TxtDBName->text());
}

void TFrmCreateDB::TxtDBNameChange() { composeFromEdits(); }
void TFrmCreateDB::TxtOwnerChange() { composeFromEdits(); }
void TFrmCreateDB::TxtPgSizeChange() { composeFromEdits(); }
void TFrmCreateDB::TxtPWDChange() { composeFromEdits(); }
// Host and port count only for a remote connection, so changes to them while Local is picked do
// not recompose.
void TFrmCreateDB::TxtHostChange() { if (remote()) composeFromEdits(); }
void TFrmCreateDB::TxtPortChange() { if (remote()) composeFromEdits(); }

// Takes each edit's text as it stands, untrimmed. CmdCreateClick tidies them through
// editsAtCreate.
CreateDbInput TFrmCreateDB::input() const
{
    CreateDbInput input;
    input.namedOwner = namedOwner();
    input.remote = remote();
    input.owner = TxtOwner->text();
    input.password = TxtPWD->text();
    input.dbPath = TxtDBName->text();
    input.host = TxtHost->text();
    input.port = TxtPort->text();
    input.pageSize = TxtPgSize->text();
    input.adminPassword = TxtAdminPW->text();
    return input;
}

// The three arguments replace those edits in a fresh input(), and everything else comes from the
// screen. Create is enabled exactly when the composition says a database can be made.
void TFrmCreateDB::ComposeCreateDB(const QString &Owner, const QString &Password, const QString &DBPath)
{
    CreateDbInput edits = input();
    edits.owner = Owner;
    edits.password = Password;
    edits.dbPath = DBPath;
    const CreateDbComposition composed = composeCreateDb(edits);
    CmdCreate->setEnabled(composed.canCreate);
    MmoSQL->setText(composed.text);
}

void TFrmCreateDB::RdoCreateDBClick()
{
    TxtDBName->setEnabled(true);
    // An index below zero means no option is picked, as FormShow leaves it. The path is still
    // enabled, but the owner fields are left as they are.
    if (RdoCreateDB->ItemIndex() < 0)
        return;
    // ownerEditsFor decides, from the option, what the owner edit shows, whether it and the
    // administration password can be edited, and which owner to keep aside in the session.
    const OwnerEdits edits = ownerEditsFor(namedOwner(), TxtOwner->text(), session().SavedOwner);
    // Kept aside first: setting the owner recomposes at once.
    session().SavedOwner = edits.savedOwner;
    TxtOwner->setEnabled(edits.ownerEnabled);
    TxtOwner->setText(edits.owner);
    TxtAdminPW->setEnabled(edits.adminPasswordEnabled);
}

void TFrmCreateDB::RdoLocRemClick()
{
    TxtHost->setEnabled(remote());
    TxtPort->setEnabled(remote());
    composeFromEdits();
}

// Each showing starts from a blank owner and path, no option picked, and the administration
// password remembered in the session.
void TFrmCreateDB::FormShow()
{
    TxtHost->setEnabled(false);
    TxtPort->setEnabled(false);
    TxtAdminPW->setText(session().SysdbaPassword);
    TxtAdminPW->setEnabled(false);
    bool toolsKnown = true;
    try {
        // Only whether the folder can be read matters here; Create reads it again itself.
        IsqlLocationFile().readFolder();
    } catch (const IsqlLocationError &) {
        toolsKnown = askForToolsFolder();
    }
    TxtOwner->setText(QString());
    TxtOwner->setEnabled(false);
    TxtDBName->setText(QString());
    TxtDBName->setEnabled(false);
    RdoCreateDB->setItemIndex(-1);
    CmdCreate->setEnabled(false);
    // Nothing can be created without the tools. Queued: a modal screen
    // closed while it is being shown would go on waiting, hidden.
    if (!toolsKnown)
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

// The folder picked on the modal screen is read back from session().IsqlFolder, and an empty value
// means none was picked. A picked folder is written to the location file for later runs.
bool TFrmCreateDB::askForToolsFolder()
{
    messages().showMessage(isqlNotFound());
    context().showModal(QStringLiteral("TFrmisqlLocation"));
    if (session().IsqlFolder.isEmpty()) {
        messages().showMessage(mustSelectIsql());
        return false;
    }
    IsqlLocationFile().writeFolder(session().IsqlFolder);
    return true;
}

// The next showing starts with Local picked and no administration password typed.
void TFrmCreateDB::FormClose()
{
    RdoLocRem->setItemIndex(0);
    TxtAdminPW->setText(QString());
}

// While a creation runs, closing asks it to stop instead. The screen stays open until create() has
// ended.
void TFrmCreateDB::reject()
{
    if (creating())
        CmdStopClick();
    else
        Screen::reject();
}

void TFrmCreateDB::CmdDBBrowseClick()
{
    // m_dialogFileName keeps the last file chosen here, and a cancelled dialog puts it back into
    // the edit. For example, after choosing a.fdb and then typing b.fdb, Browse followed by Cancel
    // shows a.fdb again.
    const QString chosen = context().files->saveFileName(this, LblDBName->text(), DialogFilter);
    if (!chosen.isEmpty())
        m_dialogFileName = chosen;
    TxtDBName->setText(m_dialogFileName);
}

void TFrmCreateDB::CmdCpyClipClick()
{
    // The whole text is selected so the user sees what went to the clipboard.
    MmoSQL->selectAll();
    context().clipboard->setText(MmoSQL->Text());
}

void TFrmCreateDB::CmdCreateClick()
{
    // Each real change recomposes the text from the edits as they now stand.
    const CreateDbInput edits = editsAtCreate(input());
    // Setting the tidied texts fires each edit's Change, so from here the memo and input() hold
    // the tidied values.
    TxtDBName->setText(edits.dbPath);
    TxtOwner->setText(edits.owner);
    TxtHost->setText(edits.host);
    TxtPort->setText(edits.port);
    TxtPgSize->setText(edits.pageSize);

    // If the folder can no longer be read, IsqlLocationError is thrown before anything is written
    // or begun.
    const FirebirdTools tools(IsqlLocationFile().readFolder());
    // The shown text with the password as typed, composed from the same edits.
    PrivateFile::write(ScriptFile, composeCreateDb(input()).script.toLocal8Bit());
    create(tools, creationRequest(input(), tools));
}

// Outside a creation there is nothing to stop. Inside one, no further step that makes anything
// begins, and a running tool is stopped as well; work on the server is left to end by itself.
void TFrmCreateDB::CmdStopClick()
{
    if (!m_creation)
        return;
    m_creation->stop();
    CmdStop->setEnabled(false);
    if (m_tool)
        m_tool->stop();
}

// The creation lives in this frame. m_creation points at it only while the loop runs, for
// perform(), runTool(), onServer() and CmdStopClick().
void TFrmCreateDB::create(const FirebirdTools &tools, const CreationRequest &request)
{
    DatabaseCreation creation(request);
    m_creation = &creation;
    lockInputs(true);
    try {
        // The step that next() names is performed, and its outcome goes back to done(), until the
        // creation reaches Done.
        while (creation.next() != Step::Done)
            creation.done(perform(creation.next(), tools, request));
    } catch (...) {
        // If a step throws, a placeholder still held is dropped through its destructor, and the
        // screen is unlocked before the exception passes on.
        m_placeholder.reset();
        m_creation = nullptr;
        lockInputs(false);
        throw;
    }
    m_creation = nullptr;
    lockInputs(false);
    // The report is always shown. When it says the administration password is missing, focus moves
    // to that edit.
    messages().showMessage(creation.report());
    if (creation.wantsAdminPassword())
        TxtAdminPW->setFocus();
}

// Performs one step and returns what came of it. Steps that only record something return an empty
// Outcome: no failure and not found.
Outcome TFrmCreateDB::perform(Step step, const FirebirdTools &tools, const CreationRequest &request)
{
    // gsec reaches a remote server's users through this address; for a local connection it stays
    // empty.
    const QString securityDatabase = request.remote ? securityDatabaseAddress(request.host, request.port) : QString();
    const QString administrator = QStringLiteral("SYSDBA");
    Outcome outcome;
    switch (step) {
    case Step::CheckNoFile:
    case Step::CheckFileMade:
        // One check serves both steps. Before isql, found means the path is taken; after isql,
        // found means isql left a file.
        outcome.found = QFileInfo::exists(request.path);
        break;
    case Step::TakeAdminPassword:
        // This replaces the password remembered in the session, which FormShow puts back into the
        // edit the next time the screen is shown.
        session().SysdbaPassword = request.adminPassword;
        break;
    case Step::CheckFileCanBeMade:
        outcome.failure = fileCreationError(request.path);
        break;
    case Step::CheckNoDatabase: {
        std::optional<DbError> error;
        // The open runs inside onServer so the wait can be watched. Its DbError is kept rather
        // than thrown, so how the wait went and why the open failed both reach existenceOutcome.
        const QString password = m_creation->administratorPassword();
        const Outcome waited =
            onServer([&] { error = databaseOpenError(request.host, request.port, request.path, administrator, password); });
        outcome = DatabaseCreation::existenceOutcome(waited, error ? error->text() : QString());
        break;
    }
    case Step::MakePlaceholder: {
        const QString password = m_creation->administratorPassword();
        outcome = onServer([&] {
            // Kept in m_placeholder so that GrantCreate can use its attachment and DropPlaceholder
            // can drop it. A DbError here becomes the step's failure.
            m_placeholder = std::make_unique<ScratchDatabase>(request.host, request.port, request.path, password);
        });
        break;
    }
    case Step::ListOwner: {
        // The administrator's password reaches gsec in a file of its own, removed with it.
        const PasswordFile passwordFile(request.adminPassword);
        outcome = DatabaseCreation::listingOutcome(
            runTool(tools.gsec(), gsecDisplayArguments(passwordFile.path(), securityDatabase, request.owner)),
            request.owner);
        break;
    }
    case Step::AddOwner: {
        const PasswordFile passwordFile(request.adminPassword);
        // The owner's password goes to gsec's input, out of the process list.
        outcome = DatabaseCreation::toolOutcome(runTool(tools.gsec(),
                                                        gsecSessionArguments(passwordFile.path(), securityDatabase),
                                                        gsecAddCommands(request.owner, request.ownerPassword)));
        break;
    }
    case Step::GrantCreate:
        // Uses the attachment that MakePlaceholder opened; a DbError from the statement becomes
        // the failure.
        outcome = onServer([&] { m_placeholder->connection().ExecuteDirect(grantCreateDatabaseStatement(request.owner)); });
        break;
    case Step::DropPlaceholder:
        // drop() marks the placeholder as dropped before asking the server, so reset() does not
        // try again even when the server kept it and the failure is reported.
        outcome = onServer([&] { m_placeholder->drop(); });
        m_placeholder.reset();
        break;
    case Step::RunIsql:
        // isql reads the script that CmdCreateClick wrote, named by -i.
        outcome = DatabaseCreation::toolOutcome(runTool(tools.isql(), {QStringLiteral("-i"), ScriptFile}));
        break;
    case Step::RemoveFile: {
        // Removes what an unfinished isql left; on failure, the file system's reason is the step's
        // failure.
        QFile file(request.path);
        if (!file.remove())
            outcome.failure = file.errorString();
        break;
    }
    case Step::CheckOwnerOpens: {
        std::optional<DbError> error;
        outcome = onServer([&] {
            // The new database is opened as its owner with the owner's typed password; a failure
            // says why it does not open.
            error = databaseOpenError(request.host, request.port, request.path, request.owner, request.ownerPassword);
        });
        if (error)
            outcome.failure = error->text();
        break;
    }
    case Step::Done:
        break;
    }
    return outcome;
}

// The tool gets the common deadline. It is kept in m_tool so Stop can end it, and its name is
// shown with a running time until it ends.
ToolRun TFrmCreateDB::runTool(const QString &program, const QStringList &arguments, const QByteArray &input)
{
    const std::unique_ptr<ProcessRun> run = context().processes->start(program, arguments, ToolRun::TimeoutMs, input);
    m_tool = run.get();
    showRunning(runningTool(program));
    const bool waited = WaitBeside::forRun(*run);
    m_tool = nullptr;
    showRunning(QString());
    if (!waited)
        m_creation->stop(); // the program is ending
    // A tool that was given input counts as reading commands, so any output besides its chatter
    // makes its run fail.
    return ToolRun(program, run->result(), !input.isEmpty());
}

// A DbError thrown by the work becomes the failure; any other exception passes up to create().
Outcome TFrmCreateDB::onServer(const std::function<void()> &work)
{
    showRunning(waitingForServer(TxtHost->text()));
    Outcome outcome;
    try {
        if (!WaitBeside::forWork(work))
            m_creation->stop(); // the program is ending
    } catch (const DbError &error) {
        outcome.failure = error.text();
    }
    showRunning(QString());
    return outcome;
}

// Each change restarts the clock, so the time shown is for the current tool or wait. An empty text
// stops the timer.
void TFrmCreateDB::showRunning(const QString &what)
{
    m_running = what;
    m_runningFor.start();
    if (what.isEmpty())
        m_tick.stop();
    else
        m_tick.start();
    showElapsed();
}

void TFrmCreateDB::showElapsed()
{
    LblRunning->setText(runningLine(m_running, m_runningFor.elapsed()));
}

// Locking records each direct child widget's enabled state and disables it, sparing Stop and the
// running line. Unlocking restores those states, so controls that were disabled before stay
// disabled.
void TFrmCreateDB::lockInputs(bool locked)
{
    if (locked) {
        m_lockedInputs.clear();
        for (QWidget *input : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (input == CmdStop || input == LblRunning)
                continue;
            m_lockedInputs.append({input, input->isEnabled()});
            input->setEnabled(false);
        }
    } else {
        for (const auto &[input, enabled] : std::as_const(m_lockedInputs))
            input->setEnabled(enabled);
        m_lockedInputs.clear();
    }
    // Stop is enabled only while the inputs are locked.
    CmdStop->setEnabled(locked);
}
