#include "createdb/CreateDbStatements.h"

#include "session/ServerAddress.h"
#include "session/Session.h"
#include "kit/LineBreak.h"
#include "kit/MaskPassword.h"
#include "session/SqlText.h"

namespace {

// The proposed text with the owner's password as given: as typed, or as stars.
QString proposedText(const CreateDbInput &input, const QString &password)
{
    const QString owner = input.owner.trimmed();
    const QString dbPath = input.dbPath.trimmed();
    QString pageSize = input.pageSize.trimmed();
    if (pageSize.isEmpty())
        pageSize = QStringLiteral("8192");

    QString gsecLine;
    if (input.namedOwner)
        gsecLine = QStringLiteral("gsec -user SYSDBA -password ") + MaskPassword(input.adminPassword)
            + QStringLiteral(" -add ") + input.owner + QStringLiteral(" -pw ") + password + QLatin1Char(';') + LineBreak;
    const QString target = input.remote ? remoteDatabaseAddress(input.host.trimmed(), input.port, dbPath) : dbPath;
    return gsecLine + QStringLiteral("CREATE DATABASE ") + sqlQuoted(target) + QStringLiteral(" page_size ") + pageSize
        + QStringLiteral(" USER ") + sqlQuoted(owner) + QStringLiteral(" PASSWORD ") + sqlQuoted(password)
        + QLatin1Char(';');
}

}

CreateDbComposition composeCreateDb(const CreateDbInput &input)
{
    CreateDbComposition result;
    // A password is taken as typed, so blanks alone are one.
    result.canCreate = !input.owner.trimmed().isEmpty() && !input.dbPath.trimmed().isEmpty() && !input.password.isEmpty();
    if (input.namedOwner)
        result.gsecArguments = QStringLiteral(" -user SYSDBA -password ") + input.adminPassword + QStringLiteral(" -add ")
            + input.owner + QStringLiteral(" -pw ") + input.password;
    result.text = proposedText(input, MaskPassword(input.password));
    result.script = createDbScriptText(proposedText(input, input.password));
    return result;
}

QString createDbScriptText(const QString &proposedText)
{
    QStringList lines = proposedText.split(LineBreak);
    for (QString &line : lines) {
        if (line.startsWith(QLatin1String("gsec ")))
            line.prepend(QLatin1String("-- "));
    }
    return lines.join(LineBreak) + LineBreak;
}

QString databaseFileName(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString ownerListedQuery(const QString &owner)
{
    return QStringLiteral("SELECT SEC$USER_NAME FROM SEC$USERS WHERE SEC$USER_NAME = ") + sqlQuoted(owner.toUpper());
}

QString createOwnerStatement(const QString &owner, const QString &password)
{
    return QStringLiteral("CREATE USER ") + sqlIdentifier(owner.toUpper()) + QStringLiteral(" PASSWORD ")
        + sqlQuoted(password);
}

QString grantCreateDatabaseStatement(const QString &owner)
{
    // A user name logs in upper-cased, so the grant names it that way.
    return QStringLiteral("GRANT CREATE DATABASE TO USER ") + sqlIdentifier(owner.toUpper());
}
