// The table designer's decisions without widgets or a database: the mode of
// the add/remove button, what a name typed offers, and when a create is refused.
#include "schema/TableDesign.h"

#include <QtTest>

namespace {

FieldInput input(const QString &name, const QString &type, bool key = false, const QString &precision = QString())
{
    return FieldInput{name, type, false, key, precision};
}

// ID (INTEGER, key), NAME (VARCHAR 35), NOTE (BLOB).
TableDesign threeFields()
{
    TableDesign design;
    design.add(input("id", "INTEGER", true));
    design.add(input("name", "VARCHAR", false, "035"));
    design.add(input("note", "BLOB"));
    return design;
}

}

Q_DECLARE_METATYPE(FieldInput)

class TableDesignTest : public QObject {
    Q_OBJECT

private slots:
    void definitionsKeptInOrderAsTheGridShowsThem()
    {
        const TableDesign design = threeFields();
        QCOMPARE(design.count(), 3);
        QCOMPARE(design.cells(0), QStringList({"ID", "INTEGER", "Not Null", "True", ""}));
        QCOMPARE(design.cells(1), QStringList({"NAME", "VARCHAR", "Not Null", "False", "35"}));
        QVERIFY(design.hasKeyField());
        QCOMPARE(design.createStatement("CUSTOMER", "pk_cust"),
                 QString("CREATE TABLE CUSTOMER (ID INTEGER Not Null, NAME VARCHAR(35) Not Null, NOTE BLOB Not Null,  "
                         "CONSTRAINT PK_CUST Primary Key (ID))"));
    }

    void refusedInputAddsNothing_data()
    {
        QTest::addColumn<FieldInput>("field");
        QTest::addColumn<QStringList>("message");
        QTest::newRow("no type") << input("X", "") << QStringList{"Must select a field type"};
        QTest::newRow("varchar length zero") << input("X", "VARCHAR", false, "0")
                                             << QStringList{"Precision value must be greater than 0"};
        QTest::newRow("decimal without precision") << input("X", "DECIMAL")
                                                   << QStringList({"Must enter precicion value for Decimal", "eg. '10,4'"});
        QTest::newRow("name defined in another case") << input("Name", "INTEGER") << QStringList{"Field is already defined"};
    }
    void refusedInputAddsNothing()
    {
        QFETCH(FieldInput, field);
        QFETCH(QStringList, message);
        TableDesign design = threeFields();
        QCOMPARE(design.add(field), message);
        QCOMPARE(design.count(), 3);
    }

    // The button's mode: a definition row clicked removes, the empty row adds;
    // removing takes the last definition whichever row was clicked.
    void modeFollowsTheRowClicked_data()
    {
        QTest::addColumn<int>("definitions");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("caption");
        QTest::newRow("first row of three") << 3 << 0 << "Remove Definition";
        QTest::newRow("the empty last row") << 3 << 3 << "Add Field Definition";
        QTest::newRow("nothing defined: stays adding") << 0 << 0 << "Add Field Definition";
    }
    void modeFollowsTheRowClicked()
    {
        QFETCH(int, definitions);
        QFETCH(int, row);
        QFETCH(QString, caption);
        TableDesign design = threeFields();
        while (design.count() > definitions)
            design.removeLast();
        design.clickRow(row);
        QCOMPARE(design.caption(), caption);
    }

    void removingTakesTheLastUntilNoneIsLeft()
    {
        TableDesign design = threeFields();
        design.clickRow(0);
        design.removeLast();
        QCOMPARE(design.count(), 2);
        QCOMPARE(design.cells(1).first(), QString("NAME"));
        QCOMPARE(design.mode(), TableDesign::Mode::Remove);
        design.removeLast();
        design.removeLast();
        QCOMPARE(design.count(), 0);
        QCOMPARE(design.caption(), QString("Add Field Definition"));
        QVERIFY(!design.statementOffered());
        QVERIFY(!design.hasKeyField());
    }

    void fieldNameTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("addEnabled");
        QTest::addColumn<QString>("warning");
        QTest::newRow("new name") << "CITY" << true << "";
        QTest::newRow("defined, in another case") << "Id" << false << "Field Name Already exists!";
        QTest::newRow("blanks only: warning left as it was") << "  " << false << "<unchanged>";
    }
    void fieldNameTyped()
    {
        QFETCH(QString, typed);
        QFETCH(bool, addEnabled);
        QFETCH(QString, warning);
        const FieldNameCheck check = threeFields().checkFieldName(typed);
        QCOMPARE(check.addEnabled, addEnabled);
        QCOMPARE(check.warning.value_or("<unchanged>"), warning);
    }

    void tableNameTyped_data()
    {
        QTest::addColumn<bool>("defined");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("create");
        QTest::addColumn<QString>("remove");
        QTest::addColumn<QString>("state");
        QTest::newRow("new name with a design") << true << "T9" << false << true << "false" << "";
        QTest::newRow("new name without a design") << false << "T9" << false << false << "false" << "<unchanged>";
        QTest::newRow("a listed table") << true << "orders" << true << false << "true" << "Table Name Already exists!";
        QTest::newRow("empty") << true << " " << false << false << "<unchanged>" << "<unchanged>";
    }
    void tableNameTyped()
    {
        QFETCH(bool, defined);
        QFETCH(QString, typed);
        QFETCH(bool, listed);
        QFETCH(bool, create);
        QFETCH(QString, remove);
        QFETCH(QString, state);
        const TableDesign design = defined ? threeFields() : TableDesign();
        const TableNameCheck check = design.checkTableName(typed, listed);
        QCOMPARE(check.createEnabled, create);
        QCOMPARE(check.removeEnabled ? QString(*check.removeEnabled ? "true" : "false") : QString("<unchanged>"), remove);
        QCOMPARE(check.state.value_or("<unchanged>"), state);
    }

    void createRefused_data()
    {
        QTest::addColumn<bool>("defined");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("stateLine");
        QTest::newRow("no definitions") << false << "T9" << "Must enter field definitions before creating a table" << true;
        QTest::newRow("existing name in another case") << true << "Orders" << "Table name already exists" << true;
        QTest::newRow("no name") << true << "" << "Must enter a Table Name" << false;
        QTest::newRow("a new name runs") << true << "T9" << "" << false;
    }
    void createRefused()
    {
        QFETCH(bool, defined);
        QFETCH(QString, table);
        QFETCH(QString, message);
        QFETCH(bool, stateLine);
        const TableDesign design = defined ? threeFields() : TableDesign();
        const auto refusal = design.createRefusal(table, {"ORDERS", "my_t"});
        QCOMPARE(refusal ? refusal->message : QString(), message);
        QCOMPARE(refusal ? refusal->alsoInStateLine : false, stateLine);
    }
};

QTEST_GUILESS_MAIN(TableDesignTest)
#include "tst_tabledesign.moc"
