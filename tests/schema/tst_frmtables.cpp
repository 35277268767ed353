// The table designer driven by name, against a real Firebird database.
#include "kit/ui/TComboBox.h"
#include "kit/ui/TEdit.h"
#include "kit/ui/TListBox.h"
#include "kit/ui/TMemo.h"
#include "kit/ui/TStringGrid.h"
#include "schema/ui/TFrmTables.h"
#include "session/TSQLQuery.h"
#include "tests/support/HostileNames.h"
#include "tests/support/Scripted.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UiDriver.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

const QString ColumnsOf = QStringLiteral(
    "SELECT TRIM(RF.RDB$FIELD_NAME) || ' ' || F.RDB$FIELD_TYPE || ' ' || COALESCE(F.RDB$CHARACTER_LENGTH, 0) || ' ' "
    "|| COALESCE(F.RDB$FIELD_PRECISION, 0) || ' ' || COALESCE(-F.RDB$FIELD_SCALE, 0) || ' ' || "
    "IIF(COALESCE(RF.RDB$NULL_FLAG, 0) = 1, 'NOT NULL', 'NULL') "
    "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
    "WHERE RF.RDB$RELATION_NAME = '%1' ORDER BY RF.RDB$FIELD_POSITION");
const QString KeyOf = QStringLiteral(
    "SELECT TRIM(RC.RDB$CONSTRAINT_NAME) || ' ' || TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS RC "
    "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
    "WHERE RC.RDB$RELATION_NAME = '%1' AND RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' ORDER BY S.RDB$FIELD_POSITION");
const QString UserTables = QStringLiteral(
    "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1");

}

class FrmTablesTest : public QObject {
    Q_OBJECT

    TestContext *m_context = nullptr;
    // The database for the current test, made by open(). It stays null in tests that build the
    // screen themselves.
    std::unique_ptr<TestDatabase> m_db;
    // The form under test. It is built over the context, so it must go before the context does.
    std::unique_ptr<TFrmTables> m_screen;

    // A screen on the session connection to a fresh database, shown.
    bool open(const QStringList &setup = {}, const QString &where = QStringLiteral("embedded"))
    {
        // "embedded" or "server" picks how the database is reached, and the setup statements run
        // before the screen sees it. A false isValid() lets the server cases skip when no server
        // answers.
        m_db = TestDatabase::make(where, setup);
        if (!m_db->isValid())
            return false;
        // A new connection object replaces any earlier one, so the screen never sees a connection
        // left from an earlier test.
        m_context->session.SessionConnection = std::make_unique<TSQLConnection>();
        m_db->configure(*m_context->session.SessionConnection); // closed: showing opens it
        // The screen holds the context by reference. cleanup() therefore resets it before deleting
        // the context.
        m_screen = std::make_unique<TFrmTables>(*m_context);
        // Showing the screen connects and fills the table list. The noUsableConnectionAtShow rows
        // rely on the same step for their message.
        m_screen->show();
        return true;
    }

    // Finds a child of the screen by its object name, so every test drives the form by the names
    // its widgets carry.
    template <typename T> T *w(const char *name) { return ui::find<T>(m_screen.get(), QString::fromLatin1(name)); }
    // The field-definition grid. The tests expect one empty row after the definitions, so RowCount
    // is the number of definitions plus one, as with two fields giving 3.
    TStringGrid *grid() { return w<TStringGrid>("StrGrdFldDefs"); }
    // Reads the first five cells of a grid row: name, type, nullability, key flag and precision.
    QStringList row(int r)
    {
        QStringList cells;
        for (int c = 0; c < 5; ++c)
            cells << grid()->Cells(c, r);
        return cells;
    }
    // Texts the screen reports to the user, such as validation refusals and the "Show" lists.
    QStringList &messages() { return m_context->sink.messages; }
    // Server error texts, as the tests read them, kept apart from the screen's own messages.
    QStringList &errors() { return m_context->sink.errors; }

    // Enters one field as a user would; precision only for types that show the edit.
    void addField(const QString &name, const QString &type, bool nullable, bool key, const QString &precision = {})
    {
        // The name is typed before the type is picked. Picking VARCHAR or DECIMAL refills the
        // precision edit, so a given precision must be typed after the pick.
        ui::type(w<TEdit>("TxtFldName"), name);
        ui::pick(w<TComboBox>("CmbFldType"), type);
        // A null precision leaves whatever the pick put there, for example 35 for VARCHAR or 10,4
        // for DECIMAL.
        if (!precision.isNull())
            ui::type(w<TEdit>("TxtPrecision"), precision);
        auto *chkNullable = w<QCheckBox>("ChkNullable");
        // The check boxes keep their state from the field before, so each is clicked only when it
        // differs from what is wanted. A plain click would flip a box that is already right.
        if (chkNullable->isChecked() != nullable)
            ui::click(chkNullable);
        auto *chkPK = w<QCheckBox>("ChkPK");
        if (chkPK->isChecked() != key)
            ui::click(chkPK);
        // One click on this button adds the definition as a grid row while the button is in add
        // mode.
        ui::click(w<QPushButton>("CmdAddRemDef"));
    }

private slots:
    // Each test gets a fresh context: empty message and error lists, no session connection.
    void init() { m_context = new TestContext; }
    void cleanup()
    {
        // The screen goes first because it uses both the context and the session connection. The
        // connection is released before the database object it was configured from.
        m_screen.reset();
        m_context->session.SessionConnection.reset();
        m_db.reset();
        delete m_context;
        m_context = nullptr;
    }

    // "pasted" rows set the whole text at once, while the others go through typing. Each row
    // expects the same settled text either way.
    void tableNameSettlesWhileTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("settled");
        QTest::newRow("inner space") << "my table" << false << "my_table";
        QTest::newRow("leading underscore") << "_x" << false << "x";
        QTest::newRow("leading space") << " abc" << false << "abc";
        // For example, "  __my table " settles as follows. The leading blanks and underscores are
        // dropped, the inner space becomes "_" and the trailing blank goes, leaving "my_table".
        QTest::newRow("pasted in one piece") << "  __my table " << true << "my_table";
    }
    void tableNameSettlesWhileTyped()
    {
        QFETCH(QString, typed);
        QFETCH(bool, pasted);
        QFETCH(QString, settled);
        QVERIFY(open());
        auto *name = w<TEdit>("TxtTableName");
        // setText hands the edit the whole string in one change, unlike typing, which sends one
        // change per character.
        if (pasted)
            name->setText(typed);
        else
            ui::type(name, typed);
        QCOMPARE(name->text(), settled);
        QVERIFY(!w<QPushButton>("CmdCreateTable")->isEnabled()); // nothing defined yet
    }

    void existingNameInAnotherCasePicksTheTable()
    {
        // The list is filled in sorted order when the screen is shown.
        QVERIFY(open({"CREATE TABLE CUSTOMER (ID INTEGER)", "CREATE TABLE ORDERS (ID INTEGER)"}));
        auto *list = w<TListBox>("LstTableNames");
        QCOMPARE(list->Items(), QStringList({"CUSTOMER", "ORDERS"}));
        // A definition makes "View Sql Statement" usable, so the viewed statement can be compared
        // below.
        addField("ID", "INTEGER", false, false);
        // The typed name matches CUSTOMER in another case. The match selects that entry, turns on
        // Remove and turns off Create.
        ui::type(w<TEdit>("TxtTableName"), "customer");
        QCOMPARE(list->ItemIndex(), 0);
        QCOMPARE(w<QLabel>("LblConnectionState")->text(), QString("Table Name Already exists!"));
        QVERIFY(w<QPushButton>("CmdRemoveTable")->isEnabled());
        QVERIFY(!w<QPushButton>("CmdCreateTable")->isEnabled());
        ui::click(w<QPushButton>("CmdViewSql"));
        // With a listed table chosen, the statement viewed is its DROP, not the CREATE of the
        // design.
        QCOMPARE(w<TMemo>("MmoSqlStatement")->Text(), QString("DROP TABLE CUSTOMER"));

        // A new name lets the designed table be created, and viewed as CREATE again.
        ui::type(w<TEdit>("TxtTableName"), "customers");
        QCOMPARE(list->selectedItems().size(), 0);
        QVERIFY(!w<QPushButton>("CmdRemoveTable")->isEnabled());
        QVERIFY(w<QPushButton>("CmdCreateTable")->isEnabled());
        QCOMPARE(w<QLabel>("LblConnectionState")->text(), QString());
        ui::click(w<QPushButton>("CmdViewSql"));
        // The table name is upper-cased in the statement, and a field that is not nullable is
        // written as "Not Null".
        QCOMPARE(w<TMemo>("MmoSqlStatement")->Text(), QString("CREATE TABLE CUSTOMERS (ID INTEGER Not Null)"));

        // Picked while the list is multi-select: that table alone is chosen.
        QVERIFY(list->multiSelect());
        ui::clickItem(list, "ORDERS");
        QCOMPARE(w<TEdit>("TxtTableName")->text(), QString("ORDERS"));
        QVERIFY(!list->multiSelect());
        QCOMPARE(list->ItemIndex(), 1);
        QCOMPARE(list->selectedItems().size(), 1);
        QVERIFY(w<QPushButton>("CmdRemoveTable")->isEnabled());
        QVERIFY(!w<QPushButton>("CmdCreateTable")->isEnabled());
        // Picking a table clears any statement left in the memo from an earlier view.
        QCOMPARE(w<TMemo>("MmoSqlStatement")->Text(), QString());
    }

    void customerTableShownThenCreated_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("key");
        QTest::addColumn<QString>("keyName");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QStringList>("keyRead");
        // An unnamed key gets a name made by the server that starts with INTEG_. The compare below
        // trims the digits after it.
        QTest::newRow("unnamed key") << "embedded" << true << ""
                                     << "CREATE TABLE CUSTOMER (ID INTEGER Not Null, NAME VARCHAR(35) , Primary Key (ID))"
                                     << QStringList{"INTEG_ ID"};
        // A key name typed in lower case reaches the statement and the catalogue upper-cased, as
        // PK_CUST.
        QTest::newRow("named key") << "embedded" << true << "pk_cust"
                                   << "CREATE TABLE CUSTOMER (ID INTEGER Not Null, NAME VARCHAR(35) ,  CONSTRAINT "
                                      "PK_CUST Primary Key (ID))"
                                   << QStringList{"PK_CUST ID"};
        QTest::newRow("no key") << "embedded" << false << ""
                                << "CREATE TABLE CUSTOMER (ID INTEGER Not Null, NAME VARCHAR(35) )" << QStringList{};
        // The same case over a server connection; it is skipped when open() finds no server.
        QTest::newRow("named key over the server") << "server" << true << "pk_cust"
                                                   << "CREATE TABLE CUSTOMER (ID INTEGER Not Null, NAME VARCHAR(35) ,  "
                                                      "CONSTRAINT PK_CUST Primary Key (ID))"
                                                   << QStringList{"PK_CUST ID"};
    }
    // Builds a two-field design, checks what the grid, the statement and the clipboard show, then
    // creates the table and reads the catalogue back.
    void customerTableShownThenCreated()
    {
        QFETCH(QString, where);
        QFETCH(bool, key);
        QFETCH(QString, keyName);
        QFETCH(QString, statement);
        QFETCH(QStringList, keyRead);
        // ZZZ already exists, so CUSTOMER is listed before it afterwards and the list is shown not
        // to be only the new table.
        if (!open({"CREATE TABLE ZZZ (A INTEGER)"}, where))
            QSKIP("no loopback test server is running");

        addField("ID", "INTEGER", false, key);
        ui::type(w<TEdit>("TxtFldName"), "name");
        ui::pick(w<TComboBox>("CmbFldType"), "VARCHAR");
        // Picking VARCHAR shows the precision edit and fills it with 35, which this field keeps.
        QVERIFY(w<TEdit>("TxtPrecision")->isVisible());
        QCOMPARE(w<TEdit>("TxtPrecision")->text(), QString("35"));
        // ID left Nullable unchecked, so one click makes NAME nullable.
        ui::click(w<QCheckBox>("ChkNullable"));
        if (key)
            ui::click(w<QCheckBox>("ChkPK")); // the key mark is kept from the field before
        ui::click(w<QPushButton>("CmdAddRemDef"));
        // For example, ID with the key flag reads {"ID", "INTEGER", "Not Null", "True", ""}.
        // INTEGER takes no size, so the precision cell stays empty.
        QCOMPARE(row(0), QStringList({"ID", "INTEGER", "Not Null", key ? "True" : "False", ""}));
        QCOMPARE(row(1), QStringList({"NAME", "VARCHAR", "Nullable", "False", "35"}));
        QCOMPARE(grid()->RowCount(), 3);
        // The key-name edit is visible only while some definition is marked as a key.
        QCOMPARE(w<TEdit>("TxtPKName")->isVisible(), key);
        if (!keyName.isEmpty())
            ui::type(w<TEdit>("TxtPKName"), keyName);

        ui::type(w<TEdit>("TxtTableName"), "CUSTOMER");
        ui::click(w<QPushButton>("CmdViewSql"));
        // The statement is compared exactly, spacing included, as the screen builds it.
        QCOMPARE(w<TMemo>("MmoSqlStatement")->Text(), statement);
        // The copy goes to the context's clipboard, so the test reads it back without a real
        // system clipboard.
        ui::click(w<QPushButton>("CmdCopySql"));
        QCOMPARE(m_context->clip.text(), statement);

        ui::click(w<QPushButton>("CmdCreateTable"));
        QCOMPARE(errors(), QStringList());
        // For example, "NAME 37 35 0 0 NULL" is the name, the type code, length 35, precision 0,
        // scale 0 and nullable, in the order ColumnsOf builds it.
        QCOMPARE(m_db->column(ColumnsOf.arg("CUSTOMER")),
                 QStringList({"ID 8 0 0 0 NOT NULL", "NAME 37 35 0 0 NULL"}));
        QStringList keys = m_db->column(KeyOf.arg("CUSTOMER"));
        for (QString &k : keys)
            k.replace(QRegularExpression("^INTEG_\\d+"), "INTEG_");
        QCOMPARE(keys, keyRead);

        // Shown afresh: the new table listed, the design gone, nothing left running.
        QCOMPARE(w<TListBox>("LstTableNames")->Items(), QStringList({"CUSTOMER", "ZZZ"}));
        // A single row left means the grid holds only its empty row.
        QCOMPARE(grid()->RowCount(), 1);
        QCOMPARE(w<QPushButton>("CmdAddRemDef")->text(), QString("Add Field Definition"));
        QVERIFY(!w<TEdit>("TxtPKName")->isVisible());
        QCOMPARE(w<TEdit>("TxtPKName")->text(), QString());
        QCOMPARE(w<TEdit>("TxtTableName")->text(), QString());
        QVERIFY(!w<QPushButton>("CmdCreateTable")->isEnabled());
        // After a create, no transaction stays open on the session connection.
        QVERIFY(m_context->session.SessionConnection->activeTransaction() == nullptr);
    }

    void precisionOnlyForDecimalAndVarchar_data()
    {
        QTest::addColumn<QString>("type");
        // A null value means the edit is not typed at all, while an empty string is typed as an
        // empty edit. The two lead to different rows.
        QTest::addColumn<QString>("precision"); // null: left as the type's pick set it
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored");    // column 4; unused when refused
        QTest::addColumn<QString>("created");   // read back: type length precision scale
        // The stored precision is normalized: "035" becomes 35 and "+7" becomes 7, and the created
        // column reads the same length back.
        QTest::newRow("varchar leading zero") << "VARCHAR" << "035" << "" << "35" << "X 37 35 0 0 NOT NULL";
        QTest::newRow("varchar plus sign") << "VARCHAR" << "+7" << "" << "7" << "X 37 7 0 0 NOT NULL";
        QTest::newRow("varchar zero") << "VARCHAR" << "0" << "Precision value must be greater than 0" << "" << "";
        QTest::newRow("varchar negative") << "VARCHAR" << "-5" << "Precision value must be greater than 0" << ""
                                          << "";
        // Precision messages are compared exactly as the screen words them.
        QTest::newRow("varchar letters") << "VARCHAR" << "abc" << "Invalid precicion value" << "" << "";
        QTest::newRow("varchar huge") << "VARCHAR" << "99999999999" << "Invalid precicion value" << "" << "";
        QTest::newRow("varchar empty") << "VARCHAR" << "" << "Must enter precicion value for VARCHAR" << "" << "";
        QTest::newRow("decimal empty") << "DECIMAL" << ""
                                       << "Must enter precicion value for Decimal\r\neg. '10,4'" << "" << "";
        // The DECIMAL pick offers 10,4. Left as it is, it becomes precision 10 and scale 4.
        QTest::newRow("decimal as offered") << "DECIMAL" << QString() << "" << "10,4" << "X 16 0 10 4 NOT NULL";
        // A single number for DECIMAL gives that precision with scale 0.
        QTest::newRow("decimal precision only") << "DECIMAL" << "12" << "" << "12" << "X 16 0 12 0 NOT NULL";
        QTest::newRow("decimal letters") << "DECIMAL" << "ten" << "Invalid precicion value" << "" << "";
        // Text after the digits, parentheses and commas included, is refused rather than copied
        // into the statement.
        QTest::newRow("decimal smuggling a column")
            << "DECIMAL" << "10,2), EXTRA VARCHAR(5" << "Invalid precicion value" << "" << "";
        QTest::newRow("decimal with a blank") << "DECIMAL" << "10, 2" << "Invalid precicion value" << "" << "";
        QTest::newRow("decimal with a point") << "DECIMAL" << "10.2" << "Invalid precicion value" << "" << "";
        // No type is picked at all, so the field is refused before any precision check.
        QTest::newRow("no type") << "" << QString() << "Must select a field type" << "" << "";
    }
    void precisionOnlyForDecimalAndVarchar()
    {
        QFETCH(QString, type);
        QFETCH(QString, precision);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        QFETCH(QString, created);
        QVERIFY(open());
        ui::type(w<TEdit>("TxtFldName"), "x");
        // An empty type skips the pick, leaving the combo with no type chosen.
        if (!type.isEmpty())
            ui::pick(w<TComboBox>("CmbFldType"), type);
        // isNull, not isEmpty: an empty string is still typed into the edit, while a null one
        // leaves the pick's default.
        if (!precision.isNull())
            ui::type(w<TEdit>("TxtPrecision"), precision);
        ui::click(w<QPushButton>("CmdAddRemDef"));
        // On a refusal exactly one message is recorded, no row is added, and both Create and View
        // stay off.
        if (!message.isEmpty()) {
            QCOMPARE(messages(), QStringList{message});
            QCOMPARE(grid()->RowCount(), 1);
            QVERIFY(!w<QPushButton>("CmdCreateTable")->isEnabled());
            QVERIFY(!w<QPushButton>("CmdViewSql")->isEnabled());
            return;
        }
        QCOMPARE(messages(), QStringList());
        QCOMPARE(row(0), QStringList({"X", type, "Not Null", "False", stored}));
        ui::type(w<TEdit>("TxtTableName"), "T");
        ui::click(w<QPushButton>("CmdViewSql"));
        // For example, VARCHAR with stored "35" gives "CREATE TABLE T (X VARCHAR(35) Not Null)".
        QCOMPARE(w<TMemo>("MmoSqlStatement")->Text(), QString("CREATE TABLE T (X %1(%2) Not Null)").arg(type, stored));
        ui::click(w<QPushButton>("CmdCreateTable"));
        QCOMPARE(errors(), QStringList());
        QCOMPARE(m_db->column(ColumnsOf.arg("T")), QStringList{created});
    }

    // A size left in the precision edit from an earlier pick is not written.
    void charAndNumericWithoutSize_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("created");
        // CHAR without a size is created with length 1, and NUMERIC with precision 9 and scale 0,
        // as the server reads them back.
        QTest::newRow("char") << "CHAR" << "X 14 1 0 0 NOT NULL";
        QTest::newRow("numeric") << "NUMERIC" << "X 8 0 9 0 NOT NULL";
    }
    void charAndNumericWithoutSize()
    {
        QFETCH(QString, type);
        QFETCH(QString, created);
        QVERIFY(open());
        ui::type(w<TEdit>("TxtFldName"), "x");
        // DECIMAL is picked first only to fill the precision edit with 10,4.
        ui::pick(w<TComboBox>("CmbFldType"), "DECIMAL");
        ui::pick(w<TComboBox>("CmbFldType"), type);
        QVERIFY(!w<TEdit>("TxtPrecision")->isVisible());
        // The hidden edit still holds 10,4, yet neither the grid nor the statement may use it.
        QCOMPARE(w<TEdit>("TxtPrecision")->text(), QString("10,4"));
        ui::click(w<QPushButton>("CmdAddRemDef"));
        QCOMPARE(grid()->Cells(4, 0), QString());
        ui::type(w<TEdit>("TxtTableName"), "T");
        ui::click(w<QPushButton>("CmdViewSql"));
        QCOMPARE(w<TMemo>("MmoSqlStatement")->Text(), QString("CREATE TABLE T (X %1 Not Null)").arg(type));
        ui::click(w<QPushButton>("CmdCreateTable"));
        QCOMPARE(errors(), QStringList());
        QCOMPARE(m_db->column(ColumnsOf.arg("T")), QStringList{created});
    }

    // Field names are compared without regard to case, both when the button is clicked and while a
    // name is typed.
    void fieldNameTakenInAnotherCase()
    {
        QVERIFY(open());
        addField("Id", "INTEGER", false, true);
        auto *add = w<QPushButton>("CmdAddRemDef");
        // The edit still holds the name just added: a second click is refused.
        ui::click(add);
        // The refusal adds no second row, so the grid still holds one definition and its empty
        // row.
        QCOMPARE(messages(), QStringList{"Field is already defined"});
        QCOMPARE(grid()->RowCount(), 2);

        ui::type(w<TEdit>("TxtFldName"), "iD");
        // While typing, a name that matches an existing one in any case turns off the add button
        // and shows the warning.
        QVERIFY(!add->isEnabled());
        QCOMPARE(w<QLabel>("LblFldDefErr")->text(), QString("Field Name Already exists!"));
        ui::type(w<TEdit>("TxtFldName"), "id2");
        QVERIFY(add->isEnabled());
        QCOMPARE(w<QLabel>("LblFldDefErr")->text(), QString());
    }

    void removingTakesTheLastDefinition()
    {
        QVERIFY(open());
        addField("A", "INTEGER", false, true);
        addField("B", "DATE", true, false);
        addField("C", "BIGINT", true, true);
        QVERIFY(w<TEdit>("TxtPKName")->isVisible());
        ui::type(w<TEdit>("TxtPKName"), "pk_t");
        auto *button = w<QPushButton>("CmdAddRemDef");
        // Cells are given as column then row. Row 3 is the empty row after the three definitions.
        ui::clickCell(grid(), 0, 3); // the empty row keeps the add mode
        QCOMPARE(button->text(), QString("Add Field Definition"));
        // Choosing a filled row, here column 1 of the row for A, switches the button to remove
        // mode.
        ui::clickCell(grid(), 1, 0);
        QCOMPARE(button->text(), QString("Remove Definition"));

        // The removal takes the last definition, C, and not the chosen row A.
        ui::click(button);
        QCOMPARE(grid()->RowCount(), 3);
        QCOMPARE(row(0).first(), QString("A"));
        QCOMPARE(row(1).first(), QString("B"));
        QCOMPARE(row(2), QStringList({"", "", "", "", ""}));
        // Remove mode lasts while definitions remain.
        QCOMPARE(button->text(), QString("Remove Definition"));
        QVERIFY(w<QPushButton>("CmdCreateTable")->isEnabled()); // a definition is left, name or not
        QVERIFY(w<QPushButton>("CmdViewSql")->isEnabled());

        ui::click(button);
        // After the last definition goes, the key and nullable boxes, the key-name edit and its
        // label are reset, and the key name typed earlier is cleared.
        ui::click(button);
        QCOMPARE(grid()->RowCount(), 1);
        QCOMPARE(grid()->Cells(0, 0), QString());
        QCOMPARE(button->text(), QString("Add Field Definition"));
        QVERIFY(!w<QCheckBox>("ChkPK")->isChecked());
        QVERIFY(!w<QCheckBox>("ChkNullable")->isChecked());
        QVERIFY(!w<TEdit>("TxtPKName")->isVisible());
        QVERIFY(!w<QLabel>("LblPKName")->isVisible());
        QCOMPARE(w<TEdit>("TxtPKName")->text(), QString());
        QVERIFY(!w<QPushButton>("CmdCreateTable")->isEnabled());
        QVERIFY(!w<QPushButton>("CmdViewSql")->isEnabled());
    }

    void removeTableDropsItUntilNoneIsLeft()
    {
        QVERIFY(open({"CREATE TABLE ALPHA (A INTEGER)", "CREATE TABLE BETA (B INTEGER)"}));
        auto *list = w<TListBox>("LstTableNames");
        ui::clickItem(list, "BETA");
        QCOMPARE(w<TEdit>("TxtTableName")->text(), QString("BETA"));
        QCOMPARE(w<QLabel>("LblConnectionState")->text(), QString("Table Name Already exists!"));
        ui::click(w<QPushButton>("CmdViewSql"));
        QCOMPARE(w<TMemo>("MmoSqlStatement")->Text(), QString("DROP TABLE BETA"));
        // The drop runs at once and the list is read again, so BETA is gone from both the database
        // and the list.
        ui::click(w<QPushButton>("CmdRemoveTable"));
        QCOMPARE(errors(), QStringList());
        QCOMPARE(m_db->column(UserTables), QStringList{"ALPHA"});
        QCOMPARE(list->Items(), QStringList{"ALPHA"});
        // After a drop nothing is selected, so Remove turns off.
        QVERIFY(!w<QPushButton>("CmdRemoveTable")->isEnabled());

        ui::clickItem(list, "ALPHA");
        ui::click(w<QPushButton>("CmdRemoveTable"));
        // Dropping the last table empties the list, and the screen says no tables are left.
        QCOMPARE(m_db->column(UserTables), QStringList());
        QCOMPARE(list->count(), 0);
        QCOMPARE(w<QLabel>("LblConnectionState")->text(), QString("No Tables associated with current connection!"));
        QVERIFY(m_context->session.SessionConnection->activeTransaction() == nullptr);
    }

    // The server's own text is shown; the design, the name and the buttons stay,
    // no transaction is left open, and a good name then goes through.
    void serverRefusalKeepsTheDesign_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("precision");
        // An empty error means only the first refusal is checked. The retry with a good name is
        // skipped for those rows.
        QTest::addColumn<QString>("error"); // part of the server's text, when a good name then goes through
        QTest::newRow("reserved word") << "SELECT" << "INTEGER" << QString() << "Token unknown";
        // A name 32 characters long, all T.
        QTest::newRow("name too long") << QString(32, 'T') << "INTEGER" << QString()
                                       << "Name longer than database column size";
        QTest::newRow("non-ascii name") << "TÄBLE" << "INTEGER" << QString() << "Token unknown";
        // These pass the screen's own checks, so only the server refuses them.
        QTest::newRow("varchar beyond the limit") << "T" << "VARCHAR" << "40000" << "";
        QTest::newRow("decimal precision refused") << "T" << "DECIMAL" << "40,2" << "";
    }
    void serverRefusalKeepsTheDesign()
    {
        QFETCH(QString, table);
        QFETCH(QString, type);
        QFETCH(QString, precision);
        QFETCH(QString, error);
        QVERIFY(open());
        // The table name is typed after the field, so Create is already on from the definition.
        addField("X", type, false, false, precision);
        QCOMPARE(grid()->RowCount(), 2);
        ui::type(w<TEdit>("TxtTableName"), table);
        ui::click(w<QPushButton>("CmdCreateTable"));
        QCOMPARE(errors().size(), 1);
        // Only part of the server's text is matched; QVERIFY2 prints the whole text if it does not
        // match.
        QVERIFY2(errors().first().contains(error), qPrintable(errors().first()));
        QCOMPARE(grid()->RowCount(), 2);
        QCOMPARE(grid()->Cells(0, 0), QString("X"));
        QCOMPARE(w<TEdit>("TxtTableName")->text(), table);
        QVERIFY(w<QPushButton>("CmdCreateTable")->isEnabled());
        QVERIFY(m_context->session.SessionConnection->activeTransaction() == nullptr);
        // A refused create leaves no table behind.
        QCOMPARE(m_db->column(UserTables), QStringList());

        if (!error.isEmpty()) {
            ui::type(w<TEdit>("TxtTableName"), "GOOD");
            ui::click(w<QPushButton>("CmdCreateTable"));
            // The count stays at 1, so the second create added no error.
            QCOMPARE(errors().size(), 1);
            QCOMPARE(m_db->column(UserTables), QStringList{"GOOD"});
        }
    }

    void createRefusedWithoutNameOrWhenTakenMeanwhile()
    {
        QVERIFY(open());
        addField("ID", "INTEGER", false, false);
        auto *create = w<QPushButton>("CmdCreateTable");
        // Create is on because of the definition, so the empty name is caught only when it is
        // clicked.
        ui::click(create); // enabled by the definition, though no name is given
        QCOMPARE(messages(), QStringList{"Must enter a Table Name"});

        ui::type(w<TEdit>("TxtTableName"), "newt");
        m_db->exec({"CREATE TABLE NEWT (A INTEGER)"}); // someone else was quicker
        // Cleared so that only the message from the next click is compared.
        messages().clear();
        ui::click(create);
        // The name is checked against the server again at click time, not only while typing, so a
        // table made in the meantime is caught.
        QCOMPARE(messages(), QStringList{"Table name already exists"});
        QCOMPARE(w<QLabel>("LblConnectionState")->text(), QString("Table name already exists"));
        // The other table keeps its single nullable column, so the refused create did not touch
        // it.
        QCOMPARE(m_db->column(ColumnsOf.arg("NEWT")), QStringList{"A 8 0 0 0 NULL"});
        QCOMPARE(errors(), QStringList());
        QCOMPARE(grid()->RowCount(), 2);
    }

    void tableDroppedMeanwhileShowsTheServerText()
    {
        QVERIFY(open({"CREATE TABLE GONE (A INTEGER)", "CREATE TABLE KEPT (A INTEGER)"}));
        ui::clickItem(w<TListBox>("LstTableNames"), "GONE");
        m_db->exec({"DROP TABLE GONE"});
        ui::click(w<QPushButton>("CmdRemoveTable"));
        QCOMPARE(errors().size(), 1);
        // The server's text names the table it could not drop.
        QVERIFY2(errors().first().contains("GONE"), qPrintable(errors().first()));
        QCOMPARE(w<TEdit>("TxtTableName")->text(), QString("GONE"));
        // The name and the Remove button stay, so the user still sees what failed.
        QVERIFY(w<QPushButton>("CmdRemoveTable")->isEnabled());
        QVERIFY(m_context->session.SessionConnection->activeTransaction() == nullptr);

        // Shown again, the list is current and the other table can still go.
        m_screen->hide();
        m_screen->show();
        QCOMPARE(w<TListBox>("LstTableNames")->Items(), QStringList{"KEPT"});
        ui::clickItem(w<TListBox>("LstTableNames"), "KEPT");
        ui::click(w<QPushButton>("CmdRemoveTable"));
        QCOMPARE(m_db->column(UserTables), QStringList());
    }

    // Run both embedded and over a server; the server row is skipped when none is running.
    void lostConnectionIsOpenedAgainByTheCreate_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("embedded") << "embedded";
        QTest::newRow("server") << "server";
    }
    void lostConnectionIsOpenedAgainByTheCreate()
    {
        QFETCH(QString, where);
        if (!open({}, where))
            QSKIP("no loopback test server is running");
        addField("ID", "INTEGER", false, true);
        ui::type(w<TEdit>("TxtTableName"), "T");
        // Asks the session connection for its own attachment number, which the next statement
        // needs.
        TSQLQuery whoAmI(m_context->session.SessionConnection.get());
        whoAmI.SQL = "SELECT CURRENT_CONNECTION FROM RDB$DATABASE";
        whoAmI.Open();
        const QString me = whoAmI.Fields(0).AsString();
        whoAmI.Close();
        // A second connection deletes that attachment, so the create click finds the session
        // connection lost.
        m_db->exec({"DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = " + me});

        // The create must connect again by itself; then there is no error and T exists.
        ui::click(w<QPushButton>("CmdCreateTable"));
        QCOMPARE(errors(), QStringList());
        QCOMPARE(m_db->column(UserTables), QStringList{"T"});
        QVERIFY(m_context->session.SessionConnection->activeTransaction() == nullptr);
    }

    void noUsableConnectionAtShow_data()
    {
        QTest::addColumn<QString>("state");
        // "absent" leaves no connection object at all, since open() is not called here.
        QTest::newRow("absent") << "absent";
        QTest::newRow("never configured") << "empty";
        // "missing file" is configured like a real database, but its path points to a file that
        // does not exist.
        QTest::newRow("unreachable") << "missing file";
    }
    void noUsableConnectionAtShow()
    {
        QFETCH(QString, state);
        if (state == "empty") {
            m_context->session.SessionConnection = std::make_unique<TSQLConnection>();
        } else if (state == "missing file") {
            auto db = TestDatabase::embedded();
            m_context->session.SessionConnection = std::make_unique<TSQLConnection>();
            db->configure(*m_context->session.SessionConnection);
            // The path is changed only after configure, so the connection cannot reach the
            // database.
            m_context->session.SessionConnection->Params.setValue("database", db->path() + ".missing");
        }
        // Built without open(), so m_db stays null here; cleanup's reset of a null pointer does
        // nothing.
        m_screen = std::make_unique<TFrmTables>(*m_context);
        m_screen->show();
        // Every state gets the same single message and label, and the name, field and type inputs
        // are turned off.
        QCOMPARE(messages(), QStringList{"Must open a connection first!"});
        QCOMPARE(w<QLabel>("LblConnectionState")->text(),
                 QString("Either you have not chosen to Create/Open\r\na connection or there is a network error!"));
        QVERIFY(!w<TEdit>("TxtTableName")->isEnabled());
        QVERIFY(!w<TEdit>("TxtFldName")->isEnabled());
        QVERIFY(!w<TComboBox>("CmbFldType")->isEnabled());
        QCOMPARE(w<TListBox>("LstTableNames")->count(), 0);
        // Even the missing file records no server error, only the message.
        QCOMPARE(errors(), QStringList());
    }

    // A picked table is dropped by the name the list shows, never by its
    // tidied or upper-cased twin.
    void pickedTableIsDroppedNotItsTwin_data() { hostile::addRows(); }
    // Each row gives a listed name, a twin that differs only by tidying or case, and how the DROP
    // statement writes the name.
    void pickedTableIsDroppedNotItsTwin()
    {
        QFETCH(QString, table);
        QFETCH(QString, twin);
        QFETCH(QString, written);
        QVERIFY(open(hostile::schema(table, twin)));
        // A snapshot of the twin's catalogue entries, compared after the drop to show that the
        // twin was not changed.
        const QStringList twinBefore = hostile::catalogue(*m_db, twin);
        auto *list = w<TListBox>("LstTableNames");
        ui::clickItem(list, table);
        QCOMPARE(w<TEdit>("TxtTableName")->text(), table);
        QCOMPARE(list->selectedItems().size(), 1);
        QCOMPARE(list->selectedItems().first()->text(), table);
        QCOMPARE(w<QLabel>("LblConnectionState")->text(), QString("Table Name Already exists!"));
        ui::click(w<QPushButton>("CmdViewSql"));
        // The statement writes the name as the row says, which can differ from the name listed.
        QCOMPARE(w<TMemo>("MmoSqlStatement")->Text(), "DROP TABLE " + written);
        // Viewing the statement does not rewrite the name in the edit.
        QCOMPARE(w<TEdit>("TxtTableName")->text(), table);
        ui::click(w<QPushButton>("CmdRemoveTable"));
        QCOMPARE(errors(), QStringList());
        QVERIFY(!hostile::tableExists(*m_db, table));
        QCOMPARE(hostile::catalogue(*m_db, twin), twinBefore);
        QVERIFY(!list->Items().contains(table));
        QVERIFY(list->Items().contains(twin));
    }

    // "Remove Table" is refused while a foreign key of another table, a view,
    // a procedure or a trigger of another table uses the table: the line under
    // the statement says so once the table is chosen, and the server agrees.
    // A drop that goes through says what goes with the table.
    void dropJudgedByServer_data()
    {
        // "line" is the note under the statement. A refusal the screen predicts ends with the
        // "refused" suffix, and an empty line means nothing is said.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("shown"); // what "Show" lists; empty: not offered
        const QString refused = ": the server will refuse this";
        QTest::newRow("referenced by a foreign key") << "ORDERS" << "ORDERS is used by FK_LINES_ORDER of ORDER_LINES" + refused
                                                     << "ORDERS is used by:\r\nforeign key FK_LINES_ORDER of ORDER_LINES";
        QTest::newRow("used by a view") << "VIEWED" << "VIEWED is used by view ORDER_TOTALS" + refused
                                        << "VIEWED is used by:\r\nview ORDER_TOTALS";
        QTest::newRow("used by a procedure") << "PROCESSED" << "PROCESSED is used by procedure P_TOTAL" + refused
                                             << "PROCESSED is used by:\r\nprocedure P_TOTAL";
        QTest::newRow("used by a trigger of another table")
            << "AUDITED" << "AUDITED is used by trigger TR_AUDIT of ORDER_LINES" + refused
            << "AUDITED is used by:\r\ntrigger TR_AUDIT of ORDER_LINES";
        QTest::newRow("free") << "FREE" << "" << "";
        QTest::newRow("its own trigger and grants go with it")
            << "KEPT" << "Dropped with KEPT: trigger TR_KEPT; grants to FU, role CLERK"
            << "Dropped with KEPT:\r\ntrigger TR_KEPT\r\ngrants to FU\r\ngrants to role CLERK";
        QTest::newRow("the foreign key's own table, with the trigger on it")
            << "ORDER_LINES" << "Dropped with ORDER_LINES: trigger TR_AUDIT" << "Dropped with ORDER_LINES:\r\ntrigger TR_AUDIT";
        // The quoted lower-case "orders" is free, even though the upper-case ORDERS beside it is
        // referenced by a foreign key.
        QTest::newRow("quoted, free beside its referenced twin") << "orders" << "" << "";
        QTest::newRow("quoted, used by a view beside its free tidied twin")
            << "My Table" << "\"My Table\" is used by view \"my view\"" + refused
            << "\"My Table\" is used by:\r\nview \"my view\"";
        // MY_TABLE is free even though the quoted "My Table" is used by a view.
        QTest::newRow("tidied twin of a quoted table in use") << "MY_TABLE" << "" << "";
    }
    void dropJudgedByServer()
    {
        QFETCH(QString, table);
        QFETCH(QString, line);
        QFETCH(QString, shown);
        // The schema holds one table per row, plus the objects that use them: a foreign key, a
        // view, a procedure, triggers, grants, and quoted twins.
        QVERIFY(open({
            "CREATE TABLE ORDERS (ID INTEGER NOT NULL, CONSTRAINT PK_ORDERS PRIMARY KEY (ID))",
            "CREATE TABLE ORDER_LINES (ID INTEGER, ORDER_ID INTEGER, "
            "CONSTRAINT FK_LINES_ORDER FOREIGN KEY (ORDER_ID) REFERENCES ORDERS (ID))",
            "CREATE TABLE VIEWED (ID INTEGER)",
            "CREATE VIEW ORDER_TOTALS AS SELECT COUNT(*) AS N FROM VIEWED",
            "CREATE TABLE PROCESSED (ID INTEGER)",
            "CREATE PROCEDURE P_TOTAL RETURNS (N INTEGER) AS BEGIN SELECT COUNT(*) FROM PROCESSED INTO :N; SUSPEND; END",
            "CREATE TABLE AUDITED (ID INTEGER)",
            "CREATE TRIGGER TR_AUDIT FOR ORDER_LINES AFTER INSERT AS BEGIN INSERT INTO AUDITED VALUES (NEW.ID); END",
            "CREATE TABLE FREE (ID INTEGER)",
            "CREATE TABLE KEPT (ID INTEGER)",
            "CREATE TRIGGER TR_KEPT FOR KEPT BEFORE INSERT AS BEGIN NEW.ID = 1; END",
            "CREATE ROLE CLERK",
            "GRANT SELECT ON KEPT TO CLERK",
            "GRANT SELECT, DELETE ON KEPT TO USER FU",
            "CREATE TABLE \"orders\" (ID INTEGER)",
            "CREATE TABLE \"My Table\" (ID INTEGER)",
            "CREATE VIEW \"my view\" AS SELECT ID FROM \"My Table\"",
            "CREATE TABLE MY_TABLE (ID INTEGER)",
        }));
        // Taken before any drop, so the expected list can be built from it.
        const QStringList before = m_db->unpaddedColumn(UserTables);
        auto *note = w<QLabel>("LblSqlNote");
        auto *show = w<QPushButton>("CmdShowDependents");
        // Nothing is said before a table is chosen.
        QCOMPARE(note->text(), QString());
        ui::clickItem(w<TListBox>("LstTableNames"), table);
        QCOMPARE(note->text(), line);
        // The Show button is offered only when there is something to list.
        QCOMPARE(!show->isHidden(), !shown.isEmpty());
        if (!shown.isEmpty()) {
            ui::click(show);
            // Show reports through one message. Its lines are joined with "\r\n", as in the data
            // rows.
            QCOMPARE(messages(), QStringList{shown});
        }
        ui::click(w<QPushButton>("CmdViewSql"));
        // Viewing the statement keeps the note.
        QCOMPARE(note->text(), line);

        ui::click(w<QPushButton>("CmdRemoveTable"));
        // The suffix decides the row: a predicted refusal must give exactly one server error, and
        // any other drop must go through.
        const bool predicted = line.endsWith(": the server will refuse this");
        QCOMPARE(errors().size(), predicted ? 1 : 0);
        QStringList after = before;
        // Only a drop that goes through removes the table from the expected catalogue.
        if (!predicted)
            after.removeOne(table);
        QCOMPARE(m_db->unpaddedColumn(UserTables), after);
        QCOMPARE(note->text(), predicted ? line : QString()); // shown again after a drop, the screen says nothing
    }

    // A typed name still follows the typing rules, selects the listed table it
    // names (the exact name first) and drops that one.
    void typedNameDropsTheTableItSelects_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("twin");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("selected");
        // When the statement is viewed, the selection moves to the upper-cased name the server
        // would read.
        QTest::addColumn<QString>("viewed"); // the statement "View Sql Statement" shows; empty: not clicked
        QTest::addColumn<QString>("kept");
        // For example, "my table" is tidied to "my_table". Viewed, the statement reads "DROP TABLE
        // MY_TABLE", so MY_TABLE is dropped and "My Table" stays.
        QTest::newRow("tidied, then viewed upper-cased") << "My Table" << "MY_TABLE" << "my table" << "MY_TABLE" << "DROP TABLE MY_TABLE" << "My Table";
        QTest::newRow("tidied, dropped as typed") << "My Table" << "MY_TABLE" << "my table" << "MY_TABLE" << "" << "My Table";
        // An exact match in case wins over the upper-cased twin, so typing "orders" alone selects
        // the quoted table.
        QTest::newRow("exact lower case") << "orders" << "ORDERS" << "orders" << "orders" << "" << "ORDERS";
        QTest::newRow("viewed: upper-cased like the server reads it") << "orders" << "ORDERS" << "orders" << "ORDERS" << "DROP TABLE ORDERS" << "orders";
        // No exact match exists for "Orders", so the case-insensitive match ORDERS is selected.
        QTest::newRow("another case") << "orders" << "ORDERS" << "Orders" << "ORDERS" << "" << "orders";
    }
    void typedNameDropsTheTableItSelects()
    {
        QFETCH(QString, table);
        QFETCH(QString, twin);
        QFETCH(QString, typed);
        QFETCH(QString, selected);
        QFETCH(QString, viewed);
        QFETCH(QString, kept);
        QVERIFY(open(hostile::schema(table, twin)));
        addField("ID", "INTEGER", false, false); // offers "View Sql Statement"
        ui::type(w<TEdit>("TxtTableName"), typed);
        if (!viewed.isEmpty()) {
            ui::click(w<QPushButton>("CmdViewSql"));
            QCOMPARE(w<TMemo>("MmoSqlStatement")->Text(), viewed);
        }
        // Exactly one entry is selected. It is the one the Remove click must drop.
        QCOMPARE(w<TListBox>("LstTableNames")->selectedItems().size(), 1);
        QCOMPARE(w<TListBox>("LstTableNames")->selectedItems().first()->text(), selected);
        ui::click(w<QPushButton>("CmdRemoveTable"));
        QCOMPARE(errors(), QStringList());
        QVERIFY(!hostile::tableExists(*m_db, selected));
        // The table that was not selected must still exist after the drop.
        QVERIFY(hostile::tableExists(*m_db, kept));
    }

    // Picking the type already chosen is no change: the size typed stays.
    void repickingTheTypeKeepsTheTypedSize_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("typed");
        // Sizes that differ from the type's default, 35 for VARCHAR and 10,4 for DECIMAL, so a
        // refill on the repick would show.
        QTest::newRow("varchar") << "VARCHAR" << "50";
        QTest::newRow("decimal") << "DECIMAL" << "12,2";
    }
    void repickingTheTypeKeepsTheTypedSize()
    {
        QFETCH(QString, type);
        QFETCH(QString, typed);
        QVERIFY(open());
        ui::type(w<TEdit>("TxtFldName"), "x");
        ui::pick(w<TComboBox>("CmbFldType"), type);
        ui::type(w<TEdit>("TxtPrecision"), typed);
        // Picking the same type again must not refill the edit with the default.
        ui::pick(w<TComboBox>("CmbFldType"), type);
        QCOMPARE(w<TEdit>("TxtPrecision")->text(), typed);
        ui::click(w<QPushButton>("CmdAddRemDef"));
        // The typed size reaches the grid unchanged.
        QCOMPARE(row(0), QStringList({"X", type, "Not Null", "False", typed}));
    }
};

// Builds the application and runs every private slot. Each test is wrapped by init() and
// cleanup(), and each _data row is run separately.
QTEST_MAIN(FrmTablesTest)
#include "tst_frmtables.moc"
