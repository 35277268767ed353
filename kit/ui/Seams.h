#pragma once

#include "kit/DocumentFetch.h"
#include "kit/DocumentFetcher.h"

#include <QString>
#include <QStringList>

class QWidget;
class Screen;

// Showing a screen: modally (waits until it closes) or beside its opener.
class ScreenShower {
public:
    virtual ~ScreenShower() = default;
    virtual void showModal(Screen &screen) = 0;
    virtual void showModeless(Screen &screen) = 0;
};

class QtScreenShower : public ScreenShower {
public:
    void showModal(Screen &screen) override;
    void showModeless(Screen &screen) override;
};

// File and folder pickers. An empty result means cancelled.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // An existing file.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &filter = {}) = 0;
    // A file to be made: a new name is accepted, and an existing file is
    // named without a question about replacing it.
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &filter = {}) = 0;
};

class QtFileDialogs : public FileDialogs {
public:
    QString openFileName(QWidget *parent, const QString &caption, const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &filter) override;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString &text) = 0;
    virtual QString text() const = 0;
};

class QtClipboard : public Clipboard {
public:
    void setText(const QString &text) override;
    QString text() const override;
};

// Shows a busy cursor while it waits.
class QtDocumentFetcher : public DocumentFetcher {
public:
    QByteArray fetch(const QString &url) override;
    int timeoutMs = DocumentFetch::DefaultTimeoutMs;
};

// A question answered with OK or Cancel, OK being the default: true for OK.
class OkCancelQuestion {
public:
    virtual ~OkCancelQuestion() = default;
    virtual bool askOkCancel(const QString &text) = 0;
};

class QtOkCancelQuestion : public OkCancelQuestion {
public:
    bool askOkCancel(const QString &text) override;
};

// A question with buttons of its own: the index of the button pressed, the
// default one being defaultIndex; -1 when the question was closed unanswered.
class ChoiceQuestion {
public:
    virtual ~ChoiceQuestion() = default;
    virtual int choose(const QString &text, const QStringList &buttons, int defaultIndex) = 0;
};

class QtChoiceQuestion : public ChoiceQuestion {
public:
    int choose(const QString &text, const QStringList &buttons, int defaultIndex) override;
};
