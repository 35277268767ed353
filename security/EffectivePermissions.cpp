/*
 * Works out which privileges a user, PUBLIC or a role holds on each relation of a
 * PermissionCatalog, and through what. userCells does the work for users and PUBLIC. For each
 * relation it applies administrators and the database owner, then table ownership, direct grants,
 * PUBLIC's grants and the connected role's grants, and finally lets SELECT imply REFERENCES. Each
 * cell records a held and a passable reach, either the whole relation or listed columns, plus its
 * distinct sources. permissionsOfUser gives one row per relation, permissionsOnTable gives one row
 * per user, PUBLIC and role for one table, and cellText renders a cell.
 */
#include "security/EffectivePermissions.h"

namespace {

// Returns the position in AllPrivileges whose code matches, or -1 for an unknown code, so addGrant
// skips grants of privileges not tracked here.
int privilegeIndex(QChar code)
{
    for (size_t i = 0; i < AllPrivileges.size(); ++i) {
        if (privilegeCode(AllPrivileges[i]) == code)
            return int(i);
    }
    return -1;
}

void addSource(PermissionCell &cell, const PermissionSource &source)
{
    // Sources are kept without duplicates, so the same source granting twice is listed once.
    if (!cell.sources.contains(source))
        cell.sources << source;
}

void grantEverything(PermissionCells &cells, const PermissionSource &source, bool mayPassOn = true)
{
    for (PermissionCell &cell : cells) {
        // Whole reach covers every column, so any column list is dropped. When passing on is not
        // allowed, the passable reach keeps what it had.
        cell.held.whole = true;
        cell.held.columns.clear();
        if (mayPassOn) {
            cell.passable.whole = true;
            cell.passable.columns.clear();
        }
        addSource(cell, source);
    }
}

// The server looks a user's grant options up under his name in upper case,
// so a user whose name holds lower-case letters passes nothing on, not even
// what he owns.
bool passesOn(const QString &user)
{
    // For example, "SYSDBA" passes privileges on, while "Alice" never does.
    return user == user.toUpper();
}

void addGrant(PermissionCells &cells, const CatalogGrant &grant, const PermissionSource &source, bool mayPassOn)
{
    const int index = privilegeIndex(grant.privilege);
    if (index < 0)
        return;
    PermissionCell &cell = cells[size_t(index)];
    // An empty field in a grant means the whole relation; otherwise only that column is added.
    cell.held.add(grant.field);
    if (mayPassOn && grant.grantOption)
        cell.passable.add(grant.field);
    addSource(cell, source);
}

// The grants of one grantee on relations, handed to take with the relation's index.
template <typename Take>
void forRelationGrants(const PermissionCatalog &catalog, int granteeType, const QString &grantee, Take take)
{
    // grantsTo gives indices into catalog.grants. Grants on other kinds of object, and grants on
    // relations the catalog does not list, are skipped.
    for (int i : catalog.grantsTo(granteeType, grantee)) {
        const CatalogGrant &grant = catalog.grants[size_t(i)];
        if (grant.objectType != ObjectType::Relation)
            continue;
        const int relation = catalog.relationIndex(grant.object);
        if (relation >= 0)
            take(relation, grant);
    }
}

bool noRole(const QString &role)
{
    // An empty role and the role named NONE both mean that no role's grants apply.
    return role.isEmpty() || role == QLatin1String("NONE");
}

// What holds on every table: administrators and the database's owner, each
// with whether it lets the user pass privileges on.
std::vector<std::pair<PermissionSource, bool>> everywhere(const PermissionCatalog &catalog, const QString &user,
                                                          const QString &role)
{
    std::vector<std::pair<PermissionSource, bool>> sources;
    if (user == SysdbaName)
        sources.push_back({{PermissionSource::Administrator, SysdbaName}, true});
    // The administrator role counts only when the user connected with it and really holds it.
    if (role == AdminRole && catalog.holdsRole(user, AdminRole))
        sources.push_back({{PermissionSource::Administrator, AdminRole}, true});
    // The owner check needs a known owner, so an empty owner name matches no user.
    if (!catalog.databaseOwner.isEmpty() && user == catalog.databaseOwner)
        sources.push_back({{PermissionSource::DatabaseOwner, QString()}, passesOn(user)});
    return sources;
}

}

QString privilegeWord(Privilege privilege)
{
    switch (privilege) {
    case Privilege::Select: return QStringLiteral("SELECT");
    case Privilege::Insert: return QStringLiteral("INSERT");
    case Privilege::Update: return QStringLiteral("UPDATE");
    case Privilege::Delete: return QStringLiteral("DELETE");
    case Privilege::References: return QStringLiteral("REFERENCES");
    }
    return QString();
}

QChar privilegeCode(Privilege privilege)
{
    switch (privilege) {
    case Privilege::Select: return QLatin1Char('S');
    case Privilege::Insert: return QLatin1Char('I');
    case Privilege::Update: return QLatin1Char('U');
    case Privilege::Delete: return QLatin1Char('D');
    case Privilege::References: return QLatin1Char('R');
    }
    return QChar();
}

void PrivilegeReach::add(const QString &field)
{
    // Once the reach is whole, column adds change nothing. For example, adding "A", then "B", then
    // "" leaves the reach whole with no columns listed.
    if (whole)
        return;
    if (field.isEmpty()) {
        whole = true;
        columns.clear();
    } else if (!columns.contains(field)) {
        columns << field;
    }
}

namespace {

// A foreign key to a table is allowed by SELECT on it as well as by
// REFERENCES; not its grant option, though.
void implyReferences(PermissionCells &cells)
{
    const PermissionCell &select = cells[size_t(Privilege::Select)];
    PermissionCell &references = cells[size_t(Privilege::References)];
    // Even SELECT on a single column gives REFERENCES on the whole relation. Only held is set, so
    // the grant option on REFERENCES comes from real grants alone.
    if (!select.held.any())
        return;
    references.held.add(QString());
    addSource(references, {PermissionSource::SelectPrivilege, QString()});
}

// The cells of a user connected with role: for every relation (only < 0,
// indexed like catalog.relations) or for the relation only alone.
std::vector<PermissionCells> userCells(const PermissionCatalog &catalog, const QString &user, const QString &role,
                                       int only)
{
    // With only = 3, for example, there is one entry: cellsOf(3) returns it and every other
    // relation gives nullptr, so its grants are dropped.
    std::vector<PermissionCells> cells(only < 0 ? catalog.relations.size() : 1);
    const auto cellsOf = [&](int relation) -> PermissionCells * {
        if (only < 0)
            return &cells[size_t(relation)];
        return relation == only ? &cells[0] : nullptr;
    };
    const auto addAll = [&](int granteeType, const QString &grantee, const PermissionSource &source, bool mayPassOn) {
        forRelationGrants(catalog, granteeType, grantee, [&](int relation, const CatalogGrant &grant) {
            if (PermissionCells *target = cellsOf(relation))
                addGrant(*target, grant, source, mayPassOn);
        });
    };

    // PUBLIC gets no administrator, owner or direct-user sources, so its grants are added once
    // below under the PUBLIC source.
    if (user != PublicGrantee) {
        const auto sources = everywhere(catalog, user, role);
        for (int relation = 0; relation < int(catalog.relations.size()); ++relation) {
            PermissionCells *target = cellsOf(relation);
            if (!target)
                continue;
            for (const auto &[source, mayPassOn] : sources)
                grantEverything(*target, source, mayPassOn);
            if (catalog.relations[size_t(relation)].owner == user)
                grantEverything(*target, {PermissionSource::TableOwner, QString()}, passesOn(user));
        }
        addAll(ObjectType::User, user, {PermissionSource::User, QString()}, passesOn(user));
    }
    // Every user also holds PUBLIC's grants, and these can never be passed on.
    addAll(ObjectType::User, PublicGrantee, {PermissionSource::Public, QString()}, false);
    // Role grants apply only when the user holds the role he connected with, and they are never
    // passable.
    if (!noRole(role) && catalog.holdsRole(user, role))
        addAll(ObjectType::Role, role, {PermissionSource::Role, role}, false);
    // SELECT is implied into REFERENCES last, so that SELECT from every source counts.
    for (PermissionCells &relationCells : cells)
        implyReferences(relationCells);
    return cells;
}

}

std::vector<PermissionRow> permissionsOfUser(const PermissionCatalog &catalog, const QString &user,
                                             const QString &role)
{
    // The rows line up with catalog.relations by index.
    std::vector<PermissionCells> cells = userCells(catalog, user, role, -1);
    std::vector<PermissionRow> rows(cells.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].name = catalog.relations[i].name;
        rows[i].cells = std::move(cells[i]);
    }
    return rows;
}

std::vector<PermissionRow> permissionsOnTable(const PermissionCatalog &catalog, const QString &table)
{
    std::vector<PermissionRow> rows;
    const int relation = catalog.relationIndex(table);
    if (relation < 0)
        return rows;
    // Users are evaluated with an empty role, so no role grants reach them; only SYSDBA and the
    // database owner get the everywhere sources.
    QStringList users = catalog.users;
    users << PublicGrantee;
    for (const QString &user : users)
        rows.push_back({user, false, userCells(catalog, user, QString(), relation).front()});
    for (const CatalogRole &role : catalog.roles) {
        PermissionRow row{role.name, true, {}};
        // The administrator role's own row holds everything, with the grant option.
        if (role.name == AdminRole)
            grantEverything(row.cells, {PermissionSource::Administrator, AdminRole});
        // This walks the role's grants on every relation and keeps those on the chosen table only.
        forRelationGrants(catalog, ObjectType::Role, role.name, [&](int on, const CatalogGrant &grant) {
            if (on == relation)
                addGrant(row.cells, grant, {PermissionSource::Role, role.name}, false);
        });
        implyReferences(row.cells);
        rows.push_back(row);
    }
    return rows;
}

QString sourceText(const PermissionSource &source)
{
    switch (source.kind) {
    case PermissionSource::User: return QStringLiteral("user");
    case PermissionSource::Public: return PublicGrantee;
    case PermissionSource::Role: return QStringLiteral("role ") + source.name;
    case PermissionSource::TableOwner: return QStringLiteral("table owner");
    case PermissionSource::DatabaseOwner: return QStringLiteral("database owner");
    case PermissionSource::Administrator: return QStringLiteral("administrator (%1)").arg(source.name);
    case PermissionSource::SelectPrivilege: return QStringLiteral("SELECT");
    }
    return QString();
}

QString cellText(const PermissionCell &cell)
{
    if (!cell.held.any())
        return QString();
    QString text = cell.held.whole ? QStringLiteral("yes")
                                   : QStringLiteral("columns ") + cell.held.columns.join(QStringLiteral(", "));
    // For example, whole SELECT with a grant option on columns A and B through a direct grant
    // reads "yes with grant option on A, B via user".
    if (cell.passable.whole)
        text += QStringLiteral(" with grant option");
    else if (cell.passable.any())
        text += QStringLiteral(" with grant option on ") + cell.passable.columns.join(QStringLiteral(", "));
    QStringList sources;
    for (const PermissionSource &source : cell.sources)
        sources << sourceText(source);
    return text + QStringLiteral(" via ") + sources.join(QStringLiteral(", "));
}
