/*
 * Composes the texts and arguments a database creation needs: the proposed CREATE DATABASE text,
 * shown masked and written to the script as typed, and the gsec argument lists and input for
 * adding or listing an owner. It also reads gsec's listing and checks typed names and passwords
 * against what gsec can take. composeCreateDb feeds createDbScriptText, while DatabaseCreation
 * uses the gsec helpers, gsecRefusal and the grant statement.
 */
#include "createdb/CreateDbStatements.h"

#include "session/ServerAddress.h"
#include "session/Session.h"
#include "kit/LineBreak.h"
#include "kit/MaskPassword.h"
#include "session/SqlText.h"

#include <algorithm>

namespace {

// gsec runs as this user, and the proposed gsec line names it too.
const QString Administrator = QStringLiteral("SYSDBA");

// The proposed text with the owner's password as given: as typed, or as stars.
QString proposedText(const CreateDbInput &input, const QString &password)
{
    const QString owner = input.owner.trimmed();
    const QString dbPath = input.dbPath.trimmed();
    QString pageSize = input.pageSize.trimmed();
    if (pageSize.isEmpty())
        pageSize = QStringLiteral("8192");

    QString gsecLine;
    // Only a named owner gets a gsec line. The administration password on that line is masked in
    // both the shown text and the script, and only the owner's password follows the password
    // argument.
    if (input.namedOwner)
        gsecLine = QStringLiteral("gsec -user SYSDBA -password ") + MaskPassword(input.adminPassword)
            + QStringLiteral(" -add ") + input.owner + QStringLiteral(" -pw ") + password + QLatin1Char(';') + LineBreak;
    // A local database is addressed by its trimmed path alone, while a remote one also gets its
    // host and port.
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
    // proposedText is built twice: with stars for the display, and with the typed password for the
    // script, so the typed password only reaches the script.
    result.text = proposedText(input, MaskPassword(input.password));
    result.script = createDbScriptText(proposedText(input, input.password));
    return result;
}

QString createDbScriptText(const QString &proposedText)
{
    // Only lines starting with "gsec " get the "-- " that isql reads as a comment. For example,
    // "gsec …;" LineBreak "CREATE DATABASE …;" becomes "-- gsec …;" LineBreak "CREATE DATABASE …;"
    // LineBreak.
    QStringList lines = proposedText.split(LineBreak);
    for (QString &line : lines) {
        if (line.startsWith(QLatin1String("gsec ")))
            line.prepend(QLatin1String("-- "));
    }
    return lines.join(LineBreak) + LineBreak;
}

QString databaseFileName(const QString &path)
{
    // With no "/", lastIndexOf gives -1 and the whole path is returned, so backslashes are not
    // split on. "/data/a.fdb" gives "a.fdb", and a path ending in "/" gives an empty name.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString securityDatabaseAddress(const QString &host, const QString &port)
{
    return remoteDatabaseAddress(host, port, QStringLiteral("security.db"));
}

QStringList gsecSessionArguments(const QString &passwordFile, const QString &securityDatabase)
{
    QStringList arguments{QStringLiteral("-user"), Administrator, QStringLiteral("-fetch_password"), passwordFile};
    // An empty securityDatabase adds no -database switch, so gsec uses this machine's security
    // database.
    if (!securityDatabase.isEmpty())
        arguments << QStringLiteral("-database") << securityDatabase;
    return arguments;
}

QByteArray gsecAddCommands(const QString &owner, const QString &ownerPassword)
{
    // The trailing "quit" ends gsec's session after the one add. gsecRefusal lets through only
    // printable ASCII, so the local 8-bit encoding leaves these characters unchanged.
    return (QStringLiteral("add ") + owner + QStringLiteral(" -pw ") + ownerPassword + QStringLiteral("\nquit\n"))
        .toLocal8Bit();
}

QStringList gsecDisplayArguments(const QString &passwordFile, const QString &securityDatabase, const QString &owner)
{
    return gsecSessionArguments(passwordFile, securityDatabase) << QStringLiteral("-display") << owner;
}

bool gsecListsUser(const QString &output, const QString &owner)
{
    const QString name = owner.toUpper();
    // Each line's first blank-separated word is compared with the upper-cased owner. A listing
    // line "  OWNER1  0 0" matches owner "owner1", but a heading line does not.
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        if (line.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty) == name)
            return true;
    }
    return false;
}

namespace {

// Why gsec would not read the text as one word exactly as typed; empty when it would.
QString gsecWordRefusal(const QString &text, const QString &what)
{
    const auto blank = [](QChar c) { return c.isSpace(); };
    // The order of the checks decides which reason is given: blanks first, then anything outside
    // printable ASCII, then the first character. An empty text passes all three checks.
    if (std::any_of(text.begin(), text.end(), blank))
        return QStringLiteral("gsec cannot take an owner's %1 with a blank in it.").arg(what);
    // Printable ASCII: blanks are dealt with above, control characters are not printable.
    const auto plain = [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7f; };
    if (!std::all_of(text.begin(), text.end(), plain))
        return QStringLiteral("gsec cannot take an owner's %1 with a character outside plain ASCII in it.").arg(what);
    // For example, "-x" and "?x" are refused here, while "x-" passes.
    if (!text.isEmpty() && QStringLiteral("-?'\"").contains(text.front()))
        return QStringLiteral("gsec cannot take an owner's %1 that begins with a dash, a question mark or a quote.")
            .arg(what);
    return QString();
}

}

QString gsecRefusal(const QString &owner, const QString &password)
{
    // The name is checked before the password, so only the first reason found is reported. The
    // length check comes last, which means a 128-character password is refused only if its
    // characters already passed.
    if (const QString refusal = gsecWordRefusal(owner, QStringLiteral("name")); !refusal.isEmpty())
        return refusal;
    if (const QString refusal = gsecWordRefusal(password, QStringLiteral("password")); !refusal.isEmpty())
        return refusal;
    if (password.size() > LongestPassword)
        return QStringLiteral("An owner's password longer than %1 characters cannot be used to log in.")
            .arg(LongestPassword);
    return QString();
}

QString grantCreateDatabaseStatement(const QString &owner)
{
    // A user name logs in upper-cased, so the grant names it that way.
    return QStringLiteral("GRANT CREATE DATABASE TO USER ") + sqlIdentifier(owner.toUpper());
}
