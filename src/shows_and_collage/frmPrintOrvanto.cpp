/*
 * Shows one picture file in a modal window and turns mouse and key events on it into actions. Both
 * setFileName and the refresh link go through buildPage, which decodes the file again and sizes
 * the label inside the scroll area. A single event filter serves the link, the picture, the scroll
 * area and its viewport. Errors from building the buttons are kept in m_loadError, which showFor
 * checks before it runs the window.
 */
#include "shows_and_collage/frmPrintOrvanto.h"

#include <QFile>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

#include "album_browser/PrintOrderWindow.h"
#include "foundation/ShellHelpers.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "platform/controls/ctFrame.h"

using platform::tw;

namespace {

constexpr qint32 kLinkColour = 0x99593B;

} // namespace

frmPrintOrvanto::frmPrintOrvanto()
{
    setObjectName(QStringLiteral("frmPrintOrvanto"));
    DialogChrome::shapeWindow(this, kWidth, kHeight);

    DialogChrome::TitleBarStyle style;
    style.closeLeftTwips = 6300;
    const DialogChrome::TitleBar bar = DialogChrome::buildTitleBar(this, kWidth, 390, QStringLiteral("Print on Orvanto"), style);
    ctFrame2 = bar.frame;
    ctFrame2->setObjectName(QStringLiteral("ctFrame2"));
    lblCaption = bar.caption;
    ctButton1 = bar.close;
    // Without a close button the rest of the window is still built; the error is kept for the
    // caller to find through loadError().
    if (bar.error) {
        m_loadError = bar.error;
    } else {
        ctButton1.widget()->setObjectName(QStringLiteral("ctButton1"));
        ctButton1.setToolTip(QStringLiteral("Close"));
        ctButton1.onClick(this, [this] { close(); });
    }

    // The band starts 30 twips left of the window and is 6780 wide, so it ends exactly at kWidth:
    // -30 + 6780 = 6750. The bottom band closes the height the same way: 6750 + 660 = 7410.
    ctFrame0 = DialogChrome::band(this, QStringLiteral("ctFrame0"), -30, 390, 6780, 6375, 0xFFFFFF);
    WBPreview = new QScrollArea(ctFrame0);
    WBPreview->setObjectName(QStringLiteral("WBPreview"));
    WBPreview->setGeometry(tw(165), tw(135), tw(6420), tw(5820));
    WBPreview->setFrameShape(QFrame::NoFrame);
    // The scroll area leaves the label's size alone, so buildPage must resize it whenever the
    // picture changes.
    WBPreview->setWidgetResizable(false);
    WBPreview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    WBPreview->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    WBPreview->setContextMenuPolicy(Qt::PreventContextMenu);
    picture = new QLabel;
    picture->setObjectName(QStringLiteral("picture"));
    picture->setCursor(Qt::PointingHandCursor);
    picture->setContextMenuPolicy(Qt::PreventContextMenu);
    picture->setScaledContents(false);
    WBPreview->setWidget(picture);
    picture->installEventFilter(this);
    WBPreview->viewport()->installEventFilter(this);
    WBPreview->installEventFilter(this);

    Label2 = DialogChrome::plainLabel(ctFrame0, QStringLiteral("Label2"), QStringLiteral("Refresh Preview"),
        platform::Fonts::calibri(9), kLinkColour, 165, 6030);
    Label2->setCursor(Qt::PointingHandCursor);
    Label2->installEventFilter(this);

    fraBottom = DialogChrome::band(this, QStringLiteral("fraBottom"), 0, 6750, kWidth, 660, 0xF2F2F2, 0xFFFFFF);
    cmdPrintOrvanto = DialogChrome::placeCommandButton(fraBottom, QStringLiteral("cmdPrintOrvanto"), QStringLiteral("Order on Orvanto"), 3900,
        150, 1620, 345, m_loadError);
    cmdCancel = DialogChrome::placeCommandButton(fraBottom, QStringLiteral("cmdCancel"), QStringLiteral("Close"), 5670, 150, 900, 345, m_loadError);
    // A button that could not be made is null and stays unwired.
    if (!cmdPrintOrvanto.isNull())
        cmdPrintOrvanto.onClick(this, [this] { cmdPrintOrvanto_Click(); });
    if (!cmdCancel.isNull())
        cmdCancel.onClick(this, [this] { close(); });

    DialogChrome::centreOnScreen(this);
}

frmPrintOrvanto::~frmPrintOrvanto() = default;

void frmPrintOrvanto::setFileName(const QString &path)
{
    m_FileName = path;
    buildPage(QStringLiteral("Click to open/edit"));
}

// On a load error the window was never shown, so no close would delete it; it is deleted by hand,
// after its name and error have been logged. Otherwise exec() deletes it on return because of
// WA_DeleteOnClose, and the pointer must not be used after that call.
void frmPrintOrvanto::showFor(const QString &path)
{
    auto *window = new frmPrintOrvanto;
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (window->loadError()) {
        DialogChrome::logLoadFailure(window->objectName(), window->loadError());
        delete window;
        return;
    }
    window->setFileName(path);
    window->exec();
}

void frmPrintOrvanto::buildPage(const QString &toolTip)
{
    // Read afresh every time, so that an edit saved meanwhile shows; a file
    // that cannot be read leaves the preview empty.
    m_picture = QImage();
    QFile file(m_FileName);
    if (file.open(QIODevice::ReadOnly)) {
        QImageReader reader(&file);
        m_picture = reader.read();
    }
    // The page's height: the whole preview area (the viewport may not be laid out yet).
    const int height = WBPreview->height();
    QPixmap shown;
    if (!m_picture.isNull()) {
        // The width follows the height. At 15 twips a pixel the area is 428 by 388, so an 800 by
        // 600 picture becomes 517 wide and is scaled again, lower by the scroll bar's height, so
        // that the bar covers nothing. Both scalings start from m_picture, so the second loses no
        // detail to the first.
        shown = QPixmap::fromImage(m_picture.scaledToHeight(height, Qt::SmoothTransformation));
        // The picture fills the page's height; a wider one scrolls across.
        if (shown.width() > WBPreview->width())
            shown = QPixmap::fromImage(m_picture.scaledToHeight(
                height - WBPreview->horizontalScrollBar()->sizeHint().height(), Qt::SmoothTransformation));
    }
    picture->setPixmap(shown);
    // A null pixmap shrinks the label to nothing, so an old picture's size does not keep the
    // scroll bars alive.
    picture->resize(shown.isNull() ? QSize(0, 0) : shown.size());
    picture->setToolTip(toolTip);
}

QString frmPrintOrvanto::pictureToolTip() const
{
    return picture->toolTip();
}

void frmPrintOrvanto::preview_Click()
{
    ShellOpenFile(m_FileName);
}

void frmPrintOrvanto::Label2_Click()
{
    buildPage(QStringLiteral("Click to Open/Edit"));
}

void frmPrintOrvanto::cmdPrintOrvanto_Click()
{
    PrintOrderWindow::show(m_FileName);
}

// Ctrl with K, L, N or O is held back even with further modifiers, while the bare letters pass. F5
// and Backspace are held back with or without modifiers.
bool frmPrintOrvanto::previewKeyPasses(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers.testFlag(Qt::ControlModifier)
        && (key == Qt::Key_K || key == Qt::Key_L || key == Qt::Key_N || key == Qt::Key_O))
        return false;
    return key != Qt::Key_F5 && key != Qt::Key_Backspace;
}

bool frmPrintOrvanto::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label2) {
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            Label2_Click();
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    const bool inPreview = watched == picture || watched == WBPreview || watched == WBPreview->viewport();
    if (!inPreview)
        return QDialog::eventFilter(watched, event);
    // Returning true consumes the event. A release on the picture therefore does not travel on to
    // the viewport, where this same filter would count it again.
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        // The release that ends a double-click is no second click.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && !m_doubleClicked)
            preview_Click();
        m_doubleClicked = false;
        return true;
    // Qt sends press, release, double-click, release. The first release opens the file, and the
    // flag set here holds back the second, which then clears it.
    case QEvent::MouseButtonDblClick:
        m_doubleClicked = true;
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::ContextMenu:
        // A double-click adds nothing to its first click's edit, and the page has no menu.
        return true;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The sense is reversed: a key that may pass must return false here.
        return !previewKeyPasses(key->key(), key->modifiers());
    }
    default:
        return QDialog::eventFilter(watched, event);
    }
}
