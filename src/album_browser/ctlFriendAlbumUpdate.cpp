// What reloads the shown listing or the data behind it: the album update
// (friends and pages fetched again), Refresh, Deru and the update's end.
#include "album_browser/ctlFriendAlbum.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QTimer>

#include "album_browser/AlbumBrowserGlobals.h"
#include "album_browser/FriendsGrid.h"
#include "facebook/clsFacebook.h"
#include "foundation/AppState.h"
#include "foundation/FoundationWindows.h"
#include "foundation/ModalDialog.h"
#include "foundation/ctlUnicodeCombo.h"
#include "foundation/frmDoNotShowMeAgaingMsg.h"
#include "platform/BrowserHost.h"
#include "platform/WaitGuard.h"
#include "platform/controls/ctFrame.h"
#include "platform/controls/ctMeter.h"
#include "shell/AlbumBrowserControl.h"

namespace {

constexpr qint16 CustomText = 999;
constexpr qint16 InformationIcon = 64;

const char *const UpdateHostButtons[] = {"btnExit", "btnSignOut", "btnMinimize", "btnSearchSetting"};

void albumOpenMessage()
{
    QString title = strAppTitle;
    FoundationWindows::instance().funcMessageDisplay(CustomText, InformationIcon, title, ctlFriendAlbum::AlbumOpen);
}

// Whether the refresh that just ended stored whole lists. A client that
// cannot tell counts every end as whole.
template <class Client>
bool refreshWasWhole(const Client &client)
{
    if constexpr (requires { client.lastRefreshComplete(); })
        return client.lastRefreshComplete();
    else
        return true;
}

} // namespace

bool ctlFriendAlbum::startAlbumUpdate()
{
    if (IsWebSlideShowOpen()) {
        SetModalDialogOpen(true);
        albumOpenMessage();
        SetModalDialogOpen(false);
        return false;
    }
    // Offline the client refuses the refresh itself, which ends it through
    // AlbumUpdateCancelled; the notice only tells why.
    if (!blnOnline)
        FoundationWindows::instance().showInternetNotice();
    if (!blnEmptyListing && OptionCache.blnAlbumsUpdatePrompt) {
        frmDoNotShowMeAgaingMsg::setMode(0);
        frmDoNotShowMeAgaingMsg::SetMessage(QStringLiteral(
            "Depending on the Internet Speed, and the number of Albums, this can be a time consuming activity. "
            "Please do be patient. Continue?"));
        ShowFormModal(frmDoNotShowMeAgaingMsg::instance());
        if (blnPromptCancel)
            return false;
    }
    lngTotalAlbumCount = 0;
    const platform::WaitGuard guard {this};
    QCoreApplication::processEvents();
    if (!guard)
        return false;
    pbr1->setValue(0);

    for (const platform::ZephButton *button : {&btnUpdate, &btnSort, &btnRefresh, &btnGo, &btnFriendsAccessGo,
             &cmdOptionsMenu})
        button->setEnabled(false);
    UCCboFriendsList->setEnabled(false);
    UCCboFriendsNotAccessed->setEnabled(false);
    lblShowNext->setEnabled(false);
    if (m_host) {
        for (const char *name : UpdateHostButtons) {
            for (QWidget *button : m_host->findChildren<QWidget *>(QString::fromLatin1(name))) {
                if (button != this && !isAncestorOf(button))
                    platform::ZephButton(button).setEnabled(false);
            }
        }
    }
    blnBusy = true;

    lblUpdateCaption->setText(QStringLiteral("Progress"));
    fraProgressBar->show();
    fraProgressBar->raise();
    QCoreApplication::processEvents();
    if (!guard)
        return false;

    if (m_oFacebook) {
        // A refresh whose friends step fails ends with "cancelled" only; this
        // control must still hear of it to give itself back and say so.
        connect(m_oFacebook, &clsFacebook::AlbumUpdateCancelled, this, &ctlFriendAlbum::albumUpdateStopped,
            Qt::UniqueConnection);
        m_albumUpdateRunning = true;
        m_oFacebook->objCallerForm(this);
        m_oFacebook->GetFBUserDetailsNew(true);
    } else {
        m_oFacebook_AlbumUpdateCancelled();
    }
    return true;
}

void ctlFriendAlbum::btnUpdate_Click()
{
    startAlbumUpdate();
}

void ctlFriendAlbum::UpdateAlbums()
{
    startAlbumUpdate();
    setAlbumCountTag(QString::number(lngTotalAlbumCount));
}

void ctlFriendAlbum::albumUpdateStopped()
{
    if (!m_albumUpdateRunning)
        return;
    // When the pages step fails, "completed" follows this at once; let it
    // come, so that the update ends once.
    QTimer::singleShot(0, this, [this] {
        if (m_albumUpdateRunning)
            endAlbumUpdate(true);
    });
}

void ctlFriendAlbum::endAlbumUpdate(bool announceFailure)
{
    m_albumUpdateRunning = false;
    tmrCheckQuery->stop();
    blnBusy = false;
    EnableDisableControls(true);
    fraProgressBar->hide();
    // Offline the Internet notice has said why already.
    if (announceFailure && blnOnline) {
        QString title = strAppTitle;
        FoundationWindows::instance().funcMessageDisplay(CustomText, InformationIcon, title, UpdateFailed);
    }
}

void ctlFriendAlbum::m_oFacebook_AlbumUpdateCompleted()
{
    tmrCheckQuery->stop();
    // A refresh that failed or was cancelled half-way still ends here. The
    // lists it did not get are as they were, so the owner list, the listing
    // and the grid stay as drawn, and it is no success to report.
    const bool whole = !m_oFacebook || refreshWasWhole(*m_oFacebook);
    if (!whole) {
        if (m_albumUpdateRunning)
            endAlbumUpdate(true);
        return;
    }
    m_albumUpdateRunning = false;
    // The owner list's change and the pumps below let events run, where the
    // control may be deleted.
    const platform::WaitGuard guard {this};
    const QString friendsSelectHtml = BuildFriendsSelectHtml();
    if (!guard)
        return;
    m_friendsSelectHtml = friendsSelectHtml;
    const bool oneOwner = !strOwnerFilter.isEmpty() && strOwnerFilter != QLatin1String("All")
        && !isAllListing(strCurrentOwner);
    if (!oneOwner) {
        lngOwnerListIndex = 0;
        strOwnerFilter = QStringLiteral("Friends");
    }
    if (blnEmptyListing) {
        blnEmptyListing = false;
        QString title = strAppTitle;
        FoundationWindows::instance().funcMessageDisplay(CustomText, InformationIcon, title,
            QStringLiteral("Updation of Albums was successful!\nPlease spend the next few moments to discover what "
                           "this wonderful program can do for you.\nEnjoy!"));
    }
    QCoreApplication::processEvents();
    if (!guard)
        return;
    CallCboAlbumOwnerChange(strOwnerFilter);
    if (!guard)
        return;
    UCCboFriendsNotAccessed->setListIndex(0);
    UCCboFriendsList->setListIndex(0);
    if (ctlFriends1) {
        ctlFriends1->OParent(this);
        // The grid's page loads in a wait of its own.
        ctlFriends1->RefreshDocument();
        if (!guard)
            return;
    }
    blnBusy = false;
    EnableDisableControls(true);
    QCoreApplication::processEvents();
    if (!guard)
        return;
    EnableDisableControls(true);
    fraProgressBar->hide();
}

void ctlFriendAlbum::btnRefresh_Click()
{
    blnPromptCancel = false;
    if (IsWebSlideShowOpen()) {
        albumOpenMessage();
        return;
    }
    if (!blnOnline) {
        FoundationWindows::instance().showInternetNotice();
        return;
    }
    if (blnBusy)
        return;
    blnBusy = true;
    // Free again whichever way the refresh ends; an online reload's answer
    // holds the controls itself until it is drawn.
    const auto freeOnExit = qScopeGuard([] { blnBusy = false; });
    // The prompt, the grid's page and the stored views' pages are waits of
    // their own, where the control may be deleted.
    const platform::WaitGuard guard {this};
    if (!blnSkipRefreshNotice) {
        frmDoNotShowMeAgaingMsg::setMode(1);
        ShowFormModal(frmDoNotShowMeAgaingMsg::instance());
        if (!guard)
            return;
    }
    if (blnPromptCancel)
        return;
    if (friendsGridShown()) {
        UCCboFriendsNotAccessed->setListIndex(0);
        UCCboFriendsList->setListIndex(0);
        ctlFriends1->OParent(this);
        ctlFriends1->RefreshDocument();
        if (!guard)
            return;
        EnableDisableControls(true);
        return;
    }
    switch (lngViewType) {
    case 0:
        showWaiting();
        strPageKey.clear();
        if (m_oFacebook)
            m_oFacebook->OffSet(0);
        EnableDisableControls(false);
        if (strOwnerFilter.isEmpty() || strCurrentOwner == QLatin1String("Friends"))
            lngOwnerListIndex = 0;
        requestAlbums(ownerToRequest(strOwnerFilter));
        // The answer's events draw the listing and give the control back.
        break;
    case 1:
        ShowFavouriteAlbums();
        break;
    case 2:
        ShowFavouritePhotos();
        break;
    case 4:
        ShowImportedWebAlbums();
        break;
    default:
        // Views 3 and 5 reload nothing.
        break;
    }
    if (guard)
        btnRefresh.CheckStatus();
}

void ctlFriendAlbum::btnHome_Click()
{
    if (!blnOnline) {
        FoundationWindows::instance().showInternetNotice();
        return;
    }
    setAlbumCountCaption(QString());
    showAlbumPage();
    const platform::WaitGuard guard {this};
    if (strOwnerFilter != QLatin1String("Friends") && !strOwnerFilter.isEmpty()) {
        if (auto *main = dynamic_cast<AlbumBrowserHost *>(m_host.data())) {
            main->btnFilterClear_Click();
        } else if (IsWebSlideShowOpen()) {
            albumOpenMessage();
        } else {
            strOwnerFilter = QStringLiteral("Friends");
            CallCboAlbumOwnerChange(strOwnerFilter);
        }
    } else {
        CallCboAlbumOwnerChange(QStringLiteral("Friends"));
    }
    if (!guard)
        return;
    EnableDisableControls(true);
    lblShowNext->setEnabled(fullPage(strLastAlbumCount));
    writeAlbumCount(page.lngCellCount);
}
