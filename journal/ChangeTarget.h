#pragma once

#include <QString>
#include <QStringList>

// What a statement changes, read from its text: the objects whose catalogue
// is read before and after it runs to compose its undo. Names are as the
// server stores them (an unquoted name upper-cased).
struct ChangeTarget {
    enum Kind {
        NotDerived, // no undo is composed: reason says why
        Table,      // a table made, dropped or altered, or an index made on it
        Index,      // an index dropped: name is the index
        Privileges, // grants, revokes, roles made or dropped
        User,
    };
    enum UserVerb { Create, Alter, CreateOrAlter, Drop };

    Kind kind = NotDerived;
    QString name;          // the table, index or user
    QStringList names;     // Privileges: every name the statement mentions
    UserVerb userVerb = Create;
    bool setsPassword = false; // User: the statement gives a password
    bool dropsTable = false;   // Table: DROP TABLE or RECREATE TABLE, so what it held is read too
    QString reason;
};

ChangeTarget changeTargetOf(const QString &statement);
