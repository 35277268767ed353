/*
 * Makes a throwaway database file in a temporary folder, either embedded or through the server
 * named by environment variables, and hands out connections set up for it. Each helper opens a
 * connection of its own through connect(). Statements run by exec() therefore do not share the
 * program's connections. m_valid is set only after the database is made or the file is copied.
 */
#include "tests/support/TestDatabase.h"

#include "session/DbError.h"
#include "session/ServerAddress.h"
#include "session/SqlText.h"
#include "session/TSQLQuery.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

QString serverSetting()
{
    // serverAvailable() and server() read this same variable, so they agree.
    return qEnvironmentVariable("KELVANE_TEST_SERVER");
}

}

bool TestDatabase::serverAvailable()
{
    return !serverSetting().isEmpty();
}

std::unique_ptr<TestDatabase> TestDatabase::embedded(const QStringList &setup)
{
    std::unique_ptr<TestDatabase> db(new TestDatabase);
    db->create(QStringLiteral("embedded"), QString(), QStringLiteral("masterkey"), setup);
    return db;
}

std::unique_ptr<TestDatabase> TestDatabase::server(const QStringList &setup)
{
    std::unique_ptr<TestDatabase> db(new TestDatabase);
    const QString setting = serverSetting();
    // With no server set, the object stays invalid rather than throwing, so the test can check
    // isValid() and skip.
    if (setting.isEmpty())
        return db;
    // For example, "localhost/3050" gives host "localhost" and port "3050". A setting without '/'
    // gives the whole string as the host and an empty port.
    const QString host = setting.section(QLatin1Char('/'), 0, 0);
    const QString port = setting.section(QLatin1Char('/'), 1, 1);
    db->create(host, port, qEnvironmentVariable("KELVANE_TEST_PASSWORD"), setup);
    return db;
}

std::unique_ptr<TestDatabase> TestDatabase::copyOf(const TestDatabase &original)
{
    std::unique_ptr<TestDatabase> db(new TestDatabase);
    db->m_host = original.m_host;
    db->m_port = original.m_port;
    db->m_password = original.m_password;
    // The copy goes into this object's own fresh folder. m_valid is the result of the copy.
    db->m_path = QDir(db->m_dir.path()).filePath(QStringLiteral("test.fdb"));
    db->m_valid = QFile::copy(original.m_path, db->m_path);
    return db;
}

std::unique_ptr<TestDatabase> TestDatabase::make(const QString &where, const QStringList &setup)
{
    // Any value other than "server" gives an embedded database.
    return where == QLatin1String("server") ? server(setup) : embedded(setup);
}

bool TestDatabase::create(const QString &host, const QString &port, const QString &password, const QStringList &setup)
{
    m_host = host;
    m_port = port;
    m_password = password;
    m_path = QDir(m_dir.path()).filePath(QStringLiteral("test.fdb"));
    // m_valid is set only after CreateDatabase returns, and only then do the setup statements run.
    TSQLConnection::CreateDatabase(serverAddress(host, port, m_path), user(), password);
    m_valid = true;
    exec(setup);
    return true;
}

void TestDatabase::configure(TSQLConnection &connection) const
{
    // Clearing first means that parameters from an earlier use do not carry over.
    connection.Params.clear();
    connection.Params.setValue(QStringLiteral("Password"), m_password);
    connection.Params.setValue(QStringLiteral("user_name"), user());
    connection.Params.setValue(QStringLiteral("Port"), m_port);
    connection.Params.setValue(QStringLiteral("readonlydb"), QStringLiteral("False"));
    connection.Params.setValue(QStringLiteral("database"), m_path);
    connection.Params.setValue(QStringLiteral("hostname"), m_host);
}

std::unique_ptr<TSQLConnection> TestDatabase::connect() const
{
    auto connection = std::make_unique<TSQLConnection>();
    configure(*connection);
    connection->Open();
    return connection;
}

std::unique_ptr<TSQLConnection> TestDatabase::connectAs(const QString &user, const QString &password,
                                                      const QString &role) const
{
    auto connection = std::make_unique<TSQLConnection>();
    configure(*connection);
    // The server upper-cases a login name or role unless it stands in double quotes.
    connection->Params.setValue(QStringLiteral("user_name"), sqlIdentifier(user));
    connection->Params.setValue(QStringLiteral("Password"), password);
    if (!role.isEmpty())
        connection->Params.setValue(QStringLiteral("RoleName"), sqlIdentifier(role));
    connection->Open();
    return connection;
}

void TestDatabase::exec(const QStringList &statements) const
{
    // An empty list returns before any connection is opened.
    if (statements.isEmpty())
        return;
    auto connection = connect();
    for (const QString &sql : statements)
        connection->ExecuteDirect(sql);
}

QStringList TestDatabase::readColumn(const QString &select, QString (*tidy)(const QString &)) const
{
    auto connection = connect();
    TSQLQuery query(connection.get());
    query.SQL = select;
    QStringList values;
    // Every row is read until Eof, taking only the first field.
    for (query.Open(); !query.Eof(); query.Next())
        values << tidy(query.Fields(0).AsString());
    return values;
}

QStringList TestDatabase::column(const QString &select) const
{
    // Trims both ends. Use unpaddedColumn where a leading blank matters.
    return readColumn(select, [](const QString &value) { return value.trimmed(); });
}

QStringList TestDatabase::unpaddedColumn(const QString &select) const
{
    return readColumn(select, unpaddedName);
}
