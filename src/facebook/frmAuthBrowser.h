#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

#include "platform/CreateControl.h"
#include "platform/ZephButton.h"

class QLabel;

namespace platform {
class BrowserHost;
class ctFrame;
class ctImage;
} // namespace platform

// What the sign-in window leaves behind when it closes: the final address of
// its page (the page title in Google mode). Read by the sign-in roads.
inline QString strAuthResult;
// True from the sign-in window's load until its unload; a sign-in opens the
// window only while this is false.
inline bool blnAuthBrowserOpen = false;

// The window in which the user signs in to a web service and grants the
// program access. The caller sets the addresses (and a mode) on the one
// instance and shows it modally through ShowFormModal; the window opens the
// start address, and when the top page arrives at the success or the failure
// page it waits two seconds and closes itself. When the modal show returns
// the window is gone and strAuthResult holds the result.
//
// Its pages live in an off-the-record browser profile of their own, so
// nothing of a sign-in (cookies, cache, the token in an address) outlives the
// window. Esc ends the program in every mode, and so does the close button in
// Facebook mode; closing it any other way hands back the address it was on.
class frmAuthBrowser : public QDialog {
    Q_OBJECT

public:
    // The design size in twips; the window takes the whole work area when it
    // is activated.
    static constexpr int kWidth = 15240;
    static constexpr int kHeight = 8565;
    static constexpr int kBannerHeight = 2655;
    // How long a finished end page stays up before the window closes.
    static constexpr int kCloseDelayMs = 2000;
    // How long the first showing waits for the page's drawing surface.
    static constexpr int kSurfaceWaitMs = 5000;

    frmAuthBrowser();
    ~frmAuthBrowser() override;

    // The one instance, loaded on first use; the modal show unloads it.
    static frmAuthBrowser &instance();
    static bool isLoaded();

    // Start address, opened when the window loads.
    void setActionURL(const QString &url);
    // The page whose arrival ends the sign-in as a success; while it is empty
    // no page ends the sign-in.
    void setSuccessURL(const QString &url);
    // The page whose arrival ends the sign-in as a failure.
    void setFailedURL(const QString &url);
    // Google mode: the page title is handed back instead of the address, and
    // the close button only closes the window.
    bool IsGoogleAuth() const { return m_isGoogleAuth; }
    void setIsGoogleAuth(bool google);
    // Dropbox mode: Dropbox texts on the banner, the Dropbox home page also
    // ends the sign-in, and the close button only closes the window.
    bool IsDropBoxAuth() const { return m_isDropBoxAuth; }
    void setIsDropBoxAuth(bool dropbox);

    // Drops whatever a sign-in page may have stored (cookies, cache, visited
    // links). The pages' profile is off the record and goes with the window,
    // so this only has work to do while the window is open; sign-out calls it
    // so that no session can outlive the account.
    static void ClearSignInData();

    // Empty unless the button library could not be loaded; the window then
    // does not open and the program ends when it is shown.
    const platform::ControlError &loadError() const { return m_loadError; }

    // Shows the window modally; a window that could not be loaded ends the
    // program. The first showing loads the window and waits for the page's
    // surface first, so that the window goes on the screen once, whole and in
    // its place; closed during that wait, it is gone and Rejected comes back.
    int exec() override;

    platform::ctFrame *fraBottom = nullptr;
    platform::ctImage *imgCenter = nullptr;
    platform::ctImage *imgLeft = nullptr;
    platform::ctImage *imgRight = nullptr;
    platform::ctImage *ctImage1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label10 = nullptr;
    platform::ZephButton btnClose;
    platform::BrowserHost *AuthBrowser = nullptr;

public slots:
    // Every close other than Esc and the Facebook close button (the window
    // manager's close, Alt+F4) unloads the window with the current address.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool isFacebookMode() const { return !m_isDropBoxAuth && !m_isGoogleAuth; }
    void Form_Load();
    void Form_Activate();
    void waitForPageSurface();
    void FitToWorkArea();
    void placeControls();
    void putLabelTexts();
    void AuthBrowser_NavigationStarting(const QUrl &url, bool isMainFrame);
    void AuthBrowser_DocumentComplete(const QUrl &url, bool isMainFrame);
    void AuthBrowser_KeyDown(int keyCode);
    bool isEndPage(const QUrl &url) const;
    void finishSignIn();
    void btnClose_Click();
    void unloadSteps();

    QString m_actionURL;
    QString m_successURL;
    QString m_failedURL;
    bool m_isGoogleAuth = false;
    bool m_isDropBoxAuth = false;

    platform::ControlError m_loadError;
    bool m_loaded = false;
    bool m_unloaded = false;
    // An end page arrived: the window is closing and keeps that page.
    bool m_closing = false;
    QUrl m_endPage;
};
