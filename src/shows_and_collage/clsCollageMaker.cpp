/*
 * Drives a photo collage from the list of photos to the finished picture. An album answer or a
 * list of local paths fills m_objPhotoList, and MakeCollage then lays out the cells and picks the
 * photos into m_objCollageList. LoadImages handles one photo per call: it names the photo, starts
 * the surface's timer and returns, so it has to be called again for the next one. m_lngLoadIndex
 * carries the position between those calls, and m_CallerForm decides which dialogs appear and
 * which window is given back.
 */
#include "shows_and_collage/clsCollageMaker.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <pugixml.hpp>

#include "facebook/clsFacebook.h"
#include "foundation/AppState.h"
#include "foundation/FoundationWindows.h"
#include "foundation/WholeAnswer.h"
#include "foundation/frmProgressBar.h"
#include "platform/Database.h"
#include "platform/controls/ctMeter.h"
#include "shell/CollagePalettes.h"
#include "shell/ProgramRandom.h"
#include "shows_and_collage/CollageCallers.h"
#include "shows_and_collage/CollageGeometry.h"
#include "shows_and_collage/frmLoadCollage.h"

namespace {

// A function-local static is built on first use, so the source can be set at any point of
// start-up. All makers share it.
clsCollageMaker::ClientSource &clientSource()
{
    static clsCollageMaker::ClientSource source;
    return source;
}

void letEventsRun()
{
    QCoreApplication::processEvents();
}

} // namespace

// The hash set answers the duplicate test quickly while the list keeps the order, so both must
// change together. Adding a, b, a leaves a, b.
void CollagePhotoSet::add(const QString &key)
{
    if (m_keys.contains(key))
        return;
    m_keys.insert(key);
    m_order.append(key);
}

void CollagePhotoSet::clear()
{
    m_order.clear();
    m_keys.clear();
}

clsCollageMaker::clsCollageMaker() = default;
clsCollageMaker::~clsCollageMaker() = default;

void clsCollageMaker::setClientSource(ClientSource source)
{
    clientSource() = std::move(source);
}

clsFacebook *clsCollageMaker::facebookClient()
{
    return clientSource() ? clientSource()() : nullptr;
}

// More than a setter: it starts the album request at once, so the caller mode has to be set before
// it.
void clsCollageMaker::AlbumId(const QString &albumId)
{
    m_AlbumId = albumId;
    LoadAlbumPhotos();
}

void clsCollageMaker::AddPhoto(const QString &sURL, CollagePhotoSet *oDictionary)
{
    (oDictionary ? *oDictionary : m_objPhotoList).add(sURL);
}

// ClearList also resets m_localPhotos, so the flag can only be raised after it.
void clsCollageMaker::MakeCollageForLocalPhotos(const QStringList &arrPhotoPaths)
{
    ClearList();
    m_localPhotos = true;
    for (const QString &path : arrPhotoPaths)
        AddPhoto(path);
    MakeCollage();
}

void clsCollageMaker::ClearList()
{
    m_objPhotoList.clear();
    m_objCollageList.clear();
    m_localPhotos = false;
}

void clsCollageMaker::setAllPhotoURL(const QString &value)
{
    Q_UNUSED(value);
    m_CallerForm = CallerScreen;
    MakeCollage();
}

// Only zero has a side effect: it means no collage is wanted, and the caller's window is given
// back at once.
void clsCollageMaker::setPhotoInCollageCount(qint32 value)
{
    m_PhotoInCollageCount = value;
    if (value != 0)
        return;
    if (m_ParentForm)
        m_ParentForm->setEnabled(true);
    if (m_CallerForm != CallerAlbumBrowser)
        CollageCallers::enableAndFocus(m_ParentForm);
    else
        CollageCallers::albumBrowserEnableDisableControls(true);
}

// True cleans up immediately. The flag then stays set until MakeCollage clears it, so a loader
// step still on its way also ends in abandon.
void clsCollageMaker::setCancel(bool value)
{
    m_Cancel = value;
    if (value)
        abandon();
}

QString clsCollageMaker::albumPhotoQuery(const QString &albumId)
{
    return QStringLiteral("SELECT pid, src_big, src, caption, object_id, created, link FROM photo WHERE aid = '")
        + albumId + QLatin1Char('\'');
}

bool clsCollageMaker::readPhotoAnswer(int status, const QString &answer, QStringList *photos)
{
    // Emptied first, so a refused answer leaves no photos from an earlier call in the caller's
    // list.
    photos->clear();
    // Only a whole FQL answer counts: a refusal, a body cut short, an error
    // page or junk is no list of photos.
    const WholeAnswer::XmlAnswer read = WholeAnswer::readXml(status, answer, u"fql_query_response");
    if (!read.whole)
        return false;
    for (const pugi::xpath_node &node : read.document->select_nodes("//photo")) {
        // In pugixml a missing child gives a null node whose text is "", so a photo without
        // src_big adds an empty entry instead of failing.
        const QString source = QString::fromUtf8(node.node().child("src_big").text().get()).trimmed();
        photos->append(source);
    }
    return true;
}

void clsCollageMaker::reportNoPhotos(bool giveAlbumBrowserBack)
{
    FoundationWindows::instance().closeBusyWindow();
    QString title = strAppTitle;
    FoundationWindows::instance().funcMessageDisplay(602, 64, title, QString());
    if (giveAlbumBrowserBack)
        CollageCallers::albumBrowserEnableDisable(true);
    blnAlbumLoadDone = true;
}

void clsCollageMaker::LoadAlbumPhotos()
{
    FoundationWindows::instance().showBusyWindow(QStringLiteral("Busy"));
    letEventsRun();

    clsFacebook *client = facebookClient();
    // An id that is not an album's never goes into the query.
    if (!client || !clsFacebook::isAlbumId(m_AlbumId)) {
        // The previous album's photos are dropped too, so they cannot turn up in a later collage.
        m_objPhotoList.clear();
        m_objCollageList.clear();
        reportNoPhotos(m_CallerForm == CallerAlbumBrowser);
        return;
    }

    XMLCollageAlbum = clsFBCallback::create();
    // Both signals are connected before Post, so no answer can arrive unheard.
    connect(XMLCollageAlbum.get(), &clsFBCallback::Response, this, &clsCollageMaker::XMLCollageAlbum_Response);
    connect(XMLCollageAlbum.get(), &clsFBCallback::Error, this, &clsCollageMaker::XMLCollageAlbum_Error);
    XMLCollageAlbum->CurrentOperation(opAlbumPhotos);
    clsFBCallback *request = XMLCollageAlbum.get();
    request->Post(client->fqlAddress(albumPhotoQuery(m_AlbumId)), QString(), QStringLiteral("GET"), QString(),
        m_AlbumId, false);
}

void clsCollageMaker::XMLCollageAlbum_Response(
    const QString &Response, const QString &lastAction, FBOperation eOperation, const QString &ExtraData)
{
    Q_UNUSED(lastAction);
    Q_UNUSED(eOperation);
    Q_UNUSED(ExtraData);
    QStringList photos;
    const bool whole = readPhotoAnswer(XMLCollageAlbum ? XMLCollageAlbum->status() : 0, Response, &photos);
    // The old photos are kept until an answer has come, and go even when that answer proves
    // unusable.
    ClearList();
    if (!whole || photos.isEmpty()) {
        reportNoPhotos(m_CallerForm == CallerAlbumBrowser);
        return;
    }
    for (const QString &photo : std::as_const(photos))
        AddPhoto(photo);
    // The options dialog does not run for a screen collage, so its photo count is fixed here.
    if (m_CallerForm == CallerScreen)
        m_PhotoInCollageCount = 1;
    MakeCollage();
}

// Unlike an unusable answer, a failed request shows no message here and leaves the photo lists as
// they were.
void clsCollageMaker::XMLCollageAlbum_Error()
{
    blnProcessOn = false;
    if (m_CallerForm == CallerAlbumBrowser)
        CollageCallers::albumBrowserEnableDisable(true);
    blnAlbumLoadDone = true;
}

void clsCollageMaker::giveCallerBack()
{
    if (m_CallerForm != CallerAlbumBrowser)
        CollageCallers::enableAndFocus(m_ParentForm);
    else
        CollageCallers::mainFormEnabled(true);
}

void clsCollageMaker::MakeCollage()
{
    blnCollageColorCountDown = false;
    intCollageColorIndex = 0;
    // LoadImages adds one before it reads the index, so -1 makes the first photo number 0.
    m_lngLoadIndex = -1;

    ArrangeCollageCells();

    // ArrangeCollageCells returns nothing; the count it leaves behind tells whether there is a
    // collage to make.
    if (m_PhotoInCollageCount <= 0) {
        FoundationWindows::instance().closeBusyWindow();
        if (m_ParentForm)
            m_ParentForm->setEnabled(true);
        giveCallerBack();
        return;
    }

    if (m_CallerForm != CallerScreen) {
        frmProgressBar &progress = frmProgressBar::instance();
        progress.pbr1->setMaxValue(m_PhotoInCollageCount);
        progress.pbr1->setMinValue(0);
        progress.pbr1->setValue(0);
        progress.lblPbrCaption->setText(QStringLiteral("Creating Photo Collage..."));
        frmProgressBar::setStrParentForm(QStringLiteral("MAIN"));
        FoundationWindows::instance().closeBusyWindow();
        if (m_ParentForm)
            m_ParentForm->setEnabled(false);
        // For the album browser and in-order modes the progress window is shown without an owner.
        const bool owned = m_CallerForm != CallerAlbumBrowser && m_CallerForm != CallerInOrder;
        progress.Show(owned ? m_ParentForm.data() : nullptr);
    }

    // Cleared just before the first step; a cancel left from the last collage would otherwise
    // abandon this one.
    m_Cancel = false;
    letEventsRun();
    LoadImages();
    if (m_surface)
        m_surface->CurrentImage(1);
}

void clsCollageMaker::ArrangeCollageCells()
{
    FoundationWindows::instance().closeBusyWindow();

    // A quick upload skips the dialog and derives its count from the photos held. Otherwise the
    // runner may change the count, colours and caption, so these are read only after it.
    if (m_CollageQuickUpload) {
        m_IsUploadFacebook = true;
        m_PhotoInCollageCount = CollageGeometry::quickPhotoCount(m_objPhotoList.count());
    } else if (m_CallerForm != CallerScreen && m_optionsRunner) {
        m_optionsRunner(*this, m_objPhotoList.count(), m_ParentForm);
    }

    if (m_PhotoInCollageCount == 0) {
        blnProcessOn = false;
        FoundationWindows::instance().closeBusyWindow();
        giveCallerBack();
        return;
    }

    FoundationWindows::instance().showBusyWindow(QStringLiteral("Busy"));
    letEventsRun();

    if (!m_surface)
        return;
    frmLoadCollage &surface = *m_surface;
    surface.pbReDrawBackColor = m_PhotoBackColor;
    surface.picContBackColor = m_CanvasColor;

    // The photos are picked before the cells are made, because the cell calculation takes the
    // number picked.
    PickCollagePhotos();

    const int n = CollageGeometry::gridSide(m_PhotoInCollageCount);
    QList<QRect> cells;
    int width = 0;
    if (m_CallerForm == CallerScreen && n > 0) {
        // One screen's worth: the cells share the screen left by a maximised window.
        const QScreen *screen = QGuiApplication::primaryScreen();
        const int screenWidth = screen ? screen->geometry().width() * CollageGeometry::TwipsPerPixel : 19200;
        const int screenHeight = screen ? screen->geometry().height() * CollageGeometry::TwipsPerPixel : 10800;
        const int maximised = screen ? screen->availableGeometry().height() * CollageGeometry::TwipsPerPixel
                                     : screenHeight;
        const int h = (screenHeight - (maximised + 525)) / n;
        // All lengths here are in twips. On a 19200 wide screen, n = 2 gives (19200 - 330) / 2 =
        // 9435 for each cell.
        width = (screenWidth - 330) / n;
        // Only the number of cells is taken from CollageGeometry; their places are worked out
        // below.
        const int count = int(CollageGeometry::cells(m_PhotoInCollageCount, m_objCollageList.count(), true).size());
        for (int i = 0; i < count; ++i) {
            // Row j and column k count from 1: with n = 2, i = 2 is row 2, column 1.
            const int j = i / n + 1;
            const int k = i % n + 1;
            // The first column starts at the margin and later ones are pulled left by k. With
            // width 9435, column 2 starts at margin + 9433 and so overlaps column 1 by 2.
            const int left = k == 1 ? CollageGeometry::Margin : (k - 1) * width + CollageGeometry::Margin - k;
            const int top = j == 1 ? CollageGeometry::Margin : (j - 1) * h + CollageGeometry::Margin - j;
            cells.append(QRect(left, top, width, h));
        }
        surface.picContHeight = maximised + n * h + 525;
    } else {
        cells = CollageGeometry::cells(m_PhotoInCollageCount, m_objCollageList.count(), !m_Caption.isEmpty());
        width = CollageGeometry::cellSide(n, !m_Caption.isEmpty());
    }
    for (const QRect &cell : std::as_const(cells))
        surface.loadCell(cell, m_PhotoBackColor);

    const int canvasWidth = CollageGeometry::canvasWidth(n, width);
    surface.picContWidth = canvasWidth;
    surface.lblBrandingWidth = canvasWidth;
    surface.lblCollageMsgLeft = 0;
    surface.lblCollageMsgWidth = canvasWidth;
    surface.lblCollageMsgCaption = m_Caption;
    // Keeps the caption's middle at 9935 whatever its height: a label 600 high gets top 500 - 300
    // + 9435 = 9635.
    surface.lblCollageMsgTop = 500 - frmLoadCollage::lblCollageMsgHeight() / 2 + 9435;
}

// The second argument is a number of values, not an upper limit: base 0 and range 5 ask for 0 to
// 4.
qint32 clsCollageMaker::RandomNumber(qint32 base, qint32 range)
{
    return ProgramRandom::between(base, base + range - 1);
}

void clsCollageMaker::PickCollagePhotos()
{
    // With no more photos than wanted, all are taken in list order and nothing is drawn at random.
    if (m_objPhotoList.count() <= m_PhotoInCollageCount) {
        for (const QString &photo : m_objPhotoList.items())
            m_objCollageList.add(photo);
        return;
    }
    int position = 0;
    // The set ignores a photo drawn twice, so the loop runs until enough different ones are in. It
    // can end because the list holds more distinct photos than wanted. In-order mode walks from
    // position 0 instead of drawing.
    while (m_objCollageList.count() < m_PhotoInCollageCount) {
        const int r = m_CallerForm == CallerInOrder ? position++ : RandomNumber(0, m_objPhotoList.count());
        if (r < 0 || r >= m_objPhotoList.count())
            continue;
        AddPhoto(m_objPhotoList.at(r), &m_objCollageList);
    }
}

void clsCollageMaker::LoadImages()
{
    if (m_Cancel) {
        abandon();
        return;
    }
    ++m_lngLoadIndex;
    // Fewer photos may be picked than asked for: 9 wanted and 7 picked give a limit of 7. Calls
    // with index 0 to 6 each load a photo, and the eighth call finishes the collage.
    const qint32 limit = qMin(m_PhotoInCollageCount, qint32(m_objCollageList.count()));
    if (m_lngLoadIndex < limit) {
        m_PhotoURL = m_objCollageList.at(m_lngLoadIndex);
        // Nothing reads it back; the column only follows the photo in hand.
        if (objConnection)
            objConnection->execute(QStringLiteral("UPDATE tblOption SET WallpaperLastURL = ?"), {m_PhotoURL});
        letEventsRun();
        // A screen collage opens no progress window, so there may be none to update.
        if (frmProgressBar::isLoaded())
            frmProgressBar::instance().pbr1->setValue(m_lngLoadIndex + 1);
        letEventsRun();
        if (m_surface)
            m_surface->setTimer2Enabled(true);
        letEventsRun();
        return;
    }
    blnProcessOn = false;
    frmProgressBar::Unload();
    if (m_objCollageList.count() > 0 && m_surface) {
        // A collage without a single photo is no collage: nothing is set,
        // saved, shared or opened. One that lost some photos still goes out,
        // and says so.
        const int drawn = m_surface->drawnCells();
        // Counted before RemoveAllControls, which clears the surface for the next collage.
        if (drawn == 0) {
            endWithNothingDrawn();
            return;
        }
        m_surface->SaveImage(QString());
        m_surface->RemoveAllControls();
        // With a limit of 9 and 7 cells drawn, the picture is still saved and the notice follows.
        if (drawn < limit)
            FoundationWindows::instance().showCompletionNotice(1);
    }
}

// Uses m_surface without a test, so it may only be called where the surface is known to be set, as
// in LoadImages.
void clsCollageMaker::endWithNothingDrawn()
{
    m_surface->lblCollageMsgCaption.clear();
    m_surface->RemoveAllControls();
    m_surface->restoreSurface(m_PhotoBackColor, m_CanvasColor);
    FoundationWindows::instance().closeBusyWindow();
    QString title = strAppTitle;
    FoundationWindows::instance().funcMessageDisplay(602, 64, title, QString());
    CollageCallers::mainFormEnabled(true);
}

// May run twice for one cancel: at once from setCancel, and again if a pending step reaches
// LoadImages. The photo lists are kept.
void clsCollageMaker::abandon()
{
    frmProgressBar::Unload();
    blnProcessOn = false;
    if (m_surface) {
        // The timer stops first, so it does not start another photo while the cells are being
        // removed.
        m_surface->setTimer2Enabled(false);
        m_surface->lblCollageMsgCaption.clear();
        m_surface->RemoveAllControls();
        m_surface->restoreSurface(m_PhotoBackColor, m_CanvasColor);
    }
    giveCallerBack();
}
