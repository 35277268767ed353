#include "browse/ScriptReader.h"

#include "session/SqlLexer.h"
#include "session/TableNameRules.h"

#include <QRegularExpression>
#include <algorithm>

namespace console {

namespace {

// SET TERM and the new terminator: its first word.
QString newTerminator(const QString &statement, bool *isSetTerm)
{
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM(?:\\s+(\\S+))?"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = setTerm.match(statement);
    *isSetTerm = match.hasMatch()
                 && (statement.size() == match.capturedLength(0) || match.capturedLength(1) > 0);
    return match.captured(1);
}

// A statement with a PSQL body (a procedure, trigger, function, package or
// EXECUTE BLOCK) typed without SET TERM: its ";" inside the body end no
// statement. It is told by its first words; its body starts at AS (outside
// parentheses) and ends with the END that closes its first BEGIN, CASE ...
// END counted on the way.
class BodyTracker {
public:
    // Each word of the statement in turn, with the parenthesis depth it stands at.
    void word(QStringView word, int parens)
    {
        const QString upper = upperCaseAscii(word.toString());
        if (m_words < 4) {
            m_head << upper;
            ++m_words;
            static const QStringList kinds{QStringLiteral("PROCEDURE"), QStringLiteral("TRIGGER"),
                                           QStringLiteral("FUNCTION"), QStringLiteral("PACKAGE")};
            const QString head = m_head.join(QLatin1Char(' '));
            if (head == QLatin1String("EXECUTE BLOCK"))
                m_psql = true;
            for (const QString &kind : kinds) {
                if (head == QLatin1String("CREATE ") + kind || head == QLatin1String("ALTER ") + kind
                    || head == QLatin1String("RECREATE ") + kind || head == QLatin1String("CREATE OR ALTER ") + kind)
                    m_psql = true;
            }
        }
        if (!m_psql)
            return;
        if (!m_inBody) {
            m_inBody = upper == QLatin1String("AS") && parens == 0;
            return;
        }
        if (upper == QLatin1String("BEGIN") || upper == QLatin1String("CASE")) {
            ++m_depth;
        } else if (upper == QLatin1String("END") && m_depth > 0) {
            if (--m_depth == 0)
                m_closed = true;
        }
    }
    // Whether a ";" here ends the statement.
    bool endsAtSemicolon() const { return !m_inBody || m_closed; }
    void reset() { *this = BodyTracker(); }

private:
    QStringList m_head;
    int m_words = 0;
    bool m_psql = false;
    bool m_inBody = false;
    int m_depth = 0;
    bool m_closed = false;
};

}

Script readScript(const QString &text)
{
    Script script;
    QString terminator = QStringLiteral(";");
    std::vector<qsizetype> lineStarts{0};
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i) == u'\n')
            lineStarts.push_back(i + 1);
    auto lineOf = [&](qsizetype offset) {
        return int(std::upper_bound(lineStarts.begin(), lineStarts.end(), offset) - lineStarts.begin());
    };

    qsizetype start = -1; // the current statement's first character, -1 before it
    BodyTracker body;
    int parens = 0;
    auto finish = [&](qsizetype end, bool terminated) {
        body.reset();
        parens = 0;
        qsizetype last = end;
        while (last > start && text.at(last - 1).isSpace())
            --last;
        ScriptStatement statement;
        statement.text = text.mid(start, last - start);
        statement.line = lineOf(start);
        statement.begin = start;
        statement.end = last;
        statement.terminated = terminated;
        if (terminated) {
            const QString next = newTerminator(statement.text, &statement.setTerm);
            if (statement.setTerm && !next.isEmpty())
                terminator = next;
        }
        script.statements.push_back(statement);
        start = -1;
    };

    SqlLexer lexer(text);
    SqlLexer::Piece piece;
    while (lexer.next(piece)) {
        switch (piece.region) {
        case SqlLexer::Region::LineComment:
        case SqlLexer::Region::BlockComment:
            // An unclosed comment at the very end is nothing (isql reads it so).
            break;
        case SqlLexer::Region::String:
        case SqlLexer::Region::Name:
        case SqlLexer::Region::QString:
            if (start < 0)
                start = piece.begin;
            break;
        case SqlLexer::Region::Code:
            for (qsizetype i = piece.begin; i < piece.end; ++i) {
                if (QStringView(text).mid(i, piece.end - i).startsWith(terminator)
                    && (terminator != QLatin1String(";") || body.endsAtSemicolon())) {
                    const qsizetype length = terminator.size(); // SET TERM may change it
                    if (start >= 0)
                        finish(i, true);
                    i += length - 1;
                    continue;
                }
                const QChar c = text.at(i);
                if (start < 0 && !c.isSpace())
                    start = i;
                if (c == u'(') {
                    ++parens;
                } else if (c == u')') {
                    parens = qMax(0, parens - 1);
                } else if (SqlLexer::wordCharacter(c)) {
                    qsizetype end = i + 1;
                    while (end < piece.end && SqlLexer::wordCharacter(text.at(end)))
                        ++end;
                    body.word(QStringView(text).mid(i, end - i), parens);
                    i = end - 1;
                }
            }
            break;
        }
    }
    if (start >= 0)
        finish(text.size(), false);
    script.terminator = terminator;
    return script;
}

int statementAt(const Script &script, qsizetype position)
{
    const auto &statements = script.statements;
    if (statements.empty())
        return -1;
    int found = 0;
    for (size_t i = 0; i < statements.size() && statements[i].begin <= position; ++i)
        found = int(i);
    return found;
}

}
