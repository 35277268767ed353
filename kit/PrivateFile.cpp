#include "kit/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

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
    if (!file.commit())
        fail(path, file.errorString());
}

void append(const QString &path, const QByteArray &bytes)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        fail(path, QString::fromLocal8Bit(std::strerror(errno)));
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && ((info.st_mode & 0777) == 0600 || ::fchmod(fd, 0600) == 0);
    qsizetype done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += n > 0 ? n : 0;
    }
    const int error = errno;
    ::close(fd);
    if (!ok)
        fail(path, QString::fromLocal8Bit(std::strerror(error)));
}

}

PasswordFile::PasswordFile(const QString &password)
    : m_file(QDir(QDir::tempPath()).filePath(QStringLiteral("kelvane-XXXXXX")))
{
    // A temporary file is made owner-only from the start.
    const QByteArray bytes = password.toUtf8();
    if (!m_file.open() || !m_file.setPermissions(OwnerOnly) || m_file.write(bytes) != bytes.size() || !m_file.flush())
        fail(m_file.fileName(), m_file.errorString());
    m_file.close();
}
