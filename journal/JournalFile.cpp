/*
 * Writes journal entries as an isql script and reads them back. formatJournalEntry turns an entry
 * into fixed header comment lines, the statement with a terminator isql accepts, a COMMIT, and the
 * undo as comment lines; parseEntry reads exactly that shape back, and parseJournal skips whatever
 * does not match, so a torn tail or an edited entry costs only that entry. JournalFile::append
 * uses POSIX calls to check the file's owner and type, make it private, write every byte and
 * fsync; read goes through QFile.
 */
#include "journal/JournalFile.h"

#include "session/SqlText.h"
#include "session/SqlTokens.h"

#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString ChangeMark = QStringLiteral("-- change ");
const QString EndMark = QStringLiteral("-- end of change");
const QString SemicolonAdded = QStringLiteral("\";\" added");
const QString AsRun = QStringLiteral("as run");
const QString SetTerm = QStringLiteral("SET TERM ");

// A header value stays on its line.
QString oneLine(QString value)
{
    // Headers are read back one per line, so a line break in a database path or user name would
    // split the header and make the entry unreadable.
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

QStringList linesOf(const QString &text)
{
    // Line ends are unified so the counts written into the headers match the lines parseJournal
    // sees after splitting on "\n" and dropping "\r".
    QString unified = text;
    unified.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return unified.split(QLatin1Char('\n'));
}

QString lineCount(qsizetype count)
{
    // The parser's "lines?" pattern accepts both forms.
    return QString::number(count) + (count == 1 ? QStringLiteral(" line") : QStringLiteral(" lines"));
}

// A terminator for SET TERM that the statement does not hold.
QString freeTerminator(const QString &statement)
{
    // Candidates are tried in order; the first one the statement text does not contain anywhere
    // becomes the terminator.
    for (const char *candidate : {"^", "!!", "^^^", "#!#"}) {
        if (!statement.contains(QLatin1String(candidate)))
            return QString::fromLatin1(candidate);
    }
    return QStringLiteral("#!#!#");
}

// The statement lines as an isql script runs them: a statement with a ";"
// inside (a procedure body) between SET TERM lines, any other ended by ";".
QStringList statementLines(const QString &statement, QString &how)
{
    // Three cases by the count of ";" tokens. "SELECT 1" has none, so ";" goes onto its last line.
    // "DROP TABLE T;" has one, at the very end, so it stands as run. "CREATE PROCEDURE P AS BEGIN
    // X = 1; END" has one not at the end, so it is wrapped in "SET TERM ^ ;" and "SET TERM ; ^",
    // gets "^" after its last line, and how becomes "SET TERM ^".
    QStringList lines = linesOf(statement);
    const QList<SqlToken> tokens = sqlTokens(statement);
    qsizetype semicolons = 0;
    for (const SqlToken &token : tokens)
        semicolons += token.isSymbol(';') ? 1 : 0;
    const bool endsWithOne = !tokens.isEmpty() && tokens.last().isSymbol(';') && statement.endsWith(QLatin1Char(';'));
    if (semicolons == 0) {
        how = SemicolonAdded;
        lines.last() += QLatin1Char(';');
        return lines;
    }
    if (semicolons == 1 && endsWithOne) {
        how = AsRun;
        return lines;
    }
    const QString terminator = freeTerminator(statement);
    how = SetTerm + terminator;
    lines.last() += terminator;
    lines.prepend(SetTerm + terminator + QStringLiteral(" ;"));
    lines.append(SetTerm + QStringLiteral("; ") + terminator);
    return lines;
}

QString systemError(const QString &path, const char *doing)
{
    // errno is read while the message is built, before the throw unwinds and Closer's close runs,
    // so it still describes the call that failed.
    return QStringLiteral("The journal %1 could not be %2: %3")
        .arg(path, QString::fromLatin1(doing), QString::fromLocal8Bit(std::strerror(errno)));
}

// Reads one entry from lines[at]; on success moves at past it.
bool parseEntry(const QStringList &lines, qsizetype &at, JournalEntry &entry)
{
    // Works on a copy of the position; at moves only once the whole entry, end mark included, has
    // been read, so a failure leaves the caller where it began.
    qsizetype i = at;
    auto next = [&](QString &line) {
        if (i >= lines.size())
            return false;
        line = lines.at(i++);
        return true;
    };
    auto field = [&](const QString &key, QString &value) {
        QString line;
        if (!next(line) || !line.startsWith(key))
            return false;
        value = line.mid(key.size());
        return true;
    };
    QString stamp;
    if (!field(ChangeMark, stamp))
        return false;
    // A stamp that does not parse as an ISO date with milliseconds rejects the entry.
    entry.time = QDateTime::fromString(stamp, Qt::ISODateWithMs);
    if (!entry.time.isValid() || !field(QStringLiteral("-- database: "), entry.database)
        || !field(QStringLiteral("-- user: "), entry.user) || !field(QStringLiteral("-- screen: "), entry.screen))
        return false;

    static const QRegularExpression statementHeader(QStringLiteral("^-- statement: (\\d+) lines?, (.+)$"));
    QString line;
    if (!next(line))
        return false;
    const QRegularExpressionMatch header = statementHeader.match(line);
    if (!header.hasMatch())
        return false;
    const qsizetype count = header.captured(1).toLongLong();
    const QString how = header.captured(2);
    QString terminator;
    // The header's how says which terminator to take off: for SET TERM the opening SET TERM line
    // must follow exactly; for a ";" added, that ";" is removed; as run keeps the text whole, its
    // own ";" included.
    if (how.startsWith(SetTerm)) {
        terminator = how.mid(SetTerm.size());
        if (!next(line) || line != SetTerm + terminator + QStringLiteral(" ;"))
            return false;
    } else if (how == SemicolonAdded) {
        terminator = QStringLiteral(";");
    } else if (how != AsRun) {
        return false;
    }
    // The count covers only the statement's own lines, not the SET TERM lines around it; a count
    // that runs past the last line means a torn entry.
    if (count < 1 || i + count > lines.size())
        return false;
    QStringList statement = lines.mid(i, count);
    i += count;
    if (!terminator.isEmpty()) {
        if (!statement.last().endsWith(terminator))
            return false;
        statement.last().chop(terminator.size());
    }
    if (how.startsWith(SetTerm) && (!next(line) || line != SetTerm + QStringLiteral("; ") + terminator))
        return false;
    if (!next(line) || line != QLatin1String("COMMIT;"))
        return false;
    entry.statement = statement.join(QLatin1Char('\n'));

    static const QRegularExpression undoHeader(QStringLiteral("^-- undo: (\\d+) lines?$"));
    if (!next(line))
        return false;
    const QRegularExpressionMatch undoMatch = undoHeader.match(line);
    if (!undoMatch.hasMatch())
        return false;
    const qsizetype undoCount = undoMatch.captured(1).toLongLong();
    QStringList undo;
    for (qsizetype n = 0; n < undoCount; ++n) {
        if (!next(line) || !line.startsWith(QLatin1String("--")))
            return false;
        // A bare "--" stands for an empty undo line and comes back empty; both the "-- " and the
        // "--" prefix are taken off.
        undo << (line.startsWith(QLatin1String("-- ")) ? line.mid(3) : line.mid(2));
    }
    entry.undo = undo.join(QLatin1Char('\n'));
    // Without its end mark the entry counts as torn, even when every field before it was read.
    if (!next(line) || line != EndMark)
        return false;
    at = i;
    return true;
}

}

QByteArray formatJournalEntry(const JournalEntry &entry)
{
    QStringList out;
    out << ChangeMark + entry.time.toString(Qt::ISODateWithMs);
    out << QStringLiteral("-- database: ") + oneLine(entry.database);
    out << QStringLiteral("-- user: ") + oneLine(entry.user);
    out << QStringLiteral("-- screen: ") + oneLine(entry.screen);
    QString how;
    // The statement and the undo are trimmed and masked before their lines are counted, so each
    // count matches the lines written below it.
    const QString statement = maskPasswords(entry.statement.trimmed());
    const QStringList lines = statementLines(statement, how);
    const qsizetype statementCount = linesOf(statement).size();
    out << QStringLiteral("-- statement: ") + lineCount(statementCount) + QStringLiteral(", ") + how;
    out << lines;
    out << QStringLiteral("COMMIT;");
    const QString undo = maskPasswords(entry.undo.trimmed());
    // An empty undo is written as "-- undo: 0 lines" with no lines after it, rather than one empty
    // line, so it reads back empty.
    const QStringList undoLines = undo.isEmpty() ? QStringList() : linesOf(undo);
    out << QStringLiteral("-- undo: ") + lineCount(undoLines.size());
    for (const QString &line : undoLines)
        out << (line.isEmpty() ? QStringLiteral("--") : QStringLiteral("-- ") + line);
    out << EndMark;
    // The blank line after each entry is passed over when reading, by parseJournal's search for
    // the next ChangeMark.
    return (out.join(QLatin1Char('\n')) + QStringLiteral("\n\n")).toUtf8();
}

QList<JournalEntry> parseJournal(const QByteArray &text)
{
    // Splitting on "\n" and chopping a trailing "\r" reads files whose lines end either way.
    QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    QList<JournalEntry> entries;
    qsizetype at = 0;
    while (at < lines.size()) {
        JournalEntry entry;
        if (parseEntry(lines, at, entry)) {
            entries << entry;
            continue;
        }
        // Not a whole entry here: go on from the next one that begins.
        ++at;
        while (at < lines.size() && !lines.at(at).startsWith(ChangeMark))
            ++at;
    }
    return entries;
}

void JournalFile::append(const JournalEntry &entry) const
{
    append(QList<JournalEntry>{entry});
}

void JournalFile::append(const QList<JournalEntry> &entries) const
{
    // With no entries the file is neither opened nor created.
    if (entries.isEmpty())
        return;
    const QByteArray name = QFile::encodeName(m_path);
    // O_APPEND puts each write at the end of the file; O_NOFOLLOW refuses a symbolic link at the
    // path; a new file is created with mode 0600.
    const int fd = ::open(name.constData(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw JournalError(systemError(m_path, "opened"));
    // Closes the descriptor on every way out, each throw below included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    struct stat info {};
    if (::fstat(fd, &info) != 0)
        throw JournalError(systemError(m_path, "read"));
    // A directory, device or file owned by another user is refused; a file with any other mode is
    // narrowed to 0600 before anything is written.
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
        throw JournalError(QStringLiteral("The journal %1 is not a file of this user: nothing was written to it").arg(m_path));
    if ((info.st_mode & 07777) != 0600 && ::fchmod(fd, 0600) != 0)
        throw JournalError(systemError(m_path, "made private"));

    QByteArray bytes;
    for (const JournalEntry &entry : entries)
        bytes += formatJournalEntry(entry);
    // After a torn entry the next one starts on a line of its own.
    char last = '\n';
    // A last byte that is not a newline means an earlier append was cut off; the added newline
    // puts the new ChangeMark at the start of a line, where parseJournal looks for it. If pread
    // fails, last stays '\n' and nothing is added.
    if (info.st_size > 0 && ::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n')
        bytes.prepend('\n');
    qsizetype done = 0;
    // write may take fewer bytes than asked: the loop goes on from where it stopped, retries a
    // call interrupted by a signal, and treats a write of zero bytes as a failure so it cannot
    // spin.
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw JournalError(systemError(m_path, "written"));
        done += written;
    }
    // Returning only after fsync means the entries are on the disk once append returns.
    if (::fsync(fd) != 0)
        throw JournalError(systemError(m_path, "written to the disk"));
}

QList<JournalEntry> JournalFile::read() const
{
    QFile file(m_path);
    // A missing file reads as an empty journal, not an error; entries that do not parse are
    // dropped without an error.
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw JournalError(QStringLiteral("The journal %1 could not be read: %2").arg(m_path, file.errorString()));
    return parseJournal(file.readAll());
}
