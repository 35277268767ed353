#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

// Keywords, strings and comments of SQL in an editor, a line at a time: a
// line is read again only when it changes or the quote or comment open at
// its start does (kept as the line's state), so typing in a long script
// costs one line's work.
class SqlHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit SqlHighlighter(QTextDocument *document);

protected:
    void highlightBlock(const QString &text) override;

private:
    QTextCharFormat m_keyword;
    QTextCharFormat m_string;
    QTextCharFormat m_comment;
};
