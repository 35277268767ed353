#include "session/SqlText.h"

#include "kit/MaskPassword.h"
#include "session/SqlLexer.h"

#include <QSet>

#include <algorithm>

namespace {

// Firebird 3's reserved words: a name may be one only between double quotes.
bool reservedWord(const QString &name)
{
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

}

QString sqlQuoted(const QString &value)
{
    QString doubled = value;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

bool plainIdentifier(const QString &name)
{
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
    QString doubled = name;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QString sqlIdentifierFor(const QString &typed, const QString &listed)
{
    // Unquoted, the server upper-cases a to z only; any other letter would not
    // be read as typed, so such a name is written as listed.
    const bool ascii = std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.unicode() < 128; });
    if (ascii && plainIdentifier(listed) && typed.compare(listed, Qt::CaseInsensitive) == 0)
        return typed;
    return sqlIdentifier(listed);
}

QString unpaddedName(const QString &stored)
{
    qsizetype end = stored.size();
    while (end > 0 && stored.at(end - 1) == QLatin1Char(' '))
        --end;
    return stored.left(end);
}

bool sqlKeyword(QStringView word)
{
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
    if (word.isEmpty() || word.size() > 31)
        return false;
    const QString upper = word.toString().toUpper();
    return reservedWord(upper) || others.contains(upper);
}

QString maskPasswords(const QString &sql)
{
    using Region = SqlLexer::Region;
    QString masked = sql;
    auto mask = [&](qsizetype begin, qsizetype end) {
        if (end > begin)
            masked.replace(begin, end - begin, MaskPassword(sql.mid(begin, end - begin)));
    };
    bool afterPassword = false; // in code, PASSWORD stood before this place in the statement
    bool bareNext = false;      // and nothing but blanks since
    SqlLexer lexer(sql);
    SqlLexer::Piece piece;
    while (lexer.next(piece)) {
        const QStringView text = QStringView(sql).mid(piece.begin, piece.end - piece.begin);
        qsizetype open = 1;
        qsizetype close = piece.closed ? 1 : 0;
        switch (piece.region) {
        case Region::Code:
            for (qsizetype i = 0; i < text.size();) {
                const QChar c = text.at(i);
                if (c.isSpace()) {
                    ++i;
                } else if (c == u';') {
                    afterPassword = bareNext = false;
                    ++i;
                } else if (bareNext) {
                    qsizetype stop = i;
                    while (stop < text.size() && !text.at(stop).isSpace() && text.at(stop) != u';')
                        ++stop;
                    mask(piece.begin + i, piece.begin + stop);
                    bareNext = false;
                    i = stop;
                } else {
                    qsizetype stop = i + 1;
                    while (stop < text.size() && SqlLexer::wordCharacter(text.at(stop - 1)) && SqlLexer::wordCharacter(text.at(stop)))
                        ++stop;
                    if (text.mid(i, stop - i).compare(QLatin1String("PASSWORD"), Qt::CaseInsensitive) == 0)
                        afterPassword = bareNext = true;
                    i = stop;
                }
            }
            continue;
        case Region::QString:
            open = 3;
            close = piece.closed ? 2 : 0;
            break;
        case Region::LineComment:
            open = 2;
            close = 0;
            break;
        case Region::BlockComment:
            open = 2;
            close = piece.closed ? 2 : 0;
            break;
        case Region::String:
        case Region::Name:
            break;
        }
        const bool comment = piece.region == Region::LineComment || piece.region == Region::BlockComment;
        const bool quoted = piece.region == Region::String || piece.region == Region::QString;
        if (text.contains(QLatin1String("PASSWORD"), Qt::CaseInsensitive) || (afterPassword && quoted)
            || (bareNext && !comment))
            mask(piece.begin + open, piece.end - close);
        if (!comment)
            bareNext = false;
    }
    return masked;
}
