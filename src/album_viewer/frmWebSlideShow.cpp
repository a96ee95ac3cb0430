/*
 * Shows an album as a grid of thumbnails in an embedded browser page and runs the page's commands:
 * loading more rows, ticking, previewing, printing and exporting a gallery. The client fills the
 * single instance through ViewerWindow and calls Show(), after which Form_Load() writes a skeleton
 * page, waits for it and adds rows by script. Clicks come back as text to odoc_onclick(), which
 * turns them into commands. Several methods let events run midway, so the window may be unloaded
 * below them: they test a guard, and often m_unloaded, before going on. The busy, Show All and
 * cancel flags are shared by the loaders, the toolbar and the progress panel.
 */
#include "album_viewer/frmWebSlideShow.h"

#include "album_browser/HeaderFooterMemory.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMap>
#include <QMovie>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QElapsedTimer>
#include <QTimer>
#include <QVariantMap>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "album_viewer/GalleryExport.h"
#include "facebook/AlbumViewerWindow.h"
#include "facebook/clsFacebook.h"
#include "foundation/AppState.h"
#include "foundation/DialogChrome.h"
#include "foundation/Escape.h"
#include "foundation/FoundationWindows.h"
#include "foundation/HostWindow.h"
#include "foundation/MainWindow.h"
#include "foundation/ModalDialog.h"
#include "foundation/ShellHelpers.h"
#include "foundation/WindowHelpers.h"
#include "foundation/clsFBCallback.h"
#include "foundation/modJSON.h"
#include "foundation/modLocalTimeAndGMT.h"
#include "foundation/modMain.h"
#include "foundation/modMessages.h"
#include "platform/BrowserHost.h"
#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/RecordSet.h"
#include "platform/Settings.h"
#include "platform/ShowPlayer.h"
#include "platform/TextFile.h"
#include "platform/Twips.h"
#include "platform/WaitGuard.h"
#include "platform/controls/ctCheck.h"
#include "platform/controls/ctDropMenu.h"
#include "platform/controls/ctFrame.h"
#include "platform/controls/ctMeter.h"

using platform::tw;

// Limits in milliseconds for waits that run events: 30 seconds for a page to load and 10 for a
// script to answer. They are variables, so they can be shortened; PrintPreview() allows three
// times the script limit.
int frmWebSlideShow::pageWaitMs = 30000;
int frmWebSlideShow::scriptWaitMs = 10000;

namespace {
// How long Show All's rows may hold the GUI thread before events run.
constexpr qint64 ShowAllEventsEveryMs = 20;
} // namespace
// The export asks for its folder through this pointer, so another function can take the place of
// the folder window.
frmWebSlideShow::FolderPicker frmWebSlideShow::folderPicker = BrowseForFolder;

namespace {

// From the low byte up, 0x3B, 0x59 and 0x99 are 59, 89 and 153, the components that the share
// dialog gives to Colors::rgb() for its text.
constexpr qint32 kTextColour = 0x99593B;
constexpr qint32 kToolbarColour = 0xF7F3F0;
constexpr qint32 kHintColour = 0xFFFFFF;
constexpr qint32 kPageBorderColour = 0xDCDCDC;
constexpr qint32 kProgressCancelColour = 0xAD7B63;

// The strips are stacked in twips without gaps: the title ends at 360, the hint at 360 + 705 =
// 1065 and the toolbar at 1065 + 510 = 1575, where the page frame begins. A changed height must be
// carried into the tops below it.
constexpr int kTitleHeight = 360;
constexpr int kHintTop = 360;
constexpr int kHintHeight = 705;
constexpr int kToolbarTop = 1065;
constexpr int kToolbarHeight = 510;
constexpr int kButtonSize = 465;
constexpr int kButtonHeight = 435;
constexpr int kProgressWidth = 6210;
constexpr int kProgressHeight = 1710;

const QString HintText = QStringLiteral(
    "Ravo offers you the utility to order prints from Orvanto. Select one or more Photos and click Print.");

// Holds the one viewer. A QPointer turns null by itself when the window is destroyed, so a deleted
// viewer reads as not loaded.
QPointer<frmWebSlideShow> &current()
{
    static QPointer<frmWebSlideShow> window;
    return window;
}

QColor colour(qint32 value)
{
    return platform::Colors::toQColor(value, Qt::black);
}

// Takes twips, ignores a missing widget and raises negative sizes to 0, so layoutControls() can
// subtract margins from a very small window.
void place(QWidget *w, int left, int top, int width, int height)
{
    if (w)
        w->setGeometry(tw(left), tw(top), tw(qMax(0, width)), tw(qMax(0, height)));
}

// Turns measured pixels into twips, so that they can be added to the designed positions.
int twipsOf(int pixels)
{
    return platform::pixelsToTwips(pixels);
}

// The line is one pixel wide whatever the scale, and runs from 120 to 390 twips within the
// toolbar.
QFrame *separator(QWidget *parent, const QString &name, int x)
{
    auto *line = new QFrame(parent);
    line->setObjectName(name);
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, colour(kTextColour));
    line->setPalette(p);
    line->setGeometry(tw(x), tw(120), 1, tw(390 - 120));
    return line;
}

QLabel *textLabel(QWidget *parent, const QString &name, const QString &text, const QFont &font,
    qint32 colourValue, int left, int top)
{
    QLabel *label = DialogChrome::plainLabel(parent, name, text, font, colourValue, left, top);
    // Sized at once, because buildControls() places the next controls by this label's width.
    label->adjustSize();
    return label;
}

// The two toolbar pictures, drawn rather than shipped.
QPixmap printPicture()
{
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour(kTextColour), 1.5));
    // Later shapes cover earlier ones: the body starts at 9 and hides the lower edge of the sheet
    // that ends at 10, and the second sheet is drawn over the body.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7, 3, 10, 7));
    p.setBrush(colour(kTextColour));
    p.drawRoundedRect(QRectF(3, 9, 18, 9), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7, 14, 10, 7));
    return picture;
}

QPixmap refreshPicture()
{
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour(kTextColour), 2.2, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock. Starting at
    // 60 and turning 280 degrees leaves an 80 degree gap on the right, and the arrowhead sits at
    // its upper end.
    p.drawArc(QRectF(4, 4, 16, 16), 60 * 16, 280 * 16);
    QPainterPath head;
    head.moveTo(15, 2);
    head.lineTo(21, 5.5);
    head.lineTo(15, 9.5);
    head.closeSubpath();
    p.setBrush(colour(kTextColour));
    p.setPen(Qt::NoPen);
    p.drawPath(head);
    return picture;
}

platform::PropertyBag pictureButtonBag(const QPixmap &picture)
{
    // The border has width 0 at rest and 1 under the mouse or when pressed, so a button shows its
    // outline while it is being used.
    return platform::PropertyBag {{"BackColor", kToolbarColour}, {"BackColorTo", kToolbarColour},
        {"BorderType", 0}, {"BorderDown", 1}, {"BorderOver", 1}, {"BorderColor", 0xDCDCDC},
        {"Caption", QString()}, {"PicOnly", true}, {"Picture", picture}};
}

// The title strip's glyph buttons: the close button's look with another glyph.
platform::PropertyBag titleGlyphBag(const QString &caption)
{
    // In this font the caption letters are drawn as window symbols, so "r", "0", "1" and "2" are
    // pictures here and not text to translate.
    const QFont glyph = platform::Fonts::font(QStringLiteral("Webdings"), 11.25, true);
    return platform::PropertyBag {{"BackColor", DialogChrome::TitleBarColor},
        {"BackColorTo", DialogChrome::TitleBarColorTo}, {"FillType", 2}, {"ForeColor", 0xFFFFFF},
        {"ForeColorOver", DialogChrome::CloseGlyphOverColor}, {"BorderType", 0}, {"BorderDown", 0},
        {"BorderOver", 0}, {"Caption", caption}, {"Font", glyph}, {"FontOver", glyph}};
}

// What the Facebook client drives: the default instance, made on first use.
class ViewerWindow final : public AlbumViewerWindow {
public:
    // Goes through unloadInstance(), which does nothing without a window. The setters below use
    // instance() and so create one.
    void Unload() override { frmWebSlideShow::unloadInstance(); }
    void AlbumId(const QString &id) override { frmWebSlideShow::instance().AlbumId = id; }
    void PhotoID(const QString &id) override { frmWebSlideShow::instance().setPhotoID(id); }
    void OwnerName(const QString &name) override { frmWebSlideShow::instance().OwnerName = name; }
    // The text is parsed in this call, with the photo id the window holds at that moment.
    void PhotoXML(const QString &xml) override { frmWebSlideShow::instance().setPhotoXML(xml); }
    void AlbumXML(const QString &xml) override { frmWebSlideShow::instance().AlbumXML = xml; }
    void oFacebook(clsFacebook *client) override { frmWebSlideShow::instance().oFacebook = client; }
    void Show() override
    {
        // The first call loads the album into the window; a later call on the same window just
        // brings it up again.
        frmWebSlideShow &viewer = frmWebSlideShow::instance();
        viewer.Form_Load();
    }
    void setEnabled(bool enabled) override
    {
        // Enabling or disabling must not bring a viewer into being, so this is asked before
        // instance() is used.
        if (!frmWebSlideShow::isLoaded())
            return;
        frmWebSlideShow &viewer = frmWebSlideShow::instance();
        viewer.setEnabled(enabled);
        // A switch to an album without photos leaves this viewer: its controls come back too.
        if (enabled && viewer.blnViewerBusy)
            viewer.EnableDisableControls(true);
    }
};

} // namespace

// ---- Loading and unloading ---------------------------------------------------

frmWebSlideShow::frmWebSlideShow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmWebSlideShow"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setWindowTitle(QStringLiteral("Photos -"));
    resize(tw(kDesignWidth), tw(kDesignHeight));
    // All controls exist from here on, though nothing is loaded yet. The client can therefore set
    // its values before Form_Load() uses them.
    buildControls();
}

frmWebSlideShow::~frmWebSlideShow()
{
    // The client must not report progress to a window that is gone.
    if (oFacebook && oFacebook->objCallerForm() == this)
        oFacebook->objCallerForm(nullptr);
    // An unloaded window is deleted later, and a new viewer may be current by then. Its entry must
    // not be cleared by the old one.
    if (current() == this)
        current() = nullptr;
}

// Creates the window on first use and again after an unload, even while the old one still waits
// for its deletion. Callers that merely want to know should ask isLoaded().
frmWebSlideShow &frmWebSlideShow::instance()
{
    if (!current())
        current() = new frmWebSlideShow();
    return *current();
}

bool frmWebSlideShow::isLoaded()
{
    return !current().isNull();
}

void frmWebSlideShow::unloadInstance()
{
    frmWebSlideShow *window = current();
    if (!window)
        return;
    // Cleared before the unload work starts, so that code reached from it sees no viewer and a
    // nested unload returns at once.
    current() = nullptr;
    window->Form_Unload();
    window->hide();
    // Its own waits may be on the stack below this call: they find it gone
    // through their guards once control is back in the event loop.
    window->deleteLater();
}

AlbumViewerWindow &frmWebSlideShow::viewerWindow()
{
    // The object keeps no window of its own: each call looks up the instance anew, so the
    // reference stays good while viewers come and go.
    static ViewerWindow window;
    return window;
}

// Creates the controls once, at their designed places. The order matters where a place is worked
// out from an earlier label's width; layoutControls() then fits everything to the real window
// size.
void frmWebSlideShow::buildControls()
{
    const int width = kDesignWidth;

    fraTitleBar = DialogChrome::band(this, QStringLiteral("fraTitleBar"), 0, 0, width, kTitleHeight,
        DialogChrome::TitleBarColor, DialogChrome::TitleBarColorTo);
    lblTitle = textLabel(fraTitleBar, QStringLiteral("lblTitle"), QStringLiteral("Photos -"),
        platform::Fonts::calibri(9, true), 0xFFFFFF, 135, 75);
    // The title strip drags the window only while it is restored.
    for (QWidget *handle : {static_cast<QWidget *>(fraTitleBar), static_cast<QWidget *>(lblTitle)}) {
        // The label lies on the strip and receives its own mouse presses, so both need the filter
        // for dragging to work over the text.
        handle->installEventFilter(this);
    }

    // Keeps the first error in m_loadError and returns a null button for a failed one. Building
    // goes on, and Form_Load() reports the error before anything is shown.
    auto makeButton = [this](QWidget *parent, const QString &name, const platform::PropertyBag &bag, int left,
                          int top, int w, int h) {
        const platform::CreatedControl made = DialogChrome::placeButton(parent, name, bag, left, top, w, h);
        if (!made && !m_loadError)
            m_loadError = made.error;
        return made ? platform::ZephButton(made.control) : platform::ZephButton();
    };

    btnClose = makeButton(fraTitleBar, QStringLiteral("btnClose"), titleGlyphBag(QStringLiteral("r")),
        width - 405, 15, 405, 345);
    btnMaximize = makeButton(fraTitleBar, QStringLiteral("btnMaximize"), titleGlyphBag(QStringLiteral("1")),
        width - 810, 15, 405, 345);
    btnMinimize = makeButton(fraTitleBar, QStringLiteral("btnMinimize"), titleGlyphBag(QStringLiteral("0")),
        width - 1215, 15, 405, 345);
    // Maximise and minimise start hidden but stay wired, and layoutControls() keeps them in line
    // with the close button.
    if (btnMaximize.widget())
        btnMaximize.widget()->hide();
    if (btnMinimize.widget())
        btnMinimize.widget()->hide();
    // Ends in closeEvent(), the same path as a close from the window system, so the unload work is
    // done there.
    if (!btnClose.isNull())
        btnClose.onClick(this, [this] { close(); });
    if (!btnMaximize.isNull())
        btnMaximize.onClick(this, [this] { btnMaximize_Click(); });
    if (!btnMinimize.isNull())
        btnMinimize.onClick(this, [this] { showMinimized(); });

    fraHC = DialogChrome::band(this, QStringLiteral("fraHC"), 0, kHintTop, width, kHintHeight, kHintColour);
    lblHC = DialogChrome::wrappedLabel(fraHC, QStringLiteral("lblHC"), HintText, platform::Fonts::calibri(9),
        kTextColour, 165, 120, width - 330, 400);

    fraBottom = DialogChrome::band(
        this, QStringLiteral("fraBottom"), 0, kToolbarTop, width, kToolbarHeight, kToolbarColour);
    chkSaveAll = new platform::ctCheck(fraBottom);
    chkSaveAll->setObjectName(QStringLiteral("chkSaveAll"));
    chkSaveAll->setToolTip(QStringLiteral("Select All"));
    // A little larger than designed: the platform's box would be clipped.
    place(chkSaveAll, 120, 150, 240, 240);

    btnDownload = makeButton(fraBottom, QStringLiteral("btnDownload"), pictureButtonBag(printPicture()), 390,
        30, kButtonSize, kButtonHeight);
    btnRefresh = makeButton(fraBottom, QStringLiteral("btnRefresh"), pictureButtonBag(refreshPicture()), 885,
        30, kButtonSize, kButtonHeight);
    Line2_1 = separator(fraBottom, QStringLiteral("Line2(1)"), 855);
    Line2_7 = separator(fraBottom, QStringLiteral("Line2(7)"), 1350);

    lblPhotoCount = textLabel(fraBottom, QStringLiteral("lblPhotoCount"), QStringLiteral("Showing Photos: "),
        platform::Fonts::calibri(9), kTextColour, 1545, 135);
    // The separator stands 115 twips behind the count and the link another 115 behind that.
    // lblPhotoCount_Change() repeats this sum when the caption changes, so the two must agree.
    Line2_6 = separator(fraBottom, QStringLiteral("Line2(6)"), 1545 + twipsOf(lblPhotoCount->width()) + 115);
    QFont underlined = platform::Fonts::calibri(9);
    underlined.setUnderline(true);
    lblShowNext = textLabel(fraBottom, QStringLiteral("lblShowNext"), QStringLiteral("Show Next"), underlined,
        kTextColour, 1545 + twipsOf(lblPhotoCount->width()) + 230, 135);
    lblShowNext->setCursor(Qt::PointingHandCursor);
    // There is nothing to fetch until a grid is on the page that has rows left over.
    lblShowNext->setEnabled(false);
    lblShowAll = textLabel(fraBottom, QStringLiteral("lblShowAll"), QStringLiteral("Show All"), underlined,
        kTextColour, 8700, 135);
    lblShowAll->setCursor(Qt::PointingHandCursor);
    lblShowAll->hide();
    // A link that leads nowhere is drawn greyed, as a disabled label is.
    for (QLabel *link : {lblShowNext, lblShowAll}) {
        QPalette greyed = link->palette();
        greyed.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xA0, 0xA0, 0xA0));
        link->setPalette(greyed);
    }
    lblShowAll->setEnabled(false);

    // Placed hidden: their commands run only when called.
    const struct {
        platform::ZephButton *button;
        const char *name;
        int left;
    } hidden[] = {
        {&btnUpdate, "btnUpdate", 5670},
        {&btnPrint, "btnPrint", 6150},
        {&btnAlbum, "btnAlbum", 6630},
        {&btnGallery, "btnGallery", 7110},
        {&btnPrevAlbum, "btnPrevAlbum", 8070},
        {&btnNextAlbum, "btnNextAlbum", 8550},
    };
    // The array holds addresses of the members, so each pass fills in the member itself. A button
    // that could not be made stays null and has no widget to hide.
    for (const auto &entry : hidden) {
        *entry.button = makeButton(fraBottom, QString::fromLatin1(entry.name), pictureButtonBag(QPixmap()),
            entry.left, 30, kButtonSize, kButtonHeight);
        if (entry.button->widget())
            entry.button->widget()->hide();
    }
    if (!btnGallery.isNull())
        btnGallery.onClick(this, [this] { btnGallery_Click(); });

    ctPrintMenu = new platform::ctDropMenu(this);
    ctPrintMenu->setObjectName(QStringLiteral("ctPrintMenu"));
    ctDropMenu2 = new platform::ctDropMenu(this);
    ctDropMenu2->setObjectName(QStringLiteral("ctDropMenu2"));
    // The item's text is passed on and not its number, since the handler tells the kinds of export
    // apart by the names in GalleryExport.
    connect(ctDropMenu2, &platform::ctDropMenu::ItemClick, this,
        [this](int item) { ctDropMenu2_ItemClick(ctDropMenu2->ItemText(item)); });

    ctFrame1 = DialogChrome::band(this, QStringLiteral("ctFrame1"), 0, kToolbarTop + kToolbarHeight, width,
        kDesignHeight - kToolbarTop - kToolbarHeight, 0xFFFFFF);
    Shape1 = new QFrame(ctFrame1);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    // The rule names Shape1, so the border is drawn on this frame alone. It depends on the object
    // name set above.
    Shape1->setStyleSheet(
        QStringLiteral("QFrame#Shape1 { border: 1px solid %1; }").arg(colour(kPageBorderColour).name()));
    WBViewer = new platform::BrowserHost(ctFrame1);
    WBViewer->setObjectName(QStringLiteral("WBViewer"));
    // The page is written locally; its thumbnails come from the web.
    WBViewer->view()->page()->settings()->setAttribute(
        QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    // Queued: the commands read the page back, which the engine cannot answer
    // from inside its own report of the click.
    connect(WBViewer, &platform::BrowserHost::documentClick, this, &frmWebSlideShow::odoc_onclick,
        Qt::QueuedConnection);
    // Frames inside the page report their completion too. They are ignored, so the title and the
    // loading picture follow the page as a whole.
    connect(WBViewer, &platform::BrowserHost::navigationComplete, this, [this](const QUrl &, bool mainFrame) {
        if (mainFrame)
            WBViewer_DownloadComplete();
    });

    // A child of the window and not of the page frame, so raise() can put it above the browser.
    fraLoading = new QLabel(this);
    fraLoading->setObjectName(QStringLiteral("fraLoading"));
    fraLoading->setAutoFillBackground(true);
    fraLoading->setPalette(palette());
    fraLoading->hide();

    // The progress panel.
    fraProgressBar = new platform::ctFrame(this);
    fraProgressBar->setObjectName(QStringLiteral("fraProgressBar"));
    fraProgressBar->setBackColor(0xFFFFFF);
    fraProgressBar->setBorderColor(kTextColour);
    fraProgressBar->setBorderWidth(1);
    fraProgressBar->resize(tw(kProgressWidth), tw(kProgressHeight));
    fraPbrTitle = DialogChrome::band(fraProgressBar, QStringLiteral("fraPbrTitle"), 0, 0, kProgressWidth, 390,
        DialogChrome::TitleBarColor, DialogChrome::TitleBarColorTo);
    lblCaption = textLabel(fraPbrTitle, QStringLiteral("lblCaption"), QStringLiteral("Progress"),
        platform::Fonts::calibri(9.75, true), 0xFFFFFF, 120, 90);
    // The panel can be dragged by its title at all times, unlike the window itself; eventFilter()
    // makes the difference.
    fraPbrTitle->installEventFilter(this);
    lblCaption->installEventFilter(this);
    btnProgressClose = makeButton(fraPbrTitle, QStringLiteral("btnProgressClose"),
        DialogChrome::closeButtonBag(QStringLiteral("Close Window")), kProgressWidth - 435, 15, 405, 345);
    if (btnProgressClose.widget())
        btnProgressClose.widget()->hide();
    if (!btnProgressClose.isNull())
        btnProgressClose.onClick(this, [this] { btnProgressClose_Click(); });
    fraPbMisc = DialogChrome::band(
        fraProgressBar, QStringLiteral("fraPbMisc"), 0, 390, kProgressWidth, 660, 0xFFFFFF);
    pbr1 = new platform::ctMeter(fraPbMisc);
    pbr1->setObjectName(QStringLiteral("pbr1"));
    place(pbr1, 150, 165, 5880, 330);
    ctFrame = DialogChrome::band(fraProgressBar, QStringLiteral("ctFrame"), 0, 1050, kProgressWidth,
        kProgressHeight - 1050, 0xF2F2F2, 0xFFFFFF);
    lblPbrCaption = DialogChrome::plainLabel(ctFrame, QStringLiteral("lblPbrCaption"), QString(),
        platform::Fonts::calibri(9), kTextColour, 165, 165);
    // The text wraps inside a fixed area, so a long status line cannot push against the Cancel
    // button.
    lblPbrCaption->setWordWrap(true);
    lblPbrCaption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(lblPbrCaption, 165, 165, 4650, 450);
    const QFont cancelFont = platform::Fonts::calibri(9.75, true);
    const platform::PropertyBag cancelBag {{"BackColor", kProgressCancelColour},
        {"BackColorTo", kProgressCancelColour}, {"FillType", 0}, {"ForeColor", 0xFFFFFF}, {"BorderType", 0},
        {"BorderDown", 0}, {"BorderOver", 0}, {"Caption", QStringLiteral("Cancel")}, {"Font", cancelFont},
        {"FontOver", cancelFont}};
    btnProgressCancel = makeButton(
        ctFrame, QStringLiteral("btnProgressCancel"), cancelBag, kProgressWidth - 1155, 165, 1035, 330);
    if (!btnProgressCancel.isNull())
        btnProgressCancel.onClick(this, [this] { btnProgressCancel_Click(); });
    fraProgressBar->hide();

    connectCommands();
    // Comes last, when every control it moves has been created.
    layoutControls();
}

void frmWebSlideShow::setPhotoXML(const QString &xml)
{
    m_photoXml = xml;
    // Replaces the photo list as a whole, and with it all ticks. Elsewhere in this window element
    // 5 of a row is the tick, "1" or "0", and elements 0 and 1 go to the preview and the export.
    arrPhotos = ViewerPage::readPhotoXml(xml, m_photoId, lngCurrentPhoto);
}

// Loads once and then shows. The window appears after the first grid is built, with the busy
// window standing in for it until then.
void frmWebSlideShow::Form_Load()
{
    if (m_loaded) {
        show();
        byteSetFocus(this);
        return;
    }
    // Set before the work starts, because the waits below let events run and a second Show() could
    // arrive during them.
    m_loaded = true;
    // A window that lacks a button is not shown. The busy window has to be closed here, since the
    // normal end of loading is not reached.
    if (m_loadError) {
        DialogChrome::logLoadFailure(objectName(), m_loadError);
        FoundationWindows::instance().closeBusyWindow();
        unloadInstance();
        return;
    }
    // Watches for the window being destroyed while BuildThumbnailGrid() waits for the page.
    const platform::WaitGuard guard {this};

    CenterForm(this);
    oClsGetTags = clsFBCallback::create();
    connect(oClsGetTags.get(), &clsFBCallback::Response, this,
        [this](
            const QString &answer, const QString &, FBOperation, const QString &) { ReadPhotoTags(answer); });

    gifPleaseWait
        = new QMovie(strResourcePath + QStringLiteral("Images/Loading.gif"), QByteArray(), fraLoading);
    fraLoading->setMovie(gifPleaseWait);
    gifPleaseWait->start();
    // If the picture cannot be read its first frame is empty, and a square of 600 twips is used so
    // that the label still has a size.
    const QSize animation = gifPleaseWait->currentPixmap().size();
    fraLoading->resize(animation.isEmpty() ? QSize(tw(600), tw(600)) : animation);

    setWindowIcon(HostWindow::windowIcon());
    // Has to come before SetToolTips() and FindAdjacentAlbums(): it fills in the owner's display
    // name and id, which those two read.
    strPageHeaderTitle = BuildAlbumTitle(true);

    // The header and footer an exported page starts from.
    strHeaderFont1 = QStringLiteral("18px");
    strHeaderFont2 = QStringLiteral("12px");
    StrHeaderLine1 = strPageHeaderTitle;
    StrHeaderLine2 = QStringLiteral("This page was created using Ravo Brisvane");
    // The address comes from the settings. It is escaped as an attribute for the link and its host
    // as text for the visible part, as the footer is kept as markup.
    const QUrl site(platform::Settings::value(QStringLiteral("Maker/ProductSite")));
    StrFooterText = QStringLiteral("<a href=\"") + Escape::attribute(site.toString())
        + QStringLiteral("\" target=\"_blank\">") + Escape::markupText(site.host()) + QStringLiteral("</a>");
    lngHeaderBackColor = 0xFFFFFF;
    lngFooterBackColor = 0xFFFFFF;
    lngHeaderForeColor = 0x808080;
    lngFooterForeColor = 0x808080;
    StrHeaderAlign = QStringLiteral("Center");
    StrFooterAlign = QStringLiteral("Center");
    // Kept values replace the defaults just set, so this block must stay below them.
    if (blnRememberHeaderFooter) {
        // The header dialog's Remember box keeps these for the rest of the run.
        const HeaderFooterSettings &kept = RememberedHeaderFooter;
        strHeaderFont1 = kept.strHeaderFont1;
        strHeaderFont2 = kept.strHeaderFont2;
        StrHeaderLine1 = kept.StrHeaderLine1;
        StrHeaderLine2 = kept.StrHeaderLine2;
        StrFooterText = kept.StrFooterText;
        lngHeaderBackColor = kept.lngHeaderBackColor;
        lngFooterBackColor = kept.lngFooterBackColor;
        lngHeaderForeColor = kept.lngHeaderForeColor;
        lngFooterForeColor = kept.lngFooterForeColor;
    }

    SetToolTips();
    // Removes the copy an earlier album may have left; saveLivePage() writes the new one after the
    // grid is built.
    ShellDeleteFile(strDataPath + QStringLiteral("HTMLText/album.html"), false);
    // The flag goes first because layoutControls() chooses the button's tip by it when the new
    // size arrives.
    intMaximized = 1;
    MaximizeToWorkArea();
    FindAdjacentAlbums();

    if (!btnUpdate.isNull()) {
        btnUpdate.setMaskBitmap(true);
        // The colour is stored as text. toLongLong() gives 0 for text that is not a number.
        btnUpdate.setMaskColor(platform::Colors::fromInteger(strBtnMaskColor.toLongLong()));
        btnUpdate.setBackColor(platform::Colors::fromInteger(strBtnBackColor.toLongLong()));
    }

    BuildThumbnailGrid();
    // The grid has run events, so the window may have been deleted meanwhile and no member may be
    // used before this test.
    if (!guard)
        return;
    FoundationWindows::instance().closeBusyWindow();
    show();
    byteSetFocus(this);
}

// A window that is no longer current has already been unloaded, so its close is accepted and
// nothing else is done. For the current one the order matches unloadInstance(): drop the entry, do
// the unload work, delete later.
void frmWebSlideShow::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (current() == this) {
        current() = nullptr;
        Form_Unload();
        deleteLater();
    }
}

void frmWebSlideShow::Form_Unload()
{
    // Both closing paths come here, and the flag makes the work run once. Waiting methods read the
    // same flag to learn that the window is finished though not yet deleted.
    if (m_unloaded)
        return;
    m_unloaded = true;
    // Makes a row or export loop further down the stack stop at its next test.
    blnCancelProgress = true;
    ImagePreview::instance().Unload();
    blnAlbumLoadDone = true;
    blnViewerBusy = false;
    // The main window gets focus and is enabled again if the album carries no owner name;
    // otherwise its state is left alone.
    if (OwnerName.isEmpty()) {
        if (MainWindow *main = MainWindow::instance()) {
            // The interface is not itself used as a widget, so the cast finds the widget behind it
            // and gives null if there is none.
            byteSetFocus(dynamic_cast<QWidget *>(main));
            main->setFormEnabled(true);
        }
    }
}

// Lets repaints, clicks and closes happen in the middle of a long method. After it the window may
// be unloaded or deleted, so callers check their guard before they touch a member.
void frmWebSlideShow::pump()
{
    QCoreApplication::processEvents();
}

// ---- Title, size, controls ---------------------------------------------------

QString frmWebSlideShow::BuildAlbumTitle(bool titleOnly)
{
    // Taken out of the member once and used within this call. A missing client gives empty names.
    clsFacebook *client = oFacebook.data();
    const ViewerPage::AlbumTitle title
        = ViewerPage::buildAlbumTitle(AlbumXML, OwnerName, [client](const QString &id) {
              if (!client)
                  return QString();
              // The stored name is tried first. If it is empty the profile is fetched and saved,
              // and the same lookup is made a second time.
              QString name = client->GetFBAccountName(id, false);
              if (name.isEmpty()) {
                  client->GetFBProfileByUIDSaveToDB(id, false, QString(), QString(), false);
                  name = client->GetFBAccountName(id, false);
              }
              return name;
          });
    // With an owner, titleOnly returns the bare title and leaves the label and window caption
    // alone. Without an owner the label keeps its text, and that text is the result for both kinds
    // of call.
    if (title.hasOwner) {
        strOwnerId = title.ownerId;
        strOwnerDisplayName = title.ownerDisplayName;
        if (titleOnly)
            return title.titleOnly;
        strAlbumTitle = title.albumTitle;
        lblTitle->setText(ViewerPage::titleLabel(blnThumbnailView, lngCurrentPhoto, int(arrPhotos.size())));
        lblTitle->adjustSize();
    }
    setWindowTitle(lblTitle->text());
    return lblTitle->text();
}

// Fills the screen's available area by geometry and not by window state, which leaves the task bar
// visible for this frameless window.
void frmWebSlideShow::MaximizeToWorkArea()
{
    if (!btnMaximize.isNull())
        btnMaximize.setCaption(QStringLiteral("2"));
    // A window without a screen of its own uses the primary one.
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen)
        setGeometry(screen->availableGeometry());
}

void frmWebSlideShow::RestoreWindowSize()
{
    if (!btnMaximize.isNull())
        btnMaximize.setCaption(QStringLiteral("1"));
    // The state is cleared before the size is set, since a window in a maximised state would not
    // keep the new size.
    setWindowState(Qt::WindowNoState);
    resize(tw(kDesignWidth), tw(kRestoredHeight));
    DialogChrome::centreOnScreen(this);
}

void frmWebSlideShow::btnMaximize_Click()
{
    // The flag changes before the size does: resizing calls layoutControls(), which takes the tip
    // "Restore Down" or "Maximize" from it.
    if (intMaximized == 1) {
        intMaximized = 0;
        RestoreWindowSize();
    } else {
        intMaximized = 1;
        MaximizeToWorkArea();
    }
}

// Locks the viewer while rows are loading and unlocks it afterwards. The toolbar and blnViewerBusy
// change together, and odoc_onclick() uses the flag to drop clicks that were already on their way.
void frmWebSlideShow::EnableDisableControls(bool enable)
{
    chkSaveAll->setEnabled(enable);
    for (const platform::ZephButton *button : {&btnUpdate, &btnDownload, &btnClose, &btnMaximize,
             &btnMinimize, &btnRefresh, &btnNextAlbum, &btnPrevAlbum}) {
        if (!button->isNull())
            button->setEnabled(enable);
    }
    lblShowAll->setEnabled(enable);
    lblShowNext->setEnabled(enable);
    blnViewerBusy = !enable;
    // Clicks made while busy lose their effect in the page itself (a box
    // keeps its state); the ones that still arrive are dropped.
    WBViewer->setCancelClicks(blnViewerBusy);
    // The lines above have enabled everything, which is too much: the album buttons depend on
    // there being a neighbour, and Show Next on there being a link with content. Both are
    // corrected here.
    if (enable) {
        FindAdjacentAlbums();
        lblShowNext->setEnabled(hasShowNextCell && !showNextCellContent.isEmpty());
    }
}

void frmWebSlideShow::SetToolTips()
{
    // Tips arrive by button name. A name without an entry gives a null pointer and is skipped, as
    // is a button that could not be made.
    const QMap<QString, const platform::ZephButton *> buttons {{QStringLiteral("btnClose"), &btnClose},
        {QStringLiteral("btnRefresh"), &btnRefresh}, {QStringLiteral("btnAlbum"), &btnAlbum},
        {QStringLiteral("btnUpdate"), &btnUpdate}, {QStringLiteral("btnDownload"), &btnDownload},
        {QStringLiteral("btnPrint"), &btnPrint}, {QStringLiteral("btnGallery"), &btnGallery},
        {QStringLiteral("btnPrevAlbum"), &btnPrevAlbum}, {QStringLiteral("btnNextAlbum"), &btnNextAlbum},
        {QStringLiteral("btnMinimize"), &btnMinimize}, {QStringLiteral("btnMaximize"), &btnMaximize}};
    for (const auto &[name, tip] : ViewerPage::toolTips(strOwnerDisplayName)) {
        const platform::ZephButton *button = buttons.value(name);
        if (button && !button->isNull())
            button->setToolTip(tip);
    }
}

void frmWebSlideShow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

// Fits the controls to the present size. It runs on each resize and before the progress panel is
// shown, and tests for controls that are missing.
void frmWebSlideShow::layoutControls()
{
    const int w = twipsOf(width());
    const int h = twipsOf(height());
    // Each step on its own: a window too small for one still gets the others.
    if (fraLoading)
        fraLoading->move((width() - fraLoading->width()) / 2, (height() - fraLoading->height()) / 2);
    if (fraProgressBar)
        fraProgressBar->move(
            (width() - fraProgressBar->width()) / 2, (height() - fraProgressBar->height() - tw(100)) / 2);
    place(fraTitleBar, 0, 0, w, kTitleHeight);
    place(fraHC, 0, kHintTop, w, kHintHeight);
    place(fraBottom, 0, kToolbarTop, w, kToolbarHeight);
    if (lblHC) {
        // 330 is the margin of 165 on both sides. The width is set first, because the height
        // needed for wrapped text follows from it.
        lblHC->resize(tw(qMax(0, w - 330)), lblHC->height());
        DialogChrome::fitLabelHeight(lblHC);
    }
    const int frameTop = kToolbarTop + kToolbarHeight;
    place(ctFrame1, 0, frameTop, w, h - frameTop);
    if (ctFrame1) {
        const int fw = twipsOf(ctFrame1->width());
        const int fh = twipsOf(ctFrame1->height());
        // The browser lies 15 twips further in than its border. At 96 dots per inch that is one
        // pixel, just enough to leave the line visible.
        place(Shape1, 150, 150, fw - 300, fh - 300);
        place(WBViewer, 165, 165, fw - 330, fh - 330);
    }
    if (btnNextAlbum.widget()) {
        QWidget *next = btnNextAlbum.widget();
        // Works from the right edge inwards: the next button's place is settled first, and the
        // previous button is put to the left of it.
        next->move(width() - (next->width() + tw(30)), next->y());
        if (btnPrevAlbum.widget())
            btnPrevAlbum.widget()->move(next->x() - (btnPrevAlbum.widget()->width() + tw(30)), next->y());
    }
    // The same chain for the title buttons: close, then maximise, then minimise, each measured
    // from its right-hand neighbour. Hidden buttons still take their place in it.
    if (QWidget *close = btnClose.widget()) {
        close->move(width() - close->width(), close->y());
        if (QWidget *max = btnMaximize.widget()) {
            max->move(close->x() - max->width(), max->y());
            if (QWidget *min = btnMinimize.widget())
                min->move(max->x() - min->width(), min->y());
        }
    }
    if (!btnMaximize.isNull())
        btnMaximize.setToolTip(
            intMaximized == 1 ? QStringLiteral("Restore Down") : QStringLiteral("Maximize"));
}

void frmWebSlideShow::lblPhotoCount_Change()
{
    // The label's right edge in pixels is turned into twips to add the designed gap of 115, and
    // the sum is turned back for move().
    const int x = tw(twipsOf(lblPhotoCount->x() + lblPhotoCount->width()) + 115);
    Line2_6->move(x, Line2_6->y());
    lblShowNext->move(x + tw(115), lblShowNext->y());
}

void frmWebSlideShow::setPhotoCountCaption(const QString &caption)
{
    if (lblPhotoCount->text() == caption)
        return;
    lblPhotoCount->setText(caption);
    // The label must have its new width before lblPhotoCount_Change() measures it.
    lblPhotoCount->adjustSize();
    lblPhotoCount_Change();
}

void frmWebSlideShow::setShowLabelsEnabled(bool enabled)
{
    lblShowNext->setEnabled(enabled);
    lblShowAll->setEnabled(enabled);
}

void frmWebSlideShow::setSelectAll(int value)
{
    // Set from code, the box does not tick or clear the page's boxes.
    const QSignalBlocker quiet(chkSaveAll);
    chkSaveAll->setValue(value);
}

bool frmWebSlideShow::eventFilter(QObject *watched, QEvent *event)
{
    // The labels that act as links get the first look at an event; one they have used goes no
    // further.
    if (commandLabelClicked(watched, event))
        return true;
    if (event->type() == QEvent::MouseButtonPress) {
        // The window can be dragged if it is restored. Filling the screen, it lets the press
        // through unused.
        if ((watched == fraTitleBar || watched == lblTitle) && intMaximized == 0) {
            BeginFormDrag(this);
            return true;
        }
        if (watched == fraPbrTitle || watched == lblCaption) {
            BeginFormDrag(fraProgressBar);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Progress host and panel -------------------------------------------------

platform::ctMeter *frmWebSlideShow::ProgressBar()
{
    return pbr1;
}

QLabel *frmWebSlideShow::ProgressStatus()
{
    return lblPbrCaption;
}

void frmWebSlideShow::showProgressPanel()
{
    // Centres the panel again, since it may have been dragged away the last time. It is raised
    // because the browser would otherwise cover it.
    layoutControls();
    fraProgressBar->show();
    fraProgressBar->raise();
}

void frmWebSlideShow::hideProgressPanel()
{
    fraProgressBar->hide();
}

void frmWebSlideShow::btnProgressCancel_Click()
{
    QString title = strAppTitle;
    // Any answer but Yes lets the work go on.
    if (FoundationWindows::instance().funcMessageDisplay(999, 4 + 32, title, QStringLiteral("Are you sure?"))
        != IDYES)
        return;
    // Nothing is stopped here. The loop that is running sees the flag at its next test, resets it
    // and ends in its own way.
    blnCancelProgress = true;
    hideProgressPanel();
}

void frmWebSlideShow::btnProgressClose_Click()
{
    blnCancelProgress = true;
    hideProgressPanel();
}

// ---- The page ------------------------------------------------------------------

void frmWebSlideShow::WBViewer_DownloadComplete()
{
    // Runs for each finished load of the main page, so the caption is right again after a refresh
    // as well.
    BuildAlbumTitle(false);
    fraLoading->hide();
}

// Puts an empty page with its styles into the browser and waits for it. False means that the file
// could not be written, the window went away, or the page did not load in time; the caller must
// then add no rows.
bool frmWebSlideShow::WritePageSkeleton(bool gridVariant)
{
    const platform::WaitGuard guard {this};
    // The new page has no rows and no Show Next cell, so what is remembered about the old one is
    // dropped first.
    intShownCount = 0;
    hasShowNextCell = false;
    showNextCellContent.clear();
    const QString folder = strDataPath + QStringLiteral("HTMLText/");
    QDir().mkpath(folder);
    const QString path = folder + (gridVariant ? QStringLiteral("album.html") : QStringLiteral("ss.html"));
    if (!platform::TextFile::write(
            path, ViewerPage::skeletonText(strDataPath, gridVariant), platform::TextFile::Encoding::Utf8))
        return false;
    WBViewer->loadFile(path);
    // Events run during this wait, so the guard is tested before the result is used.
    const bool complete = WBViewer->waitUntilComplete(pageWaitMs);
    if (!guard)
        return false;
    // The browser has read the file by now, and it is removed whether or not the load succeeded.
    // For the grid, saveLivePage() later writes the filled page under the same name.
    ShellDeleteFile(path, false);
    if (!complete || !WBViewer->lastLoadSucceeded())
        return false;
    WBViewer->setBodyStyle(QStringLiteral("border"), QStringLiteral("1px solid ") + ColorToHtml(0xFFFFFF));
    return true;
}

// Starts the page again from nothing: skeleton, first batch of rows, the Show Next row if more
// remain, the date row, and last the saved copy. It also serves the page's Back and Thumbnails
// commands.
void frmWebSlideShow::BuildThumbnailGrid()
{
    const platform::WaitGuard guard {this};
    if (!WritePageSkeleton(true))
        return;
    blnThumbnailView = true;
    // The title counts the album's photos once the grid is on the page.
    BuildAlbumTitle(false);
    fraLoading->show();
    fraLoading->raise();
    // Gives the loading picture a chance to be painted before the rows take over the thread.
    pump();
    if (!guard || m_unloaded)
        return;

    const int photoCount = int(arrPhotos.size());
    lngLastRow = ViewerPage::lastRow(photoCount);
    // Rows count from 0 and this end is included, so the loop below runs up to and including
    // batchEnd.
    const int batchEnd = ViewerPage::firstBatchEnd(lngLastRow);
    WBViewer->runScript(ViewerPage::tableWidthScript());
    for (int row = 0; row <= batchEnd; ++row) {
        int added = 0;
        // gridRowHtml() reports through added how many photos the row holds. The last row may be
        // partly filled, so the count cannot be worked out from the row number.
        WBViewer->runScript(ViewerPage::appendRowScript(ViewerPage::gridRowHtml(arrPhotos, row, &added)));
        intShownCount = qint16(intShownCount + added);
        pump();
        if (!guard || m_unloaded)
            return;
    }
    setPhotoCountCaption(ViewerPage::countCaption(intShownCount, photoCount));
    setShowLabelsEnabled(false);

    // The first batch ends at row RowsPerBatch - 1. A higher last row means that photos are left
    // and the link is needed.
    if (lngLastRow > ViewerPage::RowsPerBatch - 1) {
        const int lastShown = ViewerPage::RowsPerBatch - 1;
        WBViewer->runScript(ViewerPage::appendRowScript(ViewerPage::showNextRowHtml(lastShown)));
        hasShowNextCell = true;
        showNextCellContent = ViewerPage::showNextLink(lastShown);
        // The link names this row and the window remembers it. odoc_onclick() compares the two and
        // so recognises a click on a link that has since been replaced.
        intLastShownRow = qint16(lastShown);
        setShowLabelsEnabled(true);
    }
    // Added last. Further rows go in through insertRowScript() and not by appending, because the
    // table now ends with rows that have to stay at the bottom.
    WBViewer->runScript(ViewerPage::appendRowScript(
        ViewerPage::dateRowHtml(UnixTimeToText(ViewerPage::albumCreated(AlbumXML)))));
    pump();
    if (!guard || m_unloaded)
        return;
    fraLoading->hide();
    saveLivePage();
}

// Adds the rows behind lastRowShown: one batch, or with blnShowAll everything that is left, with
// the progress panel shown. The caller locks the controls; this method leaves a link, a count and
// a saved copy that match the rows now on the page.
void frmWebSlideShow::LoadThumbnailSet(int lastRowShown)
{
    const platform::WaitGuard guard {this};
    // Thumbnails come from the web, so nothing is added offline. The busy window is closed before
    // the notice so that it does not lie over it.
    if (!blnOnline) {
        FoundationWindows::instance().closeBusyWindow();
        FoundationWindows::instance().showInternetNotice();
        return;
    }
    blnThumbnailView = true;
    WBViewer->runScript(ViewerPage::tableWidthScript());

    const int photoCount = int(arrPhotos.size());
    // Where an ordinary batch would end. Show All raises batchEnd to the last row, but the link
    // still uses the ordinary end.
    const int nominalEnd = ViewerPage::nominalBatchEnd(lastRowShown, lngLastRow);
    int batchEnd = nominalEnd;
    if (blnShowAll) {
        lblPbrCaption->setText(QStringLiteral("Loading..."));
        pbr1->setMinValue(1);
        // The remaining rows as if all were full: from row 2 to row 9 that is 7 times
        // PhotosPerRow. A partly filled last row leaves the meter short of its end.
        pbr1->setMaxValue((lngLastRow - lastRowShown) * ViewerPage::PhotosPerRow);
        pbr1->setValue(0);
        showProgressPanel();
        batchEnd = lngLastRow;
    }

    // Rows start at 0, so -1 can stand for a batch that was not cancelled.
    int stoppedAt = -1;
    // Show All sends every remaining row as one batch: events (the meter's
    // repaint, a Cancel click) run every few milliseconds rather than after
    // each row, which would cost more than the rows themselves.
    QElapsedTimer sinceEventsRan;
    sinceEventsRan.start();
    for (int row = lastRowShown + 1; row <= batchEnd; ++row) {
        // Ends the batch once every photo is on the page, even if the planned end lies further on.
        if (intShownCount >= photoCount)
            break;
        int added = 0;
        WBViewer->runScript(ViewerPage::insertRowScript(ViewerPage::gridRowHtml(arrPhotos, row, &added)));
        intShownCount = qint16(intShownCount + added);
        if (blnShowAll)
            pbr1->setValue(pbr1->Value() + added);
        // An ordinary batch is short and lets events run after every row.
        if (!blnShowAll || sinceEventsRan.elapsed() >= ShowAllEventsEveryMs) {
            pump();
            if (!guard || m_unloaded)
                return;
            sinceEventsRan.restart();
        }
        // Tested after the row has gone in, so stoppedAt is a row that is on the page. The next
        // load begins with the one after it and neither repeats nor skips photos.
        if (blnCancelProgress) {
            blnCancelProgress = false;
            stoppedAt = row;
            break;
        }
    }
    // Drops a Cancel that arrived too late for the loop, which would otherwise stop the next batch
    // at its first row.
    blnCancelProgress = false;
    setPhotoCountCaption(ViewerPage::countCaption(intShownCount, photoCount));

    // A cancelled batch goes on from the row where it stopped, so the photos
    // it did not reach stay one click away.
    const int plannedEnd = stoppedAt >= 0 ? stoppedAt : batchEnd;
    const int linkEnd = stoppedAt >= 0 ? stoppedAt : nominalEnd;
    // Say the last row is 19 and Show All is cancelled at row 12: both ends are 12, the link
    // stays, and its next load starts at row 13. Without the cancel plannedEnd is 19, so the link
    // is emptied.
    if (plannedEnd < lngLastRow) {
        setShowNextCell(ViewerPage::showNextLink(linkEnd));
        intLastShownRow = qint16(linkEnd);
        setShowLabelsEnabled(true);
    } else {
        setShowNextCell(QString());
        setShowLabelsEnabled(false);
    }
    // The count of photos has the last word: with all of them shown, neither label may offer more.
    if (intShownCount >= photoCount)
        setShowLabelsEnabled(false);
    hideProgressPanel();
    saveLivePage();
}

// The cell exists if the first grid had rows left over; without it there is nothing to change. The
// content is remembered here so that other methods can test for a link without asking the page.
void frmWebSlideShow::setShowNextCell(const QString &content)
{
    if (!hasShowNextCell)
        return;
    WBViewer->runScript(ViewerPage::setShowNextScript(content));
    showNextCellContent = content;
}

void frmWebSlideShow::saveLivePage()
{
    // Show All can have a great many rows in flight, so its copy is fetched without blocking.
    // Other batches wait for the page's answer.
    if (blnShowAll) {
        saveLivePageLater();
        return;
    }
    const platform::WaitGuard guard {this};
    // No answer within the limit leaves the file as it was.
    const std::optional<QVariant> html = WBViewer->evaluate(ViewerPage::outerHtmlScript(), scriptWaitMs);
    if (!guard || !html)
        return;
    writeLivePage(html->toString());
}

void frmWebSlideShow::saveLivePageLater()
{
    QPointer<frmWebSlideShow> self(this);
    // Counts copies that have been asked for and not yet written. The answer that brings it to 0
    // also ends Show All, so the controls stay locked until the page is saved.
    ++m_liveSavesPending;
    // Scripts run in order, so the copy holds every row sent before it.
    WBViewer->runScript(ViewerPage::outerHtmlScript(), [self](const QVariant &html) {
        // A save given up at the time limit stays given up.
        if (!self || self->m_unloaded || self->m_liveSavesPending == 0)
            return;
        self->writeLivePage(html.toString());
        if (--self->m_liveSavesPending == 0)
            self->finishShowAll();
    });
}

// Replaces the saved page. The caller has already checked that the window is still in use.
void frmWebSlideShow::writeLivePage(const QString &html)
{
    const QString path = strDataPath + QStringLiteral("HTMLText/album.html");
    ShellDeleteFile(path, false);
    platform::TextFile::write(path, html, platform::TextFile::Encoding::Utf8);
}

void frmWebSlideShow::finishShowAll()
{
    // Without a Show All in progress there is nothing to unlock, so a repeated call has no effect.
    if (!blnShowAll)
        return;
    EnableDisableControls(true);
    blnShowAll = false;
}

// Writes UTF-16 in little-endian order and reports a failure to the user itself. The result tells
// the caller whether to go on.
bool frmWebSlideShow::WriteUnicodeTextFile(const QString &path, const QString &text)
{
    if (platform::TextFile::write(path, text, platform::TextFile::Encoding::Utf16Le))
        return true;
    QString title = strAppTitle;
    FoundationWindows::instance().funcMessageDisplay(999, 0, title, QStringLiteral("2"));
    return false;
}

QString frmWebSlideShow::BuildPageHead()
{
    // A style sheet that cannot be read leaves the style element empty.
    const QString styleSheet
        = platform::TextFile::read(strDataPath + QStringLiteral("Resources/LiveBase.css")).value_or(QString());
    return ViewerPage::pageHead(styleSheet);
}

void frmWebSlideShow::RemoveElementById(const QString &id)
{
    WBViewer->runScript(ViewerPage::removeElementScript(id));
}

// ---- Page commands -----------------------------------------------------------

void frmWebSlideShow::odoc_onclick(const QString &hidden1Value)
{
    // While busy, the page itself has already emptied Hidden1 and undone the click.
    const ViewerPage::Command command = ViewerPage::parseCommand(
        hidden1Value, blnViewerBusy || m_unloaded, lngLastRow, int(arrPhotos.size()) - 1);
    // Two branches need this: Next lets events run, and Check is answered after this method has
    // returned. Either way the window may be gone by then.
    QPointer<frmWebSlideShow> self(this);
    switch (command.verb) {
    case ViewerPage::Verb::None:
        return;
    case ViewerPage::Verb::Next:
        // Only the link the page shows now: a second click of a double-click
        // queued behind the first would add the same rows again.
        if (!hasShowNextCell || showNextCellContent.isEmpty() || command.index != intLastShownRow)
            return;
        // The busy window needs a round of events to be painted, and that round may also close the
        // viewer. The controls are locked afterwards and unlocked again before the busy window
        // goes.
        FoundationWindows::instance().showBusyWindow(QStringLiteral("Please wait..."));
        pump();
        if (!self)
            return;
        setSelectAll(0);
        EnableDisableControls(false);
        LoadThumbnailSet(command.index);
        if (!self)
            return;
        EnableDisableControls(true);
        FoundationWindows::instance().closeBusyWindow();
        return;
    case ViewerPage::Verb::Check: {
        // The box's state is read back once the click has run its course.
        const int index = command.index;
        WBViewer->runScript(ViewerPage::checkStateScript(index), [self, index](const QVariant &state) {
            if (self && !self->m_unloaded)
                self->checkBoxRead(index, state.toMap());
        });
        return;
    }
    case ViewerPage::Verb::Album: {
        if (!blnOnline) {
            FoundationWindows::instance().showInternetNotice();
            return;
        }
        // The preview gets its parent, count and index first, because showPhotoInPreview() then
        // loads the photo that lngCurrentPhoto points to.
        lngCurrentPhoto = command.index;
        ImagePreview &preview = ImagePreview::instance();
        preview.SetParent(this);
        preview.intPhotoCnt(int(arrPhotos.size()));
        preview.intCurrentPhoto(lngCurrentPhoto);
        showPhotoInPreview(strAlbumTitle);
        return;
    }
    case ViewerPage::Verb::Back:
    case ViewerPage::Verb::Thumbnails:
        BuildThumbnailGrid();
        return;
    case ViewerPage::Verb::HideComments:
        // The key completes the element's id: key 12 hides ShowAllComment12.
        WBViewer->setElementStyle(QStringLiteral("ShowAllComment") + command.key, QStringLiteral("display"),
            QStringLiteral("none"));
        return;
    case ViewerPage::Verb::ShowComment:
        WBViewer->setElementStyle(QStringLiteral("NewCommentTR") + command.key, QStringLiteral("display"),
            QStringLiteral("inline"));
        // The id goes in as a quoted argument, so odd characters in the key cannot break the
        // script. A missing element is passed over.
        WBViewer->runScript(
            QStringLiteral("(function(id){var e=document.getElementById(id);if(e)e.focus();})(")
            + Escape::scriptString(QStringLiteral("NewComment") + command.key)
            + QLatin1Char(')'));
        return;
    }
}

void frmWebSlideShow::checkBoxRead(int index, const QVariantMap &state)
{
    // The answer comes some time after the click, and the photo list may have been replaced by a
    // shorter one since.
    if (index < 0 || index >= arrPhotos.size())
        return;
    if (state.value(QStringLiteral("checked")).toBool()) {
        arrPhotos[index][5] = QStringLiteral("1");
    } else {
        arrPhotos[index][5] = QStringLiteral("0");
        // One cleared box is enough to take back Select All. setSelectAll() blocks the signal, so
        // the other boxes on the page keep their ticks.
        setSelectAll(0);
    }
    // Only the boxes on the page count: photos not shown yet do not keep
    // Select All from being ticked.
    if (state.value(QStringLiteral("allTicked")).toBool())
        setSelectAll(1);
}

void frmWebSlideShow::showPhotoInPreview(const QString &heading)
{
    // The index may point outside the list, for instance if the album is empty; the preview then
    // stays as it is.
    if (lngCurrentPhoto < 0 || lngCurrentPhoto >= arrPhotos.size())
        return;
    ImagePreview &preview = ImagePreview::instance();
    const PhotoRow &photo = arrPhotos.at(lngCurrentPhoto);
    preview.LoadImagePreview(heading, photo[0], photo[1]);
    // A preview that is already open just gets the new photo.
    if (!preview.isShown())
        preview.Show();
}

void frmWebSlideShow::ShowNextInImagePreview()
{
    if (arrPhotos.isEmpty())
        return;
    // Changed before BuildAlbumTitle() is called, since the title label is made from this number.
    lngCurrentPhoto = ViewerPage::nextPhoto(lngCurrentPhoto, int(arrPhotos.size()));
    ImagePreview &preview = ImagePreview::instance();
    preview.SetParent(this);
    preview.intCurrentPhoto(lngCurrentPhoto);
    showPhotoInPreview(BuildAlbumTitle(false));
}

void frmWebSlideShow::ShowPrevInImagePreview()
{
    // No value means there is no earlier photo to go to, and the preview keeps the present one.
    const std::optional<int> previous = ViewerPage::previousPhoto(lngCurrentPhoto);
    if (!previous)
        return;
    lngCurrentPhoto = *previous;
    ImagePreview &preview = ImagePreview::instance();
    preview.SetParent(this);
    preview.intCurrentPhoto(lngCurrentPhoto);
    showPhotoInPreview(BuildAlbumTitle(false));
}

// Opens the preview dialog, which asks for its pages through paintRequested each time it needs
// them. The handler must not return before the printer has been filled.
void frmWebSlideShow::PrintPreview()
{
    QPointer<frmWebSlideShow> self(this);
    QPrinter printer;
    QPrintPreviewDialog dialog(&printer, this);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this, self](QPrinter *target) {
        if (!self)
            return;
        // The engine prints asynchronously; the preview paints only after it has.
        QEventLoop wait;
        QTimer limit;
        limit.setSingleShot(true);
        // Whichever comes first ends the wait: the browser's report or the time limit, which is 30
        // seconds with the usual script limit of 10. A lost report therefore cannot hang the
        // dialog.
        connect(&limit, &QTimer::timeout, &wait, &QEventLoop::quit);
        const auto done = connect(WBViewer, &platform::BrowserHost::printFinished, &wait, &QEventLoop::quit);
        WBViewer->print(target);
        limit.start(scriptWaitMs * 3);
        wait.exec();
        // wait is about to go out of scope, and the next request makes its own loop and
        // connection.
        disconnect(done);
    });
    ShowFormModal(dialog);
}

// Adds the user's own comment to the comment table on the page. It changes the page alone and
// sends nothing.
void frmWebSlideShow::AddCommentRow(const QString &key, const QString &commentText)
{
    if (!oFacebook)
        return;
    const platform::RecordSet account = oFacebook->GetAuthFBUserInfoFromDB();
    // The author's id is read from the second column of the first row, so a record without either
    // is of no use.
    if (account.eof() || account.columns().size() < 2)
        return;
    const QString authorId = account.rows().first().value(1).toString();
    // The id is percent-encoded for the address, and the finished address is escaped once more for
    // the attribute it stands in.
    const QUrl profile(platform::Settings::value(
                           QStringLiteral("Facebook/WebBase"), QStringLiteral("https://www.facebook.com"))
        + QStringLiteral("/profile.php?id=") + QString::fromLatin1(QUrl::toPercentEncoding(authorId)));
    // Names, addresses and the comment are escaped before they join the markup, so a comment such
    // as <b> appears as typed.
    const QString row
        = QStringLiteral("<tr class=\"commentItem\" style=\"display:inline\"><td width=\"45px\">"
                         "<img height=\"40px\" width=\"40px\" alt=\"\" src=\"")
        + Escape::attribute(oFacebook->GetFBAccountPhotoURL(authorId))
        + QStringLiteral("\" /></td><td><a class=\"comment_author\" href=\"")
        + Escape::attribute(profile.toString()) + QStringLiteral("\">")
        + Escape::markupText(oFacebook->GetFBAccountName(authorId, false)) + QStringLiteral("</a>")
        + QStringLiteral(" <span class=\"comment_actual_text\">") + Escape::markupText(commentText)
        + QStringLiteral("</span><div class=\"TimeStamp\">")
        + QLocale().toString(QDateTime::currentDateTime(), QStringLiteral("ddd dd MMM hh:mm"))
        + QStringLiteral("</div></td></tr>");
    const QString spacer
        = QStringLiteral("<tr style=\"line-height:1px;display:inline\"><td colspan=\"2\">&nbsp;</td></tr>");
    // The rows are parsed inside a template element, since a table row put into an ordinary
    // element would lose its tags. They go into the first table body, or into the table if it has
    // none.
    WBViewer->runScript(
        QStringLiteral("(function(id,a,b){var t=document.getElementById(id);if(!t)return;"
                       "var b0=t.tBodies.length?t.tBodies[0]:t;[a,b].forEach(function(h){"
                       "var p=document.createElement('template');p.innerHTML=h;"
                       "if(p.content.firstElementChild)b0.appendChild(p.content.firstElementChild);});})(")
        + Escape::scriptString(QStringLiteral("PostComment_") + key) + QLatin1Char(',')
        + Escape::scriptString(row) + QLatin1Char(',') + Escape::scriptString(spacer)
        + QLatin1Char(')'));
}

// ---- Adjacent albums, refresh, tags, header ------------------------------------

void frmWebSlideShow::FindAdjacentAlbums()
{
    // Without a connection, or without a result, the ids and the state of both buttons stay as
    // they were. strOwnerId must have been set by BuildAlbumTitle() before.
    if (!objConnection)
        return;
    const std::optional<ViewerPage::AdjacentAlbums> found
        = ViewerPage::adjacentAlbums(*objConnection, strOwnerId, AlbumId);
    if (!found)
        return;
    strPrevAlbumId = found->previous;
    strNextAlbumId = found->next;
    // An empty id means there is no neighbour on that side.
    if (!btnPrevAlbum.isNull())
        btnPrevAlbum.setEnabled(!strPrevAlbumId.isEmpty());
    if (!btnNextAlbum.isNull())
        btnNextAlbum.setEnabled(!strNextAlbumId.isEmpty());
}

// Loads the page again from a copy of its present state, so rows that were added by script
// survive. The skeleton file would bring back an empty table.
void frmWebSlideShow::RefreshPage()
{
    const platform::WaitGuard guard {this};
    const std::optional<QVariant> html = WBViewer->evaluate(ViewerPage::outerHtmlScript(), scriptWaitMs);
    // A page that does not answer, or a copy that cannot be written, leaves the present page on
    // show.
    if (!guard || !html)
        return;
    const QString path = strResourcePath + QStringLiteral("RefreshAlbum.html");
    if (!platform::TextFile::write(path, html->toString(), platform::TextFile::Encoding::Utf8))
        return;
    WBViewer->loadFile(path);
    WBViewer->waitUntilComplete(pageWaitMs);
}

void frmWebSlideShow::ReadPhotoTags(const QString &answer)
{
    const JsonValue parsed = ParseJson(answer);
    const JsonDictionary *object = parsed.dictionary();
    if (!object || object->isEmpty())
        return;
    // The answer is a dictionary whose first entry holds the list, whatever its key. The test for
    // an empty one above is what makes front() allowed.
    const JsonList *tags = object->entries().front().value.list();
    if (!tags)
        return;
    // What the tags are for is not settled: they are read and let go.
    for (const JsonValue &tag : *tags) {
        [[maybe_unused]] const QString id = tag.value(u"id").toText();
        [[maybe_unused]] const QString name = tag.value(u"name").toText();
        [[maybe_unused]] const double x = tag.value(u"x").toDouble();
        [[maybe_unused]] const double y = tag.value(u"y").toDouble();
    }
}

void frmWebSlideShow::HeaderFooter()
{
    // The dialog starts from a copy, so the window's own values change when applyHeaderFooter() is
    // called and not while the user is typing.
    HeaderFooterSettings initial;
    initial.lngHeaderBackColor = lngHeaderBackColor;
    initial.lngHeaderForeColor = lngHeaderForeColor;
    initial.lngFooterBackColor = lngFooterBackColor;
    initial.lngFooterForeColor = lngFooterForeColor;
    initial.StrHeaderLine1 = StrHeaderLine1;
    initial.StrHeaderLine2 = StrHeaderLine2;
    initial.StrFooterText = StrFooterText;
    initial.strHeaderFont1 = strHeaderFont1;
    initial.strHeaderFont2 = strHeaderFont2;
    initial.StrHeaderAlign = StrHeaderAlign;
    initial.StrFooterAlign = StrFooterAlign;
    initial.strLogo = strLogo;
    initial.StrLogoPath = StrLogoPath;
    HeaderFooterDialog::show(*this, initial);
}

// The way back from the dialog: takes over the same fields that HeaderFooter() hands out. A field
// added to one of the two has to be added to the other.
void frmWebSlideShow::applyHeaderFooter(const HeaderFooterSettings &settings)
{
    StrHeaderLine1 = settings.StrHeaderLine1;
    StrHeaderLine2 = settings.StrHeaderLine2;
    strHeaderFont1 = settings.strHeaderFont1;
    strHeaderFont2 = settings.strHeaderFont2;
    lngHeaderBackColor = settings.lngHeaderBackColor;
    lngHeaderForeColor = settings.lngHeaderForeColor;
    StrHeaderAlign = settings.StrHeaderAlign;
    StrFooterText = settings.StrFooterText;
    lngFooterBackColor = settings.lngFooterBackColor;
    lngFooterForeColor = settings.lngFooterForeColor;
    StrFooterAlign = settings.StrFooterAlign;
    strLogo = settings.strLogo;
    StrLogoPath = settings.StrLogoPath;
    // Values have arrived, so the dialog was not cancelled.
    blnHeaderFooterCancel = false;
}

// ---- Gallery export ------------------------------------------------------------

void frmWebSlideShow::btnGallery_Click()
{
    ApplyDropMenuStyle(*ctDropMenu2);
    ctDropMenu2->setHighlightBorder(false);
    ctDropMenu2->setFont(platform::Fonts::calibri(10));
    ctDropMenu2->AddItem(GalleryExport::ItemAll);
    // Exporting the selection is offered if at least one photo is ticked, and exporting the
    // current photo if the window is not in thumbnail view.
    const bool anySelected = std::any_of(arrPhotos.cbegin(), arrPhotos.cend(),
        [](const PhotoRow &photo) { return photo[5] == QLatin1String("1"); });
    ctDropMenu2->AddItem(GalleryExport::ItemSelected, 0, anySelected);
    ctDropMenu2->AddItem(GalleryExport::ItemCurrent, 0, !blnThumbnailView);
    QWidget *button = btnGallery.widget();
    // The menu opens at the button's lower left corner in screen coordinates, or at the mouse if
    // the button could not be made.
    const QPoint below = button ? button->mapToGlobal(QPoint(0, button->height())) : QCursor::pos();
    ctDropMenu2->PopupMenuAt(below.x(), below.y());
}

// Writes a gallery to a folder of the user's choice: a data file that lists the photos and a copy
// of the player, which is then started. The item's text decides which photos are listed.
void frmWebSlideShow::ctDropMenu2_ItemClick(const QString &itemText)
{
    const platform::WaitGuard guard {this};
    FoundationWindows &windows = FoundationWindows::instance();
    // The notice does not end the export, which builds its list from rows already in memory.
    if (!blnOnline)
        windows.showInternetNotice();
    SaveLocation = folderPicker(this, QStringLiteral("Select Location to Save the Collage of Photos."),
        GetSpecialFolderPath(CSIDL_DESKTOP, this));
    // An empty folder means that the user backed out. The guard comes first, because SaveLocation
    // belongs to a window that may have been deleted while the picker was open.
    if (!guard || SaveLocation.isEmpty())
        return;
    // File names are joined on directly below, so the folder must end with a slash; one that
    // already does is left alone.
    if (!SaveLocation.endsWith(QLatin1Char('/')))
        SaveLocation += QLatin1Char('/');
    pump();
    if (!guard)
        return;

    const int photoCount = int(arrPhotos.size());
    const bool current = itemText == GalleryExport::ItemCurrent;
    pbr1->setMinValue(0);
    // The meter moves once for a single photo, otherwise by position in the album, so it reaches
    // its end even if unticked photos are skipped at the start or middle.
    pbr1->setMaxValue(current ? 1 : photoCount);
    pbr1->setValue(0);
    showProgressPanel();

    QStringList pieces;
    int listedCount = photoCount;
    if (itemText == GalleryExport::ItemAll || itemText == GalleryExport::ItemSelected) {
        const bool selectedOnly = itemText == GalleryExport::ItemSelected;
        for (int k = 0; k < photoCount; ++k) {
            const PhotoRow &photo = arrPhotos.at(k);
            if (selectedOnly && photo[5] != QLatin1String("1"))
                continue;
            // The number is the photo's place in the album and not in the list: with ticks at
            // index 1 and 4 the pieces are numbered 2 and 5, and listedCount becomes 2.
            pieces << GalleryExport::photoPiece(k + 1, photo[1], photo[0]);
            if (blnCancelProgress) {
                blnCancelProgress = false;
                break;
            }
            pbr1->setValue(k + 1);
            pump();
            if (!guard)
                return;
        }
        // The selected kind counts the photos it lists.
        if (selectedOnly)
            listedCount = int(pieces.size());
    } else if (current) {
        if (lngCurrentPhoto >= 0 && lngCurrentPhoto < photoCount) {
            const PhotoRow &photo = arrPhotos.at(lngCurrentPhoto);
            pieces << GalleryExport::photoPiece(1, photo[1], photo[0]);
        }
        // A single photo leaves nothing to cancel, so a flag that is still set is cleared for the
        // next run.
        blnCancelProgress = false;
        pbr1->setValue(1);
        pump();
        if (!guard)
            return;
        listedCount = 1;
    } else {
        // An item text that matches none of the three kinds writes nothing, but the panel is
        // already up and has to be hidden.
        hideProgressPanel();
        return;
    }

    // One title serves for both the data file and the name of the player's copy.
    const QString title = BuildAlbumTitle(true);
    const QString text = GalleryExport::GalleryDataFile(title, listedCount, pieces);
    hideProgressPanel();

    const QString copy = SaveLocation + GalleryExport::playerCopyName(title);
    // A failed write has already been reported by WriteUnicodeTextFile(), and the player is then
    // not copied at all.
    bool written = WriteUnicodeTextFile(SaveLocation + GalleryExport::DataFileName, text);
    // A half-made package is not started: the player would show nothing or
    // an older list.
    written = written && CopyFile(strResourcePath + GalleryExport::PlayerStandIn, copy);
    pump();
    if (!guard)
        return;
    if (!written) {
        windows.showCompletionNotice(1);
        return;
    }
    windows.showDoneNotice();
    pump();
    if (!guard)
        return;
    // The files are complete at this point, so a player that does not start leads to a notice and
    // leaves them in place.
    if (!platform::ShowPlayer::start(copy))
        windows.showCompletionNotice(1);
}
