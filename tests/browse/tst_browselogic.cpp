// The browser's and the console's pure logic: statement reading, the
// statements handed over, the columnar store of results and its CSV text.
#include "browse/ConsoleStatement.h"
#include "browse/CsvText.h"
#include "browse/ResultExport.h"
#include "browse/ObjectStatements.h"
#include "browse/ResultStore.h"

#include <QtTest>

// Each slot with a _data twin is data-driven: QtTest calls the twin first and then runs the slot
// once per row, with each QFETCH name matching a column the twin added.
class BrowseLogicTest : public QObject {
    Q_OBJECT

private slots:
    // The rows show that leading and trailing blanks, tabs, CR, LF and other characters below the
    // blank are dropped, while line breaks inside the text stay. A no-break space is not dropped,
    // even at the start.
    void trimsEveryControlCharacterButKeepsOthers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("two blank lines before") << "\r\n\r\nselect 1" << "select 1";
        QTest::newRow("tabs and blanks after") << "UPDATE T SET X = 1 \t \n" << "UPDATE T SET X = 1";
        QTest::newRow("other control characters") << QString("\x01\x1f select a\x07") << "select a";
        QTest::newRow("inner line breaks kept") << " SELECT *\r\nFROM T " << "SELECT *\r\nFROM T";
        QTest::newRow("no-break space is no blank") << QString::fromUtf16(u"\u00a0select") << QString::fromUtf16(u"\u00a0select");
        // Text made only of blanks and line breaks trims to the empty string.
        QTest::newRow("only blanks") << " \r\n\t" << "";
    }
    void trimsEveryControlCharacterButKeepsOthers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, trimmed);
        QCOMPARE(console::trimStatement(typed), trimmed);
    }

    // A statement runs as a query when its first six characters, upper-cased, read SELECT, and for
    // no other reason.
    void onlyTheFirstSixCharactersDecideAQuery_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("query");
        QTest::newRow("lower case") << "select rdb$relation_id from RDB$DATABASE" << true;
        QTest::newRow("mixed case") << "Select 1 from rdb$database" << true;
        // Only the prefix is compared, so SELECTED still counts as a query.
        QTest::newRow("longer word") << "SELECTED" << true;
        // No leading text is skipped, so WITH, an opening parenthesis or a comment before SELECT
        // makes the statement a command.
        QTest::newRow("with clause") << "WITH X AS (SELECT 1 A FROM RDB$DATABASE) SELECT A FROM X" << false;
        QTest::newRow("parenthesised") << "(SELECT 1 FROM RDB$DATABASE)" << false;
        QTest::newRow("leading comment") << "/* q */ SELECT 1 FROM RDB$DATABASE" << false;
        QTest::newRow("update") << "UPDATE T SET X = 1" << false;
        // Five characters cannot hold the six-letter word, so the result is false.
        QTest::newRow("shorter than the word") << "SELEC" << false;
        QTest::newRow("only a-z upper-cased") << QString::fromUtf16(u"\u017felect 1") << false; // long s upper-cases to S
    }
    void onlyTheFirstSixCharactersDecideAQuery()
    {
        QFETCH(QString, statement);
        QFETCH(bool, query);
        QCOMPARE(console::runsAsQuery(statement), query);
    }

    // The kind column picks the builder in handedStatements. Trailing blanks of a name are dropped
    // and leading blanks kept. Table names are double-quoted for a leading blank, for ORDER, and
    // for a name with lower case, a blank and quotes. Procedure and trigger names go into a
    // single-quoted literal with each single quote doubled.
    void handedStatements_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("statement");
        QTest::newRow("table") << "TB" << "CUSTOMER" << "SELECT *\r\nFROM CUSTOMER";
        QTest::newRow("table name padded") << "TB" << "CUSTOMER   " << "SELECT *\r\nFROM CUSTOMER";
        QTest::newRow("table keeps a leading blank") << "TB" << " LEAD   " << "SELECT *\r\nFROM \" LEAD\"";
        QTest::newRow("table named by a reserved word") << "TB" << "ORDER" << "SELECT *\r\nFROM \"ORDER\"";
        // Each inner double quote is doubled and the whole name wrapped, so Order "Lines" becomes
        // "Order ""Lines""".
        QTest::newRow("table needing quotes") << "TB" << "Order \"Lines\""
                                              << "SELECT *\r\nFROM \"Order \"\"Lines\"\"\"";
        QTest::newRow("procedure with trailing blanks")
            << "SP" << "GET_TOTAL                      "
            << "SELECT RDB$PROCEDURE_SOURCE\r\nFROM RDB$PROCEDURES\r\nWHERE RDB$PROCEDURE_NAME='GET_TOTAL'";
        QTest::newRow("procedure keeps leading blanks")
            << "SP" << " P " << "SELECT RDB$PROCEDURE_SOURCE\r\nFROM RDB$PROCEDURES\r\nWHERE RDB$PROCEDURE_NAME=' P'";
        QTest::newRow("procedure with a quote")
            << "SP" << "O'BRIEN" << "SELECT RDB$PROCEDURE_SOURCE\r\nFROM RDB$PROCEDURES\r\nWHERE RDB$PROCEDURE_NAME='O''BRIEN'";
        // The trigger statement spells From in mixed case, and QCOMPARE is exact, so that spelling
        // is part of what is checked.
        QTest::newRow("trigger name padded")
            << "TR" << "RDB$TRIGGER_1   " << "SELECT RDB$TRIGGER_SOURCE\r\nFrom RDB$TRIGGERS\r\nWHERE RDB$TRIGGER_NAME='RDB$TRIGGER_1'";
        QTest::newRow("trigger keeps a leading blank")
            << "TR" << " LEAD_BU   " << "SELECT RDB$TRIGGER_SOURCE\r\nFrom RDB$TRIGGERS\r\nWHERE RDB$TRIGGER_NAME=' LEAD_BU'";
        QTest::newRow("trigger with a quote")
            << "TR" << "T'X" << "SELECT RDB$TRIGGER_SOURCE\r\nFrom RDB$TRIGGERS\r\nWHERE RDB$TRIGGER_NAME='T''X'";
    }
    void handedStatements()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QString, statement);
        // Any kind other than TB or SP falls to triggerStatement, so the TR rows reach it by
        // elimination.
        const QString built = kind == "TB"   ? objects::tableStatement(name)
                              : kind == "SP" ? objects::procedureStatement(name)
                                             : objects::triggerStatement(name);
        QCOMPARE(built, statement);
    }

    // Both list queries are fixed texts whose lines are joined by CRLF, like the handed
    // statements.
    void listQueries()
    {
        QCOMPARE(objects::procedureListQuery(), QString("SELECT RDB$PROCEDURE_NAME\r\nFROM RDB$PROCEDURES"));
        QCOMPARE(objects::triggerListQuery(), QString("SELECT RDB$TRIGGER_NAME\r\nFROM RDB$TRIGGERS"));
    }

    // Rows cross several blocks; every value comes back where it was put,
    // empty values as one blank.
    void storeKeepsEveryValueAcrossBlocks()
    {
        ResultStore store;
        // reset names the columns; the values of a row are appended to each column's buffer, and
        // endRow closes the row.
        store.reset({"ID", "NAME"});
        const int rows = 10000;
        for (int r = 0; r < rows; ++r) {
            store.valueBuffer(0).append(std::to_string(r));
            // Column 1 gets text only when r is not a multiple of 3, and then r % 50 x's. So r =
            // 50 appends an empty string and leaves the value empty as well.
            if (r % 3)
                store.valueBuffer(1).append(std::string(size_t(r % 50), 'x'));
            store.endRow();
        }
        QCOMPARE(store.rowCount(), int64_t(rows));
        QCOMPARE(store.columnName(1), std::string("NAME"));
        // The probes sit just around 4096 and 8192 and at the last row, where an error at a block
        // edge would show.
        for (int r : {0, 1, 4095, 4096, 4097, 8191, 8192, 9999}) {
            QCOMPARE(store.value(0, r), std::string_view(std::to_string(r)));
            // For example, r = 4097 gives 4097 % 3 = 2 and 4097 % 50 = 47, so 47 x's. r = 9999 is
            // a multiple of 3, so one blank.
            const std::string expected = r % 3 && r % 50 ? std::string(size_t(r % 50), 'x') : std::string(" ");
            QCOMPARE(std::string(store.value(1, r)), expected);
        }
        // A row one past the end, or a column that does not exist, reads as an empty view.
        QVERIFY(store.value(0, rows).empty());
        QVERIFY(store.value(2, 0).empty());
    }

    // NULL, empty and a value of one blank all show as one blank; the store
    // tells them apart, across blocks and through batches handed over.
    void storeTellsNullAndEmptyFromABlank()
    {
        // The reader store fills rows and gives them up in batches with takeRows; shown collects
        // the batches with append, in order.
        ResultStore reader;
        reader.reset({"V"});
        ResultStore shown;
        shown.reset({"V"});
        const int rows = 9000; // past two blocks, handed over in three batches
        for (int r = 0; r < rows; ++r) {
            // Rows cycle on r % 3: 0 is set NULL, 1 appends nothing (empty), and 2 appends one
            // blank when r is odd and text when r is even, e.g. r = 5 gives a blank and r = 2
            // gives text.
            if (r % 3 == 0)
                reader.setNull(0);
            else if (r % 3 == 2)
                reader.valueBuffer(0).append(r % 2 ? " " : "text");
            reader.endRow();
            // Two batches are taken partway through and the rest after the loop, so shown receives
            // three and must keep both the row order and the marks.
            if (r == 100 || r == 5000)
                shown.append(reader.takeRows());
        }
        shown.append(reader.takeRows());
        QCOMPARE(shown.rowCount(), int64_t(rows));
        using Mark = ResultStore::Mark;
        for (int r : {0, 1, 2, 5, 100, 101, 4095, 4096, 5000, 5001, 8999}) {
            // value gives one blank for NULL, empty and a typed blank alike, so only mark tells
            // them apart. For example, r = 4096 has 4096 % 3 = 1 and is Empty, while r = 5 is Text
            // whose value is a blank.
            const Mark expected = r % 3 == 0 ? Mark::Null : r % 3 == 1 ? Mark::Empty : Mark::Text;
            QCOMPARE(shown.mark(0, r), expected);
            QCOMPARE(std::string(shown.value(0, r)), r % 3 != 2 || r % 2 ? std::string(" ") : std::string("text"));
        }
    }

    // The mark travels as an int and is cast back to ResultStore::Mark; the rows pass 0 for
    // ordinary values.
    void csvFields_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("mark");
        QTest::addColumn<QByteArray>("field");
        QTest::newRow("plain") << QByteArray("abc") << 0 << QByteArray("abc");
        // NULL writes nothing, an empty value writes a quoted empty field, and a real blank writes
        // a bare blank. This keeps the three marks apart in the CSV, though each stored value is
        // one blank.
        QTest::newRow("NULL is empty") << QByteArray(" ") << int(ResultStore::Mark::Null) << QByteArray("");
        QTest::newRow("empty text is quoted empty") << QByteArray(" ") << int(ResultStore::Mark::Empty) << QByteArray("\"\"");
        QTest::newRow("one blank stays") << QByteArray(" ") << 0 << QByteArray(" ");
        // A comma, a quote or a line break makes the field quoted. Inner quotes are doubled, and
        // CR and LF stay inside the quotes as they are.
        QTest::newRow("comma") << QByteArray("a,b") << 0 << QByteArray("\"a,b\"");
        QTest::newRow("quotes doubled") << QByteArray("say \"hi\"") << 0 << QByteArray("\"say \"\"hi\"\"\"");
        QTest::newRow("line breaks kept inside quotes") << QByteArray("a\r\nb\nc") << 0 << QByteArray("\"a\r\nb\nc\"");
        // Valid UTF-8 is copied byte for byte. A byte that cannot be UTF-8 is replaced by the
        // three bytes shown, and the bytes around it stay unchanged.
        QTest::newRow("UTF-8 as it is") << QByteArray("gr\xc3\xb6\xc3\x9f" "e") << 0 << QByteArray("gr\xc3\xb6\xc3\x9f" "e");
        QTest::newRow("bytes that are no UTF-8") << QByteArray("A\xff" "B") << 0 << QByteArray("A\xef\xbf\xbd" "B");
    }
    void csvFields()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, mark);
        QFETCH(QByteArray, field);
        std::string out;
        // appendField appends to out, and out starts empty, so the result is the field alone.
        csv::appendField(out, std::string_view(value.constData(), size_t(value.size())), ResultStore::Mark(mark));
        QCOMPARE(QByteArray::fromStdString(out), field);
    }

    // Stopped while it writes, the export leaves no file behind.
    void exportCancelledLeavesNoFile()
    {
        ResultStore store;
        store.reset({"A", "B"});
        // Two million rows make the write long enough that a cancel right after start usually
        // lands before the end; when it does not, the test skips.
        for (int r = 0; r < 2000000; ++r) {
            store.valueBuffer(0).append(std::to_string(r));
            store.valueBuffer(1).append("some text, quoted");
            store.endRow();
        }
        QTemporaryDir dir;
        const QString path = dir.filePath("rows.csv");
        ResultExport exporter;
        // No event loop runs between cancel and the check, so finished must already have been
        // emitted once by the time cancel returns.
        QSignalSpy finished(&exporter, &ResultExport::finished);
        exporter.start(store, path);
        exporter.cancel();
        QCOMPARE(finished.size(), 1);
        // ok means every row was written before the stop took hold, and the checks below need an
        // export that was stopped.
        if (exporter.outcome().ok)
            QSKIP("the export ended before it could be stopped");
        QVERIFY(exporter.outcome().cancelled);
        QVERIFY(exporter.rowsWritten() < store.rowCount());
        // QDir::Hidden is included so that a hidden partial file would also fail the check.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void storeDropsAHalfAppendedRow()
    {
        ResultStore store;
        store.reset({"A", "B"});
        store.valueBuffer(0).append("kept");
        store.valueBuffer(1).append("too");
        store.endRow();
        store.valueBuffer(0).append("lost");
        // discardRow drops what was appended since the last endRow (here "lost" in column 0), so
        // the next row starts clean and the count stays two.
        store.discardRow();
        store.valueBuffer(0).append("next");
        store.valueBuffer(1).append("row");
        store.endRow();
        QCOMPARE(store.rowCount(), int64_t(2));
        QCOMPARE(store.value(0, 0), std::string_view("kept"));
        QCOMPARE(store.value(0, 1), std::string_view("next"));
        QCOMPARE(store.value(1, 1), std::string_view("row"));
    }

    // Memory: the text, offsets and little else, even for narrow values.
    void storeHoldsLittleBeyondItsText()
    {
        ResultStore store;
        store.reset({"C"});
        for (int r = 0; r < 100000; ++r) {
            // Each value is 40 bytes and there are 100000 of them, 4,000,000 text bytes in all.
            // heldBytes must stay below 5,000,000, a quarter over the text.
            store.valueBuffer(0).append("0123456789012345678901234567890123456789");
            store.endRow();
        }
        QVERIFY2(store.heldBytes() < store.textBytes() * 5 / 4,
                 qPrintable(QString("%1 held for %2").arg(store.heldBytes()).arg(store.textBytes())));
    }

    void storeWithoutColumnsCountsRows()
    {
        ResultStore store;
        store.reset({});
        // With no columns, endRow still counts rows, and reading any column gives an empty view.
        store.endRow();
        store.endRow();
        QCOMPARE(store.columnCount(), 0);
        QCOMPARE(store.rowCount(), int64_t(2));
        QVERIFY(store.value(0, 0).empty());
    }
};

// Builds a main that runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(BrowseLogicTest)
#include "tst_browselogic.moc"
