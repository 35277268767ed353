/*
 * Hands out and makes server users, and drops every recorded name when destroyed. A DbError on a
 * drop is swallowed.
 */
#include "tests/support/ServerUsers.h"

#include "session/DbError.h"
#include "session/SqlText.h"

#include <QCoreApplication>

ServerUsers::~ServerUsers()
{
    for (const QString &name : m_names) {
        try {
            m_db.exec({"DROP USER " + sqlIdentifier(name)});
        } catch (const DbError &) {
            // never made, or already dropped by the test
        }
    }
}

QString ServerUsers::fresh(bool lowerCase)
{
    // The counter is static, so it is shared by every ServerUsers object in the process. The
    // process id keeps parallel processes apart. For example, pid 4711 on the third call gives
    // KJ4711_3.
    static int counter = 0;
    QString name = QStringLiteral("KJ%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    if (lowerCase)
        name = name.toLower();
    m_names << name;
    return name;
}

void ServerUsers::create(const QString &name, const QString &password)
{
    // The name is recorded before CREATE USER runs, so the destructor drops it even if the test
    // stops after making it.
    forget(name);
    m_db.exec({"CREATE USER " + sqlIdentifier(name) + " PASSWORD " + sqlQuoted(password)});
}

QString ServerUsers::createAs(const QString &base, const QString &password)
{
    const QString name = base + QStringLiteral("_%1").arg(QCoreApplication::applicationPid());
    create(name, password);
    return name;
}

void ServerUsers::drop(const QString &name)
{
    m_db.exec({"DROP USER " + sqlIdentifier(name)});
    // Removing the name stops the destructor from dropping it again. If DROP throws, the name
    // stays recorded.
    m_names.removeAll(name);
}
