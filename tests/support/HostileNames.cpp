/*
 * Supplies the data rows, the schema and the catalogue reader for tests of tables whose names only
 * work when quoted. Each such table sits beside a twin that a lost quote, a case change or a trim
 * would hit instead. A test calls addRows() in its data function and runs schema() for each row's
 * table and twin. It then compares catalogue() of both tables before and after an action.
 * tableExists() is the exact-name check that catalogue() starts with.
 */
#include "tests/support/HostileNames.h"

#include "session/SqlText.h"
#include "session/TSQLTable.h"
#include "tests/support/TestDatabase.h"

#include <QtTest>

namespace hostile {

void addRows()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("twin");
    QTest::addColumn<QString>("written");
    // In each row, the twin is a separate stored name that a mishandled form of the table name
    // would reach. "written" is the table name as a quoted identifier.
    QTest::newRow("blank inside, beside its tidied name") << "My Table" << "MY_TABLE" << "\"My Table\"";
    QTest::newRow("lower case, beside its upper case") << "orders" << "ORDERS" << "\"orders\"";
    QTest::newRow("reserved word") << "ORDER" << "order" << "\"ORDER\"";
    QTest::newRow("single quote") << "O'Brien" << "O'BRIEN" << "\"O'Brien\"";
    QTest::newRow("letters beyond ASCII") << QString::fromUtf8("Größe") << QString::fromUtf8("GRößE")
                                          << QString::fromUtf8("\"Größe\"");
    QTest::newRow("blank first, beside the name without it") << " LEAD" << "LEAD" << "\" LEAD\"";
    // The four umlauts take two bytes each in UTF-8, which brings the name to 31 bytes. In
    // "written", each inner double quote is doubled.
    QTest::newRow("31 bytes holding double quotes")
        << QString::fromUtf8("Zoll \"31\" Bytes, lang: äöüß") << QString::fromUtf8("ZOLL \"31\" BYTES, LANG: äöüß")
        << QString::fromUtf8("\"Zoll \"\"31\"\" Bytes, lang: äöüß\"");
}

QStringList schema(const QString &name, const QString &twin)
{
    // "Note" and NOTE, and "Ref" and REF, differ only by quoting. The constraints name the bare
    // ones, so a lost quote lands on the other column.
    const QString columns = QStringLiteral(
        " (\"Key\" INTEGER NOT NULL, \"Note\" VARCHAR(20), NOTE VARCHAR(20), \"Ref\" INTEGER, REF INTEGER, ");
    // The two customer tables come first, because the foreign keys below reference them. The
    // hostile table points at "customer" and its twin at CUSTOMER.
    return {
        QStringLiteral("CREATE TABLE \"customer\" (\"Key\" INTEGER NOT NULL PRIMARY KEY)"),
        QStringLiteral("CREATE TABLE CUSTOMER (\"Key\" INTEGER NOT NULL PRIMARY KEY)"),
        QStringLiteral("CREATE TABLE ") + sqlIdentifier(name) + columns
            + QStringLiteral("CONSTRAINT \"uq_low\" UNIQUE (NOTE), "
                             "CONSTRAINT \"fk_low\" FOREIGN KEY (REF) REFERENCES \"customer\" (\"Key\"))"),
        QStringLiteral("CREATE TABLE ") + sqlIdentifier(twin) + columns
            + QStringLiteral("CONSTRAINT UQ_LOW UNIQUE (NOTE), "
                             "CONSTRAINT FK_LOW FOREIGN KEY (REF) REFERENCES CUSTOMER (\"Key\"))"),
    };
}

QStringList catalogue(const TestDatabase &db, const QString &table)
{
    // A missing table gives an empty list rather than an error, so a test sees a dropped or
    // renamed table as an empty catalogue.
    if (!tableExists(db, table))
        return {};
    QStringList lines;
    auto connection = db.connect();
    TSQLTable columns(connection.get());
    columns.setTableName(table);
    columns.Open();
    for (const FieldDef &def : columns.FieldDefs())
        lines << def.name + QLatin1Char(' ') + def.declaredType + (def.required ? QStringLiteral(" NOT NULL") : QString());
    // An unnamed key's INTEG_n differs from run to run.
    lines << db.column(QStringLiteral(
        "SELECT TRIM(rc.RDB$CONSTRAINT_TYPE) || ' ' "
        "|| IIF(rc.RDB$CONSTRAINT_NAME STARTING WITH 'INTEG_', 'INTEG_', TRIM(TRAILING FROM rc.RDB$CONSTRAINT_NAME)) "
        "|| ' ' || TRIM(TRAILING FROM s.RDB$FIELD_NAME) "
        "|| COALESCE(' -> ' || TRIM(TRAILING FROM u.RDB$RELATION_NAME), '') "
        "FROM RDB$RELATION_CONSTRAINTS rc "
        "JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = rc.RDB$INDEX_NAME "
        "LEFT JOIN RDB$REF_CONSTRAINTS r ON r.RDB$CONSTRAINT_NAME = rc.RDB$CONSTRAINT_NAME "
        "LEFT JOIN RDB$RELATION_CONSTRAINTS u ON u.RDB$CONSTRAINT_NAME = r.RDB$CONST_NAME_UQ "
        "WHERE rc.RDB$RELATION_NAME = %1 ORDER BY 1").arg(sqlQuoted(table)));
    return lines;
}

bool tableExists(const TestDatabase &db, const QString &table)
{
    return !db.column(QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = %1")
                          .arg(sqlQuoted(table)))
                .isEmpty();
}

}
