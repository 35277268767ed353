// The helpers every screen shares: selections, masks, a table's columns.
#include "kit/MaskPassword.h"
#include "kit/ui/TListBox.h"
#include "session/DbError.h"
#include "session/Session.h"
#include "session/ui/CRTbl.h"
#include "tests/support/Scripted.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UiDriver.h"

#include <QtTest>

// Each slot exercises one shared helper against a real widget or a test database, with a
// TestContext that collects the messages the user would see.
class SessionHelpersTest : public QObject {
    Q_OBJECT

private slots:
    // Rows are clicked in the order given, 3 then 1, yet the expected result is B then D, so
    // GetSelectedLst follows list order, not click order.
    void selectedItemsInListOrder_data()
    {
        QTest::addColumn<bool>("multi");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("items 2 and 4 of 5") << true << QList<int>{3, 1} << QStringList{"B", "D"};
        QTest::newRow("nothing selected") << true << QList<int>{} << QStringList{};
        // With multi-select off, the expected list is empty even though an item was clicked, so
        // GetSelectedLst gives nothing for a single-selection list.
        QTest::newRow("single selection gives nothing") << false << QList<int>{2} << QStringList{};
    }
    void selectedItemsInListOrder()
    {
        QFETCH(bool, multi);
        QFETCH(QList<int>, rows);
        QFETCH(QStringList, expected);
        TListBox list;
        list.setItems({"A", "B", "C", "D", "E"});
        list.setMultiSelect(multi);
        // The list is sized and shown so that clickItem has visible rows to hit.
        list.resize(100, 200);
        list.show();
        for (int row : rows)
            ui::clickItem(&list, row);
        QCOMPARE(CRTbl::GetSelectedLst(&list), expected);
    }

    void maskPasswordOneStarPerCharacter_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("mask");
        QTest::newRow("three characters") << "abc" << "***";
        QTest::newRow("empty") << "" << "";
        // After é comes a four-byte UTF-8 sequence that, as the row name says, is one code point
        // beyond the basic plane and takes two UTF-16 units. Expecting two stars means
        // MaskPassword counts code points, not QString length.
        QTest::newRow("beyond the basic plane counts once") << QString::fromUtf8("é\xF0\x9D\x84\x9E") << "**";
    }
    void maskPasswordOneStarPerCharacter()
    {
        QFETCH(QString, password);
        QFETCH(QString, mask);
        QCOMPARE(MaskPassword(password), mask);
    }

    void fieldsForTableInColumnOrder()
    {
        // The columns are declared Z, A, M so that an alphabetically sorted result would fail the
        // comparison.
        auto db = TestDatabase::embedded({"CREATE TABLE T (Z INTEGER, A VARCHAR(5), M DATE)"});
        TestContext context;
        db->configure(context.session.makeConnection());
        context.session.connection().Open();
        QCOMPARE(CRTbl(context).FieldsForTable("T"), QStringList({"Z", "A", "M"}));
        QVERIFY(context.sink.messages.isEmpty());
    }

    // The connection is configured but never opened, so FieldsForTable has to open it itself.
    void fieldsForTableReopensAClosedConnectionWithItsOwnParameters()
    {
        auto db = TestDatabase::server({"CREATE TABLE T (A INTEGER, B INTEGER)"});
        // When there is no loopback server, the test is skipped rather than failed.
        if (!db->isValid())
            QSKIP("no loopback test server is running");
        TestContext context;
        db->configure(context.session.makeConnection());
        TSQLConnection *before = context.session.SessionConnection.get();
        QCOMPARE(CRTbl(context).FieldsForTable("T"), QStringList({"A", "B"}));
        // Pointer equality shows the same connection object was reopened, not replaced by a new
        // one.
        QCOMPARE(context.session.SessionConnection.get(), before);
        QVERIFY(context.session.SessionConnection->Connected());
        // The hostname parameter still equals the test database's host, so the reopen used the
        // parameters that configure set.
        QCOMPARE(context.session.SessionConnection->Params.value("hostname"), db->host());
        QVERIFY(context.sink.messages.isEmpty());
    }

    void fieldsForTableWithoutAUsableConnectionFails_data()
    {
        QTest::addColumn<bool>("objectMade");
        // Only Open Connection makes the object: a failed lookup leaves none behind.
        QTest::newRow("no connection object yet") << false;
        QTest::newRow("object made but never configured") << true;
    }
    void fieldsForTableWithoutAUsableConnectionFails()
    {
        QFETCH(bool, objectMade);
        TestContext context;
        if (objectMade)
            context.session.makeConnection();
        // Both rows must throw DbError and post exactly the one message compared below.
        QVERIFY_THROWS_EXCEPTION(DbError, CRTbl(context).FieldsForTable("T"));
        QCOMPARE(context.sink.messages, QStringList{"Connection is unable to connect"});
        // The session's connection pointer is null exactly when the row made no object, so a
        // failing lookup does not create one.
        QCOMPARE(bool(context.session.SessionConnection), objectMade);
    }
};

QTEST_MAIN(SessionHelpersTest)
#include "tst_sessionhelpers.moc"
