/*
 * Implements the Qt versions of the seams that screens use to reach dialogs, the clipboard and the
 * network. A test replaces each of them through ScreenContext.
 */
#include "kit/ui/Seams.h"

#include "kit/DocumentFetch.h"
#include "kit/ui/Screen.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

void QtScreenShower::showModal(Screen &screen)
{
    // exec runs its own event loop and returns only when the screen closes.
    screen.exec();
}

void QtScreenShower::showModeless(Screen &screen)
{
    // raise and activateWindow bring an already open screen to the front instead of leaving it
    // behind its opener.
    screen.show();
    screen.raise();
    screen.activateWindow();
}

QString QtFileDialogs::openFileName(QWidget *parent, const QString &caption, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

QString QtFileDialogs::saveFileName(QWidget *parent, const QString &caption, const QString &filter)
{
    // DontConfirmOverwrite makes the dialog return an existing name without asking.
    return QFileDialog::getSaveFileName(parent, caption, QString(), filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

void QtClipboard::setText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString QtClipboard::text() const
{
    return QGuiApplication::clipboard()->text();
}

QByteArray QtDocumentFetcher::fetch(const QString &url)
{
    // Override cursors stack, so each set needs exactly one restore.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the cursor on both return and throw from the fetch.
    struct RestoreCursor {
        ~RestoreCursor() { QGuiApplication::restoreOverrideCursor(); }
    } restore;
    return DocumentFetch::fetch(url, timeoutMs);
}

bool QtOkCancelQuestion::askOkCancel(const QString &text)
{
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text, QMessageBox::Ok | QMessageBox::Cancel,
                    QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::Ok);
    // exec returns the standard button pressed; closing the box does not give Ok.
    return box.exec() == QMessageBox::Ok;
}

int QtChoiceQuestion::choose(const QString &text, const QStringList &buttons, int defaultIndex)
{
    // Starts with no standard buttons so that only the given captions appear.
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QList<QAbstractButton *> added;
    for (const QString &caption : buttons)
        added << box.addButton(caption, QMessageBox::AcceptRole);
    // A defaultIndex outside the list, such as -1, leaves the default to Qt.
    if (defaultIndex >= 0 && defaultIndex < added.size())
        box.setDefaultButton(static_cast<QPushButton *>(added[defaultIndex]));
    box.exec();
    // With buttons {"Yes", "No", "Later"}, pressing "Later" gives 2; a box closed without a click
    // has a null clicked button, which indexOf maps to -1.
    return int(added.indexOf(box.clickedButton()));
}
