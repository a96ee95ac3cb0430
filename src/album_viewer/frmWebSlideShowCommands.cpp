// The viewer's toolbar commands: the print menu with ordering prints and
// printing at home, Select All, reloading, the next batch or all thumbnails,
// updating the album, the owner's previous and next album, the print-preview
// and thumbnail buttons, and the current photo's Facebook page.
#include "album_viewer/frmWebSlideShow.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include "album_browser/PrintOrderWindow.h"
#include "facebook/AlbumViewerWindow.h"
#include "facebook/clsFacebook.h"
#include "foundation/AppState.h"
#include "foundation/FoundationWindows.h"
#include "foundation/ModalDialog.h"
#include "foundation/SafeFileName.h"
#include "foundation/ShellHelpers.h"
#include "foundation/WholeAnswer.h"
#include "foundation/WindowHelpers.h"
#include "foundation/frmDoNotShowMeAgaingMsg.h"
#include "foundation/modMain.h"
#include "platform/BrowserHost.h"
#include "platform/DownloadToFile.h"
#include "platform/Shell.h"
#include "platform/controls/ctCheck.h"
#include "platform/controls/ctDropMenu.h"
#include "platform/controls/ctFrame.h"
#include "platform/controls/ctMeter.h"

namespace {

constexpr qint16 CustomText = 999;
constexpr qint16 InformationIcon = 64;
// The menu label and the key of the choice in one: FillPrintMenu shows this text with a leading
// space, and ctPrintMenu_ItemClick compares it again after trimming. A changed wording therefore
// has to stay in this constant.
const QString OrderItem = QStringLiteral("Order Prints On Orvanto");
const QString LocalItem = QStringLiteral("Local");

// A path in folder for the photo's file name that no earlier photo of this
// order took and no file holds: two photos whose addresses end alike are
// both kept and both ordered.
QString orderFilePath(const QString &folder, const QString &url, int number, QSet<QString> &taken)
{
    // FreeFilePath looks only at files on disk, while taken also remembers paths whose download
    // failed and whose file was removed. Without the set, a later photo could get the path of a
    // failed one, and the order would list that path twice.
    const QString name = SafeUrlFileName(url, number);
    QString path = FreeFilePath(folder, name);
    const QFileInfo parts(name);
    const QString suffix = parts.suffix().isEmpty() ? QString() : QLatin1Char('.') + parts.suffix();
    // For "pic.jpg" the suffix is ".jpg" and the stem "pic", so the next name tried is
    // "pic-2.jpg". The number goes before the suffix to keep the file's type; a name without a
    // suffix gets the number at its end.
    const QString stem = parts.suffix().isEmpty() ? name : name.left(name.size() - suffix.size());
    for (int n = 2; taken.contains(path); ++n)
        path = FreeFilePath(folder, stem + QStringLiteral("-%1").arg(n) + suffix);
    taken.insert(path);
    return path;
}

} // namespace

// In milliseconds, so half a minute unless a test sets less.
int frmWebSlideShow::thumbnailViewWaitMs = 30000;

// Needs the controls built first: the buttons are tested for null because their library may have
// failed to load, but the menu, the check box and the two labels are used untested.
void frmWebSlideShow::connectCommands()
{
    if (!btnDownload.isNull())
        btnDownload.onClick(this, [this] { btnDownload_Click(); });
    if (!btnRefresh.isNull())
        btnRefresh.onClick(this, [this] { btnRefresh_Click(); });
    if (!btnUpdate.isNull())
        btnUpdate.onClick(this, [this] { btnUpdate_Click(); });
    if (!btnPrevAlbum.isNull())
        btnPrevAlbum.onClick(this, [this] { btnPrevAlbum_Click(); });
    if (!btnNextAlbum.isNull())
        btnNextAlbum.onClick(this, [this] { btnNextAlbum_Click(); });
    if (!btnPrint.isNull())
        btnPrint.onClick(this, [this] { btnPrint_Click(); });
    if (!btnAlbum.isNull())
        btnAlbum.onClick(this, [this] { btnAlbum_Click(); });
    // The signal carries an item's index; the handler works with its text, so the index is turned
    // into the text here.
    connect(ctPrintMenu, &platform::ctDropMenu::ItemClick, this,
        [this](int item) { ctPrintMenu_ItemClick(ctPrintMenu->ItemText(item)); });
    // Queued: the command reads the page back, which cannot happen inside the box's own signal.
    connect(chkSaveAll, &platform::ctCheck::Click, this, &frmWebSlideShow::chkSaveAll_Click, Qt::QueuedConnection);
    // A QLabel has no click signal, so the two labels hand their mouse events to this window's
    // event filter.
    lblShowNext->installEventFilter(this);
    lblShowAll->installEventFilter(this);
}

// Counts a click when the left button is released. Returns true when a command ran, so the caller
// can treat the event as used up; a disabled label gives false and its command does not run.
bool frmWebSlideShow::commandLabelClicked(QObject *watched, QEvent *event)
{
    // The type is tested first, because the cast on the next line is valid only for a mouse event.
    if (event->type() != QEvent::MouseButtonRelease
        || static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
        return false;
    if (watched == lblShowNext && lblShowNext->isEnabled()) {
        lblShowNext_Click();
        return true;
    }
    if (watched == lblShowAll && lblShowAll->isEnabled()) {
        lblShowAll_Click();
        return true;
    }
    return false;
}

// ---- The print menu -------------------------------------------------------------

void frmWebSlideShow::FillPrintMenu()
{
    ApplyDropMenuStyle(*ctPrintMenu);
    // The item data 1 and 2 plays no part in the choice, which ctPrintMenu_ItemClick makes by
    // text.
    ctPrintMenu->setItemData(ctPrintMenu->AddItem(QLatin1Char(' ') + OrderItem), 1);
    ctPrintMenu->setItemData(ctPrintMenu->AddItem(QLatin1Char(' ') + LocalItem), 2);
}

void frmWebSlideShow::btnDownload_Click()
{
    FillPrintMenu();
    ctPrintMenu->PopupMenuAt(CursorX(), CursorY());
}

// Runs one print command with the controls disabled around it. Both the offline exit and an
// unknown text return before anything is disabled, so they leave the controls as they were.
void frmWebSlideShow::ctPrintMenu_ItemClick(const QString &itemText)
{
    if (!blnOnline) {
        FoundationWindows::instance().closeBusyWindow();
        FoundationWindows::instance().showInternetNotice();
        return;
    }
    // The commands below let events run, during which the viewer can be closed. The QPointer turns
    // null if the object is deleted, and m_unloaded covers a viewer that was unloaded but still
    // exists; the same pair of tests follows the waits in the other commands.
    QPointer<frmWebSlideShow> self(this);
    const QString choice = itemText.trimmed();
    if (choice == LocalItem) {
        EnableDisableControls(false);
        PrintPreview();
    } else if (choice == OrderItem) {
        EnableDisableControls(false);
        OrderPrints();
    } else {
        return;
    }
    if (self && !m_unloaded)
        EnableDisableControls(true);
}

// Downloads the selected photos one after another into the Temp folder, then gives their paths to
// the order window. In each row, element 5 is "1" for a selected photo and element 0 is the
// photo's address. Progress is shown on the viewer's own panel, and events are handled between
// photos so that the window keeps responding.
void frmWebSlideShow::OrderPrints()
{
    QPointer<frmWebSlideShow> self(this);
    // Tested before the folder is made or the panel shown, so an empty selection, or an album with
    // no rows, costs only a message.
    const bool anySelected = std::any_of(
        arrPhotos.cbegin(), arrPhotos.cend(), [](const PhotoRow &row) { return row[5] == QLatin1String("1"); });
    if (!anySelected) {
        QString title = strAppTitle;
        FoundationWindows::instance().funcMessageDisplay(
            CustomText, InformationIcon, title, QStringLiteral("Please select one or more Photos to Print."));
        return;
    }
    SaveLocation = strDataPath + QStringLiteral("Temp/");
    if (!QDir().mkpath(SaveLocation)) {
        QString title = strAppTitle;
        FoundationWindows::instance().funcMessageDisplay(CustomText, InformationIcon, title,
            QStringLiteral("Cannot create the folder ") + QDir::toNativeSeparators(SaveLocation));
        return;
    }
    // A cancel from an earlier activity must not stop this one before it starts.
    blnCancelProgress = false;
    pbr1->setMinValue(0);
    // The bar counts all rows, not just the selected ones: with 40 photos and 3 selected it still
    // runs to 40, moving past the others without a download.
    pbr1->setMaxValue(int(arrPhotos.size()));
    pbr1->setValue(0);
    lblCaption->setText(QStringLiteral("Processing...Please do be patient."));
    showProgressPanel();
    pump();
    if (!self || m_unloaded)
        return;

    QStringList files;
    QSet<QString> taken;
    int fetched = 0;
    for (int k = 0; k < arrPhotos.size(); ++k) {
        if (arrPhotos.at(k)[5] == QLatin1String("1")) {
            const QString url = arrPhotos.at(k)[0];
            const QString name = JustUrlFileName(url);
            // A name of up to 53 characters is shown whole. A longer one keeps its first 46 and
            // last 4 around three dots, 53 in all, so an ending such as ".jpg" stays visible.
            lblPbrCaption->setText(name.size() < 54 ? name : name.left(46) + QStringLiteral("...") + name.right(4));
            // The number is the row counted from 1, so the first photo passes 1.
            const QString path = orderFilePath(SaveLocation, url, k + 1, taken);
            // A photo that cannot be fetched whole keeps its place as a
            // missing file: the order leaves it out, orders the others and
            // says it completed with errors, so nothing that is not the
            // photo reaches the cart.
            const bool whole = platform::DownloadToFile::download(
                url, path, platform::HttpRequest::DefaultTimeout, WholeAnswer::isWholePicture)
                                   .ok;
            if (whole)
                ++fetched;
            else
                QFile::remove(path);
            // Added whether or not the download succeeded, so the list has one path for each
            // selected photo, in album order; fetched alone tells how many really arrived.
            files << path;
            pump();
            if (!self || m_unloaded)
                return;
        }
        // Looked at once per row, after any download of that row, so a cancel takes effect when
        // the current photo is done and no order window opens. Clearing the flag keeps it from
        // stopping a later activity.
        if (blnCancelProgress) {
            blnCancelProgress = false;
            return;
        }
        pbr1->setValue(k + 1);
    }
    hideProgressPanel();

    if (fetched == 0) {
        // Not one photo to order: no order window, and the user is told.
        ShellDeleteFile(strDataPath + QStringLiteral("Temp"), false);
        QString title = strAppTitle;
        FoundationWindows::instance().funcMessageDisplay(602, InformationIcon, title, QString());
        return;
    }
    // One string carries all paths, parted by tabs, which Windows does not allow in file names.
    // The folder is deleted after show returns, since the window is given paths and not pictures.
    PrintOrderWindow::show(files.join(QLatin1Char('\t')));
    ShellDeleteFile(strDataPath + QStringLiteral("Temp"), false);
}

// ---- Selection -----------------------------------------------------------------

void frmWebSlideShow::chkSaveAll_Click()
{
    // The click arrives through the event queue, so the viewer may have been unloaded since it was
    // made.
    if (m_unloaded)
        return;
    SelectAllPhotos(chkSaveAll->Value() == 1);
}

// Ticks or clears the boxes on the page, then copies into arrPhotos what the page reports, not
// what was asked for. Rows without a box on the page keep their selection, and so does every row
// when the script gives no answer within scriptWaitMs.
void frmWebSlideShow::SelectAllPhotos(bool select)
{
    QPointer<frmWebSlideShow> self(this);
    // Every box on the page, then each box's state as the page reads it back.
    const QString script = QStringLiteral(
        "(function(v){var r=[];var boxes=document.querySelectorAll('[id^=\"checkbox_\"]');"
        "for(var i=0;i<boxes.length;i++){var n=boxes[i].id.substring(9);boxes[i].checked=v;"
        "var b=document.getElementById('checkbox_'+n);r.push([n,!!(b&&b.checked)]);}return r;})(%1)")
                               .arg(select ? QStringLiteral("true") : QStringLiteral("false"));
    const std::optional<QVariant> states = WBViewer->evaluate(script, scriptWaitMs);
    if (!self || m_unloaded)
        return;
    if (states) {
        for (const QVariant &entry : states->toList()) {
            const QVariantList pair = entry.toList();
            if (pair.size() != 2)
                continue;
            const QString number = pair.at(0).toString();
            bool ok = false;
            const int row = number.toInt(&ok);
            // toInt also accepts a sign or surrounding spaces, so the digits are tested as well.
            // An id that is no row number, or one past the end, is skipped instead of indexing
            // outside the list.
            if (!ok || !isAsciiDigits(number) || row < 0 || row >= arrPhotos.size())
                continue;
            arrPhotos[row][5] = pair.at(1).toBool() ? QStringLiteral("1") : QStringLiteral("0");
        }
    }
    if (!select)
        setSelectAll(0);
}

// ---- Page and batches ------------------------------------------------------------

void frmWebSlideShow::btnRefresh_Click()
{
    if (blnOnline) {
        RefreshPage();
        return;
    }
    FoundationWindows::instance().closeBusyWindow();
    FoundationWindows::instance().showInternetNotice();
}

void frmWebSlideShow::lblShowNext_Click()
{
    QPointer<frmWebSlideShow> self(this);
    FoundationWindows::instance().showBusyWindow(QStringLiteral("Please wait..."));
    pump();
    if (!self || m_unloaded)
        return;
    EnableDisableControls(false);
    // Select All reached only the boxes on the page at that time, so its tick is taken off before
    // more rows arrive.
    setSelectAll(0);
    // intLastShownRow tells the loader where the rows already on the page end.
    LoadThumbnailSet(intLastShownRow);
    if (!self || m_unloaded)
        return;
    FoundationWindows::instance().closeBusyWindow();
    EnableDisableControls(true);
}

// Rebuilds the grid, then loads the rows after the last one shown, with blnShowAll set before
// both. The controls stay disabled past the return while page saves are pending.
void frmWebSlideShow::lblShowAll_Click()
{
    QPointer<frmWebSlideShow> self(this);
    blnShowAll = true;
    EnableDisableControls(false);
    BuildThumbnailGrid();
    if (!self || m_unloaded)
        return;
    LoadThumbnailSet(intLastShownRow);
    if (!self || m_unloaded)
        return;
    if (m_liveSavesPending == 0) {
        finishShowAll();
        return;
    }
    // The controls come back when the page is saved, or at the time limit
    // a waited-for save would have (the page then stays unsaved).
    const int number = ++m_showAllNumber;
    QTimer::singleShot(scriptWaitMs, this, [this, number] {
        if (number != m_showAllNumber || !blnShowAll)
            return;
        m_liveSavesPending = 0;
        finishShowAll();
    });
}

// ---- The album -----------------------------------------------------------------

void frmWebSlideShow::btnUpdate_Click()
{
    QPointer<frmWebSlideShow> self(this);
    if (!blnOnline)
        FoundationWindows::instance().showInternetNotice();
    if (!self || m_unloaded)
        return;
    // The user can switch this question off. ShowFormModal returns after the answer, which is read
    // from blnPromptCancel.
    if (OptionCache.blnAlbumsUpdatePrompt) {
        frmDoNotShowMeAgaingMsg::setMode(0);
        frmDoNotShowMeAgaingMsg::SetMessage(QStringLiteral(
            "Depending on the Internet Speed, and the number of Albums, this can be a time consuming activity. "
            "Please do be patient. Instead of updating all Albums at a time, you may want to update them by "
            "clicking the Update button when you open an Album. Continue?"));
        ShowFormModal(frmDoNotShowMeAgaingMsg::instance());
        if (!self || m_unloaded || blnPromptCancel)
            return;
    }
    pbr1->setValue(pbr1->MinValue());
    showProgressPanel();
    pump();
    if (!self || m_unloaded)
        return;
    fraProgressBar->raise();
    lblCaption->setText(QStringLiteral("Updating Album..."));
    if (oFacebook) {
        // The client is told whose progress panel to use before the load starts, as the load may
        // report progress at once.
        oFacebook->objCallerForm(this);
        oFacebook->LoadAlbum(AlbumId, QString(), QString());
    }
    // The answer may already have replaced this viewer.
    if (!self || m_unloaded)
        return;
    hideProgressPanel();
    pump();
}

// Starts loading another album with the whole window disabled, so no second switch can begin from
// it meanwhile. Neither the disabling nor the busy window is undone here. The two global flags are
// set before the load, so that they already hold when its answer comes.
void frmWebSlideShow::switchAlbum(const QString &albumId)
{
    EnableDisableControls(false);
    setEnabled(false);
    blnViewerAlbumSwitch = true;
    blnAlbumLoadDone = false;
    QPointer<frmWebSlideShow> self(this);
    FoundationWindows::instance().showBusyWindow(QStringLiteral("Please wait..."));
    pump();
    if (!self || m_unloaded || !oFacebook)
        return;
    oFacebook->LoadAlbum(albumId, QString(), QString());
}

void frmWebSlideShow::btnPrevAlbum_Click()
{
    switchAlbum(strPrevAlbumId);
}

void frmWebSlideShow::btnNextAlbum_Click()
{
    switchAlbum(strNextAlbumId);
}

void frmWebSlideShow::btnPrint_Click()
{
    QPointer<frmWebSlideShow> self(this);
    FoundationWindows::instance().showCompletionNotice(1);
    // The notice may outlast the viewer, so the preview opens only if the viewer is still there.
    if (self && !m_unloaded)
        PrintPreview();
}

void frmWebSlideShow::btnAlbum_Click()
{
    const QString saved = strDataPath + QStringLiteral("HTMLText/album.html");
    // The saved page is reused only in thumbnail view and when its file exists; otherwise the grid
    // is built anew.
    if (!blnThumbnailView || !PathExists(saved, PATH_FILE)) {
        BuildThumbnailGrid();
        return;
    }
    QPointer<frmWebSlideShow> self(this);
    WBViewer->loadFile(saved);
    // The wait is bounded: a page that never completes gives the controls back.
    const bool complete = WBViewer->waitUntilComplete(thumbnailViewWaitMs);
    if (!self || m_unloaded || !complete)
        return;
    WBViewer->setBodyStyle(QStringLiteral("border"), QStringLiteral("1px solid ") + QStringLiteral("#FFFFFF"));
}

void frmWebSlideShow::ShowInFacebook()
{
    // An album without photos has index 0 and size 0, so this test also covers the empty list.
    if (lngCurrentPhoto < 0 || lngCurrentPhoto >= arrPhotos.size())
        return;
    // The link comes from the service: it is opened only as a web page.
    platform::Shell::openExternalLink(HtmlDecode(arrPhotos.at(lngCurrentPhoto)[6]));
}
