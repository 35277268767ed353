/*
 * Pins down the text helpers that screens use to build statements. They quote identifiers and
 * string literals, choose how a typed name is written when it matches a listed object, and find a
 * name in a list. They also compose a server address from host, port and path, and star out
 * passwords in SQL text. Each test is a data table of input and expected output, pushed through
 * one QCOMPARE per row.
 */
#include "session/ServerAddress.h"
#include "kit/NameLookup.h"
#include "session/SqlText.h"

#include <QTest>

// The naming rules every screen writes statements with.
class TestSqlText : public QObject {
    Q_OBJECT
private slots:
    // The rows keep a name bare when it is upper-case letters, digits, underscore or dollar
    // starting with a letter. They quote it for lower case, a blank, a reserved word, a leading
    // digit or underscore, a quote character or a non-ASCII letter.
    void identifiers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain upper case stays bare") << "ORDERS" << "ORDERS";
        QTest::newRow("digits, underscore and dollar") << "T_1$X" << "T_1$X";
        QTest::newRow("lower case") << "orders" << "\"orders\"";
        QTest::newRow("mixed case") << "Orders" << "\"Orders\"";
        QTest::newRow("blank inside") << "My Table" << "\"My Table\"";
        QTest::newRow("reserved word") << "ORDER" << "\"ORDER\"";
        QTest::newRow("leading digit") << "1T" << "\"1T\"";
        QTest::newRow("leading underscore") << "_T" << "\"_T\"";
        QTest::newRow("single quote") << "O'BRIEN" << "\"O'BRIEN\"";
        // An embedded double quote is doubled inside the surrounding quotes: A"B is written
        // "A""B".
        QTest::newRow("double quote doubled") << "A\"B" << "\"A\"\"B\"";
        QTest::newRow("non-ASCII letter") << QString::fromUtf8("GRÖSSE") << QString::fromUtf8("\"GRÖSSE\"");
        // Even an empty name is quoted, giving just the two double quotes.
        QTest::newRow("empty") << "" << "\"\"";
    }
    void identifiers()
    {
        QFETCH(QString, name);
        QFETCH(QString, written);
        QCOMPARE(sqlIdentifier(name), written);
    }

    // The typed name is matched against the listed object's name, and the result is either the
    // typed text left bare or the listed spelling, quoted when it needs quoting.
    void typedNamesOfListedObjects_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("written");
        QTest::newRow("same name") << "MANAGER" << "MANAGER" << "MANAGER";
        // The typed name matches only when case is ignored, but the listed name needs no quotes,
        // so the typed text is written bare; the server reads unquoted names in upper case and so
        // still finds MANAGER.
        QTest::newRow("lower case typed for a plain name stays as typed") << "manager" << "MANAGER" << "manager";
        QTest::newRow("picked lower-case name") << "sales" << "sales" << "\"sales\"";
        // When the listed name needs quotes, the listed spelling is written rather than the typed
        // one, so the exact object is named.
        QTest::newRow("typed case differs from a quoted name") << "Sales" << "sales" << "\"sales\"";
        QTest::newRow("picked name with a blank") << "sales team" << "sales team" << "\"sales team\"";
        QTest::newRow("reserved word") << "order" << "ORDER" << "\"ORDER\"";
        // The Kelvin sign matches K when case is ignored, but the server does not read it as K.
        QTest::newRow("non-ASCII letter that matches ignoring case")
            << QString::fromUtf8("\u212AEY") << "KEY" << "KEY";
    }
    void typedNamesOfListedObjects()
    {
        QFETCH(QString, typed);
        QFETCH(QString, listed);
        QFETCH(QString, written);
        QCOMPARE(sqlIdentifierFor(typed, listed), written);
    }

    void literals_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "abc" << "'abc'";
        QTest::newRow("quote doubled") << "it's" << "'it''s'";
        // Each of the two quotes is doubled to make four, and the literal's own quotes add two
        // more, giving six.
        QTest::newRow("two quotes") << "''" << "''''''";
        QTest::newRow("empty") << "" << "''";
    }
    void literals()
    {
        QFETCH(QString, value);
        QFETCH(QString, written);
        QCOMPARE(sqlQuoted(value), written);
    }

    // The rows show an exact match winning wherever it is in the list, then the first match that
    // ignores case, and -1 when nothing matches.
    void lookups_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::newRow("exact match after a case twin") << QStringList{"ORDERS", "orders"} << "orders" << 1;
        QTest::newRow("exact match before a case twin") << QStringList{"ORDERS", "orders"} << "ORDERS" << 0;
        QTest::newRow("case ignored when no exact match") << QStringList{"A", "MANAGER"} << "manager" << 1;
        QTest::newRow("first of several case matches") << QStringList{"Sales", "SALES"} << "sales" << 0;
        QTest::newRow("no match") << QStringList{"A"} << "B" << -1;
        QTest::newRow("empty list") << QStringList{} << "A" << -1;
    }
    void lookups()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, name);
        QFETCH(int, index);
        QCOMPARE(int(indexOfName(names, name)), index);
    }

    void serverAddresses_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("address");
        // A host of "Embedded" gives the path alone and ignores the port.
        QTest::newRow("embedded: the path alone") << "Embedded" << "3050" << "/db/x.fdb";
        // A port is joined to the host with a slash, then a colon comes before the path.
        QTest::newRow("host and port") << "db.example" << "3051" << "db.example/3051:/db/x.fdb";
        QTest::newRow("no port: the default") << "db.example" << "" << "db.example:/db/x.fdb";
        // The port is trimmed first, so a port of blanks counts as no port, and blanks around a
        // number are dropped.
        QTest::newRow("a port of blanks names none") << "db.example" << "  " << "db.example:/db/x.fdb";
        QTest::newRow("blanks around the port dropped") << "db.example" << " 3051 " << "db.example/3051:/db/x.fdb";
    }
    void serverAddresses()
    {
        QFETCH(QString, host);
        QFETCH(QString, port);
        QFETCH(QString, address);
        QCOMPARE(serverAddress(host, port, "/db/x.fdb"), address);
    }

    void passwordsMasked_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("kept");
        // The six-character value becomes six stars between the kept quotes.
        QTest::newRow("create user") << "CREATE USER U PASSWORD 'secret'" << "CREATE USER U PASSWORD '******'";
        QTest::newRow("other values of the statement kept") << "CREATE USER U PASSWORD 'Secret1' FIRSTNAME 'Ann'"
                                                            << "CREATE USER U PASSWORD '*******' FIRSTNAME 'Ann'";
        QTest::newRow("lower-case keyword, extra blanks")
            << "alter user u  set password   'pw' firstname 'Ann'" << "alter user u  set password   '**' firstname 'Ann'";
        // The value 'it''s' holds four characters, it's, so the doubled quote gets one star, not
        // two.
        QTest::newRow("quote inside the password counts once") << "alter user u password 'it''s'" << "alter user u password '****'";
        QTest::newRow("two passwords in one text")
            << "CONNECT 'db' USER 'A' PASSWORD 'one'; CREATE USER B PASSWORD 'two'"
            << "CONNECT 'db' USER 'A' PASSWORD '***'; CREATE USER B PASSWORD '***'";
        // Without quotes, the value is starred up to the semicolon: hunter2! has eight characters,
        // giving eight stars, and the semicolon is kept.
        QTest::newRow("written without quotes") << "ALTER USER U PASSWORD hunter2!;" << "ALTER USER U PASSWORD ********;";
        // Only the text between the q-string's delimiters is starred: a'b becomes three stars, and
        // q'{ and }' stay.
        QTest::newRow("q-string") << "ALTER USER U PASSWORD q'{a'b}'" << "ALTER USER U PASSWORD q'{***}'";
        // Each literal joined by || is starred separately.
        QTest::newRow("pieces joined") << "ALTER USER U PASSWORD 'ab' || 'cd'" << "ALTER USER U PASSWORD '**' || '**'";
        // Here the whole outer literal is starred, not just the inner password value.
        QTest::newRow("inside a string run by the statement")
            << "EXECUTE STATEMENT 'ALTER USER U PASSWORD ''x'''" << "EXECUTE STATEMENT '***************************'";
        // The whole body after the two dashes of a comment naming a password is starred, up to the
        // line end; the next line is untouched.
        QTest::newRow("a comment naming it") << "SELECT 1 FROM T -- password: abc\nWHERE A = 'b'"
                                             << "SELECT 1 FROM T --**************\nWHERE A = 'b'";
        // A comment that only mentions the word, with no value, is kept as it is.
        QTest::newRow("a note that only mentions the word")
            << "DROP USER U;\n-- password not restored" << "DROP USER U;\n-- password not restored";
        QTest::newRow("the word inside a literal is no keyword")
            << "INSERT INTO T VALUES ('PASSWORD', 'kept')" << "INSERT INTO T VALUES ('PASSWORD', 'kept')";
        // A quoted PASSWORD is a column name, so the value assigned to it is kept.
        QTest::newRow("a column named password keeps its value")
            << "UPDATE T SET \"PASSWORD\" = 'x'" << "UPDATE T SET \"PASSWORD\" = 'x'";
        QTest::newRow("a column named PASSWORD in a list") << "GRANT UPDATE (PASSWORD) ON T TO U"
                                                           << "GRANT UPDATE (PASSWORD) ON T TO U";
        QTest::newRow("only up to the end of its statement")
            << "ALTER USER U PASSWORD 'p';\nUPDATE T SET A = 'kept'" << "ALTER USER U PASSWORD '*';\nUPDATE T SET A = 'kept'";
        // A literal with no closing quote is starred to the end of the text.
        QTest::newRow("a string cut short at the end") << "CREATE USER U PASSWORD 'abc" << "CREATE USER U PASSWORD '***";
        // The keyword must be a whole word, so PASSWORD_HINT does not start any masking.
        QTest::newRow("a longer word is not the keyword") << "UPDATE T SET PASSWORD_HINT = 'kept'"
                                                         << "UPDATE T SET PASSWORD_HINT = 'kept'";
        QTest::newRow("no password") << "SELECT 'x' FROM T /* c */" << "SELECT 'x' FROM T /* c */";
    }
    void passwordsMasked()
    {
        QFETCH(QString, sql);
        QFETCH(QString, kept);
        QCOMPARE(maskPasswords(sql), kept);
    }
};

QTEST_GUILESS_MAIN(TestSqlText)
#include "tst_sqltext.moc"
