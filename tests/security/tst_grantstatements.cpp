// Role grants, table privilege statements and the queries of the permission
// screens, without a database.
#include "security/PermissionQueries.h"
#include "security/PermissionStatements.h"
#include "security/RoleGrantStatements.h"

#include <QtTest>

class GrantStatementsTest : public QObject {
    Q_OBJECT

private slots:
    // commaText joins items with commas and no blanks; an item is double-quoted when it is empty
    // and alone, or when it holds a blank, a comma or a control character, with inner double
    // quotes doubled, while lower case and single quotes leave it bare.
    void commaText_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing selected") << QStringList() << "";
        QTest::newRow("joined without blanks") << QStringList({"ALL", "SELECT"}) << "ALL,SELECT";
        QTest::newRow("one empty item alone") << QStringList({""}) << "\"\"";
        QTest::newRow("empty item among others stays bare") << QStringList({"A", "", "B"}) << "A,,B";
        QTest::newRow("blank, comma, control character quoted")
            << QStringList({"My Table", "A,B", "T\tX"}) << "\"My Table\",\"A,B\",\"T\tX\"";
        QTest::newRow("double quote doubled inside quotes") << QStringList({"say\"hi"}) << "\"say\"\"hi\"";
        QTest::newRow("lower case and single quote left bare") << QStringList({"orders", "O'Neil"}) << "orders,O'Neil";
    }
    void commaText()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, expected);
        QCOMPARE(::commaText(items), expected);
    }

    // identifierCommaText double-quotes any name that is not a plain upper-case identifier: lower
    // case keeps "orders" apart from ORDERS, and a blank, a single quote, a reserved word such as
    // ORDER or an empty name also force quotes.
    void identifierCommaText_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain names bare") << QStringList({"T1", "RDB$ADMIN", "MY_TABLE"}) << "T1,RDB$ADMIN,MY_TABLE";
        QTest::newRow("lower case kept apart from its upper-case twin")
            << QStringList({"orders", "ORDERS"}) << "\"orders\",ORDERS";
        QTest::newRow("blank kept inside one name") << QStringList({"My Table"}) << "\"My Table\"";
        QTest::newRow("single quote needs double quotes") << QStringList({"O'Brien"}) << "\"O'Brien\"";
        QTest::newRow("reserved word quoted") << QStringList({"ORDER"}) << "\"ORDER\"";
        QTest::newRow("one empty name") << QStringList({""}) << "\"\"";
        QTest::newRow("nothing selected") << QStringList() << "";
    }
    void identifierCommaText()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, expected);
        QCOMPARE(::identifierCommaText(names), expected);
    }

    // BuildPermissionSQL places the three texts into GRANT ... ON ... TO or REVOKE ... ON ... FROM
    // and ends with a semicolon; empty parts are pasted as they are, so an empty privilege text
    // leaves two blanks after GRANT.
    void permissionStatement_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("privileges");
        QTest::addColumn<QString>("tables");
        QTest::addColumn<QString>("grantees");
        QTest::addColumn<QString>("expected");
        QTest::newRow("grant") << 0 << "SELECT,UPDATE" << "T1,T2" << "U1,U2" << "GRANT SELECT,UPDATE ON T1,T2 TO U1,U2;";
        QTest::newRow("revoke") << 1 << "SELECT,UPDATE" << "T1" << "U1,U2" << "REVOKE SELECT,UPDATE ON T1 FROM U1,U2;";
        QTest::newRow("empty parts kept, two blanks after GRANT") << 0 << "" << "T1" << "" << "GRANT  ON T1 TO ;";
    }
    void permissionStatement()
    {
        QFETCH(int, mode);
        QFETCH(QString, privileges);
        QFETCH(QString, tables);
        QFETCH(QString, grantees);
        QFETCH(QString, expected);
        // grantModeOf turns the row's number into the mode: 0 grants and 1 revokes.
        QCOMPARE(BuildPermissionSQL(grantModeOf(mode), privileges, tables, grantees), expected);
    }

    // With two tables and the edit box still holding the composed statement, the result is one
    // statement per table, each name quoted as identifierCommaText does; once the text is typed
    // over, the typed text alone is returned.
    void permissionCommitStatements_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("tables");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("one table: the statement shown")
            << 0 << QStringList{"T1"} << "GRANT SELECT,UPDATE ON T1 TO U1,\"u 2\";"
            << QStringList{"GRANT SELECT,UPDATE ON T1 TO U1,\"u 2\";"};
        QTest::newRow("two tables: one statement each, every privilege and grantee in each")
            << 1 << QStringList{"My Table", "orders"} << "REVOKE SELECT,UPDATE ON \"My Table\",\"orders\" FROM U1,\"u 2\";"
            << QStringList{"REVOKE SELECT,UPDATE ON \"My Table\" FROM U1,\"u 2\";",
                           "REVOKE SELECT,UPDATE ON \"orders\" FROM U1,\"u 2\";"};
        QTest::newRow("two tables, typed over: the typed text alone")
            << 0 << QStringList{"T1", "T2"} << "GRANT DELETE ON T3 TO U3" << QStringList{"GRANT DELETE ON T3 TO U3"};
    }
    void permissionCommitStatements()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, tables);
        QFETCH(QString, edited);
        QFETCH(QStringList, expected);
        QCOMPARE(::permissionCommitStatements(grantModeOf(mode), {"SELECT", "UPDATE"}, tables, {"U1", "u 2"}, edited),
                 expected);
    }

    // BuildRoleGrantSQL ends with no semicolon, unlike the permission statement, and quotes a role
    // with a blank or a lower-case user as one name.
    void roleGrantStatement_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("roles");
        QTest::addColumn<QStringList>("users");
        QTest::addColumn<QString>("expected");
        QTest::newRow("grant, no blanks, no semicolon")
            << 0 << QStringList({"R1", "R2"}) << QStringList({"U1", "U2"}) << "GRANT R1,R2 TO U1,U2";
        QTest::newRow("revoke") << 1 << QStringList({"R1", "R2"}) << QStringList({"U1", "U2"})
                                << "REVOKE R1,R2 FROM U1,U2";
        QTest::newRow("role with a blank stays one name")
            << 0 << QStringList({"Sales Team", "R1"}) << QStringList({"U1"}) << "GRANT \"Sales Team\",R1 TO U1";
        QTest::newRow("lower-case user quoted") << 0 << QStringList({"R1"}) << QStringList({"anna"})
                                                << "GRANT R1 TO \"anna\"";
    }
    void roleGrantStatement()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, roles);
        QFETCH(QStringList, users);
        QFETCH(QString, expected);
        QCOMPARE(BuildRoleGrantSQL(grantModeOf(mode), roles, users), expected);
    }

    // Each query is compared character for character, CR LF pairs and trailing semicolons
    // included; name arguments have their single quotes doubled, so O'Brien becomes 'O''Brien'.
    void queries_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("expected");
        QTest::newRow("membership roles") << memberRolesQuery() << "SELECT RDB$ROLE_NAME FROM RDB$ROLES;";
        QTest::newRow("membership users")
            << memberUsersQuery()
            << "SELECT DISTINCT RDB$USER\r\nFROM RDB$USER_PRIVILEGES\r\nWHERE RDB$USER NOT IN(\r\n"
               "  SELECT RDB$ROLE_NAME\r\n  FROM RDB$ROLES)\r\nAND RDB$USER_TYPE = 8;";
        QTest::newRow("permission users, no semicolon")
            << granteeUsersQuery()
            << "SELECT DISTINCT RDB$USER\r\nFROM RDB$USER_PRIVILEGES\r\nWHERE RDB$USER NOT IN(\r\n"
               "  SELECT RDB$ROLE_NAME\r\n  FROM RDB$ROLES)\r\nAND RDB$USER_TYPE = 8";
        // The roles query shown on the screen's show and the one used on a mode switch differ in
        // case, line breaks and semicolon, so each is checked apart.
        QTest::newRow("permission roles on show") << granteeRolesQueryOnShow() << "SELECT RDB$ROLE_NAME From RDB$ROLES;";
        QTest::newRow("permission roles on switch") << granteeRolesQueryOnSwitch() << "SELECT RDB$ROLE_NAME\r\nFROM RDB$ROLES";
        QTest::newRow("roles of a user, quote doubled")
            << rolesOfUserQuery("O'Brien")
            << "SELECT DISTINCT RDB$RELATION_NAME \r\nFROM RDB$USER_PRIVILEGES \r\n"
               "WHERE RDB$USER = 'O''Brien' AND \r\nRDB$PRIVILEGE = 'M'";
        QTest::newRow("grantees of a role")
            << granteesOfRoleQuery("R1")
            << "SELECT RDB$USER \r\nFROM RDB$USER_PRIVILEGES \r\nWHERE RDB$RELATION_NAME = 'R1' AND RDB$PRIVILEGE = 'M';";
        QTest::newRow("grantees of a table, quote doubled")
            << granteesOfTableQuery("O'Neil")
            << "SELECT DISTINCT RDB$USER FROM RDB$USER_PRIVILEGES WHERE RDB$RELATION_NAME = 'O''Neil' AND RDB$OBJECT_TYPE = 0";
        QTest::newRow("tables of a grantee")
            << tablesOfGranteeQuery("U1")
            << "SELECT DISTINCT RDB$RELATION_NAME FROM RDB$USER_PRIVILEGES WHERE (RDB$USER = 'U1') "
               "AND (RDB$OBJECT_TYPE = 0)";
        QTest::newRow("privileges on a table, both names' quotes doubled")
            << privilegesOnTableQuery("O'Brien", "it's")
            << "SELECT \r\n  CASE RDB$PRIVILEGE \r\n    WHEN 'S' THEN 'SELECT' \r\n    WHEN 'D' THEN 'DELETE' \r\n"
               "    WHEN 'I' THEN 'INSERT' \r\n    WHEN 'U' THEN 'UPDATE' \r\n    WHEN 'R' THEN 'REFERENCE' \r\n"
               "    ELSE 'unknown'\r\n  END \r\nFROM RDB$USER_PRIVILEGES \r\n"
               "WHERE (RDB$USER = 'O''Brien') AND (RDB$RELATION_NAME = 'it''s') AND (RDB$OBJECT_TYPE = 0);";
    }
    void queries()
    {
        QFETCH(QString, query);
        QFETCH(QString, expected);
        QCOMPARE(query, expected);
    }
};

QTEST_GUILESS_MAIN(GrantStatementsTest)
#include "tst_grantstatements.moc"
