// Key and column statements, without a database.
#include "schema/ColumnAlteration.h"
#include "schema/KeyStatements.h"
#include "session/TSQLTable.h"

#include <QtTest>

namespace {

// Builds a FieldDef and reads its size, precision and scale from the declared type text.
FieldDef field(const QString &name, FieldKind kind, const QString &declared, bool required = false)
{
    FieldDef def;
    def.name = name;
    def.kind = kind;
    def.declaredType = declared;
    def.required = required;
    // "VARCHAR(35)" -> size 35; "NUMERIC(9,2)" -> precision 9, scale 2.
    const QString inside = declared.section(QLatin1Char('('), 1).chopped(declared.contains(QLatin1Char('(')) ? 1 : 0);
    if (kind == FieldKind::String) {
        def.size = inside.toInt();
    } else if (kind == FieldKind::Bcd) {
        def.precision = inside.section(QLatin1Char(','), 0, 0).toInt();
        def.scale = inside.section(QLatin1Char(','), 1, 1).toInt();
        // A decimal's size is its precision, so NUMERIC(9,2) has size 9.
        def.size = def.precision;
    }
    return def;
}

}

// The declaration lets FieldDef values travel in QTest data columns.
Q_DECLARE_METATYPE(FieldDef)

class KeyStatementsTest : public QObject {
    Q_OBJECT

private slots:
    void keyForms_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("expected");
        // The unnamed forms leave out the CONSTRAINT clause.
        QTest::newRow("primary key, unnamed") << composePrimaryKey("T", "", "A,B") << "ALTER TABLE T ADD PRIMARY KEY(A,B)";
        QTest::newRow("primary key, named")
            << composePrimaryKey("T", "PK_T", "A,B") << "ALTER TABLE T ADD CONSTRAINT PK_T PRIMARY KEY(A,B)";
        QTest::newRow("unique, unnamed") << composeUniqueConstraint("T", "", "C") << "ALTER TABLE T ADD UNIQUE(C)";
        QTest::newRow("unique, named")
            << composeUniqueConstraint("T", "UQ_C", "C") << "ALTER TABLE T ADD CONSTRAINT UQ_C UNIQUE(C)";
        QTest::newRow("drop") << composeDropConstraint("T", "INTEG_5") << "ALTER TABLE T DROP CONSTRAINT INTEG_5";
        IndexDef key;
        key.name = "PK_T";
        key.constraint = true;
        // An index that backs a constraint is dropped through its constraint name. An index that
        // backs no constraint gets DROP INDEX.
        QTest::newRow("drop of a constraint's index") << composeDropIndexDef("T", key) << "ALTER TABLE T DROP CONSTRAINT PK_T";
        IndexDef plain;
        plain.name = "IX_UNIQUE_C";
        QTest::newRow("drop of a unique index that backs no constraint")
            << composeDropIndexDef("T", plain) << "DROP INDEX IX_UNIQUE_C";
        // With no fields the list is an empty string, not a lone comma.
        QTest::newRow("field list of two") << composeSelectedFieldList({"A", "B"}) << "A,B";
        QTest::newRow("field list of one") << composeSelectedFieldList({"A"}) << "A";
        QTest::newRow("field list of none") << composeSelectedFieldList({}) << "";
        // Stored key fields separated by ';' are shown separated by ','.
        QTest::newRow("key fields shown with commas") << keyFieldsForDisplay("A;B;C") << "A,B,C";
        QTest::newRow("field list of names read from the database")
            << composeSelectedFieldList({"Key", "NOTE", "My Col", "ORDER"}) << "\"Key\",NOTE,\"My Col\",\"ORDER\"";
        QTest::newRow("drop from a lower-case table")
            << composeDropConstraint("orders", "fk_low") << "ALTER TABLE \"orders\" DROP CONSTRAINT \"fk_low\"";
        IndexDef quoted;
        quoted.name = "ix low";
        QTest::newRow("drop of a unique index named with a blank")
            << composeDropIndexDef("T", quoted) << "DROP INDEX \"ix low\"";
        QTest::newRow("typed key name as typed, table quoted")
            << composePrimaryKey("My Table", "PK_MY", "\"Key\"") << "ALTER TABLE \"My Table\" ADD CONSTRAINT PK_MY PRIMARY KEY(\"Key\")";
        QTest::newRow("unique on a reserved-word table")
            << composeUniqueConstraint("ORDER", "", "A") << "ALTER TABLE \"ORDER\" ADD UNIQUE(A)";
    }
    void keyForms()
    {
        QFETCH(QString, statement);
        QFETCH(QString, expected);
        QCOMPARE(statement, expected);
    }

    void keyCommitTextIsTrimmedAndUpperCased_data()
    {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("runs");
        QTest::newRow("hand typed, lower case, line ends")
            << "  alter table t add unique(c)\r\n" << "ALTER TABLE T ADD UNIQUE(C)";
        // Only ASCII letters are upper-cased, so "ä" and "ü" stay as typed.
        QTest::newRow("only a to z change case") << "alter table tä drop constraint ü" << "ALTER TABLE Tä DROP CONSTRAINT ü";
        QTest::newRow("empty") << "  \r\n" << "";
        QTest::newRow("quoted identifiers kept")
            << "alter table \"orders\" drop constraint \"fk_low\"" << "ALTER TABLE \"orders\" DROP CONSTRAINT \"fk_low\"";
        QTest::newRow("doubled quote inside an identifier")
            << "alter table \"say \"\"hi\"\" t\" add unique(c)" << "ALTER TABLE \"say \"\"hi\"\" t\" ADD UNIQUE(C)";
        QTest::newRow("literal kept, an apostrophe inside")
            << "alter table t add check (c <> 'o''brien \"x')" << "ALTER TABLE T ADD CHECK (C <> 'o''brien \"x')";
        // From an unclosed double quote to the end, the text is kept as typed.
        QTest::newRow("unclosed quote keeps the rest") << "drop index \"ix low" << "DROP INDEX \"ix low";
    }
    void keyCommitTextIsTrimmedAndUpperCased()
    {
        QFETCH(QString, memo);
        QFETCH(QString, runs);
        QCOMPARE(keyCommitText(memo), runs);
    }

    void nullabilitySwitches_data()
    {
        QTest::addColumn<FieldDef>("column");
        QTest::addColumn<QString>("expected");
        QTest::newRow("required becomes nullable")
            << field("QTY", FieldKind::Integer, "INTEGER", true) << "ALTER TABLE ORDERS ALTER QTY DROP NOT NULL";
        QTest::newRow("nullable becomes required")
            << field("QTY", FieldKind::Integer, "INTEGER", false) << "ALTER TABLE ORDERS ALTER QTY SET NOT NULL";
        // Only NOT NULL is switched. The declared type, with its precision, is not restated.
        QTest::newRow("a decimal keeps its precision: only the flag changes")
            << field("PRICE", FieldKind::Bcd, "NUMERIC(9,2)") << "ALTER TABLE ORDERS ALTER PRICE SET NOT NULL";
        QTest::newRow("a kind without a size still switches")
            << field("FLAG", FieldKind::Boolean, "BOOLEAN", true) << "ALTER TABLE ORDERS ALTER FLAG DROP NOT NULL";
        FieldDef own = field("SALARY", FieldKind::Bcd, "NUMERIC(10,2)", true);
        own.domain = "SALARY";
        // A domain column whose NOT NULL is its own, and not the domain's, is still switched.
        QTest::newRow("a domain column's own NOT NULL switches")
            << own << "ALTER TABLE ORDERS ALTER SALARY DROP NOT NULL";
        QTest::newRow("a column that needs quoting")
            << field("Qty", FieldKind::Integer, "INTEGER") << "ALTER TABLE ORDERS ALTER \"Qty\" SET NOT NULL";
    }
    void nullabilitySwitches()
    {
        QFETCH(FieldDef, column);
        QFETCH(QString, expected);
        QCOMPARE(composeNullabilitySwitch("ORDERS", column), expected);
        // Whenever a switch is composed, no refusal is given.
        QCOMPARE(nullabilityRefusal(column), QString());
    }

    void nullabilityNotSwitched_data()
    {
        QTest::addColumn<FieldDef>("column");
        QTest::addColumn<QString>("reason");
        FieldDef domain = field("PRODUCT", FieldKind::String, "VARCHAR(12)", true);
        domain.domain = "PRODTYPE";
        // When the NOT NULL comes from the domain, nothing is composed and the refusal names the
        // domain.
        domain.domainRequired = true;
        QTest::newRow("NOT NULL from the domain")
            << domain << "PRODUCT takes NOT NULL from domain PRODTYPE: change the domain";
        FieldDef computed = field("FULL_NAME", FieldKind::String, "VARCHAR(37)");
        computed.computed = true;
        QTest::newRow("computed") << computed << "FULL_NAME is computed from an expression: change the expression";
    }
    void nullabilityNotSwitched()
    {
        QFETCH(FieldDef, column);
        QFETCH(QString, reason);
        QCOMPARE(composeNullabilitySwitch("T", column), QString());
        QCOMPARE(nullabilityRefusal(column), reason);
    }

    void sizeChanges_data()
    {
        QTest::addColumn<FieldDef>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        const FieldDef varchar = field("F", FieldKind::String, "VARCHAR(35)");
        const FieldDef fixed = field("F", FieldKind::String, "CHAR(10)");
        const FieldDef numeric = field("F", FieldKind::Bcd, "NUMERIC(9,2)");
        const FieldDef decimal = field("F", FieldKind::Bcd, "DECIMAL(9,0)");
        QTest::newRow("varchar grows") << varchar << "50" << "ALTER TABLE T ALTER F TYPE VARCHAR(50)";
        QTest::newRow("char stays char") << fixed << "12" << "ALTER TABLE T ALTER F TYPE CHAR(12)";
        // A bare precision keeps the current scale: "12" on NUMERIC(9,2) gives NUMERIC(12,2).
        QTest::newRow("numeric stays numeric, scale kept") << numeric << "12" << "ALTER TABLE T ALTER F TYPE NUMERIC(12,2)";
        QTest::newRow("numeric, precision and scale") << numeric << "12,3" << "ALTER TABLE T ALTER F TYPE NUMERIC(12,3)";
        // With a scale of 0 and none typed, the places are left out: DECIMAL(12).
        QTest::newRow("decimal without places") << decimal << "12" << "ALTER TABLE T ALTER F TYPE DECIMAL(12)";
        QTest::newRow("decimal, precision and scale") << decimal << "10,4" << "ALTER TABLE T ALTER F TYPE DECIMAL(10,4)";
        // A scale of 1 after 2 would round the stored values, so nothing is composed.
        QTest::newRow("smaller scale would round the values") << numeric << "12,1" << "";
        QTest::newRow("text that is no size") << varchar << "ABC" << "";
        // Anything but digits with an optional ",scale", such as this underscore, is refused.
        QTest::newRow("spaces turned into underscores") << varchar << "5_0" << "";
        QTest::newRow("empty") << varchar << "" << "";
        QTest::newRow("a scale for a string") << varchar << "10,2" << "";
        // The closing parenthesis and the text after it are refused as a size, so nothing reaches
        // the statement.
        QTest::newRow("statement smuggled into the size") << decimal << "9)_DEFAULT_0" << "";
        // Kinds with no size, such as integer and text blob, compose nothing.
        QTest::newRow("integer has no size") << field("F", FieldKind::Integer, "INTEGER") << "10" << "";
        QTest::newRow("text blob has no size") << field("F", FieldKind::Memo, "BLOB SUB_TYPE TEXT") << "10" << "";
        QTest::newRow("a column that needs quoting")
            << field("Note", FieldKind::String, "VARCHAR(20)") << "30" << "ALTER TABLE T ALTER \"Note\" TYPE VARCHAR(30)";
    }
    void sizeChanges()
    {
        QFETCH(FieldDef, column);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QCOMPARE(composeSizeChange("T", column, typed), expected);
        // Nothing composed always comes with its reason.
        QCOMPARE(sizeChangeRefusal(column, typed).isEmpty(), !expected.isEmpty());
    }

    void sizeChangeReasons_data()
    {
        QTest::addColumn<FieldDef>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reason");
        FieldDef salary = field("SALARY", FieldKind::Bcd, "NUMERIC(10,2)");
        salary.domain = "SALARY";
        // Unlike nullability, any domain refuses a size change, because the type comes from the
        // domain.
        QTest::newRow("type from a domain") << salary << "12,2" << "SALARY takes its type from domain SALARY: change the domain";
        FieldDef computed = field("FULL_NAME", FieldKind::String, "VARCHAR(37)");
        computed.computed = true;
        QTest::newRow("computed") << computed << "50" << "FULL_NAME is computed from an expression: change the expression";
        QTest::newRow("no size") << field("ID", FieldKind::Integer, "INTEGER") << "10"
                                 << "ID is INTEGER: only CHAR, VARCHAR, NUMERIC and DECIMAL have a size to change";
        // The wording depends on the kind: length for strings, precision and scale for decimals.
        QTest::newRow("length not digits") << field("NOTE", FieldKind::String, "VARCHAR(20)") << "5_0"
                                           << "The length of NOTE is written in digits, such as 50";
        QTest::newRow("precision not digits") << field("PRICE", FieldKind::Bcd, "NUMERIC(9,2)") << "9)_DEFAULT_0"
                                              << "The precision of PRICE is written in digits, with a scale after a comma, such as 12 or 12,2";
        QTest::newRow("smaller scale") << field("PRICE", FieldKind::Bcd, "NUMERIC(9,2)") << "12,1"
                                       << "PRICE has 2 decimal places: a smaller scale would round its values";
    }
    void sizeChangeReasons()
    {
        QFETCH(FieldDef, column);
        QFETCH(QString, typed);
        QFETCH(QString, reason);
        QCOMPARE(sizeChangeRefusal(column, typed), reason);
        QCOMPARE(composeSizeChange("T", column, typed), QString());
    }

    // What Firebird 3 refuses whatever the data: fewer characters, or fewer
    // digits before the decimal point.
    void shrinkSaidBeforeCommit_data()
    {
        QTest::addColumn<FieldDef>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("said");
        const FieldDef price = field("PRICE", FieldKind::Bcd, "NUMERIC(9,2)");
        const FieldDef code = field("CODE", FieldKind::String, "CHAR(5)");
        // CODE holds 5 characters, so 4 is a shrink and is said, while 5 and 8 are not.
        QTest::newRow("shorter string") << code << "4" << true;
        QTest::newRow("same length") << code << "5" << false;
        QTest::newRow("longer") << code << "8" << false;
        QTest::newRow("smaller precision") << price << "8" << true;
        // Digits before the point are precision minus scale, 7 for NUMERIC(9,2). "9,4" leaves 5
        // and "10,4" leaves 6, so both are said. "11,4" keeps 7, so it is not.
        QTest::newRow("larger scale, same precision") << price << "9,4" << true;
        QTest::newRow("larger scale, fewer digits before the point") << price << "10,4" << true;
        QTest::newRow("larger scale, as many digits before the point") << price << "11,4" << false;
        // "9,1" is refused for its smaller scale, so there is no change to warn of.
        QTest::newRow("nothing composed, nothing said") << price << "9,1" << false;
    }
    void shrinkSaidBeforeCommit()
    {
        QFETCH(FieldDef, column);
        QFETCH(QString, typed);
        QFETCH(bool, said);
        QCOMPARE(!sizeShrinkNote(column, typed).isEmpty(), said);
    }

    void nullableKeyFieldsSaid()
    {
        // No fields give no note. One field reads "allows ... on it", and several read "allow ...
        // on them", joined with ", ".
        QCOMPARE(nullableKeyNote({}), QString());
        QCOMPARE(nullableKeyNote({"C"}), QString("C allows NULL: Firebird 3 refuses a primary key on it whatever the data"));
        QCOMPARE(nullableKeyNote({"C", "Note"}),
                 QString("C, Note allow NULL: Firebird 3 refuses a primary key on them whatever the data"));
    }

    void sizeTextStartsWithTheCurrentSize_data()
    {
        QTest::addColumn<FieldDef>("column");
        QTest::addColumn<QString>("text");
        // The text starts from the current size. A decimal shows ",scale" only when its scale is
        // not 0, so DECIMAL(10,0) shows "10".
        QTest::newRow("string: its characters") << field("F", FieldKind::String, "VARCHAR(35)") << "35";
        QTest::newRow("decimal with places: precision and scale") << field("F", FieldKind::Bcd, "NUMERIC(9,2)") << "9,2";
        QTest::newRow("decimal without places: precision") << field("F", FieldKind::Bcd, "DECIMAL(10,0)") << "10";
    }
    void sizeTextStartsWithTheCurrentSize()
    {
        QFETCH(FieldDef, column);
        QFETCH(QString, text);
        QCOMPARE(sizeTextOf(column), text);
        // The text it starts with composes a statement that changes nothing.
        QVERIFY(!composeSizeChange("T", column, text).isEmpty());
    }
};

QTEST_GUILESS_MAIN(KeyStatementsTest)
#include "tst_keystatements.moc"
