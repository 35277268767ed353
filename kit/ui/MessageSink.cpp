/*
 * Shows messages and errors as Qt message boxes titled with the application name, over the active
 * window, or without a parent when none is active.
 */
#include "kit/ui/MessageSink.h"

#include <QApplication>
#include <QMessageBox>

void QtMessageSink::showMessage(const QString &text)
{
    QMessageBox::information(QApplication::activeWindow(), QApplication::applicationName(), text);
}

void QtMessageSink::showError(const QString &text)
{
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), text);
}
