/*
 * Reads and writes one stored connection as a section of an ini file. fieldsFromLines picks the
 * five connection fields out of key=value lines. store rewrites a whole section with them, plus a
 * fixed driver name and a read-only flag.
 */
#include "session/StoredConnections.h"

#include "kit/IniFile.h"

namespace StoredConnections {

Fields fieldsFromLines(const QStringList &lines)
{
    Fields fields;
    const struct {
        QLatin1String key;
        QString Fields::*field;
    } targets[] = {
        {QLatin1String("hostname"), &Fields::hostname},
        {QLatin1String("database"), &Fields::database},
        {QLatin1String("user_name"), &Fields::userName},
        {QLatin1String("Password"), &Fields::password},
        {QLatin1String("Port"), &Fields::port},
    };
    // A key matches by case-sensitive prefix, and its value starts one character past the key,
    // skipping the "=": Port=3050 gives port 3050. When several lines match, the last one wins; a
    // key with no line leaves its field empty.
    for (const auto &target : targets)
        for (const QString &line : lines)
            if (line.startsWith(target.key, Qt::CaseSensitive))
                fields.*target.field = line.mid(target.key.size() + 1);
    return fields;
}

void store(const QString &file, const QString &name, const Fields &fields)
{
    IniFile ini(file);
    // The section is erased before it is written, so entries left from an earlier store under this
    // name do not stay beside the new ones.
    ini.eraseSection(name);
    ini.writeString(name, QStringLiteral("drivername"), QStringLiteral("Firebird"));
    ini.writeString(name, QStringLiteral("Password"), fields.password);
    ini.writeString(name, QStringLiteral("user_name"), fields.userName);
    ini.writeString(name, QStringLiteral("Port"), fields.port);
    ini.writeString(name, QStringLiteral("readonlydb"), QStringLiteral("False"));
    ini.writeString(name, QStringLiteral("database"), fields.database);
    ini.writeString(name, QStringLiteral("hostname"), fields.hostname);
    ini.appendRaw(QByteArray("\n\r\n"));
    ini.flush();
}

}
