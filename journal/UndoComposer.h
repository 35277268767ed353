#pragma once

#include "journal/CatalogSnapshot.h"
#include "journal/ChangeTarget.h"

#include <QString>

// The statements that take a change back, composed from the catalogue as it
// was before the change and as it is after it. Each statement ends with ";"
// on a line of its own or over several lines; what cannot be taken back is
// said in comment lines ("-- ..."). Names are written with sqlIdentifier.
namespace undo {

inline const QString NotDerived = QStringLiteral("-- not derived");
inline const QString NothingChanged = QStringLiteral("-- nothing to take back: the catalogue did not change");
inline const QString RowsNotRestored = QStringLiteral("-- rows are not restored");
inline const QString NotShrinkable = QStringLiteral("-- not possible: Firebird does not shrink a column");
inline const QString PasswordNotRestored = QStringLiteral("-- password not restored");
// What a user dropped comes back with: it cannot log in until given a password.
inline const QString PlaceholderPassword = QStringLiteral("********");

// "-- not derived: why".
QString notDerived(const QString &reason);

// A table made (DROP TABLE), dropped (CREATE TABLE with its columns, keys,
// indexes and grants), or altered: keys and indexes added dropped again and
// dropped ones added as they were, NOT NULL switched back, a column added
// dropped, a dropped one added again, a type changed back where the server
// takes the old one back.
QString forTable(const TableSnapshot &before, const TableSnapshot &after);

// Grants and memberships taken back: revoked where added, granted again with
// their grant or admin option where removed, roles dropped where made and
// made again where dropped. Grants made by another user than the current one
// name their grantor (GRANTED BY).
QString forPrivileges(const PrivilegeSnapshot &before, const PrivilegeSnapshot &after);

// A user made (DROP USER), altered (its names as they were; a password given
// is not restored), or dropped (made again, inactive with a placeholder
// password, with the grants it held).
QString forUser(const ChangeTarget &target, const UserSnapshot &before, const QString &currentUser);

// GRANT statements for the rows, grouped by object and grantee.
QStringList grantStatements(const QList<PrivilegeRow> &rows, const QString &currentUser);

}
