/*
 * Writes names and values into SQL text, and masks passwords in it. sqlQuoted and sqlIdentifier
 * quote a value or a name; a name is left bare only when plainIdentifier finds that it starts with
 * A-Z, holds only A-Z, digits, _ and $, and is not a reserved word. sqlKeyword tests a word
 * against the reserved words and a second set. maskPasswords walks the text with SqlLexer, so the
 * word PASSWORD is looked for only in code. It stars the value that follows that word, whether
 * bare, quoted or joined with ||, and stars whole any string or comment that itself gives a
 * password.
 */
#include "session/SqlText.h"

#include "kit/MaskPassword.h"
#include "session/SqlLexer.h"
#include "session/TableNameRules.h"

#include <QSet>

#include <algorithm>

namespace {

// Firebird 3's reserved words: a name may be one only between double quotes.
bool reservedWord(const QString &name)
{
    // Built once, on first use; the match is exact, so only upper-case names can be found.
    static const QSet<QString> words = [] {
        const char *list[] = {
            "ADD", "ADMIN", "ALL", "ALTER", "AND", "ANY", "AS", "AT", "AVG", "BEGIN", "BETWEEN", "BIGINT",
            "BIT_LENGTH", "BLOB", "BOOLEAN", "BOTH", "BY", "CASE", "CAST", "CHAR", "CHAR_LENGTH", "CHARACTER",
            "CHARACTER_LENGTH", "CHECK", "CLOSE", "COLLATE", "COLUMN", "COMMIT", "CONNECT", "CONSTRAINT", "CORR",
            "COUNT", "COVAR_POP", "COVAR_SAMP", "CREATE", "CROSS", "CURRENT", "CURRENT_CONNECTION", "CURRENT_DATE",
            "CURRENT_ROLE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_TRANSACTION", "CURRENT_USER", "CURSOR",
            "DATE", "DAY", "DEC", "DECIMAL", "DECLARE", "DEFAULT", "DELETE", "DELETING", "DETERMINISTIC",
            "DISCONNECT", "DISTINCT", "DOUBLE", "DROP", "ELSE", "END", "ESCAPE", "EXECUTE", "EXISTS", "EXTERNAL",
            "EXTRACT", "FALSE", "FETCH", "FILTER", "FLOAT", "FOR", "FOREIGN", "FROM", "FULL", "FUNCTION", "GDSCODE",
            "GLOBAL", "GRANT", "GROUP", "HAVING", "HOUR", "IN", "INDEX", "INNER", "INSENSITIVE", "INSERT",
            "INSERTING", "INT", "INTEGER", "INTO", "IS", "JOIN", "LEADING", "LEFT", "LIKE", "LONG", "LOWER", "MAX",
            "MERGE", "MIN", "MINUTE", "MONTH", "NATIONAL", "NATURAL", "NCHAR", "NO", "NOT", "NULL", "NUMERIC",
            "OCTET_LENGTH", "OF", "OFFSET", "ON", "ONLY", "OPEN", "OR", "ORDER", "OUTER", "OVER", "PARAMETER",
            "PLAN", "POSITION", "POST_EVENT", "PRECISION", "PRIMARY", "PROCEDURE", "RDB$DB_KEY",
            "RDB$RECORD_VERSION", "REAL", "RECORD_VERSION", "RECREATE", "RECURSIVE", "REFERENCES", "REGR_AVGX",
            "REGR_AVGY", "REGR_COUNT", "REGR_INTERCEPT", "REGR_R2", "REGR_SLOPE", "REGR_SXX", "REGR_SXY",
            "REGR_SYY", "RELEASE", "RETURN", "RETURNING_VALUES", "RETURNS", "REVOKE", "RIGHT", "ROLLBACK", "ROW",
            "ROW_COUNT", "ROWS", "SAVEPOINT", "SCROLL", "SECOND", "SELECT", "SENSITIVE", "SET", "SIMILAR",
            "SMALLINT", "SOME", "SQLCODE", "SQLSTATE", "START", "STDDEV_POP", "STDDEV_SAMP", "SUM", "TABLE", "THEN",
            "TIME", "TIMESTAMP", "TO", "TRAILING", "TRIGGER", "TRIM", "TRUE", "UNION", "UNIQUE", "UNKNOWN",
            "UPDATE", "UPDATING", "UPPER", "USER", "USING", "VALUE", "VALUES", "VAR_POP", "VAR_SAMP", "VARCHAR",
            "VARIABLE", "VARYING", "VIEW", "WHEN", "WHERE", "WHILE", "WITH", "YEAR"};
        QSet<QString> set;
        for (const char *word : list)
            set.insert(QString::fromLatin1(word));
        return set;
    }();
    return words.contains(name);
}

// Text inside a string or a comment that gives a password: the word PASSWORD
// followed by ":", "=" or a quote (a statement run by EXECUTE STATEMENT, a
// note such as "password: x"). A mere mention ("PASSWORD", "password not
// restored") gives none.
bool givesPassword(QStringView text)
{
    // Each occurrence is tried in turn. One inside a longer word, such as PASSWORDS or
    // MY_PASSWORD, is skipped, because a word character touches it.
    const QLatin1String word("PASSWORD");
    for (qsizetype at = text.indexOf(word, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(word, at + 1, Qt::CaseInsensitive)) {
        qsizetype after = at + word.size();
        if ((at > 0 && SqlLexer::wordCharacter(text.at(at - 1)))
            || (after < text.size() && SqlLexer::wordCharacter(text.at(after))))
            continue;
        // Blanks may stand between the word and its mark: "password = x" gives a password, while
        // in "password not restored" the n that follows gives none.
        while (after < text.size() && text.at(after).isSpace())
            ++after;
        if (after < text.size() && QStringView(u":='\"").contains(text.at(after)))
            return true;
    }
    return false;
}

QString stars(qsizetype count)
{
    return QString(count, QLatin1Char('*'));
}

// A bare password ends at a blank or ";"; these characters cannot start one.
bool startsBarePassword(QChar c)
{
    return !c.isSpace() && c != u';' && c != u'(' && c != u')' && c != u',' && c != u'|' && c != u'=';
}

}

QString sqlQuoted(const QString &value)
{
    // Example: O'Brien becomes 'O''Brien'.
    QString doubled = value;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

bool plainIdentifier(const QString &name)
{
    // The first character must be an upper-case A-Z letter, so a lower-case name or one led by a
    // digit is quoted.
    if (name.isEmpty() || !(name.at(0) >= u'A' && name.at(0) <= u'Z') || reservedWord(name))
        return false;
    for (QChar c : name) {
        const bool ok = (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$';
        if (!ok)
            return false;
    }
    return true;
}

QString sqlIdentifier(const QString &name)
{
    if (plainIdentifier(name))
        return name;
    // Example: a"b becomes "a""b".
    QString doubled = name;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QString sqlIdentifierFor(const QString &typed, const QString &listed)
{
    // Unquoted, the server upper-cases a to z only; any other letter would not
    // be read as typed, so such a name is written as listed.
    const bool ascii = std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.unicode() < 128; });
    // Example: typed emp with listed EMP stays emp, which the server reads as EMP. Typed emp with
    // listed Emp gives "Emp", because Emp is not plain.
    if (ascii && plainIdentifier(listed) && typed.compare(listed, Qt::CaseInsensitive) == 0)
        return typed;
    return sqlIdentifier(listed);
}

QString unpaddedName(const QString &stored)
{
    // Only trailing spaces are dropped: "EMP   " gives EMP, inner blanks and tabs stay, and a name
    // made only of spaces becomes empty.
    qsizetype end = stored.size();
    while (end > 0 && stored.at(end - 1) == QLatin1Char(' '))
        --end;
    return stored.left(end);
}

bool sqlKeyword(QStringView word)
{
    // Keywords beyond the reserved words; sqlKeyword accepts a word found in either set.
    static const QSet<QString> others = [] {
        const char *list[] = {
            "ACTION", "ACTIVE", "AFTER", "ASC", "ASCENDING", "AUTODDL", "BEFORE", "BLOCK", "CASCADE", "COALESCE",
            "COMMITTED", "COMPUTED", "CONTAINING", "DATABASE", "DESC", "DESCENDING", "DO", "DOMAIN", "EXCEPTION",
            "EXIT", "FIRST", "GENERATOR", "IDENTITY", "IF", "INACTIVE", "ISOLATION", "KEY", "LAST", "LEAVE",
            "LEVEL", "LIST", "LOCK", "MATCHED", "NAMES", "NEXT", "NULLIF", "NULLS", "OPTION", "PACKAGE",
            "PASSWORD", "PRESERVE", "READ", "RESTART", "RESTRICT", "RETAIN", "RETURNING", "ROLE", "SCHEMA",
            "SEQUENCE", "SKIP", "SNAPSHOT", "STARTING", "SUBSTRING", "SUSPEND", "TERM", "TRANSACTION", "TYPE",
            "VARIABLE", "WAIT", "WORK", "WRITE"};
        QSet<QString> set;
        for (const char *word : list)
            set.insert(QString::fromLatin1(word));
        return set;
    }();
    // Words that are empty or longer than 31 characters are never keywords. Any other word is
    // passed through upperCaseAscii before both sets are searched, since both sets hold upper-case
    // entries.
    if (word.isEmpty() || word.size() > 31)
        return false;
    const QString upper = upperCaseAscii(word.toString());
    return reservedWord(upper) || others.contains(upper);
}

QString maskPasswords(const QString &sql)
{
    using Region = SqlLexer::Region;
    QString out;
    out.reserve(sql.size());
    bool expecting = false;  // PASSWORD stood in code; its value has not come yet
    bool afterValue = false; // a value was masked: "||" joins another piece to it
    SqlLexer lexer(sql);
    SqlLexer::Piece piece;
    // Code pieces are copied character by character, with any value after PASSWORD starred. Every
    // other piece keeps its marks, and its content is either starred or kept.
    while (lexer.next(piece)) {
        const QStringView text = QStringView(sql).mid(piece.begin, piece.end - piece.begin);
        if (piece.region == Region::Code) {
            for (qsizetype i = 0; i < text.size();) {
                const QChar c = text.at(i);
                // Blanks pass through and leave expecting set, and so does an = after PASSWORD, so
                // in PASSWORD = secret the word secret is still masked.
                if (c.isSpace() || (expecting && c == u'=')) {
                    out += c;
                    ++i;
                } else if (c == u';') {
                    // A semicolon ends the statement, so a pending PASSWORD or || join is dropped
                    // there.
                    expecting = afterValue = false;
                    out += c;
                    ++i;
                } else if (afterValue && text.mid(i, 2) == QLatin1String("||")) {
                    expecting = true;
                    afterValue = false;
                    out += QLatin1String("||");
                    i += 2;
                } else if (expecting && startsBarePassword(c)) {
                    // A bare value runs to the next blank or semicolon, with | and parentheses
                    // inside it, so ab||cd written without blanks is starred as one six-character
                    // value.
                    qsizetype stop = i;
                    while (stop < text.size() && !text.at(stop).isSpace() && text.at(stop) != u';')
                        ++stop;
                    out += stars(stop - i);
                    expecting = false;
                    afterValue = true;
                    i = stop;
                } else {
                    // Any other token is taken as a whole word of letters, digits, _ and $, or as
                    // a single other character. expecting is set only when that token is PASSWORD,
                    // so any other token that stands between PASSWORD and a value cancels it.
                    qsizetype stop = i + 1;
                    while (stop < text.size() && SqlLexer::wordCharacter(text.at(stop - 1)) && SqlLexer::wordCharacter(text.at(stop)))
                        ++stop;
                    const QStringView word = text.mid(i, stop - i);
                    expecting = word.compare(QLatin1String("PASSWORD"), Qt::CaseInsensitive) == 0;
                    afterValue = false;
                    out += word;
                    i = stop;
                }
            }
            continue;
        }

        // The lengths of the piece's opening and closing marks: one quote each for strings and
        // names; three (q, quote, delimiter) and two (delimiter, quote) for q-strings; two for --
        // with no closing mark, since the newline stays code; two each for block comments. A piece
        // that did not close has no closing mark.
        qsizetype open = 1;
        qsizetype close = piece.closed ? 1 : 0;
        if (piece.region == Region::QString) {
            open = 3;
            close = piece.closed ? 2 : 0;
        } else if (piece.region == Region::LineComment) {
            open = 2;
            close = 0;
        } else if (piece.region == Region::BlockComment) {
            open = 2;
            close = piece.closed ? 2 : 0;
        }
        // Only the content between the marks is tested and starred; the marks are copied back
        // unchanged below.
        const QStringView content = text.mid(open, text.size() - open - close);
        const bool comment = piece.region == Region::LineComment || piece.region == Region::BlockComment;
        QString shown = content.toString();
        if (comment) {
            // A comment says nothing to the server: it neither is nor ends a value.
            if (givesPassword(content))
                shown = stars(content.size());
        } else if (piece.region != Region::Name && givesPassword(content)) {
            // A statement inside a string, say for EXECUTE STATEMENT.
            shown = stars(content.size());
            // A PASSWORD waiting for its value takes this string as that value, so a following ||
            // can join another piece to it.
            afterValue = expecting;
            expecting = false;
        } else if (expecting) {
            // One "*" per character of the password, as the server reads it.
            shown = piece.region == Region::String ? MaskPassword(shown.replace(QLatin1String("''"), QLatin1String("'")))
                                                   : stars(content.size());
            // The value has been used: any later piece is left as it is unless || joins it.
            expecting = false;
            afterValue = true;
        } else {
            // A string or name that does not follow PASSWORD ends any pending join, so the next ||
            // is copied as plain code.
            afterValue = false;
        }
        // The marks are copied from the text itself, so an unclosed piece comes back without a
        // closing mark added.
        out += text.left(open);
        out += shown;
        out += text.right(close);
    }
    return out;
}
