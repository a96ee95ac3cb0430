/*
 * Holds the surface on which a photo collage is put together and turns the finished surface into
 * files and outputs. Photos come one at a time: Timer2 starts a load for the current cell, the
 * loader's signal draws the photo into that cell, and nextCell moves the index on and calls the
 * maker again. SaveImage then paints canvas, caption, cells and logo into one image, writes a
 * bitmap per chosen output and runs the outputs on JPEG copies. m_collageRunning ties the steps
 * together: cell 1 sets it, RemoveAllControls clears it, and the loader's handlers do nothing
 * without it.
 */
#include "shows_and_collage/frmLoadCollage.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QPainter>

#include "album_browser/ShareDialog.h"
#include "foundation/AppState.h"
#include "foundation/FoundationWindows.h"
#include "foundation/ImageHelpers.h"
#include "foundation/ModalDialog.h"
#include "foundation/ShellHelpers.h"
#include "foundation/TimeStamp.h"
#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/Settings.h"
#include "platform/Wallpaper.h"
#include "shell/CollagePalettes.h"
#include "shows_and_collage/CollageCallers.h"
#include "shows_and_collage/CollageGeometry.h"
#include "shows_and_collage/KalidoTrayShow.h"
#include "shows_and_collage/clsCollageMaker.h"
#include "shows_and_collage/frmPrintOrvanto.h"

using CollageGeometry::pixels;

namespace {

// The installed surface, not owned here. A surface clears it on destruction only if it is still
// the installed one.
frmLoadCollage *current = nullptr;

constexpr int LoaderInterval = 500; // ms
// The desktop's window colour, in which the branding line is written.
constexpr qint32 SystemWindowColour = qint32(0x80000005u);

QColor colour(qint32 value)
{
    return platform::Colors::toQColor(value, Qt::black);
}

} // namespace

// The empty Outputs at the end fill in the real wallpaper and print preview calls, so both can be
// called without a test.
frmLoadCollage::frmLoadCollage()
{
    Timer2.setInterval(LoaderInterval);
    connect(&Timer2, &QTimer::timeout, this, &frmLoadCollage::Timer2_Timer);
    connect(&ctCollageLoader, &ctCollage::PictureLoaded, this, &frmLoadCollage::ctCollage_PictureLoaded);
    connect(&ctCollageLoader, &ctCollage::LoadFailed, this, &frmLoadCollage::ctCollage_LoadFailed);
    setOutputs({});
}

frmLoadCollage::~frmLoadCollage()
{
    if (current == this)
        current = nullptr;
}

frmLoadCollage *frmLoadCollage::instance()
{
    return current;
}

void frmLoadCollage::install(frmLoadCollage *surface)
{
    current = surface;
}

// Replaces all outputs at once. A missing wallpaper or print function gets its default, while
// bitmapWritten may stay empty and is tested where it is used.
void frmLoadCollage::setOutputs(const Outputs &outputs)
{
    m_outputs = outputs;
    if (!m_outputs.setWallpaper)
        m_outputs.setWallpaper = [](const QString &path) { return platform::Wallpaper::set(path); };
    if (!m_outputs.printPreview)
        m_outputs.printPreview = [](const QString &path) { frmPrintOrvanto::showFor(path); };
}

QString frmLoadCollage::brandingText() const
{
    return QStringLiteral("Created by Ravo Lumora - Get it from ")
        + platform::Settings::value(QStringLiteral("Maker/HomePage"));
}

// The height of one line of the 24-point caption font, turned from pixels into twips to suit the
// layout.
int frmLoadCollage::lblCollageMsgHeight()
{
    return QFontMetrics(platform::Fonts::calibri(24)).height() * CollageGeometry::TwipsPerPixel;
}

// Only index 1 sets the running flag, so setting a later index cannot revive a collage that
// RemoveAllControls has ended.
void frmLoadCollage::CurrentImage(qint32 index)
{
    m_CurrentImage = index;
    // A collage starts at cell 1; from then on a picture belongs to it.
    if (index == 1)
        m_collageRunning = true;
}

void frmLoadCollage::GetLocalPhotos(QFileDialog &comDlg)
{
    // The tray's local-photo slideshow.
    KalidoTrayShow::GetLocalPhotos(comDlg);
}

void frmLoadCollage::setTimer2Enabled(bool enabled)
{
    if (enabled)
        Timer2.start();
    else
        Timer2.stop();
}

void frmLoadCollage::loadCell(const QRect &twips, qint32 backColor)
{
    Cell cell;
    cell.rect = twips;
    cell.backColor = backColor;
    m_cells.append(cell);
}

// Cell numbers start at 1, the list at 0: number 3 is m_cells[2]. Returns null for a number
// outside the list, which callers have to expect.
frmLoadCollage::Cell *frmLoadCollage::currentCell()
{
    if (m_CurrentImage < 1 || m_CurrentImage > m_cells.size())
        return nullptr;
    return &m_cells[m_CurrentImage - 1];
}

// Uses the same test as DrawFinalImage, so the count is the number of photo cells that appear in
// the picture.
int frmLoadCollage::drawnCells() const
{
    int drawn = 0;
    for (const Cell &cell : m_cells) {
        if (cell.visible && !cell.picture.isNull())
            ++drawn;
    }
    return drawn;
}

// Runs once per start, as it stops the timer first. The previous photo is removed before the next
// one is asked for.
void frmLoadCollage::Timer2_Timer()
{
    Timer2.stop();
    ctCollageLoader.remove(1);
    if (!m_maker)
        return;
    ctCollageLoader.setLocalFiles(m_maker->localPhotos());
    const Cell *cell = currentCell();
    // Passes the cell's size in pixels, or an empty size when the index has no cell.
    ctCollageLoader.load(m_maker->PhotoURL(), cell ? pixels(cell->rect).size() : QSize());
}

// Picks the colour behind a photo and needs m_maker to be set. A quick upload of up to 3 photos
// uses one dark grey, and from 4 on the classic palette. Otherwise a multicolour collage takes its
// theme's palette, and a plain one, or a theme without a palette, the chosen photo-back colour.
qint32 frmLoadCollage::cellColour()
{
    CollageGeometry::PalettePosition position{intCollageColorIndex, blnCollageColorCountDown, intCollageColorDownIndex};
    const qint32 count = m_maker->PhotoInCollageCount();
    if (m_maker->CollageQuickUpload()) {
        if (count <= 3)
            return 0x404040;
        return CollageGeometry::colourValue(CollagePalettes.strClassicColors.value(position.next(count)));
    }
    if (m_maker->PhotoBackMultiColor()) {
        const int entry = position.next(count);
        const QStringList *palette = CollagePalettes.byTheme(m_maker->PhotoMultiColorTheme());
        if (!palette)
            return m_maker->photoBackColor();
        return CollageGeometry::colourValue(palette->value(entry));
    }
    return m_maker->photoBackColor();
}

void frmLoadCollage::ctCollage_PictureLoaded(int index)
{
    // A picture of a collage that was given up (abandoned, or its surface taken down) is not drawn.
    if (!m_maker || !m_collageRunning || m_maker->Cancel())
        return;
    const ctCollage::Picture picture = ctCollageLoader.picture(index);
    // With no cell for the index the photo is dropped, but the collage still moves on.
    if (Cell *cell = currentCell()) {
        cell->visible = true;
        const QRect inCell = pixels(cell->rect);
        // The fit is worked out in twips, from the cell's own units, and turned into pixels only
        // for drawing.
        const CollageGeometry::Fit fit
            = CollageGeometry::fitPhoto(picture.width, picture.height, cell->rect.width(), cell->rect.height());
        // At least 1 x 1, because a QImage with a zero side is null and cannot be painted on.
        QImage composed(inCell.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        composed.fill(colour(cellColour()));
        // Without a usable picture the cell still shows, filled with its back colour. The painter
        // ends with this block, before the image is handed to the cell.
        if (picture.hasHandle() && fit.width > 0 && fit.height > 0) {
            QPainter painter(&composed);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(
                QRect(pixels(fit.left), pixels(fit.top), pixels(fit.width), pixels(fit.height)), picture.image);
        }
        cell->picture = composed;
    }
    // The loader keeps only the last photo; this one is drawn.
    ctCollageLoader.remove(index);
    nextCell();
}

void frmLoadCollage::ctCollage_LoadFailed()
{
    // A photo that could not be had leaves its cell hidden; the collage goes on.
    if (!m_maker || !m_collageRunning || m_maker->Cancel())
        return;
    nextCell();
}

// Handling events here lets a cancel or a teardown run between two photos, so the running flag is
// tested again afterwards. The index moves on before the maker is called.
void frmLoadCollage::nextCell()
{
    QCoreApplication::processEvents();
    if (!m_collageRunning)
        return;
    ++m_CurrentImage;
    m_maker->LoadImages();
}

// Ends the collage: loaded photos and cells go, late loader signals are ignored from now on, and
// the calling window is enabled again. The screen caller has no window to give back, and the album
// browser is enabled through its own call.
void frmLoadCollage::RemoveAllControls()
{
    ctCollageLoader.clear();
    m_cells.clear();
    m_collageRunning = false;
    FoundationWindows::instance().closeBusyWindow();
    if (!m_maker)
        return;
    const qint32 caller = m_maker->CallerForm();
    if (caller == clsCollageMaker::CallerScreen)
        return;
    if (caller != clsCollageMaker::CallerAlbumBrowser)
        CollageCallers::enableAndFocus(m_maker->parentForm());
    else
        CollageCallers::albumBrowserEnableDisable(true);
}

void frmLoadCollage::restoreSurface(qint32 photoBackColor, qint32 canvasColor)
{
    cellTemplateBackColor = photoBackColor;
    picContBackColor = canvasColor;
    pbTempBackColor = photoBackColor;
    pbReDrawBackColor = photoBackColor;
}

// Paints the bottom layer and covers whatever dst held, so it has to run before anything else is
// drawn on the image.
void frmLoadCollage::CaptureControlImage(QImage &dst) const
{
    // The canvas draws itself: its colour, then the branding line, centred
    // across the canvas in the desktop's window colour.
    dst.fill(colour(picContBackColor));
    QPainter painter(&dst);
    const QFont font = platform::Fonts::calibri(8.25);
    painter.setFont(font);
    painter.setPen(platform::Colors::toQColor(SystemWindowColour, Qt::white));
    const int height = QFontMetrics(font).height();
    painter.drawText(QRect(pixels(lblBrandingLeft), pixels(lblBrandingTop), pixels(lblBrandingWidth), height),
        Qt::AlignHCenter | Qt::AlignTop, brandingText());
}

// Paints from the bottom up: canvas and branding line, caption picture, cells, logo. The screen
// caller gets neither caption nor logo, and blnNoLogo leaves out the logo alone. Without a maker
// the caller counts as 0 and the borders are light grey.
QImage frmLoadCollage::DrawFinalImage(bool blnNoLogo) const
{
    const qint32 caller = m_maker ? m_maker->CallerForm() : 0;
    QImage target(QSize(pixels(picContWidth), pixels(picContHeight)).expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    CaptureControlImage(target);
    QPainter painter(&target);
    if (caller != clsCollageMaker::CallerScreen && !pbCollageText.isNull())
        painter.drawImage(QPoint(pixels(CollageGeometry::Margin), pixels(lblCollageMsgTop)), pbCollageText);
    QPen outline(colour(m_maker ? m_maker->borderColor() : 0xC0C0C0));
    // Width 0 is Qt's cosmetic pen, one pixel wide at any scale.
    outline.setWidth(0);
    // From the last cell to the first, so that where neighbours overlap the lower index lies on top.
    for (qsizetype i = m_cells.size() - 1; i >= 0; --i) {
        const Cell &cell = m_cells.at(i);
        if (!cell.visible || cell.picture.isNull())
            continue;
        const QRect place = pixels(cell.rect);
        painter.drawImage(place.topLeft(), cell.picture);
        painter.setPen(outline);
        painter.setBrush(Qt::NoBrush);
        // Qt draws a one-pixel outline one pixel past the rectangle's size, so the left and top
        // edges lie on the photo and the right and bottom edges just outside it.
        painter.drawRect(place);
    }
    if (!blnNoLogo && caller != clsCollageMaker::CallerScreen && !pbLogo.isNull())
        painter.drawImage(QPoint(pixels(CollageGeometry::Margin), pixels(lblBrandingTop)), pbLogo);
    return target;
}

void frmLoadCollage::SendCollageToOutlook(const QString &path)
{
    Q_UNUSED(path);
}

// Works in a fixed order: name the files, draw and save the bitmaps, reset the colours, then run
// the outputs. All drawing has to be done before the outputs start, because the wallpaper step
// already clears the cells. An empty path stands for an output that was not chosen.
void frmLoadCollage::SaveImage(const QString &sFilename)
{
    if (!m_maker)
        return;
    clsCollageMaker &maker = *m_maker;
    FoundationWindows &windows = FoundationWindows::instance();
    windows.closeBusyWindow();
    windows.showBusyWindow(QStringLiteral("Busy"));
    QCoreApplication::processEvents();

    // The bitmaps of the chosen outputs, in the order the outputs are named.
    QString facebookFile;
    QString desktopFile;
    QString wallpaperFile;
    QString printFile;
    QString mailFile;
    if (maker.isUploadFacebook())
        facebookFile = strResourcePath + QStringLiteral("FacebookUpload.BMP");
    if (maker.isSaveToDesktop()) {
        const QString desktop = GetSpecialFolderPath(CSIDL_DESKTOPDIRECTORY);
        // No Desktop folder: that output has no file and is skipped.
        if (!desktop.isEmpty())
            desktopFile = desktop + QStringLiteral("/Ravo -") + TimeStamp() + QStringLiteral(".bmp");
    }
    if (maker.isSetWallpaper())
        wallpaperFile = strResourcePath + QStringLiteral("WallPaper.BMP");
    if (maker.isPrintOnOrvanto())
        printFile = strResourcePath + QStringLiteral("Orvanto.BMP");
    if (maker.isSendMSOutlook())
        mailFile = strResourcePath + QStringLiteral("MSOutlook.BMP");

    // The bitmaps saved in this run. Most outputs use a fixed file name, so a file left by an
    // earlier run could exist even though this save failed; the set tells the two apart.
    QSet<QString> written;
    const auto save = [this, &written](const QImage &image, const QString &path) {
        if (path.isEmpty() || !image.save(path, "BMP"))
            return;
        written.insert(path);
        if (m_outputs.bitmapWritten)
            m_outputs.bitmapWritten(path, image);
    };

    // Fetched on first need and kept for later saves; with no supplier the picture simply has no
    // logo.
    if (pbLogo.isNull() && m_logo)
        pbLogo = m_logo();
    // Drawn once and shared by the outputs that carry the logo; the wallpaper gets a drawing of
    // its own below.
    const QImage full = DrawFinalImage(false);
    if (!facebookFile.isEmpty()) {
        ShellDeleteFile(facebookFile, false);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    save(full, facebookFile);
    save(full, desktopFile);
    save(full, mailFile);
    save(full, printFile);
    if (!wallpaperFile.isEmpty()) {
        const QImage noLogo = DrawFinalImage(true);
        ShellDeleteFile(wallpaperFile, false);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        save(noLogo, wallpaperFile);
    }
    if (maker.CallerForm() == clsCollageMaker::CallerScreen && !sFilename.isEmpty())
        full.save(sFilename, "BMP");

    // Has to follow the last drawing, since it replaces the canvas colour that CaptureControlImage
    // paints with.
    restoreSurface(maker.photoBackColor(), maker.canvasColor());

    // Each output runs on its JPEG; one whose bitmap was not written is skipped.
    const auto jpeg = [&written](const QString &bitmap) -> QString {
        if (bitmap.isEmpty() || !written.contains(bitmap))
            return QString();
        return ConvertImageToJpeg(bitmap, true);
    };
    if (!wallpaperFile.isEmpty()) {
        const QString picture = jpeg(wallpaperFile);
        if (!picture.isEmpty())
            m_outputs.setWallpaper(picture);
        // Runs even if the wallpaper could not be made. The outputs below need only the files, not
        // the cells.
        RemoveAllControls();
    }
    if (!printFile.isEmpty()) {
        const QString picture = jpeg(printFile);
        if (!picture.isEmpty()) {
            // The modal flag is raised around the preview and lowered once it returns; the share
            // dialog below is bracketed in the same way.
            SetModalDialogOpen(true);
            windows.closeBusyWindow();
            m_outputs.printPreview(picture);
            SetModalDialogOpen(false);
        }
    }
    if (!facebookFile.isEmpty()) {
        const QString picture = jpeg(facebookFile);
        if (!picture.isEmpty()) {
            ShareRequest request;
            request.GameFormat = QStringLiteral("COLLAGE");
            request.FileName = picture;
            request.oFacebook = m_facebook ? m_facebook() : nullptr;
            SetModalDialogOpen(true);
            windows.closeBusyWindow();
            ShareDialog::show(request);
            SetModalDialogOpen(false);
        }
    }
    if (!desktopFile.isEmpty()) {
        const QString picture = jpeg(desktopFile);
        if (!picture.isEmpty())
            ShellOpenFile(picture);
    }
    if (!mailFile.isEmpty()) {
        const QString picture = jpeg(mailFile);
        if (!picture.isEmpty()) {
            windows.closeBusyWindow();
            SendCollageToOutlook(picture);
        }
    }

    lblCollageMsgCaption.clear();
    // Reached whatever outputs were chosen, so this is a second call after a wallpaper, when the
    // cells are already gone.
    RemoveAllControls();
    // Covers the screen caller too, for which RemoveAllControls returns before it enables any
    // window.
    CollageCallers::mainFormEnabled(true);
}
