/*
 * Runs the program's hidden host window, which owns the tray icon and its menu, the shared small
 * pictures and the timer for the internet check. instance() creates the single object, records it
 * in g_instance and then runs Form_Load, which may refresh the friends lists and fills the
 * shuffled colour palettes. Tray events pass through the click handlers to the menu or straight to
 * restoreMainWindow. The internet check stops its own timer, compares blnOnline with the state it
 * last announced, and restarts the timer at the end.
 */
#include "shell/frmLoad.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>

#include "foundation/AppState.h"
#include "foundation/FoundationWindows.h"
#include "foundation/ModalDialog.h"
#include "foundation/WindowHelpers.h"
#include "foundation/clsToolsOptions.h"
#include "foundation/frmProgressBar.h"
#include "foundation/modMessages.h"
#include "platform/EndProgram.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "platform/controls/ctDropMenu.h"
#include "platform/controls/ctMeter.h"
#include "shell/CollagePalettes.h"
#include "shell/FacebookClient.h"
#include "shell/HostCollage.h"
#include "shell/ProgramRandom.h"
#include "shell/ShellIcons.h"
#include "shell/frmMain.h"
#include "shell/modGeneric.h"

using platform::tw;

namespace {

// Null until the constructor has returned and null again once the destructor has run. Constructor
// code must not call instance(), which would then build a second window.
frmLoad *g_instance = nullptr;

// A colour held as decimal text: 16777215 is 0xFFFFFF, white.
const QString ButtonColourText = QStringLiteral("16777215");
const QString ExitQuestion
    = QStringLiteral("Don't you want to continue to Dance with Photos? Sure you want to Exit? ");

constexpr qint16 CustomText = 999;
// The Windows message box flags for Yes and No buttons, 4, and for the question icon, 32, giving
// 36. The answer is compared with IDYES.
constexpr qint16 YesNoQuestion = 4 + 32;
constexpr qint32 StatusColour = 0x99593B;

// The palettes as they are filled, before the shuffle.
const QStringList ClassicColors = {QStringLiteral("&H00E2A11B&"), QStringLiteral("&H001793DE&"),
    QStringLiteral("&H00B871E6&"), QStringLiteral("&H0032B296&"), QStringLiteral("&H005E156E&"),
    QStringLiteral("&H00B95958&"), QStringLiteral("&H00344DD5&"), QStringLiteral("&H00884803&")};
// The entries are Visual Basic hex colours in blue, green, red order: &H00C1DDB4& has blue C1,
// green DD and red B4. Reading them as red first would swap two channels.
const QStringList PastelColors = {QStringLiteral("&H00C1DDB4&"), QStringLiteral("&H00C2EFE6&"),
    QStringLiteral("&H00FAE1AB&"), QStringLiteral("&H00ECCDAD&"), QStringLiteral("&H00D8B9DE&"),
    QStringLiteral("&H00D9C2F8&"), QStringLiteral("&H00A8BEFB&"), QStringLiteral("&H00B9E4FF&")};
const QStringList CoolColors = {QStringLiteral("&H00AA5F63&"), QStringLiteral("&H00BD7A57&"),
    QStringLiteral("&H00D19543&"), QStringLiteral("&H00E6B012&"), QStringLiteral("&H007BB944&"),
    QStringLiteral("&H0079C887&"), QStringLiteral("&H0075D9BB&"), QStringLiteral("&H0070EAEB&")};
const QStringList WarmColors = {QStringLiteral("&H00AA638D&"), QStringLiteral("&H00AB6EDA&"),
    QStringLiteral("&H006D70F2&"), QStringLiteral("&H005270F3&"), QStringLiteral("&H005A95F7&"),
    QStringLiteral("&H0063BBFC&"), QStringLiteral("&H0069DFFF&"), QStringLiteral("&H006CF5FF&")};
const QStringList EarthColors = {QStringLiteral("&H008A9358&"), QStringLiteral("&H006F68B8&"),
    QStringLiteral("&H0096818D&"), QStringLiteral("&H00A38ECA&"), QStringLiteral("&H0089A9B9&"),
    QStringLiteral("&H00B49F87&"), QStringLiteral("&H00885F69&"), QStringLiteral("&H0065B4E4&")};
const QStringList VividColors = {QStringLiteral("&H00216FF3&"), QStringLiteral("&H00BC7200&"),
    QStringLiteral("&H0050A600&"), QStringLiteral("&H008C0BD7&"), QStringLiteral("&H00E3A000&"),
    QStringLiteral("&H002FD7BF&"), QStringLiteral("&H0000DDFF&"), QStringLiteral("&H003A1AED&")};

// Calls draw with 1 to count and stores picture n at index n - 1, which is why the two accessors
// subtract one. All the pictures are drawn at once, not on demand.
QList<QPixmap> pictureList(QImage (*draw)(int), int count)
{
    QList<QPixmap> list;
    for (int number = 1; number <= count; ++number)
        list << QPixmap::fromImage(draw(number));
    return list;
}

} // namespace

frmLoad::frmLoad()
{
    setObjectName(QStringLiteral("frmLoad"));
    setWindowTitle(QStringLiteral("Form1"));
    // Out of the task bar, and never given the focus when shown.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Shown (it counts as loaded and keeps its place) but never mapped: some
    // window managers pull a window at a negative position back on screen.
    setAttribute(Qt::WA_DontShowOnScreen);
    setFixedSize(tw(kWidth), tw(kHeight));
    move(tw(kLeft), 0);
    // The disabled state passes to child widgets as well, so nothing inside this window takes
    // input.
    setEnabled(false);

    m_icon = QIcon(QPixmap::fromImage(ShellIcons::applicationIcon()));
    setWindowIcon(m_icon);
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(QPixmap::fromImage(ShellIcons::applicationIcon()));
    Picture1->adjustSize();
    Picture1->hide();

    picLoading = new QLabel(this);
    picLoading->setObjectName(QStringLiteral("picLoading"));
    auto *animation
        = new QMovie(strResourcePath + QStringLiteral("Images/Loading.gif"), QByteArray(), picLoading);
    picLoading->setMovie(animation);
    // Loads the first frame so that adjustSize has a picture to measure; the movie is not started
    // here.
    animation->jumpToFrame(0);
    picLoading->adjustSize();
    picLoading->hide();

    m_details = pictureList(ShellIcons::detailsPicture, 8);
    m_bottomBar = pictureList(ShellIcons::bottomBarPicture, 7);

    // Set up but left stopped. In this code the first start comes at the end of
    // CheckInternetConnection, so that has to be called once to set the cycle going.
    Timer1 = new QTimer(this);
    Timer1->setInterval(kCheckInterval);
    connect(Timer1, &QTimer::timeout, this, &frmLoad::Timer1_Timer);

    // The menu is a window of its own: it must not share the host's disabled state.
    mnuSystrayMenu = new platform::ctDropMenu(nullptr);
    mnuSystrayMenu->setObjectName(QStringLiteral("mnuSystrayMenu"));
    connect(mnuSystrayMenu, &platform::ctDropMenu::ItemClick, this, &frmLoad::mnuSystrayMenu_ItemClick);

    ctTray1 = new QSystemTrayIcon(m_icon, this);
    ctTray1->setObjectName(QStringLiteral("ctTray1"));
    ctTray1->setToolTip(QStringLiteral("Ravo Lumora Deru - Vare - Orvanto"));
    // Translates Qt's reasons into Visual Basic's mouse button numbers: left 1, right 2, middle 4.
    // A double click has a handler of its own, and other reasons are ignored.
    connect(ctTray1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        switch (reason) {
        case QSystemTrayIcon::Context:
            ctTray1_Click(2);
            break;
        case QSystemTrayIcon::Trigger:
            ctTray1_Click(1);
            break;
        case QSystemTrayIcon::MiddleClick:
            ctTray1_Click(4);
            break;
        case QSystemTrayIcon::DoubleClick:
            ctTray1_DblClick();
            break;
        default:
            break;
        }
    });
    if (QSystemTrayIcon::isSystemTrayAvailable())
        ctTray1->show();
}

// Clearing g_instance lets the next instance() call build a new window instead of returning a
// dangling one. The menu was created without a parent, so Qt would not delete it along with this
// window.
frmLoad::~frmLoad()
{
    if (g_instance == this)
        g_instance = nullptr;
    delete mnuSystrayMenu;
}

// A call made while Form_Load is still running returns the same object, whose palettes may not be
// filled yet.
frmLoad &frmLoad::instance()
{
    if (!g_instance) {
        // Known before the load runs, so that a window the load opens finds
        // the host window (for its icon) instead of loading a second one.
        g_instance = new frmLoad;
        g_instance->Form_Load();
    }
    return *g_instance;
}

bool frmLoad::isLoaded()
{
    return g_instance != nullptr;
}

frmLoad *frmLoad::ifLoaded()
{
    return g_instance;
}

// Does nothing when no window is loaded, since deleting null is harmless; otherwise the destructor
// resets g_instance.
void frmLoad::Unload()
{
    delete g_instance;
}

void frmLoad::showOffScreen()
{
    move(tw(kLeft), 0);
    show();
}

// Numbers run from 1 to 8. Anything else, such as 0 or 9, yields a null pixmap because value()
// checks the range.
QPixmap frmLoad::imgDetails1(int number) const
{
    return m_details.value(number - 1);
}

// Numbers run from 1 to 7, with a null pixmap outside that range.
QPixmap frmLoad::imgBottomBar1(int number) const
{
    return m_bottomBar.value(number - 1);
}

void frmLoad::Form_Load()
{
    showOffScreen();
    if (HostCollage *collage = HostCollage::instance())
        collage->CurrentImage(-1);
    strBtnBackColor = ButtonColourText;
    strBtnBackColorTo = ButtonColourText;
    strBtnMaskColor = ButtonColourText;

    const platform::RecordSet options = clsToolsOptions().rsToolsOptionsDetails();
    // The order of the tests matters: objFacebook is checked for null before it is called, and
    // when offline it is not asked at all. If any test fails, the refresh is skipped and loading
    // goes on with the palettes.
    if (blnOnline && objFacebook && objFacebook->IsAuthoriseUserExist()) {
        FoundationWindows::instance().closeBusyWindow();
        // blnOnline is shared state and is read again after the calls above; if it has turned
        // false since the first test, the program ends here.
        if (!blnOnline)
            platform::EndProgram(0);
        if (options.boolean(QStringLiteral("StartupBool"))) {
            blnPromptCancel = false;
            strOwnerFilter = QStringLiteral("Friends");
            frmProgressBar &progress = frmProgressBar::instance();
            // The range of 0 to 100 is in place before the value, so the starting 5 shows as a
            // small first step.
            progress.pbr1->setMaxValue(100);
            progress.pbr1->setMinValue(0);
            progress.pbr1->setValue(5);
            progress.lblPbrCaption->setText(QStringLiteral("Updating Friends/Pages..."));
            frmProgressBar::setProgressBarCaption(
                QStringLiteral("Updating Friends/Pages - Please do be patient."));
            progress.Show();
            // Gives the progress window a chance to paint before the refresh begins.
            QCoreApplication::processEvents();
            objFacebook->objCallerForm(&progress);
            // The stored friends and pages are not deleted first: the client
            // replaces them once the new lists have arrived, so a refresh that
            // fails or is cancelled loses nothing.
            objFacebook->GetFBUserDetailsNew(false, true);
            // The progress reference taken above must not be used after this call.
            frmProgressBar::Unload();
        }
    }

    intCollageColorIndex = 0;
    // Pairs each shared palette with its constant source, so a further palette needs just one more
    // row here.
    const struct {
        QStringList *palette;
        const QStringList &colours;
    } palettes[] = {
        {&CollagePalettes.strClassicColors, ClassicColors},
        {&CollagePalettes.strPastelColors, PastelColors},
        {&CollagePalettes.strCoolColors, CoolColors},
        {&CollagePalettes.strWarmColors, WarmColors},
        {&CollagePalettes.strEarthColors, EarthColors},
        {&CollagePalettes.strVividColors, VividColors},
    };
    // Each palette is refilled before it is shuffled, so every load starts from the listed order.
    // Qt's copy on write means the shuffle changes the shared palette and leaves the constant list
    // alone.
    for (const auto &entry : palettes) {
        *entry.palette = entry.colours;
        ProgramRandom::ArrayShuffle(*entry.palette);
    }
}

// ---- Tray ---------------------------------------------------------------------------

bool frmLoad::interfaceHeld()
{
    // A tray icon is not a widget, so a modal dialog does not block it as it blocks the other
    // windows. This test stands in for that, and also covers work that is under way without a
    // dialog.
    return blnBusy || IsModalDialogOpen();
}

// Just the right button, 2, goes further. A single left click does nothing, so one that comes
// ahead of a double click has no effect. The menu is rebuilt each time before it opens.
void frmLoad::ctTray1_Click(int button)
{
    if (interfaceHeld() || button != 2)
        return;
    BuildTrayMenu();
    mnuSystrayMenu->PopupMenu();
}

void frmLoad::ctTray1_DblClick()
{
    if (interfaceHeld())
        return;
    restoreMainWindow();
}

void frmLoad::BuildTrayMenu()
{
    // The common look empties the menu too; the tray menu only adds its font.
    ApplyDropMenuStyle(*mnuSystrayMenu);
    // Set after the common style, so that the style cannot replace it.
    mnuSystrayMenu->setFont(platform::Fonts::calibri(10));
    const QString items[] = {LaunchItem, LocalPhotosItem, ExitItem};
    qint64 data = 1;
    // The items get data 1, 2 and 3 in the order listed. The click handler goes by the item's
    // text, so reordering the list changes the numbers but not what an item does.
    for (const QString &text : items) {
        const int index = mnuSystrayMenu->AddItem(text, 0, true);
        mnuSystrayMenu->setItemData(index, data++);
    }
}

// Finds the action by comparing the item's text with the constants used to build the menu, so both
// places must keep using the same ones. A text that matches none is ignored.
void frmLoad::mnuSystrayMenu_ItemClick(int item)
{
    const QString text = mnuSystrayMenu->ItemText(item);
    if (text == LaunchItem) {
        restoreMainWindow();
    } else if (text == ExitItem) {
        // A local copy is passed, so strAppTitle stays as it is whatever the call does with its
        // argument.
        QString title = strAppTitle;
        if (FoundationWindows::instance().funcMessageDisplay(CustomText, YesNoQuestion, title, ExitQuestion)
            == IDYES)
            platform::EndProgram(0);
    } else if (text == LocalPhotosItem) {
        // Uses ifLoaded so that this choice does not create a main window. If the collage, the
        // main window or its file dialog is absent, the choice has no effect.
        HostCollage *collage = HostCollage::instance();
        frmMain *main = frmMain::ifLoaded();
        if (collage && main && main->CommonDialog1)
            collage->GetLocalPhotos(*main->CommonDialog1);
    }
}

void frmLoad::restoreMainWindow()
{
    // Put up first because instance() may have to create the main window, which can take time.
    FoundationWindows::instance().showBusyWindow(QStringLiteral("Busy"));
    frmMain &main = frmMain::instance();
    // Clears just the two named bits, so a window that was both minimised and maximised returns to
    // normal while another state, such as full screen, is kept.
    main.setWindowState(main.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    main.show();
    // Behind other windows it would look as if the menu did nothing.
    main.raise();
    main.activateWindow();
    FoundationWindows::instance().closeBusyWindow();
}

// ---- Internet check ---------------------------------------------------------------------

void frmLoad::Timer1_Timer()
{
    CheckInternetConnection();
    // A static call that touches no member, so it is still valid if events handled during the
    // check have deleted this window.
    QCoreApplication::processEvents();
}

void frmLoad::CheckInternetConnection()
{
    // Paused while it runs, so that the events let through below cannot start a second check.
    Timer1->stop();
    Timer1->setInterval(kCheckInterval);
    TestFacebookConnection();
    // Turns null if this window is destroyed while events are processed below; a plain this could
    // not show that.
    const QPointer<frmLoad> self(this);
    frmMain *main = frmMain::ifLoaded();
    if (main && main->IsLoaded()) {
        main->btnInternet.setEnabled(blnOnline);
        const QString state = blnOnline ? QStringLiteral("CONNECTED") : QStringLiteral("NOTCONNECTED");
        // Announces changes, not every check: two online results in a row give one message, and a
        // drop after them gives another. The button above is updated each time. With no main
        // window loaded the state is not recorded, so a change found then is still announced once
        // the window is there.
        if (state != m_strInternetState) {
            main->showInternetStatus(
                blnOnline ? QStringLiteral("Internet On") : QStringLiteral("Internet Off"), StatusColour);
            m_strInternetState = state;
        }
        QCoreApplication::processEvents();
    }
    // Timer1 is a child of this window and goes with it, so it may be restarted only if the window
    // has survived the event processing.
    if (self)
        Timer1->start();
}
