// Who may do what, judged by the server: users log in over the loopback test
// server, with and without each role, and try every privilege on every table
// and view inside a transaction that is rolled back. What the catalogue
// reading computes must match what the server allowed, cell by cell.
#include "security/EffectivePermissions.h"
#include "security/PermissionCatalogReader.h"
#include "session/DbError.h"
#include "session/SqlText.h"
#include "session/TSQLQuery.h"
#include "session/ServerAddress.h"
#include "session/TTransaction.h"
#include "tests/support/ServerUsers.h"
#include "tests/support/TestDatabase.h"

#include <QtTest>

namespace {

const QString Password = QStringLiteral("pw");
// The grantee of the grant-option probes: any name is accepted.
const QString ProbeGrantee = QStringLiteral("KPROBE_NOBODY");

// The server's answers and ours are lines like "T_PLAIN UPDATE (V)" (held)
// and "T_PLAIN UPDATE (V) +grant" (may be passed on), for the cells held.
// UPDATE and REFERENCES are asked column by column; REFERENCES only of a
// column that is a key on its own (the server looks for the key before it
// looks at privileges) and never of a view (a foreign key to one is refused
// before that).
struct Targets {
    QHash<QString, QStringList> columns;
    QHash<QString, QStringList> keys;

    QStringList of(const CatalogRelation &relation, Privilege privilege) const
    {
        if (privilege == Privilege::Update)
            return columns.value(relation.name);
        if (privilege == Privilege::References)
            return relation.view ? QStringList() : keys.value(relation.name);
        return {QString()};
    }
};

QHash<QString, QStringList> readPairs(TSQLConnection &connection, const QString &sql)
{
    QHash<QString, QStringList> pairs;
    TSQLQuery query(&connection);
    query.SQL = sql;
    for (query.Open(); !query.Eof(); query.Next())
        pairs[unpaddedName(query.Fields(0).AsString())] << unpaddedName(query.Fields(1).AsString());
    return pairs;
}

Targets readTargets(TSQLConnection &connection)
{
    return {readPairs(connection, "SELECT F.RDB$RELATION_NAME, F.RDB$FIELD_NAME FROM RDB$RELATION_FIELDS F "
                          "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = F.RDB$RELATION_NAME "
                          "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 "
                          "ORDER BY F.RDB$RELATION_NAME, F.RDB$FIELD_POSITION"),
            readPairs(connection, "SELECT C.RDB$RELATION_NAME, S.RDB$FIELD_NAME FROM RDB$RELATION_CONSTRAINTS C "
                          "JOIN RDB$INDICES I ON I.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                          "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                          "WHERE C.RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'UNIQUE') AND I.RDB$SEGMENT_COUNT = 1")};
}

QString answer(const QString &relation, Privilege privilege, const QString &column, bool grant)
{
    QString line = relation + ' ' + privilegeWord(privilege);
    if (!column.isEmpty())
        line += " (" + column + ")";
    return grant ? line + " +grant" : line;
}

QStringList computedAnswers(const PermissionCatalog &catalog, const Targets &targets, const QString &user,
                            const QString &role)
{
    QStringList lines;
    const std::vector<PermissionRow> rows = permissionsOfUser(catalog, user, role);
    for (size_t r = 0; r < rows.size(); ++r) {
        const CatalogRelation &relation = catalog.relations[r];
        for (size_t p = 0; p < AllPrivileges.size(); ++p) {
            const Privilege privilege = AllPrivileges[p];
            const PermissionCell &cell = rows[r].cells[p];
            for (const QString &column : targets.of(relation, privilege)) {
                if (column.isEmpty() ? cell.held.any() : cell.held.covers(column))
                    lines << answer(relation.name, privilege, column, false);
                if (column.isEmpty() ? cell.passable.any() : cell.passable.covers(column))
                    lines << answer(relation.name, privilege, column, true);
            }
        }
    }
    lines.sort();
    return lines;
}

// Asks the server by running statements that change nothing, each in a
// transaction of its own that is rolled back.
class ServerJudge {
public:
    ServerJudge(TSQLConnection &connection, const QString &ownTable) : m_connection(connection), m_ownTable(ownTable) {}

    // Probes that failed for a reason of the test's own making.
    int unexpected = 0;

    bool holds(const QString &relation, Privilege privilege, const QString &column)
    {
        const QString target = sqlIdentifier(relation);
        switch (privilege) {
        case Privilege::Select: return allowed("SELECT COUNT(*) FROM " + target + " WHERE 1 = 0", true);
        case Privilege::Insert: return allowed("INSERT INTO " + target + " DEFAULT VALUES", false);
        case Privilege::Delete: return allowed("DELETE FROM " + target + " WHERE 1 = 0", false);
        case Privilege::Update:
            return allowed("UPDATE " + target + " SET " + sqlIdentifier(column) + " = NULL WHERE 1 = 0", false);
        case Privilege::References:
            return allowed("ALTER TABLE " + sqlIdentifier(m_ownTable) + " ADD KPROBE_REF INTEGER REFERENCES " + target
                               + " (" + sqlIdentifier(column) + ")",
                           false);
        }
        return false;
    }

    bool mayPassOn(const QString &relation, Privilege privilege, const QString &column)
    {
        const QString columnPart = column.isEmpty() ? QString() : " (" + sqlIdentifier(column) + ")";
        return run("GRANT " + privilegeWord(privilege) + columnPart + " ON " + sqlIdentifier(relation) + " TO "
                       + ProbeGrantee,
                   false, QStringLiteral("GRANT failed"));
    }

private:
    // Whether the server let the statement past its privilege checks; a
    // failure for any other reason than those it may meet after them is the test's own.
    bool allowed(const QString &sql, bool select)
    {
        return run(sql, select, QStringLiteral("no permission for"));
    }
    bool run(const QString &sql, bool select, const QString &refusal)
    {
        static const QStringList afterTheChecks = {"validation error", "could not find UNIQUE or PRIMARY KEY"};
        auto transaction = m_connection.BeginTransaction();
        bool ok = true;
        try {
            TSQLQuery query(&m_connection);
            query.SQL = sql;
            select ? query.Open() : query.ExecSQL();
        } catch (const DbError &error) {
            const bool refused = error.text().contains(refusal);
            const bool later = std::any_of(afterTheChecks.begin(), afterTheChecks.end(),
                                           [&](const QString &text) { return error.text().contains(text); });
            if (!refused && !later)
                qWarning("unexpected failure of %s: %s", qPrintable(sql), qPrintable(error.text()));
            unexpected += (refused || later) ? 0 : 1;
            ok = !refused && later;
        }
        m_connection.RollbackFreeAndNil(transaction);
        return ok;
    }

    TSQLConnection &m_connection;
    QString m_ownTable;
};

QStringList serverAnswers(TSQLConnection &connection, const PermissionCatalog &catalog, const Targets &targets,
                          const QString &ownTable, int &failures)
{
    ServerJudge judge(connection, ownTable);
    QStringList lines;
    for (const CatalogRelation &relation : catalog.relations) {
        for (Privilege privilege : AllPrivileges) {
            for (const QString &column : targets.of(relation, privilege)) {
                if (judge.holds(relation.name, privilege, column))
                    lines << answer(relation.name, privilege, column, false);
                if (judge.mayPassOn(relation.name, privilege, column))
                    lines << answer(relation.name, privilege, column, true);
            }
        }
    }
    failures = judge.unexpected;
    lines.sort();
    return lines;
}

// What only we claim ("+ ...") and what only the server allowed ("- ..."): empty when we agree.
QStringList disagreement(const QStringList &ours, const QStringList &server)
{
    QStringList lines;
    for (const QString &line : ours)
        if (!server.contains(line))
            lines << "+ " + line;
    for (const QString &line : server)
        if (!ours.contains(line))
            lines << "- " + line;
    return lines;
}

QString currentRoleOf(const TestDatabase &db, const QString &user, const QString &role)
{
    auto connection = db.connectAs(user, Password, role);
    TSQLQuery query(connection.get());
    query.SQL = "SELECT CURRENT_ROLE FROM RDB$DATABASE";
    query.Open();
    return unpaddedName(query.Fields(0).AsString());
}

}

class EffectivePermissionsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ServerUsers> m_users;
    QString m_alice, m_bob, m_admin;
    QHash<QString, QString> m_ownTable;

    // A table owned by the user, made while he holds RDB$ADMIN: the only way
    // for a user who is not an administrator to own one, and the REFERENCES
    // probe needs one to alter.
    void giveOwnTable(const QString &user, const QString &table)
    {
        m_db->exec({"GRANT RDB$ADMIN TO " + sqlIdentifier(user)});
        m_db->connectAs(user, Password, "RDB$ADMIN")->ExecuteDirect("CREATE TABLE " + sqlIdentifier(table) + " (ID INTEGER)");
        m_db->exec({"REVOKE RDB$ADMIN FROM " + sqlIdentifier(user)});
        m_ownTable.insert(user, table);
    }

private slots:
    void initTestCase()
    {
        if (!TestDatabase::serverAvailable())
            QSKIP("needs the loopback test server");
        m_db = TestDatabase::server({
            "CREATE TABLE T_PLAIN (ID INTEGER NOT NULL PRIMARY KEY, V INTEGER, W INTEGER)",
            "CREATE TABLE \"low t\" (ID INTEGER NOT NULL PRIMARY KEY, \"v x\" INTEGER UNIQUE)",
            "CREATE TABLE \"Quo\"\"te\" (ID INTEGER NOT NULL PRIMARY KEY, V INTEGER)",
            "CREATE VIEW V_ONE AS SELECT ID, V FROM T_PLAIN",
            "CREATE ROLE R_READ",
            "CREATE ROLE \"r lower\"",
            "CREATE ROLE R_PUB",
        });
        m_users = std::make_unique<ServerUsers>(*m_db);
        m_alice = m_users->createAs("EP_ALICE", Password);
        m_bob = m_users->createAs("ep bob", Password);
        m_admin = m_users->createAs("EP_ADMIN", Password);
        const QString alice = sqlIdentifier(m_alice), bob = sqlIdentifier(m_bob), admin = sqlIdentifier(m_admin);
        giveOwnTable(m_alice, "ALICE_OWN");
        giveOwnTable(m_bob, "bob's own");
        giveOwnTable(m_admin, "ADMIN_OWN");
        m_db->exec({
            // the user's own: whole table, column only, column with grant option
            "GRANT SELECT ON T_PLAIN TO " + alice,
            "GRANT UPDATE (V) ON T_PLAIN TO " + alice,
            "GRANT REFERENCES (ID) ON T_PLAIN TO " + alice + " WITH GRANT OPTION",
            "GRANT SELECT ON V_ONE TO " + bob + " WITH GRANT OPTION",
            "GRANT SELECT ON \"low t\" TO " + alice + " WITH GRANT OPTION",
            "GRANT UPDATE ON V_ONE TO " + bob,
            "GRANT REFERENCES (\"v x\") ON \"low t\" TO " + bob,
            // PUBLIC, once with a grant option nobody may use
            "GRANT INSERT ON \"low t\" TO PUBLIC",
            "GRANT DELETE ON \"low t\" TO PUBLIC WITH GRANT OPTION",
            // roles: held by a user, by a lower-case user, and through PUBLIC
            "GRANT SELECT ON \"Quo\"\"te\" TO R_READ",
            "GRANT UPDATE ON \"Quo\"\"te\" TO R_READ WITH GRANT OPTION",
            "GRANT SELECT, UPDATE (\"v x\") ON \"low t\" TO \"r lower\"",
            "GRANT REFERENCES ON T_PLAIN TO \"r lower\"",
            "GRANT DELETE ON T_PLAIN TO R_PUB",
            "GRANT R_READ TO " + alice,
            "GRANT \"r lower\" TO " + bob,
            "GRANT R_PUB TO PUBLIC",
            "GRANT RDB$ADMIN TO " + admin,
            // another user's table, seen by the others as anyone's
            "GRANT SELECT ON ALICE_OWN TO " + bob,
        });
    }

    void rolesHeldMatchServer()
    {
        const PermissionCatalog catalog = readPermissionCatalog(*m_db->connect());
        for (const QString &user : {m_alice, m_bob, m_admin}) {
            QStringList connectedWith;
            for (const CatalogRole &role : catalog.roles) {
                if (currentRoleOf(*m_db, user, role.name) == role.name)
                    connectedWith << role.name;
            }
            QCOMPARE(catalog.rolesHeldBy(user), connectedWith);
        }
    }

    void matrixMatchesServer_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("role");
        QTest::newRow("own grants, column-only UPDATE, PUBLIC") << "alice" << "";
        QTest::newRow("a role's grants, its grant option not passed on") << "alice" << "R_READ";
        QTest::newRow("a role held through PUBLIC") << "alice" << "R_PUB";
        QTest::newRow("a role not held adds nothing") << "alice" << "r lower";
        QTest::newRow("lower-case user, grant option on a view") << "bob" << "";
        QTest::newRow("lower-case role, column grant on a quoted column") << "bob" << "r lower";
        QTest::newRow("RDB$ADMIN held but not used") << "admin" << "";
        QTest::newRow("connected with RDB$ADMIN") << "admin" << "RDB$ADMIN";
        QTest::newRow("SYSDBA") << "sysdba" << "";
    }
    void matrixMatchesServer()
    {
        QFETCH(QString, who);
        QFETCH(QString, role);
        const QHash<QString, QString> names = {{"alice", m_alice}, {"bob", m_bob}, {"admin", m_admin}};
        const QString user = names.value(who, "SYSDBA");
        const PermissionCatalog catalog = readPermissionCatalog(*m_db->connect());
        const Targets targets = readTargets(*m_db->connect());
        // What the screen reads for one user.
        const PermissionCatalog ofUser = readPermissionCatalog(*m_db->connect(), {GrantScope::OfUser, user});

        // SYSDBA may alter any table for the REFERENCES probe.
        auto connection = user == "SYSDBA" ? m_db->connect() : m_db->connectAs(user, Password, role);
        int failures = 0;
        const QStringList server =
            serverAnswers(*connection, catalog, targets, m_ownTable.value(user, "ALICE_OWN"), failures);
        QCOMPARE(failures, 0);
        QVERIFY(!server.isEmpty());
        QCOMPARE(disagreement(computedAnswers(catalog, targets, user, role), server).join("; "), QString());
        QCOMPARE(disagreement(computedAnswers(ofUser, targets, user, role), server).join("; "), QString());
    }

    void aTableReadAloneAgreesWithTheWhole()
    {
        const PermissionCatalog whole = readPermissionCatalog(*m_db->connect());
        for (const CatalogRelation &relation : whole.relations) {
            const PermissionCatalog alone = readPermissionCatalog(*m_db->connect(), {GrantScope::OnTable, relation.name});
            // Other tests add and drop users of the server meanwhile: only this test's count.
            const QStringList ours{m_alice, m_bob, m_admin, "SYSDBA", "PUBLIC"};
            const auto rows = [&](const std::vector<PermissionRow> &table) {
                QStringList lines;
                for (const PermissionRow &row : table)
                    for (const PermissionCell &cell : row.cells)
                        if (row.role || ours.contains(row.name))
                            lines << row.name + ": " + cellText(cell);
                return lines;
            };
            QCOMPARE(rows(permissionsOnTable(alone, relation.name)), rows(permissionsOnTable(whole, relation.name)));
        }
    }

    void databaseOwnerHoldsEverything()
    {
        // The owner of a database made by a user who is no administrator, on a
        // table SYSDBA made there and granted nobody.
        ServerUsers users(*m_db);
        const QString owner = users.createAs("EP_DBO", Password);
        m_db->exec({"GRANT CREATE DATABASE TO USER " + owner});
        QTemporaryDir dir;
        const QString path = dir.filePath("owned.fdb");
        TSQLConnection::CreateDatabase(serverAddress(m_db->host(), m_db->port(), path), owner, Password);
        const auto connectTo = [&](const QString &user, const QString &password) {
            auto connection = std::make_unique<TSQLConnection>();
            m_db->configure(*connection);
            connection->Params.setValue("database", path);
            connection->Params.setValue("user_name", user);
            connection->Params.setValue("Password", password);
            connection->Open();
            return connection;
        };
        auto sysdba = connectTo("SYSDBA", m_db->password());
        sysdba->ExecuteDirect("CREATE TABLE T_SYS (ID INTEGER NOT NULL PRIMARY KEY, V INTEGER)");
        auto ownerConnection = connectTo(owner, Password);
        ownerConnection->ExecuteDirect("CREATE TABLE OWN (ID INTEGER)");

        const PermissionCatalog catalog = readPermissionCatalog(*sysdba, {GrantScope::OfUser, owner});
        QCOMPARE(catalog.databaseOwner, owner);
        const Targets targets = readTargets(*sysdba);
        int failures = 0;
        const QStringList server = serverAnswers(*ownerConnection, catalog, targets, "OWN", failures);
        QCOMPARE(failures, 0);
        QVERIFY(server.contains("T_SYS DELETE +grant"));
        QCOMPARE(disagreement(computedAnswers(catalog, targets, owner, QString()), server).join("; "), QString());
    }
};

QTEST_GUILESS_MAIN(EffectivePermissionsTest)
#include "tst_effectivepermissions.moc"
