#include "kit/MaskPassword.h"

#include <QList>

QString MaskPassword(const QString &password)
{
    return QString(password.toUcs4().size(), QLatin1Char('*'));
}
