/*
 * Colours SQL in an editor one block (line) at a time by running SqlLexer over it. The lexer
 * starts from the state the block above ended in, and the state this block ends in is stored for
 * the block below, so a string or block comment left open carries over. String and comment pieces
 * are formatted whole. Code pieces are split into words, each checked with sqlKeyword.
 */
#include "browse/ui/SqlHighlighter.h"

#include "session/SqlLexer.h"
#include "session/SqlText.h"

SqlHighlighter::SqlHighlighter(QTextDocument *document) : QSyntaxHighlighter(document)
{
    m_keyword.setForeground(QColor(0x00, 0x33, 0x99));
    m_keyword.setFontWeight(QFont::Bold);
    m_string.setForeground(QColor(0x8b, 0x00, 0x00));
    m_comment.setForeground(QColor(0x5f, 0x6f, 0x5f));
    m_comment.setFontItalic(true);
}

void SqlHighlighter::highlightBlock(const QString &text)
{
    // previousBlockState() returns what setCurrentBlockState stored for the block above, at the
    // end of this method.
    SqlLexer lexer(text, SqlLexer::State::fromInt(previousBlockState()));
    SqlLexer::Piece piece;
    while (lexer.next(piece)) {
        const int begin = int(piece.begin);
        const int length = int(piece.end - piece.begin);
        switch (piece.region) {
        case SqlLexer::Region::String:
        case SqlLexer::Region::QString:
            setFormat(begin, length, m_string);
            break;
        case SqlLexer::Region::LineComment:
        case SqlLexer::Region::BlockComment:
            setFormat(begin, length, m_comment);
            break;
        // Name pieces keep the default format and are not searched for keywords.
        case SqlLexer::Region::Name:
            break;
        case SqlLexer::Region::Code:
            // A word is a longest run of wordCharacter; other characters are skipped one at a
            // time. For example, "select a,b" gives the words "select", "a" and "b", and only
            // those sqlKeyword accepts are made bold.
            for (qsizetype i = piece.begin; i < piece.end;) {
                if (!SqlLexer::wordCharacter(text.at(i))) {
                    ++i;
                    continue;
                }
                qsizetype end = i + 1;
                while (end < piece.end && SqlLexer::wordCharacter(text.at(end)))
                    ++end;
                if (sqlKeyword(QStringView(text).mid(i, end - i)))
                    setFormat(int(i), int(end - i), m_keyword);
                i = end;
            }
            break;
        }
    }
    // A changed end state makes QSyntaxHighlighter highlight the next block again.
    setCurrentBlockState(lexer.state().toInt());
}
