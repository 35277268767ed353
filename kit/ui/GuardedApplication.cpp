/*
 * Wraps Qt's delivery of each event so that an Error or std::exception escaping a handler is shown
 * through the sink, when one is set, rather than propagating.
 */
#include "kit/ui/GuardedApplication.h"

#include "kit/Error.h"
#include "kit/ui/MessageSink.h"

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const Error &error) {
        if (m_sink)
            m_sink->showError(error.text());
    } catch (const std::exception &error) {
        if (m_sink)
            m_sink->showError(QString::fromUtf8(error.what()));
    }
    // Reached only after an exception; false reports the event as unhandled.
    return false;
}
