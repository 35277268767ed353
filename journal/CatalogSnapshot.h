#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TSQLConnection;

// What the system tables say about the objects a change touches, read just
// before it runs and just after, so its undo can be composed from the two.
// Every name is as the server stores it (right-hand padding taken off).

// A column as it is declared.
struct ColumnSnapshot {
    QString name;
    QString type;        // the declared type ("VARCHAR(35)"), of its domain when it has one
    QString domain;      // the user domain it is built on, else empty
    QString charset;     // of a string or text blob column, else empty
    QString collation;   // a COLLATE of the column's own, beyond its type's or domain's; else empty
    QString defaultSource; // "DEFAULT 0", as stored; empty for none
    QString computedSource; // the expression of a COMPUTED BY column, else empty
    bool notNull = false;  // NOT NULL on the column itself (a domain's is in the domain)
    // How much it holds, for telling whether the server takes an older type back.
    enum Family { Other, Text, Exact } family = Other;
    int length = 0;      // characters of CHAR/VARCHAR
    int precision = 0;   // NUMERIC/DECIMAL
    int scale = 0;       // NUMERIC/DECIMAL digits after the point

    bool operator==(const ColumnSnapshot &other) const = default;
};

// A primary key, unique, foreign key or check constraint.
struct ConstraintSnapshot {
    QString name;
    QString type;        // "PRIMARY KEY", "UNIQUE", "FOREIGN KEY", "CHECK"
    QStringList fields;  // in key order
    QString referencedTable;   // FOREIGN KEY
    QStringList referencedFields;
    QString onUpdate;    // FOREIGN KEY rules as stored ("RESTRICT" when none was given)
    QString onDelete;
    QString checkSource; // CHECK: "check (...)" as stored

    bool operator==(const ConstraintSnapshot &other) const = default;
};

// An index that backs no constraint.
struct IndexSnapshot {
    QString name;
    bool unique = false;
    bool descending = false;
    QStringList fields;
    QString expression;  // COMPUTED BY index: its expression

    bool operator==(const IndexSnapshot &other) const = default;
};

// One row of RDB$USER_PRIVILEGES.
struct PrivilegeRow {
    QString grantee;
    int granteeType = 8; // 8 user, 13 role, 5 procedure, 2 trigger, 1 view
    QString privilege;   // S I U D R X G, or M for a role membership
    QString object;      // a table, a procedure, or the role of a membership
    int objectType = 0;  // 0 table or view, 5 procedure, 13 role, ...
    QString field;       // a column grant's column, else empty
    int grantOption = 0; // 1 grant option, 2 admin option (memberships)
    QString grantor;

    // The same grant, whatever its grant option.
    bool sameGrant(const PrivilegeRow &other) const
    {
        return grantee == other.grantee && granteeType == other.granteeType && privilege == other.privilege
            && object == other.object && objectType == other.objectType && field == other.field
            && grantor == other.grantor;
    }
    bool operator==(const PrivilegeRow &other) const = default;
};

struct TableSnapshot {
    bool exists = false;
    QString name;
    QString owner;
    QList<ColumnSnapshot> columns;          // in position order
    QList<ConstraintSnapshot> constraints;  // primary key, unique, foreign keys, checks
    QList<IndexSnapshot> indexes;
    QList<PrivilegeRow> grants;  // on the table, to others than its owner (withDetails only)
    QStringList triggers;        // of its own (withDetails only)
};

// The privileges and roles around a set of names: every grant to one of
// them, every membership of a role among them, and which of them are roles.
struct PrivilegeSnapshot {
    QString currentUser;
    QStringList roles;
    QList<PrivilegeRow> rows;
};

struct UserSnapshot {
    bool exists = false;
    QString name;
    QString firstName, middleName, lastName;
    bool active = true;
    QList<PrivilegeRow> grants; // held by the user
};

namespace catalog {

// The table's columns, constraints and indexes; with details also its grants
// and triggers. A table that does not exist gives exists false.
TableSnapshot readTable(TSQLConnection &connection, const QString &table, bool withDetails);
// The table an index belongs to; empty when there is no such index.
QString tableOfIndex(TSQLConnection &connection, const QString &index);
PrivilegeSnapshot readPrivileges(TSQLConnection &connection, const QStringList &names);
UserSnapshot readUser(TSQLConnection &connection, const QString &user);
QString currentUser(TSQLConnection &connection);

}
