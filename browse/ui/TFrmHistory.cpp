/*
 * Lists the entries of StatementHistory one line each and records the one chosen. FormShow
 * rebuilds the list each time the screen is shown, so list row i is entry i. The button, a double
 * click, or Enter caught in eventFilter all reach CmdUseClick. CmdUseClick copies that entry's
 * statement into m_picked and accepts, and the caller reads picked() after the modal screen
 * closes.
 */
#include "browse/ui/TFrmHistory.h"

#include "kit/ui/TListBox.h"
#include "browse/StatementHistory.h"

#include <QKeyEvent>
#include <QPushButton>

namespace {

constexpr int stripHeight = 25;
// A list line shows this much of a statement; the statement is used whole.
constexpr int shownCharacters = 300;

QString listLine(const StatementHistory::Entry &entry)
{
    QString text = entry.statement;
    // "\r\n" is replaced before a lone '\n', so a CR LF line end becomes one marker, not a marker
    // after a stray '\r'.
    text.replace(QLatin1String("\r\n"), QStringLiteral(" \u23ce "));
    text.replace(QLatin1Char('\n'), QStringLiteral(" \u23ce "));
    // A 500-character statement shows its first 300 characters followed by an ellipsis.
    if (text.size() > shownCharacters)
        text = text.left(shownCharacters) + QChar(0x2026);
    // An entry without a valid time gets no time prefix, only its text.
    const QString when = entry.ranAt.isValid() ? entry.ranAt.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString();
    return when.isEmpty() ? text : when + QStringLiteral("  ") + text;
}

}

TFrmHistory::TFrmHistory(AppContext &context, const StatementHistory &history, QWidget *parent)
    : SessionScreen(context, QStringLiteral("TFrmHistory"), QStringLiteral("Statement history"), parent), m_history(history)
{
    CmdUse = makeButton(QStringLiteral("CmdUse"), QStringLiteral("Use Statement"));
    CmdUse->setGeometry(0, 0, 120, stripHeight);
    LstHistory = make<TListBox>(QStringLiteral("LstHistory"));
    LstHistory->installEventFilter(this);
    resize(700, 400);
    on(CmdUse, &QPushButton::clicked, [this] { CmdUseClick(); });
    connect(LstHistory, &QListWidget::itemDoubleClicked, this, [this] { guarded([this] { CmdUseClick(); }); });
}

void TFrmHistory::FormShow()
{
    // Cleared so that a screen closed without a pick reports an empty picked(), not the statement
    // picked last time.
    m_picked.clear();
    QStringList lines;
    for (const StatementHistory::Entry &entry : m_history.entries())
        lines << listLine(entry);
    LstHistory->setItems(lines);
    // The first row, the newest entry, is selected so that Enter works at once. With no entries,
    // Use is disabled.
    if (!lines.isEmpty())
        LstHistory->setItemIndex(0);
    CmdUse->setEnabled(!lines.isEmpty());
    LstHistory->setFocus();
}

void TFrmHistory::CmdUseClick()
{
    const int row = LstHistory->ItemIndex();
    // A row outside the entries picks nothing and leaves the screen open.
    if (row < 0 || row >= int(m_history.entries().size()))
        return;
    m_picked = m_history.entries()[size_t(row)].statement;
    accept();
}

bool TFrmHistory::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LstHistory && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guarded([this] { CmdUseClick(); });
            // The key is consumed, so the list does not also handle Enter itself.
            return true;
        }
    }
    return Screen::eventFilter(watched, event);
}

void TFrmHistory::FormResize()
{
    Screen::FormResize();
    // The list fills everything below the button strip, never with a negative height.
    LstHistory->setGeometry(0, stripHeight, width(), qMax(0, height() - stripHeight));
}
