/*
 * Writes a file that holds a password through QSaveFile, so the replacement file is owner-only
 * from its first byte and appears only once it is complete.
 */
#include "createdb/PrivateFile.h"

#include <QSaveFile>
#include <stdexcept>

namespace {

[[noreturn]] void fail(const QString &path, const QString &reason)
{
    throw std::runtime_error(QStringLiteral("Cannot write %1: %2").arg(path, reason).toStdString());
}

const QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

}

namespace PrivateFile {

void write(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(path, file.errorString());
    // Before the first byte, on the file that replaces the old one.
    if (!file.setPermissions(OwnerOnly) || file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        fail(path, reason);
    }
    // commit() is what puts the new file in the old one's place.
    if (!file.commit())
        fail(path, file.errorString());
}

}
