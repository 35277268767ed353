/*
 * Adds Change and Exit to QLineEdit: Change follows textChanged, Clear forces it, and ClearQuietly
 * suppresses it.
 */
#include "kit/ui/TEdit.h"

#include <QFocusEvent>
#include <QSignalBlocker>

TEdit::TEdit(QWidget *parent) : QLineEdit(parent)
{
    // textChanged fires for typing and for setText alike, but only when the text differs.
    connect(this, &QLineEdit::textChanged, this, &TEdit::Change);
}

void TEdit::Clear()
{
    // Setting empty text on an empty edit changes nothing and emits nothing, so Change is emitted
    // directly.
    if (text().isEmpty())
        emit Change();
    else
        setText(QString());
}

void TEdit::ClearQuietly()
{
    // The blocker silences every signal of this edit, textChanged and Change included, until the
    // scope ends.
    const QSignalBlocker quiet(this);
    setText(QString());
}

void TEdit::setMasked()
{
    setEchoMode(QLineEdit::Password);
    setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*"
}

void TEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // These two reasons mean that the window was deactivated or a popup opened, not that the focus
    // moved to another control.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit Exit();
}
