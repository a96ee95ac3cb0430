/*
 * Builds the frameless progress window and ties the application's busy state to its lifetime. The
 * constructor lays out the title band, meter and status band, then marks the interface busy;
 * unloadSteps() undoes that once, from the close event or the destructor, whichever comes first.
 * The static setters write to storage that outlives the window and then reach the single instance,
 * so a setter can itself create the window. In parent mode "MAIN" a timer watches the connection
 * and closes the window when it is lost.
 */
#include "foundation/frmProgressBar.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include "foundation/AppState.h"
#include "foundation/DialogChrome.h"
#include "foundation/HostWindow.h"
#include "foundation/CollageSurface.h"
#include "foundation/MainWindow.h"
#include "foundation/ModalDialog.h"
#include "foundation/WindowHelpers.h"
#include "platform/DefaultInstance.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "platform/controls/ctFrame.h"
#include "platform/controls/ctMeter.h"
#include "platform/WindowSystem.h"

using platform::tw;

namespace {

using Instance = platform::DefaultInstance<frmProgressBar>;

constexpr qint32 kStatusColor = 0x99593B;
constexpr qint32 kStatusBandColor = 0xF2F2F2;

// What outlives the window.
struct Stored {
    QString caption;
    QString parentMode;
};

// The function-local static is built at first use and stays until the program ends, so the caption
// and mode can be read with no window loaded and without creating one.
Stored &stored()
{
    static Stored values;
    return values;
}

} // namespace

frmProgressBar::frmProgressBar(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmProgressBar"));
    setAttribute(Qt::WA_DeleteOnClose);
    // With the main window, the one window that has a task-bar entry.
    platform::WindowSystem::showInTaskBar(this);
    setFixedSize(tw(kWidthTwips), tw(kHeightTwips));

    fraProgressbar = new platform::ctFrame(this);
    fraProgressbar->setObjectName(QStringLiteral("fraProgressbar"));
    fraProgressbar->setGeometry(0, 0, tw(kWidthTwips), tw(kHeightTwips));

    fraPbrTitle = new platform::ctFrame(fraProgressbar);
    fraPbrTitle->setObjectName(QStringLiteral("fraPbrTitle"));
    fraPbrTitle->setShade(
        DialogChrome::TitleBarColor, DialogChrome::TitleBarColorTo, platform::ctFrame::Vertical);
    fraPbrTitle->setGeometry(0, 0, tw(kWidthTwips), tw(390));

    lblUpdateCaption = DialogChrome::plainLabel(fraPbrTitle, QStringLiteral("lblUpdateCaption"),
        QStringLiteral("Progress..."), platform::Fonts::calibri(9.75, true), 0xFFFFFF, 120, 90);
    DialogChrome::dragWindowOnPress(this, fraPbrTitle);
    DialogChrome::dragWindowOnPress(this, lblUpdateCaption);

    ctFrame0 = new platform::ctFrame(fraProgressbar);
    ctFrame0->setObjectName(QStringLiteral("ctFrame(0)"));
    // The band ends at 390 + 660 = 1050 twips while the next one starts at 1035. ctFrame1 is
    // created later, so it lies on top in the 15 twips they share.
    ctFrame0->setGeometry(0, tw(390), tw(kWidthTwips), tw(660));

    pbr1 = new platform::ctMeter(ctFrame0);
    pbr1->setObjectName(QStringLiteral("pbr1"));
    pbr1->setGeometry(tw(150), tw(165), tw(5880), tw(330));

    ctFrame1 = new platform::ctFrame(fraProgressbar);
    ctFrame1->setObjectName(QStringLiteral("ctFrame(1)"));
    ctFrame1->setShade(kStatusBandColor, 0xFFFFFF, platform::ctFrame::Vertical);
    ctFrame1->setGeometry(0, tw(1035), tw(kWidthTwips), tw(675));

    // Callers set the status line's text directly, so the label cannot size
    // itself on each change: it spans the band's width and height instead,
    // wrapping downwards from its place, which shows the same.
    lblPbrCaption = DialogChrome::plainLabel(ctFrame1, QStringLiteral("lblPbrCaption"),
        QStringLiteral("Please wait..."), platform::Fonts::calibri(9.75), kStatusColor, 165, 210);
    lblPbrCaption->setWordWrap(true);
    lblPbrCaption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblPbrCaption->setGeometry(tw(165), tw(210), tw(4875), tw(675 - 210));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kWatchdogInterval);
    connect(Timer1, &QTimer::timeout, this, &frmProgressBar::Timer1_Timer);

    // Load: the interface is busy from here until the window closes.
    CenterForm(this);
    // The busy state starts with construction, not with Show(): a call that merely reaches
    // instance() already sets it, and it holds until unloadSteps() runs.
    SetModalDialogOpen(true);
    blnBusy = true;
    setWindowIcon(HostWindow::windowIcon());
    setWindowTitle(QStringLiteral("Ravo Lumora Deru - Vare - Orvanto"));
    MakeWindowTopmost(this);
}

frmProgressBar::~frmProgressBar()
{
    // Covers a window destroyed without a close event; after a normal close the m_unloaded guard
    // makes this call do nothing.
    unloadSteps();
}

frmProgressBar &frmProgressBar::instance()
{
    // With WA_DeleteOnClose a closed window is deleted only later, from the event loop. Until then
    // the object still exists with m_unloaded set, so it is dropped here rather than handed out
    // again.
    if (frmProgressBar *window = Instance::ifLoaded(); window && window->m_unloaded)
        Instance::unload();
    return Instance::get();
}

bool frmProgressBar::isLoaded()
{
    const frmProgressBar *window = Instance::ifLoaded();
    return window && !window->m_unloaded;
}

void frmProgressBar::Unload()
{
    Instance::unload();
}

QString frmProgressBar::ProgressBarCaption()
{
    return stored().caption;
}

void frmProgressBar::setProgressBarCaption(const QString &caption)
{
    stored().caption = caption;
    QLabel *label = instance().lblUpdateCaption;
    label->setText(caption);
    // No layout manages this label, so it has to be resized by hand or a longer caption would be
    // cut off.
    label->adjustSize();
}

QString frmProgressBar::strParentForm()
{
    return stored().parentMode;
}

void frmProgressBar::setStrParentForm(const QString &mode)
{
    stored().parentMode = mode;
    // The comparison is exact and case-sensitive. Other modes neither create the window nor stop a
    // running timer, but Timer1_Timer() checks the stored mode at each tick and then does nothing.
    if (mode == QLatin1String("MAIN"))
        instance().Timer1->start();
}

void frmProgressBar::Show(QWidget *owner)
{
    if (owner && parentWidget() != owner) {
        // Changing the parent hides the widget and moves it, and the window flags must be passed
        // on to keep it a frameless window. The position is therefore saved and restored, and
        // show() has to come last.
        const QPoint place = pos();
        setParent(owner, windowFlags());
        move(place);
    }
    show();
}

void frmProgressBar::closeEvent(QCloseEvent *event)
{
    event->accept();
    // Releases the busy state at once instead of waiting for the deferred deletion.
    unloadSteps();
}

void frmProgressBar::Timer1_Timer()
{
    // Only an online collage that lost the connection is abandoned.
    if (stored().parentMode != QLatin1String("MAIN") || blnLocalActivity || blnOnline)
        return;
    // Stopped first so that no further tick can start this sequence again while it runs.
    Timer1->stop();
    // The calls below reach other windows; should one of them destroy this window, the pointer
    // turns null and close() is skipped.
    const QPointer<frmProgressBar> self(this);
    if (MainWindow *main = MainWindow::instance())
        main->setFormEnabled(true);
    blnProcessOn = false;
    if (CollageSurface *collage = CollageSurface::instance()) {
        collage->setTimer2Enabled(false);
        collage->RemoveAllControls();
    }
    if (self)
        close();
}

void frmProgressBar::unloadSteps()
{
    if (m_unloaded)
        return;
    // Set before the rest so the steps run once per window. A second run, from the destructor of a
    // window already closed, could otherwise clear the busy flags that other code has set since.
    m_unloaded = true;
    Timer1->stop();
    blnBusy = false;
    blnProcessOn = false;
    SetModalDialogOpen(false);
}
