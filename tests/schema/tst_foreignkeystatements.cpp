// Foreign key statements and catalogue queries, without a database.
#include "schema/ForeignKeyStatements.h"

#include <QtTest>

class ForeignKeyStatementsTest : public QObject {
    Q_OBJECT

private slots:
    // The mode is the button caption, which picks create, remove or nothing.
    void statement_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("onDelete");
        QTest::addColumn<QString>("onUpdate");
        QTest::addColumn<QString>("expected");

        // Each line but the last ends in a blank followed by CR LF.
        QTest::newRow("create: blank before every CR LF, none at the end")
            << "Create Foreign Key" << "FK_ORD_CUST" << "CASCADE" << "SET NULL"
            << "ALTER TABLE ORDERS ADD CONSTRAINT FK_ORD_CUST FOREIGN KEY(CUST_ID) \r\n"
               "REFERENCES CUSTOMERS(ID) \r\n"
               "ON DELETE CASCADE \r\n"
               "ON UPDATE SET NULL";
        // With no name yet the blank before and after it remain, giving two blanks in a row.
        QTest::newRow("create before a name is typed: two blanks after ADD CONSTRAINT")
            << "Create Foreign Key" << "" << "SET DEFAULT" << "CASCADE"
            << "ALTER TABLE ORDERS ADD CONSTRAINT  FOREIGN KEY(CUST_ID) \r\n"
               "REFERENCES CUSTOMERS(ID) \r\n"
               "ON DELETE SET DEFAULT \r\n"
               "ON UPDATE CASCADE";
        // In remove mode the last argument, here "ID", is the constraint dropped; the typed name
        // and both rules go unused.
        QTest::newRow("remove: one line naming the constraint, rules ignored")
            << "Remove Foreign Key" << "IGNORED" << "CASCADE" << "CASCADE"
            << "ALTER TABLE ORDERS DROP CONSTRAINT ID";
        // Any caption other than the two exact ones composes an empty statement.
        QTest::newRow("neutral caption composes nothing")
            << "Create/Remove Foreign Key" << "FK_ORD_CUST" << "CASCADE" << "CASCADE" << "";
        QTest::newRow("caption compared exactly, case included")
            << "create foreign key" << "FK_ORD_CUST" << "CASCADE" << "CASCADE" << "";
    }
    void statement()
    {
        QFETCH(QString, mode);
        QFETCH(QString, name);
        QFETCH(QString, onDelete);
        QFETCH(QString, onUpdate);
        QFETCH(QString, expected);
        const ForeignKeyChoices choices{mode, name, onDelete, onUpdate};
        QCOMPARE(BuildForeignKeySQL(choices, "ORDERS", "CUST_ID", "CUSTOMERS", "ID"), expected);
    }

    // Names read from the database are quoted when they are not plain; the
    // name being created goes in as typed.
    void namesFromTheDatabaseQuotedTheTypedNameNot()
    {
        // The typed name fk_Mixed goes in bare. Mixed case, a space and the reserved word ORDER
        // all make the database names quoted, ORDER even though it is upper-case.
        const ForeignKeyChoices choices{"Create Foreign Key", "fk_Mixed", "CASCADE", "CASCADE"};
        QCOMPARE(BuildForeignKeySQL(choices, "Orders", "cust id", "ORDER", "Id"),
                 QString("ALTER TABLE \"Orders\" ADD CONSTRAINT fk_Mixed FOREIGN KEY(\"cust id\") \r\n"
                         "REFERENCES \"ORDER\"(\"Id\") \r\n"
                         "ON DELETE CASCADE \r\n"
                         "ON UPDATE CASCADE"));
        const ForeignKeyChoices removing{"Remove Foreign Key", "", "", ""};
        // Inside double quotes an inner double quote is doubled, while a single quote in the table
        // name stays as is.
        QCOMPARE(BuildForeignKeySQL(removing, "O'Brien", "", "", "fk \"low\""),
                 QString("ALTER TABLE \"O'Brien\" DROP CONSTRAINT \"fk \"\"low\"\"\""));
        // The probe quotes both names when they are not plain.
        QCOMPARE(fieldProbeQuery("My Table", "Note"), QString("SELECT \"Note\" FROM \"My Table\""));
    }

    void catalogueQueries_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("expected");
        // This is the only catalogue query that ends in a line break.
        QTest::newRow("keys of a table, ending in a line break")
            << foreignKeysOfTableQuery("ORDERS")
            << "SELECT RDB$CONSTRAINT_NAME\r\nFROM RDB$RELATION_CONSTRAINTS\r\n"
               "WHERE RDB$CONSTRAINT_TYPE='FOREIGN KEY' AND\r\nRDB$RELATION_NAME='ORDERS'\r\n";
        // Names go into single-quoted literals with each single quote doubled: O'NEIL becomes
        // 'O''NEIL'.
        QTest::newRow("keys of a table whose name holds a quote")
            << foreignKeysOfTableQuery("O'NEIL")
            << "SELECT RDB$CONSTRAINT_NAME\r\nFROM RDB$RELATION_CONSTRAINTS\r\n"
               "WHERE RDB$CONSTRAINT_TYPE='FOREIGN KEY' AND\r\nRDB$RELATION_NAME='O''NEIL'\r\n";
        QTest::newRow("referenced key")
            << referencedKeyQuery("FK_ORD_CUST")
            << "SELECT RDB$CONST_NAME_UQ\r\nFROM RDB$REF_CONSTRAINTS\r\nWHERE RDB$CONSTRAINT_NAME='FK_ORD_CUST'";
        // Both quotes in FK'A' are doubled, giving 'FK''A'''.
        QTest::newRow("referenced key of a constraint holding quotes")
            << referencedKeyQuery("FK'A'")
            << "SELECT RDB$CONST_NAME_UQ\r\nFROM RDB$REF_CONSTRAINTS\r\nWHERE RDB$CONSTRAINT_NAME='FK''A'''";
        QTest::newRow("owner of a key")
            << constraintTableQuery("INTEG_2")
            << "SELECT RDB$RELATION_NAME\r\nFROM RDB$RELATION_CONSTRAINTS\r\nWHERE RDB$CONSTRAINT_NAME='INTEG_2'";
        QTest::newRow("owner of a key holding a quote")
            << constraintTableQuery("PK'X")
            << "SELECT RDB$RELATION_NAME\r\nFROM RDB$RELATION_CONSTRAINTS\r\nWHERE RDB$CONSTRAINT_NAME='PK''X'";
        // Plain upper-case names are left unquoted in the probe.
        QTest::newRow("type probe, names as they stand")
            << fieldProbeQuery("ORDERS", "CUST_ID") << "SELECT CUST_ID FROM ORDERS";
    }
    void catalogueQueries()
    {
        QFETCH(QString, query);
        QFETCH(QString, expected);
        QCOMPARE(query, expected);
    }
};

QTEST_GUILESS_MAIN(ForeignKeyStatementsTest)
#include "tst_foreignkeystatements.moc"
