// The file that remembers the tools' folder: the first line is read, one line
// is written, and the file is replaced whole.
#include "createdb/IsqlLocationFile.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>
#include <QtTest>

using testfiles::readAll;
using testfiles::writeAll;

// Every test uses one temporary folder for the fixture's lifetime and the same file path inside
// it, so cleanup must remove the file between runs.
class IsqlLocationFileTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The path ends in the location file's own FileName, so tests hit the name the class itself
    // uses.
    QString path() const { return m_dir.filePath(IsqlLocationFile::FileName); }

private slots:
    // Runs after each test function and after each data row, so every row starts with no file; the
    // "missing file" row depends on that.
    void cleanup() { QFile::remove(path()); }

    // Raw bytes against the expected folder: CRLF and LF both end the line, a last line without an
    // end still counts, blanks are not trimmed, and non-ASCII bytes must read back equal to the
    // QString built from the same literal.
    void readsTheFirstLine_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("folder");
        QTest::newRow("one line") << QByteArray("/usr/bin/\r\n") << "/usr/bin/";
        QTest::newRow("two lines: the first") << QByteArray("/opt/fb/bin/\r\n/usr/bin/\r\n") << "/opt/fb/bin/";
        QTest::newRow("lf line end") << QByteArray("/usr/bin/\n/x/\n") << "/usr/bin/";
        QTest::newRow("no line end") << QByteArray("/usr/bin/") << "/usr/bin/";
        QTest::newRow("blanks kept") << QByteArray(" /my tools/ \r\n") << " /my tools/ ";
        QTest::newRow("non-ascii folder") << QByteArray("/home/jürgen/fb/\r\n") << "/home/jürgen/fb/";
    }
    void readsTheFirstLine()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, folder);
        writeAll(path(), text);
        QCOMPARE(IsqlLocationFile(path()).readFolder(), folder);
    }

    void readingFailsWithoutAFolder_data()
    {
        QTest::addColumn<QByteArray>("text"); // "<none>": no file at all
        QTest::newRow("missing file") << QByteArray("<none>");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("empty first line") << QByteArray("\r\n/usr/bin/\r\n");
    }
    void readingFailsWithoutAFolder()
    {
        QFETCH(QByteArray, text);
        if (text != "<none>")
            writeAll(path(), text);
        const IsqlLocationFile file(path());
        // An empty file still exists, so this tells the missing-file row apart from the two that
        // have a file with no folder.
        QCOMPARE(file.exists(), text != "<none>");
        try {
            file.readFolder();
            QFAIL("read a folder from a file without one");
        } catch (const IsqlLocationError &error) {
            // Each row must throw IsqlLocationError whose text names the file's path; the text is
            // printed if it does not.
            QVERIFY2(error.text().contains(path()), qPrintable(error.text()));
        }
    }

    void writingReplacesTheFileByOneLine()
    {
        // Two old lines must become exactly one CRLF-ended line, and the second write must replace
        // the file, not append to it.
        writeAll(path(), "/old/first/\r\n/old/second/\r\n");
        const IsqlLocationFile file(path());
        file.writeFolder("/usr/bin/");
        QCOMPARE(readAll(path()), QByteArray("/usr/bin/\r\n"));
        QCOMPARE(file.readFolder(), QString("/usr/bin/"));
        file.writeFolder("/home/jürgen/");
        QCOMPARE(readAll(path()), QByteArray("/home/jürgen/\r\n"));
    }

    void failedWriteLeavesTheOldFile_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("folder");
        // A folder holding a line break would come back as two lines; writing it must fail before
        // the file is touched.
        QTest::newRow("folder with a line break") << "here" << "/a/\n/b/";
        QTest::newRow("file in a missing folder") << "missing" << "/usr/bin/";
    }
    void failedWriteLeavesTheOldFile()
    {
        QFETCH(QString, target);
        QFETCH(QString, folder);
        writeAll(path(), "/old/\r\n");
        // "here" targets the real file; "missing" points three folders deep under ones that do not
        // exist.
        const QString where = target == "here" ? path() : m_dir.filePath("no/such/folder/isqlLocation.txt");
        QVERIFY_THROWS_EXCEPTION(IsqlLocationError, IsqlLocationFile(where).writeFolder(folder));
        QCOMPARE(readAll(path()), QByteArray("/old/\r\n"));
        // The failed write must not have created any of the missing folders either.
        QVERIFY(!QFile::exists(m_dir.filePath("no")));
    }
};

QTEST_GUILESS_MAIN(IsqlLocationFileTest)
#include "tst_isqllocationfile.moc"
