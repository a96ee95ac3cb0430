/*
 * Builds a fixed-size dialog that shows a local HTML page between a drawn title bar and a bottom
 * band of buttons. The constructor does all the loading, so a finished object is either ready to
 * open or carries a reason in m_loadError. exec and setVisible look at that error first; when it
 * is set they log it and dispose of the object instead of opening it. Both close buttons go
 * through close(), which frees the window by way of WA_DeleteOnClose.
 */
#include "shell/frmFeatures.h"

#include <QLabel>

#include "foundation/AppState.h"
#include "platform/BrowserHost.h"
#include "platform/DefaultInstance.h"
#include "platform/Twips.h"
#include "platform/controls/ctFrame.h"

using platform::tw;

namespace {

// The features page is local and small; this bound only keeps a broken
// engine from holding the window forever.
constexpr int kPageWaitMs = 60000;

} // namespace

frmFeatures::frmFeatures()
{
    setObjectName(QStringLiteral("frmFeatures"));
    setAttribute(Qt::WA_DeleteOnClose);
    DialogChrome::shapeWindow(this, kWidth, kHeight);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(grey);

    const DialogChrome::TitleBar bar
        = DialogChrome::buildTitleBar(this, kWidth, 390, QStringLiteral("Snapshot of Features and Benefits"));
    fraTitleBar = bar.frame;
    lblCaption = bar.caption;
    btnClose = bar.close;
    // The first failure is the one that is kept: an error from the title bar is not overwritten by
    // a later one from the bottom buttons.
    m_loadError = bar.error;
    if (!btnClose.isNull())
        btnClose.onClick(this, [this] { close(); });

    WebBrowser1 = new platform::BrowserHost(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setGeometry(0, tw(390), tw(12555), tw(9060));

    // The page ends at 390 + 9060 = 9450 twips, 15 below the band's top at 10110 - 675 = 9435. The
    // band is created after the browser, so it stacks over that strip.
    fraBottom = DialogChrome::band(
        this, QStringLiteral("fraBottom"), 0, kHeight - 675, kWidth, 675, 0xF2F2F2, 0xFFFFFF);
    // Right-aligned in twips: Share starts at 12570 - 2070 - 195 - 120 = 10185 and ends at 11220,
    // and Close starts at 11340, which leaves the gap of 120.
    const platform::CreatedControl share = DialogChrome::placeButton(fraBottom, QStringLiteral("btnShare"),
        DialogChrome::noticeButtonBag(QStringLiteral("Share")), kWidth - 2 * 1035 - 195 - 120, 180, 1035,
        315);
    const platform::CreatedControl cancel = DialogChrome::placeButton(fraBottom, QStringLiteral("cmdCancel"),
        DialogChrome::noticeButtonBag(QStringLiteral("Close")), kWidth - 1035 - 195, 180, 1035, 315);
    // Both wrappers are filled or neither is, so after a failure btnShare and cmdCancel both stay
    // null.
    if (share && cancel) {
        btnShare = platform::ZephButton(share.control);
        cmdCancel = platform::ZephButton(cancel.control);
        cmdCancel.onClick(this, [this] { close(); });
    } else if (!m_loadError) {
        m_loadError = share ? cancel.error : share.error;
    }
    DialogChrome::centreOnScreen(this);

    // Load: the page, then its body without a border.
    if (m_loadError)
        return;
    WebBrowser1->loadFile(strResourcePath + PageFile);
    WebBrowser1->waitUntilComplete(kPageWaitMs);
    // Must follow the wait, because the body element to be styled exists once the page has loaded.
    WebBrowser1->setBodyStyle(QStringLiteral("borderWidth"), QStringLiteral("0"));
}

frmFeatures &frmFeatures::instance()
{
    return platform::DefaultInstance<frmFeatures>::get();
}

bool frmFeatures::isLoaded()
{
    return platform::DefaultInstance<frmFeatures>::isLoaded();
}

int frmFeatures::exec()
{
    if (m_loadError) {
        DialogChrome::logLoadFailure(objectName(), m_loadError);
        // The window never opens, so no close event would free it. The object must therefore live
        // on the heap, and the caller may not touch it after exec returns.
        delete this;
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void frmFeatures::setVisible(bool visible)
{
    // Hiding still reaches QDialog when the load failed; showing is what gets refused. Deletion is
    // deferred here because show() is still running on this object.
    if (visible && m_loadError) {
        DialogChrome::logLoadFailure(objectName(), m_loadError);
        // Unloaded as a closed window would be.
        deleteLater();
        return;
    }
    QDialog::setVisible(visible);
}
