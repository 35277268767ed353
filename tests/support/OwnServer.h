#pragma once

#include <QString>
#include <QTemporaryDir>

// A loopback Firebird server of the test's own (scripts/fbserver.sh), for
// tests that stop, kill or restart it. start() points TestDatabase::server()
// at it; it is stopped when this object goes.
class OwnServer {
public:
    OwnServer() = default;
    ~OwnServer();
    OwnServer(const OwnServer &) = delete;
    OwnServer &operator=(const OwnServer &) = delete;

    bool start();
    // fbserver.sh's "stop" or "restart".
    bool run(const QString &command);
    // The server's folder (its pid file among others).
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    bool m_started = false;
};
