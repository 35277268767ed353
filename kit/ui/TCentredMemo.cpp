/*
 * Shows lines as read-only, horizontally centred plain text, and reads them back.
 */
#include "kit/ui/TCentredMemo.h"

#include <QTextBlock>
#include <QTextCursor>

TCentredMemo::TCentredMemo(QWidget *parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setAcceptRichText(false);
}

void TCentredMemo::setLines(const QStringList &lines)
{
    setPlainText(lines.join(QLatin1Char('\n')));
    // setPlainText resets block formats, so centring must be applied afterwards, across the whole
    // document.
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(Qt::AlignHCenter);
    // Merging changes only the alignment and keeps the rest of each block's format.
    cursor.mergeBlockFormat(format);
}

QStringList TCentredMemo::lines() const
{
    // Empty text gives one empty line, not an empty list.
    return toPlainText().split(QLatin1Char('\n'));
}
