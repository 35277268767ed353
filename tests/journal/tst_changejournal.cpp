/*
 * Tests against a live test server that each kind of schema or security change run through the
 * change journal gets an undo that brings the catalogue back exactly. Each row of the main test
 * builds a fresh database from Base, runs one statement journaled as a screen would, reads back
 * the entry written to the journal file, runs the composed undo script and compares catalogue
 * snapshots taken before and after. The other tests check that an undo run is journaled with its
 * own undo, that a failing undo is rolled back whole and journals nothing, that the journal
 * replays in isql, that refused statements are not journaled, and that some undos are declared
 * impossible rather than composed.
 */
#include "journal/ChangeJournal.h"
#include "journal/UndoComposer.h"
#include "journal/UndoRun.h"
#include "session/DbError.h"
#include "session/ServerAddress.h"
#include "session/SqlText.h"
#include "session/TSQLConnection.h"
#include "tests/support/CatalogueState.h"
#include "tests/support/ServerUsers.h"
#include "tests/support/TestDatabase.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Two tables that differ only in letter case, so a name written bare would
// reach the other one; a parent table; two roles.
const QStringList Base = {
    "CREATE TABLE P (ID INTEGER NOT NULL, CONSTRAINT PK_P PRIMARY KEY (ID))",
    "CREATE TABLE \"orders\" (\"Key\" INTEGER NOT NULL, \"Note\" VARCHAR(20) DEFAULT 'none', REF INTEGER, "
    "N NUMERIC(9,2))",
    "CREATE TABLE ORDERS (\"Key\" INTEGER NOT NULL, \"Note\" VARCHAR(20), REF INTEGER, N NUMERIC(9,2))",
    "CREATE ROLE \"low role\"",
    "CREATE ROLE CLERK",
};

// A database made for one case, with the users it names on the test server.
struct Case {
    QString upper; // %U%: a plain user name
    QString lower; // %u%: a lower-case one, written quoted

    // QString::replace is case-sensitive by default, so replacing %U% leaves %u% alone; the
    // lower-case name goes through sqlIdentifier, so it keeps its case.
    QString fill(QString sql) const
    {
        sql.replace("%U%", upper);
        sql.replace("%u%", sqlIdentifier(lower));
        return sql;
    }
    QStringList fill(const QStringList &sqls) const
    {
        QStringList filled;
        for (const QString &sql : sqls)
            filled << fill(sql);
        return filled;
    }
};

// The name the server gave the primary key of "orders".
QString primaryKeyOfOrders(const TestDatabase &db)
{
    // Only the lower-case "orders" matches, not ORDERS; the server-chosen name is quoted because
    // it is spliced into DROP CONSTRAINT, and an empty string comes back when no primary key
    // exists.
    const QStringList names = db.unpaddedColumn("SELECT RDB$CONSTRAINT_NAME FROM RDB$RELATION_CONSTRAINTS "
                                                "WHERE RDB$RELATION_NAME = 'orders' AND RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'");
    return names.isEmpty() ? QString() : sqlIdentifier(names.first());
}

}

// The journal of changes against the server: every kind of change, run and
// then taken back by the undo the journal composed, leaves the catalogue as
// it was, names that need quoting included.
class TestChangeJournal : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Runs the statement as a screen does, journaled, and returns its entry.
    JournalEntry journaled(const ChangeJournal &journal, TSQLConnection &connection, const QString &statement)
    {
        // An exception from ExecuteDirect leaves runJournaled, so a refused statement never
        // reaches the read below.
        runJournaled(&journal, connection, "TFrmTest", statement, [&] { connection.ExecuteDirect(statement); });
        const QList<JournalEntry> entries = journal.file().read();
        // The entry just written is the last one in the file; an empty entry is returned when
        // nothing was written, so the comparisons fail rather than crash.
        return entries.isEmpty() ? JournalEntry() : entries.last();
    }

private slots:
    // Runs before every test function, so each test is skipped when no server is reachable.
    void init()
    {
        if (!TestDatabase::serverAvailable())
            QSKIP("no test server (scripts/fbserver.sh)");
    }

    void undoRestoresCatalogue_data()
    {
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QString>("statement");
        // Constraints with referential rules, so taking back a drop must restore ON DELETE and ON
        // UPDATE as well as the keys.
        const QStringList keyed = {"ALTER TABLE \"orders\" ADD PRIMARY KEY (\"Key\")",
                                   "ALTER TABLE \"orders\" ADD CONSTRAINT \"uq note\" UNIQUE (\"Note\")",
                                   "ALTER TABLE \"orders\" ADD CONSTRAINT \"fk ref\" FOREIGN KEY (REF) REFERENCES P (ID) "
                                   "ON DELETE CASCADE ON UPDATE SET DEFAULT"};
        // A column-level privilege, a grant option and a role membership, each to a quoted name,
        // for rows whose undo must rebuild grants.
        const QStringList granted = {"GRANT SELECT, UPDATE(\"Note\") ON \"orders\" TO ROLE \"low role\"",
                                     "GRANT INSERT ON \"orders\" TO USER %u% WITH GRANT OPTION",
                                     "GRANT \"low role\" TO USER %u%"};
        QTest::newRow("table made") << QStringList()
                                    << "CREATE TABLE \"new t\" (\"Id\" INTEGER NOT NULL, CONSTRAINT \"pk new\" PRIMARY KEY (\"Id\"))";
        QTest::newRow("table dropped with its keys, checks, indexes and grants")
            << keyed + granted
                   + QStringList{"ALTER TABLE \"orders\" ADD CONSTRAINT \"ck n\" CHECK (N >= 0)",
                                 "CREATE DESCENDING INDEX \"ix n\" ON \"orders\" (N)"}
            << "DROP TABLE \"orders\"";
        QTest::newRow("unnamed primary key added") << QStringList() << "ALTER TABLE \"orders\" ADD PRIMARY KEY (\"Key\")";
        QTest::newRow("named unique constraint added")
            << QStringList() << "ALTER TABLE \"orders\" ADD CONSTRAINT \"uq note\" UNIQUE (\"Note\")";
        // Only the unnamed primary key is set up; %PK% becomes the name the server gave it, filled
        // in by the test.
        QTest::newRow("unnamed primary key dropped") << keyed.mid(0, 1) << "ALTER TABLE \"orders\" DROP CONSTRAINT %PK%";
        QTest::newRow("foreign key added")
            << QStringList() << "ALTER TABLE \"orders\" ADD CONSTRAINT \"fk ref\" FOREIGN KEY (REF) REFERENCES P (ID) ON DELETE SET NULL";
        QTest::newRow("foreign key dropped with its rules") << keyed << "ALTER TABLE \"orders\" DROP CONSTRAINT \"fk ref\"";
        QTest::newRow("unique index dropped") << QStringList{"CREATE UNIQUE INDEX \"ix note\" ON \"orders\" (\"Note\")"}
                                              << "DROP INDEX \"ix note\"";
        QTest::newRow("NOT NULL set") << QStringList() << "ALTER TABLE \"orders\" ALTER \"Note\" SET NOT NULL";
        QTest::newRow("NOT NULL dropped") << QStringList() << "ALTER TABLE \"orders\" ALTER \"Key\" DROP NOT NULL";
        QTest::newRow("type changed where the server takes the old one back")
            << QStringList() << "ALTER TABLE \"orders\" ALTER \"Note\" TYPE CHAR(20)";
        QTest::newRow("privileges granted with grant option")
            << QStringList() << "GRANT SELECT, UPDATE ON \"orders\" TO \"low role\", %u% WITH GRANT OPTION";
        QTest::newRow("privileges revoked") << granted << "REVOKE ALL ON \"orders\" FROM \"low role\"";
        QTest::newRow("grant option added to a privilege held")
            << QStringList{"GRANT SELECT ON \"orders\" TO %u%"} << "GRANT SELECT ON \"orders\" TO %u% WITH GRANT OPTION";
        QTest::newRow("role granted with admin option") << QStringList() << "GRANT \"low role\" TO %u% WITH ADMIN OPTION";
        QTest::newRow("role revoked") << granted << "REVOKE \"low role\" FROM %u%";
        QTest::newRow("role made") << QStringList() << "CREATE ROLE \"new role\"";
        QTest::newRow("role dropped with its grants and members") << granted << "DROP ROLE \"low role\"";
        // Grants on both "orders" and ORDERS, so the undo must keep the two tables apart by case.
        QTest::newRow("everything revoked from a user")
            << QStringList{"GRANT SELECT ON \"orders\" TO %U%", "GRANT UPDATE(\"Note\") ON ORDERS TO %U%",
                           "GRANT CLERK TO %U%"}
            << "REVOKE ALL ON ALL FROM %U%";
        QTest::newRow("user made") << QStringList() << "CREATE USER %u% PASSWORD 'pw' FIRSTNAME 'Ann'";
        // The last name holds an embedded quote, so the undo must write its string literals
        // doubled.
        QTest::newRow("user altered")
            << QStringList{"CREATE USER %u% PASSWORD 'x' FIRSTNAME 'Ann' LASTNAME 'O''Brien'"}
            << "ALTER USER %u% SET PASSWORD 'new' FIRSTNAME 'Bea' MIDDLENAME 'C'";
        QTest::newRow("user dropped with its grants")
            << QStringList{"CREATE USER %u% PASSWORD 'x' LASTNAME 'Lee'", "GRANT SELECT ON \"orders\" TO %u%",
                           "GRANT CLERK TO %u%"}
            << "DROP USER %u%";
    }
    void undoRestoresCatalogue()
    {
        QFETCH(QStringList, setup);
        QFETCH(QString, statement);
        auto db = TestDatabase::server(Base);
        ServerUsers users(*db);
        // Two fresh user names per row, the second one lower-case, kept in upper and lower in that
        // order.
        const Case names{users.fresh(), users.fresh(true)};
        db->exec(names.fill(setup));
        QString change = names.fill(statement);
        // %PK% is replaced after the user names, once setup has made the key whose name it needs.
        change.replace("%PK%", primaryKeyOfOrders(*db));
        const QStringList userNames{names.upper, names.lower};
        // The users are passed in so that changes to users and their grants show in the snapshot.
        const QStringList before = catalogueState(*db, userNames);

        // One journal file per row, named by its data tag, so entries from earlier rows are never
        // read back.
        const ChangeJournal journal(m_dir.filePath(QString(QTest::currentDataTag()) + ".sql"));
        auto connection = db->connect();
        const JournalEntry entry = journaled(journal, *connection, change);
        // The journal stores the statement with passwords masked, so the expected text goes
        // through the same masking.
        QCOMPARE(entry.statement, maskPasswords(change));
        QVERIFY2(!entry.undo.contains(undo::NotDerived), qPrintable(entry.undo));
        // Guards the final comparison: if the change left the catalogue as it was, before and
        // after would match trivially.
        QVERIFY2(catalogueState(*db, userNames) != before, "the change changed nothing");

        runUndoScript(*connection, &journal, "TFrmJournal", undoScript({entry}));
        const QStringList after = catalogueState(*db, userNames);
        QCOMPARE(after, before);
    }

    // The undo run is journaled in its turn: its own undo makes the change again.
    void undoRunJournaledWithItsOwnUndo()
    {
        auto db = TestDatabase::server(Base);
        const ChangeJournal journal(m_dir.filePath("redo.sql"));
        auto connection = db->connect();
        const JournalEntry change = journaled(journal, *connection, "ALTER TABLE \"orders\" ADD CONSTRAINT \"uq note\" UNIQUE (\"Note\")");
        const QStringList changed = catalogueState(*db);

        // Taking the change back is journaled too, so the file now holds the change and then the
        // undo run.
        runUndoScript(*connection, &journal, "TFrmJournal", undoScript({change}));
        const QList<JournalEntry> entries = journal.file().read();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.last().screen, QString("TFrmJournal"));
        QCOMPARE(entries.last().statement, QString("ALTER TABLE \"orders\" DROP CONSTRAINT \"uq note\""));

        // The undo of the undo run must make the change again, giving the state right after the
        // first change.
        runUndoScript(*connection, &journal, "TFrmJournal", undoScript({entries.last()}));
        QCOMPARE(catalogueState(*db), changed);
    }

    // One statement of an undo refused: none of it stays, none is journaled.
    void failedUndoRolledBackWhole()
    {
        auto db = TestDatabase::server(Base);
        const ChangeJournal journal(m_dir.filePath("failed.sql"));
        auto connection = db->connect();
        const QStringList before = catalogueState(*db);
        // The CREATE ROLE on its own would succeed; the failing DROP TABLE must take it back with
        // it.
        QVERIFY_THROWS_EXCEPTION(DbError, runUndoScript(*connection, &journal, "TFrmJournal",
                                                        "CREATE ROLE \"kept out\";\nDROP TABLE NO_SUCH_TABLE;"));
        QCOMPARE(catalogueState(*db), before);
        QCOMPARE(journal.file().read().size(), 0);
        // No transaction is left open on the connection after the failure.
        QVERIFY(!connection->activeTransaction());
    }

    // The journal is an isql script: run on a second database, it makes the
    // same changes, a procedure whose body holds ";" included.
    void journalReplaysInIsql()
    {
        auto db = TestDatabase::server(Base);
        auto replayed = TestDatabase::server(Base);
        const ChangeJournal journal(m_dir.filePath("replay.sql"));
        auto connection = db->connect();
        // One statement ends in ";" and the procedure body holds several, so the journal's
        // statement terminators must survive both.
        for (const QString &statement : {
                 QString("CREATE TABLE \"new t\" (\"Id\" INTEGER NOT NULL, \"Note\" VARCHAR(10))"),
                 QString("ALTER TABLE \"new t\" ADD PRIMARY KEY (\"Id\")"),
                 QString("GRANT SELECT ON \"new t\" TO ROLE \"low role\";"),
                 QString("CREATE PROCEDURE \"count t\" RETURNS (N INTEGER) AS\nBEGIN\n  SELECT COUNT(*) FROM \"new t\" "
                         "INTO :N;\n  SUSPEND;\nEND")})
            journaled(journal, *connection, statement);
        QCOMPARE(journal.file().read().size(), 4);

        QProcess isql;
        // The password through the environment, never on a command line.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ISC_USER", replayed->user());
        environment.insert("ISC_PASSWORD", replayed->password());
        isql.setProcessEnvironment(environment);
        // -b stops at the first error, -q drops the banner, -i reads the journal file; the address
        // is built from the second database's host, port and path.
        isql.start("isql-fb", {"-b", "-q", "-i", journal.file().path(),
                               serverAddress(replayed->host(), replayed->port(), replayed->path())});
        QVERIFY(isql.waitForFinished(60000));
        // A non-zero exit fails with isql's error output as the message.
        QVERIFY2(isql.exitCode() == 0, isql.readAllStandardError().constData());
        QCOMPARE(catalogueState(*replayed), catalogueState(*db));
        // The procedure must come out named exactly "count t", as written quoted in the journal.
        QCOMPARE(replayed->column("SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES"), QStringList{"count t"});
    }

    void refusedStatementNotJournaled()
    {
        auto db = TestDatabase::server(Base);
        const ChangeJournal journal(m_dir.filePath("refused.sql"));
        auto connection = db->connect();
        // REF is made to reference N, which has no primary or unique key, so the server refuses
        // the constraint.
        const QString statement = "ALTER TABLE \"orders\" ADD CONSTRAINT FK_X FOREIGN KEY (REF) REFERENCES \"orders\" (N)";
        QVERIFY_THROWS_EXCEPTION(DbError, journaled(journal, *connection, statement));
        QCOMPARE(journal.file().read().size(), 0);
    }

    // A wider column cannot be made narrow again: the undo says so instead of
    // offering a statement the server refuses.
    void widenedColumnCannotShrink()
    {
        auto db = TestDatabase::server(Base);
        const ChangeJournal journal(m_dir.filePath("widened.sql"));
        auto connection = db->connect();
        const JournalEntry entry = journaled(journal, *connection, "ALTER TABLE \"orders\" ALTER \"Note\" TYPE VARCHAR(30)");
        // The undo is the not-shrinkable marker followed by the column's old type, instead of an
        // ALTER back to VARCHAR(20).
        QCOMPARE(entry.undo, undo::NotShrinkable + " (Note was VARCHAR(20))");
        // withoutUndo counts this entry among those without an undo.
        QVERIFY(withoutUndo({entry}).size() == 1);
    }

    // A dropped user comes back unable to log in until an administrator gives
    // it a password: its own is not known, and a placeholder must not open it.
    void droppedUserComesBackInactive()
    {
        auto db = TestDatabase::server();
        ServerUsers users(*db);
        const QString name = users.fresh();
        // The user is made with a password so the test can check that the undo does not bring it
        // back active.
        users.create(name, "secret");
        const ChangeJournal journal(m_dir.filePath("inactive.sql"));
        auto connection = db->connect();
        const JournalEntry entry = journaled(journal, *connection, "DROP USER " + name);
        runUndoScript(*connection, &journal, "TFrmJournal", undoScript({entry}));
        // SEC$ACTIVE reads back as the user's state; the recreated user must be inactive.
        QCOMPARE(db->column("SELECT IIF(SEC$ACTIVE, 'active', 'inactive') FROM SEC$USERS WHERE SEC$USER_NAME = '" + name + "'"),
                 QStringList{"inactive"});
    }
};

QTEST_GUILESS_MAIN(TestChangeJournal)
#include "tst_changejournal.moc"
