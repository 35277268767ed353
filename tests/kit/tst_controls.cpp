// The event rules every screen relies on: which changes run a handler, and when.
#include "kit/ui/Screen.h"
#include "kit/ui/TComboBox.h"
#include "kit/ui/TEdit.h"
#include "kit/ui/TListBox.h"
#include "kit/ui/TRadioGroup.h"
#include "kit/ui/TStringGrid.h"
#include "session/DbError.h"
#include "tests/support/Scripted.h"
#include "tests/support/UiDriver.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolTip>
#include <QtTest>

// Each slot builds its own controls, so no state carries from one test to the next; a slot ending
// in _data feeds its rows to the slot of the same name through QFETCH.
class ControlsTest : public QObject {
    Q_OBJECT

private slots:
    // A name rule like the screens' own: each rewrite runs the handler again,
    // nested, until the text settles.
    void editChangeRunsNestedUntilTheTextSettles_data()
    {
        // Trace of "__ab": the handler strips one underscore to "_ab", which runs it again nested
        // to give "ab", and the replace branch then sets "ab" once more, which is the same text
        // and so ends the chain; " x" and "my table" each settle after one rewrite.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("settled");
        QTest::newRow("leading underscores one by one") << "__ab" << "ab";
        QTest::newRow("leading blank trimmed") << " x" << "x";
        QTest::newRow("inner blanks") << "my table" << "my_table";
    }
    void editChangeRunsNestedUntilTheTextSettles()
    {
        QFETCH(QString, typed);
        QFETCH(QString, settled);
        TEdit edit;
        // depth counts the handler calls now on the stack, and maxDepth keeps the deepest, so it
        // shows whether a rewrite ran the handler from inside itself rather than after it
        // returned.
        int depth = 0, maxDepth = 0;
        QObject::connect(&edit, &TEdit::Change, [&] {
            ++depth;
            maxDepth = qMax(maxDepth, depth);
            const QString s = edit.text();
            if (s.startsWith(' '))
                edit.setText(s.trimmed());
            else if (s.startsWith('_'))
                edit.setText(s.mid(1));
            else
                edit.setText(QString(s).replace(' ', '_'));
            --depth;
        });
        edit.setText(typed); // assigned by the program
        QCOMPARE(edit.text(), settled);
        // Empties the edit so the typed pass starts from nothing; the handler leaves an empty text
        // alone, since replacing blanks in it gives back the same text.
        edit.clear();
        ui::type(&edit, typed); // typed by the user
        QCOMPARE(edit.text(), settled);
        // Every row needs at least one rewrite, so the handler must have been entered while it was
        // still running.
        QVERIFY(maxDepth >= 2);
    }

    void editClearRunsEvenWhenEmptyAndQuietClearRunsNothing()
    {
        TEdit edit;
        int runs = 0;
        // Count trace: Clear on an empty edit gives 1, "a" gives 2, the repeat adds none,
        // ClearQuietly adds none, "b" gives 3 and the final Clear gives 4.
        QObject::connect(&edit, &TEdit::Change, [&] { ++runs; });
        edit.Clear();
        QCOMPARE(runs, 1);
        edit.setText("a");
        edit.setText("a"); // the same text: nothing
        QCOMPARE(runs, 2);
        edit.ClearQuietly();
        QCOMPARE(edit.text(), QString());
        QCOMPARE(runs, 2);
        edit.setText("b");
        edit.Clear();
        QCOMPARE(runs, 4);
    }

    void listClickIsTheUsersOnly()
    {
        TListBox list;
        list.setItems({"A", "B", "C"});
        list.resize(200, 200);
        list.show();
        QSignalSpy clicks(&list, &TListBox::Click);
        // Selecting by index and reloading the same items are program changes, so neither may
        // raise Click.
        list.setItemIndex(1);
        list.setItems({"A", "B", "C"});
        QCOMPARE(clicks.count(), 0);
        ui::clickItem(&list, 2);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(list.ItemIndex(), 2);
        // The Up key moves the selection from item 2 to item 1 and counts as a user pick, raising
        // the second Click.
        QTest::keyClick(&list, Qt::Key_Up);
        QCOMPARE(clicks.count(), 2);
        QCOMPARE(list.ItemIndex(), 1);
    }

    // Whatever way the user changes the selection, the last Click saw it as
    // it now stands: a screen composing from the selection at Click is never
    // left with a statement for picks the list no longer shows.
    void listClickFollowsEverySelectionTheUserMakes_data()
    {
        QTest::addColumn<bool>("multi");
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QStringList>("selected");
        // A drag from A to C selects the whole span only when several picks are allowed; a
        // single-select list ends on C alone.
        QTest::newRow("drag across items of a multi-select list") << true << "drag" << QStringList({"A", "B", "C"});
        QTest::newRow("drag across items of a single-select list") << false << "drag" << QStringList({"C"});
        QTest::newRow("right button on an item of a single-select list") << false << "right" << QStringList({"C"});
    }
    void listClickFollowsEverySelectionTheUserMakes()
    {
        QFETCH(bool, multi);
        QFETCH(QString, gesture);
        QFETCH(QStringList, selected);
        TListBox list;
        list.setMultiSelect(multi);
        list.setItems({"A", "B", "C"});
        list.resize(200, 200);
        list.show();
        // The names are sorted so the comparison does not depend on the order the list reports its
        // selection in.
        const auto picked = [&list] {
            QStringList names;
            for (QListWidgetItem *item : list.selectedItems())
                names << item->text();
            names.sort();
            return names;
        };
        QStringList seen; // the selection as the last Click saw it
        // Each Click overwrites seen, so after the gesture it holds only what the last Click saw;
        // matching it to the final selection proves no change came after that Click.
        QObject::connect(&list, &TListBox::Click, [&] { seen = picked(); });
        if (gesture == "drag")
            ui::dragItems(&list, "A", "C");
        else
            QTest::mouseClick(list.viewport(), Qt::RightButton, {}, list.visualItemRect(list.item(2)).center());
        QCOMPARE(picked(), selected);
        QCOMPARE(seen, selected);
    }

    void comboChangeIsTheUsersOnly()
    {
        TComboBox combo;
        combo.addItems({"False", "True"});
        combo.setTypable(true);
        QSignalSpy changes(&combo, &TComboBox::Change);
        // Setting an index, even -1 for no item, is the program's doing and raises no Change.
        combo.setItemIndex(1);
        combo.setItemIndex(-1);
        QCOMPARE(changes.count(), 0);
        ui::pick(&combo, "True");
        QCOMPARE(changes.count(), 1);
        QTest::keyClicks(combo.lineEdit(), "ab");
        // "ab" is two keystrokes on top of the one pick, hence three.
        QCOMPARE(changes.count(), 3); // one per keystroke
    }

    // Re-picking the item shown is no change of choice.
    void comboChangeOnlyWhenTheChoiceChanges()
    {
        TComboBox combo;
        combo.addItems({"Set Primary Key", "Set Unique Index", "Set Precision"});
        combo.setItemIndex(-1);
        QSignalSpy changes(&combo, &TComboBox::Change);
        ui::pick(&combo, "Set Precision");
        QCOMPARE(changes.count(), 1);
        ui::pick(&combo, "Set Precision");
        QCOMPARE(changes.count(), 1);
        ui::pick(&combo, "Set Unique Index");
        QCOMPARE(changes.count(), 2);
        // The program now shows the first item, so picking it is no change of choice even though
        // the last user pick was "Set Unique Index"; the count stays at 2 until a different item
        // is picked.
        combo.setItemIndex(0); // set by the program
        ui::pick(&combo, "Set Primary Key");
        QCOMPARE(changes.count(), 2);
        ui::pick(&combo, "Set Precision");
        QCOMPARE(changes.count(), 3);
    }

    void singleSelectionCannotBeEmptiedByTheUser()
    {
        TListBox list;
        list.setItems({"A", "B"});
        list.resize(200, 300);
        list.show();
        ui::clickItem(&list, 1);
        QSignalSpy clicks(&list, &TListBox::Click);
        // Two items fill only the top of a 300-pixel list, so y 280 hits empty space; the
        // selection and the Click count must both stay as they were.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(50, 280)); // beside the items
        QCOMPARE(list.ItemIndex(), 1);
        QCOMPARE(clicks.count(), 0);
        // A control-click on the selected item must leave it selected as well.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list.visualItemRect(list.item(1)).center());
        QCOMPARE(list.ItemIndex(), 1);
    }

    void typedComboTextIsNotReplacedByAnItemInAnotherCase()
    {
        QWidget window;
        // The window is the parent and deletes both widgets; the second edit exists so focus has
        // somewhere to go.
        auto &combo = *new TComboBox(&window);
        combo.addItems({"False", "True"});
        combo.setTypable(true);
        combo.setItemIndex(0);
        auto &other = *new QLineEdit(&window);
        other.move(0, 40);
        window.show();
        QSignalSpy changes(&combo, &TComboBox::Change);
        combo.setFocus();
        combo.lineEdit()->selectAll();
        QTest::keyClicks(combo.lineEdit(), "true");
        QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
        other.setFocus();
        QCOMPARE(combo.currentText(), QString("true"));
        // Typing "true" over the selected "False" is four keystrokes; the text keeps its lower
        // case even though the item "True" differs only in case.
        QCOMPARE(changes.count(), 4); // one per keystroke, none for Enter or leaving
        combo.lineEdit()->selectAll();
        QTest::keyClicks(combo.lineEdit(), "True");
        QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
        QCOMPARE(combo.currentText(), QString("True"));
        // Four more keystrokes for "True", now matching the item exactly, make eight, and Enter
        // still adds none.
        QCOMPARE(changes.count(), 8);
    }

    void radioGroupChangeOnAnySelectionClickOnUsers()
    {
        TRadioGroup group("Delete Action", {"CASCADE", "SET DEFAULT", "SET NULL"});
        QSignalSpy changes(&group, &TRadioGroup::Change);
        QSignalSpy clicks(&group, &TRadioGroup::Click);
        // A new group has no button checked.
        QCOMPARE(group.ItemIndex(), -1);
        group.setItemIndex(0);
        // A program selection raises Change but not Click.
        QCOMPARE(changes.count(), 1);
        QCOMPARE(clicks.count(), 0);
        ui::clickRadio(&group, 2);
        QCOMPARE(changes.count(), 2); // one per switch, not one per button toggled
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(group.selectedText(), QString("SET NULL"));
        // Index -1 unchecks every button, so there is no selected text.
        group.setItemIndex(-1);
        QCOMPARE(group.selectedText(), QString());
    }

    // Hovering a cell its column cuts off shows its whole text; a cell that
    // fits shows none.
    void gridCellCutOffShowsItsTextWhenHovered_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tip");
        const QString whole = "yes with grant option via administrator (SYSDBA), database owner, table owner";
        QTest::newRow("cut off") << whole << whole;
        QTest::newRow("fits") << "yes" << "";
    }
    void gridCellCutOffShowsItsTextWhenHovered()
    {
        QFETCH(QString, text);
        QFETCH(QString, tip);
        TStringGrid grid(2, 1);
        // Column 1 is 80 pixels wide: the long row cannot fit and "yes" can.
        grid.setColumnWidth(1, 80);
        grid.setCells(1, 0, text);
        grid.resize(400, 200);
        grid.show();
        // Waiting for the window to be exposed gives visualRect real geometry to aim at.
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const QPoint at = grid.visualRect(grid.model()->index(0, 1)).center();
        // The tooltip request is sent straight to the viewport, as Qt does for a hover, so the
        // test need not wait for a real mouse hover.
        QHelpEvent hover(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid.viewport(), &hover);
        QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), tip);
        // Hiding the tip keeps one row's tooltip from being seen by the next.
        QToolTip::hideText();
    }

    void handlersConnectedToControlsRunGuarded()
    {
        // A screen whose button handler always throws, connected through on(), so the test shows
        // that on() wraps the handler.
        struct Failing : Screen {
            explicit Failing(AppContext &context) : Screen(context, "TFrmX", "X")
            {
                button = makeButton("CmdGo", "Go");
                on(button, &QPushButton::clicked, [] { throw DbError("refused by the server"); });
            }
            QPushButton *button;
        };
        TestContext context;
        Failing screen(context);
        screen.show();
        ui::click(screen.button);
        ui::click(screen.button);
        // Both clicks reach the sink, so the first throw neither escaped nor cut the connection,
        // and the screen stays shown.
        QCOMPARE(context.sink.errors, QStringList({"refused by the server", "refused by the server"}));
        QVERIFY(screen.isVisible());
    }

    void uncaughtErrorsShowTheirTextAndTheScreenGoesOn()
    {
        TestContext context;
        Screen screen(context, "TFrmX", "X");
        // The text reaches the sink unchanged, line break included, for DbError and for a standard
        // exception alike.
        screen.guarded([] { throw DbError("Table unknown\nNOSUCH"); });
        screen.guarded([] { throw std::runtime_error("plain failure"); });
        QCOMPARE(context.sink.errors, QStringList({"Table unknown\nNOSUCH", "plain failure"}));
        bool ran = false;
        // After two failures, guarded still runs a callback that succeeds.
        screen.guarded([&] { ran = true; });
        QVERIFY(ran);
    }
};

QTEST_MAIN(ControlsTest)
#include "tst_controls.moc"
