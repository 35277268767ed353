#pragma once

#include <QByteArray>
#include <QString>

// Files that hold passwords: readable and writable by their owner only.
namespace PrivateFile {

// Replaces the file by the bytes atomically: a reader sees the old file or the
// new one, never half of one. An existing file becomes owner-only too. Throws
// std::runtime_error naming the file when it cannot be written.
void write(const QString &path, const QByteArray &bytes);

}
