// Table statements, without a database.
#include "schema/CreateTableStatement.h"

#include <QtTest>

// Lets QList<FieldDefinition> serve as a QTest data column; addColumn needs the type registered.
Q_DECLARE_METATYPE(QList<FieldDefinition>)

namespace {

// Builds a field definition for the rows below; precision stays empty unless given.
FieldDefinition field(const QString &name, const QString &type, bool nullable, bool key, const QString &precision = {})
{
    FieldDefinition f;
    f.name = name;
    f.type = type;
    f.nullable = nullable;
    f.primaryKey = key;
    f.precision = precision;
    return f;
}

}

class CreateTableStatementTest : public QObject {
    Q_OBJECT

private slots:
    // The expected strings fix the exact text: a non-nullable field ends in "Not Null", a nullable
    // one in a lone blank before the comma, and the key clause follows the last field.
    void composesCreateTable_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QList<FieldDefinition>>("fields");
        QTest::addColumn<QString>("keyName");
        QTest::addColumn<QString>("expected");

        // The same two fields with and without a key on ID, so the key-name rows differ only in
        // that flag.
        const QList<FieldDefinition> customer = {field("ID", "INTEGER", false, true),
                                                 field("NAME", "VARCHAR", true, false, "35")};
        const QList<FieldDefinition> unkeyed = {field("ID", "INTEGER", false, false),
                                                field("NAME", "VARCHAR", true, false, "35")};
        // With no key name the clause is a bare "Primary Key (ID)" after ", ".
        QTest::newRow("unnamed key") << "CUSTOMER" << customer << ""
                                     << "CREATE TABLE CUSTOMER (ID INTEGER Not Null, NAME VARCHAR(35) , Primary Key (ID))";
        // A named key adds "CONSTRAINT" after two blanks, and "pk_cust" is upper-cased to PK_CUST.
        QTest::newRow("named key upper-cased") << "CUSTOMER" << customer << "pk_cust"
                                               << "CREATE TABLE CUSTOMER (ID INTEGER Not Null, NAME VARCHAR(35) ,  "
                                                  "CONSTRAINT PK_CUST Primary Key (ID))";
        // With no key field the key name is dropped entirely, leaving the nullable field's blank
        // before ")".
        QTest::newRow("no key ignores the key name") << "CUSTOMER" << unkeyed << "pk_cust"
                                                     << "CREATE TABLE CUSTOMER (ID INTEGER Not Null, NAME VARCHAR(35) )";
        // Key fields are listed in the order given, B then A, not sorted by name.
        QTest::newRow("key fields in grid order") << "T"
                                                  << QList<FieldDefinition>{field("B", "INTEGER", false, true),
                                                                            field("X", "DATE", true, false),
                                                                            field("A", "BIGINT", false, true)}
                                                  << ""
                                                  << "CREATE TABLE T (B INTEGER Not Null, X DATE , A BIGINT Not Null, "
                                                     "Primary Key (B,A))";
        // The DECIMAL precision "10,4" goes inside the parentheses unchanged.
        QTest::newRow("decimal precision as given") << "T" << QList<FieldDefinition>{field("D", "DECIMAL", false, false, "10,4")}
                                                    << "" << "CREATE TABLE T (D DECIMAL(10,4) Not Null)";
        // A two-word type is written as it stands, and being nullable and last it ends in " )".
        QTest::newRow("two-word type, nullable last") << "T"
                                                      << QList<FieldDefinition>{field("F", "DOUBLE PRECISION", true, false)}
                                                      << "" << "CREATE TABLE T (F DOUBLE PRECISION )";
        // Only a to z are upper-cased: "pk_é" becomes "PK_é", the é kept.
        QTest::newRow("key name keeps non-ascii letters") << "T"
                                                          << QList<FieldDefinition>{field("ID", "INTEGER", false, true)}
                                                          << "pk_é" << "CREATE TABLE T (ID INTEGER Not Null,  CONSTRAINT PK_é "
                                                                      "Primary Key (ID))";
    }
    void composesCreateTable()
    {
        QFETCH(QString, table);
        QFETCH(QList<FieldDefinition>, fields);
        QFETCH(QString, keyName);
        QFETCH(QString, expected);
        QCOMPARE(composeCreateTable(table, fields, keyName), expected);
    }

    // A plain upper-case name goes in bare and a name with a space is double-quoted. The last two
    // checks fix how a second name is taken: "customer", which differs from CUSTOMER only in case,
    // is written as given, while "ORDERS_", which does not match "orders", leaves the first name
    // quoted.
    void composesDropTable()
    {
        QCOMPARE(composeDropTable("CUSTOMER"), QString("DROP TABLE CUSTOMER"));
        QCOMPARE(composeDropTable("My Table"), QString("DROP TABLE \"My Table\""));
        QCOMPARE(composeDropTable("CUSTOMER", "customer"), QString("DROP TABLE customer"));
        QCOMPARE(composeDropTable("orders", "ORDERS_"), QString("DROP TABLE \"orders\""));
    }

    // The first failing check wins, in the order the user is told about them.
    void fieldInputChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("precision");
        QTest::addColumn<QStringList>("defined");
        QTest::addColumn<QStringList>("problem");

        // An empty list stands for "no problem found".
        const QStringList none;
        // "A" is already defined, yet the missing type is reported, so the type check comes before
        // the duplicate check.
        QTest::newRow("no type") << "A" << "" << "35" << QStringList{"A"} << QStringList{"Must select a field type"};
        // Likewise a missing VARCHAR length is reported ahead of the duplicate.
        QTest::newRow("varchar without length before duplicate")
            << "A" << "VARCHAR" << "" << QStringList{"A"} << QStringList{"Must enter precicion value for VARCHAR"};
        // Letters, a fraction, a lone sign and a value past the int range (99999999999) all fail
        // to parse as a whole number.
        QTest::newRow("varchar letters") << "A" << "VARCHAR" << "abc" << none << QStringList{"Invalid precicion value"};
        QTest::newRow("varchar fraction") << "A" << "VARCHAR" << "3.5" << none << QStringList{"Invalid precicion value"};
        QTest::newRow("varchar bare sign") << "A" << "VARCHAR" << "-" << none << QStringList{"Invalid precicion value"};
        QTest::newRow("varchar beyond int") << "A" << "VARCHAR" << "99999999999" << none
                                            << QStringList{"Invalid precicion value"};
        // Zero and negative numbers parse but get their own message.
        QTest::newRow("varchar zero") << "A" << "VARCHAR" << "0" << none
                                      << QStringList{"Precision value must be greater than 0"};
        QTest::newRow("varchar negative") << "A" << "VARCHAR" << "-5" << none
                                          << QStringList{"Precision value must be greater than 0"};
        // A leading zero and a plus sign are accepted; the definition test shows they are stored
        // as "35" and "7".
        QTest::newRow("varchar leading zero") << "A" << "VARCHAR" << "035" << none << none;
        QTest::newRow("varchar plus sign") << "A" << "VARCHAR" << "+7" << none << none;
        // DECIMAL without precision gives two entries, the second an example of the expected form.
        QTest::newRow("decimal without precision")
            << "A" << "DECIMAL" << "" << none << QStringList{"Must enter precicion value for Decimal", "eg. '10,4'"};
        QTest::newRow("decimal letters") << "A" << "DECIMAL" << "ten" << none << QStringList{"Invalid precicion value"};
        // A precision that would close the type's parentheses and carry further text into the
        // statement is refused as invalid.
        QTest::newRow("decimal text closing the type early")
            << "A" << "DECIMAL" << "10,2), EXTRA VARCHAR(5" << none << QStringList{"Invalid precicion value"};
        QTest::newRow("decimal precision and scale") << "A" << "DECIMAL" << "10,4" << none << none;
        QTest::newRow("decimal precision only") << "A" << "DECIMAL" << "18" << none << none;
        // A scale with no precision before it is refused.
        QTest::newRow("decimal scale without precision") << "A" << "DECIMAL" << ",4" << none
                                                         << QStringList{"Invalid precicion value"};
        // For CHAR the precision text is not checked at all.
        QTest::newRow("char ignores precision") << "A" << "CHAR" << "abc" << none << none;
        // Names are compared ignoring case: "id" collides with the defined "ID".
        QTest::newRow("duplicate in another case") << "id" << "INTEGER" << "" << QStringList{"ID"}
                                                   << QStringList{"Field is already defined"};
    }
    void fieldInputChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(QString, precision);
        QFETCH(QStringList, defined);
        QFETCH(QStringList, problem);
        // The two false flags end up as nullable and primaryKey, as the definition test shows;
        // they play no part in these checks.
        QCOMPARE(fieldInputProblem(FieldInput{name, type, false, false, precision}, defined), problem);
    }

    void definitionKeepsPrecisionOnlyForDecimalAndVarchar_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("precision");
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QString>("storedPrecision");
        // The name is upper-cased and a VARCHAR length is stored as a plain number: "035" becomes
        // "35" and "+7" becomes "7".
        QTest::newRow("varchar leading zero") << "Name" << "VARCHAR" << "035" << "NAME" << "35";
        QTest::newRow("varchar plus sign") << "n" << "VARCHAR" << "+7" << "N" << "7";
        QTest::newRow("decimal as typed") << "amount" << "DECIMAL" << "10,4" << "AMOUNT" << "10,4";
        // Types other than DECIMAL and VARCHAR drop the size even when one was typed: CHAR "20"
        // and NUMERIC "10,4" both store "".
        QTest::newRow("char drops size") << "c" << "CHAR" << "20" << "C" << "";
        QTest::newRow("numeric drops size") << "n" << "NUMERIC" << "10,4" << "N" << "";
        // Only a to z are upper-cased: "größe_x" becomes "GRößE_X".
        QTest::newRow("only a to z upper-cased") << "größe_x" << "INTEGER" << "" << "GRößE_X" << "";
    }
    void definitionKeepsPrecisionOnlyForDecimalAndVarchar()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(QString, precision);
        QFETCH(QString, storedName);
        QFETCH(QString, storedPrecision);
        // Both flags are set so the checks below show they pass through unchanged.
        const FieldDefinition f = defineField(FieldInput{name, type, true, true, precision});
        QCOMPARE(f.name, storedName);
        QCOMPARE(f.type, type);
        QCOMPARE(f.precision, storedPrecision);
        QVERIFY(f.nullable);
        QVERIFY(f.primaryKey);
    }
};

QTEST_GUILESS_MAIN(CreateTableStatementTest)
#include "tst_createtablestatement.moc"
