#include "app/TerminationSignals.h"
#include "app/ui/Screens.h"
#include "app/ui/ScreenTour.h"
#include "app/ui/TFrmMain.h"
#include "journal/ChangeJournal.h"
#include "kit/LineBreak.h"
#include "kit/ui/GuardedApplication.h"
#include "kit/ui/Images.h"
#include "session/DemoDatabase.h"
#include "session/ui/AppContext.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <exception>
#include <memory>

int main(int argc, char *argv[])
{
    // Sets up the working folder for trying the program (run.sh does this on
    // first run): no window, and the Settings folder must already exist.
    if (argc == 2 && qstrcmp(argv[1], "--make-demo") == 0) {
        QCoreApplication setUp(argc, argv);
        try {
            DemoDatabase::setUpFolder(QDir::currentPath());
        } catch (const std::exception &error) {
            std::fprintf(stderr, "kelvane: demo set-up failed: %s\n", error.what());
            return 1;
        }
        return 0;
    }

    // Pictures of every screen for the documentation, into a folder that exists.
    QString screenshots;
    if (argc == 3 && qstrcmp(argv[1], "--screenshots") == 0) {
        screenshots = QString::fromLocal8Bit(argv[2]);
        if (!QFileInfo(screenshots).isDir()) {
            std::fprintf(stderr, "kelvane: no folder %s\n", argv[2]);
            return 1;
        }
    }

    // Before the application object and any database: see TerminationSignals.
    TerminationSignals endSignals;
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvane"));
    QApplication::setWindowIcon(Images::program());
    // Lets the desktop match the windows to the installed desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("kelvane"));
    // The main menu's close ends the program, even with a non-modal screen open.
    QApplication::setQuitOnLastWindowClosed(false);

    int code = 0;
    {
        AppContext context;
        ChangeJournal journal(workingFolderJournalPath());
        journal.writeFailed = [&context](const QString &why) {
            context.messages->showError(QStringLiteral("The change was committed, but the journal could not keep it:")
                                        + LineBreak + why);
        };
        context.journal = &journal;
        std::unique_ptr<ScreenTour> tour;
        if (!screenshots.isEmpty())
            tour = std::make_unique<ScreenTour>(context, screenshots);
        app.setMessageSink(context.messages);
        Screens screens(context);
        QObject::connect(&screens.main(), &QDialog::finished, &app, &QApplication::quit);
        screens.main().show();
        if (tour)
            tour->start(screens);
        code = app.exec();
        app.setMessageSink(nullptr);
        // The screens go first (a running statement is stopped), then the
        // session: its transaction rolled back, its connection closed.
    }
    return endSignals.finish(code);
}
