#include "app/ui/ScreenTour.h"

#include "app/ui/Screens.h"
#include "app/ui/TFrmMain.h"
#include "browse/ObjectStatements.h"
#include "kit/LineBreak.h"
#include "kit/ui/Screen.h"
#include "kit/ui/TEdit.h"
#include "kit/ui/TRadioGroup.h"
#include "session/DbError.h"
#include "session/DemoDatabase.h"
#include "session/ui/AppContext.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QRadioButton>
#include <QStyleHints>
#include <QTimer>
#include <cstdio>

namespace {

// Lets the screen lay itself out and load what it shows.
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void print(const char *kind, const QString &text)
{
    QString flat = text;
    flat.replace(LineBreak, QStringLiteral(" / "));
    std::fprintf(stderr, "kelvane: %s: %s\n", kind, qPrintable(flat));
}

// Below this a picture shows no screen worth the name.
constexpr int MinimumWidth = 200;
constexpr int MinimumHeight = 100;

// Why the picture of the screen would show nothing; empty when it shows something.
QString blankReason(Screen &screen, const QPixmap &picture)
{
    if (picture.width() < MinimumWidth || picture.height() < MinimumHeight)
        return QStringLiteral("its picture is %1x%2, smaller than %3x%4")
            .arg(picture.width())
            .arg(picture.height())
            .arg(MinimumWidth)
            .arg(MinimumHeight);
    bool control = false;
    for (QWidget *child : screen.findChildren<QWidget *>()) {
        if (child->objectName() != QLatin1String("JvImg") && child->isVisibleTo(&screen)) {
            control = true;
            break;
        }
    }
    if (!control)
        return QStringLiteral("it shows no control");
    const QImage image = picture.toImage();
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != first)
                return QString();
        }
    }
    return QStringLiteral("its picture is a single colour");
}

// A control of the screen by name; null, after saying so, when there is none.
template <typename Control> Control *child(Screen &screen, const char *name)
{
    auto *control = screen.findChild<Control *>(QLatin1String(name));
    if (!control)
        print("error", QStringLiteral("%1 has no %2").arg(screen.objectName(), QLatin1String(name)));
    return control;
}

}

void ScreenTour::PrintedMessages::showMessage(const QString &text)
{
    print("message", text);
}

void ScreenTour::PrintedMessages::showError(const QString &text)
{
    print("error", text);
}

ScreenTour::ScreenTour(AppContext &context, const QString &folder)
    : m_context(context), m_folder(folder), m_oldMessages(context.messages), m_oldShower(context.shower)
{
    context.messages = &m_messages;
    context.shower = &m_shower;
    // A steady text cursor, so that a picture taken again comes out the same.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
}

ScreenTour::~ScreenTour()
{
    m_context.messages = m_oldMessages;
    m_context.shower = m_oldShower;
}

void ScreenTour::start(Screens &screens)
{
    QTimer::singleShot(0, [this, &screens] { run(screens); });
}

void ScreenTour::run(Screens &screens)
{
    settle(300);
    bool saved = save(screens.main());
    for (const auto &screen : screens.all()) {
        if (screen.get() == &screens.main())
            continue;
        prepare(*screen);
        screen->show();
        settle(400);
        const bool filled = fillIn(*screen);
        const bool demo = screen->objectName() == QLatin1String("TFrmOpen") && pickDemo(*screen);
        saved = save(*screen) && filled && saved;
        if (demo) {
            if (auto *finish = screen->findChild<QAbstractButton *>(QStringLiteral("CmdFinish")))
                finish->click();
            m_connected = m_context.session.connectionOpen();
        }
        screen->hide();
        settle(50);
    }
    QCoreApplication::exit(saved ? 0 : 1);
}

void ScreenTour::prepare(Screen &screen)
{
    Session &session = m_context.session;
    // The permission viewers close the connection behind them; a user would
    // open it again before the next task.
    if (m_connected && !session.connectionOpen()) {
        try {
            session.SessionConnection->Open();
        } catch (const DbError &error) {
            print("error", error.text());
        }
    }
    const QString name = screen.objectName();
    if (name == QLatin1String("TFrmRolesForUser")) {
        session.SelectedName = QStringLiteral("MARY");
        session.RoleViewMode = QStringLiteral("USER");
    } else if (name == QLatin1String("TFrmUserPerm")) {
        session.SelectedName = QStringLiteral("CLERK");
        session.PermViewMode = QStringLiteral("USER");
    } else if (name == QLatin1String("TFrmTblPerm")) {
        session.SelectedName = QStringLiteral("CLERK");
        session.SelectedTable = QStringLiteral("ORDERS");
        session.PermViewMode = QStringLiteral("USER");
    } else if (name == QLatin1String("TFrmTbl4Role")) {
        session.SelectedName = QStringLiteral("CLERK");
    } else if (name == QLatin1String("TFrmSQL")) {
        session.PendingSQLKind = QStringLiteral("TB");
        session.PendingSQL = objects::tableStatement(QStringLiteral("ORDERS"));
    }
}

// What a user would have typed before the picture; runs once the screen is
// shown. False when a control to fill in is missing.
bool ScreenTour::fillIn(Screen &screen)
{
    if (screen.objectName() == QLatin1String("TFrmEffectivePerm")) {
        // Who may do what on a table that a role, a user and the owner reach.
        QRadioButton *onTable = nullptr;
        for (auto *option : screen.findChildren<QRadioButton *>())
            if (option->text() == QLatin1String("On a Table"))
                onTable = option;
        if (onTable)
            onTable->click();
        settle(100);
        // Without the demo (the installed program's first start) there is no
        // table to pick, and the screen is taken as it stands.
        if (m_connected)
            choose(screen, "CmbTable", QStringLiteral("ORDER_TOTALS"));
        settle(100);
        return onTable && screen.findChild<QComboBox *>(QStringLiteral("CmbTable"));
    }
    if (screen.objectName() != QLatin1String("TFrmCreateDB"))
        return true;
    // A new database in the working folder for a named owner, from this
    // machine; never created. Both passwords are made up for the picture and
    // show as stars, in their edits and in the proposed text.
    auto *option = child<TRadioGroup>(screen, "RdoCreateDB");
    const QList<QPair<const char *, QString>> texts{
        {"TxtOwner", QStringLiteral("ANNA")},
        {"TxtPWD", QStringLiteral("anna-demo")},
        {"TxtAdminPW", QStringLiteral("made-up-pw")},
        {"TxtPgSize", QStringLiteral("8192")},
        {"TxtDBName", QDir::current().filePath(QStringLiteral("ACCOUNTS.FBD"))},
    };
    bool filled = option != nullptr;
    if (option)
        option->setItemIndex(1);
    for (const auto &[name, text] : texts) {
        if (auto *edit = child<TEdit>(screen, name))
            edit->setText(text);
        else
            filled = false;
    }
    settle(100);
    return filled;
}

// Picks the item of that text in the named combo box as a user would; false
// when there is none.
bool ScreenTour::choose(Screen &screen, const char *combo, const QString &text)
{
    auto *box = screen.findChild<QComboBox *>(QLatin1String(combo));
    const int index = box ? box->findText(text) : -1;
    if (index < 0)
        return false;
    box->setCurrentIndex(index);
    emit box->activated(index);
    return true;
}

// Picks the stored connection "Demo" as the user would; false when there is none.
bool ScreenTour::pickDemo(Screen &open)
{
    auto *connections = open.findChild<QComboBox *>(QStringLiteral("CmbConns"));
    const int demo = connections ? connections->findText(DemoDatabase::ConnectionName) : -1;
    if (demo < 0)
        return false;
    connections->setCurrentIndex(demo);
    emit connections->activated(demo);
    settle(100);
    return true;
}

bool ScreenTour::save(Screen &screen)
{
    const QString file = QDir(m_folder).filePath(screen.objectName() + QStringLiteral(".png"));
    const QPixmap picture = screen.grab();
    if (const QString why = blankReason(screen, picture); !why.isEmpty()) {
        print("error", QStringLiteral("no picture of %1: %2").arg(screen.objectName(), why));
        return false;
    }
    if (picture.save(file))
        return true;
    print("error", QStringLiteral("could not save ") + file);
    return false;
}
