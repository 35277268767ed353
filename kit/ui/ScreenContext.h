#pragma once

#include "kit/ProcessLauncher.h"
#include "kit/ui/MessageSink.h"
#include "kit/ui/ScreenRegistry.h"
#include "kit/ui/Seams.h"

// The seams every screen reaches the outside through, and the screens it
// shows by name. The program uses the Qt implementations; a test swaps in
// scripted ones.
class ScreenContext {
public:
    ScreenContext() = default;
    ScreenContext(const ScreenContext &) = delete;
    ScreenContext &operator=(const ScreenContext &) = delete;

    // The screen of that name, through the shower: modally (returns when it
    // closes) or beside its opener. Throws UnknownScreen for a name no screen has.
    void showModal(const QString &name) { shower->showModal(screens.named(name)); }
    void showModeless(const QString &name) { shower->showModeless(screens.named(name)); }

    ScreenRegistry screens;
    MessageSink *messages = &m_qtMessages;
    ScreenShower *shower = &m_qtShower;
    FileDialogs *files = &m_qtFiles;
    Clipboard *clipboard = &m_qtClipboard;
    ProcessLauncher *processes = &m_qtProcesses;
    DocumentFetcher *fetcher = &m_qtFetcher;
    OkCancelQuestion *okCancel = &m_qtOkCancel;
    ChoiceQuestion *choice = &m_qtChoice;

private:
    QtMessageSink m_qtMessages;
    QtScreenShower m_qtShower;
    QtFileDialogs m_qtFiles;
    QtClipboard m_qtClipboard;
    QtProcessLauncher m_qtProcesses;
    QtDocumentFetcher m_qtFetcher;
    QtOkCancelQuestion m_qtOkCancel;
    QtChoiceQuestion m_qtChoice;
};
