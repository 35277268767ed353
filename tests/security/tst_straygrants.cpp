// Grants that point nowhere, over the loopback test server: users dropped
// without revoking, a mistyped grantee, roles nobody holds and the grants to
// PUBLIC are listed with their REVOKEs, and running the REVOKEs of the
// dropped users' grants takes back those grants and nothing else.
#include "journal/ChangeJournal.h"
#include "security/PermissionCatalogReader.h"
#include "security/StrayGrants.h"
#include "session/SqlText.h"
#include "tests/support/ServerUsers.h"
#include "tests/support/TestDatabase.h"

#include <QtTest>

namespace {

// Password for every user that init creates, and for the connections made as m_keep.
const QString Password = QStringLiteral("pw");

// Joins the finding's text, grantee, object and REVOKE with " | ", which is the form of the
// expected list in reportListsWhatPointsNowhere; a line with an empty object and REVOKE, like the
// one for R_EMPTY, comes out ending in " |  | ".
QString lineText(const StrayGrant &line)
{
    return findingText(line.finding) + " | " + line.grantee + " | " + line.what + " | " + line.revoke;
}

// Keeps the report's own order, so the QCOMPARE against the expected list checks the order of the
// lines as well as their text.
QStringList lineTexts(const StrayGrantReport &report)
{
    QStringList texts;
    for (const StrayGrant &line : report.lines)
        texts << lineText(line);
    return texts;
}

// Every privilege row but SYSDBA's own, as "grantee type privilege object.field grantor".
QStringList privilegeRows(const TestDatabase &db)
{
    // Each row reads grantee, user type, privilege letter, object with ".field" only for a column
    // grant (COALESCE drops the dot when RDB$FIELD_NAME is null) and grantor, or "-" when there is
    // none; for example, the UPDATE (V) grant to m_gone gives "<m_gone> 8 U T.V <grantor>".
    QStringList rows = db.unpaddedColumn(
        "SELECT TRIM(TRAILING FROM RDB$USER) || ' ' || RDB$USER_TYPE || ' ' || TRIM(RDB$PRIVILEGE) || ' ' "
        "|| TRIM(TRAILING FROM RDB$RELATION_NAME) || COALESCE('.' || TRIM(TRAILING FROM RDB$FIELD_NAME), '') "
        "|| ' ' || COALESCE(TRIM(TRAILING FROM RDB$GRANTOR), '-') FROM RDB$USER_PRIVILEGES WHERE RDB$USER <> 'SYSDBA'");
    // Sorted so that before/after comparisons do not depend on the order the catalog returns rows
    // in.
    rows.sort();
    return rows;
}

}

// Every test function gets a fresh server database from init and gives it up in cleanup, so no
// test sees another's revokes.
class StrayGrantsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // Built on *m_db, so it must be released before m_db is.
    std::unique_ptr<ServerUsers> m_users;
    // The names createAs returned; the tests use these rather than the literals asked for.
    QString m_keep, m_gone, m_lowGone;

private slots:
    // Runs before each test: m_keep stays, m_gone and m_lowGone get grants and are then dropped,
    // NOSUCH_TYPO never exists, R_IDLE has a grant but no holder, R_EMPTY has nothing, and
    // R_GHOSTONLY is held only by a dropped user.
    void init()
    {
        if (!TestDatabase::serverAvailable())
            QSKIP("needs the loopback test server");
        m_db = TestDatabase::server({
            "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V INTEGER)",
            "CREATE TABLE \"low t\" (ID INTEGER, \"v x\" INTEGER)",
            "CREATE PROCEDURE PROC_P AS BEGIN END",
            "CREATE SEQUENCE SEQ_S",
            "CREATE EXCEPTION EXC_E 'e'",
            "CREATE ROLE R_USED",
            "CREATE ROLE R_IDLE",
            "CREATE ROLE R_EMPTY",
            "CREATE ROLE R_GHOSTONLY",
        });
        m_users = std::make_unique<ServerUsers>(*m_db);
        m_keep = m_users->createAs("EP_KEEP", Password);
        m_gone = m_users->createAs("EP_GONE", Password);
        m_lowGone = m_users->createAs("ep gone", Password);
        // sqlIdentifier quotes the name with a blank and lower case, so grants to m_lowGone and
        // the report show it between double quotes.
        const QString keep = sqlIdentifier(m_keep), gone = sqlIdentifier(m_gone), lowGone = sqlIdentifier(m_lowGone);
        m_db->exec({
            "GRANT SELECT ON T TO " + keep + " WITH GRANT OPTION",
            "GRANT R_USED TO " + keep,
            "GRANT UPDATE ON T TO " + gone,
            "GRANT UPDATE (V) ON T TO " + gone,
            "GRANT R_GHOSTONLY TO " + gone,
            "GRANT EXECUTE ON PROCEDURE PROC_P TO " + gone,
            "GRANT USAGE ON SEQUENCE SEQ_S TO " + gone,
            "GRANT USAGE ON EXCEPTION EXC_E TO " + gone,
            "GRANT INSERT, UPDATE (\"v x\") ON \"low t\" TO " + lowGone,
            "GRANT DELETE ON T TO NOSUCH_TYPO",
            "GRANT SELECT ON T TO R_IDLE",
            "GRANT SELECT ON \"low t\" TO PUBLIC",
            "GRANT R_USED TO PUBLIC",
        });
        // A grant made by another user than the one who will revoke it.
        m_db->connectAs(m_keep, Password)->ExecuteDirect("GRANT SELECT ON T TO " + gone);
        // The drops leave every grant above in the catalog; those grants are what the report
        // finds.
        m_users->drop(m_gone);
        m_users->drop(m_lowGone);
    }

    // m_users holds a reference to *m_db, so it is reset first.
    void cleanup()
    {
        m_users.reset();
        m_db.reset();
    }

    // m_keep's grants are absent because m_keep still exists, and R_USED is absent from "role
    // nobody holds" because m_keep holds it; the SELECT made over m_keep's connection needs
    // GRANTED BY to be revoked.
    void reportListsWhatPointsNowhere()
    {
        const StrayGrantReport report = findStrayGrants(readPermissionCatalog(*m_db->connect()));
        // usersChecked is true here because this connection sees every user.
        QVERIFY(report.usersChecked);
        const QString gone = m_gone, low = "\"" + m_lowGone + "\"";
        QCOMPARE(lineTexts(report), QStringList({
            "grantee not found | USER " + gone + " | USAGE ON EXCEPTION EXC_E | REVOKE USAGE ON EXCEPTION EXC_E FROM USER " + gone,
            "grantee not found | USER " + gone + " | EXECUTE ON PROCEDURE PROC_P | REVOKE EXECUTE ON PROCEDURE PROC_P FROM USER " + gone,
            "role granted to a name not found | USER " + gone + " | R_GHOSTONLY | REVOKE R_GHOSTONLY FROM USER " + gone,
            "grantee not found | USER " + gone + " | USAGE ON SEQUENCE SEQ_S | REVOKE USAGE ON SEQUENCE SEQ_S FROM USER " + gone,
            "grantee not found | USER " + gone + " | SELECT ON T | REVOKE SELECT ON T FROM USER " + gone + " GRANTED BY " + m_keep,
            "grantee not found | USER " + gone + " | UPDATE ON T | REVOKE UPDATE ON T FROM USER " + gone,
            "grantee not found | USER " + gone + " | UPDATE (V) ON T | REVOKE UPDATE (V) ON T FROM USER " + gone,
            "grantee not found | USER NOSUCH_TYPO | DELETE ON T | REVOKE DELETE ON T FROM USER NOSUCH_TYPO",
            "grantee not found | USER " + low + " | INSERT ON \"low t\" | REVOKE INSERT ON \"low t\" FROM USER " + low,
            "grantee not found | USER " + low + " | UPDATE (\"v x\") ON \"low t\" | REVOKE UPDATE (\"v x\") ON \"low t\" FROM USER " + low,
            "role nobody holds | ROLE R_EMPTY |  | ",
            "role nobody holds | ROLE R_GHOSTONLY |  | ",
            "role nobody holds | ROLE R_IDLE | SELECT ON T | REVOKE SELECT ON T FROM ROLE R_IDLE",
            "granted to PUBLIC | PUBLIC | R_USED | REVOKE R_USED FROM PUBLIC",
            "granted to PUBLIC | PUBLIC | SELECT ON \"low t\" | REVOKE SELECT ON \"low t\" FROM PUBLIC",
        }));
    }

    // The two findings pick ten lines: nine grants to unknown grantees and R_GHOSTONLY granted to
    // m_gone.
    void revokesTakeBackTheDroppedUsersGrantsOnly()
    {
        const StrayGrantReport report = findStrayGrants(readPermissionCatalog(*m_db->connect()));
        QList<int> picked;
        QStringList expectedGone;
        for (int i = 0; i < int(report.lines.size()); ++i) {
            const StrayGrant &line = report.lines[size_t(i)];
            if (line.finding == StrayGrant::Finding::UnknownGrantee
                || line.finding == StrayGrant::Finding::UnknownRoleHolder) {
                picked << i;
            }
        }
        const QStringList statements = pickedRevokes(report, picked);
        // The column grant goes with the whole-table UPDATE: no statement of its own.
        QVERIFY(!statements.contains("REVOKE UPDATE (V) ON T FROM USER " + m_gone + ";"));
        // Nine statements for ten lines, since the UPDATE (V) line gets no statement of its own.
        QCOMPARE(statements.size(), picked.size() - 1);

        const QStringList before = privilegeRows(*m_db);
        runJournaledInOneTransaction(nullptr, *m_db->connect(), "TFrmStrayGrants", statements);
        const QStringList after = privilegeRows(*m_db);

        QStringList kept = before;
        // Drops every row of the three missing grantees: seven for m_gone, two for m_lowGone and
        // one for NOSUCH_TYPO, which makes ten.
        kept.removeIf([&](const QString &row) {
            return row.startsWith(m_gone + " ") || row.startsWith(m_lowGone + " ") || row.startsWith("NOSUCH_TYPO ");
        });
        // One catalog row per picked line, so the REVOKEs must remove exactly those rows.
        QCOMPARE(before.size() - kept.size(), picked.size());
        QCOMPARE(after, kept);
        // The role and PUBLIC findings are untouched, so the new report is shorter by exactly the
        // picked lines.
        QVERIFY(findStrayGrants(readPermissionCatalog(*m_db->connect())).lines.size() == report.lines.size() - picked.size());
    }

    void aFailingRevokeTakesBackNothing()
    {
        const QStringList before = privilegeRows(*m_db);
        // The first REVOKE can run, but the second names a table that does not exist and throws.
        QVERIFY_THROWS_EXCEPTION(std::exception, runJournaledInOneTransaction(nullptr, *m_db->connect(), "TFrmStrayGrants", {
            "REVOKE DELETE ON T FROM USER NOSUCH_TYPO",
            "REVOKE SELECT ON NO_SUCH_TABLE FROM PUBLIC",
        }));
        // Unchanged rows show that the first REVOKE was undone along with the failed one.
        QCOMPARE(privilegeRows(*m_db), before);
    }

    void usersUnseenAreNotJudged()
    {
        // Not an administrator: the server shows him his own row of SEC$USERS only.
        const PermissionCatalog catalog = readPermissionCatalog(*m_db->connectAs(m_keep, Password));
        // Without the full user list, no grant can be judged to point at a missing user.
        QVERIFY(!catalog.allUsersVisible);
        QCOMPARE(catalog.users, QStringList{m_keep});
        const StrayGrantReport report = findStrayGrants(catalog);
        QVERIFY(!report.usersChecked);
        // With users unchecked, the only user-type (8) grantee that may still be listed is PUBLIC.
        for (const StrayGrant &line : report.lines)
            QVERIFY2(line.grant.granteeType != 8 || line.grant.grantee == "PUBLIC", qPrintable(lineText(line)));
        // R_GHOSTONLY is granted to a name he cannot judge, so it may be held.
        QVERIFY(std::none_of(report.lines.begin(), report.lines.end(),
                             [](const StrayGrant &line) { return line.grantee == "ROLE R_GHOSTONLY"; }));
    }
};

QTEST_GUILESS_MAIN(StrayGrantsTest)
#include "tst_straygrants.moc"
