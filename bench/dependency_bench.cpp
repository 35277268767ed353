// What stands on a drop or a foreign key, asked of a large catalogue.
//
//   dependency_bench [tables] [runs]       (defaults 500 and 20)
//
// Makes its own database with that many tables T1..Tn, each with a primary
// key, a foreign key to the table before it, a view, a procedure and a
// trigger that use it, and grants to a role and a user; then times each check
// the schema editors make (the drop of a table, of its key, a foreign key to
// a field without a key, the drop of the role), through the line under the
// statement as the screens use it: the slowest of the runs, against the
// 200 ms the window may wait. Embedded, and over TCP as well when a test
// server runs (KELVANE_TEST_SERVER, KELVANE_TEST_PASSWORD; see README).
#include "kit/ui/MessageSink.h"
#include "session/DependencyCheck.h"
#include "session/TSQLConnection.h"
#include "session/ui/SessionScreen.h"
#include "session/ui/StatementNote.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

class PrintingSink : public MessageSink {
public:
    void showMessage(const QString &text) override { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
    void showError(const QString &text) override { std::fprintf(stderr, "error: %s\n", qPrintable(text)); }
};

void makeSchema(TSQLConnection &connection, int tables)
{
    connection.ExecuteDirect(QStringLiteral("CREATE ROLE CLERK"));
    for (int i = 1; i <= tables; ++i) {
        const QString t = QStringLiteral("T%1").arg(i);
        connection.ExecuteDirect(QStringLiteral("CREATE TABLE %1 (ID INTEGER NOT NULL, CODE INTEGER, PREV INTEGER, "
                                                "CONSTRAINT PK_%1 PRIMARY KEY (ID))")
                                     .arg(t));
        if (i > 1)
            connection.ExecuteDirect(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT FK_%1 FOREIGN KEY (PREV) "
                                                    "REFERENCES T%2 (ID)")
                                         .arg(t)
                                         .arg(i - 1));
        connection.ExecuteDirect(QStringLiteral("CREATE VIEW V_%1 AS SELECT ID FROM %1").arg(t));
        connection.ExecuteDirect(QStringLiteral("CREATE PROCEDURE P_%1 RETURNS (N INTEGER) AS BEGIN "
                                                "SELECT COUNT(*) FROM %1 INTO :N; SUSPEND; END")
                                     .arg(t));
        connection.ExecuteDirect(QStringLiteral("CREATE TRIGGER TR_%1 FOR %1 BEFORE INSERT AS BEGIN "
                                                "NEW.CODE = NEW.ID; END")
                                     .arg(t));
        connection.ExecuteDirect(QStringLiteral("GRANT SELECT ON %1 TO CLERK").arg(t));
        connection.ExecuteDirect(QStringLiteral("GRANT SELECT ON %1 TO USER FU").arg(t));
    }
    connection.ExecuteDirect(QStringLiteral("GRANT CLERK TO USER FU"));
}


void measure(AppContext &context, int tables, int runs)
{
    SessionScreen screen(context, QStringLiteral("TFrmBench"), QStringLiteral("bench"));
    auto *note = new StatementNote(screen);
    auto *line = screen.findChild<QLabel *>(QStringLiteral("LblSqlNote"));
    const QString middle = QStringLiteral("T%1").arg(tables / 2);
    const QString key = QStringLiteral("PK_") + middle;
    const struct {
        const char *name;
        DependencyCheck check;
    } checks[] = {
        {"drop table", DependencyCheck::dropTable(middle)},
        {"drop key", DependencyCheck::dropKey(key, key)},
        {"foreign key", DependencyCheck::foreignKey(middle, {QStringLiteral("CODE")})},
        {"drop role", DependencyCheck::dropRole(QStringLiteral("CLERK"))},
    };
    std::printf("%-14s %10s %10s\n", "check", "median ms", "slowest ms");
    for (const auto &entry : checks) {
        std::vector<double> times;
        for (int run = 0; run < runs; ++run) {
            note->clear();
            QElapsedTimer clock;
            clock.start();
            note->dependents(entry.check);
            times.push_back(clock.nsecsElapsed() / 1e6);
        }
        std::sort(times.begin(), times.end());
        std::printf("%-14s %10.1f %10.1f\n", entry.name, times[times.size() / 2], times.back());
        std::printf("    %s\n", qPrintable(line->text()));
    }
}

}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int tables = argc > 1 ? std::atoi(argv[1]) : 500;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 20;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("catalogue.fdb"));
    AppContext context;
    PrintingSink sink;
    context.messages = &sink;
    TSQLConnection &connection = context.session.makeConnection();
    connection.Params.setValue(QStringLiteral("Password"), QStringLiteral("masterkey"));
    connection.Params.setValue(QStringLiteral("user_name"), QStringLiteral("SYSDBA"));
    connection.Params.setValue(QStringLiteral("database"), path);
    connection.Params.setValue(QStringLiteral("hostname"), QStringLiteral("embedded"));
    TSQLConnection::CreateDatabase(path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    QElapsedTimer fill;
    fill.start();
    makeSchema(connection, tables);
    std::printf("%d tables with their keys, views, procedures, triggers and grants made in %.1f s\n", tables,
                fill.elapsed() / 1000.0);
    std::printf("embedded:\n");
    measure(context, tables, runs);

    const QString server = qEnvironmentVariable("KELVANE_TEST_SERVER");
    if (server.isEmpty())
        return 0;
    connection.Close();
    // The same file through the test server, which runs as this user.
    connection.Params.setValue(QStringLiteral("hostname"), server.section(QLatin1Char('/'), 0, 0));
    connection.Params.setValue(QStringLiteral("Port"), server.section(QLatin1Char('/'), 1, 1));
    connection.Params.setValue(QStringLiteral("Password"), qEnvironmentVariable("KELVANE_TEST_PASSWORD"));
    std::printf("over TCP (%s):\n", qPrintable(server));
    measure(context, tables, runs);
    return 0;
}
