/*
 * Checks the journal's text form and JournalFile. Entries written by formatJournalEntry read back
 * through parseJournal as they were, and a torn last entry is skipped. An entry appended after a
 * torn one still reads back, passwords are masked, and the file ends up owner-only. A link or a
 * missing folder raises JournalError naming the path. The executable also serves as its own child:
 * main runs writeForever when given --write-forever and a path, and the kill test starts it that
 * way and kills it.
 */
#include "journal/JournalFile.h"
#include "tests/support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

// Lets JournalEntry be a QTest data column and be compared with QCOMPARE.
Q_DECLARE_METATYPE(JournalEntry)

namespace {

// Fixed fields, so that entries built the same way compare equal after a round trip.
JournalEntry entry(const QString &statement, const QString &undo = QStringLiteral("DROP ROLE R;"))
{
    JournalEntry e;
    // Has milliseconds and a UTC offset of 7200 seconds; read entries are compared whole, so the
    // format must keep both.
    e.time = QDateTime(QDate(2024, 5, 1), QTime(12, 30, 15, 250), Qt::OffsetFromUTC, 7200);
    e.database = QStringLiteral("127.0.0.1/3050:/data/shop.fdb");
    e.user = QStringLiteral("SYSDBA");
    e.screen = QStringLiteral("TFrmAddRemRoles");
    e.statement = statement;
    e.undo = undo;
    return e;
}

// A statement and undo distinct for each n, so a read-back list shows order and gaps, and the kill
// test can compare entry i with numbered(i + 1).
JournalEntry numbered(int n)
{
    return entry(QStringLiteral("GRANT SELECT ON T TO U%1").arg(n), QStringLiteral("REVOKE SELECT ON T FROM USER U%1;").arg(n));
}

// The child of the kill test: appends numbered entries until it is killed.
int writeForever(const QString &path)
{
    const JournalFile journal(path);
    // The loop has no exit; the process ends only when it is killed.
    for (int n = 1;; ++n)
        journal.append(numbered(n));
}

}

// The journal file: what it holds reads back as it was written, a password
// never reaches it, only its owner can read it, and a program killed while
// writing leaves every entry before the torn one whole.
class TestJournalFile : public QObject {
    Q_OBJECT
private slots:
    void entriesReadBackAsWritten_data()
    {
        QTest::addColumn<JournalEntry>("written");
        QTest::addColumn<QString>("statementRead");
        QTest::newRow("statement without a semicolon")
            << entry("CREATE ROLE R") << "CREATE ROLE R";
        QTest::newRow("statement ending with its own semicolon")
            << entry("DROP USER \"low\";") << "DROP USER \"low\";";
        QTest::newRow("procedure body holding semicolons")
            << entry("CREATE PROCEDURE P AS\nDECLARE X INTEGER;\nBEGIN\n  X = 1;\nEND") << "CREATE PROCEDURE P AS\nDECLARE X INTEGER;\nBEGIN\n  X = 1;\nEND";
        QTest::newRow("body holding the usual terminator")
            << entry("EXECUTE BLOCK AS BEGIN IF (2 ^ 1 = 2) THEN EXIT; END") << "EXECUTE BLOCK AS BEGIN IF (2 ^ 1 = 2) THEN EXIT; END";
        // Expected back with "\r\n" made "\n" and the trailing space gone, while the rest of the
        // text stays as written.
        QTest::newRow("CR LF line breaks")
            << entry("ALTER TABLE ORDERS ADD CONSTRAINT FK_O FOREIGN KEY(C) \r\nREFERENCES CUSTOMERS(ID) ")
            << "ALTER TABLE ORDERS ADD CONSTRAINT FK_O FOREIGN KEY(C) \nREFERENCES CUSTOMERS(ID)";
        // A statement line equal to the end marker, or to the start of a header, must not end the
        // entry or begin a new one.
        QTest::newRow("a line that looks like the end of an entry")
            << entry("CREATE ROLE R\n-- end of change\n-- change 2024") << "CREATE ROLE R\n-- end of change\n-- change 2024";
        // The expected entry is the written one with only the statement replaced, so this undo
        // must come back unchanged, with its blank line and comment.
        QTest::newRow("undo of comments and blank lines")
            << entry("DROP TABLE T", "CREATE TABLE T (\n    ID INTEGER\n);\n\n-- rows are not restored") << "DROP TABLE T";
        QTest::newRow("no undo") << entry("CREATE ROLE R", QString()) << "CREATE ROLE R";
    }
    void entriesReadBackAsWritten()
    {
        QFETCH(JournalEntry, written);
        QFETCH(QString, statementRead);
        // A second entry follows, so a first entry that ran over its end would spoil the count or
        // the second entry.
        const QList<JournalEntry> read = parseJournal(formatJournalEntry(written) + formatJournalEntry(numbered(2)));
        QCOMPARE(read.size(), 2);
        JournalEntry expected = written;
        expected.statement = statementRead;
        QCOMPARE(read.first(), expected);
        QCOMPARE(read.last(), numbered(2));
    }

    // Cut anywhere inside the last entry, only the whole ones before it are read.
    void tornLastEntryIgnored()
    {
        const QByteArray whole = formatJournalEntry(numbered(1));
        const QByteArray last = formatJournalEntry(entry("CREATE PROCEDURE P AS BEGIN EXIT; END"));
        // The text ends "-- end of change\n\n": any cut before its last letter tears it.
        for (qsizetype cut = 1; cut < last.size() - 2; ++cut) {
            const QList<JournalEntry> read = parseJournal(whole + last.left(cut));
            QVERIFY2(read == QList<JournalEntry>{numbered(1)}, qPrintable(QStringLiteral("cut at %1").arg(cut)));
        }
    }

    // A program killed mid-entry, then started again: the next entry starts
    // on a line of its own and both whole entries read back.
    void entryAfterATornOneReadsBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("journal.sql");
        const QByteArray torn = formatJournalEntry(numbered(2));
        // Half of entry 2 is left with no closing newline, so append must start entry 3 on a line
        // of its own for it to parse.
        testfiles::writeAll(path, formatJournalEntry(numbered(1)) + torn.left(torn.size() / 2));
        const JournalFile journal(path);
        journal.append(numbered(3));
        QCOMPARE(journal.read(), (QList<JournalEntry>{numbered(1), numbered(3)}));
    }

    void passwordNeverWritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("journal.sql");
        const JournalFile journal(path);
        // Both passwords hold a doubled quote, so masking must take the whole literal, up to its
        // true closing quote.
        journal.append(entry("CREATE USER KU PASSWORD 'Sekr3t''s' FIRSTNAME 'Ann'", "DROP USER KU;"));
        journal.append(entry("ALTER USER KU SET PASSWORD 'Sekr3t''s'", "ALTER USER KU PASSWORD 'Sekr3t''s';"));
        const QByteArray bytes = testfiles::readAll(path);
        QVERIFY(!bytes.contains("Sekr3t"));
        // The masked statement keeps every other clause as written.
        QCOMPARE(journal.read().first().statement, QString("CREATE USER KU PASSWORD '********' FIRSTNAME 'Ann'"));
    }

    void fileIsOwnerOnly()
    {
        QTemporaryDir dir;
        const QString fresh = dir.filePath("fresh.sql");
        const QString opened = dir.filePath("opened.sql");
        // With the process mask cleared, a mode of 0600 can only come from JournalFile itself; the
        // old mask is put back afterwards.
        const int oldMask = ::umask(0);
        JournalFile(fresh).append(numbered(1));
        ::umask(oldMask);
        QCOMPARE(testfiles::modeOf(fresh), 0600);

        testfiles::writeAll(opened, QByteArray());
        // An existing file readable by others must be narrowed back to 0600 by the append.
        QVERIFY(QFile::setPermissions(opened, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
        JournalFile(opened).append(numbered(1));
        QCOMPARE(testfiles::modeOf(opened), 0600);
    }

    // A link put where the journal goes is not followed to another file.
    void linkRefused()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("elsewhere.txt");
        const QString path = dir.filePath("journal.sql");
        testfiles::writeAll(target, "kept\n");
        QVERIFY(QFile::link(target, path));
        // The append must throw JournalError and leave the file the link points to untouched.
        QVERIFY_THROWS_EXCEPTION(JournalError, JournalFile(path).append(numbered(1)));
        QCOMPARE(testfiles::readAll(target), QByteArray("kept\n"));
    }

    void missingFolderSaysWhich()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Settings/journal.sql");
        try {
            JournalFile(path).append(numbered(1));
            QFAIL("appended without its folder");
        } catch (const JournalError &error) {
            // The error text must contain the full path of the journal.
            QVERIFY2(error.text().contains(path), qPrintable(error.text()));
        }
        // Reading a journal that doesn't exist gives an empty list, not an error.
        QCOMPARE(JournalFile(path).read(), QList<JournalEntry>());
    }

    // kill -9 during a burst of appends: every entry read back is whole, in
    // order, with none missing before the last one read.
    void killedWriterLeavesWholeEntries()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("journal.sql");
        QProcess child;
        // Starts this same executable in writer mode; see main.
        child.start(QCoreApplication::applicationFilePath(), {"--write-forever", path});
        QVERIFY(child.waitForStarted());
        // Waits up to 20 seconds for more than 40000 bytes, so the kill lands during a burst of
        // appends.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(path).size() > 40000, 20000);
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished());

        const QList<JournalEntry> read = JournalFile(path).read();
        QVERIFY(read.size() > 50);
        for (int i = 0; i < read.size(); ++i)
            QCOMPARE(read.at(i), numbered(i + 1));
        // Counts entry headers in the raw file: either every one begun was read, or exactly one
        // more, the torn one, was begun.
        const int begun = int(testfiles::readAll(path).count("-- change "));
        QVERIFY2(begun == read.size() || begun == read.size() + 1,
                 qPrintable(QStringLiteral("%1 begun, %2 read").arg(begun).arg(read.size())));
    }
};

int main(int argc, char **argv)
{
    // The writer mode is chosen before QTest sees the arguments, so the child never runs the
    // tests.
    if (argc == 3 && qstrcmp(argv[1], "--write-forever") == 0) {
        QCoreApplication app(argc, argv);
        return writeForever(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    TestJournalFile test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_journalfile.moc"
