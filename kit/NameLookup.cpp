#include "kit/NameLookup.h"

qsizetype indexOfName(qsizetype count, const std::function<QString(qsizetype)> &nameAt, const QString &name)
{
    qsizetype caseless = -1;
    for (qsizetype i = 0; i < count; ++i) {
        const QString candidate = nameAt(i);
        if (candidate == name)
            return i;
        if (caseless < 0 && candidate.compare(name, Qt::CaseInsensitive) == 0)
            caseless = i;
    }
    return caseless;
}

qsizetype indexOfName(const QStringList &names, const QString &name)
{
    return indexOfName(names.size(), [&names](qsizetype i) { return names.at(i); }, name);
}
