// How soon a user's effective permissions show on a large catalogue.
//
//   QT_QPA_PLATFORM=offscreen permissions_bench [runs] [server]
//
// Makes a database of 2,000 tables, 20 roles and 4,000 grants (to 50 users,
// the roles and PUBLIC, some on single columns, some with the grant option),
// in a file of its own: embedded, or on the loopback test server when
// "server" is given (KELVANE_TEST_SERVER and KELVANE_TEST_PASSWORD as the
// tests use them). Then, runs times (default 7), shows the effective
// permissions screen for one user (KBENCH_U0, made on the server for the
// run; embedded, where no user is made, the screen shows SYSDBA's instead),
// from hidden to filled, and prints the
// median and the slowest: the whole show, and its parts (reading the
// catalogue, working the matrix out, filling the grid), and picking a
// connect role (work out and fill again). Also the report of grants that
// point nowhere, read and worked out.
#include "session/ui/AppContext.h"
#include "kit/ui/TComboBox.h"
#include "kit/ui/TStringGrid.h"
#include "security/EffectivePermissions.h"
#include "security/PermissionCatalogReader.h"
#include "security/StrayGrants.h"
#include "security/ui/TFrmEffectivePerm.h"
#include "session/TSQLConnection.h"
#include "session/TTransaction.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Tables = 2000;
constexpr int Roles = 20;
constexpr int Users = 50;
constexpr int Grants = 4000;

class Shower : public ScreenShower {
public:
    void showModal(Screen &screen) override { screen.show(); }
    void showModeless(Screen &screen) override { screen.show(); }
};

QStringList catalogueStatements()
{
    QStringList statements;
    for (int t = 0; t < Tables; ++t)
        statements << QStringLiteral("CREATE TABLE T%1 (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER, B VARCHAR(20))")
                          .arg(t, 4, 10, QLatin1Char('0'));
    for (int r = 0; r < Roles; ++r)
        statements << QStringLiteral("CREATE ROLE R%1").arg(r);
    return statements;
}

// 4,000 grants: half to the roles, 1,500 to the users, 500 to PUBLIC; the
// user looked at (KBENCH_U0) holds three roles.
QStringList grantStatements()
{
    static const char *privileges[] = {"SELECT", "INSERT", "UPDATE", "DELETE", "REFERENCES", "UPDATE (A)", "REFERENCES (ID)"};
    QStringList statements;
    for (int g = 0; g < Grants; ++g) {
        const QString table = QStringLiteral("T%1").arg((g * 7919) % Tables, 4, 10, QLatin1Char('0'));
        const QString privilege = QString::fromLatin1(privileges[g % 7]);
        QString grantee;
        if (g < 2000)
            grantee = QStringLiteral("R%1").arg(g % Roles);
        else if (g < 3500)
            grantee = QStringLiteral("USER KBENCH_U%1").arg(g % Users);
        else
            grantee = QStringLiteral("PUBLIC");
        statements << QStringLiteral("GRANT %1 ON %2 TO %3%4")
                          .arg(privilege, table, grantee, g % 5 == 0 && !grantee.startsWith('R') ? QStringLiteral(" WITH GRANT OPTION") : QString());
    }
    for (int r = 0; r < 3; ++r)
        statements << QStringLiteral("GRANT R%1 TO KBENCH_U0").arg(r);
    return statements;
}

void runAll(TSQLConnection &connection, const QStringList &statements)
{
    auto transaction = connection.BeginTransaction();
    for (const QString &sql : statements)
        connection.ExecuteDirect(sql);
    connection.CommitFreeAndNil(transaction);
}

struct Figures {
    std::vector<double> values;
    void add(double ms) { values.push_back(ms); }
    double median() const
    {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
    double slowest() const { return *std::max_element(values.begin(), values.end()); }
};

double timeMs(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e6;
}

}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const bool overServer = argc > 2 && QByteArray(argv[2]) == "server";

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("permissions.fdb"));
    AppContext context;
    Shower shower;
    context.shower = &shower;
    TSQLConnection &connection = context.session.makeConnection(); // as Open Connection does
    QString host = QStringLiteral("embedded"), port, password = QStringLiteral("masterkey");
    if (overServer) {
        const QString server = qEnvironmentVariable("KELVANE_TEST_SERVER");
        host = server.section(QLatin1Char('/'), 0, 0);
        port = server.section(QLatin1Char('/'), 1, 1);
        password = qEnvironmentVariable("KELVANE_TEST_PASSWORD");
    }
    connection.Params.setValue(QStringLiteral("Password"), password);
    connection.Params.setValue(QStringLiteral("user_name"), QStringLiteral("SYSDBA"));
    connection.Params.setValue(QStringLiteral("Port"), port);
    connection.Params.setValue(QStringLiteral("database"), path);
    connection.Params.setValue(QStringLiteral("hostname"), host);

    const double made = timeMs([&] {
        TSQLConnection::CreateDatabase(connection.serverAddress(), QStringLiteral("SYSDBA"), password);
        if (!overServer)
            QProcess::execute(QStringLiteral("gfix"), {QStringLiteral("-write"), QStringLiteral("async"), path});
        runAll(connection, catalogueStatements());
        runAll(connection, grantStatements());
        // The user looked at must exist for the screen to list him; on the
        // server only, so the machine's own security database is left alone.
        if (overServer)
            connection.ExecuteDirect(QStringLiteral("CREATE OR ALTER USER KBENCH_U0 PASSWORD 'kbench'"));
    });
    const PermissionCatalog sample = readPermissionCatalog(connection);
    std::printf("%s: %zu tables and views, %zu roles, %zu grants read, made in %.1f s\n",
                overServer ? "over the loopback server" : "embedded", sample.relations.size(), sample.roles.size(),
                sample.grants.size(), made / 1000.0);

    TFrmEffectivePerm screen(context);
    screen.resize(1000, 600);
    auto *grid = screen.findChild<TStringGrid *>(QStringLiteral("StrGrdPerm"));
    auto *roles = screen.findChild<TComboBox *>(QStringLiteral("CmbRole"));
    context.session.SelectedName = QStringLiteral("KBENCH_U0");
    context.session.PermViewMode = QStringLiteral("USER");

    Figures shown, read, worked, filled, rolePicked, report;
    for (int run = 0; run < runs; ++run) {
        screen.hide();
        QCoreApplication::processEvents();
        shown.add(timeMs([&] {
            screen.show();
            QCoreApplication::processEvents();
        }));
        if (grid->rowCount() != Tables)
            std::printf("the grid shows %d rows\n", grid->rowCount());

        PermissionCatalog catalog;
        std::vector<PermissionRow> rows;
        read.add(timeMs([&] { catalog = readPermissionCatalog(connection, {GrantScope::OfUser, QStringLiteral("KBENCH_U0")}); }));
        worked.add(timeMs([&] { rows = permissionsOfUser(catalog, QStringLiteral("KBENCH_U0"), QString()); }));
        filled.add(timeMs([&] {
            grid->setRowCount(0);
            grid->setRowCount(int(rows.size()));
            for (int r = 0; r < int(rows.size()); ++r) {
                grid->setCells(0, r, rows[size_t(r)].name);
                for (size_t p = 0; p < rows[size_t(r)].cells.size(); ++p)
                    grid->setCells(int(p) + 1, r, cellText(rows[size_t(r)].cells[p]));
            }
            QCoreApplication::processEvents();
        }));
        rolePicked.add(timeMs([&] {
            roles->setCurrentIndex(1 + run % 3);
            emit roles->activated(roles->currentIndex());
            QCoreApplication::processEvents();
        }));
        report.add(timeMs([&] { findStrayGrants(readPermissionCatalog(connection)); }));
    }
    std::printf("%-46s %10s %10s\n", "", "median ms", "slowest ms");
    const auto line = [](const char *what, const Figures &figures) {
        std::printf("%-46s %10.1f %10.1f\n", what, figures.median(), figures.slowest());
    };
    line("user's matrix shown (read + work out + fill)", shown);
    line("  reading the catalogue", read);
    line("  working the matrix out", worked);
    line("  filling the grid", filled);
    line("picking a connect role (work out + fill)", rolePicked);
    line("grants that point nowhere (read + work out)", report);
    if (overServer)
        connection.ExecuteDirect(QStringLiteral("DROP USER KBENCH_U0"));
    return 0;
}
