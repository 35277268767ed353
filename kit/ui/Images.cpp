/*
 * Loads the program's pictures from the Qt resource system under ":/images".
 */
#include "kit/ui/Images.h"

#include <QFile>

namespace Images {

QIcon button(const QString &name)
{
    const QString file = QStringLiteral(":/images/buttons/%1.png").arg(name);
    // A missing resource gives a null icon rather than an icon with no pixmap.
    return QFile::exists(file) ? QIcon(file) : QIcon();
}

QIcon program()
{
    QIcon icon;
    // Each size is registered at its own square size, so Qt picks the closest file.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/images/kelvane-%1.png").arg(size), QSize(size, size));
    return icon;
}

const QPixmap &background()
{
    // Loaded once, on the first call, and shared by every screen.
    static const QPixmap picture(QStringLiteral(":/images/background.png"));
    return picture;
}

}
