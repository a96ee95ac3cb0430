/*
 * Shows one album photo in a frameless window by writing a small HTML page to disk and loading it
 * into an embedded browser. The viewer sets the photo count, then the current index, then loads a
 * photo; clicks on the step buttons and the link go back to it through the parent pointer. Loading
 * waits while events are still delivered, so the window can be closed and destroyed in the middle
 * of a method, and code after such a wait checks a guard before touching members. Maximising is
 * tracked by a flag of its own, and one layout method places the controls for each new size.
 */
#include "album_viewer/frmImagePreview.h"

#include <memory>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QStyle>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "album_browser/PrintOrderWindow.h"
#include "album_viewer/WebAlbumPage.h"
#include "foundation/AppState.h"
#include "foundation/DialogChrome.h"
#include "foundation/Escape.h"
#include "foundation/FoundationWindows.h"
#include "foundation/HostWindow.h"
#include "foundation/SafeFileName.h"
#include "foundation/ShellHelpers.h"
#include "foundation/UnicodeTextFile.h"
#include "foundation/WholeAnswer.h"
#include "foundation/WindowHelpers.h"
#include "platform/BrowserHost.h"
#include "platform/DefaultInstance.h"
#include "platform/DownloadToFile.h"
#include "platform/Fonts.h"
#include "platform/TextFile.h"
#include "platform/WaitGuard.h"
#include "platform/Twips.h"
#include "platform/controls/ctDropMenu.h"
#include "platform/controls/ctFrame.h"

using platform::tw;

namespace {

constexpr qint32 ButtonColour = 0x99593B;
constexpr qint32 ButtonColourTo = 0x5F3825;
constexpr qint32 HoverTextColour = 0x88E1F5;
constexpr int TitleBarHeight = 360;
constexpr int ToolBarHeight = 510;

frmImagePreview::PrintRunner &printRunner()
{
    // A function-local static is built on first use, so it doesn't depend on the order in which
    // files initialise their globals. It starts empty, which PrintPhoto() takes to mean that the
    // print dialog is wanted.
    static frmImagePreview::PrintRunner installed;
    return installed;
}

platform::PropertyBag glyphButton(const QString &glyph)
{
    // In Webdings the characters "0", "1", "2" and "r" draw the minimise, maximise, restore and
    // close signs. The same font is passed for the hover state, or the button would turn into a
    // plain letter or digit under the mouse.
    const QFont font = platform::Fonts::font(QStringLiteral("Webdings"), 11.25, false);
    return platform::PropertyBag {{"BackColor", ButtonColour}, {"BackColorTo", ButtonColourTo}, {"FillType", 2},
        {"ForeColor", 0xFFFFFF}, {"ForeColorOver", HoverTextColour}, {"BorderType", 0}, {"BorderDown", 0},
        {"BorderOver", 0}, {"Caption", glyph}, {"Font", font}, {"FontOver", font}};
}

platform::PropertyBag pictureButton(const QPixmap &picture)
{
    return platform::PropertyBag {{"BackColor", 0xFFFFFF}, {"BackColorTo", 0xFFFFFF}, {"FillType", 0},
        {"BorderType", 0}, {"BorderDown", 0}, {"BorderOver", 0}, {"Caption", QString()}, {"PicOnly", true},
        {"Picture", picture}};
}

QPixmap standardPicture(QStyle::StandardPixmap which)
{
    return QApplication::style()->standardIcon(which).pixmap(tw(360));
}

QPixmap printPicture()
{
    // Icon themes are not present on every platform, so a null themed icon falls back to a picture
    // the current style supplies.
    const QIcon themed = QIcon::fromTheme(QStringLiteral("document-print"));
    return themed.isNull() ? standardPicture(QStyle::SP_FileDialogDetailedView) : themed.pixmap(tw(360));
}

} // namespace

frmImagePreview::frmImagePreview()
{
    setObjectName(QStringLiteral("frmImagePreview"));
    setWindowTitle(QStringLiteral("Photo Preview"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // Closing destroys the window instead of hiding it, so pointers to it must not be kept across
    // anything that processes events.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(HostWindow::windowIcon());
    setStyleSheet(QStringLiteral("frmImagePreview { background: white; }"));

    fraTitleBar = DialogChrome::band(this, QStringLiteral("fraTitleBar"), 0, 0, RestoredWidth, TitleBarHeight,
        ButtonColour, ButtonColourTo);
    lblTitle = DialogChrome::plainLabel(fraTitleBar, QStringLiteral("lblTitle"), QStringLiteral("Photo Preview"),
        platform::Fonts::calibri(9, true), 0xFFFFFF, 120, 75);
    // The band and the label on it are both filtered, so a press or double click on the caption
    // text acts like one on the bare title bar.
    fraTitleBar->installEventFilter(this);
    lblTitle->installEventFilter(this);

    // Builds one button and stores its handle. On failure the error is logged and the handle stays
    // null, so the window still opens without that button; this is why uses of these buttons test
    // isNull() first.
    const auto place = [this](QWidget *parent, const QString &name, const platform::PropertyBag &bag, int left,
                           int top, int width, int height, platform::ZephButton &button) {
        const platform::CreatedControl made = DialogChrome::placeButton(parent, name, bag, left, top, width, height);
        if (made)
            button = platform::ZephButton(made.control);
        else
            DialogChrome::logLoadFailure(objectName(), made.error);
    };
    // The left position of 0 is only provisional for the three title bar buttons: arrange() lines
    // them up from the right edge.
    place(fraTitleBar, QStringLiteral("btnMinimize"), glyphButton(QStringLiteral("0")), 0, 0, 405, 345, btnMinimize);
    place(fraTitleBar, QStringLiteral("btnMaximize"), glyphButton(QStringLiteral("1")), 0, 0, 405, 345, btnMaximize);
    place(fraTitleBar, QStringLiteral("btnClose"), glyphButton(QStringLiteral("r")), 0, 0, 405, 345, btnClose);

    fraBottom = DialogChrome::band(this, QStringLiteral("fraBottom"), 0, TitleBarHeight, RestoredWidth,
        ToolBarHeight, 0xFFFFFF);
    place(fraBottom, QStringLiteral("btnPrev"), pictureButton(standardPicture(QStyle::SP_ArrowBack)), 120, 0, 510,
        510, btnPrev);
    place(fraBottom, QStringLiteral("btnNext"), pictureButton(standardPicture(QStyle::SP_ArrowForward)), 660, 0,
        510, 510, btnNext);
    place(fraBottom, QStringLiteral("btnPrint"), pictureButton(printPicture()), 1200, 0, 510, 510, btnPrint);
    QFont link = platform::Fonts::calibri(9);
    link.setUnderline(true);
    lblShowAll = DialogChrome::plainLabel(
        fraBottom, QStringLiteral("lblShowAll"), QStringLiteral("Show on Facebook"), link, ButtonColour, 1860, 150);
    lblShowAll->setCursor(Qt::PointingHandCursor);
    lblShowAll->installEventFilter(this);

    // The photo area takes what the two bands leave of the restored height: 7000 - 360 - 510 =
    // 6130.
    ctFrame1 = DialogChrome::band(this, QStringLiteral("ctFrame1"), 0, TitleBarHeight + ToolBarHeight,
        RestoredWidth, RestoredHeight - TitleBarHeight - ToolBarHeight, 0xFFFFFF);
    // The border is a sibling created before the browser, so it lies beneath it. arrange() insets
    // it by 150 and the browser by 165, which leaves the line visible around the page.
    Shape1 = new QFrame(ctFrame1);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setStyleSheet(QStringLiteral("QFrame#Shape1 { border: 1px solid #DCDCDC; background: transparent; }"));
    WBViewer = new platform::BrowserHost(ctFrame1);
    WBViewer->setObjectName(QStringLiteral("WBViewer"));
    // Clicks in the page do nothing; the host never shows a context menu.
    WBViewer->setCancelClicks(true);
    // The page is a local file that shows a photo from the web.
    WBViewer->view()->page()->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);

    ctPrintMenu = new platform::ctDropMenu(this);
    ctPrintMenu->setObjectName(QStringLiteral("ctPrintMenu"));
    ctPrintMenu->setPicture(1, printPicture());
    ctPrintMenu->setPicture(2, printPicture());
    connect(ctPrintMenu, &platform::ctDropMenu::ItemClick, this, [this](int item) { ctPrintMenu_ItemClick(item); });

    if (!btnMinimize.isNull())
        btnMinimize.onClick(this, [this] { btnMinimize_Click(); });
    if (!btnMaximize.isNull())
        btnMaximize.onClick(this, [this] { btnMaximize_Click(); });
    if (!btnClose.isNull())
        btnClose.onClick(this, [this] { close(); });
    if (!btnPrev.isNull())
        btnPrev.onClick(this, [this] { btnPrev_Click(); });
    if (!btnNext.isNull())
        btnNext.onClick(this, [this] { btnNext_Click(); });
    if (!btnPrint.isNull())
        btnPrint.onClick(this, [this] { btnPrint_Click(); });

    // Load.
    m_maximised = false;
    // This has to follow the creation of the bands and the browser, because size and state changes
    // lead to arrange(), which uses those pointers without a null check.
    RestoreWindowSize();
    SetToolTips();
}

frmImagePreview::~frmImagePreview() = default;

frmImagePreview &frmImagePreview::instance()
{
    return platform::DefaultInstance<frmImagePreview>::get();
}

bool frmImagePreview::isLoaded()
{
    return platform::DefaultInstance<frmImagePreview>::isLoaded();
}

frmImagePreview *frmImagePreview::ifLoaded()
{
    return platform::DefaultInstance<frmImagePreview>::ifLoaded();
}

void frmImagePreview::unload()
{
    platform::DefaultInstance<frmImagePreview>::unload();
}

void frmImagePreview::setPrintRunner(PrintRunner runner)
{
    printRunner() = std::move(runner);
}

void frmImagePreview::SetToolTips()
{
    if (!btnPrint.isNull())
        btnPrint.setToolTip(QStringLiteral("Print"));
    if (!btnPrev.isNull())
        btnPrev.setToolTip(QStringLiteral("Show Previous"));
    if (!btnNext.isNull())
        btnNext.setToolTip(QStringLiteral("Show Next"));
    if (!btnClose.isNull())
        btnClose.setToolTip(QStringLiteral("Close"));
    if (!btnMinimize.isNull())
        btnMinimize.setToolTip(QStringLiteral("Minimize"));
    if (!btnMaximize.isNull())
        btnMaximize.setToolTip(QStringLiteral("Restore Down"));
}

// The index counts from 0 and is compared with the stored count, so intPhotoCnt() must be called
// first. With 5 photos, index 0 turns Previous off and Next on, index 4 does the reverse, and
// index 2 turns both on. With a single photo, index 0 turns both off.
void frmImagePreview::intCurrentPhoto(int index)
{
    m_currentPhoto = index;
    if (btnPrev.isNull() || btnNext.isNull())
        return;
    if (index == 0)
        btnPrev.setEnabled(false);
    if (index == m_photoCount - 1)
        btnNext.setEnabled(false);
    if (index < m_photoCount - 1)
        btnNext.setEnabled(true);
    if (index > 0)
        btnPrev.setEnabled(true);
}

// Sets both step buttons from the count alone, so intCurrentPhoto() has to follow to turn one off
// at either end. With 5 photos both are on here, and only the later index 0 disables Previous.
void frmImagePreview::intPhotoCnt(int count)
{
    m_photoCount = count;
    if (btnPrev.isNull() || btnNext.isNull())
        return;
    btnPrev.setEnabled(count != 1);
    btnNext.setEnabled(count != 1);
}

QString frmImagePreview::PreviewPage(
    const QString &dataPath, const QString &heading, const QString &imageUrl, const QString &caption)
{
    QString sheet = dataPath;
    sheet.replace(QLatin1Char('\\'), QLatin1Char('/'));
    sheet += QStringLiteral("Resources/LiveBase.css");
    const QString sheetUrl = QUrl::fromLocalFile(sheet).toString(QUrl::FullyEncoded);
    // Values placed inside quotes go through Escape::attribute and values placed between tags
    // through textAsMarkup. A new value needs the one that fits its position, or a quote or angle
    // bracket in it could break the page.
    return QStringLiteral("<html><head><link href=\"") + Escape::attribute(sheetUrl)
        + QStringLiteral("\" rel=\"stylesheet\" type=\"text/css\"></head><body><form>"
                         "<table id=\"MainTableCont\" width=\"99%\" class=\"style1\" style=\"margin-left:5px\" "
                         "cellspacing=\"0\"><tbody>"
                         "<tr id=\"AlbumInfo_1\" class=\"MainTr\" valign=\"top\"><td><span style=\"color: #192B46; "
                         "font-size:16px; padding-bottom:1px; font-weight: bold;\">")
        + WebAlbumPage::textAsMarkup(heading)
        + QStringLiteral("</span></td></tr>"
                         "<tr id=\"Photo_1\" class=\"MainTr\" valign=\"top\"><td><img src=\"")
        + Escape::attribute(imageUrl) + QStringLiteral("\" /> <div class=\"ZephTextNormal\">")
        + WebAlbumPage::textAsMarkup(caption)
        + QStringLiteral(" </div></td></tr></tbody></table></form><br/></body></html>\n");
}

void frmImagePreview::WritePreviewPage(const QString &heading, const QString &url, const QString &caption)
{
    const QString path = strDataPath + QStringLiteral("HTMLText/ss.html");
    // The folder has to exist before the page is written. The same file is reused for each photo,
    // so it holds only the latest page.
    QDir().mkpath(strDataPath + QStringLiteral("HTMLText"));
    platform::TextFile::write(path, PreviewPage(strDataPath, heading, url, caption), platform::TextFile::Encoding::Utf8);
    WBViewer->loadFile(path);
    // A page that never completes leaves the preview as it is, not frozen.
    const platform::WaitGuard guard {this};
    // The guard is tested after the wait, since the wait is when the window can disappear;
    // swapping the two conditions would let WBViewer be used after its owner is gone.
    if (WBViewer->waitUntilComplete(PageWaitMs) && guard)
        WBViewer->setBodyStyle(QStringLiteral("border"), QStringLiteral("1px solid #FFFFFF"));
}

// The first argument ends up as the heading above the photo and the last as the caption below it,
// whatever the parameter names suggest.
void frmImagePreview::LoadImagePreview(
    const QString &strPhotoCaption, const QString &strImageURL, const QString &strImageTooltip)
{
    if (isVisible() && isEnabled())
        byteSetFocus(this);
    // Stored before the wait, so that ordering a print uses the address of the photo now being
    // loaded, not the previous one.
    m_photoUrl = strImageURL;
    // Closing the album viewer (or the preview) while the photo loads unloads
    // the preview under this wait.
    const platform::WaitGuard guard {this};
    WritePreviewPage(strPhotoCaption, strImageURL, strImageTooltip);
    if (!guard)
        return;
    // Only the minimised bit is cleared, which brings a minimised preview back while leaving its
    // other state bits alone.
    if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
}

void frmImagePreview::SaveSession()
{
    // The result is empty when the page gives no answer, and then no file is written, so an
    // earlier session file is kept.
    const std::optional<QVariant> markup = WBViewer->evaluate(QStringLiteral("document.body.parentElement.outerHTML"));
    if (markup)
        WriteUnicodeTextFile(strResourcePath + QStringLiteral("LastSession.html"), markup->toString());
}

bool frmImagePreview::WriteUnicodeTextFile(const QString &path, const QString &text)
{
    // The leading "::" selects the free function. Without it the name would resolve to this
    // two-argument member and the call would not compile.
    return ::WriteUnicodeTextFile(QStringLiteral("frmImagePreview"), path, text);
}

void frmImagePreview::RestoreWindowSize()
{
    if (!btnMaximize.isNull())
        btnMaximize.setCaption(QStringLiteral("1"));
    // The state is reset before resizing so that the size applies to a normal window, not to a
    // minimised one.
    setWindowState(Qt::WindowNoState);
    const QSize size(tw(RestoredWidth), tw(RestoredHeight));
    resize(size);
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect whole = screen ? screen->geometry() : QRect(0, 0, size.width(), size.height());
    // Centres on the whole screen, halving each length separately: a 666 pixel wide window on a
    // 1920 pixel screen starting at 0 goes to 960 - 333 = 627. With no screen the fallback
    // rectangle equals the window size, so the result is 0, 0.
    move(whole.x() + whole.width() / 2 - size.width() / 2, whole.y() + whole.height() / 2 - size.height() / 2);
}

void frmImagePreview::MaximizeToWorkArea()
{
    if (!btnMaximize.isNull())
        btnMaximize.setCaption(QStringLiteral("2"));
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Fills the area free of taskbars and docks by setting the geometry, not Qt's maximised state.
    // windowState() therefore doesn't report it, and m_maximised is the only record.
    setGeometry(screen->availableGeometry());
}

// The flag changes before the geometry because a resize can run arrange() at once, and that reads
// the flag for the tooltip. The closing arrange() covers the case where the size didn't change and
// no resize event came.
void frmImagePreview::toggleMaximised()
{
    if (m_maximised) {
        m_maximised = false;
        RestoreWindowSize();
    } else {
        m_maximised = true;
        MaximizeToWorkArea();
    }
    arrange();
}

void frmImagePreview::btnMaximize_Click()
{
    toggleMaximised();
}

void frmImagePreview::btnMinimize_Click()
{
    setWindowState(windowState() | Qt::WindowMinimized);
}

// Returns true when the caller must stop because there is no connection, after closing the busy
// window and showing the notice. Callers use it as an early exit.
bool frmImagePreview::offlineRefusal()
{
    if (blnOnline)
        return false;
    FoundationWindows::instance().closeBusyWindow();
    FoundationWindows::instance().showInternetNotice();
    return true;
}

void frmImagePreview::btnPrev_Click()
{
    // m_stepping is shared by both step buttons, so a click on either is dropped while a step is
    // still running; the parent's call may load a photo and deliver further clicks. It is tested
    // first, so a dropped click doesn't raise the offline notice either.
    if (m_stepping || offlineRefusal())
        return;
    m_stepping = true;
    const platform::WaitGuard guard {this};
    if (m_parent)
        m_parent->ShowPrevInImagePreview();
    // The window may have been destroyed during the parent's call, so the flag is cleared only if
    // the guard still holds. Clearing it is essential otherwise, or both step buttons would stay
    // dead.
    if (guard)
        m_stepping = false;
}

void frmImagePreview::btnNext_Click()
{
    if (m_stepping || offlineRefusal())
        return;
    m_stepping = true;
    const platform::WaitGuard guard {this};
    if (m_parent)
        m_parent->ShowNextInImagePreview();
    if (guard)
        m_stepping = false;
}

void frmImagePreview::lblShowAll_Click()
{
    if (m_parent)
        m_parent->ShowInFacebook();
}

void frmImagePreview::FillPrintMenu()
{
    // The menu is filled again for each click on the print button. The item texts begin with a
    // blank, and ctPrintMenu_ItemClick() depends on their wording.
    ApplyDropMenuStyle(*ctPrintMenu);
    ctPrintMenu->AddItem(QStringLiteral(" Order Prints On Orvanto"), 1);
    ctPrintMenu->AddItem(QStringLiteral(" Local"), 2);
}

void frmImagePreview::btnPrint_Click()
{
    FillPrintMenu();
    ctPrintMenu->PopupMenuAt(CursorX(), CursorY());
}

void frmImagePreview::ctPrintMenu_ItemClick(int item)
{
    // The check comes before the choice is read, so being offline refuses local printing as well
    // as ordering.
    if (offlineRefusal())
        return;
    // Items are recognised by their trimmed text, so " Local" matches "Local". Renaming an item in
    // FillPrintMenu() without changing it here would make its click do nothing.
    const QString chosen = ctPrintMenu->ItemText(item).trimmed();
    if (chosen == QLatin1String("Local"))
        PrintPhoto();
    else if (chosen == QLatin1String("Order Prints On Orvanto"))
        OrderPrintOfPhoto();
}

void frmImagePreview::PrintPhoto()
{
    if (printRunner()) {
        printRunner()(*WBViewer, this);
        return;
    }
    // The printer must outlive the print job; errors are not reported.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The empty lambda exists only to hold a reference to the printer. The single-shot connection
    // drops it after printFinished, which frees the printer. It is connected before print() starts
    // so that the signal can't be missed.
    connect(WBViewer, &platform::BrowserHost::printFinished, WBViewer, [printer] {}, Qt::SingleShotConnection);
    WBViewer->print(printer.get());
}

void frmImagePreview::OrderPrintOfPhoto()
{
    const QString temp = strDataPath + QStringLiteral("Temp");
    if (!PathExists(temp, PATH_FOLDER))
        QDir().mkpath(temp);
    // The name comes from the address's tail, cleaned so that it stays in "Temp".
    const QString path = temp + QLatin1Char('/') + SafeUrlFileName(m_photoUrl, 1);
    // Only a photo that came whole is ordered: an error page or half a JPEG
    // never reaches the cart.
    const bool whole = platform::DownloadToFile::download(
        m_photoUrl, path, platform::HttpRequest::DefaultTimeout, WholeAnswer::isWholePicture)
                           .ok;
    if (!whole) {
        ShellDeleteFile(temp, false);
        QString title = strAppTitle;
        FoundationWindows::instance().funcMessageDisplay(602, 64, title, QString());
        return;
    }
    // Temp is deleted as a whole as soon as show() returns, so the file at this path can't be
    // relied on after that.
    PrintOrderWindow::show(path);
    ShellDeleteFile(temp, false);
}

void frmImagePreview::arrange()
{
    // A minimised window has no useful size to lay out. changeEvent() runs the layout again when
    // the state changes back.
    if (windowState() & Qt::WindowMinimized)
        return;
    const int width = this->width();
    const int height = this->height();
    fraTitleBar->setGeometry(0, 0, width, tw(TitleBarHeight));
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: a band of height 24 at
    // 0 has bottom 23, and the next one starts at 24.
    fraBottom->setGeometry(0, fraTitleBar->geometry().bottom() + 1, width, tw(ToolBarHeight));
    const int frameTop = fraBottom->geometry().bottom() + 1;
    // The height is held at 0 or more, because a window shorter than its two bands would give a
    // negative one.
    ctFrame1->setGeometry(0, frameTop, width, qMax(0, height - frameTop));
    Shape1->setGeometry(tw(150), tw(150), qMax(0, ctFrame1->width() - tw(300)), qMax(0, ctFrame1->height() - tw(300)));
    WBViewer->setGeometry(tw(165), tw(165), qMax(0, ctFrame1->width() - tw(330)), qMax(0, ctFrame1->height() - tw(330)));
    // Each button is placed from the one to its right, so all three must exist and the order
    // matters. With a width of 667 and buttons 27 wide they land at 640, 613 and 586.
    if (!btnClose.isNull() && !btnMaximize.isNull() && !btnMinimize.isNull()) {
        QWidget *close = btnClose.widget();
        QWidget *maximise = btnMaximize.widget();
        QWidget *minimise = btnMinimize.widget();
        close->move(width - close->width(), close->y());
        maximise->move(close->x() - maximise->width(), maximise->y());
        minimise->move(maximise->x() - minimise->width(), minimise->y());
        btnMaximize.setToolTip(m_maximised ? QStringLiteral("Restore Down") : QStringLiteral("Maximize"));
    }
}

void frmImagePreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void frmImagePreview::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        arrange();
}

void frmImagePreview::closeEvent(QCloseEvent *event)
{
    // Destruction follows only later, so in between the window is still registered as loaded; the
    // flag lets ImagePreviewWindow::Show() tell that it is on its way out.
    m_closed = true;
    QWidget::closeEvent(event);
}

bool frmImagePreview::eventFilter(QObject *watched, QEvent *event)
{
    const bool title = watched == fraTitleBar || watched == lblTitle;
    if (title && event->type() == QEvent::MouseButtonDblClick) {
        toggleMaximised();
        return true;
    }
    if (title && event->type() == QEvent::MouseButtonPress) {
        // Dragging is refused while maximised, since moving the window would leave m_maximised and
        // the restore button out of step with its position. The press is consumed in either case.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && !m_maximised)
            BeginFormDrag(this);
        return true;
    }
    // A label has no click signal, so the release of a mouse button on it counts as the click.
    if (watched == lblShowAll && event->type() == QEvent::MouseButtonRelease) {
        lblShowAll_Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- The preview as the viewer drives it ------------------------------------

void ImagePreviewWindow::SetParent(ImagePreviewParent *parent)
{
    frmImagePreview::instance().SetParent(parent);
}

void ImagePreviewWindow::intPhotoCnt(int count)
{
    frmImagePreview::instance().intPhotoCnt(count);
}

void ImagePreviewWindow::intCurrentPhoto(int index)
{
    frmImagePreview::instance().intCurrentPhoto(index);
}

void ImagePreviewWindow::LoadImagePreview(const QString &heading, const QString &address, const QString &caption)
{
    frmImagePreview::instance().LoadImagePreview(heading, address, caption);
}

void ImagePreviewWindow::Show()
{
    // Only the preview the photo was loaded into: one closed while it loaded
    // is not brought back empty.
    frmImagePreview *preview = frmImagePreview::ifLoaded();
    if (!preview || preview->isClosed())
        return;
    // show() does nothing for a window that is already visible, so raise() is what brings it in
    // front of the viewer.
    preview->show();
    preview->raise();
}

bool ImagePreviewWindow::isShown() const
{
    // Uses ifLoaded() so that merely asking doesn't create a preview. A minimised preview still
    // counts as shown, because Qt treats it as visible.
    const frmImagePreview *preview = frmImagePreview::ifLoaded();
    return preview && preview->isVisible();
}

void ImagePreviewWindow::Unload()
{
    frmImagePreview::unload();
}
