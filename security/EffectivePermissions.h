#pragma once

#include "security/PermissionCatalog.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// What the server will allow, worked out from a PermissionCatalog by
// Firebird 3's rules (each checked against the server):
// - grants to the user and to PUBLIC always count;
// - a role's grants count only while the user is connected with that role,
//   and only when the role is granted to him or to PUBLIC (else the server
//   connects him without a role); owning a role is not holding it;
// - SYSDBA, a user connected with RDB$ADMIN granted to him, the database's
//   owner and the table's owner hold every privilege and may pass it on;
// - UPDATE and REFERENCES may be granted on single columns;
// - SELECT on a table allows a foreign key to it, as REFERENCES does (but
//   its grant option does not let REFERENCES be passed on);
// - only a grant made to the user himself lets him pass the privilege on:
//   the server refuses to pass on a grant option held through PUBLIC or a
//   role; and a user whose name holds lower-case letters passes nothing on,
//   not even as owner (Firebird 3.0.11 looks the option up under his name in
//   upper case).

enum class Privilege { Select, Insert, Update, Delete, References };
inline constexpr std::array<Privilege, 5> AllPrivileges = {Privilege::Select, Privilege::Insert, Privilege::Update,
                                                          Privilege::Delete, Privilege::References};
// "SELECT", "INSERT", "UPDATE", "DELETE", "REFERENCES".
QString privilegeWord(Privilege privilege);
// The letter RDB$USER_PRIVILEGES stores for it.
QChar privilegeCode(Privilege privilege);

// How far a privilege reaches: the whole table, or some of its columns.
struct PrivilegeReach {
    bool whole = false;
    QStringList columns; // only while not whole; in the order first granted
    bool any() const { return whole || !columns.isEmpty(); }
    bool covers(const QString &column) const { return whole || columns.contains(column); }
    // A grant with this field (empty: the whole table) widens the reach.
    void add(const QString &field);
};

// Where a privilege comes from.
struct PermissionSource {
    enum Kind { User, Public, Role, TableOwner, DatabaseOwner, Administrator, SelectPrivilege };
    Kind kind;
    QString name; // the role, or the administrator (SYSDBA or RDB$ADMIN)
    bool operator==(const PermissionSource &other) const { return kind == other.kind && name == other.name; }
};

struct PermissionCell {
    PrivilegeReach held;
    PrivilegeReach passable; // where the grant option lets it be passed on
    QList<PermissionSource> sources;
};
using PermissionCells = std::array<PermissionCell, AllPrivileges.size()>;

struct PermissionRow {
    QString name;      // the relation, or the user or role
    bool role = false; // a role's own grants (rows of a table's permissions)
    PermissionCells cells;
};

// Every table and view of the catalogue with what the user may do on it when
// connected with role (empty or "NONE": without one).
std::vector<PermissionRow> permissionsOfUser(const PermissionCatalog &catalog, const QString &user,
                                             const QString &role);

// Everyone's permissions on one table: each user as he connects without a
// role, then PUBLIC, then each role with its own grants (what connecting
// with it adds).
std::vector<PermissionRow> permissionsOnTable(const PermissionCatalog &catalog, const QString &table);

// "user", "PUBLIC", "role R", "table owner", "database owner", "administrator (SYSDBA)",
// "SELECT" (REFERENCES held through SELECT).
QString sourceText(const PermissionSource &source);
// A cell in words, empty when nothing is held: "yes via user",
// "yes with grant option via table owner", "columns V, X via role R",
// "columns ID with grant option on ID via user, PUBLIC".
QString cellText(const PermissionCell &cell);
