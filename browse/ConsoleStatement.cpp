/*
 * Classifies a console statement by matching its start or its whole text, with no parsing.
 * runsAsQuery checks a fixed prefix, while transactionCommand and savepointCommand match
 * case-insensitive patterns anchored at the first character, and most of them at the last as well.
 * durationText formats how long a run took. Each classifier expects text already passed through
 * trimStatement, because a leading or trailing blank would make the anchored patterns fail.
 */
#include "browse/ConsoleStatement.h"

#include "session/TableNameRules.h"

#include <QRegularExpression>

namespace console {

QString trimStatement(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Both loops stop where they meet, so an empty or all-blank text gives an empty string.
    while (begin < end && text.at(begin).unicode() <= u' ')
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= u' ')
        --end;
    return text.mid(begin, end - begin);
}

bool runsAsQuery(const QString &trimmedText)
{
    static const char word[] = "SELECT";
    // Shorter text cannot hold the six letters, and reading them below would run past its end.
    if (trimmedText.size() < 6)
        return false;
    for (int i = 0; i < 6; ++i) {
        char16_t c = trimmedText.at(i).unicode();
        // Only ASCII a-z are folded, so a non-ASCII letter never matches.
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - u'a' + u'A');
        if (c != char16_t(word[i]))
            return false;
    }
    return true;
}

TransactionCommand transactionCommand(const QString &trimmedText)
{
    // Only the start is anchored, so anything may follow SET TRANSACTION, and \b keeps SET
    // TRANSACTIONS from matching.
    static const QRegularExpression start(QStringLiteral("^SET\\s+TRANSACTION\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    // Anchored at both ends, so ROLLBACK TO SAVEPOINT x fails here and gives None, leaving it to
    // savepointCommand; group 4 is RETAIN and group 5 is SNAPSHOT.
    static const QRegularExpression end(
        QStringLiteral("^(COMMIT|ROLLBACK)(\\s+WORK)?(\\s+(RETAIN)(\\s+SNAPSHOT)?)?\\s*;?$"),
        QRegularExpression::CaseInsensitiveOption);
    if (start.match(trimmedText).hasMatch())
        return TransactionCommand::Start;
    const QRegularExpressionMatch match = end.match(trimmedText);
    if (!match.hasMatch())
        return TransactionCommand::None;
    const bool commit = match.captured(1).compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0;
    // For example "commit work retain" gives CommitRetain, and "ROLLBACK;" gives Rollback.
    const bool retain = !match.captured(4).isEmpty();
    if (commit)
        return retain ? TransactionCommand::CommitRetain : TransactionCommand::Commit;
    // ROLLBACK RETAIN SNAPSHOT is no statement.
    if (!match.captured(5).isEmpty())
        return TransactionCommand::None;
    return retain ? TransactionCommand::RollbackRetain : TransactionCommand::Rollback;
}

SavepointCommand savepointCommand(const QString &trimmedText)
{
    // A name is either quoted, holding any characters with each inner double quote doubled, or a
    // letter followed by letters, digits, _ and $.
    static const QString name = QStringLiteral("(\"(?:[^\"]|\"\")+\"|[A-Za-z][A-Za-z0-9_$]*)");
    static const QRegularExpression set(QStringLiteral("^SAVEPOINT\\s+") + name + QStringLiteral("\\s*;?$"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression release(
        QStringLiteral("^RELEASE\\s+SAVEPOINT\\s+") + name + QStringLiteral("(\\s+ONLY)?\\s*;?$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression rollBack(
        QStringLiteral("^ROLLBACK(?:\\s+WORK)?\\s+TO\\s+(?:SAVEPOINT\\s+)?") + name + QStringLiteral("\\s*;?$"),
        QRegularExpression::CaseInsensitiveOption);
    using Kind = SavepointCommand::Kind;
    SavepointCommand command;
    QRegularExpressionMatch match;
    // The patterns are tried in this order; each has the name as group 1, and in release group 2
    // is ONLY.
    if ((match = set.match(trimmedText)).hasMatch())
        command.kind = Kind::Set;
    else if ((match = release.match(trimmedText)).hasMatch())
        command.kind = match.captured(2).isEmpty() ? Kind::Release : Kind::ReleaseOnly;
    else if ((match = rollBack.match(trimmedText)).hasMatch())
        command.kind = Kind::RollBackTo;
    else
        return command;
    const QString written = match.captured(1);
    // A quoted name keeps its case with the outer quotes stripped and doubled quotes undone, so
    // "a""b" becomes a"b, while an unquoted sp1 becomes SP1.
    command.name = written.startsWith(u'"') ? written.mid(1, written.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""))
                                            : upperCaseAscii(written);
    return command;
}

QString durationText(std::chrono::milliseconds elapsed)
{
    // Below 1000 ms it shows whole milliseconds; from 1000 on it shows seconds with one decimal in
    // the locale's format, so 1000 ms gives 1.0 s and 12345 ms gives 12.3 s.
    if (elapsed.count() < 1000)
        return QStringLiteral("%1 ms").arg(elapsed.count());
    return QStringLiteral("%L1 s").arg(double(elapsed.count()) / 1000.0, 0, 'f', 1);
}

}
