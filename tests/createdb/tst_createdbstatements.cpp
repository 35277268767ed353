// What the Create Database screen composes and the files it writes, without
// a screen or a database.
#include "createdb/CreateDbEdits.h"
#include "createdb/CreateDbMessages.h"
#include "createdb/CreateDbStatements.h"
#include "createdb/FirebirdTools.h"
#include "kit/PrivateFile.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using testfiles::modeOf;
using testfiles::readAll;
using testfiles::writeAll;

namespace {

// Maps the positional texts onto the input in the order owner, password, path, host, port, page
// size and administration password. QStringList::value returns an empty string past the end, so a
// short list leaves the trailing fields empty.
CreateDbInput input(bool namedOwner, bool remote, const QStringList &texts)
{
    CreateDbInput in;
    in.namedOwner = namedOwner;
    in.remote = remote;
    in.owner = texts.value(0);
    in.password = texts.value(1);
    in.dbPath = texts.value(2);
    in.host = texts.value(3);
    in.port = texts.value(4);
    in.pageSize = texts.value(5);
    in.adminPassword = texts.value(6);
    return in;
}

}

class CreateDbStatementsTest : public QObject {
    Q_OBJECT

private slots:
    // What the screen shows: the owner's password as one star per character.
    void composes_data()
    {
        QTest::addColumn<bool>("namedOwner");
        QTest::addColumn<bool>("remote");
        // owner, password, path, host, port, page size, administration password
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("canCreate");
        QTest::addColumn<QString>("text");
        // An empty page size becomes 8192 in the statement, and the two-character password "pw"
        // shows as two stars.
        QTest::newRow("administrator, page size left empty")
            << false << false << QStringList{"SYSDBA", "pw", "/data/x.fdb", "", "", ""} << true
            << "CREATE DATABASE '/data/x.fdb' page_size 8192 USER 'SYSDBA' PASSWORD '**';";
        // Each text is trimmed for the statement, but the star count includes the password's
        // blanks: " pw " gives four stars. Host and port play no part because remote is false.
        QTest::newRow("local, values trimmed, the password kept")
            << false << false << QStringList{" SYSDBA ", " pw ", " /data/x.fdb ", "h", "1", " 16384 "} << true
            << "CREATE DATABASE '/data/x.fdb' page_size 16384 USER 'SYSDBA' PASSWORD '****';";
        // A blank owner still composes a statement with USER '', but canCreate turns false.
        QTest::newRow("blank owner does not count")
            << false << false << QStringList{"   ", "pw", "/x.fdb"} << false
            << "CREATE DATABASE '/x.fdb' page_size 8192 USER '' PASSWORD '**';";
        // A password of one blank counts and shows one star. An empty password, in the next row,
        // does not count.
        QTest::newRow("blank password is a password")
            << false << false << QStringList{"SYSDBA", " ", "/x.fdb"} << true
            << "CREATE DATABASE '/x.fdb' page_size 8192 USER 'SYSDBA' PASSWORD '*';";
        QTest::newRow("no password does not count")
            << false << false << QStringList{"SYSDBA", "", "/x.fdb"} << false
            << "CREATE DATABASE '/x.fdb' page_size 8192 USER 'SYSDBA' PASSWORD '';";
        QTest::newRow("blank path does not count")
            << false << false << QStringList{"SYSDBA", "pw", "  "} << false
            << "CREATE DATABASE '' page_size 8192 USER 'SYSDBA' PASSWORD '**';";
        // A remote database is addressed as host/port:path, with host and port trimmed.
        QTest::newRow("remote with a port")
            << false << true << QStringList{"SYSDBA", "pw", "/srv/x.fdb", " db.example ", " 3051 "} << true
            << "CREATE DATABASE 'db.example/3051:/srv/x.fdb' page_size 8192 USER 'SYSDBA' PASSWORD '**';";
        // A port made only of blanks trims to empty, so the "/" separator is dropped, the same as
        // for an empty port.
        QTest::newRow("remote, port of blanks: no port")
            << false << true << QStringList{"SYSDBA", "pw", "/srv/x.fdb", "db.example", "   "} << true
            << "CREATE DATABASE 'db.example:/srv/x.fdb' page_size 8192 USER 'SYSDBA' PASSWORD '**';";
        QTest::newRow("remote, empty port: no separator")
            << false << true << QStringList{"SYSDBA", "pw", "/srv/x.fdb", "db.example", ""} << true
            << "CREATE DATABASE 'db.example:/srv/x.fdb' page_size 8192 USER 'SYSDBA' PASSWORD '**';";
        QTest::newRow("local ignores host and port")
            << false << false << QStringList{"SYSDBA", "pw", "/x.fdb", "db.example", "3051"} << true
            << "CREATE DATABASE '/x.fdb' page_size 8192 USER 'SYSDBA' PASSWORD '**';";
        // Single quotes in the owner and path are doubled as in SQL literals. The password's quote
        // becomes a star like any other character, so "it's" gives four stars.
        QTest::newRow("quotes doubled, a star for the password's quote")
            << false << false << QStringList{"O'NEIL", "it's", "/o'neil/x.fdb"} << true
            << "CREATE DATABASE '/o''neil/x.fdb' page_size 8192 USER 'O''NEIL' PASSWORD '****';";
        // With a named owner, a gsec line comes first and is joined to the statement with CRLF.
        // gsec logs in as SYSDBA, and the administration password "abc" shows as three stars.
        QTest::newRow("named owner: stars for both passwords")
            << true << false << QStringList{"BOB", "secret", "/x.fdb", "", "", "", "abc"} << true
            << "gsec -user SYSDBA -password *** -add BOB -pw ******;\r\n"
               "CREATE DATABASE '/x.fdb' page_size 8192 USER 'BOB' PASSWORD '******';";
        // The gsec line uses the texts untrimmed: " BOB" leaves two spaces after -add, "secret "
        // gives seven stars and " a " gives three. The statement trims the owner to BOB but keeps
        // seven stars, and host "h" with no port gives 'h:/x.fdb'.
        QTest::newRow("named owner: gsec line untrimmed")
            << true << true << QStringList{" BOB", "secret ", "/x.fdb", "h", "", "", " a "} << true
            << "gsec -user SYSDBA -password *** -add  BOB -pw *******;\r\n"
               "CREATE DATABASE 'h:/x.fdb' page_size 8192 USER 'BOB' PASSWORD '*******';";
        // An empty administration password leaves nothing between -password and -add, hence the
        // two spaces.
        QTest::newRow("named owner without administration password")
            << true << false << QStringList{"BOB", "secret", "/x.fdb"} << true
            << "gsec -user SYSDBA -password  -add BOB -pw ******;\r\n"
               "CREATE DATABASE '/x.fdb' page_size 8192 USER 'BOB' PASSWORD '******';";
    }
    void composes()
    {
        QFETCH(bool, namedOwner);
        QFETCH(bool, remote);
        QFETCH(QStringList, texts);
        QFETCH(bool, canCreate);
        QFETCH(QString, text);
        const CreateDbComposition composed = composeCreateDb(input(namedOwner, remote, texts));
        QCOMPARE(composed.text, text);
        QCOMPARE(composed.canCreate, canCreate);
    }

    // The click leaves every edit but the password trimmed, and a blank page
    // size at 8192; what it asks for is what the edits then say.
    void editsAtCreate_data()
    {
        QTest::addColumn<QStringList>("texts"); // owner, password, path, host, port, page size, administration password
        QTest::addColumn<QStringList>("after");
        // Owner, path, host and port come back trimmed. The password, the administration password
        // and a non-blank page size come back exactly as typed.
        QTest::newRow("blanks around: trimmed, the password kept")
            << QStringList{" BOB ", " p w ", " /x.fdb ", " h ", " 3051 ", " 4096 ", " adm "}
            << QStringList{"BOB", " p w ", "/x.fdb", "h", "3051", " 4096 ", " adm "};
        // A page size made only of blanks is replaced by "8192".
        QTest::newRow("blank page size: 8192") << QStringList{"BOB", "pw", "/x.fdb", "", "", "  ", ""}
                                               << QStringList{"BOB", "pw", "/x.fdb", "", "", "8192", ""};
    }
    void editsAtCreate()
    {
        QFETCH(QStringList, texts);
        QFETCH(QStringList, after);
        // The leading :: calls the free function of that name and not this slot.
        const CreateDbInput edits = ::editsAtCreate(input(true, true, texts));
        QCOMPARE(QStringList({edits.owner, edits.password, edits.dbPath, edits.host, edits.port, edits.pageSize,
                              edits.adminPassword}),
                 after);
        QVERIFY(edits.namedOwner && edits.remote);

        // The tools folder holds only an executable isql-fb, so the request should find isql and
        // no gsec.
        QTemporaryDir tools;
        writeAll(tools.filePath("isql-fb"), "#!/bin/sh\n");
        QFile::setPermissions(tools.filePath("isql-fb"), QFile::ReadOwner | QFile::ExeOwner);
        const CreationRequest request = creationRequest(edits, FirebirdTools(tools.path()));
        // The request carries every edit but the page size, each unchanged from what editsAtCreate
        // returned.
        QCOMPARE(QStringList({request.owner, request.ownerPassword, request.path, request.host, request.port,
                              request.adminPassword}),
                 QStringList({after[0], after[1], after[2], after[3], after[4], after[6]}));
        QVERIFY(request.namedOwner && request.remote && request.hasIsql && !request.hasGsec);
        QCOMPARE(request.toolsFolder, tools.path());
    }

    // The administrator's database is SYSDBA's, the owner typed before kept
    // aside; a named owner brings it back.
    void ownerOptions_data()
    {
        QTest::addColumn<bool>("namedOwner");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<bool>("enabled"); // the owner and administration password edits
        QTest::addColumn<QString>("savedAfter");
        // For the administrator, the owner is forced to SYSDBA and the owner and administration
        // password edits are disabled. The typed "BOB" is kept aside in place of the saved "ANN".
        QTest::newRow("administrator") << false << "BOB" << "ANN" << "SYSDBA" << false << "BOB";
        // A named owner brings the saved "BOB" back into the edit. The typed SYSDBA is not saved,
        // so "BOB" stays kept.
        QTest::newRow("named owner") << true << "SYSDBA" << "BOB" << "BOB" << true << "BOB";
        // With nothing saved, the owner edit is left empty and nothing is kept aside.
        QTest::newRow("named owner, none typed before") << true << "" << "" << "" << true << "";
    }
    void ownerOptions()
    {
        QFETCH(bool, namedOwner);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QFETCH(QString, owner);
        QFETCH(bool, enabled);
        QFETCH(QString, savedAfter);
        const OwnerEdits edits = ownerEditsFor(namedOwner, typed, saved);
        QCOMPARE(edits.owner, owner);
        QCOMPARE(edits.ownerEnabled, enabled);
        QCOMPARE(edits.adminPasswordEnabled, enabled);
        QCOMPARE(edits.savedOwner, savedAfter);
    }

    // What the script file gets: the owner's password exactly as typed, the
    // administrator's still as stars, and a final line break.
    void scriptFileText_data()
    {
        QTest::addColumn<bool>("namedOwner");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("script");
        // In the script the owner is trimmed but the password keeps its blanks, with its quote
        // doubled for SQL. Each line ends with CRLF.
        QTest::newRow("statement only, blanks and quote kept")
            << false << QStringList{" SYSDBA", " it's ", "/x.fdb"}
            << "CREATE DATABASE '/x.fdb' page_size 8192 USER 'SYSDBA' PASSWORD ' it''s ';\r\n";
        QTest::newRow("blanks alone")
            << false << QStringList{"SYSDBA", "  ", "/x.fdb"}
            << "CREATE DATABASE '/x.fdb' page_size 8192 USER 'SYSDBA' PASSWORD '  ';\r\n";
        // isql would take the gsec line for a statement and, with a quote in
        // the password, read the CREATE DATABASE as part of it.
        QTest::newRow("gsec line becomes a comment")
            << true << QStringList{"BOB", "it's", "/x.fdb", "", "", "", "abc"}
            << "-- gsec -user SYSDBA -password *** -add BOB -pw it's;\r\nCREATE DATABASE '/x.fdb' page_size 8192 USER "
               "'BOB' PASSWORD 'it''s';\r\n";
    }
    void scriptFileText()
    {
        QFETCH(bool, namedOwner);
        QFETCH(QStringList, texts);
        QFETCH(QString, script);
        QCOMPARE(composeCreateDb(input(namedOwner, false, texts)).script, script);
    }

    void gsecArguments()
    {
        // The password reaches gsec through a file named after -fetch_password. Without a security
        // database address there is no -database pair.
        QCOMPARE(gsecSessionArguments("/tmp/p", QString()), QStringList({"-user", "SYSDBA", "-fetch_password", "/tmp/p"}));
        // The security database is addressed like the database itself: host/port:security.db, or
        // host:security.db when the port is blank.
        QCOMPARE(gsecSessionArguments("/tmp/p", securityDatabaseAddress("db.example", "3051")),
                 QStringList({"-user", "SYSDBA", "-fetch_password", "/tmp/p", "-database", "db.example/3051:security.db"}));
        QCOMPARE(gsecDisplayArguments("/tmp/p", securityDatabaseAddress("db.example", " "), "BOB"),
                 QStringList({"-user", "SYSDBA", "-fetch_password", "/tmp/p", "-database", "db.example:security.db",
                              "-display", "BOB"}));
        // The text fed to a gsec session is an add line without the leading dash, then quit, each
        // ending in a bare "\n". The password's quote stays as typed.
        QCOMPARE(gsecAddCommands("BOB", "it's"), QByteArray("add BOB -pw it's\nquit\n"));
    }

    // What gsec was seen to take exactly as typed (the owner then logs in
    // with it), and what it splits, changes or refuses.
    void gsecRefusal_data()
    {
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("refusal");
        const QString blank = "gsec cannot take an owner's password with a blank in it.";
        const QString begins = "gsec cannot take an owner's password that begins with a dash, a question mark or a quote.";
        const QString outside = "gsec cannot take an owner's password with a character outside plain ASCII in it.";
        QTest::newRow("plain") << "BOB" << "secret" << "";
        // Quotes, dashes, question marks and other signs are accepted anywhere after the first
        // character.
        QTest::newRow("quotes and signs after the first character") << "bob" << "a'b\"c-d?\\;#%" << "";
        QTest::newRow("a quote at the end") << "BOB" << "ab'" << "";
        QTest::newRow("a sign gsec knows nothing of first") << "BOB" << "+!@(" << "";
        QTest::newRow("a quote in the name") << "O'NEIL" << "pw" << "";
        // 127 characters is the longest accepted. The row for 128 gets its own message.
        QTest::newRow("the longest a login carries") << "BOB" << QString(127, 'p') << "";
        QTest::newRow("blank inside: gsec splits there") << "BOB" << "a b" << blank;
        QTest::newRow("blank first: gsec drops it") << "BOB" << " ab" << blank;
        QTest::newRow("blank last: gsec drops it") << "BOB" << "ab " << blank;
        QTest::newRow("tab") << "BOB" << "a\tb" << blank;
        // A line break counts as a blank, so it gets the blank message.
        QTest::newRow("line break would start a command") << "BOB" << "pw\ndelete SYSDBA" << blank;
        QTest::newRow("dash first: a switch") << "BOB" << "-pw" << begins;
        QTest::newRow("question mark first: a call for help") << "BOB" << "?pw" << begins;
        QTest::newRow("quote first: dropped") << "BOB" << "'pw'" << begins;
        QTest::newRow("double quote first: dropped") << "BOB" << "\"pw" << begins;
        QTest::newRow("letter outside ASCII") << "BOB" << "p\u00e4ss" << outside;
        // A control character is refused with the outside-ASCII message, even though it is ASCII.
        QTest::newRow("control character") << "BOB" << "a\x01b" << outside;
        QTest::newRow("longer than a login carries")
            << "BOB" << QString(128, 'p') << "An owner's password longer than 127 characters cannot be used to log in.";
        // The owner's name goes through the same checks, with "name" in the message. A quote
        // inside the name, in the O'NEIL row, is accepted.
        QTest::newRow("blank in the name") << "BOB SMITH" << "pw" << "gsec cannot take an owner's name with a blank in it.";
        QTest::newRow("quote first in the name")
            << "'BOB" << "pw" << "gsec cannot take an owner's name that begins with a dash, a question mark or a quote.";
        QTest::newRow("name outside ASCII")
            << "B\u00d8B" << "pw" << "gsec cannot take an owner's name with a character outside plain ASCII in it.";
    }
    void gsecRefusal()
    {
        QFETCH(QString, owner);
        QFETCH(QString, password);
        QFETCH(QString, refusal);
        // An empty string means gsec can take both texts.
        QCOMPARE(::gsecRefusal(owner, password), refusal);
    }

    void gsecListing_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<bool>("listed");
        // gsec's listing: a header line, a line of dashes, then one row per user with the name
        // first.
        const QString table = "     user name                    uid   gid admin     full name\n"
                              "---------------------------------------------------\n"
                              "BOBBY                              0     0             \n";
        QTest::newRow("nothing printed") << "" << "BOB" << false;
        // The match ignores case, so "bobby" finds BOBBY.
        QTest::newRow("listed, typed in lower case") << table << "bobby" << true;
        // The whole name must match, so BOB is not found in the row for BOBBY.
        QTest::newRow("a longer name is another user") << table << "BOB" << false;
    }
    void gsecListing()
    {
        QFETCH(QString, output);
        QFETCH(QString, owner);
        QFETCH(bool, listed);
        QCOMPARE(gsecListsUser(output, owner), listed);
    }

    void smallPieces()
    {
        // Returns the text after the last slash, or the whole path when there is no slash.
        QCOMPARE(databaseFileName("/data/sub/x.fdb"), QString("x.fdb"));
        QCOMPARE(databaseFileName("x.fdb"), QString("x.fdb"));
        // The name is upper-cased. A name with a blank is also wrapped in double quotes.
        QCOMPARE(grantCreateDatabaseStatement("bob"), QString("GRANT CREATE DATABASE TO USER BOB"));
        QCOMPARE(grantCreateDatabaseStatement("bob smith"), QString("GRANT CREATE DATABASE TO USER \"BOB SMITH\""));
        // Message and detail are joined with CRLF. The detail's line breaks become CRLF and its
        // trailing break is dropped.
        QCOMPARE(CreateDbMessages::withDetail("Database x was not created!", "isql failed:\nline 1\r\nline 2\n"),
                 QString("Database x was not created!\r\nisql failed:\r\nline 1\r\nline 2"));
        // A detail of only blanks leaves the message alone, with no separator.
        QCOMPARE(CreateDbMessages::withDetail("Done", " "), QString("Done"));
    }

    void toolsInTheFolder_data()
    {
        QTest::addColumn<QStringList>("files"); // a trailing "*" makes it executable
        QTest::addColumn<QString>("isql");
        QTest::addColumn<QString>("gsec");
        // When both names are present, isql-fb is chosen over isql.
        QTest::newRow("Debian's name first") << QStringList{"isql-fb*", "isql*", "gsec*"} << "isql-fb" << "gsec";
        QTest::newRow("plain isql") << QStringList{"isql*", "gsec*"} << "isql" << "gsec";
        QTest::newRow("none") << QStringList{"notes.txt"} << "" << "";
        // Files with these names that are not executable are not found, so both paths come back
        // null.
        QTest::newRow("not executable") << QStringList{"isql-fb", "gsec"} << "" << "";
    }
    void toolsInTheFolder()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, isql);
        QFETCH(QString, gsec);
        QTemporaryDir dir;
        // The loop copies each name so that remove('*') does not touch the list.
        for (QString file : files) {
            const bool executable = file.endsWith('*');
            file.remove('*');
            writeAll(dir.filePath(file), "#!/bin/sh\n");
            if (executable)
                QFile::setPermissions(dir.filePath(file), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // The folder is given with and without a trailing slash, and both must yield the same
        // paths with a single slash.
        for (const QString &folder : {dir.path() + "/", dir.path()}) {
            const FirebirdTools tools(folder);
            QCOMPARE(tools.isql(), isql.isEmpty() ? QString() : dir.filePath(isql));
            QCOMPARE(tools.gsec(), gsec.isEmpty() ? QString() : dir.filePath(gsec));
        }
    }

    void privateFileIsOwnerOnly_data()
    {
        QTest::addColumn<bool>("existed");
        QTest::newRow("new file") << false;
        QTest::newRow("file readable by all before") << true;
    }
    void privateFileIsOwnerOnly()
    {
        QFETCH(bool, existed);
        QTemporaryDir dir;
        const QString path = dir.filePath("CreateDB.sql");
        // An existing file that is longer and world-readable checks that write both replaces the
        // whole content and lowers the mode to 0600.
        if (existed) {
            writeAll(path, "old text that is longer than the new\r\n");
            QVERIFY(chmod(QFile::encodeName(path).constData(), 0644) == 0);
        }
        PrivateFile::write(path, "new\r\n");
        QCOMPARE(readAll(path), QByteArray("new\r\n"));
        QCOMPARE(modeOf(path), 0600);
    }

    void privateFileFailureNamesTheFile()
    {
        QTemporaryDir dir;
        // The folder does not exist, so write must throw, and the runtime_error text has to name
        // the full path.
        const QString path = dir.filePath("missing/CreateDB.sql");
        try {
            PrivateFile::write(path, "x");
            QFAIL("wrote into a missing folder");
        } catch (const std::runtime_error &error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(path), error.what());
        }
    }

    void passwordFileIsPrivateAndRemoved()
    {
        // The path is copied out before the inner block ends. The PasswordFile's destruction at
        // that point must remove its file, which is checked afterwards.
        QString path;
        {
            const PasswordFile file("it's secret");
            path = file.path();
            QCOMPARE(readAll(path), QByteArray("it's secret"));
            QCOMPARE(modeOf(path), 0600);
        }
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(CreateDbStatementsTest)
#include "tst_createdbstatements.moc"
