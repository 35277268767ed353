/*
 * Runs the update check and the upgrade offer for the screens that use them. UpdateAvailable reads
 * the document address from the settings file, fetches it through the context's fetcher and lets
 * the free function UpdateAvailable judge the reply. offerUpgrade asks OK or Cancel, and on OK
 * opens the download page in the desktop's browser.
 */
#include "app/ui/UpdateFlow.h"

#include "app/UpdateCheck.h"
#include "app/UpdateSettings.h"
#include "kit/IniFile.h"
#include "kit/LineBreak.h"
#include "session/ui/AppContext.h"

namespace {

// Upper bound for the xdg-mime query, so opening the page waits at most 5000 ms for it.
constexpr int QueryTimeoutMs = 5000;

}

bool UpdateFlow::UpdateAvailable()
{
    const QString url = UpdateSettings::documentUrl(IniFile(UpdateSettings::FileName));
    return ::UpdateAvailable(m_context.fetcher->fetch(url));
}

QString UpdateFlow::offerText()
{
    return QStringLiteral("An upgrade is available!") + LineBreak + QStringLiteral("Click OK to download") + LineBreak
           + QStringLiteral("or cancel to abort.");
}

void UpdateFlow::offerUpgrade()
{
    if (m_context.okCancel->askOkCancel(offerText()))
        OpenInBrowser(UpdateCheck::DownloadPageUrl);
}

bool UpdateFlow::OpenInBrowser(const QString &url)
{
    // The desktop's registered handler decides; xdg-open then starts it.
    const ProcessLauncher::Result handler = m_context.processes->run(
        QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/http")},
        QueryTimeoutMs);
    // The query counts only when it started, finished with exit code 0 and printed a non-empty
    // handler name. Otherwise xdg-open is never tried and "Browser not found!" is shown.
    const bool registered = handler.started && handler.finished && handler.exitCode == 0 && !handler.output.trimmed().isEmpty();
    if (!registered || !m_context.processes->startDetached(QStringLiteral("xdg-open"), {url})) {
        m_context.messages->showMessage(QStringLiteral("Browser not found!"));
        return false;
    }
    return true;
}
