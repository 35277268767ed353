#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

// The kinds of object RDB$USER_PRIVILEGES names, as its RDB$USER_TYPE and
// RDB$OBJECT_TYPE columns store them.
namespace ObjectType {
constexpr int Relation = 0;
constexpr int View = 1;
constexpr int Trigger = 2;
constexpr int Procedure = 5;
constexpr int Exception = 7;
constexpr int User = 8;
constexpr int Role = 13;
constexpr int Generator = 14;
constexpr int Function = 15;
constexpr int Package = 18;
}

inline const QString PublicGrantee = QStringLiteral("PUBLIC");
inline const QString SysdbaName = QStringLiteral("SYSDBA");
inline const QString AdminRole = QStringLiteral("RDB$ADMIN");

// A table or view of the database, not a system one.
struct CatalogRelation {
    QString name;
    QString owner;
    bool view = false;
};

// One row of RDB$USER_PRIVILEGES. Names without the server's padding on the right.
struct CatalogGrant {
    QString grantee;
    int granteeType = ObjectType::User;
    QString grantor;       // empty where the server stored none
    QChar privilege;       // S I U D R, M (a role), X (execute), G (usage)
    bool grantOption = false;
    QString object;        // the relation, role, procedure... the privilege is on
    int objectType = ObjectType::Relation;
    QString field;         // the column of a column grant; empty for the whole object
};

struct CatalogRole {
    QString name;
    QString owner;
    bool system = false;
};

// Which privilege rows a reading takes, besides the role memberships, which
// it always takes: every one (the report of grants that point nowhere), those
// that count for one user (his own, PUBLIC's and those of the roles he holds;
// an empty name means the user connected, and is replaced by his name when
// read), or those on one table.
struct GrantScope {
    enum Kind { Everything, OfUser, OnTable };
    Kind kind = Everything;
    QString name;
};

// What the server says about who may do what, read in one go
// (PermissionCatalogReader) and indexed for the questions asked of it.
class PermissionCatalog {
public:
    GrantScope scope;
    QString currentUser;
    QString currentRole;   // "NONE" when connected without one
    QString databaseOwner;
    std::vector<CatalogRelation> relations; // ordered by name
    // The role memberships, then the privileges the scope takes, leaving out
    // those on system tables and those a table's owner holds by creating it.
    std::vector<CatalogGrant> grants;
    std::vector<CatalogRole> roles;         // ordered by name
    QStringList users;                      // SEC$USERS as the server shows them to us
    // The server shows a non-administrator only his own row of SEC$USERS:
    // then users is not every user, and a grantee missing from it may exist.
    bool allUsersVisible = true;
    // Why SEC$USERS could not be read (an embedded engine finds the security
    // database held by another process's engine); empty when it was. Users
    // then holds the current user alone, and not all users are visible.
    QString usersUnreadable;
    // Triggers, procedures, functions and packages, by kind: objects a grant
    // may go to (read for the whole scope only).
    QHash<int, QSet<QString>> objects;

    // Builds the lookups below; call once the lists are filled.
    void index();

    // Indexes into grants of the rows whose grantee has that name and kind.
    const std::vector<int> &grantsTo(int granteeType, const QString &grantee) const;
    // The relation of that exact name; -1 when there is none.
    int relationIndex(const QString &name) const;
    bool roleExists(const QString &name) const { return m_roleNames.contains(name); }
    bool userExists(const QString &name) const { return m_userNames.contains(name); }
    bool objectExists(int type, const QString &name) const;

    // The roles a user may connect with: granted to him or to PUBLIC, in the
    // order of roles.
    QStringList rolesHeldBy(const QString &user) const;
    bool holdsRole(const QString &user, const QString &role) const;

private:
    QHash<QPair<int, QString>, std::vector<int>> m_byGrantee;
    QHash<QString, int> m_relationIndex;
    QSet<QString> m_roleNames;
    QSet<QString> m_userNames;
};
