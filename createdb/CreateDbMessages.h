#pragma once

#include <QString>

// What the Create Database screen tells the user; lines joined by LineBreak.
// name is the file-name part of the database path.
namespace CreateDbMessages {

QString isqlNotFound();          // on show, when the tools' folder is not known
QString mustSelectIsql();
QString alreadyExists(const QString &name);
QString adminPasswordRequired();
QString hostRequired();
QString created(const QString &name);
QString notCreated(const QString &name);
// Only when it cannot be told: the tool ended well but the database did not open.
QString mayNotHaveBeenCreated(const QString &name);

// The database was made, though not as "created" promises: see ownerExists.
QString wasCreated(const QString &name);
// Stopped before anything that the creation had begun to make was finished.
QString stopped(const QString &name);

// Lines added to a message: what the attempt changed or left behind.
QString ownerExists(const QString &owner);
QString ownerAdded(const QString &owner);
QString ownerMayHaveBeenAdded(const QString &owner);
QString unfinishedFileRemoved();
QString unfinishedFileKept(const QString &why);
QString placeholderKept(const QString &why);

// The line that says what runs while a creation goes on, and for how long
// (whole seconds); empty when nothing runs.
QString runningTool(const QString &program);
QString waitingForServer(const QString &host);
QString runningLine(const QString &what, qint64 elapsedMs);

// A message followed by what went wrong, line ends made LineBreak.
QString withDetail(const QString &message, const QString &detail);

}
