#include "platform/BrowserEngine.h"

#include <QCoreApplication>
#include <QList>
#include <QByteArray>

namespace platform {

void prepareBrowserEngine()
{
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");

    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    for (const QByteArray flag : {QByteArray("--process-per-site")}) {
        if (!flags.split(' ').contains(flag)) {
            if (!flags.isEmpty())
                flags += ' ';
            flags += flag;
        }
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);

    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

} // namespace platform
