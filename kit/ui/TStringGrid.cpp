/*
 * Wraps QTableWidget as a read-only grid addressed column first, creating cell items on first
 * write, and shows the full text of a cut-off cell as a tool tip.
 */
#include "kit/ui/TStringGrid.h"

#include "kit/NameLookup.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>

// QTableWidget takes rows before columns; this constructor takes columns first.
TStringGrid::TStringGrid(int columns, int rows, QWidget *parent) : QTableWidget(rows, columns, parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    // cellClicked gives (row, column); Click is emitted with them swapped to (column, row).
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int column) { emit Click(column, row); });
}

QString TStringGrid::Cells(int column, int row) const
{
    const QTableWidgetItem *cell = item(row, column);
    // A cell that was never written has no item and reads as empty.
    return cell ? cell->text() : QString();
}

void TStringGrid::setCells(int column, int row, const QString &text)
{
    // An existing item is reused; otherwise the grid takes ownership of a new one.
    if (QTableWidgetItem *cell = item(row, column))
        cell->setText(text);
    else
        setItem(row, column, new QTableWidgetItem(text));
}

int TStringGrid::findInColumn(int column, const QString &text) const
{
    return int(indexOfName(rowCount(), [this, column](qsizetype row) { return Cells(column, int(row)); }, text));
}

bool TStringGrid::viewportEvent(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QTableWidget::viewportEvent(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const QModelIndex index = indexAt(help->pos());
    const QRect cell = visualRect(index);
    // The tip appears only when the text's preferred width exceeds the visible cell, for example a
    // width of 140 in a cell 100 wide.
    if (index.isValid() && sizeHintForIndex(index).width() > cell.width())
        QToolTip::showText(help->globalPos(), index.data().toString(), viewport(), cell);
    else
        QToolTip::hideText();
    // The event is consumed so that the view's own tool tip handling does not show a tip for every
    // cell.
    return true;
}
