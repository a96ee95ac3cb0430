/*
 * Passes each call of the page script on as a signal with unchanged arguments; the only state kept
 * is the options map, which travels the other way, from host to page.
 */
#include "platform/BrowserBridge.h"

namespace platform {

BrowserBridge::BrowserBridge(QObject *parent) : QObject(parent)
{
}

void BrowserBridge::setOptions(const QVariantMap &options)
{
    if (options == m_options)
        return;
    // Stored before the signal, so a slot that calls options() reads the new map; an equal map
    // never gets here.
    m_options = options;
    emit optionsChanged(m_options);
}

void BrowserBridge::documentClick(const QString &hidden1Value)
{
    emit clicked(hidden1Value);
}

void BrowserBridge::contextMenu(const QString &hidden1Value, double clientX, double clientY)
{
    emit contextMenuRequested(hidden1Value, clientX, clientY);
}

void BrowserBridge::documentDoubleClick()
{
    emit doubleClicked();
}

void BrowserBridge::keyDown(int keyCode, bool ctrl, bool cancelled)
{
    emit keyPressed(keyCode, ctrl, cancelled);
}

void BrowserBridge::frameLoaded(const QString &url, bool isMainFrame)
{
    emit frameLoadFinished(url, isMainFrame);
}

} // namespace platform

#include "moc_BrowserBridge.cpp"
