/*
 * Wraps QListWidget so that Click comes only from the user's mouse and key events. Each of these
 * runs through userEvent, which snapshots the selection, lets the base class handle the event,
 * restores a single selection the user emptied, and emits Click when the selection differs or the
 * event was a left click on an item. Items, the selection and the current row set by the program
 * go through the base methods and never reach userEvent.
 */
#include "kit/ui/TListBox.h"

#include "kit/NameLookup.h"

#include <QKeyEvent>
#include <QMouseEvent>

TListBox::TListBox(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Items can be picked but never edited in place.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TListBox::setMultiSelect(bool multi)
{
    setSelectionMode(multi ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
}

int TListBox::ItemIndex() const
{
    // In single selection, at most one item is selected.
    const QList<QListWidgetItem *> selected = selectedItems();
    if (selected.isEmpty())
        return -1;
    return row(selected.first());
}

void TListBox::setItemIndex(int index)
{
    clearSelection();
    if (index >= 0 && index < count()) {
        // Makes the row current and the only one selected; an index out of range leaves nothing
        // selected.
        setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    }
}

int TListBox::SelCount() const
{
    // Only a multi-selection list reports a count.
    if (!multiSelect())
        return -1;
    return int(selectedItems().size());
}

QStringList TListBox::Items() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << item(i)->text();
    return items;
}

QString TListBox::pickedText() const
{
    // The current item counts only while it is still selected, because the last click may have
    // deselected it.
    const QListWidgetItem *current = currentItem();
    if (current && current->isSelected())
        return current->text();
    for (int i = 0; i < count(); ++i) {
        if (item(i)->isSelected())
            return item(i)->text();
    }
    return QString();
}

void TListBox::setItems(const QStringList &items)
{
    // These base calls go around userEvent, so they emit no Click.
    clear();
    addItems(items);
}

int TListBox::selectText(const QString &text)
{
    const int i = int(indexOfName(count(), [this](qsizetype row) { return item(int(row))->text(); }, text));
    // When nothing matches, the selection stays as it was.
    if (i >= 0)
        setItemIndex(i);
    return i;
}

void TListBox::keepSingleSelection(const QList<QListWidgetItem *> &before)
{
    // A single-selection list box cannot be emptied by the user (a click
    // beside the items, Ctrl with a click or the space bar).
    if (!multiSelect() && selectedItems().isEmpty() && !before.isEmpty())
        setCurrentItem(before.first(), QItemSelectionModel::ClearAndSelect);
}

template <typename Handle> void TListBox::userEvent(Handle handle, bool alwaysClick)
{
    // The snapshot is taken before the base handler changes the selection.
    const QList<QListWidgetItem *> before = selectedItems();
    handle();
    keepSingleSelection(before);
    // A click beside the items in single selection is undone by keepSingleSelection, so the lists
    // compare equal and no Click follows.
    if (alwaysClick || selectedItems() != before)
        emit Click();
}

void TListBox::mousePressEvent(QMouseEvent *event)
{
    // A left click on an item is a Click even when it changes nothing (the
    // item picked again).
    const bool onItem = itemAt(event->position().toPoint()) != nullptr;
    userEvent([&] { QListWidget::mousePressEvent(event); }, event->button() == Qt::LeftButton && onItem);
}

void TListBox::mouseMoveEvent(QMouseEvent *event)
{
    userEvent([&] { QListWidget::mouseMoveEvent(event); });
}

void TListBox::mouseReleaseEvent(QMouseEvent *event)
{
    userEvent([&] { QListWidget::mouseReleaseEvent(event); });
}

void TListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    userEvent([&] { QListWidget::mouseDoubleClickEvent(event); });
}

void TListBox::keyPressEvent(QKeyEvent *event)
{
    userEvent([&] { QListWidget::keyPressEvent(event); });
}
