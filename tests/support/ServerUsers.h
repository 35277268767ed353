#pragma once

#include "tests/support/TestDatabase.h"

#include <QString>
#include <QStringList>

// Users on the shared test server under names no parallel test uses, dropped
// again with the object (including those the test meant a screen to make).
class ServerUsers {
public:
    explicit ServerUsers(const TestDatabase &db) : m_db(db) {}
    ~ServerUsers();
    ServerUsers(const ServerUsers &) = delete;
    ServerUsers &operator=(const ServerUsers &) = delete;

    // A new plain name; lower case for a name that only quoting keeps.
    QString fresh(bool lowerCase = false);
    // Made here, and so dropped at the end, even under a name not from fresh().
    void create(const QString &name, const QString &password);
    // Made here under base followed by "_" and this process's id (blanks and
    // letter case kept); the name made.
    QString createAs(const QString &base, const QString &password);
    // Dropped now, as a test that drops a user behind the program's back.
    void drop(const QString &name);
    // Dropped at the end, whoever makes it.
    void forget(const QString &name) { if (!m_names.contains(name)) m_names << name; }

private:
    const TestDatabase &m_db;
    QStringList m_names;
};
