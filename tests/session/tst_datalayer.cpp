// The data layer against real Firebird: embedded, and over the loopback test server.
#include "session/ConnectionClaim.h"
#include "session/DbError.h"
#include "session/TSQLConnection.h"
#include "session/TSQLQuery.h"
#include "session/TSQLTable.h"
#include "session/TTransaction.h"
#include "tests/support/TestDatabase.h"

#include <QtTest>
#include <thread>

// Each test opens its own database, either embedded or through the loopback server as its data row
// says, so no test sees another's tables.
class DataLayerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> database(const QStringList &setup = {})
    {
        // Reads the "where" column of the current data row. Each test calling this needs that
        // column in its _data function.
        QFETCH(QString, where);
        auto db = TestDatabase::make(where, setup);
        if (!db->isValid()) {
            // QSKIP cannot be used here because it returns void from a function that returns a
            // pointer. The null result tells the caller to return at once.
            QTest::qSkip("no loopback test server is running", __FILE__, __LINE__);
            return nullptr;
        }
        return db;
    }

    // Runs a test once on an embedded database and once over the server.
    static void bothPlaces()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("embedded") << "embedded";
        QTest::newRow("server") << "server";
    }

private slots:
    void tableNamesInOrderWithoutSystemTables_data() { bothPlaces(); }
    void tableNamesInOrderWithoutSystemTables()
    {
        auto db = database({"CREATE TABLE ZEBRA (A INTEGER)", "CREATE TABLE ALPHA (A INTEGER)",
                            "CREATE VIEW MIDDLE AS SELECT A FROM ALPHA"});
        if (!db) return;
        auto connection = db->connect();
        // Names come back sorted and include views, while Firebird's own system tables are left
        // out.
        QCOMPARE(connection->GetTableNames(), QStringList({"ALPHA", "MIDDLE", "ZEBRA"}));
    }

    void fieldsInColumnOrderWithKindSizeAndRequired_data() { bothPlaces(); }
    void fieldsInColumnOrderWithKindSizeAndRequired()
    {
        auto db = database({"CREATE TABLE T (S VARCHAR(35) NOT NULL, C CHAR(10), I INTEGER NOT NULL, "
                            "B BIGINT, SM SMALLINT, F DOUBLE PRECISION, SI FLOAT, D DECIMAL(18,4), "
                            "N NUMERIC(9,2), DT DATE, TM TIME, TS TIMESTAMP, BL BLOB, TX BLOB SUB_TYPE TEXT, "
                            "BO BOOLEAN)"});
        if (!db) return;
        auto connection = db->connect();
        TSQLTable table(connection.get());
        table.setTableName("t"); // unquoted names are stored in upper case
        table.Open();
        QCOMPARE(table.GetFieldNames(),
                 QStringList({"S", "C", "I", "B", "SM", "F", "SI", "D", "N", "DT", "TM", "TS", "BL", "TX", "BO"}));
        // For strings, size is the declared length and for DECIMAL and NUMERIC it is the
        // precision. For every other type it is 0.
        const struct {
            const char *name, *cls, *declared;
            int size;
            bool required;
        } expected[] = {
            {"S", "TStringField", "VARCHAR(35)", 35, true},
            {"C", "TStringField", "CHAR(10)", 10, false},
            {"I", "TIntegerField", "INTEGER", 0, true},
            {"B", "TLargeintField", "BIGINT", 0, false},
            {"SM", "TSmallintField", "SMALLINT", 0, false},
            {"F", "TFloatField", "DOUBLE PRECISION", 0, false},
            {"SI", "TSingleField", "FLOAT", 0, false},
            {"D", "TFMTBCDField", "DECIMAL(18,4)", 18, false},
            {"N", "TFMTBCDField", "NUMERIC(9,2)", 9, false},
            {"DT", "TDateField", "DATE", 0, false},
            {"TM", "TTimeField", "TIME", 0, false},
            {"TS", "TSQLTimeStampField", "TIMESTAMP", 0, false},
            {"BL", "TBlobField", "BLOB", 0, false},
            {"TX", "TMemoField", "BLOB SUB_TYPE TEXT", 0, false},
            {"BO", "TBooleanField", "BOOLEAN", 0, false},
        };
        int position = 0;
        for (const auto &e : expected) {
            const FieldDef &def = table.FieldByName(e.name);
            QCOMPARE(def.className(), QString(e.cls));
            QCOMPARE(def.declaredType, QString(e.declared));
            QCOMPARE(def.size, e.size);
            QCOMPARE(def.required, e.required);
            // Positions are zero-based and follow the declared column order.
            QCOMPARE(def.position, position++);
        }
    }

    void indexDefsPrimaryKeyFirstNamedByConstraint_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("keys");
        // The primary key is added after the unique constraint yet comes first. A composite key's
        // fields are joined with ';'.
        QTest::newRow("named keys") << "embedded"
            << QStringList{"CREATE TABLE T (A INTEGER NOT NULL, B INTEGER NOT NULL, C INTEGER)",
                           "ALTER TABLE T ADD CONSTRAINT UQ_C UNIQUE (C)",
                           "ALTER TABLE T ADD CONSTRAINT PK_T PRIMARY KEY (A, B)"}
            << QStringList{"PK_T", "UQ_C"} << QStringList{"A;B", "C"};
        // An unnamed primary key gets a server-made name, so only its INTEG_ prefix is checked.
        // The non-unique IX_C is not listed.
        QTest::newRow("unnamed primary key, unique index") << "server"
            << QStringList{"CREATE TABLE T (A INTEGER NOT NULL PRIMARY KEY, C INTEGER, D INTEGER)",
                           "CREATE UNIQUE INDEX IX_D ON T (D)", "CREATE INDEX IX_C ON T (C)"}
            << QStringList{"INTEG_", "IX_D"} << QStringList{"A", "D"};
        // With no primary key, the unique constraint supplies the key fields.
        QTest::newRow("unique constraints, no primary key") << "embedded"
            << QStringList{"CREATE TABLE T (A INTEGER NOT NULL, C INTEGER)",
                           "ALTER TABLE T ADD UNIQUE (C)"}
            << QStringList{"INTEG_"} << QStringList{"C"};
    }
    void indexDefsPrimaryKeyFirstNamedByConstraint()
    {
        QFETCH(QStringList, setup);
        QFETCH(QStringList, names);
        QFETCH(QStringList, keys);
        auto db = database(setup);
        if (!db) return;
        auto connection = db->connect();
        TSQLTable table(connection.get());
        table.setTableName("T");
        table.Open();
        QCOMPARE(table.GetKeyFieldNames(), keys);
        QCOMPARE(int(table.IndexDefs().size()), names.size());
        for (int i = 0; i < names.size(); ++i)
            QVERIFY2(table.IndexDefs()[size_t(i)].name.startsWith(names[i]), qPrintable(table.IndexDefs()[size_t(i)].name));
        // Every name is one DROP CONSTRAINT takes (or DROP INDEX, for a bare unique index).
        for (const IndexDef &def : table.IndexDefs()) {
            // A def marked as a constraint needs DROP CONSTRAINT. A bare unique index needs DROP
            // INDEX.
            connection->ExecuteDirect(def.constraint ? "ALTER TABLE T DROP CONSTRAINT " + def.name
                                                     : "DROP INDEX " + def.name);
        }
        // Refresh and reopen reload the metadata, which should now hold no index.
        table.Refresh();
        table.Open();
        QVERIFY(table.IndexDefs().empty());
    }

    void executeDirectOpensAClosedConnection_data() { bothPlaces(); }
    void executeDirectOpensAClosedConnection()
    {
        auto db = database({"CREATE TABLE T (A INTEGER)"});
        if (!db) return;
        // The connection is configured but never opened, so ExecuteDirect must open it on its own.
        TSQLConnection connection;
        db->configure(connection);
        QVERIFY(!connection.Connected());
        connection.ExecuteDirect("INSERT INTO T VALUES (7)");
        QVERIFY(connection.Connected());
        QCOMPARE(db->column("SELECT A FROM T"), QStringList{"7"});
    }

    void serverErrorReachesTheCallerWithItsText_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("text");
        // Firebird joins the parts of a message with a newline, so the table name follows on the
        // next line.
        QTest::newRow("unknown table") << "embedded" << "SELECT * FROM NOSUCH" << "Table unknown\nNOSUCH";
        QTest::newRow("syntax") << "server" << "SELEC 1 FROM RDB$DATABASE" << "Token unknown";
        QTest::newRow("duplicate table") << "embedded" << "CREATE TABLE T (A INTEGER)" << "Table T already exists";
    }
    void serverErrorReachesTheCallerWithItsText()
    {
        QFETCH(QString, sql);
        QFETCH(QString, text);
        auto db = database({"CREATE TABLE T (A INTEGER)"});
        if (!db) return;
        auto connection = db->connect();
        try {
            connection->ExecuteDirect(sql);
            QFAIL("no error");
        } catch (const DbError &error) {
            QVERIFY2(error.text().contains(text), qPrintable(error.text()));
            // A failure must carry a nonzero Firebird status code besides its text.
            QVERIFY(error.gdsCode() != 0);
        }
        // An error leaves the connection open and usable.
        connection->ExecuteDirect("INSERT INTO T VALUES (1)"); // still usable
    }

    void wrongCredentialsAndPathsFailToOpen()
    {
        // Runs only over the server, where credentials are checked.
        auto db = TestDatabase::server();
        if (!db->isValid())
            QSKIP("no loopback test server is running");
        TSQLConnection connection;
        db->configure(connection);
        connection.Params.setValue("Password", "wrong");
        QVERIFY_THROWS_EXCEPTION(DbError, connection.Open());
        QVERIFY(!connection.Connected());
        // Configured afresh before changing the path, so the path is meant to be the only wrong
        // setting.
        db->configure(connection);
        connection.Params.setValue("database", "/nonexistent/x.fdb");
        QVERIFY_THROWS_EXCEPTION(DbError, connection.Open());
        // A connection that was never configured also refuses to open, with a DbError.
        TSQLConnection empty;
        QVERIFY_THROWS_EXCEPTION(DbError, empty.Open());
    }

    void valuesAsTextExactly_data() { bothPlaces(); }
    void valuesAsTextExactly()
    {
        // The values test exact text: the full scale of DECIMAL, the leading zero of -0.005, and
        // four fractional digits of time. They also test non-ASCII text, a binary blob, CHAR
        // padding, the shortest form of 0.1 and the smallest BIGINT.
        auto db = database({"CREATE TABLE V (D DECIMAL(18,4), N NUMERIC(9,2), M NUMERIC(4,3), TS TIMESTAMP, "
                            "DT DATE, TM TIME, BO BOOLEAN, TX BLOB SUB_TYPE TEXT, BL BLOB, S VARCHAR(10), "
                            "C CHAR(3), DB DOUBLE PRECISION, BI BIGINT)",
                            "INSERT INTO V VALUES (12345678901234.5678, 1234567.89, -0.005, "
                            "'2026-12-10 14:03:09.1234', '1858-11-16', '00:00:00.0001', TRUE, "
                            "'Grüße, text blob', x'00FF', 'Ünï', 'ab', 0.1, -9223372036854775808)",
                            "INSERT INTO V (D) VALUES (NULL)"});
        if (!db) return;
        auto connection = db->connect();
        TSQLQuery query(connection.get());
        query.SQL = "SELECT * FROM V";
        query.Open();
        // A binary blob reads as "(BLOB)", and CHAR(3) keeps its trailing blank in "ab ".
        const QStringList expected = {"12345678901234.5678", "1234567.89", "-0.005", "2026-12-10 14:03:09.1234",
                                      "1858-11-16", "00:00:00.0001", "TRUE", "Grüße, text blob", "(BLOB)",
                                      "Ünï", "ab ", "0.1", "-9223372036854775808"};
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(query.Fields(i).AsString(), expected[i]);
        query.Next();
        QVERIFY(!query.Eof());
        // Field lookup ignores case. A NULL reads as an empty string.
        QVERIFY(query.FieldByName("d").IsNull());
        QCOMPARE(query.FieldByName("D").AsString(), QString());
        query.Next();
        QVERIFY(query.Eof());
    }

    void fieldTypeCategoriesIgnoreSizes()
    {
        auto db = TestDatabase::embedded({"CREATE TABLE A (S VARCHAR(10), I INTEGER)",
                                          "CREATE TABLE B (S VARCHAR(200), C CHAR(5))"});
        auto connection = db->connect();
        // Opens a query and returns the type category of its first column.
        auto kind = [&](const QString &sql) {
            TSQLQuery query(connection.get());
            query.SQL = sql;
            query.Open();
            return query.Fields(0).DataType();
        };
        // VARCHAR(10), VARCHAR(200) and CHAR(5) fall in one category, separate from INTEGER.
        QCOMPARE(kind("SELECT S FROM A"), kind("SELECT S FROM B"));
        QCOMPARE(kind("SELECT C FROM B"), kind("SELECT S FROM B"));
        QVERIFY(kind("SELECT I FROM A") != kind("SELECT S FROM B"));
    }

    void failedCommitRollsBackAndTheConnectionGoesOn()
    {
        auto db = TestDatabase::embedded({"CREATE TABLE T (A INTEGER)", "INSERT INTO T VALUES (NULL)"});
        auto connection = db->connect();
        auto transaction = connection->BeginTransaction();
        // Firebird checks the existing NULLs only when the DDL is committed.
        connection->ExecuteDirect("ALTER TABLE T ALTER A SET NOT NULL");
        // The commit fails because of the existing NULL. CommitFreeAndNil still clears the pointer
        // and leaves no active transaction.
        QVERIFY_THROWS_EXCEPTION(DbError, connection->CommitFreeAndNil(transaction));
        QVERIFY(transaction == nullptr);
        QVERIFY(connection->activeTransaction() == nullptr);
        connection->ExecuteDirect("INSERT INTO T VALUES (2)");
        // The later insert runs and commits on its own, next to the original NULL row, for a count
        // of 2.
        QCOMPARE(db->column("SELECT COUNT(*) FROM T"), QStringList{"2"});
    }

    // Whoever began a transaction owns it: dropped unended, it is rolled back,
    // the queries reading in it end, and the connection runs its next
    // statement on its own; whichever of connection and transaction goes first.
    void aTransactionDroppedUnendedIsRolledBack()
    {
        auto db = TestDatabase::embedded({"CREATE TABLE T (A INTEGER)"});
        auto connection = db->connect();
        {
            auto transaction = connection->BeginTransaction();
            connection->ExecuteDirect("INSERT INTO T VALUES (1)");
            TSQLQuery query(connection.get());
            query.SQL = "SELECT A FROM T";
            query.Open();
            // Dropping the transaction rolls back the insert of 1 and ends the query reading in
            // it.
            transaction.reset();
            QVERIFY(!query.Active());
            QVERIFY(connection->activeTransaction() == nullptr);
            connection->ExecuteDirect("INSERT INTO T VALUES (2)");
            // Only 2 remains: 1 was rolled back, while 2 ran after the transaction was gone.
            QCOMPARE(db->column("SELECT A FROM T"), QStringList{"2"});
        }

        auto outliving = connection->BeginTransaction();
        connection->ExecuteDirect("INSERT INTO T VALUES (3)");
        // This time the connection goes first. The transaction is already inactive, and the 3 it
        // holds is never committed.
        connection.reset();
        QVERIFY(!outliving->active());
        outliving.reset();
        QCOMPARE(db->column("SELECT A FROM T"), QStringList{"2"});
    }

    // A claim gives the connection to one working thread: any other use is
    // refused at once, naming the holder, until the claim is gone.
    void aClaimRefusesOtherUsesUntilItGoes()
    {
        auto db = TestDatabase::embedded({"CREATE TABLE T (A INTEGER)"});
        auto connection = db->connect();
        {
            // The claim marks the connection busy under the holder's name.
            ConnectionClaim claim(*connection, "The test's worker");
            QVERIFY(connection->busy());
            try {
                connection->ExecuteDirect("INSERT INTO T VALUES (1)");
                QFAIL("the claimed connection ran another thread's statement");
            } catch (const DbError &error) {
                QVERIFY2(error.text().startsWith("The test's worker is running a statement"), qPrintable(error.text()));
            }
            // A second claim on a claimed connection fails.
            QVERIFY_THROWS_EXCEPTION(DbError, ConnectionClaim(*connection, "A second worker"));
            QString workerError;
            std::thread worker([&] {
                // adopt gives the claim to the worker thread, so the worker's statement is
                // allowed.
                claim.adopt();
                try {
                    connection->ExecuteDirect("INSERT INTO T VALUES (2)");
                } catch (const DbError &error) {
                    workerError = error.text();
                }
            });
            worker.join();
            QCOMPARE(workerError, QString());
            // Once adopted, the claim still refuses this thread.
            QVERIFY_THROWS_EXCEPTION(DbError, connection->BeginTransaction());
        }
        // The claim's end at the close of scope frees the connection. Rows 2 and 3 remain, and 1
        // was refused.
        QVERIFY(!connection->busy());
        connection->ExecuteDirect("INSERT INTO T VALUES (3)");
        QCOMPARE(db->column("SELECT A FROM T ORDER BY A"), QStringList({"2", "3"}));
    }

    void proceduresAnswerThroughOpenAndExecSQL()
    {
        auto db = TestDatabase::embedded({"CREATE TABLE T (A INTEGER)",
                                          "CREATE PROCEDURE ADD_ONE (X INTEGER) RETURNS (Y INTEGER) AS "
                                          "BEGIN Y = X + 1; INSERT INTO T VALUES (:Y); END"});
        auto connection = db->connect();
        TSQLQuery query(connection.get());
        // Parameters are given as strings. Open reads the procedure's single output row.
        query.SQL = "EXECUTE PROCEDURE ADD_ONE(?)";
        query.Params = {"41"};
        query.Open();
        QVERIFY(!query.Eof());
        QCOMPARE(query.FieldByName("Y").AsString(), QString("42"));
        query.Next();
        QVERIFY(query.Eof());
        query.Close();
        query.Params = {"1"};
        // ExecSQL runs the procedure for its effect, inserting 2 next to the 42 from Open.
        query.ExecSQL();
        QCOMPARE(db->column("SELECT A FROM T ORDER BY A"), QStringList({"2", "42"}));
        query.SQL = "INSERT INTO T VALUES (1)";
        query.Params.clear();
        QVERIFY_THROWS_EXCEPTION(DbError, query.Open()); // no rows to read: not run at all
        QCOMPARE(db->column("SELECT COUNT(*) FROM T"), QStringList{"2"});
    }

    // Another attachment ends ours, as a server shutdown or an administrator would.
    static void killOthers(const TestDatabase &db)
    {
        // Deletes every user attachment except the current one. MON$SYSTEM_FLAG = 0 keeps the
        // server's own attachments out.
        db.exec({"DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                 "AND MON$SYSTEM_FLAG = 0"});
    }

    // The loss shows at the statement's first round trip, before anything of
    // it ran: the statement goes to a new attachment and works.
    void aLostAttachmentIsOpenedAgainByTheNextStatement_data() { bothPlaces(); }
    // The first kill hits outside any transaction. The second hits before BeginTransaction, so
    // both paths must reconnect.
    void aLostAttachmentIsOpenedAgainByTheNextStatement()
    {
        auto db = database({"CREATE TABLE T (A INTEGER)"});
        if (!db) return;
        auto victim = db->connect();
        killOthers(*db);
        victim->ExecuteDirect("INSERT INTO T VALUES (1)");
        QVERIFY(victim->Connected());
        killOthers(*db);
        auto transaction = victim->BeginTransaction();
        victim->ExecuteDirect("INSERT INTO T VALUES (2)");
        victim->CommitFreeAndNil(transaction);
        QCOMPARE(db->column("SELECT A FROM T ORDER BY A"), QStringList({"1", "2"}));
    }

    // Lost half way through a transaction, the work is gone: the statement
    // fails, its commit cannot pretend to succeed, and the next use reopens.
    void aTransactionLostHalfWayCommitsNothing_data() { bothPlaces(); }
    void aTransactionLostHalfWayCommitsNothing()
    {
        auto db = database({"CREATE TABLE T (A INTEGER)"});
        if (!db) return;
        // The attachment is killed after the insert of 1, inside an open transaction.
        auto victim = db->connect();
        auto transaction = victim->BeginTransaction();
        victim->ExecuteDirect("INSERT INTO T VALUES (1)");
        killOthers(*db);
        try {
            victim->ExecuteDirect("INSERT INTO T VALUES (2)");
            QFAIL("the lost attachment still worked");
        } catch (const DbError &error) {
            // The error must mark the loss of connection, so the caller can tell it from an SQL
            // error.
            QVERIFY2(error.connectionLost(), qPrintable(error.text()));
        }
        QVERIFY(!victim->Connected());
        QVERIFY(victim->reopensWhenNeeded());
        // The commit must throw, and the pointer is still cleared.
        QVERIFY_THROWS_EXCEPTION(DbError, victim->CommitFreeAndNil(transaction));
        QVERIFY(transaction == nullptr);
        victim->ExecuteDirect("INSERT INTO T VALUES (3)"); // opened again with its own parameters
        // Only 3 survives: the insert of 1 was lost with the attachment.
        QCOMPARE(db->column("SELECT A FROM T"), QStringList{"3"});
    }

    void aQueryThatFailsToReopenKeepsNoStaleFields()
    {
        auto db = TestDatabase::embedded({"CREATE TABLE T (A INTEGER, B BLOB SUB_TYPE TEXT)",
                                          "INSERT INTO T VALUES (1, 'text')"});
        auto connection = db->connect();
        TSQLQuery query(connection.get());
        query.SQL = "SELECT A, B FROM T";
        query.Open();
        QCOMPARE(query.FieldCount(), 2);
        query.SQL = "SELECT NOSUCH FROM T";
        // A failed reopen must leave no fields from the previous result: the count is zero and
        // lookup throws.
        QVERIFY_THROWS_EXCEPTION(DbError, query.Open());
        QCOMPARE(query.FieldCount(), 0);
        QVERIFY_THROWS_EXCEPTION(DbError, query.FieldByName("A"));
    }

    void endingATransactionEndsTheQueriesReadingInIt()
    {
        auto db = TestDatabase::embedded({"CREATE TABLE T (B BLOB SUB_TYPE TEXT)", "INSERT INTO T VALUES ('x')"});
        auto connection = db->connect();
        auto transaction = connection->BeginTransaction();
        TSQLQuery query(connection.get());
        query.SQL = "SELECT B FROM T";
        query.Open();
        // The blob is read while the transaction is still open.
        QCOMPARE(query.Fields(0).AsString(), QString("x"));
        connection->CommitFreeAndNil(transaction);
        QVERIFY(!query.Active());
        // The commit closes the query and clears its fields.
        QCOMPARE(query.FieldCount(), 0);
    }

    void closingTheConnectionEndsOpenQueries()
    {
        auto db = TestDatabase::embedded({"CREATE TABLE T (A INTEGER)", "INSERT INTO T VALUES (1)"});
        auto connection = db->connect();
        TSQLQuery query(connection.get());
        query.SQL = "SELECT A FROM T";
        query.Open();
        connection->Close();
        QVERIFY(!query.Active());
        // Close ends the query. Opening it again opens the connection again and reads the row.
        query.Open(); // reopens the connection
        QCOMPARE(query.Fields(0).AsString(), QString("1"));
    }
};

QTEST_GUILESS_MAIN(DataLayerTest)
#include "tst_datalayer.moc"
