#include "shell/modGeneric.h"

#include <memory>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "foundation/AppState.h"
#include "foundation/ErrorLog.h"
#include "foundation/FoundationWindows.h"
#include "foundation/HostWindow.h"
#include "foundation/MainWindow.h"
#include "foundation/ModalDialog.h"
#include "foundation/ShellHelpers.h"
#include "foundation/clsFBCallback.h"
#include "foundation/clsToolsOptions.h"
#include "foundation/frmProgressBar.h"
#include "platform/Database.h"
#include "platform/EndProgram.h"
#include "platform/Settings.h"
#include "platform/SingleInstanceLock.h"
#include "platform/controls/ctMeter.h"
#include "shell/CollageMaker.h"
#include "shell/FacebookClient.h"
#include "shell/ProgramRandom.h"
#include "shell/frmLoad.h"
#include "shell/frmMain.h"
#include "shell/frmRunAsAdmin.h"
#include "shell/frmSplash.h"

using platform::Registry;

namespace {

const QString AppTitle = QStringLiteral("Ravo Lumora Deru - Vare - Orvanto");
const QString DataFolder = QStringLiteral("/Quorvel/RavoLumora Deru - Vare/");
const QString MimeFilterKey = QStringLiteral("Protocols\\Filter\\text/xml");
const QString AlreadyOpen
    = QStringLiteral("Ravo Lumora Deru - Orvanto is already open. Please access it from the Task Bar.");
const QString UpdatingFriendsPages = QStringLiteral("Updating Friends/Pages - Please do be patient.");

constexpr qint16 CustomText = 999;
constexpr qint16 OkInformation = 64;
constexpr qint16 OkCritical = 16;

int g_probeWaitLimit = 10000;
std::unique_ptr<platform::SingleInstanceLock> g_instanceLock;

// The start-up error path: the record and the fatal-error dialog, whose
// closing ends the program. When the dialog cannot be shown the start-up
// cannot go on either.
[[noreturn]] void startupFailed(qint32 number, const QString &description, const QString &source)
{
    LogFatalError(QStringLiteral("Mod Main"), QStringLiteral("modGeneric"), QStringLiteral("Main"), number,
        description, source);
    platform::EndProgram(0);
}

// A statement of the start-up; one that fails takes the start-up error path.
void executeOrFail(const QString &sql, const QVariantList &params = {})
{
    platform::DbError error;
    if (!objConnection->execute(sql, params, &error))
        startupFailed(error.number, error.description, error.source);
}

void showBusyWindow()
{
    FoundationWindows::instance().showBusyWindow(QStringLiteral("Busy"));
}

// Ends the program when the connection was found down right after the busy
// window closed, as the sign-in and the account check need it up.
void closeBusyWindowOrEndOffline()
{
    FoundationWindows::instance().closeBusyWindow();
    if (!blnOnline)
        platform::EndProgram(0);
}

// The shipped options row cannot know where the data root lies, so it names
// its theme picture and music by "<Default" placeholders; they become the
// installed files.
void replaceDefaultMediaPlaceholders()
{
    const platform::RecordSet row = clsToolsOptions().rsToolsOptionsDetails();
    if (row.eof() || !objConnection)
        return;
    const QString placeholder = QStringLiteral("<Default");
    if (row.text(QStringLiteral("strKLDefaultImageFile")).contains(placeholder)) {
        executeOrFail(QStringLiteral("UPDATE tblOption SET strKLDefaultImageFile = ?"),
            {strResourcePath + QStringLiteral("Default Theme.jpg")});
    }
    if (row.text(QStringLiteral("strKLDefaultMusicFile")).contains(placeholder)) {
        executeOrFail(QStringLiteral("UPDATE tblOption SET strKLDefaultMusicFile = ?"),
            {strResourcePath + QStringLiteral("Music/Default Music.mp3")});
    }
}

// Sign-in when no stored account passes the permission check. A
// check that cannot reach the service keeps the account: the program then
// starts offline on the stored data.
void signInWhenNeeded()
{
    if (!blnOnline || !objFacebook)
        return;
    const FacebookClient::AccountCheck check = objFacebook->checkAuthorisedUser();
    if (check == FacebookClient::AccountCheck::Granted)
        return;
    if (check == FacebookClient::AccountCheck::Unreachable) {
        blnOnline = false;
        return;
    }
    closeBusyWindowOrEndOffline();
    // A stale account left behind would stand beside the one the sign-in stores.
    executeOrFail(QStringLiteral("DELETE FROM tblFacebook WHERE strAccessToken <> ''"));
    // A failed sign-in ends the program inside the call.
    if (!objFacebook->CreateFacebookAccount())
        return;

    frmProgressBar &progress = frmProgressBar::instance();
    progress.pbr1->setMaxValue(100);
    progress.pbr1->setMinValue(0);
    progress.pbr1->setValue(5);
    frmProgressBar::setProgressBarCaption(UpdatingFriendsPages);
    progress.Show();
    QCoreApplication::processEvents();
    objFacebook->objCallerForm(&progress);
    // The stored lists are replaced only once the new ones have arrived.
    objFacebook->GetFBUserDetailsNew(false, true);
    frmProgressBar::Unload();
}

// The account is checked once more before the main window opens: an account
// refused now ends the program rather than opening a window that can reach
// nothing.
void checkAccountBeforeMainWindow()
{
    if (!blnOnline)
        return;
    const FacebookClient::AccountCheck check
        = objFacebook ? objFacebook->checkAuthorisedUser() : FacebookClient::AccountCheck::NoAccount;
    if (check == FacebookClient::AccountCheck::Unreachable) {
        // Nothing is known of the account: it stays, and the program runs offline.
        FoundationWindows::instance().closeBusyWindow();
        blnOnline = false;
        return;
    }
    if (check != FacebookClient::AccountCheck::Granted)
        platform::EndProgram(0);
    closeBusyWindowOrEndOffline();
    executeOrFail(QStringLiteral("DELETE FROM tblTempTray"));
}

// The host window as the other windows reach it for their icon: its first
// use loads it. Only from the sign-in on may that happen, once the database
// and the Facebook client exist for its load.
class LoadingHostWindow final : public HostWindow {
public:
    QIcon icon() override { return frmLoad::instance().Icon(); }
    QIcon iconIfLoaded() override
    {
        const frmLoad *host = frmLoad::ifLoaded();
        return host ? host->Icon() : QIcon();
    }
};

} // namespace

void Main()
{
    strAppTitle = AppTitle;
    strDataPath = GetSpecialFolderPath(CSIDL_COMMON_APPDATA) + DataFolder;

    if (RegistryKeyExists(Registry::Root::ClassesRoot, MimeFilterKey)) {
        DeleteRegistryKey(Registry::Root::ClassesRoot, MimeFilterKey);
        // The notice's every way out ends the program.
        if (RegistryKeyExists(Registry::Root::ClassesRoot, MimeFilterKey))
            ShowFormModal(frmRunAsAdmin::instance());
    }

    strResourcePath = strDataPath + QStringLiteral("Resources/");

    if (!g_instanceLock)
        g_instanceLock = std::make_unique<platform::SingleInstanceLock>(strDataPath);
    if (!g_instanceLock->tryLock()) {
        QString title = strAppTitle;
        if (g_instanceLock->heldByAnother()) {
            FoundationWindows::instance().funcMessageDisplay(CustomText, OkInformation, title, AlreadyOpen);
        } else {
            // Without the lock a second instance could write the same
            // database at the same time: the start ends here instead.
            FoundationWindows::instance().funcMessageDisplay(CustomText, OkCritical, title,
                QStringLiteral("Ravo Lumora cannot start: its lock file could not be created in \"%1\". "
                               "Please check that this folder exists and can be written to.")
                    .arg(strDataPath));
        }
        platform::EndProgram(0);
    }

    blnOnline = true;
    byteConnectionChecked = 0;
    blnSkipRefreshNotice = false;
    lngZoomPercent = 100;
    ProgramRandom::seedFromSystem();

    frmSplash &splash = frmSplash::instance();
    // The splash leaves by itself after about three seconds or on a click; a
    // probe still waiting then would leave nothing of the program on the
    // screen, so the busy window that follows the probe comes at once.
    QObject::connect(&splash, &frmSplash::closed, &splash, [] {
        if (byteConnectionChecked == 0)
            showBusyWindow();
    });
    splash.show();
    QCoreApplication::processEvents();
    TestFacebookConnection();

    // From here on a failure goes to the fatal-error log.
    frmSplash::Unload();
    showBusyWindow();

    setConnection();
    if (!objConnection) {
        // setConnection has logged it and shown the dialog, whose closing ends the program.
        platform::EndProgram(0);
    }

    objFacebook = FacebookClient::create();
    replaceDefaultMediaPlaceholders();
    blnAlbumLoadDone = true;

    static LoadingHostWindow hostWindow;
    HostWindow::install(&hostWindow);
    MainWindow::install(&frmMain::mainWindowRole());
    // A first probe that answered only after its wait can turn the program
    // online from here on; the last account check belongs to a start that
    // was online when it decided on the sign-in, or it would end a start
    // that never asked anyone to sign in.
    const bool onlineAtSignIn = blnOnline;
    signInWhenNeeded();

    objCollageMaker = CollageMaker::create();
    if (objCollageMaker) {
        objCollageMaker->IsUploadFacebook(true);
        objCollageMaker->IsSetWallpaper(false);
        objCollageMaker->IsSaveToDesktop(false);
        objCollageMaker->Caption(QString());
        objCollageMaker->TextColor(0xFFFFFF);
        objCollageMaker->CanvasColor(0);
        objCollageMaker->PhotoBackColor(0x404040);
        objCollageMaker->BorderColor(0xC0C0C0);
    }
    blnRememberCollage = false;

    frmLoad &host = frmLoad::instance();
    host.showOffScreen();

    showBusyWindow();
    if (onlineAtSignIn)
        checkAccountBeforeMainWindow();

    frmMain &main = frmMain::instance();
    if (main.loadError()) {
        startupFailed(main.loadError().number, main.loadError().description,
            QString::fromLatin1(platform::ZephButton::ClassName));
    }
    main.show();
    host.Timer1->start();
}

void TestFacebookConnection()
{
    FBCallbackHolder probe = clsFBCallback::create();
    probe->CurrentOperation(opConnectivityCheck);
    probe->Post(platform::Settings::value(QStringLiteral("Facebook/GraphBase")) + QStringLiteral("/me"),
        QString(), QStringLiteral("get"), QString(), QString(), true);
    // The holder lets go here; the request keeps its object until it is answered.
    if (byteConnectionChecked != 0)
        return;
    QElapsedTimer waited;
    waited.start();
    while (byteConnectionChecked == 0) {
        const qint64 left = g_probeWaitLimit - waited.elapsed();
        if (left <= 0) {
            // A probe that does not come back in time counts as offline; its
            // answer, should it still come, sets the state again.
            byteConnectionChecked = 1;
            blnOnline = false;
            return;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, int(qMin<qint64>(left, 50)));
    }
}

int probeWaitLimit()
{
    return g_probeWaitLimit;
}

void setProbeWaitLimit(int milliseconds)
{
    g_probeWaitLimit = milliseconds;
}

bool RegistryKeyExists(Registry::Root root, const QString &path)
{
    return Registry::keyExists(root, path);
}

void DeleteRegistryKey(Registry::Root root, QString path)
{
    if (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    DeleteRegistrySubKeys(root, path);
    const qsizetype split = path.lastIndexOf(QLatin1Char('\\'));
    if (split >= 0 && !Registry::keyExists(root, path.left(split)))
        return;
    Registry::deleteKey(root, path);
}

void DeleteRegistrySubKeys(Registry::Root root, const QString &path)
{
    if (!Registry::keyExists(root, path))
        return;
    // Every name first: deleting while enumerating would skip keys.
    const QStringList names = Registry::subKeys(root, path);
    for (const QString &name : names) {
        const QString child = path + QLatin1Char('\\') + name;
        DeleteRegistrySubKeys(root, child);
        Registry::deleteKey(root, child);
    }
}

void releaseInstanceLock()
{
    g_instanceLock.reset();
}
