// The built-in pictures: each image button of the main menu shows one of its
// own, all of one size, whatever icon theme the machine has; the window icon
// and the screens' backdrop load.
#include "app/ui/Screens.h"
#include "app/ui/TFrmMain.h"
#include "kit/ui/Images.h"
#include "kit/ui/Screen.h"
#include "tests/support/Scripted.h"

#include <QDir>
#include <QLabel>
#include <QToolButton>
#include <QtTest>

namespace {

// Loading a resource PNG and rendering an icon's pixmap can give different pixel formats.
// Converting both to one format lets QImage equality compare only pixels and size.
QImage comparable(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}

class ImagesTest : public QObject {
    Q_OBJECT

private slots:
    // The theme name is set before any screen is made. An icon drawn from a theme would then come
    // out null or different, and the checks below would catch it.
    void initTestCase()
    {
        // A theme that cannot be found: nothing may fall back on one.
        QIcon::setThemeName(QStringLiteral("no-such-theme"));
    }

    void everyImageButtonShowsABuiltInPictureOfItsOwn()
    {
        // Collects every PNG in the buttons resource folder, in the comparable form, as the set a
        // button's picture must come from.
        QList<QImage> builtIn;
        const QDir set(QStringLiteral(":/images/buttons"));
        for (const QString &file : set.entryList({QStringLiteral("*.png")}))
            builtIn << comparable(QImage(set.filePath(file)));

        TestContext context;
        Screens screens(context);
        const QSize size(Images::ButtonSize, Images::ButtonSize);
        QStringList names;
        QList<QImage> shown;
        // Every QToolButton under the main menu is checked, and each name is collected. The sorted
        // names are then compared with the expected list, so an extra or missing button also
        // fails.
        for (QToolButton *button : screens.main().findChildren<QToolButton *>()) {
            const QString name = button->objectName();
            names << name;
            QVERIFY2(!button->icon().isNull(), qPrintable(name));
            QCOMPARE(button->iconSize(), size);
            // The icon must offer exactly one size, the button size. A list with a second entry or
            // a different size fails, so a button cannot carry a picture scaled from another size.
            QCOMPARE(button->icon().availableSizes(), QList<QSize>{size});
            const QImage image = comparable(button->icon().pixmap(size).toImage());
            QCOMPARE(image.size(), size);
            QVERIFY2(builtIn.contains(image), qPrintable(name + " shows no built-in picture"));
            // The images are collected as they are seen, so any picture shown by two buttons fails
            // on the second one.
            QVERIFY2(!shown.contains(image), qPrintable(name + " shows the picture of another button"));
            shown << image;
        }
        // Both lists are sorted because findChildren gives no promised order; the expected list
        // has fourteen names.
        names.sort();
        QStringList expected = {"CmdOpenConn", "CmdAddRemoveIndexes", "CmdCreateRemoveFK", "CmdAddRemoveUsers",
                                "CmdAddRemoveRoles", "CmdAddRemoveFromRoles", "CmdGrantRevoke", "CmdCreateTable",
                                "CmdCreateDB", "CmdSetISQL", "CmdSetSessionPW", "CmdShowTables", "CmdExeSQL",
                                "CmdExit"};
        expected.sort();
        QCOMPARE(names, expected);
    }

    void windowIconComesInTheSizesADesktopAsksFor()
    {
        const QIcon icon = Images::program();
        // Each of the four sides must be a native size of the icon, and the pixmap asked for at
        // that size must come back at exactly that size.
        for (int side : {16, 32, 48, 256}) {
            const QSize size(side, side);
            QVERIFY2(icon.availableSizes().contains(size), qPrintable(QString::number(side)));
            QCOMPARE(icon.pixmap(size).size(), size);
        }
    }

    void everyScreenHasTheBackdrop()
    {
        QVERIFY(!Images::background().isNull());
        TestContext context;
        Screens screens(context);
        for (const auto &screen : screens.all()) {
            auto *backdrop = screen->findChild<QLabel *>(QStringLiteral("JvImg"));
            QVERIFY2(backdrop, qPrintable(screen->objectName()));
            // QPixmap cache keys match only for pixmaps that share their data. The label must
            // therefore show the pixmap Images::background() returns, not a separately loaded one.
            QCOMPARE(backdrop->pixmap().cacheKey(), Images::background().cacheKey());
        }
    }
};

QTEST_MAIN(ImagesTest)
#include "tst_images.moc"
