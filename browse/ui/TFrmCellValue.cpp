/*
 * Shows one text read-only in a wrapping memo below a strip that holds a Copy button. setValue
 * builds the title from the field and the record number and passes both on to showText, which also
 * keeps the text for Copy.
 */
#include "browse/ui/TFrmCellValue.h"

#include "kit/ui/TMemo.h"

#include <QPushButton>

namespace {

constexpr int stripHeight = 25;

}

TFrmCellValue::TFrmCellValue(AppContext &context, QWidget *parent)
    : SessionScreen(context, QStringLiteral("TFrmCellValue"), QStringLiteral("Value"), parent)
{
    CmdCopy = makeButton(QStringLiteral("CmdCopy"), QStringLiteral("Copy"));
    CmdCopy->setGeometry(0, 0, 100, stripHeight);
    MmoValue = make<TMemo>(QStringLiteral("MmoValue"));
    MmoValue->setReadOnly(true);
    MmoValue->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    resize(600, 400);
    on(CmdCopy, &QPushButton::clicked, [this] { CmdCopyClick(); });
}

void TFrmCellValue::setValue(const QString &field, qint64 record, const QString &value)
{
    // %L2 groups the record number's digits as the locale does, so 12345 reads "12,345" in an
    // English locale.
    showText(QStringLiteral("%1, record %L2").arg(field).arg(record), value);
}

void TFrmCellValue::showText(const QString &title, const QString &text)
{
    setWindowTitle(title);
    m_value = text;
    MmoValue->setPlainText(text);
}

void TFrmCellValue::CmdCopyClick()
{
    // The value as read, line ends and all, not as the memo shows it.
    context().clipboard->setText(m_value);
}

void TFrmCellValue::FormResize()
{
    Screen::FormResize();
    // The memo fills all of the window below the button strip. qMax keeps its height at 0 when the
    // window is shorter than the strip.
    MmoValue->setGeometry(0, stripHeight, width(), qMax(0, height() - stripHeight));
}
