#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

namespace platform {

// The object the pages of one BrowserHost talk to through the web channel.
// Its slots are called by the script the host injects into every document;
// `options` carries what that script must decide on its own, synchronously,
// inside the page (keys to cancel, clicks to cancel, double-clicks to ignore),
// because anything sent through the channel arrives too late to cancel an
// event.
class BrowserBridge : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantMap options READ options NOTIFY optionsChanged)
public:
    explicit BrowserBridge(QObject *parent = nullptr);

    QVariantMap options() const { return m_options; }
    void setOptions(const QVariantMap &options);

public slots:
    // Called by the page script.
    void documentClick(const QString &hidden1Value);
    void contextMenu(const QString &hidden1Value, double clientX, double clientY);
    void documentDoubleClick();
    void keyDown(int keyCode, bool ctrl, bool cancelled);
    void frameLoaded(const QString &url, bool isMainFrame);

signals:
    void optionsChanged(const QVariantMap &options);

    void clicked(const QString &hidden1Value);
    void contextMenuRequested(const QString &hidden1Value, double clientX, double clientY);
    void doubleClicked();
    void keyPressed(int keyCode, bool ctrl, bool cancelled);
    void frameLoadFinished(const QString &url, bool isMainFrame);

private:
    QVariantMap m_options;
};

} // namespace platform
