// What journaling adds to a commit.
//
//   journal_bench [runs]            (default 50; over the test server when
//                                    KELVANE_TEST_SERVER and KELVANE_TEST_PASSWORD
//                                    are set, see scripts/fbserver.sh, else embedded)
//
// Makes its own database with a table of 12 columns, a key, a foreign key and
// some grants, then commits the changes the screens commit, one at a time,
// each as the screens do (a statement that commits on its own), first bare and
// then through the journal into a journal file of its own (in the temporary
// folder, so fsync goes to that folder's disk). Prints for each change the
// median and the longest time of a bare commit and of a journaled one, and of
// the journal's part alone: reading the catalogue before and after, composing
// the undo, and appending the entry with fsync.
#include "journal/ChangeJournal.h"
#include "session/TSQLConnection.h"
#include "session/TSQLQuery.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Figures {
    std::vector<double> bare, journaled;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double longest(const std::vector<double> &values)
{
    return *std::max_element(values.begin(), values.end());
}

double timed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 50;
    QTemporaryDir dir;
    const QString server = qEnvironmentVariable("KELVANE_TEST_SERVER");
    const QString path = dir.filePath(QStringLiteral("bench.fdb"));
    TSQLConnection connection;
    connection.Params.setValue(QStringLiteral("user_name"), QStringLiteral("SYSDBA"));
    connection.Params.setValue(QStringLiteral("database"), path);
    if (server.isEmpty()) {
        connection.Params.setValue(QStringLiteral("hostname"), QStringLiteral("embedded"));
        connection.Params.setValue(QStringLiteral("Password"), QStringLiteral("masterkey"));
    } else {
        connection.Params.setValue(QStringLiteral("hostname"), server.section(QLatin1Char('/'), 0, 0));
        connection.Params.setValue(QStringLiteral("Port"), server.section(QLatin1Char('/'), 1, 1));
        connection.Params.setValue(QStringLiteral("Password"), qEnvironmentVariable("KELVANE_TEST_PASSWORD"));
    }
    TSQLConnection::CreateDatabase(connection.serverAddress(), QStringLiteral("SYSDBA"),
                                   connection.Params.value(QStringLiteral("Password")));
    connection.Open();
    QStringList columns;
    for (int i = 1; i <= 10; ++i)
        columns << QStringLiteral("C%1 VARCHAR(40)").arg(i);
    for (const QString &sql :
         {QStringLiteral("CREATE TABLE P (ID INTEGER NOT NULL PRIMARY KEY)"),
          QStringLiteral("CREATE TABLE \"orders\" (ID INTEGER NOT NULL PRIMARY KEY, REF INTEGER, %1)").arg(columns.join(QStringLiteral(", "))),
          QStringLiteral("ALTER TABLE \"orders\" ADD CONSTRAINT FK_P FOREIGN KEY (REF) REFERENCES P (ID)"),
          QStringLiteral("CREATE ROLE CLERK"), QStringLiteral("GRANT SELECT ON \"orders\" TO CLERK"),
          QStringLiteral("GRANT INSERT ON \"orders\" TO USER U1")})
        connection.ExecuteDirect(sql);

    // Each change and the change that takes it back, so every run starts alike.
    const std::pair<QString, QString> changes[] = {
        {QStringLiteral("GRANT SELECT, UPDATE ON \"orders\" TO USER U1, ROLE CLERK WITH GRANT OPTION"),
         QStringLiteral("REVOKE SELECT, UPDATE ON \"orders\" FROM USER U1, ROLE CLERK")},
        {QStringLiteral("GRANT CLERK TO USER U1"), QStringLiteral("REVOKE CLERK FROM USER U1")},
        {QStringLiteral("ALTER TABLE \"orders\" ADD UNIQUE (C1)"), QString()},
        {QStringLiteral("ALTER TABLE \"orders\" ALTER C2 SET NOT NULL"),
         QStringLiteral("ALTER TABLE \"orders\" ALTER C2 DROP NOT NULL")},
        {QStringLiteral("CREATE TABLE T2 (ID INTEGER NOT NULL PRIMARY KEY, N VARCHAR(20))"), QStringLiteral("DROP TABLE T2")},
    };
    const ChangeJournal journal(dir.filePath(QStringLiteral("journal.sql")));
    auto unnamedKey = [&] {
        return QStringLiteral("ALTER TABLE \"orders\" DROP CONSTRAINT ") + [&] {
            TSQLQuery query(&connection);
            query.SQL = QStringLiteral("SELECT RDB$CONSTRAINT_NAME FROM RDB$RELATION_CONSTRAINTS "
                                       "WHERE RDB$RELATION_NAME = 'orders' AND RDB$CONSTRAINT_TYPE = 'UNIQUE'");
            query.Open();
            return query.Fields(0).AsString().trimmed();
        }();
    };

    std::printf("%s, %d runs of each; times in ms (median / longest)\n",
                server.isEmpty() ? "embedded" : qPrintable(QStringLiteral("server ") + server), runs);
    std::printf("%-78s %15s %15s %15s\n", "change", "bare", "journaled", "journal's part");
    for (const auto &[change, back] : changes) {
        Figures figures;
        std::vector<double> part;
        for (int run = 0; run < runs; ++run) {
            figures.bare.push_back(timed([&] { connection.ExecuteDirect(change); }));
            connection.ExecuteDirect(back.isEmpty() ? unnamedKey() : back);
            double statementOnly = 0;
            figures.journaled.push_back(timed([&] {
                runJournaled(&journal, connection, QStringLiteral("TFrmBench"), change,
                             [&] { statementOnly = timed([&] { connection.ExecuteDirect(change); }); });
            }));
            part.push_back(figures.journaled.back() - statementOnly);
            connection.ExecuteDirect(back.isEmpty() ? unnamedKey() : back);
        }
        std::printf("%-78s %7.2f / %5.2f %7.2f / %5.2f %7.2f / %5.2f\n", qPrintable(change.left(78)),
                    median(figures.bare), longest(figures.bare), median(figures.journaled),
                    longest(figures.journaled), median(part), longest(part));
    }
    std::vector<double> appends;
    const JournalEntry entry = journal.file().read().last();
    for (int run = 0; run < runs; ++run)
        appends.push_back(timed([&] { journal.file().append(entry); }));
    std::printf("%-78s %15s %15s %7.2f / %5.2f\n", "of which: appending one entry, with fsync", "", "", median(appends),
                longest(appends));
    connection.DropDatabase();
    return 0;
}
