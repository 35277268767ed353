// The ini reader and writer: files other tools write, exact values, untouched
// sections kept byte for byte, and safe replacement of the file on disk.
#include "kit/IniFile.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using testfiles::modeOf;
using testfiles::readAll;
using testfiles::writeAll;

}

// All slots write into one temporary folder that is removed with the object; file() defaults to
// test.ini, so data rows reuse the same file.
class IniFileTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString file(const QString &name = QStringLiteral("test.ini")) const { return m_dir.filePath(name); }

private slots:
    void readsWhatOtherToolsWrite_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("crlf line ends") << QByteArray("[A]\r\nk=v\r\n[B]\r\nk=w\r\n") << "B" << "k" << "w";
        QTest::newRow("lf line ends") << QByteArray("[A]\nk=v\n[B]\nk=w\n") << "B" << "k" << "w";
        QTest::newRow("no final line break") << QByteArray("[A]\r\nk=v") << "A" << "k" << "v";
        QTest::newRow("blanks around equals") << QByteArray("[A]\n  k \t=  some value \n") << "A" << "k" << "some value";
        QTest::newRow("comment lines are not keys") << QByteArray("[A]\n;k=comment\nk=real\n") << "A" << "k" << "real";
        QTest::newRow("blank lines and comments before sections")
            << QByteArray("; made by hand\n\n\n[A]\n\nk=v\n\n") << "A" << "k" << "v";
        QTest::newRow("section name in another case") << QByteArray("[Alpha]\nk=v\n") << "aLPHA" << "k" << "v";
        QTest::newRow("key name in another case") << QByteArray("[A]\nHostName=h\n") << "A" << "hostname" << "h";
        QTest::newRow("blanks inside the brackets") << QByteArray("[ A ]\nk=v\n") << "A" << "k" << "v";
        // When a key or section appears twice, the first one wins on reading.
        QTest::newRow("first of duplicated keys") << QByteArray("[A]\nk=1\nk=2\n") << "A" << "k" << "1";
        QTest::newRow("first of duplicated sections") << QByteArray("[A]\nk=1\n[a]\nk=2\n") << "A" << "k" << "1";
        // A key above every section belongs to none, so A has no k and the empty default comes
        // back.
        QTest::newRow("key before any section is not in one") << QByteArray("k=0\n[A]\nj=1\n") << "A" << "k" << "";
        QTest::newRow("value holding equals signs") << QByteArray("[A]\nk=a=b=c\n") << "A" << "k" << "a=b=c";
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF[A]\nk=v\n") << "A" << "k" << "v";
        QTest::newRow("non-ascii names and values")
            << QByteArray("[Zürich Ünïcode]\nnäme=wert ß €\n") << "ZÜRICH ünïcode" << "NÄME" << "wert ß €";
        // A 200000-byte line must not stop the key after it from being found.
        QTest::newRow("very long line")
            << (QByteArray("[A]\nk=") + QByteArray(200000, 'x') + "\nz=1\n") << "A" << "z" << "1";
        // The reader strips surrounding quotes, so the writer must keep the quoted values of
        // valuesComeBackExactly intact on the way back.
        QTest::newRow("quoted value") << QByteArray("[A]\nk=\" padded \"\n") << "A" << "k" << " padded ";
    }
    void readsWhatOtherToolsWrite()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        writeAll(file(), text);
        const IniFile ini(file());
        QCOMPARE(ini.readString(section, key), value);
        QVERIFY(ini.sectionExists(section));
        // bytes() must equal the file, so reading keeps line ends and the byte order mark as they
        // were.
        QCOMPARE(ini.bytes(), text); // reading changes nothing
    }

    void sectionNamesInFileOrderEachOnce()
    {
        // The commented bracket line is no section, and [ZETA] repeats Zeta in another case, so it
        // is listed once under its first spelling.
        writeAll(file(), "[Zeta]\nk=v\n; [Commented]\n[alpha]\n[ZETA]\nk=w\n[Ünï]\n");
        const IniFile ini(file());
        QCOMPARE(ini.sectionNames(), QStringList({"Zeta", "alpha", "Ünï"}));
        QVERIFY(!ini.sectionExists("Commented"));
        QCOMPARE(ini.sectionLines("zeta"), QStringList({"k=v"})); // the first of the two
    }

    void sectionLinesWithoutBlanksOrComments()
    {
        writeAll(file(), "[A]\n; note\nhostname = h\n\nnot a key\nPort=\n[B]\nx=y\n");
        const IniFile ini(file());
        // Blanks around the equals sign are dropped, a line with no equals sign is skipped, and an
        // empty value stays as "Port=".
        QCOMPARE(ini.sectionLines("a"), QStringList({"hostname=h", "Port="}));
        QCOMPARE(ini.sectionLines("missing"), QStringList());
    }

    void missingFileReadsEmpty()
    {
        const IniFile ini(file("absent.ini"));
        QCOMPARE(ini.sectionNames(), QStringList());
        QCOMPARE(ini.readString("A", "k", "fallback"), QString("fallback"));
        // Reading a missing file must not create it.
        QVERIFY(!QFile::exists(file("absent.ini")));
    }

    void valuesComeBackExactly_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("empty") << "";
        QTest::newRow("leading blank") << " secret";
        QTest::newRow("trailing blank") << "secret ";
        QTest::newRow("tab at the end") << "secret\t";
        QTest::newRow("quotes at both ends") << "\"secret\"";
        QTest::newRow("lone quote at the start") << "\"secret";
        QTest::newRow("equals and semicolon") << "a=b;c";
        QTest::newRow("brackets") << "[not a section]";
        QTest::newRow("non-ascii") << "pässwörd €";
    }
    void valuesComeBackExactly()
    {
        QFETCH(QString, value);
        {
            IniFile ini(file());
            ini.writeString("A", "k", value);
            ini.flush();
        }
        QCOMPARE(IniFile(file()).readString("a", "K"), value);
        // Removing the file lets each row start without one.
        QFile::remove(file());
    }

    void untouchedSectionsStayByteForByte()
    {
        // The kept section holds odd spacing, a semicolon inside a value, mixed line ends and
        // latin1 bytes, all of which must survive untouched.
        const QByteArray keep = "[Keep]\n  odd = spacing ; not a comment\n;comment\n\nx=\"q\"\r\nlatin1=\xE9t\xE9\n";
        writeAll(file(), "; header\r\n[A]\r\nk=old\r\n" + keep + "[Gone]\nk=v\n[Last]\r\nz=1");
        IniFile ini(file());
        ini.writeString("a", "K", "new");
        ini.writeString("A", "added", "1");
        ini.eraseSection("GONE");
        ini.writeString("Last", "y", "2");
        ini.writeString("New", "n", "3");
        ini.flush();
        // k is replaced in place with its CRLF; added goes after A's last key; both Gone sections
        // vanish; Last had no final break, so one is added before y; New is appended at the end.
        QCOMPARE(readAll(file()),
                 "; header\r\n[A]\r\nk=new\r\nadded=1\r\n" + keep + "[Last]\r\nz=1\r\ny=2\r\n[New]\r\nn=3\r\n");
    }

    void newKeysGoAfterTheLastKeyOfTheirSection()
    {
        writeAll(file(), "[A]\nk=1\n\n; about B\n[B]\nj=2\n");
        IniFile ini(file());
        ini.writeString("A", "m", "3");
        // The new key lands after k=1, ahead of the blank line and B's comment; a new line ends in
        // CRLF while old lines keep their LF.
        QCOMPARE(ini.bytes(), QByteArray("[A]\nk=1\nm=3\r\n\n; about B\n[B]\nj=2\n"));
    }

    void eraseRemovesEverySectionOfThatName()
    {
        writeAll(file(), "[A]\nk=1\n[B]\nj=2\n[a]\nk=3\n");
        IniFile ini(file());
        // Both [A] and [a] go.
        ini.eraseSection("A");
        QVERIFY(!ini.sectionExists("A"));
        QCOMPARE(ini.bytes(), QByteArray("[B]\nj=2\n"));
    }

    void refusesWhatALineCannotHold_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("line feed in value") << "A" << "k" << "one\ntwo";
        QTest::newRow("carriage return in value") << "A" << "k" << "one\rtwo";
        QTest::newRow("bracket in section") << "A]B" << "k" << "v";
        QTest::newRow("line break in section") << "A\nB" << "k" << "v";
        // A section name of only blanks counts as empty.
        QTest::newRow("empty section") << " " << "k" << "v";
        QTest::newRow("equals in key") << "A" << "k=j" << "v";
        QTest::newRow("comment key") << "A" << ";k" << "v";
    }
    void refusesWhatALineCannotHold()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        writeAll(file(), "[A]\nk=1\n");
        IniFile ini(file());
        QVERIFY_THROWS_EXCEPTION(IniError, ini.writeString(section, key, value));
        // A refused write leaves the buffer exactly as it was.
        QCOMPARE(ini.bytes(), QByteArray("[A]\nk=1\n"));
    }

    void newFileIsPrivateAndExistingKeepsItsPermissions()
    {
        const QString fresh = file("fresh.ini");
        IniFile created(fresh);
        created.writeString("A", "Password", "p");
        created.flush();
        // A file the writer creates gets owner-only mode 0600, while a file that already exists
        // keeps its 0640 after being rewritten.
        QCOMPARE(modeOf(fresh), 0600);

        const QString shared = file("shared.ini");
        writeAll(shared, "[A]\n");
        QVERIFY(chmod(QFile::encodeName(shared).constData(), 0640) == 0);
        IniFile existing(shared);
        existing.writeString("A", "k", "v");
        existing.flush();
        QCOMPARE(modeOf(shared), 0640);
    }

    void missingFolderIsNotCreated()
    {
        // The Settings folder does not exist, so the flush must fail with an IniError that names
        // the path, and must not create the folder.
        const QString path = m_dir.filePath("Settings/x.ini");
        IniFile ini(path);
        ini.writeString("A", "k", "v");
        try {
            ini.flush();
            QFAIL("flush into a missing folder succeeded");
        } catch (const IniError &error) {
            QVERIFY2(error.text().contains(path), qPrintable(error.text()));
        }
        QVERIFY(!QDir(m_dir.filePath("Settings")).exists());
    }

    void unreadableFileIsNeverOverwritten()
    {
        // The path is a folder, so reading finds nothing, the flush throws, and the folder keeps
        // its contents.
        const QString folder = file("folder.ini");
        QVERIFY(QDir().mkpath(folder + "/inside"));
        IniFile ini(folder);
        QCOMPARE(ini.sectionNames(), QStringList());
        ini.writeString("A", "k", "v");
        QVERIFY_THROWS_EXCEPTION(IniError, ini.flush());
        QVERIFY(QDir(folder + "/inside").exists());
    }

    // A disk that fills up while the new text is written: the file size limit
    // makes the write fail for real, as a full disk would.
    void failedWriteLeavesTheOldFile()
    {
        const QByteArray old = "[Keep]\r\nPassword=old\r\n";
        writeAll(file("full.ini"), old);
        IniFile ini(file("full.ini"));
        ini.writeString("Keep", "Password", "new");
        ini.writeString("Big", "k", QString(64 * 1024, QLatin1Char('x')));

        // With SIGXFSZ ignored, going past the size limit makes the write return an error instead
        // of ending the process.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        // 4096 bytes is well below the 64 KiB value, so the write must fail partway through.
        small.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        bool failed = false;
        try {
            ini.flush();
        } catch (const IniError &) {
            failed = true;
        }
        // The limit and the signal are restored before any check, since a failing QVERIFY returns
        // at once and would leave them set.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);

        QVERIFY(failed);
        QCOMPARE(readAll(file("full.ini")), old);
        // Any file whose name starts with full.ini is listed, hidden files included, to catch a
        // leftover temporary copy.
        const QStringList left = QDir(m_dir.path()).entryList({"full.ini*"}, QDir::Files | QDir::Hidden);
        QCOMPARE(left, QStringList({"full.ini"})); // no half-written file beside it
    }
};

QTEST_GUILESS_MAIN(IniFileTest)
#include "tst_inifile.moc"
