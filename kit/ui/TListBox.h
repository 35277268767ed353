#pragma once

#include <QListWidget>

// A list box whose Click runs only for the user: a left click on an item, and
// any other change of the selection the user makes (a drag across items, a
// right click, the keyboard), so a handler composing from the selection never
// misses one. Items, the selected item and the selection set by the program
// run nothing.
class TListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TListBox(QWidget *parent = nullptr);

    void setMultiSelect(bool multi);
    bool multiSelect() const { return selectionMode() == QAbstractItemView::MultiSelection; }
    // The selected row in single selection, -1 when none.
    int ItemIndex() const;
    void setItemIndex(int row);
    // Selected items: -1 in single selection, where the count is not available.
    int SelCount() const;
    QStringList Items() const;
    // The picked item a view is shown for: the one clicked last while it is
    // picked, else the first picked in list order; empty when none is. The
    // item clicked last may have been clicked to take it off.
    QString pickedText() const;
    void setItems(const QStringList &items);
    // Selects the item equal to text, or else the first equal ignoring letter
    // case; -1 when none.
    int selectText(const QString &text);

signals:
    void Click();

protected:
    void keepSingleSelection(const QList<QListWidgetItem *> &before);
    // Runs the view's own handling of a user's event, then Click when the
    // selection changed by it (or always, with alwaysClick).
    template <typename Handle> void userEvent(Handle handle, bool alwaysClick = false);
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
