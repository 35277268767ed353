/*
 * Pure functions that turn the Create Database screen's edits into what a click leaves in them and
 * into the request handed to DatabaseCreation. No widget is touched here.
 */
#include "createdb/CreateDbEdits.h"

#include "createdb/FirebirdTools.h"

CreateDbInput editsAtCreate(const CreateDbInput &edits)
{
    CreateDbInput atCreate = edits;
    // The two passwords are not in this list, so blanks typed in them are kept.
    for (QString *text : {&atCreate.dbPath, &atCreate.owner, &atCreate.host, &atCreate.port})
        *text = text->trimmed();
    // Only a page size of blanks alone becomes 8192; any other page size is left exactly as typed.
    if (atCreate.pageSize.trimmed().isEmpty())
        atCreate.pageSize = QStringLiteral("8192");
    return atCreate;
}

OwnerEdits ownerEditsFor(bool namedOwner, const QString &typedOwner, const QString &savedOwner)
{
    if (namedOwner)
        return {savedOwner, true, true, savedOwner};
    return {QStringLiteral("SYSDBA"), false, false, typedOwner};
}

CreationRequest creationRequest(const CreateDbInput &edits, const FirebirdTools &tools)
{
    CreationRequest request;
    request.namedOwner = edits.namedOwner;
    request.remote = edits.remote;
    request.owner = edits.owner;
    request.ownerPassword = edits.password;
    request.path = edits.dbPath;
    request.host = edits.host;
    request.port = edits.port;
    request.adminPassword = edits.adminPassword;
    request.toolsFolder = tools.folder();
    // A tool counts as present when the tools object returns a non-empty path for it.
    request.hasIsql = !tools.isql().isEmpty();
    request.hasGsec = !tools.gsec().isEmpty();
    return request;
}
