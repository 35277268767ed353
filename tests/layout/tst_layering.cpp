// The source folders form layers that point one way:
// kit <- session <- journal <- {schema, security, browse, createdb} <- app,
// for the core files and for the ui/ halves alike. A file may include a file
// of its own folder or of a lower layer; the core half of a folder never
// includes a ui/ half; sibling subsystems never include each other. The
// program's main stands on top of all.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// Layer numbers the check compares: a file may include only an equal or lower number. Equal
// numbers in different folders count as siblings, so schema, security, browse and createdb all sit
// at 3. A top folder missing from this table is outside the layers. The source scan walks exactly
// these keys.
const QHash<QString, int> LayerOf{{QStringLiteral("kit"), 0},      {QStringLiteral("session"), 1},
                                  {QStringLiteral("journal"), 2},  {QStringLiteral("schema"), 3},
                                  {QStringLiteral("security"), 3}, {QStringLiteral("browse"), 3},
                                  {QStringLiteral("createdb"), 3}, {QStringLiteral("app"), 4}};

// Where a path sits: its top folder and whether it lies in that folder's ui/ half.
struct Place {
    QString folder; // empty when outside the layers
    bool ui = false;
};

// Judges a path written relative to the source root, in the same form as the text inside an
// #include "...".
Place placeOf(const QString &path)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    // A path with no folder part, such as a bare "Foo.h", or a top folder not in the table gives
    // the empty place, which wrongArrow never flags. For example "tests/support/Scripted.h" fails
    // here because "tests" has no layer.
    if (parts.size() < 2 || !LayerOf.contains(parts.first()))
        return {};
    // The program's main counts as a ui file, so it may include ui halves without tripping the
    // core-includes-ui rule.
    if (path == QLatin1String("app/main.cpp"))
        return {parts.first(), true};
    // The file must lie below ui/ to count as ui. "schema/ui/TFrmFK.cpp" has three parts with "ui"
    // second, so it is ui; "schema/X.cpp" is core.
    return {parts.first(), parts.size() > 2 && parts.at(1) == QLatin1String("ui")};
}

// Why the include is not allowed; empty when it is.
QString wrongArrow(const QString &includer, const QString &included)
{
    const Place from = placeOf(includer);
    const Place to = placeOf(included);
    // Anything outside the layers, on either end, is allowed.
    if (from.folder.isEmpty() || to.folder.isEmpty())
        return {};
    // This runs before the same-folder test, so "schema/X.cpp" including "schema/ui/TFrmFK.h" is
    // refused even though both sit in one folder.
    if (to.ui && !from.ui)
        return QStringLiteral("core includes ui");
    // Within one folder every other direction is allowed: core to core, ui to ui and ui to core.
    if (from.folder == to.folder)
        return {};
    // Both folders passed placeOf, so both are keys and value() never falls back to its default 0.
    const int fromLayer = LayerOf.value(from.folder);
    const int toLayer = LayerOf.value(to.folder);
    // Example: security (3) including schema (3) gives equal layers in different folders.
    if (toLayer == fromLayer)
        return QStringLiteral("sibling subsystems");
    // Example: session (1) including schema (3) points upward.
    if (toLayer > fromLayer)
        return QStringLiteral("upward");
    return {};
}

}

// Checks the rule itself against known pairs, then applies it to every quoted include under the
// source tree.
class LayeringTest : public QObject {
    Q_OBJECT
private slots:
    // Each row names an includer, an included path and the expected reason; an empty reason means
    // the include is allowed.
    void theRuleTellsArrows_data()
    {
        QTest::addColumn<QString>("includer");
        QTest::addColumn<QString>("included");
        QTest::addColumn<QString>("wrong");
        QTest::newRow("down from a subsystem") << "schema/ui/TFrmFK.cpp" << "session/SqlText.h" << "";
        QTest::newRow("ui half down to ui half") << "security/ui/X.cpp" << "kit/ui/TEdit.h" << "";
        QTest::newRow("own folder, ui to core") << "browse/ui/TFrmSQL.cpp" << "browse/ResultStore.h" << "";
        QTest::newRow("session up to a subsystem") << "session/X.cpp" << "schema/KeyStatements.h" << "upward";
        QTest::newRow("kit up to app") << "kit/ui/Screen.cpp" << "app/ui/Screens.h" << "upward";
        QTest::newRow("a subsystem down to the journal") << "schema/ui/TFrmFK.cpp" << "journal/ChangeJournal.h" << "";
        QTest::newRow("the journal up to a subsystem") << "journal/X.cpp" << "security/SecurityCatalog.h" << "upward";
        QTest::newRow("sibling subsystems") << "security/ui/X.cpp" << "schema/TableRules.h" << "sibling subsystems";
        QTest::newRow("core of a folder to its ui half") << "schema/X.cpp" << "schema/ui/TFrmFK.h"
                                                          << "core includes ui";
        QTest::newRow("core down to a lower ui half") << "createdb/X.cpp" << "kit/ui/Seams.h" << "core includes ui";
        QTest::newRow("the program's main on top") << "app/main.cpp" << "app/ui/Screens.h" << "";
        QTest::newRow("tests stand outside") << "tests/support/Scripted.h" << "app/ui/Screens.h" << "";
    }
    void theRuleTellsArrows()
    {
        QFETCH(QString, includer);
        QFETCH(QString, included);
        QFETCH(QString, wrong);
        QCOMPARE(wrongArrow(includer, included), wrong);
    }

    // Collects every offending include before failing, so a single run reports all of them.
    void everyIncludePointsDown()
    {
        const QDir root(QStringLiteral(KELVANE_SOURCE_DIR));
        // Only quoted includes are read; angle-bracket includes never match. MultilineOption lets
        // ^ match at every line start, so an indented or spaced "# include" still counts.
        const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""),
                                         QRegularExpression::MultilineOption);
        QStringList wrong;
        int read = 0;
        // QHash keys come in no fixed order; the list is sorted before it is reported.
        for (const QString &folder : LayerOf.keys()) {
            QDirIterator it(root.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                // Made relative to the root so placeOf sees "schema/ui/X.cpp", the same form the
                // include text uses.
                const QString path = root.relativeFilePath(it.next());
                QFile file(it.filePath());
                // A file that cannot be opened fails the test and names the file.
                QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
                ++read;
                const QString text = QString::fromUtf8(file.readAll());
                for (auto match = include.globalMatch(text); match.hasNext();) {
                    const QString included = match.next().captured(1);
                    const QString why = wrongArrow(path, included);
                    if (!why.isEmpty())
                        wrong << QStringLiteral("%1 includes %2 (%3)").arg(path, included, why);
                }
            }
        }
        // Guards against a wrong root: with no files read, the empty list of offences would
        // otherwise pass.
        QVERIFY2(read > 0, qPrintable(root.path()));
        wrong.sort();
        // The leading newline puts each offence on a line of its own in the failure message.
        QVERIFY2(wrong.isEmpty(), qPrintable(QLatin1Char('\n') + wrong.join(QLatin1Char('\n'))));
    }
};

// Runs on a core application with no GUI, since only files and strings are handled.
QTEST_GUILESS_MAIN(LayeringTest)
#include "tst_layering.moc"
