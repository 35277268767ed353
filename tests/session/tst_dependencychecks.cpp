// What stands on a drop or a foreign key, read from the catalogue of a real
// Firebird database, and then judged by the server: each change is committed
// and the line predicts a refusal exactly when the server refuses.
#include "session/DbError.h"
#include "session/DependencyCheck.h"
#include "session/QueryDeadline.h"
#include "tests/support/TestDatabase.h"

#include <QtTest>

namespace {

// Builds one embedded Firebird database from the Shop statements, where each kind of dependency
// appears at least once, and checks DependencyCheck against it. ask runs the catalogue query that
// dependencyQuery builds for a check, with a five-second limit and DependencyRowLimit, and turns
// the rows into a verdict holding a one-line summary, a refusal flag and a full listing.
// serverJudges compares line and flag with the expected ones, then runs the real statement on a
// fresh copy and requires the server to refuse exactly when the verdict predicts it.
// showListsEverything only reads, so it uses the shared database.
const QStringList Shop = {
    "CREATE TABLE ORDERS (ID INTEGER NOT NULL, CODE INTEGER NOT NULL, U INTEGER NOT NULL, "
    "CONSTRAINT PK_ORDERS PRIMARY KEY (ID), CONSTRAINT UQ_ORDERS_U UNIQUE (U))",
    "CREATE UNIQUE INDEX IX_ORDERS_CODE ON ORDERS (CODE)",
    "CREATE TABLE ORDER_LINES (ID INTEGER NOT NULL, ORDER_ID INTEGER, "
    "CONSTRAINT FK_LINES_ORDER FOREIGN KEY (ORDER_ID) REFERENCES ORDERS (ID))",
    "CREATE VIEW ORDER_TOTALS AS SELECT COUNT(*) AS N FROM ORDERS",
    "CREATE PROCEDURE P_TOTAL RETURNS (N INTEGER) AS BEGIN SELECT COUNT(*) FROM ORDERS INTO :N; SUSPEND; END",
    "CREATE TRIGGER TR_ORDERS FOR ORDERS BEFORE INSERT AS BEGIN NEW.CODE = NEW.CODE; END",
    // Used by a trigger of another table, a CHECK of another table, a
    // computed field of another table, a domain, a function and a package.
    "CREATE TABLE AUDITED (ID INTEGER)",
    "CREATE TRIGGER TR_AUDIT FOR ORDER_LINES AFTER INSERT AS BEGIN INSERT INTO AUDITED VALUES (NEW.ID); END",
    "CREATE TABLE CODES (CODE INTEGER)",
    "CREATE TABLE ITEMS (CODE INTEGER, CONSTRAINT CHK_CODE CHECK (CODE IN (SELECT CODE FROM CODES)))",
    "CREATE TABLE RATES (R INTEGER)",
    "CREATE TABLE PRICES (P INTEGER, RATED COMPUTED BY ((SELECT MAX(R) FROM RATES)))",
    "CREATE TABLE COLOURS (C INTEGER)",
    "CREATE DOMAIN D_COLOUR AS INTEGER CHECK (VALUE IN (SELECT C FROM COLOURS))",
    "CREATE TABLE TAXES (T INTEGER)",
    "CREATE FUNCTION F_TAX RETURNS INTEGER AS DECLARE N INTEGER; BEGIN SELECT MAX(T) FROM TAXES INTO :N; RETURN N; END",
    "CREATE PACKAGE PKG_TAX AS BEGIN FUNCTION RATE RETURNS INTEGER; END",
    "CREATE PACKAGE BODY PKG_TAX AS BEGIN FUNCTION RATE RETURNS INTEGER AS DECLARE N INTEGER; "
    "BEGIN SELECT MIN(T) FROM TAXES INTO :N; RETURN N; END END",
    // What belongs to the table itself goes with it.
    "CREATE TABLE NODES (ID INTEGER NOT NULL, PARENT INTEGER, TWICE COMPUTED BY (ID * 2), "
    "CONSTRAINT PK_NODES PRIMARY KEY (ID), CONSTRAINT FK_NODES_PARENT FOREIGN KEY (PARENT) REFERENCES NODES (ID), "
    "CONSTRAINT CHK_NODES CHECK (ID > 0))",
    "CREATE TRIGGER TR_NODES FOR NODES BEFORE INSERT AS BEGIN NEW.PARENT = NEW.PARENT; END",
    // A key the plan of a procedure names.
    "CREATE TABLE PLANNED (ID INTEGER NOT NULL, CONSTRAINT PK_PLANNED PRIMARY KEY (ID))",
    "CREATE PROCEDURE P_PLAN RETURNS (N INTEGER) AS BEGIN "
    "SELECT ID FROM PLANNED WHERE ID = 1 PLAN (PLANNED INDEX (PK_PLANNED)) INTO :N; SUSPEND; END",
    // Grants and memberships.
    "CREATE TABLE GRANTED (ID INTEGER)",
    "CREATE ROLE CLERK",
    "CREATE ROLE IDLE",
    "GRANT SELECT ON GRANTED TO CLERK",
    "GRANT SELECT, UPDATE ON GRANTED TO USER FU",
    "GRANT SELECT ON GRANTED TO PROCEDURE P_TOTAL",
    "GRANT EXECUTE ON PROCEDURE P_TOTAL TO CLERK",
    "GRANT CLERK TO USER FU",
    "GRANT CLERK TO USER JO",
    "CREATE TABLE PAIRS (A INTEGER NOT NULL, B INTEGER NOT NULL, PRIMARY KEY (A, B))",
    "CREATE TABLE FREE (ID INTEGER)",
    "CREATE TABLE WIDE (ID INTEGER)",
    "CREATE VIEW V1 AS SELECT ID FROM WIDE",
    "CREATE VIEW V2 AS SELECT ID FROM WIDE",
    "CREATE VIEW V3 AS SELECT ID FROM WIDE",
    "CREATE VIEW V4 AS SELECT ID FROM WIDE",
    "CREATE VIEW V5 AS SELECT ID FROM WIDE",
    // Names that need quoting: "parts" is free while its upper-case twin
    // PARTS is used; "O'Brien" holds a quote for the catalogue query too.
    "CREATE TABLE \"parts\" (ID INTEGER NOT NULL, CONSTRAINT \"pk_parts\" PRIMARY KEY (ID))",
    "CREATE TABLE PARTS (ID INTEGER NOT NULL, CONSTRAINT PK_PARTS PRIMARY KEY (ID))",
    "CREATE VIEW V_PARTS AS SELECT ID FROM PARTS",
    "CREATE TABLE \"O'Brien\" (\"id\" INTEGER NOT NULL, CONSTRAINT \"pk O'Brien\" PRIMARY KEY (\"id\"))",
    "CREATE TABLE \"lines\" (\"order\" INTEGER, CONSTRAINT \"fk lines\" FOREIGN KEY (\"order\") REFERENCES \"O'Brien\" (\"id\"))",
    "CREATE TRIGGER \"tr lines\" FOR \"lines\" BEFORE INSERT AS BEGIN NEW.\"order\" = (SELECT MAX(\"id\") FROM \"O'Brien\"); END",
};

using Check = DependencyCheck;

// Opens a connection of its own for each question; when rowsWithin gives back nothing because the
// time ran out, qFatal ends the whole run instead of failing a single row.
DependencyVerdict ask(const TestDatabase &db, const DependencyCheck &check)
{
    auto connection = db.connect();
    const auto rows = rowsWithin(*connection, dependencyQuery(check), std::chrono::milliseconds(5000), DependencyRowLimit);
    if (!rows)
        qFatal("the catalogue query ran out of time");
    return dependencyVerdict(check, *rows);
}

}

// Registers DependencyCheck with Qt's meta-type system so it can be a column type of the
// data-driven tests.
Q_DECLARE_METATYPE(DependencyCheck)

class DependencyChecksTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_shop; // never changed: each change is made on a copy

private slots:
    // The database is built once for the whole class; the Shop statements run only here.
    void initTestCase() { m_shop = TestDatabase::embedded(Shop); }
    void cleanupTestCase() { m_shop.reset(); }

    // Each row gives a check, the statement the server is then made to run, the expected one-line
    // summary and whether a refusal is predicted; an empty line means nothing stands on the
    // change.
    void serverJudges_data()
    {
        QTest::addColumn<DependencyCheck>("check");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("refused");
        // Appended to each line that predicts a refusal, so one line names the users and states
        // the outcome.
        const QString refused = QStringLiteral(": the server will refuse this");
        QTest::newRow("table under a foreign key, a view and a procedure")
            << Check::dropTable("ORDERS") << "DROP TABLE ORDERS"
            << "ORDERS is used by FK_LINES_ORDER of ORDER_LINES, view ORDER_TOTALS, procedure P_TOTAL" + refused << true;
        QTest::newRow("table used by a trigger of another table") << Check::dropTable("AUDITED") << "DROP TABLE AUDITED"
                                                                  << "AUDITED is used by trigger TR_AUDIT of ORDER_LINES" + refused << true;
        QTest::newRow("table used by a CHECK of another table")
            << Check::dropTable("CODES") << "DROP TABLE CODES" << "CODES is used by check CHK_CODE of ITEMS" + refused << true;
        QTest::newRow("table used by a computed field of another table")
            << Check::dropTable("RATES") << "DROP TABLE RATES" << "RATES is used by computed field RATED of PRICES" + refused << true;
        QTest::newRow("table used by a domain") << Check::dropTable("COLOURS") << "DROP TABLE COLOURS"
                                                << "COLOURS is used by domain D_COLOUR" + refused << true;
        QTest::newRow("table used by a function and a package")
            << Check::dropTable("TAXES") << "DROP TABLE TAXES" << "TAXES is used by function F_TAX, package PKG_TAX" + refused << true;
        // WIDE has five views: the line names the first three and counts the other two as "and 2
        // more", while the listing names all five.
        QTest::newRow("many users: the line names three")
            << Check::dropTable("WIDE") << "DROP TABLE WIDE" << "WIDE is used by view V1, view V2, view V3 and 2 more" + refused << true;
        // The table's own foreign key, check and computed field are not named at all; only its
        // trigger is named as going with it, and none of them stops the drop.
        QTest::newRow("own foreign key, trigger, check and computed field go with the table")
            << Check::dropTable("NODES") << "DROP TABLE NODES" << "Dropped with NODES: trigger TR_NODES" << false;
        // Grants on the table go with it: the procedure and the role carry a kind prefix, the user
        // FU has none.
        QTest::newRow("grants go with the table")
            << Check::dropTable("GRANTED") << "DROP TABLE GRANTED"
            << "Dropped with GRANTED: grants to procedure P_TOTAL, FU, role CLERK" << false;
        QTest::newRow("free table") << Check::dropTable("FREE") << "DROP TABLE FREE" << "" << false;
        // The quoted lower-case parts is a different table from PARTS, so the view on PARTS must
        // not count against it; the statement keeps the quotes the server needs.
        QTest::newRow("quoted, free beside its used twin") << Check::dropTable("parts") << "DROP TABLE \"parts\"" << "" << false;
        QTest::newRow("upper-case twin of a free quoted table")
            << Check::dropTable("PARTS") << "DROP TABLE PARTS" << "PARTS is used by view V_PARTS" + refused << true;
        // Names that need quoting appear quoted in the line, and the single quote inside O'Brien
        // must survive the catalogue query as well.
        QTest::newRow("quoted names with a single quote")
            << Check::dropTable("O'Brien") << "DROP TABLE \"O'Brien\""
            << "\"O'Brien\" is used by \"fk lines\" of \"lines\", trigger \"tr lines\" of \"lines\"" + refused << true;
        // Dropping the table that holds a foreign key is not refused; its trigger TR_AUDIT goes
        // with it, while AUDITED, which that trigger writes to, is not named.
        QTest::newRow("table holding the foreign key") << Check::dropTable("ORDER_LINES") << "DROP TABLE ORDER_LINES"
                                                       << "Dropped with ORDER_LINES: trigger TR_AUDIT" << false;

        // Every dropKey row passes the constraint name twice; a key is refused when a foreign key,
        // even one on its own table as with PK_NODES, or a procedure's plan refers to it.
        QTest::newRow("primary key under a foreign key")
            << Check::dropKey("PK_ORDERS", "PK_ORDERS") << "ALTER TABLE ORDERS DROP CONSTRAINT PK_ORDERS"
            << "PK_ORDERS is used by FK_LINES_ORDER of ORDER_LINES" + refused << true;
        QTest::newRow("primary key under a foreign key of its own table")
            << Check::dropKey("PK_NODES", "PK_NODES") << "ALTER TABLE NODES DROP CONSTRAINT PK_NODES"
            << "PK_NODES is used by FK_NODES_PARENT of NODES" + refused << true;
        QTest::newRow("key a procedure's plan names")
            << Check::dropKey("PK_PLANNED", "PK_PLANNED") << "ALTER TABLE PLANNED DROP CONSTRAINT PK_PLANNED"
            << "PK_PLANNED is used by procedure P_PLAN" + refused << true;
        QTest::newRow("free unique constraint") << Check::dropKey("UQ_ORDERS_U", "UQ_ORDERS_U")
                                                << "ALTER TABLE ORDERS DROP CONSTRAINT UQ_ORDERS_U" << "" << false;
        // A key made by CREATE UNIQUE INDEX is checked the same way but dropped with DROP INDEX
        // rather than ALTER TABLE.
        QTest::newRow("free unique index") << Check::dropKey("IX_ORDERS_CODE", "IX_ORDERS_CODE") << "DROP INDEX IX_ORDERS_CODE"
                                           << "" << false;
        QTest::newRow("quoted key, free beside its used twin")
            << Check::dropKey("pk_parts", "pk_parts") << "ALTER TABLE \"parts\" DROP CONSTRAINT \"pk_parts\"" << "" << false;
        QTest::newRow("quoted key with a single quote under a foreign key")
            << Check::dropKey("pk O'Brien", "pk O'Brien") << "ALTER TABLE \"O'Brien\" DROP CONSTRAINT \"pk O'Brien\""
            << "\"pk O'Brien\" is used by \"fk lines\" of \"lines\"" + refused << true;

        // The template takes child fields, parent table and parent fields; each row adds FK_X to
        // ORDER_LINES, so two-field keys use ID and ORDER_ID as the child fields.
        const QString add = QStringLiteral("ALTER TABLE ORDER_LINES ADD CONSTRAINT FK_X FOREIGN KEY (%1) REFERENCES %2 (%3)");
        const QString refusedKey = QStringLiteral(": the server will refuse this foreign key");
        QTest::newRow("foreign key to a field without a key")
            << Check::foreignKey("ORDERS", {"CODE"}) << add.arg("ORDER_ID", "ORDERS", "CODE")
            << "CODE of ORDERS is no primary key or unique field" + refusedKey << true;
        QTest::newRow("foreign key to a unique field") << Check::foreignKey("ORDERS", {"U"}) << add.arg("ORDER_ID", "ORDERS", "U")
                                                       << "" << false;
        QTest::newRow("foreign key to the primary key") << Check::foreignKey("ORDERS", {"ID"})
                                                        << add.arg("ORDER_ID", "ORDERS", "ID") << "" << false;
        // A foreign key must match a whole key: A alone is only part of the primary key of PAIRS,
        // so it is refused.
        QTest::newRow("foreign key to a part of a key")
            << Check::foreignKey("PAIRS", {"A"}) << add.arg("ORDER_ID", "PAIRS", "A")
            << "A of PAIRS is no primary key or unique field" + refusedKey << true;
        QTest::newRow("foreign key to a two-field key in its order")
            << Check::foreignKey("PAIRS", {"A", "B"}) << add.arg("ID, ORDER_ID", "PAIRS", "A, B") << "" << false;
        // The same two fields in reverse order do not match the key (A, B), and the line then
        // shows them as an ordered tuple.
        QTest::newRow("foreign key to a two-field key in another order")
            << Check::foreignKey("PAIRS", {"B", "A"}) << add.arg("ID, ORDER_ID", "PAIRS", "B, A")
            << "(B,A) of PAIRS in this order are no primary key or unique fields" + refusedKey << true;
        QTest::newRow("foreign key to a table without keys")
            << Check::foreignKey("FREE", {"ID"}) << add.arg("ORDER_ID", "FREE", "ID")
            << "ID of FREE is no primary key or unique field" + refusedKey << true;
        // The check gets the parent table and field as they are, while the statement has to quote
        // both.
        QTest::newRow("foreign key to a quoted table's key")
            << Check::foreignKey("O'Brien", {"id"}) << add.arg("ORDER_ID", "\"O'Brien\"", "\"id\"") << "" << false;

        // Dropping a role is not refused in either row: grants it holds and the users given it are
        // listed as going with it, the two groups split by a semicolon.
        QTest::newRow("role with grants and members")
            << Check::dropRole("CLERK") << "DROP ROLE CLERK"
            << "Dropped with CLERK: grants on GRANTED, procedure P_TOTAL; memberships of FU, JO" << false;
        QTest::newRow("role without either") << Check::dropRole("IDLE") << "DROP ROLE IDLE" << "" << false;
    }
    // Each row works on its own copy of the shared database, because the statement really changes
    // it.
    void serverJudges()
    {
        QFETCH(DependencyCheck, check);
        QFETCH(QString, statement);
        QFETCH(QString, line);
        QFETCH(bool, refused);
        const auto db = TestDatabase::copyOf(*m_shop);
        QVERIFY(db->isValid());
        const DependencyVerdict verdict = ask(*db, check);
        QCOMPARE(verdict.line, line);
        QCOMPARE(verdict.refused, refused);
        bool serverRefused = false;
        // A DbError from exec is the server's refusal; when one comes though none was predicted,
        // its text goes into the failure message.
        try {
            db->exec({statement});
        } catch (const DbError &error) {
            serverRefused = true;
            QVERIFY2(refused, qPrintable(error.text()));
        }
        // Catches the other direction as well: a predicted refusal that the server did not make
        // fails here.
        QCOMPARE(serverRefused, refused);
    }

    // Each row pairs a check with the full listing of its verdict, one entry per string, with
    // headings and without the refusal suffix.
    void showListsEverything_data()
    {
        QTest::addColumn<DependencyCheck>("check");
        QTest::addColumn<QStringList>("listing");
        // Users come first under a "used by" heading, with the foreign key named as such, then
        // what is dropped with the table.
        QTest::newRow("what refuses, then what goes with it")
            << Check::dropTable("ORDERS")
            << QStringList{"ORDERS is used by:", "foreign key FK_LINES_ORDER of ORDER_LINES", "view ORDER_TOTALS",
                           "procedure P_TOTAL", "Dropped with ORDERS:", "trigger TR_ORDERS"};
        QTest::newRow("every user, beyond the three the line names")
            << Check::dropTable("WIDE") << QStringList{"WIDE is used by:", "view V1", "view V2", "view V3", "view V4", "view V5"};
        QTest::newRow("grants, one a grantee") << Check::dropTable("GRANTED")
                                               << QStringList{"Dropped with GRANTED:", "grants to procedure P_TOTAL",
                                                              "grants to FU", "grants to role CLERK"};
        // For a foreign key check the listing shows each key of the parent with its fields,
        // whatever fields were asked for.
        QTest::newRow("the keys a foreign key can refer to")
            << Check::foreignKey("ORDERS", {"CODE"})
            << QStringList{"Keys of ORDERS:", "primary key PK_ORDERS (ID)", "unique UQ_ORDERS_U (U)"};
        QTest::newRow("a parent without keys") << Check::foreignKey("FREE", {"ID"})
                                               << QStringList{"FREE has no primary key or unique constraint"};
        // A change nothing depends on gives an empty listing as well as an empty line.
        QTest::newRow("nothing to show") << Check::dropTable("FREE") << QStringList();
    }
    void showListsEverything()
    {
        QFETCH(DependencyCheck, check);
        QFETCH(QStringList, listing);
        // Uses the shared database directly, since asking only reads the catalogue.
        QCOMPARE(ask(*m_shop, check).listing, listing);
    }
};

QTEST_GUILESS_MAIN(DependencyChecksTest)
#include "tst_dependencychecks.moc"
