/*
 * Splits SQL text into code, quoted and comment pieces, one per call to next, and carries a region
 * left open at the text's end over to a following text through State. next first scans code up to
 * the next opener and returns the code before it as a piece of its own. When the opener is at the
 * current position, it switches the state and falls through to scan that region, either to its
 * closing mark (resetting the state to code) or to the end of the text (leaving the state open).
 * closingOf gives a q-string's closing delimiter, and fromInt rebuilds a state saved with toInt.
 */
#include "session/SqlLexer.h"

namespace {

char16_t closingOf(char16_t open)
{
    switch (open) {
    case u'(':
        return u')';
    case u'[':
        return u']';
    case u'{':
        return u'}';
    case u'<':
        return u'>';
    default:
        return open;
    }
}

}

SqlLexer::State SqlLexer::State::fromInt(int value)
{
    State state;
    // A negative value, or a low byte past BlockComment, gives the default code state. Otherwise
    // the low byte is the region and the rest is the q-string delimiter: for example QString (3)
    // with ')' (41) is stored as 3 | 41 << 8 = 10499.
    if (value < 0)
        return state;
    const int region = value & 0xFF;
    if (region > int(Region::BlockComment))
        return state;
    state.region = Region(region);
    state.close = char16_t(value >> 8);
    return state;
}

SqlLexer::SqlLexer(QStringView text) : m_text(text) {}

SqlLexer::SqlLexer(QStringView text, State start) : m_text(text), m_state(start) {}

bool SqlLexer::next(Piece &piece)
{
    const qsizetype size = m_text.size();
    if (m_pos >= size)
        return false;
    piece = {};
    piece.begin = m_pos;
    piece.region = m_state.region;
    qsizetype i = m_pos;

    auto close = [&](qsizetype end) {
        piece.end = end;
        piece.closed = true;
        m_state = {};
    };
    auto runOut = [&] {
        piece.end = size;
        piece.closed = false;
    };

    switch (m_state.region) {
    case Region::Code:
        for (; i < size; ++i) {
            const QChar c = m_text.at(i);
            // A null QChar past the end keeps the two-character openers from matching on the last
            // character.
            const QChar after = i + 1 < size ? m_text.at(i + 1) : QChar();
            State opens;
            qsizetype opener = 1;
            if (c == u'\'') {
                opens.region = Region::String;
            } else if (c == u'"') {
                opens.region = Region::Name;
            } else if (c == u'-' && after == u'-') {
                opens.region = Region::LineComment;
                opener = 2;
            } else if (c == u'/' && after == u'*') {
                opens.region = Region::BlockComment;
                opener = 2;
            } else if ((c == u'q' || c == u'Q') && after == u'\'' && i + 2 < size
                       && (i == 0 || !SqlLexer::wordCharacter(m_text.at(i - 1)))) {
                opens.region = Region::QString;
                opens.close = closingOf(m_text.at(i + 2).unicode());
                opener = 3;
            } else {
                continue;
            }
            if (i > m_pos) { // the code before it first
                piece.end = i;
                m_pos = i;
                return true;
            }
            // Reached only with i equal to m_pos: the opener becomes part of this piece, and i
            // moves past it so the region scan below starts on the content.
            m_state = opens;
            piece.region = opens.region;
            i += opener;
            break;
        }
        // No opener was found in the rest of the text, so everything from m_pos on is one code
        // piece.
        if (m_state.region == Region::Code) {
            piece.end = size;
            m_pos = size;
            return true;
        }
        break;
    default:
        break;
    }

    switch (m_state.region) {
    case Region::String:
    case Region::Name: {
        const char16_t quote = m_state.region == Region::String ? u'\'' : u'"';
        for (; i < size; ++i) {
            if (m_text.at(i) != quote)
                continue;
            // Example: in 'it''s' the doubled quote is skipped over, and only the last quote
            // closes the string.
            if (i + 1 < size && m_text.at(i + 1) == quote) {
                ++i; // a doubled quote stands for itself
                continue;
            }
            close(i + 1);
            break;
        }
        // i reaches size only when no closing quote was found; a close breaks out of the loop with
        // i still below size.
        if (i >= size)
            runOut();
        break;
    }
    case Region::QString:
        // Stops one character short of the end, because the closing mark is two characters: the
        // delimiter, then a quote.
        for (; i + 1 < size; ++i) {
            if (m_text.at(i) == m_state.close && m_text.at(i + 1) == u'\'') {
                close(i + 2);
                break;
            }
        }
        if (i + 1 >= size)
            runOut();
        break;
    case Region::LineComment: {
        while (i < size && m_text.at(i) != u'\n')
            ++i;
        // A line comment always closes, even at the text's end, so it never carries over into the
        // next text.
        close(i); // the line end is code again
        break;
    }
    case Region::BlockComment:
        for (; i + 1 < size; ++i) {
            if (m_text.at(i) == u'*' && m_text.at(i + 1) == u'/') {
                close(i + 2);
                break;
            }
        }
        if (i + 1 >= size)
            runOut();
        break;
    case Region::Code:
        break;
    }
    // The next call resumes right after this piece, whether it closed or ran out at the end.
    m_pos = piece.end;
    return true;
}
