/*
 * Checks that splitSqlStatements cuts a script at the semicolons the server would act on.
 * Semicolons inside literals, quoted names, comments and q-strings do not split it. The separating
 * semicolons and the surrounding blanks are dropped, and text made only of comments yields no
 * statement.
 */
#include "session/SqlTokens.h"

#include <QTest>

// Reading statements as the server does: where one ends.
class TestSqlTokens : public QObject {
    Q_OBJECT
private slots:
    void statementsSplit_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("two statements") << "DROP ROLE A;\nDROP ROLE B;" << QStringList{"DROP ROLE A", "DROP ROLE B"};
        QTest::newRow("last one without a semicolon") << "GRANT R TO U; REVOKE R FROM V"
                                                       << QStringList{"GRANT R TO U", "REVOKE R FROM V"};
        QTest::newRow("semicolon in a literal and a quoted name")
            << "INSERT INTO \"a;b\" VALUES ('x;y');" << QStringList{"INSERT INTO \"a;b\" VALUES ('x;y')"};
        // A leading comment stays attached to the statement after it, while the trailing comments,
        // including the one holding a semicolon, produce nothing.
        QTest::newRow("comment lines alone are no statement")
            << "-- rows are not restored\nCREATE ROLE R;\n-- password not restored\n/* ; */"
            << QStringList{"-- rows are not restored\nCREATE ROLE R"};
        // The semicolon inside the line comment is kept; the one on the next line ends the
        // statement, and the newline before it is trimmed off.
        QTest::newRow("semicolon in a comment") << "CREATE ROLE R -- a; b\n;" << QStringList{"CREATE ROLE R -- a; b"};
        QTest::newRow("semicolon in a q-string") << "COMMENT ON TABLE T IS q'{a;b}'; DROP ROLE R"
                                                 << QStringList{"COMMENT ON TABLE T IS q'{a;b}'", "DROP ROLE R"};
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
