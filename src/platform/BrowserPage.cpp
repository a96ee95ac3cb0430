#include "platform/BrowserPage.h"

#include <QLoggingCategory>

namespace platform {

namespace {
Q_LOGGING_CATEGORY(lcPage, "rl.browser.page", QtWarningMsg)
}

BrowserPage::BrowserPage(QWebEngineProfile *profile, QObject *parent) : QWebEnginePage(profile, parent)
{
}

bool BrowserPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    Q_UNUSED(type);
    // A slot may run a nested event loop in which another navigation is
    // announced; each announcement keeps its own answer.
    const bool outer = m_cancelled;
    m_cancelled = false;
    emit navigationStarting(url, isMainFrame);
    const bool accepted = !m_cancelled;
    m_cancelled = outer;
    return accepted;
}

QWebEnginePage *BrowserPage::createWindow(WebWindowType type)
{
    // The host has already been told through newWindowRequested; no window
    // of the engine's own ever opens.
    Q_UNUSED(type);
    return nullptr;
}

void BrowserPage::javaScriptConsoleMessage(
    JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber, const QString &sourceId)
{
    // Pages from the web write to the console freely; keep it out of the
    // program's output unless asked for.
    Q_UNUSED(level);
    qCDebug(lcPage) << sourceId << lineNumber << message;
}

} // namespace platform

#include "moc_BrowserPage.cpp"
