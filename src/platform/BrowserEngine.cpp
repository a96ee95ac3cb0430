/*
 * Settles graphics and process switches for the whole program, adding to engine flags already in
 * the environment rather than replacing them.
 */
#include "platform/BrowserEngine.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace platform {

void prepareBrowserEngine()
{
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

    const QByteArray processPerSite("--process-per-site");
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // Compared as a whole word, so a second call adds nothing; "--foo" becomes "--foo
    // --process-per-site".
    if (!flags.split(' ').contains(processPerSite))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.isEmpty() ? processPerSite : flags + ' ' + processPerSite);
}

} // namespace platform
