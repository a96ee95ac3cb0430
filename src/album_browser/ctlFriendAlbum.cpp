// The album browser's set-up, host interface and busy switch.
#include "album_browser/ctlFriendAlbum.h"

#include <QCoreApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>

#include "album_browser/AlbumBrowserGlobals.h"
#include "album_browser/FriendsGrid.h"
#include "album_browser/UploadService.h"
#include "facebook/clsFacebook.h"
#include "foundation/AppState.h"
#include "foundation/FoundationWindows.h"
#include "foundation/UnicodeTextFile.h"
#include "foundation/ctlUnicodeCombo.h"
#include "foundation/modMessages.h"
#include "platform/BrowserHost.h"
#include "platform/TextFile.h"
#include "platform/Twips.h"
#include "platform/WaitGuard.h"
#include "platform/controls/ctFrame.h"

using platform::tw;

namespace {

// Object names that setHostButtons looks up in the host's widget tree; a name without a match
// there is simply passed over.
const char *const HostButtons[] = {"btnExit", "btnSignOut", "btnMinimize", "btnSearchSetting", "btnMoreInfo",
    "btnClose", "btnHome", "btnHelp"};

} // namespace

// buildLayout has to come first, since the page view used below is null until it has run. The
// client getter is only stored here; UserControlInitialize or oFacebook calls it later and
// connects the signals.
ctlFriendAlbum::ctlFriendAlbum(QWidget *parent, std::function<clsFacebook *()> programClient)
    : QWidget(parent), m_programClient(std::move(programClient))
{
    setObjectName(QStringLiteral("ctlFriendAlbum"));
    buildLayout();
    connectKalido();

    // Creation: the album page starts as an empty document.
    vwrSocialMessages->navigate(QUrl(QStringLiteral("about:blank")));
    // The wait is bounded by m_pageWaitMs, 10000 ms unless changed, so a page that never completes
    // cannot hold up construction for good.
    vwrSocialMessages->waitUntilComplete(m_pageWaitMs);
    lblDropdownCaption->setText(QStringLiteral("Filter by "));
}

ctlFriendAlbum::~ctlFriendAlbum()
{
    // The pages go before the rest of the control (their profiles are theirs).
    delete WbAd;
    WbAd = nullptr;
    delete vwrSocialMessages;
    vwrSocialMessages = nullptr;
    delete ctlFriends1;
    // Cleared because UserControlTerminate tests this pointer before it calls into the grid.
    ctlFriends1 = nullptr;
}

void ctlFriendAlbum::SetParent(QWidget *host)
{
    m_host = host;
}

// Safe to repeat for the same client: Qt::UniqueConnection refuses a second identical connection,
// so no answer is handled twice. Without a client it does nothing.
void ctlFriendAlbum::connectClient()
{
    clsFacebook *client = m_oFacebook;
    if (!client)
        return;
    connect(client, &clsFacebook::AlbumInfoQueried, this, &ctlFriendAlbum::m_oFacebook_AlbumInfoQueried,
        Qt::UniqueConnection);
    connect(client, &clsFacebook::AlbumInfoRecieved, this, &ctlFriendAlbum::m_oFacebook_AlbumInfoRecieved,
        Qt::UniqueConnection);
    connect(client, &clsFacebook::AlbumSearchRecieved, this, &ctlFriendAlbum::m_oFacebook_AlbumSearchRecieved,
        Qt::UniqueConnection);
    connect(client, &clsFacebook::AlbumLoadComplete, this, &ctlFriendAlbum::m_oFacebook_AlbumLoadComplete,
        Qt::UniqueConnection);
    connect(client, &clsFacebook::AlbumUpdateCancelled, this,
        &ctlFriendAlbum::m_oFacebook_AlbumUpdateCancelled, Qt::UniqueConnection);
    connect(client, &clsFacebook::AlbumUpdateCompleted, this,
        &ctlFriendAlbum::m_oFacebook_AlbumUpdateCompleted, Qt::UniqueConnection);
}

// The argument only decides between attaching and detaching: null drops the current client,
// anything else selects whatever m_programClient returns.
void ctlFriendAlbum::oFacebook(FacebookClient *client)
{
    // The shell hands in its view of the one client; the album requests go
    // to the program's client behind it.
    clsFacebook *program = client && m_programClient ? m_programClient() : nullptr;
    if (program == m_oFacebook)
        return;
    // Cuts every signal from the old client to this control, so that its late answers no longer
    // reach the handlers.
    if (m_oFacebook)
        disconnect(m_oFacebook, nullptr, this, nullptr);
    m_oFacebook = program;
    connectClient();
}

// Sets up in a fixed order: client, combos, colours, waiting notice, listing defaults, then the
// first load. Events run in between and may delete the control, so after each such point the guard
// is checked before a member is touched again.
void ctlFriendAlbum::UserControlInitialize()
{
    lblShowNext->setEnabled(false);
    // Picks up the program's client when oFacebook has not been called yet or the client has since
    // been replaced.
    if (m_programClient && m_programClient() != m_oFacebook) {
        if (m_oFacebook)
            disconnect(m_oFacebook, nullptr, this, nullptr);
        m_oFacebook = m_programClient();
        connectClient();
    }
    lngViewType = 0;
    intStoredPageSize = 50;

    for (ctlUnicodeCombo *combo : {UCCboSubjectList, UCCboFriendsList, UCCboFriendsNotAccessed}) {
        combo->UserControlInitialize();
        combo->setForeColor(0x794B33);
    }
    UCCboFriendsNotAccessed->ClearList();
    const std::pair<const char *, const char *> accessEntries[] = {
        {" Select", "SELECT"},
        {" Frnds/Pgs not accessed in 30 days", "NOT30"},
        {" Frnds/Pgs accessed in 30 days", "ACCESS30"},
        {" Frnds/Pgs accessed in 7 days", "ACCESS7"},
        {" Frnds/Pgs accessed Today", "ACCESS1"},
    };
    // The index AddItem returns ties each code to its own caption.
    for (const auto &[text, cargo] : accessEntries) {
        const int index = UCCboFriendsNotAccessed->AddItem(QString::fromLatin1(text));
        UCCboFriendsNotAccessed->setListCargo(index, QString::fromLatin1(cargo));
    }
    UCCboFriendsNotAccessed->setListIndex(0);

    // The owner list's change and the pumps below let events run, where the
    // control may be deleted.
    const platform::WaitGuard guard {this};
    // Held in a local until the guard has been checked; assigning straight to the member would
    // write into freed memory if the control was deleted during the call.
    const QString friendsSelectHtml = BuildFriendsSelectHtml();
    if (!guard)
        return;
    m_friendsSelectHtml = friendsSelectHtml;
    ApplyThemeColors();
    SetToolTips();

    QCoreApplication::processEvents();
    if (!guard)
        return;
    // Set before the second event pump, so IsInitialized can already answer true while the steps
    // below are still to run.
    m_IsInitialized = true;

    fraNone->show();
    fraNone->raise();
    lblNoneMsg->hide();
    // Centres the label in the frame, then lifts it by 365 twips: a 200 pixel label in a 600 pixel
    // frame starts at x = 200.
    lblPlsWait->move((fraNone->width() - lblPlsWait->width()) / 2,
        (fraNone->height() - lblPlsWait->height()) / 2 - tw(365));
    lblPlsWait->show();
    QCoreApplication::processEvents();
    if (!guard)
        return;

    // The sort order, owner and subject are in place before the timer starts, so its handler never
    // runs with them unset.
    byteSortOrder = 2;
    strCurrentOwner = QStringLiteral("Friends");
    strSubjectFilter = QStringLiteral("All");

    // Online, the first load is left to the timer, so set-up returns without waiting for it.
    // Offline, no request is started and the message takes the place of the waiting label.
    if (blnOnline) {
        tmrStartLoading->start();
    } else {
        lblNoneMsg->show();
        lblPlsWait->hide();
        lblNoneMsg->setText(QStringLiteral("No Internet Connection Found.") + QStringLiteral("\r\n")
            + QStringLiteral("However, enjoy Ravo Lumora with Photos on a Local Drive."));
        lblNoneMsg->adjustSize();
        ArrangeControls();
    }

    // Stays last: no member is used after it, so no further guard check is needed.
    loadBanner();
}

UploadService *ctlFriendAlbum::uploadService()
{
    // Made when a road first needs it, not at set-up: making the Dropbox
    // client asks Dropbox for the account and waits for the answer, which
    // froze the browser before it was seen whenever Dropbox was slow.
    if (!oUploadService && blnOnline)
        oUploadService = UploadService::create();
    // Null while offline with no client made yet, or when create gave none; the next call then
    // tries again. A client that already exists is returned even after the connection is lost.
    return oUploadService.get();
}

void ctlFriendAlbum::UserControlTerminate()
{
    if (ctlFriends1)
        ctlFriends1->UserControlTerminate();
}

// Does nothing until SetParent has supplied a host, and again once that host is destroyed, because
// m_host is a QPointer that then reads null.
void ctlFriendAlbum::setHostButtons(bool enable)
{
    if (!m_host)
        return;
    for (const char *name : HostButtons) {
        // The host's own Deru button shares its name with ours: look only
        // outside this control.
        const QList<QWidget *> found = m_host->findChildren<QWidget *>(QString::fromLatin1(name));
        for (QWidget *button : found) {
            if (button == this || isAncestorOf(button))
                continue;
            platform::ZephButton(button).setEnabled(enable);
        }
    }
}

// The common body of both public switches. optionsMenu and upload say whether that button is
// touched at all, not which state it gets; the theme label and picture are hidden instead of
// greyed.
void ctlFriendAlbum::setToolbar(bool enable, bool optionsMenu, bool upload)
{
    for (const platform::ZephButton *button : {&btnUpdate, &btnSort, &btnRefresh, &btnGo, &btnFriendsAccessGo,
             &btnHome, &cmdLocalPhotos, &btnFriendsPages})
        button->setEnabled(enable);
    UCCboFriendsList->setEnabled(enable);
    UCCboFriendsNotAccessed->setEnabled(enable);
    lblSetTheme->setVisible(enable);
    imgTheme->setVisible(enable);
    lblAlbumCount->setEnabled(enable);
    // Coming out of the busy state must not offer "More" when the listing has nothing further, so
    // blnMoreAvailable decides.
    lblShowNext->setEnabled(enable ? blnMoreAvailable : false);
    if (optionsMenu)
        cmdOptionsMenu.setEnabled(enable);
    if (upload)
        cmdUpload.setEnabled(enable);
    setHostButtons(enable);
    // A plain flag, not a counter: after two disabling calls, a single enabling call ends the busy
    // state.
    blnBusy = !enable;
}

// Switches the upload button and leaves the options menu button alone; EnableDisable does the
// reverse. Undo a disable with the same method, or one of these two buttons keeps its disabled
// state.
void ctlFriendAlbum::EnableDisableControls(bool blnEnable)
{
    setToolbar(blnEnable, false, true);
}

void ctlFriendAlbum::EnableDisable(bool blnEnable)
{
    setToolbar(blnEnable, true, false);
}

bool ctlFriendAlbum::WriteUnicodeTextFile(const QString &path, const QString &text)
{
    // The leading :: is needed: inside the class the two-argument member hides the foundation's
    // function, and this call would not compile.
    return ::WriteUnicodeTextFile(QStringLiteral("ctlFriendAlbum"), path, text);
}

bool ctlFriendAlbum::SaveSession()
{
    const std::optional<QVariant> markup = vwrSocialMessages->evaluate(
        QStringLiteral("document.body ? document.body.parentElement.outerHTML : ''"));
    // No value means the script gave no result; returning here leaves an earlier saved session as
    // it was.
    if (!markup)
        return false;
    QString text = markup->toString();
    // The cover addresses carry the account's token; the saved page keeps
    // the addresses without it.
    static const QRegularExpression token(
        QStringLiteral("(access_token(?:=|%3D))[^&\"'\\s<>#]*"), QRegularExpression::CaseInsensitiveOption);
    // Puts back only the captured name and equals sign: access_token=AB12&type=x becomes
    // access_token=&type=x. The value ends at an ampersand, quote, blank, angle bracket or #, so
    // the markup around the address survives.
    text.replace(token, QStringLiteral("\\1"));
    return WriteUnicodeTextFile(strResourcePath + QStringLiteral("LastSession.html"), text);
}

// The parts are placed by ArrangeControls, so each change of size has to run it again.
void ctlFriendAlbum::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ArrangeControls();
}
