#pragma once

#include <QStringView>

// Where SQL text is quoted or commented, as Firebird reads it: 'strings' (a
// doubled quote stays inside), "names" (likewise), q'{strings}' with a
// delimiter of their own ('(' closes with ')', '[' ']', '{' '}', '<' '>',
// any other character with itself), -- comments to the end of the line and
// /* comments */, which do not nest. Everything else is code.
//
// The text is read piece by piece; a piece that is still open where the text
// ends carries on in the next text given with the lexer's state, so an editor
// can read a long script one line at a time.
class SqlLexer {
public:
    enum class Region : unsigned char { Code, String, Name, QString, LineComment, BlockComment };

    struct State {
        Region region = Region::Code;
        char16_t close = 0; // the delimiter that ends an open q-string
        bool operator==(const State &) const = default;
        // For keeping in an int (an editor's state of a line), and back.
        int toInt() const { return int(region) | int(close) << 8; }
        static State fromInt(int value);
    };

    struct Piece {
        Region region = Region::Code;
        qsizetype begin = 0;
        qsizetype end = 0;    // after the closing mark
        bool closed = true;   // false: the text ended inside it
    };

    // A letter, digit, "_" or "$": what names and keywords are made of.
    static bool wordCharacter(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

    explicit SqlLexer(QStringView text);
    SqlLexer(QStringView text, State start);

    // The next piece, in order; false at the end of the text. A code piece
    // ends where a quote or comment opens.
    bool next(Piece &piece);
    // The state at the end of the text, once every piece has been read: the
    // region still open there (a line comment ends with its line).
    State state() const { return m_state; }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
    State m_state;
};
