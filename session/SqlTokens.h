#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A statement read the way the server reads it: words, quoted names, string
// literals, numbers and symbols, with comments and blanks passed over.
struct SqlToken {
    enum Kind { Word, QuotedName, String, Number, Symbol };
    Kind kind = Symbol;
    // A word upper-cased (a to z only, as the server does), a quoted name or
    // string without its quotes and with doubled quotes made single, a number
    // or symbol as written.
    QString value;
    qsizetype start = 0; // where it stands in the text, quotes included
    qsizetype end = 0;   // one past its last character

    bool is(const char *word) const { return kind == Word && value == QLatin1String(word); }
    bool isSymbol(char symbol) const { return kind == Symbol && value == QLatin1Char(symbol); }
    // A word or a quoted name: the name of an object as the server stores it.
    bool isName() const { return kind == Word || kind == QuotedName; }
};

// The tokens of a text, read where SqlLexer finds code, quotes and comments
// (a q-string is a String). An unterminated quote or comment runs to the end
// of the text.
QList<SqlToken> sqlTokens(const QString &sql);

// The statements of a script, split at each ";" that stands outside quotes
// and comments, each trimmed, empty ones left out.
QStringList splitSqlStatements(const QString &script);
