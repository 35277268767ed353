/*
 * Main menu: twelve image buttons in a three-column grid and two more in a row below, built from
 * static tables. Each button opens a screen by name through the AppContext, modally or not, except
 * the two entries with an empty screen name, which run handlers of their own. On show it clears
 * the session's pending SQL kind and administrator password. It then makes sure the isql folder is
 * known, asking for it on the first run and writing the location file. Last it reads the update
 * preference, creating the settings file with checks on when it is absent, and runs the update
 * check when the preference allows. On close the checkbox state is written back whenever
 * UpdateSettings::valueOnClose returns a value.
 */
#include "app/ui/TFrmMain.h"

#include "app/ui/UpdateFlow.h"
#include "app/UpdateSettings.h"
#include "createdb/IsqlLocationFile.h"
#include "kit/IniFile.h"
#include "kit/LineBreak.h"
#include "kit/ui/Images.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One menu entry: object name, caption, screen opened by name, whether it opens modally, and icon
// name.
struct MenuButton {
    const char *name;
    const char *caption;
    const char *screen; // empty: handled elsewhere
    bool modal;
    const char *image; // in the built-in button set
};

// Four rows of three: connection and schema, users and roles, grants, tables
// and database creation, then the tool folder, the session password and the
// object browser.
const MenuButton grid[] = {
    {"CmdOpenConn", "Open Connection", "TFrmOpen", true, "network-connect"},
    {"CmdAddRemoveIndexes", "Create/Remove Indexes", "TFrmIndexes", false, "view-sort-ascending"},
    {"CmdCreateRemoveFK", "Create/Remove Foriegn Keys", "TFrmFK", true, "insert-link"},
    {"CmdAddRemoveUsers", "Add/Remove Users", "TFrmAddRemUsers", false, "list-add-user"},
    {"CmdAddRemoveRoles", "Add/Remove Roles", "TFrmAddRemRoles", true, "user-group-new"},
    {"CmdAddRemoveFromRoles", "Add/Remove Users To/From Roles", "TFrmUserInRoles", true, "user-group-properties"},
    {"CmdGrantRevoke", "Grant/Revoke On Tables", "TFrmPermissions", true, "security-high"},
    {"CmdCreateTable", "Create/Delete Table", "TFrmTables", true, "insert-table"},
    {"CmdCreateDB", "Create Firebird Database", "TFrmCreateDB", true, "server-database"},
    {"CmdSetISQL", "Set Location of ISQL.EXE", "", true, "folder-script"},
    {"CmdSetSessionPW", "Set SYSDBA Password for This Session", "TFrmSysDBAPW", true, "dialog-password"},
    {"CmdShowTables", "Show DB Objects", "TFrmShowTbls", true, "view-list-tree"},
};

// The bottom row is laid out in one horizontal line. Its modal flags are not read: these buttons
// always open modally.
const MenuButton bottom[] = {
    {"CmdExeSQL", "Execute SQL Statement", "TFrmSQL", true, "system-run"},
    {"CmdExit", "Exit Program", "", true, "application-exit"},
};

}

TFrmMain::TFrmMain(AppContext &context)
    : SessionScreen(context, QStringLiteral("TFrmMain"), QStringLiteral("Main Menu"))
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    ChkUpdates = make<QCheckBox>(QStringLiteral("ChkUpdates"), QStringLiteral("Check for Updates on Start"));
    ChkUpdates->setChecked(true);
    auto *CmdAbout = makeButton(QStringLiteral("CmdAbout"), QStringLiteral("About"));
    auto *CmdJournal = makeButton(QStringLiteral("CmdJournal"), QStringLiteral("Journal"));
    top->addWidget(ChkUpdates);
    top->addStretch();
    top->addWidget(CmdJournal);
    top->addWidget(CmdAbout);
    layout->addLayout(top);
    on(CmdAbout, &QPushButton::clicked, [this] { openScreen(QStringLiteral("TFrmAbout"), true); });
    on(CmdJournal, &QPushButton::clicked, [this] { openScreen(QStringLiteral("TFrmJournal"), true); });

    auto *buttons = new QGridLayout;
    int index = 0;
    for (const MenuButton &entry : grid) {
        QToolButton *button = imageButton(QString::fromLatin1(entry.name), QString::fromLatin1(entry.caption),
                                          QString::fromLatin1(entry.image));
        // Row and column come from the position in the table. Entry 4 ("Add/Remove Roles") gives 4
        // / 3 = 1 and 4 % 3 = 1, so it sits at row 1, column 1.
        buttons->addWidget(button, index / 3, index % 3);
        // Each lambda captures its own copy of the target name and the modal flag, so every button
        // keeps its own screen once the loop has moved on.
        const QString target = QString::fromLatin1(entry.screen);
        const bool modal = entry.modal;
        // In the grid only the isql location entry has no screen name. It needs CmdSetISQLClick,
        // which also writes the location file afterwards.
        if (target.isEmpty())
            on(button, &QToolButton::clicked, [this] { CmdSetISQLClick(); });
        else
            on(button, &QToolButton::clicked, [this, target, modal] { openScreen(target, modal); });
        ++index;
    }
    layout->addLayout(buttons);

    auto *lower = new QHBoxLayout;
    for (const MenuButton &entry : bottom) {
        QToolButton *button = imageButton(QString::fromLatin1(entry.name), QString::fromLatin1(entry.caption),
                                          QString::fromLatin1(entry.image));
        lower->addWidget(button);
        const QString target = QString::fromLatin1(entry.screen);
        // In the bottom row the only entry without a screen name is Exit.
        if (target.isEmpty())
            on(button, &QToolButton::clicked, [this] { CmdExitClick(); });
        else
            on(button, &QToolButton::clicked, [this, target] { openScreen(target, true); });
    }
    layout->addLayout(lower);
}

QToolButton *TFrmMain::imageButton(const QString &name, const QString &caption, const QString &image)
{
    auto *button = make<QToolButton>(name);
    button->setText(caption);
    button->setIcon(Images::button(image));
    button->setIconSize(QSize(Images::ButtonSize, Images::ButtonSize));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The minimum size together with the Expanding policy lets the buttons share any extra window
    // space while never shrinking below 190 by 84.
    button->setMinimumSize(190, 84);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return button;
}

void TFrmMain::openScreen(const QString &name, bool modal)
{
    // CmdSetISQLClick and FormShow read the session right after this call, so they rely on
    // showModal returning only once the screen has closed.
    if (modal)
        context().showModal(name);
    else
        context().showModeless(name);
}

void TFrmMain::keyPressEvent(QKeyEvent *event)
{
    // Escape is marked ignored and Screen's handler is skipped, so its own Escape handling never
    // runs here. Every other key goes on to Screen::keyPressEvent.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    Screen::keyPressEvent(event);
}

void TFrmMain::CmdSetISQLClick()
{
    openScreen(QStringLiteral("TFrmisqlLocation"), true);
    // A closed screen keeps the folder known before, which is written again.
    if (session().IsqlFolder.isEmpty()) {
        // The location screen leaves IsqlFolder empty when its dialog is cancelled before any file
        // was ever chosen. The location file is then left as it was.
        messages().showMessage(QStringLiteral("Must select the ISQL.EXE file!!") + LineBreak
                               + QStringLiteral("Nothing has been changed."));
        return;
    }
    IsqlLocationFile().writeFolder(session().IsqlFolder);
}

void TFrmMain::CmdExitClick()
{
    close();
}

void TFrmMain::FormShow()
{
    // Each showing of the main menu forgets the password set through TFrmSysDBAPW and any pending
    // SQL kind.
    session().PendingSQLKind.clear();
    session().SysdbaPassword.clear();
    const IsqlLocationFile location;
    // Only the existence of the location file decides whether this is the first run.
    if (!location.exists()) {
        // The first run asks for the tools' folder and does nothing more.
        openScreen(QStringLiteral("TFrmisqlLocation"), true);
        if (session().IsqlFolder.isEmpty())
            messages().showMessage(QStringLiteral("Must select the ISQL.EXE file!!"));
        else
            location.writeFolder(session().IsqlFolder);
        // A settings file made before the first start (the launcher's) holds
        // the preference, which closing would otherwise set to the box's default.
        showStoredPreference();
        return;
    }
    // An empty file throws here, so the settings wait for the next start.
    session().IsqlFolder = location.readFolder();
    readPreferenceAndCheck();
}

bool TFrmMain::showStoredPreference()
{
    // Without a settings file the box keeps its default (checked), and readPreferenceAndCheck
    // creates the file.
    if (!QFileInfo::exists(UpdateSettings::FileName))
        return false;
    const IniFile settings(UpdateSettings::FileName);
    // checksOnStart turns the stored string into on or off.
    ChkUpdates->setChecked(
        UpdateSettings::checksOnStart(settings.readString(UpdateSettings::Section, UpdateSettings::CheckUpdateKey)));
    return true;
}

void TFrmMain::readPreferenceAndCheck()
{
    // A stored preference that is off returns here without any fetch. A missing file is created
    // with "1", and the check then runs, so a start without settings always checks.
    if (showStoredPreference()) {
        if (!ChkUpdates->isChecked())
            return;
    } else {
        // Fails, naming the file, when the Settings folder is missing.
        IniFile settings(UpdateSettings::FileName);
        settings.writeString(UpdateSettings::Section, UpdateSettings::CheckUpdateKey, QStringLiteral("1"));
        settings.flush();
    }
    UpdateFlow update(context());
    if (update.UpdateAvailable())
        update.offerUpgrade();
}

void TFrmMain::FormClose()
{
    IniFile settings(UpdateSettings::FileName);
    const QString value = UpdateSettings::valueOnClose(
        ChkUpdates->isChecked(), settings.readString(UpdateSettings::Section, UpdateSettings::CheckUpdateKey));
    // An empty value from valueOnClose leaves the settings file untouched; otherwise the new value
    // is written and flushed.
    if (value.isEmpty())
        return;
    settings.writeString(UpdateSettings::Section, UpdateSettings::CheckUpdateKey, value);
    settings.flush();
}
