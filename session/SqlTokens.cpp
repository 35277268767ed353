#include "session/SqlTokens.h"

#include "kit/MaskPassword.h"

namespace {

bool wordStart(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool wordPart(QChar c)
{
    return wordStart(c) || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$';
}

bool digit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Where the quoted text that opens at start ends (one past the closing
// quote); a doubled quote stands for one. value gets the text between.
qsizetype readQuoted(const QString &sql, qsizetype start, QString &value)
{
    const QChar quote = sql.at(start);
    qsizetype i = start + 1;
    while (i < sql.size()) {
        if (sql.at(i) == quote) {
            if (i + 1 < sql.size() && sql.at(i + 1) == quote) {
                value += quote;
                i += 2;
                continue;
            }
            return i + 1;
        }
        value += sql.at(i);
        ++i;
    }
    return i;
}

// Past the comment that opens at i, or i itself when none does.
qsizetype skipComment(const QString &sql, qsizetype i)
{
    if (sql.mid(i, 2) == QLatin1String("--")) {
        const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
        return end < 0 ? sql.size() : end + 1;
    }
    if (sql.mid(i, 2) == QLatin1String("/*")) {
        const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? sql.size() : end + 2;
    }
    return i;
}

}

QList<SqlToken> sqlTokens(const QString &sql)
{
    QList<SqlToken> tokens;
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        const qsizetype past = skipComment(sql, i);
        if (past != i) {
            i = past;
            continue;
        }
        SqlToken token;
        token.start = i;
        if (c == u'\'' || c == u'"') {
            token.kind = c == u'\'' ? SqlToken::String : SqlToken::QuotedName;
            i = readQuoted(sql, i, token.value);
        } else if (wordStart(c)) {
            token.kind = SqlToken::Word;
            while (i < sql.size() && wordPart(sql.at(i))) {
                const QChar part = sql.at(i);
                token.value += (part >= u'a' && part <= u'z') ? QChar(part.unicode() - 32) : part;
                ++i;
            }
        } else if (digit(c)) {
            token.kind = SqlToken::Number;
            while (i < sql.size() && (digit(sql.at(i)) || sql.at(i) == u'.'))
                token.value += sql.at(i++);
        } else {
            token.kind = SqlToken::Symbol;
            token.value = c;
            ++i;
        }
        token.end = i;
        tokens << token;
    }
    return tokens;
}

QStringList splitSqlStatements(const QString &script)
{
    QStringList statements;
    qsizetype begin = 0;
    auto take = [&](qsizetype end) {
        const QString statement = script.mid(begin, end - begin).trimmed();
        // A piece of comments alone is no statement.
        if (!sqlTokens(statement).isEmpty())
            statements << statement;
    };
    for (const SqlToken &token : sqlTokens(script)) {
        if (token.isSymbol(';')) {
            take(token.start);
            begin = token.end;
        }
    }
    take(script.size());
    return statements;
}

QString maskStatementPasswords(const QString &sql)
{
    const QList<SqlToken> tokens = sqlTokens(sql);
    QString masked = sql;
    // From the end, so the positions before stay as they were.
    for (qsizetype i = tokens.size() - 1; i > 0; --i) {
        const SqlToken &value = tokens.at(i);
        if (value.kind != SqlToken::String || !tokens.at(i - 1).is("PASSWORD"))
            continue;
        masked.replace(value.start, value.end - value.start,
                       QLatin1Char('\'') + MaskPassword(value.value) + QLatin1Char('\''));
    }
    return masked;
}
