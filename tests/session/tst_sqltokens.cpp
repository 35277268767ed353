#include "session/SqlTokens.h"

#include <QTest>

// Reading statements as the server does: where one ends, and where a password stands.
class TestSqlTokens : public QObject {
    Q_OBJECT
private slots:
    void passwordsMasked_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("masked");
        QTest::newRow("create user") << "CREATE USER U PASSWORD 'secret'" << "CREATE USER U PASSWORD '******'";
        QTest::newRow("lower-case keyword, extra blanks")
            << "alter user u  set password   'pw' firstname 'Ann'" << "alter user u  set password   '**' firstname 'Ann'";
        QTest::newRow("quote inside the password counts once")
            << "CREATE USER U PASSWORD 'it''s'" << "CREATE USER U PASSWORD '****'";
        QTest::newRow("two passwords in one text")
            << "CONNECT 'db' USER 'A' PASSWORD 'one'; CREATE USER B PASSWORD 'two'"
            << "CONNECT 'db' USER 'A' PASSWORD '***'; CREATE USER B PASSWORD '***'";
        QTest::newRow("the word inside a literal is no keyword")
            << "INSERT INTO T VALUES ('PASSWORD', 'kept')" << "INSERT INTO T VALUES ('PASSWORD', 'kept')";
        QTest::newRow("a column named password keeps its value")
            << "UPDATE T SET \"PASSWORD\" = 'x'" << "UPDATE T SET \"PASSWORD\" = 'x'";
        QTest::newRow("unterminated literal masked to the end")
            << "CREATE USER U PASSWORD 'abc" << "CREATE USER U PASSWORD '***'";
    }
    void passwordsMasked()
    {
        QFETCH(QString, statement);
        QFETCH(QString, masked);
        QCOMPARE(maskStatementPasswords(statement), masked);
    }

    void statementsSplit_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("two statements") << "DROP ROLE A;\nDROP ROLE B;" << QStringList{"DROP ROLE A", "DROP ROLE B"};
        QTest::newRow("last one without a semicolon") << "GRANT R TO U; REVOKE R FROM V"
                                                       << QStringList{"GRANT R TO U", "REVOKE R FROM V"};
        QTest::newRow("semicolon in a literal and a quoted name")
            << "INSERT INTO \"a;b\" VALUES ('x;y');" << QStringList{"INSERT INTO \"a;b\" VALUES ('x;y')"};
        QTest::newRow("comment lines alone are no statement")
            << "-- rows are not restored\nCREATE ROLE R;\n-- password not restored\n/* ; */"
            << QStringList{"-- rows are not restored\nCREATE ROLE R"};
        QTest::newRow("semicolon in a comment") << "CREATE ROLE R -- a; b\n;" << QStringList{"CREATE ROLE R -- a; b"};
    }
    void statementsSplit()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, statements);
        QCOMPARE(splitSqlStatements(script), statements);
    }
};

QTEST_GUILESS_MAIN(TestSqlTokens)
#include "tst_sqltokens.moc"
