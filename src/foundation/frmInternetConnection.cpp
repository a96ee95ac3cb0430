/*
 * Tells the user that the Internet connection failed and, on OK, either ends the program or just
 * closes. The constructor cannot report a missing button control, so it keeps the error and exec()
 * acts on it by logging and deleting the window instead of showing it. OK is the one exit for the
 * user: keys are swallowed and close requests from the window system are refused. Which way OK
 * goes depends on whether a sign-in window is visible at the moment of the click.
 */
#include "foundation/frmInternetConnection.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>

#include "platform/Colors.h"
#include "platform/DefaultInstance.h"
#include "platform/EndProgram.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "platform/controls/ctFrame.h"
#include "platform/controls/ctImage.h"
#include "platform/WindowSystem.h"

using platform::tw;

frmInternetConnection::frmInternetConnection()
{
    setObjectName(QStringLiteral("frmInternetConnection"));
    platform::WindowSystem::markAlert(this);
    setAttribute(Qt::WA_DeleteOnClose);
    DialogChrome::shapeWindow(this, kWidth, kHeight);

    DialogChrome::TitleBarStyle barStyle;
    barStyle.captionName = QStringLiteral("lblFormTitle");
    barStyle.closeButton = false;
    const DialogChrome::TitleBar bar = DialogChrome::buildTitleBar(
        this, kWidth, 390, QStringLiteral("Internet Connection Error"), barStyle);
    fraTitleBar = bar.frame;
    lblFormTitle = bar.caption;

    fraControls = DialogChrome::band(this, QStringLiteral("fraControls"), 0, 390, kWidth, 1140, 0xFFFFFF);
    imgInformation = new platform::ctImage(fraControls);
    imgInformation->setObjectName(QStringLiteral("imgInformation"));
    imgInformation->setStretch(true);
    imgInformation->setGeometry(tw(195), tw(150), tw(480), tw(480));
    imgInformation->setPicture(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(tw(480)));

    lblmsg1 = DialogChrome::wrappedLabel(fraControls, QStringLiteral("lblmsg1"),
        QStringLiteral("Error encountered while connecting to the Internet. You can "
                       "however enjoy Photos on a Local Drive, or try again later."),
        platform::Fonts::calibri(9), platform::Colors::rgb(59, 89, 153), 825, 135, 4485);
    lblmsg1->setFixedSize(tw(4485), tw(840));

    fraButtons
        = DialogChrome::band(this, QStringLiteral("fraButtons"), 0, 1530, kWidth, 675, 0xF2F2F2, 0xFFFFFF);
    const platform::CreatedControl made = DialogChrome::placeButton(fraButtons, QStringLiteral("btnNo"),
        DialogChrome::noticeButtonBag(QStringLiteral("OK")), 4785, 165, 1035, 315);
    // On failure btnNo stays empty and the window would have no way out, which is why exec()
    // checks the stored error before showing anything.
    if (made) {
        btnNo = platform::ZephButton(made.control);
        btnNo.onClick(this, [this] { btnNo_Click(); });
    } else {
        m_loadError = made.error;
    }
    DialogChrome::centreOnScreen(this);
}

frmInternetConnection &frmInternetConnection::instance()
{
    return platform::DefaultInstance<frmInternetConnection>::get();
}

bool frmInternetConnection::isLoaded()
{
    return platform::DefaultInstance<frmInternetConnection>::isLoaded();
}

// The top-level list also holds hidden windows, so a name match alone is not enough. Either name
// may match: an object name of " frmAuthBrowser " is trimmed and upper-cased to FRMAUTHBROWSER and
// counts.
bool frmInternetConnection::isSignInWindowVisible()
{
    static const QString wanted = QStringLiteral("FRMAUTHBROWSER");
    const auto windows = QApplication::topLevelWidgets();
    for (const QWidget *window : windows) {
        const bool named = window->objectName().trimmed().toUpper() == wanted
            || QString::fromLatin1(window->metaObject()->className()).trimmed().toUpper() == wanted;
        if (named && window->isVisible())
            return true;
    }
    return false;
}

int frmInternetConnection::exec()
{
    if (m_loadError) {
        // Has to precede the delete, because it reads the object name and the error from this
        // window.
        DialogChrome::logLoadFailure(objectName(), m_loadError);
        // Unloaded as a shown notice would be.
        delete this;
        // No member may be touched from here on. The window must live on the heap, and a caller
        // must not use its reference after exec() returns, whichever path was taken.
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void frmInternetConnection::btnNo_Click()
{
    // Checked on each click rather than at load, since the sign-in window may have been shown or
    // hidden while the notice was up.
    if (isSignInWindowVisible())
        platform::EndProgram(0);
    // Arrives in closeEvent as a non-spontaneous event and is therefore let through.
    close();
}

void frmInternetConnection::keyPressEvent(QKeyEvent *event)
{
    // OK is the notice's only way out; it has no key of its own.
    event->accept();
}

// Qt marks events from the window system as spontaneous, such as a close request from the window
// manager. A close() call made by the program is not, which is how the OK button gets past this
// check.
void frmInternetConnection::closeEvent(QCloseEvent *event)
{
    // The notice has no close button: the user leaves it through OK only.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
