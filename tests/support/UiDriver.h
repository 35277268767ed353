#pragma once

// Drives real widgets as a user would: clicks and keystrokes, found by name.
#include "kit/ui/Screen.h"

#include <QString>
#include <QtTest>

class QWidget;
class QListWidget;
class QComboBox;
class QLineEdit;
class QAbstractButton;
class TRadioGroup;
class TStringGrid;

namespace ui {

// The child of that object name and type; fails the test when there is none.
template <typename T> T *find(QWidget *parent, const QString &name)
{
    T *child = parent->findChild<T *>(name);
    if (!child)
        qFatal("no control %s", qPrintable(name));
    return child;
}

// The screen of that object name in the context's registry; fails the test
// when there is none.
inline Screen &screen(ScreenContext &context, const QString &name)
{
    Screen *found = context.screens.find(name);
    if (!found)
        qFatal("no screen %s", qPrintable(name));
    return *found;
}

// The screen of class T in the context's registry, found by its object name
// (a screen is named after its class); fails the test when there is none.
template <typename T> T &screen(ScreenContext &context)
{
    const QString name = QString::fromLatin1(T::staticMetaObject.className());
    auto *found = qobject_cast<T *>(context.screens.find(name));
    if (!found)
        qFatal("no screen %s", qPrintable(name));
    return *found;
}

void clickItem(QListWidget *list, int row);
void clickItem(QListWidget *list, const QString &text);
// Presses the left button on one item, moves to another and lets go there.
void dragItems(QListWidget *list, const QString &from, const QString &to);
void click(QAbstractButton *button);
// Replaces the text by typing: select all, then one keystroke per character.
void type(QLineEdit *edit, const QString &text);
void pick(QComboBox *combo, const QString &text);
void clickRadio(TRadioGroup *group, int index);
void clickCell(TStringGrid *grid, int column, int row);

}
