#include "app/ui/Seams.h"

#include "app/DocumentFetch.h"
#include "app/TerminationSignals.h"
#include "app/ui/Screen.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>

void QtScreenShower::showModal(Screen &screen)
{
    screen.exec();
}

void QtScreenShower::showModeless(Screen &screen)
{
    screen.show();
    screen.raise();
    screen.activateWindow();
}

QString QtFileDialogs::openFileName(QWidget *parent, const QString &caption, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

QString QtFileDialogs::existingFolder(QWidget *parent, const QString &caption)
{
    return QFileDialog::getExistingDirectory(parent, caption);
}

void QtClipboard::setText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString QtClipboard::text() const
{
    return QGuiApplication::clipboard()->text();
}

ProcessLauncher::Result QtProcessLauncher::run(const QString &program, const QStringList &arguments, int timeoutMs,
                                               const QByteArray &input)
{
    Result result;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Nothing more to read than the input given: a tool that falls back to
    // asking on its input ends instead of waiting.
    if (input.isEmpty())
        process.setStandardInputFile(QProcess::nullDevice());
    process.setChildProcessModifier(&TerminationSignals::unblockInChild);
    process.start(program, arguments);
    result.started = process.waitForStarted(timeoutMs);
    if (!result.started) {
        result.output = process.errorString();
        return result;
    }
    if (!input.isEmpty()) {
        process.write(input);
        process.closeWriteChannel();
    }
    running(process.processId(), program, arguments);
    result.finished = process.waitForFinished(timeoutMs);
    if (!result.finished) {
        process.kill();
        process.waitForFinished(1000);
    }
    result.output = QString::fromLocal8Bit(process.readAll());
    if (result.finished && process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    return result;
}

bool QtProcessLauncher::startDetached(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setChildProcessModifier(&TerminationSignals::unblockInChild);
    return process.startDetached();
}

QByteArray QtDocumentFetcher::fetch(const QString &url)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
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
    return box.exec() == QMessageBox::Ok;
}

int QtChoiceQuestion::choose(const QString &text, const QStringList &buttons, int defaultIndex)
{
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QList<QAbstractButton *> added;
    for (const QString &caption : buttons)
        added << box.addButton(caption, QMessageBox::AcceptRole);
    if (defaultIndex >= 0 && defaultIndex < added.size())
        box.setDefaultButton(static_cast<QPushButton *>(added[defaultIndex]));
    box.exec();
    return int(added.indexOf(box.clickedButton()));
}
