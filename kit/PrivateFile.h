#pragma once

#include <QByteArray>
#include <QString>

// Files that hold passwords: readable and writable by their owner only.
namespace PrivateFile {

// Replaces the file by the bytes atomically: a reader sees the old file or the
// new one, never half of one. An existing file becomes owner-only too. Throws
// std::runtime_error naming the file when it cannot be written.
void write(const QString &path, const QByteArray &bytes);

// Adds the bytes at the end of the file in one write, so two programs
// appending at once do not mix their lines; the file is made owner-only if
// it is new, and becomes owner-only if it was not. Throws std::runtime_error
// naming the file when it cannot be written.
void append(const QString &path, const QByteArray &bytes);

}
