#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Where a name stands in a list: the exact match first, and only when there is
// none the first match ignoring letter case. -1 when neither.
qsizetype indexOfName(const QStringList &names, const QString &name);
// The same over a list reached through an accessor (rows of a grid, items of a list box).
qsizetype indexOfName(qsizetype count, const std::function<QString(qsizetype)> &nameAt, const QString &name);
