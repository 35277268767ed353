/*
 * Reads the stored update settings: whether to check on start, what to write back on close, and
 * which update document address to use.
 */
#include "app/UpdateSettings.h"

#include "app/UpdateCheck.h"
#include "kit/IniFile.h"

bool UpdateSettings::checksOnStart(const QString &stored)
{
    return stored == QLatin1String("1");
}

QString UpdateSettings::valueOnClose(bool checked, const QString &stored)
{
    if (checked && stored == QLatin1String("0"))
        return QStringLiteral("1");
    if (!checked && stored == QLatin1String("1"))
        return QStringLiteral("0");
    // Empty when nothing needs writing: the stored text already matches the box, or is neither "0"
    // nor "1".
    return {};
}

QString UpdateSettings::documentUrl(const IniFile &settings)
{
    const QString url = settings.readString(Section, UrlKey).trimmed();
    return url.isEmpty() ? UpdateCheck::DocumentUrl : url;
}
