/*
 * Builds lookups over a filled PermissionCatalog and answers questions from them. index() rebuilds
 * the grantee, relation, role and user lookups from the public lists, and the query methods read
 * only those lookups and grants. grantsTo hands out positions into grants, so index() must run
 * again whenever grants changes.
 */
#include "security/PermissionCatalog.h"

namespace {

// A shared empty list, so grantsTo can return a reference for a grantee with no rows.
const std::vector<int> &noRows()
{
    static const std::vector<int> none;
    return none;
}

}

void PermissionCatalog::index()
{
    // Clearing first lets index() run more than once without doubling any position.
    m_byGrantee.clear();
    m_relationIndex.clear();
    m_roleNames.clear();
    m_userNames = QSet<QString>(users.begin(), users.end());
    for (int i = 0; i < int(grants.size()); ++i) {
        const CatalogGrant &grant = grants[size_t(i)];
        // Each key (kind, name) lists indexes into grants, in reading order.
        m_byGrantee[{grant.granteeType, grant.grantee}].push_back(i);
    }
    for (int i = 0; i < int(relations.size()); ++i)
        m_relationIndex.insert(relations[size_t(i)].name, i);
    for (const CatalogRole &role : roles)
        m_roleNames.insert(role.name);
}

const std::vector<int> &PermissionCatalog::grantsTo(int granteeType, const QString &grantee) const
{
    const auto found = m_byGrantee.constFind({granteeType, grantee});
    return found == m_byGrantee.constEnd() ? noRows() : *found;
}

int PermissionCatalog::relationIndex(const QString &name) const
{
    return m_relationIndex.value(name, -1);
}

bool PermissionCatalog::objectExists(int type, const QString &name) const
{
    switch (type) {
    case ObjectType::Relation:
    case ObjectType::View:
        return relationIndex(name) >= 0;
    case ObjectType::Role:
        return roleExists(name);
    case ObjectType::User:
        // PUBLIC and SYSDBA count as users even when users lacks them.
        return name == PublicGrantee || name == SysdbaName || userExists(name);
    default:
        // Other kinds are looked up in objects, which is filled only for the whole scope;
        // elsewhere they report false.
        return objects.value(type).contains(name);
    }
}

bool PermissionCatalog::holdsRole(const QString &user, const QString &role) const
{
    // A membership row ('M', object naming the role) to the user or to PUBLIC counts; owning the
    // role does not.
    for (const QString &holder : {user, PublicGrantee}) {
        for (int i : grantsTo(ObjectType::User, holder)) {
            const CatalogGrant &grant = grants[size_t(i)];
            if (grant.privilege == QLatin1Char('M') && grant.object == role)
                return true;
        }
    }
    return false;
}

QStringList PermissionCatalog::rolesHeldBy(const QString &user) const
{
    QStringList held;
    // Walks roles, so the result keeps their order and names only roles in that list.
    for (const CatalogRole &role : roles) {
        if (holdsRole(user, role.name))
            held << role.name;
    }
    return held;
}
