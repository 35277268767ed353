// The index and key editor driven through its widgets against a real Firebird database.
#include "browse/ui/TFrmSQL.h"
#include "browse/ui/TResultGrid.h"
#include "kit/ui/TComboBox.h"
#include "kit/ui/TEdit.h"
#include "kit/ui/TListBox.h"
#include "kit/ui/TMemo.h"
#include "kit/ui/TStringGrid.h"
#include "schema/ui/TFrmIndexes.h"
#include "session/SqlText.h"
#include "session/TSQLTable.h"
#include "tests/support/HostileNames.h"
#include "tests/support/Scripted.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UiDriver.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// T has a named primary key and a named unique constraint; T2 the same
// columns and no keys; ORDERS holds data of every kind a column action meets.
const QStringList Schema = {
    "CREATE TABLE T (A INTEGER NOT NULL, B INTEGER NOT NULL, C VARCHAR(10), "
    "CONSTRAINT PK_T PRIMARY KEY (A, B), CONSTRAINT UQ_C UNIQUE (C))",
    "CREATE TABLE T2 (A INTEGER NOT NULL, B INTEGER NOT NULL, C VARCHAR(10))",
    "CREATE TABLE U (A INTEGER NOT NULL, C VARCHAR(10), CONSTRAINT UQ_U UNIQUE (A))",
    "CREATE TABLE ORDERS (ID INTEGER NOT NULL, QTY INTEGER NOT NULL, NOTE VARCHAR(20) CHARACTER SET WIN1252, "
    "CODE CHAR(5) NOT NULL, PRICE NUMERIC(9,2), RATE DECIMAL(18,4), REMARK BLOB SUB_TYPE TEXT)",
    "INSERT INTO T2 VALUES (1, 1, 'x')",
    "INSERT INTO T2 VALUES (2, 2, 'x')",
    "INSERT INTO ORDERS VALUES (1, 5, 'première', 'AB', 1234.56, 12.3456, 'long text')",
    "INSERT INTO ORDERS VALUES (2, 7, NULL, 'CD', NULL, 0.5, NULL)",
};

// Lists each PRIMARY KEY or UNIQUE constraint of the table named by %1 as "TYPE FIELD", with one
// row per index segment, ordered by constraint type, then name, then field position. A two-field
// key on A and B therefore reads "PRIMARY KEY A", "PRIMARY KEY B", and primary rows always precede
// unique ones because 'PRIMARY KEY' sorts first. %1 goes into a string literal as it stands, so
// callers pass the table name exactly as stored: "orders" and ORDERS are different tables.
const QString KeysOf = QStringLiteral(
    "SELECT TRIM(rc.RDB$CONSTRAINT_TYPE) || ' ' || TRIM(s.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS rc "
    "JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = rc.RDB$INDEX_NAME "
    "WHERE rc.RDB$RELATION_NAME = '%1' AND rc.RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'UNIQUE') "
    "ORDER BY rc.RDB$CONSTRAINT_TYPE, rc.RDB$CONSTRAINT_NAME, s.RDB$FIELD_POSITION");
// Sorted names of the table's primary and unique constraints. Tests use it to check that a typed
// name reached the catalogue, and to count how many rows LstTblInfo should list after the table is
// picked again.
const QString ConstraintNamesOf = QStringLiteral(
    "SELECT RDB$CONSTRAINT_NAME FROM RDB$RELATION_CONSTRAINTS WHERE RDB$RELATION_NAME = '%1' "
    "AND RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'UNIQUE') ORDER BY 1");
// A small copy of the employee sample's domains: SALARY with DEFAULT and
// CHECK, PRODTYPE with DEFAULT, CHECK and NOT NULL, and a computed column.
const QStringList Employee = {
    "CREATE DOMAIN SALARY AS NUMERIC(10,2) DEFAULT 0 CHECK (VALUE > 0)",
    "CREATE DOMAIN PRODTYPE AS VARCHAR(12) DEFAULT 'software' NOT NULL "
    "CHECK (VALUE IN ('software', 'hardware', 'other', 'N/A'))",
    "CREATE DOMAIN FIRSTNAME AS VARCHAR(15)",
    "CREATE DOMAIN LASTNAME AS VARCHAR(20)",
    "CREATE TABLE EMPLOYEE (EMP_NO SMALLINT NOT NULL, FIRST_NAME FIRSTNAME NOT NULL, LAST_NAME LASTNAME NOT NULL, "
    "SALARY SALARY NOT NULL, FULL_NAME COMPUTED BY (last_name || ', ' || first_name))",
    "CREATE TABLE PROJECT (PROJ_ID CHAR(5) NOT NULL, PRODUCT PRODTYPE)",
    "INSERT INTO EMPLOYEE VALUES (1, 'Ada', 'Lovelace', 1000.50)",
    "INSERT INTO PROJECT VALUES ('P1', 'hardware')",
};
// A column with what its domain gives it: source, own NOT NULL, and the domain's DEFAULT, CHECK and NOT NULL.
const QString ColumnWithDomain = QStringLiteral(
    "SELECT TRIM(rf.RDB$FIELD_SOURCE) || ' | ' || COALESCE(rf.RDB$NULL_FLAG, 0) || ' | ' "
    "|| COALESCE(f.RDB$DEFAULT_SOURCE, '-') || ' | ' || COALESCE(f.RDB$VALIDATION_SOURCE, '-') || ' | ' "
    "|| COALESCE(f.RDB$NULL_FLAG, 0) FROM RDB$RELATION_FIELDS rf "
    "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
    "WHERE rf.RDB$RELATION_NAME = '%1' AND rf.RDB$FIELD_NAME = '%2'");

// Data every check meets: NULLs, duplicates in one and two fields, NULLs in key fields.
const QStringList Items = {
    "CREATE TABLE ITEMS (ID INTEGER NOT NULL, QTY INTEGER, CODE VARCHAR(5), A INTEGER, B INTEGER, "
    "NOTE VARCHAR(20), PRICE NUMERIC(9,2))",
    "INSERT INTO ITEMS VALUES (1, NULL, 'x', 1, 1, 'n', 1)",
    "INSERT INTO ITEMS VALUES (2, 5, 'x', 1, 1, 'n', 2)",
    "INSERT INTO ITEMS VALUES (3, NULL, 'y', 1, 2, 'n', 3)",
    "INSERT INTO ITEMS VALUES (4, 7, 'z', NULL, 2, 'n', 4)",
    "INSERT INTO ITEMS VALUES (5, 8, 'z', NULL, 2, 'n', 5)",
    "CREATE TABLE BIG (ID INTEGER NOT NULL, V INTEGER)",
    "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I <= 20000) DO BEGIN "
    "INSERT INTO BIG VALUES (:I, IIF(:I = 777, NULL, :I)); I = I + 1; END END",
};

// Turns each ORDERS row into one string, with the columns joined by '|' and '-' for a NULL where
// COALESCE is used, ordered by ID. Comparing the list before and after a column change shows any
// value that was lost, rounded or re-encoded, for example the accented NOTE or PRICE 1234.56. RATE
// is concatenated without COALESCE, so this relies on both seeded rows having a RATE.
const QString OrdersValues = QStringLiteral(
    "SELECT ID || '|' || QTY || '|' || COALESCE(NOTE, '-') || '|' || TRIM(CODE) || '|' "
    "|| COALESCE(CAST(PRICE AS VARCHAR(30)), '-') || '|' || RATE || '|' || COALESCE(REMARK, '-') "
    "FROM ORDERS ORDER BY ID");

}

// Each slot builds its own database, usually through open(), and drives TFrmIndexes only through
// its named child widgets. It then checks the outcome in the catalogue through m_db, which queries
// on its own connection rather than the screen's session. Qt Test runs cleanup() after every test
// function and after every data row, so no state carries over between rows.
class FrmIndexesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Holds the session, the message and error sinks, the clipboard and the recorder of shown
    // screens. The screen is built on a reference to it, so it must outlive m_screen.
    std::unique_ptr<TestContext> m_ctx;
    // Replaced by each show(). It is declared after m_ctx, so default destruction would also drop
    // the screen first, and cleanup() keeps that order explicitly.
    std::unique_ptr<TFrmIndexes> m_screen;

    // A database made for the test, the session connected to it, the screen shown.
    bool open(const QStringList &setup = Schema, const QString &where = "embedded")
    {
        // Runs the setup statements in order, so CREATE TABLE must come before any INSERT into
        // that table.
        m_db = TestDatabase::make(where, setup);
        if (!m_db->isValid())
            return false;
        m_ctx = std::make_unique<TestContext>();
        // makeConnection creates the session's connection object, and configure points it at the
        // test database; only the next line actually connects.
        m_db->configure(m_ctx->session.makeConnection());
        m_ctx->session.connection().Open();
        show();
        return true;
    }
    // Builds a fresh TFrmIndexes on the context and shows it modeless. The screen reads the
    // connection state when it is shown, so a test that wants the screen to find no connection, or
    // a closed one, must set that up before calling this.
    void show()
    {
        m_screen = std::make_unique<TFrmIndexes>(*m_ctx);
        m_ctx->shows.showModeless(*m_screen);
    }

    // Each helper finds its widget by object name on every call, with no caching, so the helpers
    // stay valid across calls to show().
    TListBox *list(const char *name) { return ui::find<TListBox>(m_screen.get(), name); }
    TListBox *tables() { return list("LstTableNames"); }
    TListBox *fields() { return list("LstFldNames"); }
    // For key actions this list holds the current keys as "Unique Idx NAME is: F1;F2". For column
    // actions it holds "FIELD Required=..." or "FIELD Precision=..." rows, as the tests below
    // compare.
    TListBox *info() { return list("LstTblInfo"); }
    TComboBox *actions() { return ui::find<TComboBox>(m_screen.get(), "CmbActions"); }
    // Holds the constraint name under key actions and the size or "precision,scale" under Set
    // Precision. The screen rewrites what is typed, so "pk t" shows as "PK_T".
    TEdit *name() { return ui::find<TEdit>(m_screen.get(), "TxtIndexName"); }
    TMemo *memo() { return ui::find<TMemo>(m_screen.get(), "MmoSql"); }
    QPushButton *commit() { return ui::find<QPushButton>(m_screen.get(), "CmdCommit"); }
    // Dereferences the found label at once, so a wrong name fails the test rather than returning
    // an empty string.
    QString label(const char *name) { return ui::find<QLabel>(m_screen.get(), name)->text(); }

    // Clicks the fields in the order given. Clicking a field that is already selected deselects
    // it, so passing the same name twice undoes the pick;
    // formsComposedAsFieldsArePickedAndANameTyped relies on this toggle.
    void pickFields(const QStringList &names)
    {
        for (const QString &field : names)
            ui::clickItem(fields(), field);
    }

    // Columns in order as the catalogue reads them now: name, type, NOT NULL, character set.
    QStringList describe(const QString &tableName)
    {
        // Declared before the table, so the table is destroyed, and stops using the connection,
        // before the connection itself goes.
        auto connection = m_db->connect();
        TSQLTable table(connection.get());
        table.setTableName(tableName);
        table.Open();
        QStringList columns;
        for (const FieldDef &def : table.FieldDefs()) {
            QString line = def.name + ' ' + def.declaredType;
            if (def.required)
                line += " NOT NULL";
            if (!def.charset.isEmpty())
                line += ' ' + def.charset;
            columns << line;
        }
        return columns;
    }

    // A commit, whether it succeeds or is refused, must end its transaction. Both the session's
    // own transaction pointer and the connection's active transaction must be gone afterwards.
    void verifyNoTransactionLeft()
    {
        QVERIFY(!m_ctx->session.SessionTransaction);
        QVERIFY(!m_ctx->session.connection().activeTransaction());
    }

private slots:
    // Resets in dependency order: the screen first, then the context it refers to, then the
    // database. Resetting a null pointer does nothing, so tests that never called open() also
    // clean up.
    void cleanup()
    {
        m_screen.reset();
        m_ctx.reset();
        m_db.reset();
    }

    // Before any table is picked, everything that composes or commits is disabled, no action is
    // selected (index -1), and the name edit is hidden. The table list comes back sorted by name.
    // The password is listed only as asterisks, and its real text appears nowhere in the
    // parameters.
    void showListsTablesAndMasksThePassword()
    {
        open();
        QVERIFY(m_ctx->sink.messages.isEmpty());
        QCOMPARE(label("LblConnState"), QString("Connected"));
        QCOMPARE(tables()->Items(), QStringList({"ORDERS", "T", "T2", "U"}));
        const QStringList params = list("LstConnData")->Items();
        QVERIFY(params.contains("Password=*********"));
        QVERIFY(params.contains("user_name=SYSDBA"));
        QVERIFY(!params.join('\n').contains("masterkey"));
        QVERIFY(!fields()->isEnabled());
        QVERIFY(!actions()->isEnabled());
        QCOMPARE(actions()->ItemIndex(), -1);
        QVERIFY(!commit()->isEnabled());
        QVERIFY(name()->isHidden());
    }

    // Two ways of having no usable connection: a connection object that was never created, and one
    // that was created but never opened.
    void showWithoutAnOpenConnection_data()
    {
        QTest::addColumn<bool>("objectExists");
        QTest::newRow("no connection object yet") << false;
        QTest::newRow("connection closed") << true;
    }
    // Builds the context by hand instead of calling open(), so m_db stays null. Showing the screen
    // must post exactly one message and list no tables.
    void showWithoutAnOpenConnection()
    {
        QFETCH(bool, objectExists);
        m_ctx = std::make_unique<TestContext>();
        if (objectExists)
            m_ctx->session.makeConnection();
        show();
        QCOMPARE(m_ctx->sink.messages, QStringList({"Must open a connection first!"}));
        QCOMPARE(tables()->count(), 0);
    }

    // An empty setup list gives a database with no tables. The list then holds one placeholder
    // row, and clicking that row must not be taken as a table name: it raises no error and enables
    // neither the fields nor the actions.
    void databaseWithoutTables()
    {
        open({});
        QCOMPARE(tables()->Items(), QStringList({"Current connection has no tables to alter"}));
        ui::clickItem(tables(), 0);
        QVERIFY(m_ctx->sink.errors.isEmpty());
        QVERIFY(!fields()->isEnabled());
        QVERIFY(!actions()->isEnabled());
    }

    // T has PK_T on (A,B) and UQ_C on C, and both are listed as "Unique Idx". Picking Set Primary
    // Key composes the drop of the current key at once and enables the commit. Under Set Unique
    // Index the memo is emptied and the key list becomes clickable, so the drop is composed only
    // from a clicked row; row 1 is UQ_C.
    void currentKeysShownWithTheDropFormReady()
    {
        open();
        ui::clickItem(tables(), "T");
        QCOMPARE(fields()->Items(), QStringList({"A", "B", "C"}));
        QCOMPARE(info()->Items(), QStringList({"Unique Idx PK_T is: A;B", "Unique Idx UQ_C is: C"}));
        QVERIFY(!info()->isEnabled());

        ui::pick(actions(), "Set Primary Key");
        QCOMPARE(label("LblCurrentIndex"), QString("Current Primary key is(A,B)"));
        QCOMPARE(memo()->Text(), QString("ALTER TABLE T DROP CONSTRAINT PK_T"));
        QVERIFY(commit()->isEnabled());
        // Compared verbatim, including the CR LF line breaks.
        QCOMPARE(label("LblChosenAction"),
                 QString("You have chosen to Set Primary Key\r\nSelect items in the field list that correspond\r\n"
                         "to feilds that you want to set as the Primary Key\r\nand then click \"Commit Changes\"\r\n"
                         "Note: Deselecting all fields will remove Primary Key\r\n"
                         "Current Primary key fields are listed below\r\ntable names"));
        // Copy SQL puts the memo's text on the context's clipboard, which the test reads back.
        ui::click(ui::find<QPushButton>(m_screen.get(), "CmdCopySql"));
        QCOMPARE(m_ctx->clip.text(), QString("ALTER TABLE T DROP CONSTRAINT PK_T"));

        ui::pick(actions(), "Set Unique Index");
        QCOMPARE(label("LblCurrentIndex"), QString("Current Unique keys are (A,B)"));
        QCOMPARE(info()->Items(), QStringList({"Unique Idx PK_T is: A;B", "Unique Idx UQ_C is: C"}));
        QVERIFY(info()->isEnabled());
        QCOMPARE(memo()->Text(), QString());
        ui::clickItem(info(), 1);
        QCOMPARE(memo()->Text(), QString("ALTER TABLE T DROP CONSTRAINT UQ_C"));
    }

    // Only a primary key is taken for one: a unique constraint listed first
    // must never be offered for dropping as if it were the key.
    void tableWithoutPrimaryKey_data()
    {
        // T2 has no index at all. U has only UQ_U, and that unique constraint must not be taken
        // for the primary key.
        QTest::addColumn<QString>("table");
        QTest::newRow("no index at all") << "T2";
        QTest::newRow("unique constraint only") << "U";
    }
    // With no key to drop, the memo stays empty and the commit disabled until a field is picked,
    // while the name label is shown for naming the new key. One picked field then composes an
    // unnamed ADD PRIMARY KEY on that field.
    void tableWithoutPrimaryKey()
    {
        QFETCH(QString, table);
        open();
        ui::clickItem(tables(), table);
        ui::pick(actions(), "Set Primary Key");
        QCOMPARE(label("LblCurrentIndex"), QString("This table has no Primary key"));
        QCOMPARE(memo()->Text(), QString());
        QVERIFY(!commit()->isEnabled());
        QVERIFY(!ui::find<QLabel>(m_screen.get(), "LblIndexName")->isHidden());
        ui::clickItem(fields(), "A");
        QVERIFY(commit()->isEnabled());
        QCOMPARE(memo()->Text(), "ALTER TABLE " + table + " ADD PRIMARY KEY(A)");
    }

    // Each row names the action and the statement expected without and with a typed name. T2 has
    // no constraint called PK_T, so the typed name composes an ADD CONSTRAINT here, whereas on T
    // the same name composes a drop (see namesTyped).
    void formsComposedAsFieldsArePickedAndANameTyped_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("unnamed");
        QTest::addColumn<QString>("named");
        QTest::newRow("primary key") << "Set Primary Key" << "ALTER TABLE T2 ADD PRIMARY KEY(A,B)"
                                     << "ALTER TABLE T2 ADD CONSTRAINT PK_T PRIMARY KEY(A,B)";
        QTest::newRow("unique") << "Set Unique Index" << "ALTER TABLE T2 ADD UNIQUE(A,B)"
                                << "ALTER TABLE T2 ADD CONSTRAINT PK_T UNIQUE(A,B)";
    }
    // Typing "pk t" upper-cases the name and turns the space into an underscore. It also empties
    // the field selection, yet the statement keeps A and B. Clearing the name composes the unnamed
    // form again.
    void formsComposedAsFieldsArePickedAndANameTyped()
    {
        QFETCH(QString, action);
        QFETCH(QString, unnamed);
        QFETCH(QString, named);
        open();
        ui::clickItem(tables(), "T2");
        ui::pick(actions(), action);
        pickFields({"A", "B"});
        QCOMPARE(memo()->Text(), unnamed);

        ui::type(name(), "pk t");
        QCOMPARE(name()->text(), QString("PK_T"));
        QCOMPARE(memo()->Text(), named);
        QVERIFY(fields()->selectedItems().isEmpty());

        ui::type(name(), "");
        QCOMPARE(memo()->Text(), unnamed);

        // Deselecting every field leaves the statement as it was.
        pickFields({"A"});
        // The same keyword as the row's action, so the check holds for both rows. Clicking A on
        // the emptied selection composes a key on A alone.
        QCOMPARE(memo()->Text(), "ALTER TABLE T2 ADD " + QString(action == "Set Primary Key" ? "PRIMARY KEY" : "UNIQUE") + "(A)");
        pickFields({"A"});
        QCOMPARE(memo()->Text(), "ALTER TABLE T2 ADD " + QString(action == "Set Primary Key" ? "PRIMARY KEY" : "UNIQUE") + "(A)");

        // A new action clears the name without composing anything from it.
        ui::type(name(), "x");
        // Switches to whichever action this row did not start with.
        ui::pick(actions(), action == "Set Unique Index" ? "Set Primary Key" : "Set Unique Index");
        QCOMPARE(name()->text(), QString());
        QCOMPARE(memo()->Text(), QString());
    }

    // All rows use table T with A and B picked. A typed name that matches an existing constraint
    // after normalising, such as "pK_t" or "pk t" becoming PK_T, composes the drop of that
    // constraint. Any other name composes an ADD CONSTRAINT. Leading underscores and blanks are
    // gone by the time the name shows ("__x" and " x" both show as "X"), and only ASCII letters
    // are upper-cased, so "clé" shows as "CLé".
    void namesTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("statement");
        const QString dropKey = "ALTER TABLE T DROP CONSTRAINT PK_T";
        QTest::newRow("existing key, lower case") << "pk_t" << "PK_T" << dropKey;
        QTest::newRow("existing key, mixed case") << "pK_t" << "PK_T" << dropKey;
        QTest::newRow("existing key, typed with a space") << "pk t" << "PK_T" << dropKey;
        QTest::newRow("existing unique constraint") << "uq_c" << "UQ_C" << "ALTER TABLE T DROP CONSTRAINT UQ_C";
        QTest::newRow("leading underscores") << "__x" << "X" << "ALTER TABLE T ADD CONSTRAINT X PRIMARY KEY(A,B)";
        QTest::newRow("leading blank") << " x" << "X" << "ALTER TABLE T ADD CONSTRAINT X PRIMARY KEY(A,B)";
        QTest::newRow("non-ASCII letters keep their case")
            << "clé" << "CLé" << "ALTER TABLE T ADD CONSTRAINT CLé PRIMARY KEY(A,B)";
    }
    void namesTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, statement);
        open();
        ui::clickItem(tables(), "T");
        ui::pick(actions(), "Set Primary Key");
        pickFields({"A", "B"});
        // Latin-1 and UTF-8 give the same bytes only for pure ASCII text. "clé" differs, since é
        // takes one byte in Latin-1 and two in UTF-8, so it takes the other branch.
        if (typed.toLatin1() == typed.toUtf8()) {
            ui::type(name(), typed);
        } else {
            // Letters without a key of their own arrive pasted.
            name()->setFocus();
            // Inserted at the cursor of the focused edit, in one step as a paste would be, instead
            // of key by key.
            name()->insert(typed);
        }
        QCOMPARE(name()->text(), shown);
        QCOMPARE(memo()->Text(), statement);

        // Another table clears the name quietly and lists its own fields.
        ui::clickItem(tables(), "U");
        QCOMPARE(name()->text(), QString());
        QCOMPARE(fields()->Items(), QStringList({"A", "C"}));
        QCOMPARE(memo()->Text(), QString());
    }

    // Per row: the table and action, the fields to click, a name to type, a LstTblInfo row to
    // click (-1 for none), text that replaces the composed memo, the KeysOf rows expected
    // afterwards, and a constraint name that must exist afterwards (empty to skip that check). In
    // "named unique", B is clicked before A, yet KeysOf, which orders by segment position, expects
    // A first, so the statement names the fields in list order. The hand-typed row has leading
    // blanks, lower case and a trailing newline, and the commit still runs it and creates UQ_HAND
    // in upper case.
    void keyCommitsChangeTheSchema_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("picked");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("infoRow");
        QTest::addColumn<QString>("handTyped");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("constraint");
        const QStringList primary = {"PRIMARY KEY A", "PRIMARY KEY B"};
        QTest::newRow("unnamed primary key") << "T2" << "Set Primary Key" << QStringList{"A", "B"} << "" << -1 << "" << primary << "";
        QTest::newRow("named primary key")
            << "T2" << "Set Primary Key" << QStringList{"A", "B"} << "pk t2" << -1 << "" << primary << "PK_T2";
        QTest::newRow("unnamed unique") << "T2" << "Set Unique Index" << QStringList{"A"} << "" << -1 << "" << QStringList{"UNIQUE A"} << "";
        QTest::newRow("named unique")
            << "T2" << "Set Unique Index" << QStringList{"B", "A"} << "uq ab" << -1 << "" << QStringList{"UNIQUE A", "UNIQUE B"} << "UQ_AB";
        // With no field picked on T, Set Primary Key composes the drop of PK_T, so only UNIQUE C
        // remains and UQ_C still exists.
        QTest::newRow("drop primary key") << "T" << "Set Primary Key" << QStringList{} << "" << -1 << "" << QStringList{"UNIQUE C"} << "UQ_C";
        QTest::newRow("drop unique from its row") << "T" << "Set Unique Index" << QStringList{} << "" << 1 << "" << primary << "PK_T";
        QTest::newRow("memo typed by hand runs upper-cased")
            << "T2" << "Set Unique Index" << QStringList{} << "" << -1 << "  alter table t2 add constraint uq_hand unique(b)\n"
            << QStringList{"UNIQUE B"} << "UQ_HAND";
    }
    // After a key commit the screen returns to its no-table state: commit, actions and fields are
    // disabled. The shared connection stays open, no transaction is left, and the table list is
    // reloaded unchanged.
    void keyCommitsChangeTheSchema()
    {
        QFETCH(QString, table);
        QFETCH(QString, action);
        QFETCH(QStringList, picked);
        QFETCH(QString, typed);
        QFETCH(int, infoRow);
        QFETCH(QString, handTyped);
        QFETCH(QStringList, keys);
        QFETCH(QString, constraint);
        open();
        ui::clickItem(tables(), table);
        ui::pick(actions(), action);
        pickFields(picked);
        if (!typed.isEmpty())
            ui::type(name(), typed);
        if (infoRow >= 0)
            ui::clickItem(info(), infoRow);
        if (!handTyped.isEmpty())
            memo()->setPlainText(handTyped);
        ui::click(commit());

        QCOMPARE(m_ctx->sink.errors, QStringList());
        QCOMPARE(m_db->column(KeysOf.arg(table)), keys);
        if (!constraint.isEmpty())
            QVERIFY(m_db->column(ConstraintNamesOf.arg(table)).contains(constraint));
        QVERIFY(!commit()->isEnabled());
        QVERIFY(!actions()->isEnabled());
        QVERIFY(!fields()->isEnabled());
        QVERIFY(m_ctx->session.connectionOpen());
        verifyNoTransactionLeft();
        QCOMPARE(tables()->Items(), QStringList({"ORDERS", "T", "T2", "U"}));

        // Picking the table again reads the new keys.
        ui::clickItem(tables(), table);
        // Picking the table again must read the keys afresh. The key list must have as many rows
        // as the table has constraints, or one row when none are left.
        QCOMPARE(info()->count(), keys.isEmpty() ? 1 : int(m_db->column(ConstraintNamesOf.arg(table)).size()));
    }

    // A key that a foreign key refers to (of another table or of its own)
    // cannot be dropped: the line says so once the drop is composed, however
    // it was composed, and the server agrees. Quoted names are looked up as
    // themselves, not as their upper-case twins.
    void keyDropJudgedByServer_data()
    {
        // T2 and U are not used here; the open() below builds its own schema. Two sets of tables
        // differ only in quoting, so a lookup that folds a name to upper case would find the wrong
        // twin.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("infoRow"); // the row clicked in LstTblInfo; -1: none
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("constraint");
        QTest::addColumn<QString>("line");
        // The warning suffix. An empty expected line means the drop is free, and the commit must
        // then succeed.
        const QString refused = ": the server will refuse this";
        QTest::newRow("primary key under a foreign key")
            << "ORDERS" << "Set Primary Key" << -1 << "" << "PK_ORDERS" << "PK_ORDERS is used by FK_LINES_ORDER of ORDER_LINES" + refused;
        // Under Set Unique Index, typing the name of the primary key composes its drop just the
        // same, and the same warning must appear.
        QTest::newRow("primary key named by typing") << "ORDERS" << "Set Unique Index" << -1 << "pk_orders" << "PK_ORDERS"
                                                     << "PK_ORDERS is used by FK_LINES_ORDER of ORDER_LINES" + refused;
        // Row 1 of the ORDERS key list is UQ_ORDERS_CODE. No foreign key refers to it, so there is
        // no warning and the drop goes through.
        QTest::newRow("free unique constraint") << "ORDERS" << "Set Unique Index" << 1 << "" << "UQ_ORDERS_CODE" << "";
        QTest::newRow("primary key under a foreign key of its own table")
            << "NODES" << "Set Primary Key" << -1 << "" << "PK_NODES" << "PK_NODES is used by FK_PARENT of NODES" + refused;
        // The lower-case "orders" table's unique key is referenced from "order lines". The warning
        // writes every name quoted, as it must be written in SQL.
        QTest::newRow("quoted unique key under a foreign key")
            << "orders" << "Set Unique Index" << 1 << "" << "uq_orders_code"
            << "\"uq_orders_code\" is used by \"fk lines code\" of \"order lines\"" + refused;
        // The quoted "pk_orders" is referenced by nothing, although the upper-case PK_ORDERS is
        // referenced. The warning must stay empty, and the drop must succeed.
        QTest::newRow("quoted primary key, free beside its twin in use")
            << "orders" << "Set Primary Key" << -1 << "" << "pk_orders" << "";
    }
    // For every row the drop statement and a warning line are composed, and the commit stays
    // enabled even when a warning is shown. The catalogue then shows whether the server agreed:
    // the constraint survives exactly when the line predicted a refusal.
    void keyDropJudgedByServer()
    {
        QFETCH(QString, table);
        QFETCH(QString, action);
        QFETCH(int, infoRow);
        QFETCH(QString, typed);
        QFETCH(QString, constraint);
        QFETCH(QString, line);
        open({
            "CREATE TABLE ORDERS (ID INTEGER NOT NULL, CODE INTEGER NOT NULL, "
            "CONSTRAINT PK_ORDERS PRIMARY KEY (ID), CONSTRAINT UQ_ORDERS_CODE UNIQUE (CODE))",
            "CREATE TABLE ORDER_LINES (ORDER_ID INTEGER, "
            "CONSTRAINT FK_LINES_ORDER FOREIGN KEY (ORDER_ID) REFERENCES ORDERS (ID))",
            "CREATE TABLE NODES (ID INTEGER NOT NULL, PARENT INTEGER, CONSTRAINT PK_NODES PRIMARY KEY (ID), "
            "CONSTRAINT FK_PARENT FOREIGN KEY (PARENT) REFERENCES NODES (ID))",
            "CREATE TABLE \"orders\" (ID INTEGER NOT NULL, CODE INTEGER NOT NULL, "
            "CONSTRAINT \"pk_orders\" PRIMARY KEY (ID), CONSTRAINT \"uq_orders_code\" UNIQUE (CODE))",
            "CREATE TABLE \"order lines\" (ORDER_CODE INTEGER, "
            "CONSTRAINT \"fk lines code\" FOREIGN KEY (ORDER_CODE) REFERENCES \"orders\" (CODE))",
        });
        // Matches the constraint name exactly as stored, so the lower-case twins are looked up as
        // themselves.
        const QString constraintOf = "SELECT RDB$CONSTRAINT_NAME FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = '"
            + constraint + "'";
        ui::clickItem(tables(), table);
        ui::pick(actions(), action);
        if (infoRow >= 0)
            ui::clickItem(info(), infoRow);
        if (!typed.isEmpty())
            ui::type(name(), typed);
        // The name must appear at the end of the drop as sqlIdentifier writes it, which
        // distinguishes "pk_orders" from PK_ORDERS.
        QVERIFY(memo()->Text().endsWith(" DROP CONSTRAINT " + sqlIdentifier(constraint)));
        QCOMPARE(label("LblSqlNote"), line);
        // The dependents button is shown only alongside a warning.
        QCOMPARE(ui::find<QPushButton>(m_screen.get(), "CmdShowDependents")->isHidden(), line.isEmpty());
        QVERIFY(commit()->isEnabled());
        ui::click(commit());
        // A refused drop yields exactly one error, and a free one yields none. The catalogue check
        // on the next line confirms which of the two happened.
        QCOMPARE(m_ctx->sink.errors.size(), line.isEmpty() ? 0 : 1);
        QCOMPARE(m_db->unpaddedColumn(constraintOf).size(), line.isEmpty() ? 0 : 1);
        verifyNoTransactionLeft();
    }

    // A unique index made with CREATE UNIQUE INDEX backs no constraint, so
    // only DROP INDEX removes it.
    void uniqueIndexWithoutConstraintIsDroppedAsAnIndex()
    {
        // The index is created on m_db's own connection after the screen has loaded, so it is
        // found only because picking T2 reads the catalogue afresh.
        open();
        m_db->exec({"CREATE UNIQUE INDEX IX_T2_B ON T2 (B)"});
        ui::clickItem(tables(), "T2");
        QCOMPARE(info()->Items(), QStringList({"Unique Idx IX_T2_B is: B"}));
        ui::pick(actions(), "Set Unique Index");
        // Row 0 is the only row, IX_T2_B. Since no constraint backs it, the composed statement is
        // DROP INDEX rather than DROP CONSTRAINT.
        ui::clickItem(info(), 0);
        QCOMPARE(memo()->Text(), QString("DROP INDEX IX_T2_B"));
        ui::click(commit());
        QCOMPARE(m_ctx->sink.errors, QStringList());
        QCOMPARE(m_db->column("SELECT RDB$INDEX_NAME FROM RDB$INDICES WHERE RDB$RELATION_NAME = 'T2'"), QStringList());
    }

    // T2 has no keys, and its column C is nullable and holds 'x' twice. The third row clicks a
    // field with no action chosen, which enables the commit over an empty memo. Its expected text
    // is empty, which every error contains, so only the count of one error is checked for it.
    void refusedKeyCommitKeepsTheScreen_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("picked");
        QTest::addColumn<QString>("error");
        QTest::newRow("key over a nullable column") << "Set Primary Key" << QStringList{"C"} << "C";
        QTest::newRow("duplicate values, refused at commit") << "Set Unique Index" << QStringList{"C"} << "violation of PRIMARY or UNIQUE KEY";
        QTest::newRow("field clicked before any action, empty memo") << "" << QStringList{"A"} << "";
    }
    // A refused commit must leave everything as it was: the memo unchanged, the commit still
    // enabled, no transaction open and no key on T2.
    void refusedKeyCommitKeepsTheScreen()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, picked);
        QFETCH(QString, error);
        open();
        ui::clickItem(tables(), "T2");
        if (!action.isEmpty())
            ui::pick(actions(), action);
        pickFields(picked);
        QVERIFY(commit()->isEnabled());
        const QString statement = memo()->Text();
        ui::click(commit());

        QCOMPARE(m_ctx->sink.errors.size(), 1);
        QVERIFY2(m_ctx->sink.errors.first().contains(error), qPrintable(m_ctx->sink.errors.first()));
        QCOMPARE(memo()->Text(), statement);
        QVERIFY(commit()->isEnabled());
        verifyNoTransactionLeft();
        QCOMPARE(m_db->column(KeysOf.arg("T2")), QStringList());

        // The screen and the shared connection go on working.
        ui::clickItem(tables(), "T2");
        ui::pick(actions(), "Set Unique Index");
        ui::clickItem(fields(), "A");
        ui::click(commit());
        QCOMPARE(m_ctx->sink.errors.size(), 1);
        QCOMPARE(m_db->column(KeysOf.arg("T2")), QStringList({"UNIQUE A"}));
    }

    // Each column action changes one column in place: every value stays, and
    // so do the column's position and everything but what was asked.
    void columnCommitsKeepTheData_data()
    {
        // startSize is what the name edit shows once the field is picked under Set Precision: "20"
        // for VARCHAR(20), "5" for CHAR(5), "9,2" for NUMERIC(9,2). The typed text replaces it.
        // Typing only "12" for PRICE keeps its scale, giving NUMERIC(12,2). column is the
        // describe() line expected afterwards for that field alone.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("startSize");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("column");
        QTest::newRow("required becomes nullable") << "Set Nullable" << "QTY" << "" << ""
                                                   << "ALTER TABLE ORDERS ALTER QTY DROP NOT NULL" << "QTY INTEGER";
        QTest::newRow("nullable becomes required") << "Set Nullable" << "RATE" << "" << ""
                                                   << "ALTER TABLE ORDERS ALTER RATE SET NOT NULL"
                                                   << "RATE DECIMAL(18,4) NOT NULL";
        QTest::newRow("varchar grows, its character set kept")
            << "Set Precision" << "NOTE" << "20" << "50" << "ALTER TABLE ORDERS ALTER NOTE TYPE VARCHAR(50)"
            << "NOTE VARCHAR(50) WIN1252";
        QTest::newRow("char stays char and NOT NULL")
            << "Set Precision" << "CODE" << "5" << "8" << "ALTER TABLE ORDERS ALTER CODE TYPE CHAR(8)"
            << "CODE CHAR(8) NOT NULL UTF8";
        QTest::newRow("numeric grows, its scale kept")
            << "Set Precision" << "PRICE" << "9,2" << "12" << "ALTER TABLE ORDERS ALTER PRICE TYPE NUMERIC(12,2)"
            << "PRICE NUMERIC(12,2)";
    }
    // The column list and the values are captured before the change. The commit stays disabled
    // until a field is picked. Afterwards only the changed column's line may differ, and every
    // value in OrdersValues must match.
    void columnCommitsKeepTheData()
    {
        QFETCH(QString, action);
        QFETCH(QString, field);
        QFETCH(QString, startSize);
        QFETCH(QString, typed);
        QFETCH(QString, statement);
        QFETCH(QString, column);
        open();
        const QStringList values = m_db->column(OrdersValues);
        QStringList columns = describe("ORDERS");
        ui::clickItem(tables(), "ORDERS");
        ui::pick(actions(), action);
        QVERIFY(!commit()->isEnabled());
        ui::clickItem(fields(), field);
        if (action == "Set Precision") {
            QCOMPARE(name()->text(), startSize);
            ui::type(name(), typed);
        }
        QCOMPARE(memo()->Text(), statement);
        ui::click(commit());

        QCOMPARE(m_ctx->sink.errors, QStringList());
        // LstFldNames lists the columns in the same order as describe(), so the field's index
        // there is also its index in columns.
        const int position = fields()->Items().indexOf(field);
        columns[position] = column;
        QCOMPARE(describe("ORDERS"), columns);
        QCOMPARE(m_db->column(OrdersValues), values);
        verifyNoTransactionLeft();
        // The required-properties rows, read afresh, whichever action ran.
        const QStringList rows = info()->Items();
        // ORDERS has 7 columns. After any column action the list shows one "Required=" row per
        // column, read afresh.
        QCOMPARE(rows.size(), 7);
        // True when NOT NULL ends the line or is followed by a character set. For example, "CODE
        // CHAR(8) NOT NULL UTF8" gives True and "QTY INTEGER" gives False.
        QCOMPARE(rows.at(position), field + " Required=" + (column.endsWith("NOT NULL") || column.contains("NOT NULL ") ? "True" : "False"));
        QCOMPARE(rows.at(0), QString("ID Required=True"));
    }

    // NOTE holds a NULL in the second row, so SET NOT NULL meets data in the way. The size rows
    // ask for less than the column holds: 5 against 20 characters, 4 against 9 digits. The last
    // row raises PRICE's scale from 2 to 4 while keeping 9 digits. Each row expects one error
    // containing the given text.
    void refusedColumnChangeLeavesTheColumnAsItWas_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        QTest::newRow("NULLs present") << "Set Nullable" << "NOTE" << "" << "NULLs present";
        QTest::newRow("shorter than before") << "Set Precision" << "NOTE" << "5" << "at least 20";
        QTest::newRow("smaller precision") << "Set Precision" << "PRICE" << "4" << "PRICE";
        QTest::newRow("larger scale") << "Set Precision" << "PRICE" << "9,4" << "scale";
    }
    // After the refusal the column definitions and every value must be unchanged, and no
    // transaction may remain.
    void refusedColumnChangeLeavesTheColumnAsItWas()
    {
        QFETCH(QString, action);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, error);
        open();
        const QStringList values = m_db->column(OrdersValues);
        const QStringList columns = describe("ORDERS");
        ui::clickItem(tables(), "ORDERS");
        ui::pick(actions(), action);
        ui::clickItem(fields(), field);
        if (!typed.isEmpty())
            ui::type(name(), typed);
        ui::click(commit());

        QCOMPARE(m_ctx->sink.errors.size(), 1);
        QVERIFY2(m_ctx->sink.errors.first().contains(error), qPrintable(m_ctx->sink.errors.first()));
        QCOMPARE(describe("ORDERS"), columns);
        QCOMPARE(m_db->column(OrdersValues), values);
        verifyNoTransactionLeft();

        // The shared connection takes the next change.
        ui::pick(actions(), "Set Nullable");
        ui::clickItem(fields(), "QTY");
        ui::click(commit());
        QCOMPARE(m_ctx->sink.errors.size(), 1);
        QVERIFY(!describe("ORDERS").at(1).contains("NOT NULL"));
    }

    // Set Primary Key is picked first, so switching to Set Precision must replace the key rows
    // with "Precision=" rows: 0 for an INTEGER and the length, 20, for NOTE. Input that would
    // change data, or that is malformed, composes nothing, disables the commit, and puts its
    // reason on the note line.
    void columnActionOffersOnlyWhatKeepsTheData()
    {
        open();
        ui::clickItem(tables(), "ORDERS");
        ui::pick(actions(), "Set Primary Key");
        ui::pick(actions(), "Set Precision");
        QCOMPARE(label("LblCurrentIndex"), QString("Current precision of selected field is: "));
        QCOMPARE(info()->Items().mid(0, 3), QStringList({"ID Precision=0", "QTY Precision=0", "NOTE Precision=20"}));
        QVERIFY(!commit()->isEnabled());

        ui::clickItem(fields(), "ID"); // an integer has no size to change
        QCOMPARE(memo()->Text(), QString());
        QVERIFY(!commit()->isEnabled());
        QCOMPARE(label("LblSqlNote"), QString("ID is INTEGER: only CHAR, VARCHAR, NUMERIC and DECIMAL have a size to change"));

        ui::clickItem(fields(), "PRICE");
        QCOMPARE(memo()->Text(), QString("ALTER TABLE ORDERS ALTER PRICE TYPE NUMERIC(9,2)"));
        QCOMPARE(label("LblSqlNote"), QString());
        // PRICE has scale 2, and a scale of 1 would round 1234.56, so nothing is composed.
        ui::type(name(), "12,1"); // a smaller scale would round the values
        QCOMPARE(memo()->Text(), QString());
        QVERIFY(!commit()->isEnabled());
        QCOMPARE(label("LblSqlNote"), QString("PRICE has 2 decimal places: a smaller scale would round its values"));
        // A dot instead of the comma is read as malformed rather than as a scale.
        ui::type(name(), "12.2");
        QCOMPARE(memo()->Text(), QString());
        QCOMPARE(label("LblSqlNote"),
                 QString("The precision of PRICE is written in digits, with a scale after a comma, such as 12 or 12,2"));
        ui::clickItem(fields(), "NOTE");
        // The space is turned into an underscore, as in a name, and "5_0" is then refused as not
        // being digits.
        ui::type(name(), "5 0");
        QCOMPARE(name()->text(), QString("5_0"));
        QCOMPARE(memo()->Text(), QString());
        QCOMPARE(label("LblSqlNote"), QString("The length of NOTE is written in digits, such as 50"));
        ui::pick(actions(), "Set Nullable"); // a new action clears the line
        QCOMPARE(label("LblSqlNote"), QString());

        // Hand edits of the memo are not what a column commit runs.
        ui::pick(actions(), "Set Nullable");
        ui::clickItem(fields(), "QTY");
        // Replacing the memo does not change what a column commit runs: ORDERS still exists
        // afterwards, and QTY has become nullable.
        memo()->setPlainText("DROP TABLE ORDERS");
        ui::click(commit());
        QCOMPARE(m_ctx->sink.errors, QStringList());
        QVERIFY(m_db->column("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'ORDERS'").size() == 1);
        QVERIFY(info()->Items().contains("QTY Required=False"));
    }

    // U is dropped on m_db's own connection after the list was loaded. Clicking it gives exactly
    // one error. The screen must stay usable: T still lists its fields, and no second error
    // appears.
    void tableDroppedBySomeoneElse()
    {
        open();
        m_db->exec({"DROP TABLE U"});
        ui::clickItem(tables(), "U");
        QCOMPARE(m_ctx->sink.errors.size(), 1);
        ui::clickItem(tables(), "T");
        QCOMPARE(fields()->Items(), QStringList({"A", "B", "C"}));
        QCOMPARE(m_ctx->sink.errors.size(), 1);
    }

    void connectionClosedByAnotherScreen_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("embedded") << "embedded";
        QTest::newRow("server") << "server";
    }
    // Every close here happens behind the screen's back. Picking a table and committing both
    // reopen the connection with its stored parameters, and the commit leaves it open afterwards.
    // Showing the screen again does not reopen a closed connection; it only posts the message.
    void connectionClosedByAnotherScreen()
    {
        QFETCH(QString, where);
        // The loopback test server has no international character sets.
        QStringList schema = Schema;
        // Removes the character set from every statement, so ORDERS.NOTE is created with the
        // database default.
        schema.replaceInStrings(" CHARACTER SET WIN1252", "");
        if (!open(schema, where))
            QSKIP("no loopback test server is running");
        m_ctx->session.connection().Close();
        ui::clickItem(tables(), "T2"); // reopened with its own parameters
        QCOMPARE(fields()->Items(), QStringList({"A", "B", "C"}));
        ui::pick(actions(), "Set Unique Index");
        ui::clickItem(fields(), "B");
        m_ctx->session.connection().Close();
        // The connection was closed after the statement was composed. The commit must reopen it
        // and run, with no error.
        ui::click(commit());
        QCOMPARE(m_ctx->sink.errors, QStringList());
        QCOMPARE(m_db->column(KeysOf.arg("T2")), QStringList({"UNIQUE B"}));
        QVERIFY(m_ctx->session.connectionOpen());

        ui::clickItem(tables(), "ORDERS");
        ui::pick(actions(), "Set Nullable");
        ui::clickItem(fields(), "QTY");
        m_ctx->session.connection().Close();
        ui::click(commit());
        QCOMPARE(m_ctx->sink.errors, QStringList());
        QVERIFY(info()->Items().contains("QTY Required=False"));

        // Hidden and shown again, so the connection check that runs on show happens once more,
        // with the connection closed.
        m_screen->hide();
        m_ctx->session.connection().Close();
        m_ctx->shows.showModeless(*m_screen);
        QCOMPARE(m_ctx->sink.messages, QStringList({"Must open a connection first!"}));
    }

    // Every action on a table whose name needs quoting changes that table and
    // the column picked, never the twin table or the twin column.
    void pickedTableChangesItsTwinDoesNot_data() { hostile::addRows(); }
    // The data rows give the table, its twin and how the table's name is written in statements.
    // The table has columns that differ only in case ("Note" and NOTE, "Ref" and REF), a foreign
    // key and the lower-case unique key uq_low on NOTE. Every step composes with the quoted names,
    // commits, and then checks that the twin's catalogue is unchanged. After a key commit the
    // table is picked again, because key commits disable the actions; after a column commit the
    // next action follows directly.
    void pickedTableChangesItsTwinDoesNot()
    {
        QFETCH(QString, table);
        QFETCH(QString, twin);
        QFETCH(QString, written);
        open(hostile::schema(table, twin));
        const QStringList twinBefore = hostile::catalogue(*m_db, twin);
        QStringList columns = {"Key INTEGER NOT NULL", "Note VARCHAR(20)", "NOTE VARCHAR(20)", "Ref INTEGER", "REF INTEGER"};
        const QString foreignKey = "FOREIGN KEY fk_low REF -> customer";
        QCOMPARE(hostile::catalogue(*m_db, table), columns + QStringList({foreignKey, "UNIQUE uq_low NOTE"}));

        ui::clickItem(tables(), table);
        QCOMPARE(info()->Items(), QStringList{"Unique Idx uq_low is: NOTE"});
        ui::pick(actions(), "Set Unique Index");
        ui::clickItem(info(), 0);
        QCOMPARE(memo()->Text(), "ALTER TABLE " + written + " DROP CONSTRAINT \"uq_low\"");
        ui::click(commit());
        QCOMPARE(m_ctx->sink.errors, QStringList());
        QCOMPARE(hostile::catalogue(*m_db, table), columns + QStringList{foreignKey});
        QCOMPARE(hostile::catalogue(*m_db, twin), twinBefore);

        ui::clickItem(tables(), table);
        ui::pick(actions(), "Set Primary Key");
        // The server names an unnamed primary key itself, so the catalogue line and the drop below
        // are checked only by their "INTEG_" prefix.
        ui::clickItem(fields(), "Key");
        QCOMPARE(memo()->Text(), "ALTER TABLE " + written + " ADD PRIMARY KEY(\"Key\")");
        ui::click(commit());
        QCOMPARE(m_ctx->sink.errors, QStringList());
        QCOMPARE(hostile::catalogue(*m_db, table), columns + QStringList({foreignKey, "PRIMARY KEY INTEG_ Key"}));
        QCOMPARE(hostile::catalogue(*m_db, twin), twinBefore);

        ui::clickItem(tables(), table);
        ui::pick(actions(), "Set Primary Key");
        QVERIFY2(memo()->Text().startsWith("ALTER TABLE " + written + " DROP CONSTRAINT INTEG_"), qPrintable(memo()->Text()));
        ui::click(commit());
        QCOMPARE(m_ctx->sink.errors, QStringList());
        QCOMPARE(hostile::catalogue(*m_db, table), columns + QStringList{foreignKey});

        ui::clickItem(tables(), table);
        ui::pick(actions(), "Set Nullable");
        ui::clickItem(fields(), "Note");
        QCOMPARE(memo()->Text(), "ALTER TABLE " + written + " ALTER \"Note\" SET NOT NULL");
        ui::click(commit());
        QCOMPARE(m_ctx->sink.errors, QStringList());
        // Index 1 is "Note". Only that column may change, never its upper-case twin NOTE at index
        // 2.
        columns[1] = "Note VARCHAR(20) NOT NULL";
        QCOMPARE(hostile::catalogue(*m_db, table), columns + QStringList{foreignKey});
        QCOMPARE(hostile::catalogue(*m_db, twin), twinBefore);

        ui::pick(actions(), "Set Precision");
        ui::clickItem(fields(), "Note");
        ui::type(name(), "30");
        QCOMPARE(memo()->Text(), "ALTER TABLE " + written + " ALTER \"Note\" TYPE VARCHAR(30)");
        ui::click(commit());
        QCOMPARE(m_ctx->sink.errors, QStringList());
        columns[1] = "Note VARCHAR(30) NOT NULL";
        QCOMPARE(hostile::catalogue(*m_db, table), columns + QStringList{foreignKey});
        QCOMPARE(hostile::catalogue(*m_db, twin), twinBefore);

        ui::pick(actions(), "Set Unique Index");
        ui::clickItem(fields(), "Note");
        // A typed name is normalised to UQ_N and written unquoted, while the mixed-case field
        // stays quoted.
        ui::type(name(), "uq n");
        QCOMPARE(memo()->Text(), "ALTER TABLE " + written + " ADD CONSTRAINT UQ_N UNIQUE(\"Note\")");
        ui::click(commit());
        QCOMPARE(m_ctx->sink.errors, QStringList());
        QCOMPARE(hostile::catalogue(*m_db, table), columns + QStringList({foreignKey, "UNIQUE UQ_N Note"}));
        QCOMPARE(hostile::catalogue(*m_db, twin), twinBefore);

        ui::clickItem(tables(), table);
        ui::pick(actions(), "Set Nullable");
        ui::clickItem(fields(), "Note");
        QCOMPARE(memo()->Text(), "ALTER TABLE " + written + " ALTER \"Note\" DROP NOT NULL");
        ui::click(commit());
        QCOMPARE(m_ctx->sink.errors, QStringList());
        columns[1] = "Note VARCHAR(30)";
        QCOMPARE(hostile::catalogue(*m_db, table), columns + QStringList({foreignKey, "UNIQUE UQ_N Note"}));
        QCOMPARE(hostile::catalogue(*m_db, twin), twinBefore);
    }

    // The key commit upper-cases what the user typed, but a quoted name or
    // value stays as written.
    void keyCommitKeepsQuotedNames()
    {
        // The lower-case table "orders" is beside its upper-case twin ORDERS. Picking "Note"
        // enables the commit, and the memo is then replaced by hand with quoted names in mixed
        // case.
        open(hostile::schema("orders", "ORDERS"));
        ui::clickItem(tables(), "orders");
        ui::pick(actions(), "Set Unique Index");
        ui::clickItem(fields(), "Note");
        memo()->setPlainText("alter table \"orders\" add constraint \"uq_Hand\" unique(\"Note\")");
        ui::click(commit());
        QCOMPARE(m_ctx->sink.errors, QStringList());
        // Upper-casing outside the quotes leaves "uq_Hand" and "Note" as written. The twin keeps
        // only its own unique key.
        QVERIFY(hostile::catalogue(*m_db, "orders").contains("UNIQUE uq_Hand Note"));
        QCOMPARE(hostile::catalogue(*m_db, "ORDERS").filter("UNIQUE"), QStringList{"UNIQUE UQ_LOW NOTE"});
    }

    // A column whose type or NOT NULL its domain gives, or a computed one:
    // nothing is composed, the line under the statement says why, and the
    // column keeps its domain's DEFAULT, CHECK and NOT NULL.
    void domainAndComputedColumnsComposeNothing_data()
    {
        // EMPLOYEE.SALARY and FIRST_NAME take their types from domains, PROJECT.PRODUCT takes both
        // its type and its NOT NULL from PRODTYPE, and FULL_NAME is computed. Each row gives the
        // exact reason line expected.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("reason");
        QTest::newRow("size of a domain with DEFAULT and CHECK")
            << "EMPLOYEE" << "Set Precision" << "SALARY" << "SALARY takes its type from domain SALARY: change the domain";
        QTest::newRow("size of a plain string domain")
            << "EMPLOYEE" << "Set Precision" << "FIRST_NAME"
            << "FIRST_NAME takes its type from domain FIRSTNAME: change the domain";
        QTest::newRow("size of a domain that is NOT NULL")
            << "PROJECT" << "Set Precision" << "PRODUCT" << "PRODUCT takes its type from domain PRODTYPE: change the domain";
        QTest::newRow("NOT NULL of the domain")
            << "PROJECT" << "Set Nullable" << "PRODUCT" << "PRODUCT takes NOT NULL from domain PRODTYPE: change the domain";
        QTest::newRow("computed column, NOT NULL")
            << "EMPLOYEE" << "Set Nullable" << "FULL_NAME" << "FULL_NAME is computed from an expression: change the expression";
        QTest::newRow("computed column, size")
            << "EMPLOYEE" << "Set Precision" << "FULL_NAME" << "FULL_NAME is computed from an expression: change the expression";
    }
    // The catalogue row for the column is captured before anything is picked. Under Set Precision
    // a size is typed as well, and it must still compose nothing. The column's source, NOT NULL,
    // DEFAULT and CHECK must read the same afterwards.
    void domainAndComputedColumnsComposeNothing()
    {
        QFETCH(QString, table);
        QFETCH(QString, action);
        QFETCH(QString, field);
        QFETCH(QString, reason);
        open(Employee);
        const QStringList before = m_db->column(ColumnWithDomain.arg(table, field));
        ui::clickItem(tables(), table);
        ui::pick(actions(), action);
        ui::clickItem(fields(), field);
        if (action == "Set Precision")
            ui::type(name(), "30");
        QCOMPARE(label("LblSqlNote"), reason);
        QCOMPARE(memo()->Text(), QString());
        QVERIFY(!commit()->isEnabled());
        QCOMPARE(m_ctx->sink.errors, QStringList());
        QCOMPARE(m_db->column(ColumnWithDomain.arg(table, field)), before);

        // Another column of the same table composes again and the line clears.
        ui::clickItem(fields(), table == "EMPLOYEE" ? "LAST_NAME" : "PROJ_ID");
        // In EMPLOYEE, LAST_NAME also takes its type from a domain, so under Set Precision the
        // line names LASTNAME. PROJ_ID is a plain CHAR, and the line clears. Under Set Nullable
        // both columns carry their own NOT NULL, so the line clears for either.
        if (action == "Set Precision")
            QCOMPARE(label("LblSqlNote"), table == "EMPLOYEE" ? "LAST_NAME takes its type from domain LASTNAME: change the domain" : "");
        else
            QCOMPARE(label("LblSqlNote"), QString());
    }

    // The column's own NOT NULL may go: the domain stays, with its DEFAULT and CHECK.
    void ownNotNullOfADomainColumnSwitchesKeepingTheDomain()
    {
        // ColumnWithDomain reads the source, the column's own NOT NULL flag, the domain's DEFAULT
        // and CHECK, and the domain's NOT NULL flag. For SALARY the own flag is 1 and the domain's
        // is 0, so the column's own NOT NULL may be dropped. Only that flag changes to 0, and the
        // stored salary keeps its value.
        open(Employee);
        QCOMPARE(m_db->column(ColumnWithDomain.arg("EMPLOYEE", "SALARY")),
                 QStringList{"SALARY | 1 | DEFAULT 0 | CHECK (VALUE > 0) | 0"});
        ui::clickItem(tables(), "EMPLOYEE");
        ui::pick(actions(), "Set Nullable");
        ui::clickItem(fields(), "SALARY");
        QCOMPARE(memo()->Text(), QString("ALTER TABLE EMPLOYEE ALTER SALARY DROP NOT NULL"));
        QCOMPARE(label("LblSqlNote"), QString());
        ui::click(commit());
        QCOMPARE(m_ctx->sink.errors, QStringList());
        QCOMPARE(m_db->column(ColumnWithDomain.arg("EMPLOYEE", "SALARY")),
                 QStringList{"SALARY | 0 | DEFAULT 0 | CHECK (VALUE > 0) | 0"});
        QCOMPARE(m_db->column("SELECT SALARY FROM EMPLOYEE"), QStringList{"1000.50"});
    }

    // Picking the action already chosen is no change: the statement, the name
    // or size typed and the commit stay.
    void repickingTheChosenActionKeepsTheStatement_data()
    {
        // Each row picks a table, action, fields and typed text, and gives what the name edit must
        // show and the statement it composes.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("picked");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("statement");
        QTest::newRow("typed size") << "ORDERS" << "Set Precision" << QStringList{"NOTE"} << "50" << "50"
                                    << "ALTER TABLE ORDERS ALTER NOTE TYPE VARCHAR(50)";
        QTest::newRow("typed key name") << "T2" << "Set Primary Key" << QStringList({"A", "B"}) << "pk x" << "PK_X"
                                        << "ALTER TABLE T2 ADD CONSTRAINT PK_X PRIMARY KEY(A,B)";
    }
    // The second pick of the same action must keep the memo, the name or size as shown, and the
    // enabled commit. The commit then runs that statement without error.
    void repickingTheChosenActionKeepsTheStatement()
    {
        QFETCH(QString, table);
        QFETCH(QString, action);
        QFETCH(QStringList, picked);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, statement);
        open();
        ui::clickItem(tables(), table);
        ui::pick(actions(), action);
        pickFields(picked);
        ui::type(name(), typed);
        QCOMPARE(memo()->Text(), statement);
        ui::pick(actions(), action);
        QCOMPARE(memo()->Text(), statement);
        QCOMPARE(name()->text(), shown);
        QVERIFY(commit()->isEnabled());
        ui::click(commit());
        QCOMPARE(m_ctx->sink.errors, QStringList());
    }

    // A key names the fields picked for it in this action on this table: not
    // a field a column action left selected, nor fields picked for another
    // action or table.
    void keyNamesOnlyTheFieldsPickedForIt_data()
    {
        // Three ways fields could be left over from before: a committed Set Nullable whose field
        // stays selected, a Set Nullable picked but not committed, and fields picked under a key
        // action on another table.
        QTest::addColumn<QString>("before");
        QTest::newRow("Set Nullable committed, its field still selected") << "nullable committed";
        QTest::newRow("Set Nullable picked, not committed") << "nullable picked";
        QTest::newRow("fields picked on another table") << "other table";
    }
    // keysBefore holds whatever the prelude committed: UNIQUE A in the first case and nothing in
    // the others. Set Unique Index must then start with no field selected. A name typed before any
    // field composes nothing and says why. Only the field then clicked, B, ends up in UQ_B.
    void keyNamesOnlyTheFieldsPickedForIt()
    {
        QFETCH(QString, before);
        open();
        if (before == "nullable committed") {
            ui::clickItem(tables(), "T2");
            ui::pick(actions(), "Set Unique Index");
            pickFields({"A"});
            ui::click(commit());
            ui::clickItem(tables(), "T2");
            ui::pick(actions(), "Set Nullable");
            ui::clickItem(fields(), "B");
            ui::click(commit());
            QCOMPARE(m_ctx->sink.errors, QStringList());
        } else if (before == "nullable picked") {
            ui::clickItem(tables(), "T2");
            ui::pick(actions(), "Set Primary Key");
            pickFields({"A"});
            ui::pick(actions(), "Set Nullable");
            ui::clickItem(fields(), "B");
        } else {
            ui::clickItem(tables(), "U");
            ui::pick(actions(), "Set Unique Index");
            pickFields({"A"});
            ui::clickItem(tables(), "T2");
        }
        // Read after the prelude, so only the UNIQUE B added below separates it from the final
        // check.
        const QStringList keysBefore = m_db->column(KeysOf.arg("T2"));

        ui::pick(actions(), "Set Unique Index");
        QCOMPARE(fields()->selectedItems().size(), 0);
        // A name before any field: there is nothing to make a key of.
        ui::type(name(), "uq b");
        QCOMPARE(memo()->Text(), QString());
        QVERIFY(!commit()->isEnabled());
        QCOMPARE(label("LblSqlNote"), QString("No field is picked for the key: pick its fields in Field Names"));
        ui::type(name(), "");
        QCOMPARE(memo()->Text(), QString());

        ui::clickItem(fields(), "B");
        QCOMPARE(fields()->selectedItems().size(), 1);
        QCOMPARE(fields()->selectedItems().first()->text(), QString("B"));
        QCOMPARE(memo()->Text(), QString("ALTER TABLE T2 ADD UNIQUE(B)"));
        ui::type(name(), "uq b");
        QCOMPARE(memo()->Text(), QString("ALTER TABLE T2 ADD CONSTRAINT UQ_B UNIQUE(B)"));
        ui::click(commit());
        QCOMPARE(m_ctx->sink.errors, QStringList());
        QCOMPARE(m_db->column("SELECT s.RDB$FIELD_NAME FROM RDB$RELATION_CONSTRAINTS rc JOIN RDB$INDEX_SEGMENTS s "
                              "ON s.RDB$INDEX_NAME = rc.RDB$INDEX_NAME WHERE rc.RDB$CONSTRAINT_NAME = 'UQ_B'"),
                 QStringList{"B"});
        QCOMPARE(m_db->column(KeysOf.arg("T2")), keysBefore + QStringList{"UNIQUE B"});
    }

    // The line says what the data will make the server say; the statement and
    // the commit are what they are without it.
    void dataCheckLine_data()
    {
        // ITEMS holds QTY NULL in IDs 1 and 3, so 2 rows. CODE holds 'x' twice and 'z' twice, so 2
        // values are duplicated. (A,B) holds (1,1) twice, and two rows have A NULL; the NULL rows
        // are allowed and are not counted as duplicates. Lines that mention Firebird 3 come from
        // the column definitions alone, so no rows are offered for them.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("picked");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("rowsOffered");
        QTest::newRow("NULLs present") << "Set Nullable" << QStringList{"QTY"} << ""
                                       << "ALTER TABLE ITEMS ALTER QTY SET NOT NULL"
                                       << "QTY holds NULL in 2 rows: the server will refuse this" << true;
        QTest::newRow("NULLs absent") << "Set Nullable" << QStringList{"NOTE"} << ""
                                      << "ALTER TABLE ITEMS ALTER NOTE SET NOT NULL" << "" << false;
        QTest::newRow("NOT NULL dropped: nothing to check") << "Set Nullable" << QStringList{"ID"} << ""
                                                           << "ALTER TABLE ITEMS ALTER ID DROP NOT NULL" << "" << false;
        QTest::newRow("duplicates in one field") << "Set Unique Index" << QStringList{"CODE"} << ""
                                                 << "ALTER TABLE ITEMS ADD UNIQUE(CODE)"
                                                 << "2 values of CODE occur more than once" << true;
        QTest::newRow("duplicates across two fields, NULLs in key fields")
            << "Set Unique Index" << QStringList({"A", "B"}) << "uq ab" << "ALTER TABLE ITEMS ADD CONSTRAINT UQ_AB UNIQUE(A,B)"
            << "1 value of (A,B) occurs more than once; 2 rows hold NULL in (A,B), which the key allows" << true;
        QTest::newRow("unique values") << "Set Primary Key" << QStringList{"ID"} << ""
                                       << "ALTER TABLE ITEMS ADD PRIMARY KEY(ID)" << "" << false;
        QTest::newRow("primary key over a column that allows NULL")
            << "Set Primary Key" << QStringList({"ID", "QTY"}) << "" << "ALTER TABLE ITEMS ADD PRIMARY KEY(ID,QTY)"
            << "QTY allows NULL: Firebird 3 refuses a primary key on it whatever the data" << false;
        QTest::newRow("smaller size") << "Set Precision" << QStringList{"NOTE"} << "10"
                                      << "ALTER TABLE ITEMS ALTER NOTE TYPE VARCHAR(10)"
                                      << "NOTE holds up to 20 characters: Firebird 3 refuses a smaller size whatever the data"
                                      << false;
        QTest::newRow("smaller precision") << "Set Precision" << QStringList{"PRICE"} << "8"
                                           << "ALTER TABLE ITEMS ALTER PRICE TYPE NUMERIC(8,2)"
                                           << "PRICE is NUMERIC(9,2): Firebird 3 refuses fewer digits before the decimal "
                                              "point whatever the data"
                                           << false;
        QTest::newRow("larger size") << "Set Precision" << QStringList{"NOTE"} << "30"
                                     << "ALTER TABLE ITEMS ALTER NOTE TYPE VARCHAR(30)" << "" << false;
    }
    // The line informs but never blocks: the statement is composed and the commit enabled whatever
    // the line says. ITEMS is small, so it is checked at once, and the check-now button stays
    // hidden. Running the check must leave no transaction open and raise no error.
    void dataCheckLine()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, picked);
        QFETCH(QString, typed);
        QFETCH(QString, statement);
        QFETCH(QString, line);
        QFETCH(bool, rowsOffered);
        open(Items);
        ui::clickItem(tables(), "ITEMS");
        ui::pick(actions(), action);
        pickFields(picked);
        if (!typed.isEmpty())
            ui::type(name(), typed);
        QCOMPARE(memo()->Text(), statement);
        QCOMPARE(label("LblSqlNote"), line);
        QVERIFY(commit()->isEnabled());
        QCOMPARE(!ui::find<QPushButton>(m_screen.get(), "CmdShowRows")->isHidden(), rowsOffered);
        QVERIFY(ui::find<QPushButton>(m_screen.get(), "CmdCheckNow")->isHidden());
        QCOMPARE(m_ctx->sink.errors, QStringList());
        verifyNoTransactionLeft();
    }

    // "Show rows" opens the console on exactly the rows that stand in the way.
    void showRowsListsTheOffendingRows_data()
    {
        // handed is the exact query the screen hands to the console. The duplicates query skips
        // rows with a NULL in either key field, so IDs 4 and 5, each with (NULL,2), are not
        // listed. ids are the expected ID values, sorted.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("picked");
        QTest::addColumn<QString>("handed");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("NULLs") << "Set Nullable" << QStringList{"QTY"}
                               << "SELECT FIRST 1000 * FROM ITEMS D WHERE D.QTY IS NULL" << QStringList({"1", "3"});
        QTest::newRow("duplicates of two fields")
            << "Set Unique Index" << QStringList({"A", "B"})
            << "SELECT FIRST 1000 D.* FROM ITEMS D JOIN (SELECT A, B FROM ITEMS WHERE A IS NOT NULL AND B IS NOT NULL "
               "GROUP BY A, B HAVING COUNT(*) > 1) G ON G.A = D.A AND G.B = D.B ORDER BY D.A, D.B"
            << QStringList({"1", "2"});
    }
    // The console is built on the same context, and the onModal hook finishes loading it as soon
    // as the screen shows a modal window. The guard is declared after the console and so is
    // destroyed first, clearing the hook before the console it refers to goes away.
    void showRowsListsTheOffendingRows()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, picked);
        QFETCH(QString, handed);
        QFETCH(QStringList, ids);
        open(Items);
        TFrmSQL console(*m_ctx);
        m_ctx->shows.onModal = [&](Screen &) { console.finishLoad(); };
        const auto forget = qScopeGuard([&] { m_ctx->shows.onModal = nullptr; }); // it holds the console
        ui::clickItem(tables(), "ITEMS");
        ui::pick(actions(), action);
        pickFields(picked);
        const QString statement = memo()->Text();
        ui::click(ui::find<QPushButton>(m_screen.get(), "CmdShowRows"));
        QCOMPARE(m_ctx->sink.errors, QStringList());
        // The query is passed through the session's pending fields, with the kind "TB", not by a
        // call into the console.
        QCOMPARE(m_ctx->session.PendingSQLKind, QString("TB"));
        QCOMPARE(m_ctx->session.PendingSQL, handed);
        QCOMPARE(m_ctx->shows.shown.back().name, QString("TFrmSQL"));
        QVERIFY(m_ctx->shows.shown.back().modal);
        auto *grid = ui::find<TResultGrid>(&console, "JvDBGResults");
        QStringList shown;
        // Row 0 of the grid is skipped. Column 0 is ID, because both queries select the ITEMS
        // columns in table order.
        for (int row = 1; row < grid->RowCount(); ++row)
            shown << grid->Cells(0, row).trimmed();
        // Sorted because the NULL query has no ORDER BY.
        shown.sort();
        QCOMPARE(shown, ids);
        QCOMPARE(memo()->Text(), statement);
        QVERIFY(commit()->isEnabled());
    }

    // A table beyond the row limit is not checked while the window waits: it
    // is counted in the background, and checked in full on demand.
    void largeTableCheckedOnDemand()
    {
        // BIG holds IDs 0 to 20000, that is 20001 rows, with V NULL only where the ID is 777.
        // While the count runs, the line shows one of two texts. Only after the count arrives does
        // it give the exact row count, and the full check runs only when Check Now is clicked. The
        // waits allow 30 seconds for the background work.
        open(Items);
        ui::clickItem(tables(), "BIG");
        ui::pick(actions(), "Set Nullable");
        ui::clickItem(fields(), "V");
        QCOMPARE(memo()->Text(), QString("ALTER TABLE BIG ALTER V SET NOT NULL"));
        QVERIFY(commit()->isEnabled());
        auto *checkNow = ui::find<QPushButton>(m_screen.get(), "CmdCheckNow");
        QVERIFY(!checkNow->isHidden());
        // Until the count comes in: beyond the limit, or (on a busy machine)
        // out of time before the limit was reached.
        const QString waiting = label("LblSqlNote");
        QVERIFY2(waiting == "not checked: large table (more than 10000 rows)"
                     || waiting == "not checked: the check takes longer than 200 ms",
                 qPrintable(waiting));
        QTRY_COMPARE_WITH_TIMEOUT(label("LblSqlNote"), QString("not checked: large table (20001 rows)"), 30000);

        ui::click(checkNow);
        // The full check finds the one NULL row. The check-now button then hides and the rows can
        // be shown, while the statement and the commit are unaffected.
        QTRY_COMPARE_WITH_TIMEOUT(label("LblSqlNote"), QString("V holds NULL in 1 row: the server will refuse this"), 30000);
        QVERIFY(checkNow->isHidden());
        QVERIFY(!ui::find<QPushButton>(m_screen.get(), "CmdShowRows")->isHidden());
        QCOMPARE(memo()->Text(), QString("ALTER TABLE BIG ALTER V SET NOT NULL"));
        QVERIFY(commit()->isEnabled());

        // A new composition drops what the background was doing.
        ui::clickItem(fields(), "V");
        ui::clickItem(fields(), "ID");
        QCOMPARE(label("LblSqlNote"), QString());
        QTest::qWait(200);
        QCOMPARE(label("LblSqlNote"), QString());
        QCOMPARE(m_ctx->sink.errors, QStringList());
    }
};

QTEST_MAIN(FrmIndexesTest)
#include "tst_frmindexes.moc"
