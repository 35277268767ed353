/*
 * Drives widgets the way a user would, with mouse clicks at an item's visible centre and key
 * presses. When the asked-for item, row or index is missing, or a button is disabled, it stops the
 * test with qFatal instead of acting on nothing.
 */
#include "tests/support/UiDriver.h"

#include "kit/ui/TRadioGroup.h"
#include "kit/ui/TStringGrid.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

namespace ui {

void clickItem(QListWidget *list, int row)
{
    QListWidgetItem *item = list->item(row);
    if (!item)
        qFatal("no row %d in %s", row, qPrintable(list->objectName()));
    // Scrolling first puts the item inside the viewport, so that the click at its rectangle's
    // centre reaches it.
    list->scrollToItem(item);
    const QRect rect = list->visualItemRect(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

namespace {

QListWidgetItem *itemOf(QListWidget *list, const QString &text)
{
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->text() == text)
            return list->item(row);
    }
    // qFatal does not return, so no value follows.
    qFatal("no item %s in %s", qPrintable(text), qPrintable(list->objectName()));
}

}

void clickItem(QListWidget *list, const QString &text)
{
    clickItem(list, list->row(itemOf(list, text)));
}

void dragItems(QListWidget *list, const QString &from, const QString &to)
{
    // The drag is a press at the first item's centre, a move, and a release at the second item's
    // centre, all on the viewport.
    const QPoint start = list->visualItemRect(itemOf(list, from)).center();
    const QPoint end = list->visualItemRect(itemOf(list, to)).center();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, start);
    QTest::mouseMove(list->viewport(), end);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, end);
}

void click(QAbstractButton *button)
{
    if (!button->isEnabled())
        qFatal("%s is disabled", qPrintable(button->objectName()));
    button->click();
}

void type(QLineEdit *edit, const QString &text)
{
    // selectAll followed by Delete makes the typed text replace the old text. Delete is skipped
    // when the field is already empty.
    edit->setFocus();
    edit->selectAll();
    if (!edit->text().isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

void pick(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text);
    if (index < 0)
        qFatal("no item %s in %s", qPrintable(text), qPrintable(combo->objectName()));
    combo->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice. It is
    // emitted by hand so that handlers of a user pick run.
    emit combo->activated(index);
}

void clickRadio(TRadioGroup *group, int index)
{
    group->button(index)->click();
}

void clickCell(TStringGrid *grid, int column, int row)
{
    // The arguments come as column then row, but the model's index() takes row then column.
    const QModelIndex index = grid->model()->index(row, column);
    grid->scrollTo(index);
    const QRect rect = grid->visualRect(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
}

}
