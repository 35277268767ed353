// The SQL console against real Firebird: typed statements, the result grid,
// the hand-over from the object browser, and loads that are cut short.
#include "browse/ui/ResultModel.h"
#include "browse/ui/TFrmSQL.h"
#include "browse/ui/TResultGrid.h"
#include "kit/ui/Screen.h"
#include "kit/ui/TMemo.h"
#include "session/DbError.h"
#include "kit/ui/TListBox.h"
#include "browse/StatementHistory.h"
#include "journal/ChangeJournal.h"
#include "journal/UndoComposer.h"
#include "journal/ui/TFrmJournal.h"
#include "session/TTransaction.h"
#include "tests/support/Scripted.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"
#include "tests/support/UiDriver.h"
#include "tests/support/WorkingFolder.h"

#include <QLabel>
#include <QAbstractItemModelTester>
#include <QPushButton>
#include <QtTest>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QRegularExpression>
#include <QTimer>
#include <functional>

namespace {

// Three records where NAME is a value, NULL and an empty string in turn; the grid shows NULL and
// empty alike as one blank, which several checks rely on.
const QStringList sampleTable = {
    "CREATE TABLE T (ID INTEGER, NAME VARCHAR(20))",
    "INSERT INTO T VALUES (1, 'one')",
    "INSERT INTO T VALUES (2, NULL)",
    "INSERT INTO T VALUES (3, '')",
};

// 100,000 rows: enough for a load to take several steps.
const QStringList bigTable = {
    "CREATE TABLE BIG (ID INTEGER, S VARCHAR(40))",
    "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 100000) DO BEGIN "
    "INSERT INTO BIG VALUES (:I, 'row ' || :I); I = I + 1; END END",
};

// Keeps the server busy far longer than any test waits: only Stop ends it.
const QString endlessCount =
    "SELECT COUNT(*) FROM RDB$TYPES A, RDB$TYPES B, RDB$TYPES C, RDB$TYPES D";
// Two billion inserts into T in a single statement, running far longer than any wait; tests that
// Stop it expect T to keep just its three records afterwards.
const QString endlessInserts =
    "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 2000000000) DO BEGIN "
    "INSERT INTO T VALUES (100, 'many'); I = I + 1; END END";

// quoted tells a field written as "" apart from one written as nothing, which is how the export
// keeps empty text and NULL apart.
struct CsvField {
    QString text;
    bool quoted = false;
};

// RFC 4180 read back: records of fields, each with whether it was quoted.
QList<QList<CsvField>> readCsv(const QByteArray &bytes)
{
    // The whole file is decoded as UTF-8 and then walked one character at a time.
    const QString text = QString::fromUtf8(bytes);
    QList<QList<CsvField>> records;
    QList<CsvField> record;
    CsvField field;
    qsizetype i = 0;
    while (i < text.size()) {
        // A quote opens a quoted field only at the start of an empty field; a quote met later is
        // kept as plain text.
        if (text.at(i) == '"' && field.text.isEmpty() && !field.quoted) {
            field.quoted = true;
            for (++i; i < text.size(); ++i) {
                // Inside quotes a doubled quote stands for one quote, so "a,b ""q""" reads back as
                // a,b "q".
                if (text.at(i) == '"' && i + 1 < text.size() && text.at(i + 1) == '"') {
                    field.text += '"';
                    ++i;
                } else if (text.at(i) == '"') {
                    ++i;
                    break;
                } else {
                    // Commas and CR LF inside quotes are kept as text, so a value holding a line
                    // break stays in its field.
                    field.text += text.at(i);
                }
            }
        } else if (text.at(i) == ',') {
            record << field;
            field = {};
            ++i;
        } else if (text.mid(i, 2) == "\r\n") {
            record << field;
            records << record;
            record.clear();
            field = {};
            i += 2;
        } else {
            field.text += text.at(i++);
        }
    }
    // Records are added only on CR LF, so the export must end every record, the last included,
    // with CR LF for the reader to count all 20,001.
    return records;
}

// What the statement box shows a character as.
QString formatAt(QPlainTextEdit *memo, int line, int column)
{
    // The first format range that covers the column decides: italic reads as a comment, bold as a
    // keyword and any other format as a string; no range at all means plain. Italic is checked
    // first, so a comment that were also bold would still read as a comment.
    const QTextBlock block = memo->document()->findBlockByNumber(line);
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        if (column < range.start || column >= range.start + range.length)
            continue;
        if (range.format.fontItalic())
            return "comment";
        if (range.format.fontWeight() == QFont::Bold)
            return "keyword";
        return "string";
    }
    return "plain";
}

// A console on its own database, shown as the program shows it.
struct Console {
    // Owns the database, the context and the console screen; grid and memo point into the screen
    // and are found again whenever the screen is rebuilt.
    std::unique_ptr<TestDatabase> db;
    TestContext context;
    std::unique_ptr<TFrmSQL> screen;
    TResultGrid *grid = nullptr;
    TMemo *memo = nullptr;

    bool open(const QString &where, const QStringList &setup)
    {
        // Returns false when the database cannot be made; server tests turn that into a skip.
        db = TestDatabase::make(where, setup);
        if (!db->isValid())
            return false;
        context.session.SessionConnection = std::make_unique<TSQLConnection>();
        db->configure(*context.session.SessionConnection);
        // The connection is opened before the console is made, so the console starts on a live
        // attachment.
        context.session.SessionConnection->Open();
        screen = std::make_unique<TFrmSQL>(context);
        // Both widgets are looked up once by object name; historySurvivesARestartWithoutPasswords
        // sets memo again after it replaces the screen.
        grid = ui::find<TResultGrid>(screen.get(), "JvDBGResults");
        memo = ui::find<TMemo>(screen.get(), "MmoSQL");
        screen->show();
        return true;
    }
    // Runs a statement as the user would: into the memo, then the button; waits for the whole result.
    void execute(const QString &statement)
    {
        // Setting the text, clicking Execute and then finishLoad means the grid holds the complete
        // result, or the final error, when this returns.
        memo->setPlainText(statement);
        ui::click(ui::find<QPushButton>(screen.get(), "CmdExecute"));
        screen->finishLoad();
    }
    // Reads every column of one grid row; row 0 is the header.
    QStringList row(int row) const
    {
        QStringList cells;
        for (int c = 0; c < grid->ColCount(); ++c)
            cells << grid->Cells(c, row);
        return cells;
    }
    QString label() const { return ui::find<QLabel>(screen.get(), "LblRows")->text(); }
    QString transactionLabel() const { return ui::find<QLabel>(screen.get(), "LblTransaction")->text(); }
    QPushButton *button(const char *name) const { return ui::find<QPushButton>(screen.get(), name); }
    // Starts a statement and returns at once, as the click does.
    void start(const QString &statement)
    {
        // Leaves the statement running, so callers follow it with loading(), Stop or signal spies
        // instead of reading the grid at once.
        memo->setPlainText(statement);
        ui::click(button("CmdExecute"));
    }
    // Counts through the test database's own column query, not the console's connection, so it
    // sees only committed rows: typedTransactions reads 3 here while the console's own transaction
    // already sees 4.
    QStringList count(const QString &table = "T") const { return db->column("SELECT COUNT(*) FROM " + table); }

    // A journal of changes in a folder of its own.
    QTemporaryDir journalDir;
    // The journal is owned here and handed to the context as a plain pointer, so it must outlive
    // every statement the console runs.
    std::unique_ptr<ChangeJournal> journal;
    void keepJournal(const QString &path = QString())
    {
        // An empty path puts journal.sql in the temporary folder; a path given explicitly, such as
        // one under a folder that is not there, is used as it stands.
        journal = std::make_unique<ChangeJournal>(path.isEmpty() ? journalDir.filePath("journal.sql") : path);
        context.journal = journal.get();
    }
    // The statements the journal holds, oldest first.
    QStringList journaled() const
    {
        // Reads the file back, so only what was really written counts.
        QStringList statements;
        for (const JournalEntry &entry : journal->file().read())
            statements << entry.statement;
        return statements;
    }
};

}

class SqlConsoleTest : public QObject {
    Q_OBJECT

    static void bothPlaces()
    {
        // Data shared by tests that run on both an embedded database and a server.
        QTest::addColumn<QString>("where");
        QTest::newRow("embedded") << "embedded";
        QTest::newRow("server") << "server";
    }

private slots:
    // Two Returns put blank lines before the typed query; the memo reads back without them after
    // Execute. One column and two rows means the header plus one record, and the header is the
    // server's upper-case column name.
    void typedQueryAfterBlankLinesFillsHeaderAndOneRecord()
    {
        Console console;
        QVERIFY(console.open("embedded", {}));
        console.memo->setFocus();
        QTest::keyClick(console.memo, Qt::Key_Return);
        QTest::keyClick(console.memo, Qt::Key_Return);
        QTest::keyClicks(console.memo, "select rdb$relation_id from RDB$DATABASE");
        ui::click(ui::find<QPushButton>(console.screen.get(), "CmdExecute"));
        console.screen->finishLoad();
        QCOMPARE(console.memo->Text(), QString("select rdb$relation_id from RDB$DATABASE"));
        QCOMPARE(console.grid->ColCount(), 1);
        QCOMPARE(console.grid->RowCount(), 2);
        QCOMPARE(console.grid->Cells(0, 0), QString("RDB$RELATION_ID"));
        bool number = false;
        console.grid->Cells(0, 1).toInt(&number);
        QVERIFY(number);
        QVERIFY(console.context.sink.errors.isEmpty());
    }

    // An empty rows list means the grid keeps the earlier result: the WITH query and the UPDATE
    // run directly and do not fill it.
    void queriesFillTheGridOthersLeaveIt_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QList<QStringList>>("rows"); // header first; empty when the grid keeps the last result
        // ID 2 holds NULL and ID 3 an empty string; both show as one blank.
        QTest::newRow("three records give four rows")
            << "SELECT ID, NAME FROM T ORDER BY ID"
            << QList<QStringList>{{"ID", "NAME"}, {"1", "one"}, {"2", " "}, {"3", " "}};
        QTest::newRow("a terminator after the statement")
            << "SELECT ID, NAME FROM T ORDER BY ID; -- done"
            << QList<QStringList>{{"ID", "NAME"}, {"1", "one"}, {"2", " "}, {"3", " "}};
        // No records still leave the header plus one row of empty cells.
        QTest::newRow("no records leave the header and one empty row")
            << "Select ID, NAME FROM T WHERE ID < 0" << QList<QStringList>{{"ID", "NAME"}, {"", ""}};
        QTest::newRow("with clause runs directly")
            << "WITH X AS (SELECT ID FROM T) SELECT ID FROM X" << QList<QStringList>{};
        QTest::newRow("update runs directly") << "UPDATE T SET ID = ID + 10" << QList<QStringList>{};
    }
    void queriesFillTheGridOthersLeaveIt()
    {
        QFETCH(QString, statement);
        QFETCH(QList<QStringList>, rows);
        Console console;
        QVERIFY(console.open("embedded", sampleTable));
        // The tester checks the model's item-model contract through both executions and reports
        // any breach as a QtTest failure.
        QAbstractItemModelTester contract(&console.grid->results(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // A known one-record result comes first, so a statement that leaves the grid alone can be
        // seen to have done so.
        console.execute("SELECT NAME FROM T WHERE ID = 1");
        console.execute(statement);
        QCOMPARE(console.context.sink.errors, QStringList());
        if (rows.isEmpty())
            rows = {{"NAME"}, {"one"}};
        QCOMPARE(console.grid->RowCount(), rows.size());
        for (int r = 0; r < rows.size(); ++r)
            QCOMPARE(console.row(r), rows[r]);
    }

    // Leading blanks and the trailing CR LF are trimmed from the memo; reading the row through the
    // test database shows the update was committed.
    void updateIsCommitted()
    {
        Console console;
        QVERIFY(console.open("embedded", sampleTable));
        console.execute("  UPDATE T SET NAME = 'changed' WHERE ID = 2\r\n");
        QCOMPARE(console.memo->Text(), QString("UPDATE T SET NAME = 'changed' WHERE ID = 2"));
        QCOMPARE(console.db->column("SELECT NAME FROM T WHERE ID = 2"), QStringList{"changed"});
    }

    // Values come back as the database holds them, on either side of the wire.
    void valuesAsTheDatabaseHoldsThem_data() { bothPlaces(); }
    // Decimals keep their scale (-0.0500 keeps four places), timestamps keep their fractions, a
    // binary BLOB shows as (BLOB), CHAR(4) keeps its padding ("ab  ") and a boolean reads TRUE.
    // NULL shows as one blank; ORDER BY D DESC puts the large row first.
    void valuesAsTheDatabaseHoldsThem()
    {
        QFETCH(QString, where);
        Console console;
        if (!console.open(where, {"CREATE TABLE V (D DECIMAL(18,4), N NUMERIC(9,2), TS TIMESTAMP, DT DATE, "
                                  "TX BLOB SUB_TYPE TEXT, BL BLOB, C CHAR(4), B BOOLEAN)",
                                  "INSERT INTO V VALUES (12345678901234.5678, 1234567.89, "
                                  "'2026-12-10 14:03:09.1234', '2026-02-28', 'line one', x'00FF', 'ab', TRUE)",
                                  "INSERT INTO V VALUES (-0.0500, -0.01, NULL, NULL, NULL, NULL, NULL, NULL)"}))
            QSKIP("no loopback test server is running");
        console.execute("SELECT * FROM V ORDER BY D DESC");
        QCOMPARE(console.context.sink.errors, QStringList());
        QCOMPARE(console.row(0), QStringList({"D", "N", "TS", "DT", "TX", "BL", "C", "B"}));
        QCOMPARE(console.row(1), QStringList({"12345678901234.5678", "1234567.89", "2026-12-10 14:03:09.1234",
                                              "2026-02-28", "line one", "(BLOB)", "ab  ", "TRUE"}));
        QCOMPARE(console.row(2), QStringList({"-0.0500", "-0.01", " ", " ", " ", " ", " ", " "}));
    }

    // TX starts as 10 x's; appending 10,000 digits makes 10,010, and TX || TX || TX makes 30,030.
    // The query doubles that to 60,060, the 2 * 3 * (10 + 10000) checked below.
    void longValuesComeBackWhole()
    {
        Console console;
        QVERIFY(console.open("embedded", {"CREATE TABLE L (S VARCHAR(8000), TX BLOB SUB_TYPE TEXT)"}));
        const QString wide(8000, QChar(u'\u00e9'));
        console.db->exec({"INSERT INTO L VALUES ('" + wide + "', '" + QString("x").repeated(10) + "')",
                          "UPDATE L SET TX = TX || '" + QString("0123456789").repeated(1000) + "'",
                          "UPDATE L SET TX = TX || TX || TX"});
        console.execute("SELECT S, TX || TX FROM L");
        QCOMPARE(console.context.sink.errors, QStringList());
        // Cells gives the whole 8,000-character value back, not a cut one.
        QCOMPARE(console.grid->Cells(0, 1), wide);
        QCOMPARE(console.grid->Cells(1, 1).size(), 2 * 3 * (10 + 10000));
        // What the model hands the view for display is cut to at most 4,097 characters, while
        // Cells keeps the whole value.
        const QString shown = console.grid->model()->index(0, 1).data().toString();
        QVERIFY(shown.size() <= 4097);
    }

    // A bad statement shows the server's text; the grid keeps the last result.
    void failuresShowTheServerTextAndKeepTheGrid_data()
    {
        // text is a piece the single error must contain; the empty piece for nothing typed is in
        // any text, so there only the count of one error is checked.
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("text");
        QTest::newRow("syntax error") << "SELECTED" << "Token unknown";
        QTest::newRow("dropped table") << "SELECT * FROM GONE" << "Table unknown";
        // Selecting from NOROWS, a procedure with no output, fails, and the server's text names
        // the procedure.
        QTest::newRow("not a selectable procedure") << "SELECT * FROM NOROWS" << "NOROWS";
        // In ID order the divisor is 1 - 3 = -2, then -1, then 0: the first row reads 10 / -2 = -5
        // and the third fails.
        QTest::newRow("failure in a later row") << "SELECT 10 / (ID - 3) FROM T ORDER BY ID" << "divide by zero";
        QTest::newRow("direct statement on a dropped table") << "DELETE FROM GONE" << "Table unknown";
        QTest::newRow("nothing typed") << " \r\n " << "";
    }
    void failuresShowTheServerTextAndKeepTheGrid()
    {
        QFETCH(QString, statement);
        QFETCH(QString, text);
        Console console;
        QVERIFY(console.open("embedded", sampleTable + QStringList{"CREATE TABLE GONE (A INTEGER)", "DROP TABLE GONE",
                                                                 "CREATE PROCEDURE NOROWS AS BEGIN END"}));
        // A known result first, so the grid can be seen to keep it when the next statement fails.
        console.execute("SELECT NAME FROM T WHERE ID = 1");
        console.execute(statement);
        QCOMPARE(console.context.sink.errors.size(), 1);
        QVERIFY2(console.context.sink.errors.first().contains(text), qPrintable(console.context.sink.errors.first()));
        // For the division the rows read before the failure replace the earlier result, so the
        // header is the server's DIVIDE and not NAME.
        if (statement.startsWith("SELECT 10")) {
            // The rows read before the failure stay, and the load is over.
            QCOMPARE(console.row(0), QStringList{"DIVIDE"});
            QCOMPARE(console.grid->Cells(0, 1), QString("-5"));
            QVERIFY(!console.screen->loading());
            QVERIFY(console.label().contains("stopped"));
        } else {
            QCOMPARE(console.row(0), QStringList{"NAME"});
            QCOMPARE(console.row(1), QStringList{"one"});
        }
        // Still usable.
        console.context.sink.clear();
        console.execute("SELECT ID FROM T WHERE ID = 2");
        QCOMPARE(console.context.sink.errors, QStringList());
        QCOMPARE(console.grid->Cells(0, 1), QString("2"));
    }

    // CHARACTER SET NONE stores the bytes as given. The cell must keep the letters around the
    // bytes that are not UTF-8, and row 2 must still read as its own row, with no error raised.
    void bytesThatAreNoUtf8StayInTheirRow()
    {
        Console console;
        QVERIFY(console.open("embedded", {"CREATE TABLE RAW (ID INTEGER, S VARCHAR(10) CHARACTER SET NONE)",
                                          "INSERT INTO RAW VALUES (1, x'41FF42C3')", "INSERT INTO RAW VALUES (2, 'ok')"}));
        console.execute("SELECT ID, S FROM RAW ORDER BY ID");
        QCOMPARE(console.context.sink.errors, QStringList());
        QCOMPARE(console.grid->RowCount(), 3);
        QCOMPARE(console.row(2), QStringList({"2", "ok"}));
        const QString odd = console.grid->Cells(1, 1);
        QVERIFY(odd.startsWith('A'));
        QVERIFY(odd.contains('B'));
    }

    // The attachment is killed from outside between showing and executing:
    // the next statement runs on a new attachment.
    void lostConnectionIsReopenedByTheNextStatement()
    {
        // Server only: ending an attachment through MON$ATTACHMENTS needs the server's monitoring
        // tables.
        Console console;
        if (!console.open("server", sampleTable))
            QSKIP("no loopback test server is running");
        console.execute("SELECT NAME FROM T WHERE ID = 1");
        // Deletes every attachment but the test database's own, which ends the console's
        // attachment.
        console.db->exec({"DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION"});
        console.execute("SELECT ID FROM T WHERE ID = 3");
        QCOMPARE(console.context.sink.errors, QStringList());
        QCOMPARE(console.grid->Cells(0, 1), QString("3"));
    }

    // The cross join of BIG with itself has ten billion rows, far more than are read before the
    // attachment is ended after the first rowsLoaded. The load then finishes with one error and a
    // stopped label while keeping the rows read, and a new statement gets a new attachment.
    void connectionLostDuringALoadKeepsTheRowsRead()
    {
        Console console;
        if (!console.open("server", bigTable))
            QSKIP("no loopback test server is running");
        QSignalSpy shown(console.screen.get(), &TFrmSQL::rowsLoaded);
        QSignalSpy finished(console.screen.get(), &TFrmSQL::loadFinished);
        // Far more rows than are read before the attachment goes.
        console.memo->setPlainText("SELECT A.ID, B.S FROM BIG A CROSS JOIN BIG B");
        ui::click(ui::find<QPushButton>(console.screen.get(), "CmdExecute"));
        QVERIFY(shown.wait(60000));
        console.db->exec({"DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION"});
        QVERIFY(finished.wait(60000));
        QCOMPARE(console.context.sink.errors.size(), 1);
        QVERIFY(console.label().contains("stopped"));
        QVERIFY(console.grid->RowCount() > 1);
        QVERIFY(!console.grid->Cells(1, 1).isEmpty());
        console.context.sink.clear();
        console.execute("SELECT COUNT(*) FROM BIG");
        QCOMPARE(console.context.sink.errors, QStringList());
        QCOMPARE(console.grid->Cells(0, 1), QString("100000"));
    }

    // One statement at a time on the shared connection: while the console's
    // runs, another screen's use is refused at once, and the load goes on.
    void otherUsesWaitTheirTurn()
    {
        // While the console loads, each other use of the shared connection must throw a DbError
        // naming the console; a use that does not throw fails the test.
        Console console;
        QVERIFY(console.open("embedded", bigTable));
        QSignalSpy finished(console.screen.get(), &TFrmSQL::loadFinished);
        console.memo->setPlainText("SELECT ID, S FROM BIG ORDER BY ID");
        ui::click(ui::find<QPushButton>(console.screen.get(), "CmdExecute"));
        QVERIFY(console.screen->loading());
        TSQLConnection &shared = *console.context.session.SessionConnection;
        // Closing, listing tables, a direct statement and beginning a transaction each go through
        // the connection's guard.
        const std::vector<std::function<void()>> uses{
            [&] { shared.Close(); }, [&] { shared.GetTableNames(); },
            [&] { shared.ExecuteDirect("DELETE FROM BIG"); }, [&] { shared.BeginTransaction(); }};
        for (const auto &use : uses) {
            try {
                use();
                QFAIL("the connection was used while the console's statement ran");
            } catch (const DbError &error) {
                QVERIFY2(error.text().startsWith("The SQL console is running a statement"), qPrintable(error.text()));
            }
        }
        // The refused uses do not cut the load short: all 100,000 records arrive, and no
        // transaction is left open once it ends.
        QVERIFY(finished.wait(60000));
        QCOMPARE(console.context.sink.errors, QStringList());
        QCOMPARE(console.grid->RowCount(), 100001);
        QVERIFY(shared.activeTransaction() == nullptr);
        // The connection still answers once the console is done, so the refused Close did not
        // close it.
        QCOMPARE(shared.GetTableNames(), QStringList{"BIG"});
    }

    // The first rowsLoaded comes while the rest is still being read; ORDER BY ID puts "row 1" in
    // the first record. After loadFinished the grid holds the header and 100,000 records, and the
    // label gives the count in the locale's number format.
    void largeResultLoadsInStepsWithProgress()
    {
        Console console;
        QVERIFY(console.open("embedded", bigTable));
        // The tester checks the model's contract as rows are added in steps.
        QAbstractItemModelTester contract(&console.grid->results(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy shown(console.screen.get(), &TFrmSQL::rowsLoaded);
        QSignalSpy finished(console.screen.get(), &TFrmSQL::loadFinished);
        console.memo->setPlainText("SELECT ID, S FROM BIG ORDER BY ID");
        ui::click(ui::find<QPushButton>(console.screen.get(), "CmdExecute"));
        // The first rows show as soon as they are read; the rest follows.
        QVERIFY(shown.wait(60000));
        QVERIFY(console.grid->RowCount() > 1);
        QCOMPARE(console.grid->Cells(1, 1), QString("row 1"));
        QVERIFY(finished.wait(60000));
        QCOMPARE(console.grid->RowCount(), 100001);
        QCOMPARE(console.row(100000), QStringList({"100000", "row 100000"}));
        QCOMPARE(console.label(), QLocale().toString(100000) + " rows");
        QCOMPARE(console.context.sink.errors, QStringList());
    }

    // Cutting a load short ends its query: nothing keeps the table in use.
    void loadCutShortReleasesTheTable_data()
    {
        // The load is cut short either by running a new statement or by closing the window
        // mid-load.
        QTest::addColumn<bool>("closeWindow");
        QTest::newRow("new statement") << false;
        QTest::newRow("window closed") << true;
    }
    void loadCutShortReleasesTheTable()
    {
        QFETCH(bool, closeWindow);
        Console console;
        QVERIFY(console.open("embedded", bigTable));
        console.memo->setPlainText("SELECT * FROM BIG");
        ui::click(ui::find<QPushButton>(console.screen.get(), "CmdExecute"));
        QVERIFY(console.screen->loading());
        // Closing ends the load and empties the grid to one column and two blank rows, while the
        // memo keeps the statement; the window is then shown again.
        if (closeWindow) {
            console.screen->close();
            QVERIFY(!console.screen->loading());
            QCOMPARE(console.grid->ColCount(), 1);
            QCOMPARE(console.grid->RowCount(), 2);
            QCOMPARE(console.grid->Cells(0, 0), QString());
            QCOMPARE(console.memo->Text(), QString("SELECT * FROM BIG"));
            console.screen->show();
        }
        // DROP TABLE BIG can only succeed if no open query still holds the table.
        console.execute("DROP TABLE BIG");
        QCOMPARE(console.context.sink.errors, QStringList());
        QVERIFY(!console.screen->loading());
        QVERIFY(console.db->column("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'BIG'")
                    .isEmpty());
    }

    // Shown by the object browser: the table's records, or an object's source.
    void showsWhatTheBrowserHandedOver_data()
    {
        // Each row gives the kind and statement the browser would leave in the session, the memo
        // expected after showing (CR removed) and the grid's row count.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("pending");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<qint64>("rows");
        // Table records: the header plus T's three records, with the statement in the memo.
        QTest::newRow("table records") << "TB" << "SELECT *\r\nFROM T" << "SELECT *\nFROM T" << qint64(4);
        // A procedure's or trigger's source goes to the memo; the grid holds the header plus the
        // one source row.
        QTest::newRow("procedure source")
            << "SP" << "SELECT RDB$PROCEDURE_SOURCE\r\nFROM RDB$PROCEDURES\r\nWHERE RDB$PROCEDURE_NAME='GET_ONE'"
            << "BEGIN ONE = 1; SUSPEND; END" << qint64(2);
        QTest::newRow("trigger source")
            << "TR" << "SELECT RDB$TRIGGER_SOURCE\r\nFrom RDB$TRIGGERS\r\nWHERE RDB$TRIGGER_NAME='T_BI'"
            << "AS BEGIN NEW.NAME = UPPER(NEW.NAME); END" << qint64(2);
        QTest::newRow("unknown procedure has no source")
            << "SP" << "SELECT RDB$PROCEDURE_SOURCE\r\nFROM RDB$PROCEDURES\r\nWHERE RDB$PROCEDURE_NAME='NONE'"
            << "" << qint64(2);
        // With no kind the memo keeps what was typed, and the grid has 2 rows, not the 4 this
        // query would give.
        QTest::newRow("no kind keeps the memo") << "" << "SELECT * FROM T" << "typed before" << qint64(2);
        QTest::newRow("a statement that fails empties the memo") << "" << "" << "" << qint64(2);
    }
    void showsWhatTheBrowserHandedOver()
    {
        QFETCH(QString, kind);
        QFETCH(QString, pending);
        QFETCH(QString, memo);
        QFETCH(qint64, rows);
        Console console;
        QVERIFY(console.open("embedded", sampleTable + QStringList{
            "CREATE PROCEDURE GET_ONE RETURNS (ONE INTEGER) AS BEGIN ONE = 1; SUSPEND; END",
            "CREATE TRIGGER T_BI FOR T BEFORE INSERT AS BEGIN NEW.NAME = UPPER(NEW.NAME); END"}));
        // Hidden first, so the handed-over kind and statement are read when the screen is shown
        // again.
        console.screen->hide();
        console.memo->setPlainText("typed before");
        console.context.session.PendingSQLKind = kind;
        console.context.session.PendingSQL = pending;
        console.screen->show();
        console.screen->finishLoad();
        QCOMPARE(console.context.sink.errors, QStringList());
        // CR is removed before comparing, so the memo's line breaks compare equal to the \n in the
        // data.
        QCOMPARE(console.memo->Text().remove('\r'), memo);
        QCOMPARE(console.grid->RowCount(), rows);
        if (kind == "TB")
            QCOMPARE(console.row(1), QStringList({"1", "one"}));
    }

    // The window handles its events while the server works, and Stop ends
    // the statement there: what it did is undone, the connection goes on.
    void longStatementKeepsTheWindowAliveUntilStopped_data()
    {
        // Each endless statement runs once embedded and once through a server.
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("statement");
        QTest::newRow("query, embedded") << "embedded" << endlessCount;
        QTest::newRow("query, server") << "server" << endlessCount;
        QTest::newRow("mass insert, embedded") << "embedded" << endlessInserts;
        QTest::newRow("mass insert, server") << "server" << endlessInserts;
    }
    void longStatementKeepsTheWindowAliveUntilStopped()
    {
        QFETCH(QString, where);
        QFETCH(QString, statement);
        Console console;
        if (!console.open(where, sampleTable))
            QSKIP("no loopback test server is running");
        // The heartbeat counts timer events: with a 20 ms interval, 1.5 s allows about 75, and at
        // least 20 shows the event loop kept running while the server worked.
        int ticks = 0;
        QTimer heartbeat;
        connect(&heartbeat, &QTimer::timeout, [&] { ++ticks; });
        heartbeat.start(20);
        // Execute stays enabled for the endless query, which the next statement can replace, but
        // not for the endless insert, which must be stopped first.
        console.start(statement);
        QVERIFY(console.screen->loading());
        QVERIFY(console.button("CmdStop")->isEnabled());
        // A query is replaced by the next statement at once; a change is stopped first.
        QCOMPARE(console.button("CmdExecute")->isEnabled(), statement == endlessCount);
        QTest::qWait(1500);
        QVERIFY2(ticks >= 20, qPrintable(QString("the timer fired %1 times in 1.5 s").arg(ticks)));
        QVERIFY2(console.label().startsWith(QString::fromUtf8("Running\u2026 ")), qPrintable(console.label()));
        QVERIFY(console.screen->loading());

        QElapsedTimer stopping;
        stopping.start();
        // Stop must end the statement on the server; the wait allows up to 60 s for the server to
        // undo the inserts.
        ui::click(console.button("CmdStop"));
        // Undoing what the insert did takes the server some seconds on a busy
        // machine; the statement alone would run for hours.
        QTRY_VERIFY_WITH_TIMEOUT(!console.screen->loading(), 60000);
        qInfo("stopped %lld ms after the click", stopping.elapsed());
        QVERIFY(stopping.elapsed() < 60000);
        // Afterwards Stop is disabled, Execute enabled, and the stopped run is not reported as an
        // error.
        QVERIFY2(console.label().startsWith("Stopped after "), qPrintable(console.label()));
        QVERIFY(!console.button("CmdStop")->isEnabled());
        QVERIFY(console.button("CmdExecute")->isEnabled());
        QCOMPARE(console.context.sink.errors, QStringList());
        // With no transaction left open, a new statement runs on the same connection.
        QCOMPARE(console.count(), QStringList{"3"}); // not one row of the insert kept
        QVERIFY(console.context.session.SessionConnection->activeTransaction() == nullptr);
        console.execute("SELECT COUNT(*) FROM T");
        QCOMPARE(console.context.sink.errors, QStringList());
        QCOMPARE(console.grid->Cells(0, 1), QString("3"));
    }

    // Stopping mid-load keeps the rows already read; the label ends with "rows (stopped)" and the
    // table can be queried again at once.
    void stopDuringALoadKeepsTheRowsShown()
    {
        Console console;
        QVERIFY(console.open("embedded", bigTable));
        QSignalSpy shown(console.screen.get(), &TFrmSQL::rowsLoaded);
        console.start("SELECT A.ID, B.S FROM BIG A CROSS JOIN BIG B");
        QVERIFY(shown.wait(60000));
        ui::click(console.button("CmdStop"));
        QTRY_VERIFY_WITH_TIMEOUT(!console.screen->loading(), 10000);
        QCOMPARE(console.context.sink.errors, QStringList());
        QVERIFY2(console.label().endsWith("rows (stopped)"), qPrintable(console.label()));
        QVERIFY(console.grid->RowCount() > 1);
        QCOMPARE(console.grid->Cells(1, 1), QString("row 1"));
        console.execute("SELECT COUNT(*) FROM BIG");
        QCOMPARE(console.grid->Cells(0, 1), QString("100000"));
    }

    // After 300 ms the insert is running; closing stops it before the window goes, so the window
    // is hidden, nothing is loading, no transaction is left and T still holds three records.
    void closingDuringARunStopsItFirst()
    {
        Console console;
        QVERIFY(console.open("embedded", sampleTable));
        console.start(endlessInserts);
        QTest::qWait(300);
        console.screen->close();
        QVERIFY(!console.screen->isVisible());
        QVERIFY(!console.screen->loading());
        QCOMPARE(console.context.sink.errors, QStringList());
        TSQLConnection &shared = *console.context.session.SessionConnection;
        QVERIFY(shared.activeTransaction() == nullptr);
        QCOMPARE(shared.GetTableNames(), QStringList{"T"});
        QCOMPARE(console.count(), QStringList{"3"});
    }

    // Typed transaction control, as isql users type it.
    void typedTransactions_data()
    {
        // Each row gives the ending typed, the label it must produce, T's count afterwards and
        // whether the transaction goes on.
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<bool>("stillOpen");
        // The four rows where the transaction ends expect the transaction label to be cleared.
        QTest::newRow("rollback leaves no row") << "ROLLBACK" << "Rolled back" << "3" << false;
        QTest::newRow("commit keeps the row") << "COMMIT" << "Committed" << "4" << false;
        QTest::newRow("commit work; in lower case") << "commit work;" << "Committed" << "4" << false;
        QTest::newRow("commit retain keeps it open")
            << "COMMIT RETAIN" << "Committed; the transaction goes on" << "4" << true;
        QTest::newRow("rollback retain keeps it open")
            << "ROLLBACK RETAIN" << "Rolled back; the transaction goes on" << "3" << true;
    }
    void typedTransactions()
    {
        QFETCH(QString, end);
        QFETCH(QString, said);
        QFETCH(QString, rows);
        QFETCH(bool, stillOpen);
        Console console;
        QVERIFY(console.open("embedded", sampleTable));
        // A typed SET TRANSACTION opens a transaction that stays open across later Executes until
        // the user ends it; both labels say so.
        console.execute("SET TRANSACTION WAIT ISOLATION LEVEL SNAPSHOT");
        QCOMPARE(console.label(), QString("Transaction started"));
        QCOMPARE(console.transactionLabel(), QString::fromUtf8("Transaction open \u2014 COMMIT or ROLLBACK"));
        console.execute("INSERT INTO T VALUES (4, 'four')");
        QVERIFY2(console.label().endsWith("1 row affected"), qPrintable(console.label()));
        console.execute("SELECT COUNT(*) FROM T");
        QCOMPARE(console.grid->Cells(0, 1), QString("4")); // the transaction sees its own row
        QCOMPARE(console.count(), QStringList{"3"});        // nobody else does yet
        console.execute(end);
        QCOMPARE(console.context.sink.errors, QStringList());
        QCOMPARE(console.label(), said);
        // RETAIN ends the work but keeps the transaction open, and the transaction label stays
        // shown.
        QCOMPARE(console.screen->transactionOpen(), stillOpen);
        QCOMPARE(console.transactionLabel().isEmpty(), !stillOpen);
        // Ends a retained transaction so the count reads a settled state: after COMMIT RETAIN the
        // row was already committed and stays, giving 4.
        if (stillOpen)
            console.execute("ROLLBACK");
        QCOMPARE(console.count(), QStringList{rows});
        QVERIFY(console.context.session.SessionConnection->activeTransaction() == nullptr);
    }

    void transactionControlWithoutATransactionSaysSo_data()
    {
        // Ending a transaction when none is open only sets the label; a second SET TRANSACTION is
        // refused the same way, and no row raises an error.
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("said");
        QTest::newRow("commit") << "COMMIT" << "No transaction is open: nothing to commit";
        QTest::newRow("rollback") << "rollback" << "No transaction is open: nothing to roll back";
        QTest::newRow("a second start") << "SET TRANSACTION"
                                        << QString::fromUtf8("A transaction is already open \u2014 COMMIT or ROLLBACK it first");
    }
    void transactionControlWithoutATransactionSaysSo()
    {
        QFETCH(QString, statement);
        QFETCH(QString, said);
        Console console;
        QVERIFY(console.open("embedded", sampleTable));
        // For the second start, a transaction is opened first so the statement under test is the
        // second one.
        if (statement.startsWith("SET"))
            console.execute("SET TRANSACTION");
        console.execute(statement);
        QCOMPARE(console.label(), said);
        QCOMPARE(console.context.sink.errors, QStringList());
        // A savepoint rollback is a statement of the transaction, not its end.
        if (statement.startsWith("SET")) {
            // In the SET row a transaction is open: ROLLBACK TO SAVEPOINT undoes the DELETE but
            // keeps the transaction, and the COMMIT then leaves all three records.
            console.execute("SAVEPOINT S1");
            console.execute("DELETE FROM T");
            console.execute("ROLLBACK TO SAVEPOINT S1");
            QVERIFY(console.screen->transactionOpen());
            console.execute("COMMIT");
            QCOMPARE(console.count(), QStringList{"3"});
        }
    }

    void closingWithAnOpenTransactionAsks_data()
    {
        // answer indexes the offered choices, 0 Commit, 1 Roll Back, 2 Cancel, while -1 stands for
        // closing the question unanswered; only the first two let the window close.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("rows");
        QTest::newRow("commit") << 0 << true << "4";
        QTest::newRow("roll back") << 1 << true << "3";
        QTest::newRow("cancel keeps the console open") << 2 << false << "3";
        QTest::newRow("question closed unanswered") << -1 << false << "3";
    }
    void closingWithAnOpenTransactionAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(QString, rows);
        Console console;
        QVERIFY(console.open("embedded", sampleTable));
        console.keepJournal();
        console.execute("SET TRANSACTION");
        console.execute("INSERT INTO T VALUES (4, 'four')");
        // The answer is set before close, which asks exactly once while the transaction is open.
        console.context.choices.answer = answer;
        console.screen->close();
        QCOMPARE(console.context.choices.asked.size(), 1);
        QCOMPARE(console.context.choices.offered, QStringList({"Commit", "Roll Back", "Cancel"}));
        QCOMPARE(console.screen->isVisible(), !closed);
        QCOMPARE(console.screen->transactionOpen(), !closed);
        // A kept console still has the insert open; rolling it back leaves the count at 3.
        if (!closed)
            console.execute("ROLLBACK");
        QCOMPARE(console.count(), QStringList{rows});
        // The insert reaches the journal only when the close committed it.
        QCOMPARE(console.journaled(), rows == "4" ? QStringList{"INSERT INTO T VALUES (4, 'four')"} : QStringList());
        QCOMPARE(console.context.sink.errors, QStringList());
    }

    // What the console commits is journaled once it has committed, as it
    // ran; what was rolled back, failed or never ran is not, nor are queries.
    void committedStatementsAreJournaled_data()
    {
        // Each row gives the runs executed in turn, the statements the journal must hold in order,
        // and T's IDs afterwards.
        QTest::addColumn<QStringList>("runs"); // each typed and executed in turn
        QTest::addColumn<QStringList>("journaled");
        QTest::addColumn<QStringList>("kept"); // the IDs in T afterwards
        const QStringList before{"1", "2", "3"};
        // 10 commits with COMMIT; 11 is rolled back; CREATE TABLE U commits on its own; 12 is
        // undone when the NOSUCH insert fails; 13 never runs. So the journal holds the insert of
        // 10 and the CREATE, and T keeps IDs 1, 2, 3 and 10.
        QTest::newRow("a script: committed, rolled back, DDL at once, then a failure")
            << QStringList{"INSERT INTO T VALUES (10, 'committed');\n"
                           "COMMIT;\n"
                           "INSERT INTO T VALUES (11, 'rolled back');\n"
                           "ROLLBACK;\n"
                           "CREATE TABLE U (A INTEGER);\n"
                           "INSERT INTO T VALUES (12, 'undone by the failure');\n"
                           "SELECT COUNT(*) FROM T;\n"
                           "INSERT INTO NOSUCH VALUES (1);\n"
                           "INSERT INTO T VALUES (13, 'not run');"}
            << QStringList{"INSERT INTO T VALUES (10, 'committed')", "CREATE TABLE U (A INTEGER)"}
            << before + QStringList{"10"};
        // SET AUTODDL OFF puts the CREATE in the script's transaction, so both statements are
        // journaled when the script commits at its end, in the order they ran.
        QTest::newRow("a script committed at its end, DDL in its transaction")
            << QStringList{"SET AUTODDL OFF;\nCREATE TABLE U (A INTEGER);\nUPDATE T SET NAME = 'x' WHERE ID = 1;"}
            << QStringList{"CREATE TABLE U (A INTEGER)", "UPDATE T SET NAME = 'x' WHERE ID = 1"} << before;
        // The DELETE is undone by the savepoint rollback; the SAVEPOINT and RELEASE lines are not
        // journaled, only the two inserts that stay.
        QTest::newRow("a script rolled back to a savepoint")
            << QStringList{"INSERT INTO T VALUES (4, 'kept');\nSAVEPOINT s1;\nDELETE FROM T WHERE ID = 1;\n"
                           "rollback work to s1;\nRELEASE SAVEPOINT S1;\nINSERT INTO T VALUES (5, 'kept');"}
            << QStringList{"INSERT INTO T VALUES (4, 'kept')", "INSERT INTO T VALUES (5, 'kept')"}
            << before + QStringList{"4", "5"};
        // Only the UPDATE changes data and succeeds; the failing DELETE and both queries leave no
        // entry.
        QTest::newRow("statements that commit on their own; a failing one and queries left out")
            << QStringList{"UPDATE T SET NAME = 'x' WHERE ID = 1", "SELECT * FROM T", "DELETE FROM NOSUCH",
                           "WITH A AS (SELECT ID FROM T) SELECT * FROM A"}
            << QStringList{"UPDATE T SET NAME = 'x' WHERE ID = 1"} << before;
        // A typed transaction is journaled at its COMMIT, its query left out.
        QTest::newRow("a typed transaction committed")
            << QStringList{"SET TRANSACTION", "INSERT INTO T VALUES (4, 'four')", "SELECT * FROM T",
                           "UPDATE T SET NAME = 'y' WHERE ID = 2", "COMMIT"}
            << QStringList{"INSERT INTO T VALUES (4, 'four')", "UPDATE T SET NAME = 'y' WHERE ID = 2"}
            << before + QStringList{"4"};
        QTest::newRow("a typed transaction rolled back")
            << QStringList{"SET TRANSACTION", "INSERT INTO T VALUES (4, 'four')", "ROLLBACK"} << QStringList{} << before;
        // COMMIT RETAIN journals what came before it; the later insert is rolled back and never
        // written.
        QTest::newRow("commit retain keeps what came before it")
            << QStringList{"SET TRANSACTION", "INSERT INTO T VALUES (4, 'a')", "COMMIT RETAIN",
                           "INSERT INTO T VALUES (5, 'b')", "ROLLBACK"}
            << QStringList{"INSERT INTO T VALUES (4, 'a')"} << before + QStringList{"4"};
        QTest::newRow("a typed transaction rolled back to a savepoint")
            << QStringList{"SET TRANSACTION", "INSERT INTO T VALUES (4, 'a')", "SAVEPOINT \"s 1\"",
                           "DELETE FROM T WHERE ID = 1", "ROLLBACK TO SAVEPOINT \"s 1\"",
                           "INSERT INTO T VALUES (5, 'b')", "COMMIT"}
            << QStringList{"INSERT INTO T VALUES (4, 'a')", "INSERT INTO T VALUES (5, 'b')"}
            << before + QStringList{"4", "5"};
        // A script failing inside an open transaction leaves its earlier insert there; the user's
        // COMMIT then commits and journals it.
        QTest::newRow("a failing script leaves its work in the open transaction")
            << QStringList{"SET TRANSACTION", "INSERT INTO T VALUES (4, 'a');\nINSERT INTO NOSUCH VALUES (1);",
                           "COMMIT"}
            << QStringList{"INSERT INTO T VALUES (4, 'a')"} << before + QStringList{"4"};
    }
    void committedStatementsAreJournaled()
    {
        QFETCH(QStringList, runs);
        QFETCH(QStringList, journaled);
        QFETCH(QStringList, kept);
        Console console;
        // Server only, so the entry's database is a server address to compare.
        if (!console.open("server", sampleTable))
            QSKIP("no loopback test server is running");
        console.keepJournal();
        for (const QString &run : runs)
            console.execute(run);
        // Every row ends with its transaction closed, whether by commit, rollback or failure.
        QVERIFY(!console.screen->transactionOpen());
        QCOMPARE(console.db->unpaddedColumn("SELECT ID FROM T ORDER BY ID"), kept);
        QCOMPARE(console.journaled(), journaled);
        TSQLConnection &connection = *console.context.session.SessionConnection;
        // Each entry names the console screen, holds no derived undo, and records the connection's
        // server address and user name.
        for (const JournalEntry &entry : console.journal->file().read()) {
            QCOMPARE(entry.screen, QString("TFrmSQL"));
            QCOMPARE(entry.undo, undo::NotDerived);
            QCOMPARE(entry.database, connection.serverAddress());
            QCOMPARE(entry.user, connection.Params.value("user_name"));
        }
    }

    // A journal that cannot be written is said once the change has committed.
    void journalFailureIsToldAfterTheCommit()
    {
        // The journal's folder does not exist, so writing fails; writeFailed is told once for a
        // two-statement script, and the text names the path.
        Console console;
        QVERIFY(console.open("embedded", sampleTable));
        console.keepJournal(console.journalDir.filePath("missing/journal.sql"));
        QStringList told;
        console.journal->writeFailed = [&](const QString &why) { told << why; };
        console.execute("UPDATE T SET NAME = 'x' WHERE ID = 1;\nUPDATE T SET NAME = 'y' WHERE ID = 2;");
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains("missing/journal.sql"), qPrintable(told.first()));
        // Both updates stay committed: the failed write comes after the commit and does not undo
        // it.
        QCOMPARE(console.db->unpaddedColumn("SELECT NAME FROM T WHERE ID < 3 ORDER BY ID"), QStringList({"x", "y"}));
    }

    // "Journal" shows the journal screen, where the console's change is listed.
    void journalIsReachedFromTheConsole()
    {
        // The journal screen is built on the same context before the change, so its list can show
        // the entry the console writes.
        Console console;
        QVERIFY(console.open("embedded", sampleTable));
        console.keepJournal();
        TFrmJournal journalScreen(console.context);
        console.execute("DELETE FROM T WHERE ID = 3");
        QCOMPARE(console.button("CmdJournal")->text(), QString("Journal"));
        // Journal shows TFrmJournal, and its list holds the one committed DELETE.
        ui::click(console.button("CmdJournal"));
        QVERIFY(!console.context.shows.shown.empty());
        QCOMPARE(console.context.shows.shown.back().name, QString("TFrmJournal"));
        const QStringList listed = ui::find<TListBox>(&journalScreen, "LstEntries")->Items();
        QCOMPARE(listed.size(), 1);
        QVERIFY2(listed.first().endsWith("DELETE FROM T WHERE ID = 3"), qPrintable(listed.first()));
    }

    void rowsAffectedAreSaid_data()
    {
        // ending is what must follow the timing: a count of affected rows, singular for one, and
        // nothing for DDL.
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("ending");
        QTest::newRow("update of three") << "UPDATE T SET NAME = 'x'" << ", 3 rows affected";
        QTest::newRow("delete of one") << "DELETE FROM T WHERE ID = 1" << ", 1 row affected";
        QTest::newRow("update of none") << "UPDATE T SET NAME = 'x' WHERE ID < 0" << ", 0 rows affected";
        QTest::newRow("DDL changes no rows") << "CREATE TABLE U (A INTEGER)" << "";
    }
    void rowsAffectedAreSaid()
    {
        QFETCH(QString, statement);
        QFETCH(QString, ending);
        Console console;
        QVERIFY(console.open("embedded", sampleTable));
        console.execute(statement);
        QCOMPARE(console.context.sink.errors, QStringList());
        // The whole label must match: "Done in", a whole number of milliseconds, then the ending.
        const QRegularExpression said("^Done in \\d+ ms" + QRegularExpression::escape(ending) + "$");
        QVERIFY2(said.match(console.label()).hasMatch(), qPrintable(console.label()));
    }

    // The grid draws a long value cut; the viewer shows and copies it whole.
    void aLongValueIsReadWhole()
    {
        // piece is 16 * 64 = 1,024 characters plus CR LF, 1,026 in all; ten doublings give 1,024
        // copies, which is whole. The grid's display data for that cell stays under 5,000
        // characters.
        Console console;
        QVERIFY(console.open("embedded", {"CREATE TABLE L (ID INTEGER, TX BLOB SUB_TYPE TEXT)"}));
        const QString piece = QString("0123456789abcdef").repeated(64) + "\r\n";
        console.db->exec({"INSERT INTO L VALUES (1, '" + piece + "')"});
        for (int i = 0; i < 10; ++i) // 1,026 bytes doubled ten times: about 1 MB
            console.db->exec({"UPDATE L SET TX = TX || TX"});
        const QString whole = piece.repeated(1024);
        console.execute("SELECT ID, TX FROM L");
        QVERIFY(console.grid->model()->index(0, 1).data().toString().size() < 5000);

        // The cell's rectangle in the viewport gives the point to click.
        const QRect cell = console.grid->visualRect(console.grid->model()->index(0, 1));
        // The press that comes before a double click, then the double click.
        QTest::mouseClick(console.grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(console.grid->viewport(), Qt::LeftButton, {}, cell.center());
        // The double click shows the value viewer modally, as the one screen shown so far.
        QCOMPARE(console.context.shows.shown.size(), size_t(1));
        QCOMPARE(console.context.shows.shown.back().name, QString("TFrmCellValue"));
        QVERIFY(console.context.shows.shown.back().modal);
        auto *viewer = console.screen->findChild<Screen *>("TFrmCellValue");
        QVERIFY(viewer);
        // Each of the 1,024 CR LF pairs shows as one break, so the viewer's text is 1,024
        // characters shorter than whole.
        QCOMPARE(ui::find<TMemo>(viewer, "MmoValue")->toPlainText().size(), whole.size() - 1024); // CR LF shown as one break
        QVERIFY(ui::find<TMemo>(viewer, "MmoValue")->isReadOnly());
        // Copy puts the full value, CR LF pairs kept, on the context's clipboard.
        ui::click(ui::find<QPushButton>(viewer, "CmdCopy"));
        QCOMPARE(console.context.clip.text(), whole);
        viewer->close();

        // Enter on the current cell opens it too.
        console.grid->setCurrentIndex(console.grid->model()->index(0, 0));
        // Return on the current cell, the ID at (0, 0), opens the viewer again; the same viewer
        // object now shows 1.
        QTest::keyClick(console.grid, Qt::Key_Return);
        QCOMPARE(console.context.shows.shown.size(), size_t(2));
        QCOMPARE(ui::find<TMemo>(viewer, "MmoValue")->toPlainText(), QString("1"));
    }

    // Scripts run as isql runs them; the server is the judge of what stayed.
    void scriptsRunStatementByStatement_data()
    {
        // Each row gives where to run, the script, T's NAMEs afterwards, the start of the label,
        // lines the single error must hold, and the grid afterwards header first.
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("kept");       // the NAMEs in T afterwards
        QTest::addColumn<QString>("said");           // the strip's line, its start
        QTest::addColumn<QStringList>("reported");   // lines of the error shown; none when it ran through
        QTest::addColumn<QList<QStringList>>("grid"); // the grid afterwards, header first

        // SET TERM swaps the terminator, so the semicolons in the body and in the comment stay
        // inside the procedure. Only the CREATE, the INSERT and the SELECT count as statements,
        // which gives 3, and NAMES_OF returns 'a;b' before 'one'.
        const QString procedure =
            "SET TERM ^ ;\n"
            "CREATE PROCEDURE NAMES_OF RETURNS (N VARCHAR(20)) AS\n"
            "BEGIN\n"
            "  FOR SELECT NAME FROM T WHERE NAME > '' ORDER BY NAME INTO :N DO -- a ; in a comment\n"
            "    SUSPEND;\n"
            "END^\n"
            "SET TERM ; ^\n"
            "INSERT INTO T VALUES (4, 'a;b');\n"
            "SELECT N FROM NAMES_OF;\n";
        // The same script runs embedded and through a server; NULL and empty NAMEs read back as ''
        // through COALESCE.
        for (const QString where : {"embedded", "server"})
            QTest::newRow(qPrintable("SET TERM and a procedure body, " + where))
                << where << procedure << QStringList{"one", "", "", "a;b"} << "Done: 3 statements in "
                << QStringList{} << QList<QStringList>{{"N"}, {"a;b"}, {"one"}};
        // Semicolons inside comments, a string, a q'{...}' literal and a quoted identifier do not
        // end a statement, so the script holds 3 statements and the last one's header is ID;.
        QTest::newRow("comments and quoted semicolons")
            << "embedded"
            << "/* first; the insert */ INSERT INTO T VALUES (5, 'x;y'); -- and ; more\n"
               "INSERT INTO T VALUES (6, q'{it's; fine}');\n"
               "SELECT \"ID;\" FROM (SELECT ID AS \"ID;\" FROM T WHERE ID > 4) ORDER BY 1;"
            << QStringList{"one", "", "", "x;y", "it's; fine"} << "Done: 3 statements in "
            << QStringList{} << QList<QStringList>{{"ID;"}, {"5"}, {"6"}};
        QTest::newRow("a failing statement in the middle")
            << "embedded"
            << "INSERT INTO T VALUES (10, 'committed');\n"
               "COMMIT;\n"
               "INSERT INTO T VALUES (11, 'rolled back');\n"
               "CREATE TABLE U (A INTEGER);\n"
               "-- the next one fails\n"
               "INSERT INTO\n"
               "  NOSUCH VALUES (1);\n"
               "INSERT INTO T VALUES (12, 'not run');\n"
               "SELECT * FROM T;"
            << QStringList{"one", "", "", "committed"} << "Failed at statement 5 of 7 (line 6)"
            << QStringList{"Statement 5 of 7 (line 6) failed:", "Table unknown", "Committed: statements 1\u20132, 4.",
                           "Rolled back: statement 3.", "Not run: statements 6\u20137."}
            << QList<QStringList>{{"NAME"}, {"before"}};
        // SET AUTODDL OFF leaves the ALTER to the commit at the end; the expected error names
        // NAME, and both the insert and the ALTER are rolled back. SET AUTODDL is not counted.
        QTest::newRow("a failing commit of DDL at the end")
            << "server"
            << "SET AUTODDL OFF;\nINSERT INTO T VALUES (20, 'gone');\nALTER TABLE T ALTER NAME SET NOT NULL;"
            << QStringList{"one", "", ""} << "The closing commit failed"
            << QStringList{"Every statement ran, but committing their work at the end failed:", "NAME",
                           "Rolled back: statements 1\u20132."}
            << QList<QStringList>{{"NAME"}, {"before"}};
    }
    void scriptsRunStatementByStatement()
    {
        QFETCH(QString, where);
        QFETCH(QString, script);
        QFETCH(QStringList, kept);
        QFETCH(QString, said);
        QFETCH(QStringList, reported);
        QFETCH(QList<QStringList>, grid);
        Console console;
        if (!console.open(where, sampleTable))
            QSKIP("no loopback test server is running");
        // A two-column result first, then a one-column "before" result; a script that fails or
        // ends without a query leaves the grid on the latter.
        console.execute("SELECT NAME AS \"NAME\", 'x' AS X FROM T WHERE ID = 1");
        console.grid->results().showBlank(1, 2);
        console.execute("SELECT 'before' AS NAME FROM RDB$DATABASE");
        console.execute(script);
        QVERIFY2(console.label().startsWith(said), qPrintable(console.label()));
        if (reported.isEmpty()) {
            QCOMPARE(console.context.sink.errors, QStringList());
        } else {
            QCOMPARE(console.context.sink.errors.size(), 1);
            // The error text is split on CR LF; each reported piece must appear in exactly one
            // line.
            const QStringList lines = console.context.sink.errors.first().split("\r\n");
            for (const QString &line : reported)
                QVERIFY2(lines.filter(line).size() == 1, qPrintable(line + " not in:\n" + lines.join('\n')));
        }
        // COALESCE turns NULL into '', and unpaddedColumn trims, so the NAMEs compare as plain
        // strings.
        QCOMPARE(console.db->unpaddedColumn("SELECT COALESCE(NAME, '') FROM T ORDER BY ID"), kept);
        QCOMPARE(console.grid->RowCount(), grid.size());
        for (int r = 0; r < grid.size(); ++r)
            QCOMPARE(console.row(r), grid[r]);
        // Every script ends with no transaction of the console left open.
        QVERIFY(!console.screen->transactionOpen());
        QVERIFY(console.context.session.SessionConnection->activeTransaction() == nullptr);
    }

    // Stop between and inside statements: what was committed stays, the rest is undone or not run.
    void scriptStoppedHalfWay_data()
    {
        // The stopped script runs on both an embedded database and a server.
        QTest::addColumn<QString>("where");
        QTest::newRow("embedded") << "embedded";
        QTest::newRow("server") << "server";
    }
    void scriptStoppedHalfWay()
    {
        QFETCH(QString, where);
        Console console;
        if (!console.open(where, sampleTable))
            QSKIP("no loopback test server is running");
        console.keepJournal();
        console.start("INSERT INTO T VALUES (30, 'committed');\nCOMMIT;\nINSERT INTO T VALUES (31, 'undone');\n"
                      + endlessInserts + ";\nINSERT INTO T VALUES (32, 'not run');");
        // Execute is disabled while a script that changes data runs.
        QVERIFY(!console.button("CmdExecute")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(console.label().startsWith(QString::fromUtf8("Running statement 4 of 5 (line 4)\u2026")),
                                 10000);
        // Stop comes once the label shows statement 4 running.
        ui::click(console.button("CmdStop"));
        QTRY_VERIFY_WITH_TIMEOUT(!console.screen->loading(), 60000);
        // A stop is told through messages, not errors: 1 and 2 committed, 3 rolled back, 5 not
        // run.
        QCOMPARE(console.label(), QString("Stopped at statement 4 of 5 (line 4)"));
        QCOMPARE(console.context.sink.errors, QStringList());
        QCOMPARE(console.context.sink.messages.size(), 1);
        const QString report = console.context.sink.messages.first();
        QVERIFY2(report.contains("Committed: statements 1\u20132.\r\nRolled back: statement 3.\r\nNot run: statement 5."),
                 qPrintable(report));
        // Only ID 30 stays; ID = 100 would catch any row the endless insert left, and none may
        // remain.
        QCOMPARE(console.db->unpaddedColumn("SELECT NAME FROM T WHERE ID >= 30 OR ID = 100"), QStringList{"committed"});
        QCOMPARE(console.journaled(), QStringList{"INSERT INTO T VALUES (30, 'committed')"});
        QVERIFY(!console.screen->transactionOpen());
    }

    // A script typed into an open transaction leaves its work there for the user to end.
    void scriptInAnOpenTransactionLeavesItOpen()
    {
        // A script run inside a typed transaction leaves its work there; from outside the count
        // stays 3.
        Console console;
        QVERIFY(console.open("embedded", sampleTable));
        console.execute("SET TRANSACTION");
        console.execute("INSERT INTO T VALUES (40, 'a');\nINSERT INTO T VALUES (41, 'b');");
        QVERIFY2(console.label().startsWith("Done: 2 statements"), qPrintable(console.label()));
        QVERIFY(console.screen->transactionOpen());
        QCOMPARE(console.count(), QStringList{"3"});
        // The second SET TRANSACTION fails as statement 2 of 3; statement 1 stays in the open
        // transaction for the user to end, and statement 3 is not run.
        console.execute("DELETE FROM T WHERE ID = 1;\nSET TRANSACTION;\nDELETE FROM T;");
        QCOMPARE(console.context.sink.errors.size(), 1);
        const QString report = console.context.sink.errors.first();
        QVERIFY2(report.contains("Statement 2 of 3 (line 2) failed:\r\nA transaction is already open"), qPrintable(report));
        QVERIFY2(report.contains("In the open transaction, to COMMIT or ROLLBACK: statement 1.\r\nNot run: statement 3."),
                 qPrintable(report));
        QVERIFY(console.screen->transactionOpen());
        // The COMMIT keeps both inserts and the DELETE of ID 1: 3 + 2 - 1 = 4.
        console.execute("COMMIT");
        QCOMPARE(console.count(), QStringList{"4"});
    }

    // Refused with a reason before anything runs.
    void refusedStatementsRunNothing_data()
    {
        // reason is the start of the single error; inside a script it is prefixed by the line of
        // the statement at fault.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a parameter") << "DELETE FROM T WHERE ID = ?" << "The statement has a parameter (?)";
        QTest::newRow("a parameter in a script") << "DELETE FROM T;\nDELETE FROM T WHERE ID = ?;"
                                                 << "Line 2: The statement has a parameter (?)";
        QTest::newRow("create database") << "CREATE DATABASE 'localhost:/tmp/x.fdb' USER 'SYSDBA' PASSWORD 'x'"
                                         << "CREATE DATABASE does not run on an open connection";
        QTest::newRow("script without its last terminator") << "DELETE FROM T;\nDELETE FROM T WHERE ID = 1"
                                                            << "Line 2: the statement has no terminator (;)";
    }
    void refusedStatementsRunNothing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, reason);
        Console console;
        QVERIFY(console.open("embedded", sampleTable));
        console.execute(typed);
        QCOMPARE(console.context.sink.errors.size(), 1);
        QVERIFY2(console.context.sink.errors.first().startsWith(reason), qPrintable(console.context.sink.errors.first()));
        // T still holding three records shows that not even a script's first, valid DELETE ran.
        QCOMPARE(console.count(), QStringList{"3"});
        QVERIFY(!console.screen->loading());
    }

    // The plan as isql's SET PLANONLY prints it, and the statement is not run.
    void planIsTheServersWithoutRunning()
    {
        // The plans are checked against isql's own output for the same three statements on the
        // same database.
        Console console;
        if (!console.open("server", sampleTable + QStringList{"CREATE INDEX T_NAME ON T (NAME)"}))
            QSKIP("no loopback test server is running");
        const QStringList queries{"SELECT * FROM T WHERE NAME = 'one'", "SELECT * FROM T WHERE ID = 1",
                                  "DELETE FROM T WHERE NAME = 'one'"};
        QProcess isql;
        // The password through the environment, never on a command line.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ISC_USER", "SYSDBA");
        environment.insert("ISC_PASSWORD", console.db->password());
        isql.setProcessEnvironment(environment);
        isql.start("isql-fb", {"-q", console.db->host() + "/" + console.db->port() + ":" + console.db->path()});
        QVERIFY(isql.waitForStarted());
        isql.write(("SET PLANONLY ON;\n" + queries.join(";\n") + ";\n").toUtf8());
        isql.closeWriteChannel();
        QVERIFY(isql.waitForFinished(30000));
        // Empty lines are dropped, leaving one PLAN line per statement in order.
        const QStringList printed = QString::fromUtf8(isql.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(printed, QStringList({"PLAN (T INDEX (T_NAME))", "PLAN (T NATURAL)", "PLAN (T INDEX (T_NAME))"}));

        // The viewer is looked up once before any Plan click and reused for each plan, so it must
        // already exist as a child of the console.
        auto *viewer = console.screen->findChild<Screen *>("TFrmCellValue");
        for (int i = 0; i < queries.size(); ++i) {
            // The caret in the statement to plan, in a script of all three.
            console.memo->setPlainText(queries.join(";\n") + ";");
            QTextCursor caret = console.memo->textCursor();
            // The caret sits three characters into the i-th statement of the script, and Plan
            // shows the plan of the statement holding the caret.
            caret.setPosition(int(console.memo->toPlainText().indexOf(queries[i]) + 3));
            console.memo->setTextCursor(caret);
            ui::click(console.button("CmdPlan"));
            console.screen->finishLoad();
            QCOMPARE(console.context.sink.errors, QStringList());
            QCOMPARE(console.context.shows.shown.back().name, QString("TFrmCellValue"));
            QCOMPARE(ui::find<TMemo>(viewer, "MmoValue")->toPlainText(), printed[i]);
            QCOMPARE(viewer->windowTitle(), QString("Plan"));
        }
        // Planning the DELETE did not run it: T still has its three records.
        QCOMPARE(console.count(), QStringList{"3"});
        console.memo->setPlainText("CREATE TABLE V (A INTEGER)");
        ui::click(console.button("CmdPlan"));
        console.screen->finishLoad();
        // DDL has no plan: the label says so, and table V was not created.
        QCOMPARE(console.label(), QString("The server has no plan for this statement"));
        QVERIFY(console.db->column("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'V'").isEmpty());
    }

    // Every statement run is kept, recalled with Ctrl+Up and Ctrl+Down and
    // from the list after a restart; a password never reaches the file.
    void historySurvivesARestartWithoutPasswords()
    {
        // The Settings folder must exist for the history file to be written there.
        WorkingFolder folder;
        QVERIFY(QDir().mkpath("Settings"));
        Console console;
        if (!console.open("server", sampleTable))
            QSKIP("no loopback test server is running");
        console.execute("SELECT ID FROM T WHERE ID = 1");
        console.execute("CREATE USER HISTORY_USER PASSWORD 'Secret1'");
        // The test database drops the user, so the run leaves none behind.
        console.db->exec({"DROP USER HISTORY_USER"});
        console.execute("SELECT NAME\nFROM T WHERE ID = 1");
        QCOMPARE(console.context.sink.errors, QStringList());

        // Ctrl+Up walks from newest to oldest and stays on the oldest; Ctrl+Down walks back, and
        // past the newest the draft typed before returns.
        console.memo->setPlainText("draft");
        console.memo->setFocus();
        const QStringList walk{"SELECT NAME\nFROM T WHERE ID = 1", "CREATE USER HISTORY_USER PASSWORD '*******'",
                               "SELECT ID FROM T WHERE ID = 1", "SELECT ID FROM T WHERE ID = 1"};
        for (const QString &expected : walk) {
            QTest::keyClick(console.memo, Qt::Key_Up, Qt::ControlModifier);
            QCOMPARE(console.memo->toPlainText(), expected);
        }
        for (const QString &expected : {walk[1], walk[0], QString("draft")}) {
            QTest::keyClick(console.memo, Qt::Key_Down, Qt::ControlModifier);
            QCOMPARE(console.memo->toPlainText(), expected);
        }
        const QString file = "Settings/" + QFileInfo(StatementHistory::FileName).fileName();
        // The history file is readable and writable by its owner only, and the password never
        // reaches it.
        QCOMPARE(testfiles::modeOf(file), 0600);
        QVERIFY(!testfiles::readAll(file).contains("Secret1"));

        // The program starts again: the list holds the three, newest first.
        console.screen.reset();
        console.screen = std::make_unique<TFrmSQL>(console.context);
        console.memo = ui::find<TMemo>(console.screen.get(), "MmoSQL");
        console.screen->show();
        QStringList listed;
        // The history list is modal; the hook reads its items, picks the third, the oldest, and
        // clicks Use before the show returns.
        console.context.shows.onModal = [&](Screen &list) {
            auto *items = ui::find<TListBox>(&list, "LstHistory");
            listed = items->Items();
            items->setItemIndex(2);
            ui::click(ui::find<QPushButton>(&list, "CmdUse"));
        };
        ui::click(console.button("CmdHistory"));
        QCOMPARE(listed.size(), 3);
        // A line break is listed as ⏎ between blanks, and the password stays masked.
        QVERIFY2(listed[0].endsWith(QString::fromUtf8("SELECT NAME \u23ce FROM T WHERE ID = 1")), qPrintable(listed[0]));
        QVERIFY2(listed[1].endsWith("PASSWORD '*******'"), qPrintable(listed[1]));
        QCOMPARE(console.memo->toPlainText(), QString("SELECT ID FROM T WHERE ID = 1"));
    }

    // The grid's rows as CSV, read back: equal to the grid, NULL and empty told apart.
    void exportedRowsReadBackEqualToTheGrid()
    {
        // E holds NULL, empty text, a blank, a comma with quotes, a CR LF, non-ASCII text, then
        // IDs 6 to 20,000, for 20,000 records in all.
        Console console;
        QVERIFY(console.open("embedded", {"CREATE TABLE E (ID INTEGER, S VARCHAR(40), C CHAR(1))",
                                          "INSERT INTO E VALUES (1, NULL, NULL)", "INSERT INTO E VALUES (2, '', ' ')",
                                          "INSERT INTO E VALUES (3, 'a,b \"q\"', 'x')",
                                          "INSERT INTO E VALUES (4, 'one' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'two', 'y')",
                                          QString::fromUtf8("INSERT INTO E VALUES (5, 'grüße', 'z')"),
                                          "EXECUTE BLOCK AS DECLARE I INTEGER = 6; BEGIN WHILE (I <= 20000) DO BEGIN "
                                          "INSERT INTO E VALUES (:I, 'row ' || :I, 'r'); I = I + 1; END END"}));
        QVERIFY(!console.button("CmdExport")->isEnabled()); // nothing to export yet
        console.execute("SELECT ID, S AS \"S,1\", C FROM E ORDER BY ID");
        QTemporaryDir dir;
        const QString path = dir.filePath("rows.csv");
        // nextFile is what the file dialog answers; the export then runs while Execute is
        // disabled, and the test waits for it to come back on.
        console.context.dialogs.nextFile = path;
        ui::click(console.button("CmdExport"));
        QTRY_VERIFY_WITH_TIMEOUT(console.button("CmdExecute")->isEnabled(), 30000);
        QCOMPARE(console.context.sink.errors, QStringList());
        QCOMPARE(console.label(), QLocale().toString(20000) + " rows exported to rows.csv");

        const QList<QList<CsvField>> records = readCsv(testfiles::readAll(path));
        // The header plus 20,000 records.
        QCOMPARE(records.size(), 20001);
        for (int r = 0; r < records.size(); ++r) {
            QCOMPARE(records[r].size(), 3);
            for (int c = 0; c < 3; ++c) {
                const CsvField &field = records[r][c];
                // The grid shows one blank for NULL (an empty field) and empty text ("").
                QCOMPARE(field.text.isEmpty() ? QString(" ") : field.text, console.grid->Cells(c, r));
            }
        }
        QCOMPARE(records[0][1].text, QString("S,1"));
        // Record 1 is ID 1: its NULL S is written unquoted and empty, while record 2's empty text
        // is written quoted as "".
        QVERIFY(!records[1][1].quoted);                                          // NULL
        QVERIFY(records[2][1].quoted && records[2][1].text.isEmpty());           // ''
        QCOMPARE(records[2][2].text, QString(" "));                             // a blank
        QCOMPARE(records[4][1].text, QString("one\r\ntwo"));

        // Over a file that is there: asked first, and left alone unless told.
        console.context.questions.answer = false;
        ui::click(console.button("CmdExport"));
        QCOMPARE(console.context.questions.asked.size(), 1);
        QVERIFY(console.context.questions.asked.first().startsWith(path + " exists already."));
        QVERIFY(console.button("CmdExecute")->isEnabled());
        // Writing "kept" and declining again shows the file is not touched.
        testfiles::writeAll(path, "kept");
        ui::click(console.button("CmdExport"));
        QCOMPARE(testfiles::readAll(path), QByteArray("kept"));

        // A file that cannot be written is said, and nothing is left.
        console.context.dialogs.nextFile = dir.filePath("no such folder/rows.csv");
        ui::click(console.button("CmdExport"));
        QTRY_VERIFY_WITH_TIMEOUT(console.button("CmdExecute")->isEnabled(), 30000);
        QCOMPARE(console.context.sink.errors.size(), 1);
        QVERIFY2(console.context.sink.errors.first().startsWith("Cannot write"), qPrintable(console.context.sink.errors.first()));
        QVERIFY(console.button("CmdExport")->isEnabled());
    }

    // Keywords, strings and comments, a multi-line comment carried from line
    // to line and taken back when an edit closes it off.
    void statementBoxHighlightsKeywordsStringsAndComments()
    {
        Console console;
        QVERIFY(console.open("embedded", {}));
        console.memo->setPlainText("SELECT 'it''s -- no comment' AS s -- a comment\n"
                                   "FROM T /* opens\n"
                                   "still comment; SELECT\n"
                                   "closes */ WHERE x = q'{a\n"
                                   "b}' AND \"select\" = 1");
        const QList<std::tuple<int, int, QString>> expected{
            {0, 0, "keyword"}, {0, 8, "string"}, {0, 30, "keyword"}, {0, 38, "comment"}, {1, 0, "keyword"},
            {1, 5, "plain"},   {2, 0, "comment"}, {2, 16, "comment"}, {3, 2, "comment"}, {3, 10, "keyword"},
            {3, 22, "string"}, {4, 0, "string"},  {4, 4, "keyword"},  {4, 10, "plain"}};
        for (const auto &[line, column, kind] : expected)
            QVERIFY2(formatAt(console.memo, line, column) == kind,
                     qPrintable(QString("%1:%2 is %3").arg(line).arg(column).arg(formatAt(console.memo, line, column))));
        // "--" before "/*" ends the comment: the lines after it are code again.
        QTextCursor cursor(console.memo->document()->findBlockByNumber(1));
        cursor.insertText("--");
        QCOMPARE(formatAt(console.memo, 2, 16), QString("keyword"));
        QCOMPARE(formatAt(console.memo, 3, 0), QString("plain"));
        cursor.deleteChar();
        cursor.deletePreviousChar();
        QCOMPARE(formatAt(console.memo, 2, 16), QString("comment"));
    }

    void layoutPutsTheGridInTheLowerFortyPercent()
    {
        // Resized to 800 by 503: the image strip takes the top 25 pixels, the grid the lowest 201
        // (503 * 0.4 = 201.2), and the memo the 503 - 25 - 201 = 277 pixels between them.
        Console console;
        QVERIFY(console.open("embedded", {}));
        console.screen->resize(800, 503);
        QCOMPARE(console.grid->geometry(), QRect(0, 302, 800, 201));
        QCOMPARE(console.memo->geometry(), QRect(0, 25, 800, 277));
        QWidget *image = ui::find<QWidget>(console.screen.get(), "JvImg");
        QCOMPARE(image->width(), 800);
        QCOMPARE(image->height(), 25);
    }
};

// Runs every private slot of SqlConsoleTest, each with the rows of its _data slot where it has
// one.
QTEST_MAIN(SqlConsoleTest)
#include "tst_sqlconsole.moc"
