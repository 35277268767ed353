// The console's statement history: the walk with Ctrl+Up and Ctrl+Down, and
// the file it is kept in between runs.
#include "browse/StatementHistory.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Collects only the statement text of each entry, in the order entries() gives it, so a test can
// compare against a plain list; the reload test below shows that this order is newest first.
QStringList statements(const StatementHistory &history)
{
    QStringList found;
    for (const StatementHistory::Entry &entry : history.entries())
        found << entry.statement;
    return found;
}

}

class StatementHistoryTest : public QObject {
    Q_OBJECT

private slots:
    // older() takes whatever text is in the edit at that moment. The first call returns the newest
    // entry and keeps "typed" aside, and the last newer() gives "typed" back. Past the oldest
    // entry, older() returns nullopt but the walk stays on "A", so the next newer() gives "B" and
    // not "C".
    void walksFromTheTypedTextAndBack()
    {
        QTemporaryDir dir;
        StatementHistory history(dir.filePath("history"));
        for (const char *statement : {"A", "B", "C"})
            history.add(statement);
        QCOMPARE(history.newer(), std::nullopt); // not walking yet
        QCOMPARE(history.older("typed"), QString("C"));
        QCOMPARE(history.older("C"), QString("B"));
        QCOMPARE(history.older("B"), QString("A"));
        QCOMPARE(history.older("A"), std::nullopt);
        QCOMPARE(history.newer(), QString("B"));
        QCOMPARE(history.newer(), QString("C"));
        QCOMPARE(history.newer(), QString("typed"));
        QCOMPARE(history.newer(), std::nullopt);
        // Running a statement starts the walk again, at the newest.
        history.older("x");
        // The walk was restarted at "C" by older("x"), and add() then resets it, so older("next")
        // gives the new newest entry "D" and not "B".
        history.add("D");
        QCOMPARE(history.older("next"), QString("D"));
    }

    // The file starts with mode 0604, holding one whole JSON line and one cut off inside its
    // string. Loading skips the broken line. Each add rewrites the file as owner-only, and the
    // quoted password is stored with one star per character: seven for "Secret1".
    void keptOwnerOnlyAcrossRunsWithoutPasswords()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("history");
        testfiles::writeAll(path, "{\"sql\":\"OLD\"}\n{\"sql\":\"CUT SH\n");
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        StatementHistory history(path);
        history.load();
        QCOMPARE(statements(history), QStringList{"OLD"}); // a line cut short is left out
        history.add("CREATE USER U PASSWORD 'Secret1'");
        history.add("SELECT 1\nFROM T");
        // Adding the newest statement again leaves one copy, which is why the reload finds three
        // entries and not four.
        history.add("SELECT 1\nFROM T"); // the same again is kept once
        QCOMPARE(testfiles::modeOf(path), 0600);
        QVERIFY(!testfiles::readAll(path).contains("Secret1"));

        StatementHistory again(path);
        again.load();
        // After the reload, the order is newest first, and the line break inside the second
        // statement comes back intact.
        QCOMPARE(statements(again), QStringList({"SELECT 1\nFROM T", "CREATE USER U PASSWORD '*******'", "OLD"}));
        // The entry added in this run carries a valid time, and that time survives the file.
        QVERIFY(again.entries().front().ranAt.isValid());
    }

    // The file holds 2*Kept lines, S0 upward, and its last line counts as newest. With Kept = 100,
    // adding "NEWEST" keeps it plus S199 down to S101, which makes 100 entries with S101 as the
    // oldest, matching S(Kept+1).
    void longFileIsCutBackToTheNewest()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("history");
        QByteArray lines;
        for (int i = 0; i < 2 * StatementHistory::Kept; ++i)
            lines += "{\"sql\":\"S" + QByteArray::number(i) + "\"}\n";
        testfiles::writeAll(path, lines);
        StatementHistory history(path);
        history.load();
        history.add("NEWEST");
        // The list in memory is cut to Kept as well as the file.
        QCOMPARE(int(history.entries().size()), StatementHistory::Kept);
        StatementHistory again(path);
        again.load();
        QCOMPARE(int(again.entries().size()), StatementHistory::Kept);
        QCOMPARE(again.entries().front().statement, QString("NEWEST"));
        QCOMPARE(again.entries().back().statement, QString("S%1").arg(StatementHistory::Kept + 1));
        QCOMPARE(testfiles::modeOf(path), 0600);
    }

    // The "Settings" folder does not exist. add() still records the statement in memory, and it
    // does not create the folder.
    void withoutItsFolderKeptForThisRunOnly()
    {
        QTemporaryDir dir;
        StatementHistory history(dir.filePath("Settings/history"));
        history.add("A");
        QCOMPARE(statements(history), QStringList{"A"});
        QVERIFY(!QFile::exists(dir.filePath("Settings")));
    }
};

QTEST_GUILESS_MAIN(StatementHistoryTest)
#include "tst_statementhistory.moc"
