// The album page's commands: the click dispatch, the album and tagged-photo
// action menus, the action chosen, and the road to the album viewer.
#include "album_browser/ctlFriendAlbum.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include "album_browser/AlbumActions.h"
#include "album_browser/frmThemeSetting.h"
#include "facebook/AlbumViewerWindow.h"
#include "facebook/FacebookClock.h"
#include "facebook/clsFacebook.h"
#include "foundation/AppState.h"
#include "foundation/FoundationWindows.h"
#include "foundation/ModalDialog.h"
#include "foundation/ProgressHost.h"
#include "foundation/WindowHelpers.h"
#include "foundation/modMain.h"
#include "platform/Database.h"
#include "platform/Shell.h"
#include "platform/WaitGuard.h"
#include "platform/controls/ctDropMenu.h"
#include "shell/CollageMaker.h"

namespace {

constexpr qint16 CustomText = 999;
constexpr qint16 InformationIcon = 64;

const QString ProcessOn = QStringLiteral("Oops. It seems like a process is on. Please wait, or cancel the process.");
const QString WaitForThumbnails
    = QStringLiteral("Albums can be opened only after all the thumbnails are loaded. Please wait.");

// Shows the text under the application title. The title goes in as a local copy, so the call is
// not given strAppTitle itself.
void message(const QString &text)
{
    QString title = strAppTitle;
    FoundationWindows::instance().funcMessageDisplay(CustomText, InformationIcon, title, text);
}

} // namespace

namespace {

// A function-local static is built on first use, so install() works even when it is called while
// other globals are still being set up.
AlbumActions::Roads &installedRoads()
{
    static AlbumActions::Roads installed;
    return installed;
}

} // namespace

// Replaces the whole set at once and does not merge: a road left empty in the new set is empty
// afterwards, even if an earlier install had filled it. The callers here test a road before they
// use it.
void AlbumActions::install(Roads given)
{
    installedRoads() = std::move(given);
}

const AlbumActions::Roads &AlbumActions::roads()
{
    return installedRoads();
}

// An installed clock wins over the system clock, which lets the access times written by
// RecordOwnerAccess be fixed from outside. Without one the result is the current local time.
QDateTime AlbumActions::now()
{
    const ClockRoad &clock = roads().Clock;
    return clock ? clock() : QDateTime::currentDateTime();
}

// Shows a notice that closes by itself after the given number of seconds. An installed road takes
// over completely; otherwise a message box is shown modally, so the caller waits until the user or
// the timer closes it.
void AlbumActions::showTimedNotice(const QString &text, const QString &title, int seconds)
{
    if (const TimedNoticeRoad &notice = roads().TimedNotice) {
        notice(text, title, seconds);
        return;
    }
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok);
    // The box is the timer's context object: if the user closes it early and it goes out of scope,
    // the pending call is dropped and does not touch a dead box. Three seconds become 3000 ms.
    QTimer::singleShot(seconds * 1000, &box, [&box] { box.done(QMessageBox::Ok); });
    ShowFormModal(box);
}

// Runs the command that a click left in the page's hidden field. The result is false when the
// click is refused because something is running, and true otherwise, also for an empty or unknown
// command and for one answered only with a notice.
bool ctlFriendAlbum::odoc_onclick(const QString &hidden1)
{
    // The page has already emptied Hidden1 when its value arrives here, so
    // each refusal below also leaves the mailbox empty.
    if (blnProcessOn) {
        message(ProcessOn);
        return false;
    }
    // This refusal is silent, unlike the one above, which tells the user why nothing happens.
    if (blnBusy)
        return false;
    // A click that carries no command ends here, before the online test, so ordinary clicks on the
    // page do not raise the internet notice while offline.
    if (hidden1.isEmpty())
        return true;
    if (!blnOnline) {
        FoundationWindows::instance().showInternetNotice();
        return true;
    }
    // A command is a four-letter verb followed directly by its arguments, parted by "||".
    // "actnLINK||42" gives the verb "actn", first "LINK" and second "42"; "albu42" gives "albu",
    // first "42" and an empty second, because value() returns an empty string for a missing part.
    const QString verb = hidden1.left(4);
    const QStringList args = hidden1.mid(4).split(QStringLiteral("||"));
    const QString first = args.value(0);
    const QString second = args.value(1);
    if (verb == QLatin1String("tagg")) {
        if (!blnAlbumLoadDone) {
            AlbumActions::showTimedNotice(WaitForThumbnails, strAppTitle, 3);
            return true;
        }
        // The interface is taken before the show starts and given back as soon as viewKalido
        // returns. The "albu" branch below takes it the same way but does not give it back itself.
        EnableDisable(false);
        blnTaggedMode = true;
        strActionID = first;
        viewKalido(first, QString(), QString());
        EnableDisable(true);
    } else if (verb == QLatin1String("tgac")) {
        // The link, the id and the mode must be stored before the menu opens: the menu reports
        // only an item number, and ctActionsDropMenu_ItemClick reads the rest from these members.
        strActionLink = first;
        strActionID = second;
        FillTaggedActionsMenu();
        blnTaggedMode = true;
        ctActionsDropMenu->PopupMenu();
    } else if (verb == QLatin1String("prnt")) {
        strActionLink = first;
        strActionID = second;
        OpenAlbumForPrint(strActionID);
    } else if (verb == QLatin1String("albu")) {
        EnableDisable(false);
        blnTaggedMode = false;
        viewKalido(first, QString(), QString());
    } else if (verb == QLatin1String("actn")) {
        strActionLink = first;
        strActionID = second;
        blnTaggedMode = false;
        FillAlbumActionsMenu();
        ctActionsDropMenu->PopupMenu();
    }
    return true;
}

// A right click runs the same commands as a left click. The dispatch result is dropped and false
// is returned in every case.
bool ctlFriendAlbum::odoc_oncontextmenu(const QString &hidden1)
{
    odoc_onclick(hidden1);
    return false;
}

namespace {

// Every actions menu offers the shows and the collage in this order; the
// numbers are the items' ids, which the handler does not read.
void addShowItems(platform::ctDropMenu &menu)
{
    menu.AddItem(QStringLiteral(" Create Collage"), 4);
    menu.AddItem(QStringLiteral(" Dancing Slide Show"), 13);
    menu.AddItem(QStringLiteral(" Memory Game"), 12);
    menu.AddItem(QStringLiteral(" Jigsaw Game"), 14);
    menu.AddItem(QStringLiteral(" Slide Away Game"), 15);
}

} // namespace

// The labels are more than display text: ctActionsDropMenu_ItemClick picks the action by comparing
// the trimmed label. Renaming an item here without changing the comparison there leaves an item
// that does nothing.
void ctlFriendAlbum::FillAlbumActionsMenu()
{
    ApplyDropMenuStyle(*ctActionsDropMenu);
    ctActionsDropMenu->AddItem(QStringLiteral(" Order Prints On Orvanto"), 18);
    addShowItems(*ctActionsDropMenu);
    ctActionsDropMenu->AddItem(QStringLiteral(" Download Album"), 1);
    ctActionsDropMenu->AddItem(QStringLiteral(" Show on Facebook"), 2);
}

// Tagged photos get neither the print item nor the Facebook item. The menu object is the one the
// album menu uses, so both lists end in the same handler.
void ctlFriendAlbum::FillTaggedActionsMenu()
{
    ApplyDropMenuStyle(*ctActionsDropMenu);
    addShowItems(*ctActionsDropMenu);
    ctActionsDropMenu->AddItem(QStringLiteral(" Download Album"), 1);
}

// Choices from this menu go to ctLocalDropMenu_ItemClick, which hands the label to the show maker
// as it stands, leading space included.
void ctlFriendAlbum::FillLocalActionsMenu()
{
    ApplyDropMenuStyle(*ctLocalDropMenu);
    ctLocalDropMenu->AddItem(QStringLiteral(" Order Prints On Orvanto"), 18);
    addShowItems(*ctLocalDropMenu);
}

// Keeps one access time for an owner: the row is looked up first, then updated if it exists or
// inserted if not. The id and the time are bound as parameters, so their text does not become part
// of the SQL.
void ctlFriendAlbum::RecordOwnerAccess(const QString &ownerId)
{
    // A cell that names no owner (the stored-album pages) records nothing:
    // an empty id would stand for nobody.
    if (ownerId.isEmpty() || !objConnection)
        return;
    const qint64 minutes = localMinutesSince1970(AlbumActions::now());
    const platform::RecordSet rs = objConnection->query(
        QStringLiteral("SELECT strFacebookId FROM tblAccessDate WHERE strFacebookId = ?"), {ownerId});
    // A query that fails to open counts as "no row" and leads to the insert.
    if (rs.isOpen() && !rs.eof())
        objConnection->execute(
            QStringLiteral("UPDATE tblAccessDate SET DateAccessed = ? WHERE strFacebookId = ?"), {minutes, ownerId});
    else
        objConnection->execute(
            QStringLiteral("INSERT INTO tblAccessDate (strFacebookId, DateAccessed) VALUES (?, ?)"), {ownerId, minutes});
    // Waiting events are handled before the return, so other slots can run in the middle of the
    // menu handler that called this.
    QCoreApplication::processEvents();
}

// The gate in front of ViewKalido, whose name differs only in the case of its first letter.
// Callers take the interface with EnableDisable(false) beforehand; a refusal here gives it back,
// while on the accepted path this method leaves that to the show it calls.
void ctlFriendAlbum::viewKalido(const QString &sAid, const QString &sPid, const QString &sGameFormat)
{
    // The shows are made only from the online views; elsewhere, or without
    // the show maker, nothing starts and the interface comes back at once.
    if (lngViewType != 0 && lngViewType != 1) {
        EnableDisable(true);
        return;
    }
    // A road installed in its place (tests) goes first; else the control's own shows.
    if (AlbumActions::roads().ViewKalido)
        AlbumActions::roads().ViewKalido(sAid, sPid, sGameFormat);
    else
        ViewKalido(sAid, sPid, sGameFormat);
}

// Carries out the item chosen for the album or tagged cell stored in strActionID. The owner's
// access is recorded first, whichever item was chosen. Branches that hand over to a show, a
// download, an export or the collage take the interface beforehand, and those routes have to give
// it back.
void ctlFriendAlbum::ctActionsDropMenu_ItemClick(int item)
{
    blnLocalActivity = false;
    RecordOwnerAccess(cellValues(strActionID).ownerId.trimmed());

    // The action is found by label, not by id. Trimming removes the leading space the menus put
    // in, so " Memory Game" matches "Memory Game".
    const QString text = ctActionsDropMenu->ItemText(item).trimmed();
    if (text == QLatin1String("Dancing Slide Show")) {
        EnableDisable(false);
        // The slide show is marked in the second argument, while the three games leave that empty
        // and name themselves in the third. The spelling, including the lower-case "memory", is
        // passed on unchanged.
        viewKalido(strActionID, QStringLiteral("gallery"), QString());
    } else if (text == QLatin1String("Jigsaw Game")) {
        EnableDisable(false);
        viewKalido(strActionID, QString(), QStringLiteral("Jigsaw"));
    } else if (text == QLatin1String("Slide Away Game")) {
        EnableDisable(false);
        viewKalido(strActionID, QString(), QStringLiteral("Sliding"));
    } else if (text == QLatin1String("Memory Game")) {
        EnableDisable(false);
        viewKalido(strActionID, QString(), QStringLiteral("memory"));
    } else if (text == QLatin1String("Show on Facebook")) {
        // The link comes from the page: only a web address leaves the program.
        platform::Shell::openExternalLink(HtmlDecode(strActionLink));
    } else if (text == QLatin1String("Download Album")) {
        EnableDisable(false);
        if (AlbumActions::roads().DownloadAlbum)
            AlbumActions::roads().DownloadAlbum(strActionID, QString());
        else
            DownloadAlbum(strActionID, QString());
    } else if (text == QLatin1String("Order Prints On Orvanto")) {
        // The interface is not taken here: OpenAlbumForPrint can refuse while thumbnails are
        // loading, and that early return does not switch anything back on.
        OpenAlbumForPrint(strActionID);
    } else if (text == QLatin1String("Create Web Page")) {
        // No menu offers this item. The page's cover starts empty every time
        // a page is composed, so no earlier album's cover is left to clear.
        EnableDisable(false);
        ExportHTMLAlbum(strActionID, QString());
    } else if (text == QLatin1String("Create Collage")) {
        EnableDisable(false);
        if (objCollageMaker)
            objCollageMaker->ParentForm(m_host);
        // The cell whose id equals strOwnerFilter stands for tagged photos. With a filter of "7",
        // id "7" goes to the installed tagged-photo request and id "42" to the collage maker. In a
        // stored view, or when the needed road or maker is absent, nothing starts and the
        // interface comes back.
        const bool online = lngViewType == 0 || lngViewType == 1;
        if (online && strActionID == strOwnerFilter && AlbumActions::roads().RequestTaggedPhotosForCollage)
            AlbumActions::roads().RequestTaggedPhotosForCollage(strActionID);
        else if (online && strActionID != strOwnerFilter && objCollageMaker)
            objCollageMaker->AlbumId(strActionID);
        else
            EnableDisable(true);
    }
}

// Opens an album in two stages: this call shows the busy window, closes the old viewer and locks
// the page, and a timer then starts the load. Because blnAlbumLoadDone is cleared on the way, a
// second request is refused until it is set again.
void ctlFriendAlbum::OpenAlbumForPrint(const QString &sAid)
{
    if (!blnAlbumLoadDone) {
        AlbumActions::showTimedNotice(WaitForThumbnails, strAppTitle, 3);
        return;
    }
    FoundationWindows &windows = FoundationWindows::instance();
    windows.showBusyWindow(QStringLiteral("Please wait..."));
    // The guard must exist before the events run, since one of them may destroy this control. If
    // it did, no member may be touched, so only the busy window is closed.
    const platform::WaitGuard guard {this};
    QCoreApplication::processEvents();
    if (!guard) {
        windows.closeBusyWindow();
        return;
    }
    AlbumViewerWindow::instance().Unload();

    // Events run during the wait, so everything that could start another
    // album is switched off before it rather than after.
    if (m_host)
        m_host->setEnabled(false);
    blnAlbumLoadDone = false;
    EnableDisableControls(false);

    QPointer<ctlFriendAlbum> self(this);
    // The id is captured by value because the caller's string may be gone when the timer fires.
    // With this as context, Qt drops the call if the control is destroyed first.
    QTimer::singleShot(m_openWaitMs, this, [self, sAid] {
        if (!self)
            return;
        // The client is read when the timer fires, not when the wait began. Without one, the busy
        // window, the host window, the load flag and the controls are all put back, or the page
        // would stay locked.
        clsFacebook *client = self->m_oFacebook;
        if (!client) {
            FoundationWindows::instance().closeBusyWindow();
            if (self->m_host)
                self->m_host->setEnabled(true);
            blnAlbumLoadDone = true;
            self->EnableDisableControls(true);
            return;
        }
        // The cast gives null when there is no host window or it is not a ProgressHost. The caller
        // form is set before the load begins.
        client->objCallerForm(dynamic_cast<ProgressHost *>(self->m_host.data()));
        client->LoadAlbum(sAid, QString(), QString());
    });
}

// Meant to run once for a control: a second run would connect ItemClick twice, and each choice
// would then be carried out twice.
void ctlFriendAlbum::connectAlbumCommands()
{
    connect(ctActionsDropMenu, &platform::ctDropMenu::ItemClick, this, &ctlFriendAlbum::ctActionsDropMenu_ItemClick);
    btnRefresh.onClick(this, [this] { btnRefresh_Click(); });
    btnHome.onClick(this, [this] { btnHome_Click(); });
    btnUpdate.onClick(this, [this] { btnUpdate_Click(); });
}

void ctlFriendAlbum::openThemeDialog()
{
    frmThemeSetting dialog(this);
    // A dialog closed any other way (Esc) counts as cancelled.
    m_Cancel = true;
    dialog.SetParent([this](bool cancel) { m_Cancel = cancel; });
    ShowFormModal(dialog);
    // Read only after the modal dialog has closed. The flag was raised beforehand, so it is
    // lowered again on cancel and does not stay set for later work; only an accepted dialog
    // refreshes the page.
    if (m_Cancel) {
        m_Cancel = false;
        return;
    }
    btnRefresh_Click();
}
