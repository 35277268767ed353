#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What other objects a schema change meets, asked of the catalogue before it
// runs: the objects that make the server refuse a drop or a foreign key, and
// what a drop takes with it. The server judges the change itself; this only
// says what it will say. Names are as the database holds them.
struct DependencyCheck {
    enum class Kind {
        None,
        DropTable,  // DROP TABLE name
        DropKey,    // dropping the constraint (or bare unique index) name, whose index is index
        ForeignKey, // a foreign key referring to fields of table name, in this order
        DropRole,   // DROP ROLE name
    };
    Kind kind = Kind::None;
    QString name;
    QString index;
    QStringList fields;

    static DependencyCheck dropTable(const QString &table);
    static DependencyCheck dropKey(const QString &constraint, const QString &index);
    static DependencyCheck foreignKey(const QString &parentTable, const QStringList &parentFields);
    static DependencyCheck dropRole(const QString &role);

    bool operator==(const DependencyCheck &) const = default;
};

// The most catalogue rows read for one check.
inline constexpr int DependencyRowLimit = 1000;

// The one catalogue query of a check. Each row: what it is ("F" a foreign key
// referring to the object, "D" an object whose source uses it, "T" a trigger
// of the table, "G" a grant on the table, "K" a key field of the parent table,
// "R" a grant to the role, "M" a member of the role), a number (the type of
// the dependent, of the grantee, or the key field's position), a name, the
// table the name belongs to, and a detail (the CHECK constraint a trigger
// stands for, the column of a computed field, the key's field).
QString dependencyQuery(const DependencyCheck &check);

struct DependencyVerdict {
    // The line under the statement; empty when nothing stands on the object.
    QString line;
    // Everything the line stands for, one entry a line, for "Show"; empty when
    // there is nothing more to show.
    QStringList listing;
    bool refused = false;
};

// What the catalogue rows read by dependencyQuery come to. A drop is refused
// while a foreign key of another table, or any object outside the table whose
// source uses it, stands on it; a foreign key is refused unless its fields
// are, in this order, those of a primary key or unique constraint.
DependencyVerdict dependencyVerdict(const DependencyCheck &check, const QList<QStringList> &rows);
