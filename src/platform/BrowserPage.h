#pragma once

#include <QWebEnginePage>

namespace platform {

// The page of a BrowserHost: it asks before every navigation and never opens
// a window of its own.
class BrowserPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit BrowserPage(QWebEngineProfile *profile, QObject *parent = nullptr);

    // Refuses the navigation being announced; only meaningful from a slot
    // directly connected to navigationStarting().
    void cancelNavigation() { m_cancelled = true; }

signals:
    void navigationStarting(const QUrl &url, bool isMainFrame);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
        const QString &sourceId) override;

private:
    bool m_cancelled = false;
};

} // namespace platform
