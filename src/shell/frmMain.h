#pragma once

#include <functional>

#include <QLabel>
#include <QRect>
#include <QStringList>
#include <QWidget>

class QScreen;

#include "foundation/MainWindow.h"
#include "foundation/ProgressHost.h"
#include "platform/RecordSet.h"
#include "platform/ZephButton.h"
#include "shell/AlbumBrowserControl.h"

class QFileDialog;

namespace platform {
class ctFrame;
class ctImage;
} // namespace platform

// The main window: a borderless window filling the work area, with its own
// title bar of picture buttons, a help line, a status bar and, between them,
// the album browser. It loads the cached options, keeps the album browser
// sized and hands it the shared Facebook client at every activation, and
// offers minimise, help, the maker's page, features, settings, sign-out and
// exit. One instance for the run; its load is the main window's first use.
class frmMain : public QWidget, public ProgressHost, public AlbumBrowserHost {
    Q_OBJECT

public:
    // The design size and the title bar's height, in twips.
    static constexpr int kWidth = 13395;
    static constexpr int kHeight = 11970;
    static constexpr int kTitleBarHeight = 930;

    static inline const QString Title = QStringLiteral("Ravo Lumora Deru - Vare - Orvanto");
    static inline const QString AlbumOpen = QStringLiteral(
        "Oops. It seems like an Album is open. Please close it first, and come back to carry on.");

    ~frmMain() override;

    // The one main window; the first use creates it and runs its load.
    static frmMain &instance();
    static bool isLoaded();
    static frmMain *ifLoaded();
    // Destroys the window without the exit clean-up (tests).
    static void Unload();
    // The main window as the foundation's windows reach it; acts on the
    // window only while it is loaded.
    static MainWindow &mainWindowRole();

    // The generated files both exits delete, in order.
    static QStringList exitCleanupFiles();
    // Deletes them; a missing file or one that cannot be deleted does not stop it.
    static void deleteExitCleanupFiles();

    // Empty unless the button library could not be loaded; then the window
    // cannot open and the start-up reports it.
    const platform::ControlError &loadError() const { return m_loadError; }

    bool IsLoaded() const { return m_IsLoaded; }
    // Places the window's parts for its size; nothing while it is minimised.
    void UpdateLayout();
    // Shows the albums of all friends again (the album browser's Deru button).
    void btnFilterClear_Click() override;
    // Hands the value to the album browser's EnableDisableControls.
    void FRMMainEnableDisableControls(bool bEnable);
    // A local Kalido slideshow through the host window's collage part.
    void LocalKalido();
    // Fits the window to the screen's work area (also on a double-click of the title bar).
    void FitToWorkArea();
    // The work area of a screen: the desktop's available geometry, the panels
    // on every edge left out. Tests stand in a desktop's panels through the
    // source; an empty one restores the desktop's own.
    static QRect workArea(const QScreen *screen);
    static void setWorkAreaSource(std::function<QRect(const QScreen *)> source);
    // Shows the status box with that text in that colour (a Windows colour value).
    void showInternetStatus(const QString &text, qint32 colour);

    // The user-name bar's click, context menu and double-click; each answers
    // false, so that the bar does nothing more.
    bool odocUser_onclick();
    bool odocUser_oncontextmenu();
    bool odocUser_ondblclick();

    // The title-bar commands. Exit and sign-out end the program on their
    // Yes; so does the unload, which runs the exit clean-up.
    void btnExit_Click();
    void btnSignOut_Click();
    void btnMinimize_Click();
    void btnHelp_Click();
    void btnLogo_Click();
    void btnMoreInfo_Click();
    void btnSearchSetting_Click();
    [[noreturn]] void Form_Unload();

    // The main window has no meter of its own: the client reports an
    // asynchronous refresh into the album browser.
    platform::ctMeter *ProgressBar() override { return nullptr; }

    platform::ctFrame *fraTitleBar = nullptr;
    platform::ZephButton btnLogo;
    platform::ZephButton btnMoreInfo;
    platform::ZephButton btnHelp;
    platform::ZephButton btnSearchSetting;
    platform::ZephButton btnSignOut;
    platform::ZephButton btnMinimize;
    platform::ZephButton btnExit;
    platform::ZephButton btnHome;
    platform::ZephButton btnClose;
    platform::ZephButton btnSearch;
    platform::ZephButton btnMaximize;
    // imgSep(0), imgSep(2) and imgSep(4); the others are nullptr.
    platform::ctImage *imgSep[5] = {};
    QLabel *lblHC = nullptr;
    platform::ctFrame *fraLeftBorder = nullptr;
    platform::ctFrame *fraRightBorder = nullptr;
    platform::ctFrame *fraBottomBar = nullptr;
    platform::ctFrame *fraBottomBarMsg = nullptr;
    QLabel *lblBottomMsg = nullptr;
    // The user-name bar: the signed-in account's name as plain text.
    QLabel *wbUser = nullptr;
    platform::ZephButton btnInternet;
    platform::ctFrame *picToolTip = nullptr;
    QLabel *lblTooltip = nullptr;
    QLabel *lblToolTipClose = nullptr;
    // The album browser; nullptr while the program has none.
    AlbumBrowserControl *ctlFriendAlbum = nullptr;
    QFileDialog *CommonDialog1 = nullptr;

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    frmMain();
    void buildLayout();
    platform::ZephButton titleButton(
        const QString &name, const platform::PropertyBag &bag, int left, int top, int width, int height);
    void Form_Load();
    void Form_Activate();
    void SetToolTips();
    void OpenUserProfile();
    void showUserName();

    platform::ControlError m_loadError;
    bool m_IsLoaded = false;
    bool m_firstActivationDone = false;
    platform::RecordSet m_rsOptions;
};
