/*
 * Turns SQL text into tokens and splits scripts into statements. sqlTokens has SqlLexer cut the
 * text into regions. codeTokens breaks each code region into words, numbers and symbols, comments
 * are dropped, and each string, quoted name or q-string becomes one token with its quotes
 * stripped. splitSqlStatements tokenizes the script once and cuts it at each ";" symbol token, so
 * a semicolon inside quotes or comments never splits. Each piece is tokenized again so that pieces
 * holding only comments are left out.
 */
#include "session/SqlTokens.h"

#include "session/SqlLexer.h"
#include "session/TableNameRules.h"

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

// The words, numbers and symbols of a piece of code.
void codeTokens(const QString &sql, qsizetype begin, qsizetype end, QList<SqlToken> &tokens)
{
    qsizetype i = begin;
    while (i < end) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        SqlToken token;
        token.start = i;
        if (wordStart(c)) {
            token.kind = SqlToken::Word;
            while (i < end && wordPart(sql.at(i)))
                ++i;
            // Words are upper-cased so that is() can compare them with upper-case keywords, while
            // a quoted name keeps its case.
            token.value = upperCaseAscii(sql.mid(token.start, i - token.start));
        } else if (digit(c)) {
            token.kind = SqlToken::Number;
            // Digits and dots are taken alike, so 1.5 and 1.2.3 are each one token; an exponent
            // ends the number, and 1e5 gives Number 1 then Word E5.
            while (i < end && (digit(sql.at(i)) || sql.at(i) == u'.'))
                ++i;
            token.value = sql.mid(token.start, i - token.start);
        } else {
            // Anything else is a one-character symbol, so <> or || comes out as two tokens.
            token.kind = SqlToken::Symbol;
            token.value = c;
            ++i;
        }
        token.end = i;
        tokens << token;
    }
}

}

QList<SqlToken> sqlTokens(const QString &sql)
{
    using Region = SqlLexer::Region;
    QList<SqlToken> tokens;
    SqlLexer lexer(sql);
    SqlLexer::Piece piece;
    while (lexer.next(piece)) {
        SqlToken token;
        token.start = piece.begin;
        token.end = piece.end;
        switch (piece.region) {
        case Region::Code:
            codeTokens(sql, piece.begin, piece.end, tokens);
            continue;
        case Region::LineComment:
        case Region::BlockComment:
            continue;
        case Region::String:
        case Region::Name: {
            const QChar quote = sql.at(piece.begin);
            token.kind = piece.region == Region::String ? SqlToken::String : SqlToken::QuotedName;
            // For a closed 'ab' (begin 0, end 4) this is mid(1, 2), which gives ab; an unclosed
            // 'ab runs to end 3, and mid(1, 2) still gives ab.
            token.value = sql.mid(piece.begin + 1, piece.end - piece.begin - (piece.closed ? 2 : 1));
            token.value.replace(QString(2, quote), QString(quote)); // a doubled quote stands for one
            break;
        }
        case Region::QString:
            token.kind = SqlToken::String;
            // Skips the three-character opener and, when closed, the two-character closer: q'{ab}'
            // (end 7) gives mid(3, 2) = ab. No doubled quotes are undone here.
            token.value = sql.mid(piece.begin + 3, piece.end - piece.begin - (piece.closed ? 5 : 3));
            break;
        }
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
            // The next statement starts just after the semicolon; the text after the last one is
            // taken once the loop ends.
            begin = token.end;
        }
    }
    take(script.size());
    return statements;
}
