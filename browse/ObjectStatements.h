#pragma once

#include <QString>

// The statements of the object browser: its two list queries and the
// statement it hands to the SQL console for a clicked object. Lines are
// joined by LineBreak.
namespace objects {

QString procedureListQuery();
QString triggerListQuery();

// Each takes the name as listed, padded on the right as the server returns
// it; only that padding is taken off. A leading blank stays, since " X" and X
// are two objects.

// "SELECT *" / "FROM " + the table. A name that is not a plain upper-case
// identifier (lower case, blanks, quotes) is put between double quotes with
// its double quotes doubled, so such a table can be read.
QString tableStatement(const QString &table);
// Single quotes in the procedure's name are doubled.
QString procedureStatement(const QString &procedure);
// Single quotes in the trigger's name are doubled.
QString triggerStatement(const QString &trigger);

}
