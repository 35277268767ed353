/*
 * Turns a permission catalogue into a report of grants worth a second look, and builds the REVOKE
 * text for them. findStrayGrants walks the grants once, sorting each into grants to PUBLIC, grants
 * whose grantee is gone, or nothing. It then adds, for each non-system role nobody holds, the
 * grants that role holds, so the report runs unknown grantees, unheld roles, then PUBLIC.
 * granteeClause and grantedThing spell the two halves of a statement, and line packs them with the
 * REVOKE into one StrayGrant. pickedRevokes maps the chosen report rows back to statements, using
 * covers to leave out column grants that a picked whole-table grant already takes back.
 */
#include "security/StrayGrants.h"

#include "session/SqlText.h"

#include <algorithm>
#include <tuple>

namespace {

// A user named PUBLIC stays the bare keyword rather than going through sqlIdentifier. A type not
// listed here gets the identifier alone, with no kind word in front.
QString granteeClause(int type, const QString &name)
{
    const QString id = sqlIdentifier(name);
    switch (type) {
    case ObjectType::User: return name == PublicGrantee ? PublicGrantee : QStringLiteral("USER ") + id;
    case ObjectType::Role: return QStringLiteral("ROLE ") + id;
    case ObjectType::View: return QStringLiteral("VIEW ") + id;
    case ObjectType::Trigger: return QStringLiteral("TRIGGER ") + id;
    case ObjectType::Procedure: return QStringLiteral("PROCEDURE ") + id;
    case ObjectType::Function: return QStringLiteral("FUNCTION ") + id;
    case ObjectType::Package: return QStringLiteral("PACKAGE ") + id;
    default: return id;
    }
}

// Maps the one-letter table privilege codes to their keywords. Any other letter gives empty text,
// which grantedThing reads as a grant it cannot name.
QString relationPrivilege(QChar code)
{
    switch (code.unicode()) {
    case 'S': return QStringLiteral("SELECT");
    case 'I': return QStringLiteral("INSERT");
    case 'U': return QStringLiteral("UPDATE");
    case 'D': return QStringLiteral("DELETE");
    case 'R': return QStringLiteral("REFERENCES");
    default: return QString();
    }
}

// What a GRANT or REVOKE names before FROM; empty for a kind it cannot name.
QString grantedThing(const CatalogGrant &grant)
{
    const QString object = sqlIdentifier(grant.object);
    // M is role membership, so the statement names only the role, as in REVOKE R2 FROM USER X.
    if (grant.privilege == QLatin1Char('M'))
        return object;
    // Execute grants are named only on procedures, functions and packages; on any other object
    // type they give empty text, so no REVOKE is built.
    if (grant.privilege == QLatin1Char('X')) {
        switch (grant.objectType) {
        case ObjectType::Procedure: return QStringLiteral("EXECUTE ON PROCEDURE ") + object;
        case ObjectType::Function: return QStringLiteral("EXECUTE ON FUNCTION ") + object;
        case ObjectType::Package: return QStringLiteral("EXECUTE ON PACKAGE ") + object;
        default: return QString();
        }
    }
    if (grant.privilege == QLatin1Char('G')) {
        switch (grant.objectType) {
        case ObjectType::Generator: return QStringLiteral("USAGE ON SEQUENCE ") + object;
        case ObjectType::Exception: return QStringLiteral("USAGE ON EXCEPTION ") + object;
        default: return QString();
        }
    }
    // Only a mapped table privilege on a relation gets past this check. The same letter on a view
    // or any other object type gives empty text.
    const QString word = relationPrivilege(grant.privilege);
    if (word.isEmpty() || grant.objectType != ObjectType::Relation)
        return QString();
    // A column grant names its column in parentheses. For example, privilege U, field V and object
    // T give UPDATE (V) ON T, with both names written through sqlIdentifier.
    const QString column = grant.field.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(sqlIdentifier(grant.field));
    return word + column + QStringLiteral(" ON ") + object;
}

// A whole-table UPDATE or REFERENCES grant whose REVOKE also takes back the column grant.
bool covers(const CatalogGrant &whole, const CatalogGrant &column)
{
    // Grantee, grantee type, grantor, object and object type must all match. So a whole-table
    // grant never hides a column grant made by a different grantor or held by a different kind of
    // grantee.
    return whole.field.isEmpty() && !column.field.isEmpty() && whole.grantee == column.grantee
           && whole.granteeType == column.granteeType && whole.grantor == column.grantor
           && whole.privilege == column.privilege
           && whole.object == column.object && whole.objectType == column.objectType
           && (whole.privilege == QLatin1Char('U') || whole.privilege == QLatin1Char('R'));
}

// grantee and what come from the same helpers that revokeStatement uses, so the shown columns and
// the statement always agree.
StrayGrant line(StrayGrant::Finding finding, const CatalogGrant &grant, const QString &currentUser)
{
    return {finding, grant, granteeClause(grant.granteeType, grant.grantee), grantedThing(grant),
            revokeStatement(grant, currentUser)};
}

bool granteeExists(const PermissionCatalog &catalog, const CatalogGrant &grant)
{
    // Kinds of grantee we do not know (user groups) are not judged.
    static const QList<int> judged = {ObjectType::User, ObjectType::Role, ObjectType::Relation, ObjectType::View,
                                      ObjectType::Trigger, ObjectType::Procedure, ObjectType::Function,
                                      ObjectType::Package};
    // A grantee type outside the judged list counts as existing, so it is never reported.
    return !judged.contains(grant.granteeType) || catalog.objectExists(grant.granteeType, grant.grantee);
}

bool isHeld(const PermissionCatalog &catalog, const QString &role)
{
    for (const CatalogGrant &grant : catalog.grants) {
        if (grant.privilege != QLatin1Char('M') || grant.object != role || grant.granteeType != ObjectType::User)
            continue;
        // When not every user is visible, any grant of the role to a user counts as held, since
        // the holder may be one we cannot see. Otherwise the grantee must be a user that exists.
        if (!catalog.allUsersVisible || catalog.objectExists(ObjectType::User, grant.grantee))
            return true;
    }
    return false;
}

}

QString revokeStatement(const CatalogGrant &grant, const QString &currentUser)
{
    const QString thing = grantedThing(grant);
    if (thing.isEmpty())
        return QString();
    QString statement = QStringLiteral("REVOKE ") + thing + QStringLiteral(" FROM ")
                        + granteeClause(grant.granteeType, grant.grantee);
    // GRANTED BY is added only when a grantor is recorded and it is not the current user. A grant
    // the current user made, or one with no grantor, is revoked plainly.
    if (!grant.grantor.isEmpty() && grant.grantor != currentUser)
        statement += QStringLiteral(" GRANTED BY ") + sqlIdentifier(grant.grantor);
    return statement;
}

QString findingText(StrayGrant::Finding finding)
{
    switch (finding) {
    case StrayGrant::Finding::UnknownGrantee: return QStringLiteral("grantee not found");
    case StrayGrant::Finding::UnknownRoleHolder: return QStringLiteral("role granted to a name not found");
    case StrayGrant::Finding::UnheldRole: return QStringLiteral("role nobody holds");
    case StrayGrant::Finding::PublicGrant: return QStringLiteral("granted to PUBLIC");
    }
    // Reached only for a value outside the four enumerators.
    return QString();
}

StrayGrantReport findStrayGrants(const PermissionCatalog &catalog)
{
    StrayGrantReport report;
    report.usersChecked = catalog.allUsersVisible;
    report.usersUnreadable = catalog.usersUnreadable;
    std::vector<StrayGrant> unknown, publicGrants;
    for (const CatalogGrant &grant : catalog.grants) {
        // Grants to PUBLIC are listed whether or not users are visible, and are never checked for
        // existence.
        if (grant.granteeType == ObjectType::User && grant.grantee == PublicGrantee) {
            publicGrants.push_back(line(StrayGrant::Finding::PublicGrant, grant, catalog.currentUser));
            continue;
        }
        // Without the full user list, a user who cannot be found proves nothing, so grants to
        // users are left out here rather than reported as unknown.
        if (grant.granteeType == ObjectType::User && !report.usersChecked)
            continue;
        if (!granteeExists(catalog, grant)) {
            // A grant of a role (privilege M) is told apart from other grants, so the report can
            // say that the missing name held a role.
            const auto finding = grant.privilege == QLatin1Char('M') ? StrayGrant::Finding::UnknownRoleHolder
                                                                      : StrayGrant::Finding::UnknownGrantee;
            unknown.push_back(line(finding, grant, catalog.currentUser));
        }
    }
    // Orders by grantee, then object, privilege and column. stable_sort keeps catalogue order
    // among lines that are equal in all four, such as the same grant from two grantors.
    const auto byGrantee = [](const StrayGrant &a, const StrayGrant &b) {
        return std::tie(a.grant.grantee, a.grant.object, a.grant.privilege, a.grant.field)
               < std::tie(b.grant.grantee, b.grant.object, b.grant.privilege, b.grant.field);
    };
    std::stable_sort(unknown.begin(), unknown.end(), byGrantee);
    std::stable_sort(publicGrants.begin(), publicGrants.end(), byGrantee);

    report.lines = unknown;
    for (const CatalogRole &role : catalog.roles) {
        // System roles are never reported, nor is a role that some user holds.
        if (role.system || isHeld(catalog, role.name))
            continue;
        std::vector<StrayGrant> held;
        // Each index from grantsTo is a position in catalog.grants.
        for (int i : catalog.grantsTo(ObjectType::Role, role.name))
            held.push_back(line(StrayGrant::Finding::UnheldRole, catalog.grants[size_t(i)], catalog.currentUser));
        std::stable_sort(held.begin(), held.end(), byGrantee);
        // A role that holds nothing still gets one line, so it shows in the report. Only grantee
        // and granteeType are set on it, and its what and revoke are empty, so pickedRevokes skips
        // it.
        if (held.empty()) {
            CatalogGrant nothing;
            nothing.grantee = role.name;
            nothing.granteeType = ObjectType::Role;
            held.push_back({StrayGrant::Finding::UnheldRole, nothing, granteeClause(ObjectType::Role, role.name),
                            QString(), QString()});
        }
        report.lines.insert(report.lines.end(), held.begin(), held.end());
    }
    report.lines.insert(report.lines.end(), publicGrants.begin(), publicGrants.end());
    return report;
}

QStringList pickedRevokes(const StrayGrantReport &report, const QList<int> &picked)
{
    QList<int> rows;
    for (int row : picked) {
        // Out-of-range indexes are dropped, and a row picked twice is kept once.
        if (row >= 0 && row < int(report.lines.size()) && !rows.contains(row))
            rows << row;
    }
    // Sorting puts the statements in report order, whatever order the picks came in.
    std::sort(rows.begin(), rows.end());
    QStringList statements;
    for (int row : rows) {
        const StrayGrant &candidate = report.lines[size_t(row)];
        if (candidate.revoke.isEmpty())
            continue;
        // A line is left out when any picked line covers it. covers needs an empty field on one
        // side and a set field on the other, so a line never covers itself.
        const bool covered = std::any_of(rows.begin(), rows.end(), [&](int other) {
            return covers(report.lines[size_t(other)].grant, candidate.grant);
        });
        const QString statement = candidate.revoke + QLatin1Char(';');
        // Identical statement text coming from different lines is added only once.
        if (!covered && !statements.contains(statement))
            statements << statement;
    }
    return statements;
}
