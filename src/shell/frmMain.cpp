/*
 * Builds and runs the frameless main window: a title bar with its own buttons, a help line, the
 * album browser and a status bar. The first call of instance() builds the parts and then runs
 * Form_Load, which fills the option cache and starts the album browser. After that, Qt events
 * drive everything: activation refreshes the Facebook link, each resize lays the parts out again
 * in twips, and clicks open dialogs or web pages. Closing the window and the Exit button share one
 * road, which asks first, cleans up and ends the program. Signing out ends the program too, after
 * the stored credentials are deleted.
 */
#include "shell/frmMain.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QUrl>

#include "foundation/AppState.h"
#include "foundation/ErrorLog.h"
#include "foundation/DialogChrome.h"
#include "foundation/FoundationWindows.h"
#include "foundation/HostWindow.h"
#include "foundation/ModalDialog.h"
#include "foundation/ShellHelpers.h"
#include "foundation/clsToolsOptions.h"
#include "foundation/modMain.h"
#include "foundation/modMessages.h"
#include "platform/Colors.h"
#include "platform/Database.h"
#include "platform/EndProgram.h"
#include "platform/Fonts.h"
#include "platform/Settings.h"
#include "platform/Shell.h"
#include "platform/Twips.h"
#include "platform/WindowSystem.h"
#include "platform/controls/ctFrame.h"
#include "platform/controls/ctImage.h"
#include "shell/AlbumBrowserControl.h"
#include "shell/FacebookClient.h"
#include "shell/HostCollage.h"
#include "shell/ShellIcons.h"
#include "shell/frmFeaturesNew.h"
#include "shell/frmSettings.h"

using platform::PropertyBag;
using platform::tw;

namespace {

// The one window. instance() sets it, the destructor clears it, and ifLoaded() hands it out
// without creating anything, so callers of ifLoaded() must expect null.
frmMain *g_instance = nullptr;

// The title bar's and the status bar's colours (Windows colour values).
constexpr qint32 TitleBarColour = 10049851;
constexpr qint32 TitleBarColourTo = 8736308;
constexpr qint32 ButtonColour = 11700340;
constexpr qint32 GlyphOverColour = 8970741;
constexpr qint32 StatusBarColour = 0x6B3720; // the user-name bar's #20376B
// The same value as TitleBarColour: 10049851 is 0x99593B. Windows colour values keep red in the
// lowest byte, so on the screen this is #3B5999.
constexpr qint32 HelpLineColour = 0x0099593B;

// Measures of the parts the layout does not size, in twips.
constexpr int kBorderWidth = 75;
// The parts inside the bar are centred by this height: the Internet button starts at (420 - 330) /
// 2 = 45 twips, the user name at (420 - 240) / 2 = 90.
constexpr int kBottomBarHeight = 420;
constexpr int kButtonSize = 405;
constexpr int kButtonTop = (frmMain::kTitleBarHeight - kButtonSize) / 2;
constexpr int kUserBarWidth = 4935;
constexpr int kUserBarHeight = 240;
constexpr int kInternetSize = 330;
constexpr int kMessageWidth = 5000;
constexpr int kToolTipWidth = 1710;
constexpr int kToolTipHeight = 870;

// The message number ask() passes when it brings its own text.
constexpr qint16 CustomText = 999;
// Message box style bits added together: 4 gives the Yes and No buttons, 32 the question mark. The
// answer is compared with IDYES.
constexpr qint16 YesNoQuestion = 4 + 32;
constexpr qint16 OkInformation = 64;

const QString ExitQuestion
    = QStringLiteral("Don't you want to continue to enjoy Ravo Lumora? Sure you want to Exit?");
const QString SignOutQuestion = QStringLiteral("Are you sure you want to Log Out?");
const QString HelpLine = QStringLiteral(
    "Ravo conveniently displays Photo Albums uploaded by your Friends, and Pages you 'Like' on Facebook. "
    "Click an Album to view the available options. Click Friends/Pages to view them. Click 'Local' to use "
    "Photos on a Local drive. Click Set Theme for exciting interface options.");

// The layout reads positions back from the widgets, in pixels, and turns them into twips here.
// Each part is therefore placed against where its neighbour really stands after rounding, not
// against the figure that was asked for.
int twipsOf(int pixels)
{
    return platform::pixelsToTwips(pixels);
}

// Geometry in twips, as the layout reads it.
int leftOf(const QWidget *w)
{
    return twipsOf(w->x());
}
int topOf(const QWidget *w)
{
    return twipsOf(w->y());
}
int widthOf(const QWidget *w)
{
    return twipsOf(w->width());
}
int heightOf(const QWidget *w)
{
    return twipsOf(w->height());
}

// Sets all four measures from twips. A null widget is skipped, and a width or height that comes
// out below zero in a very small window becomes 0, for example -120 becomes 0.
void place(QWidget *w, int left, int top, int width, int height)
{
    if (w)
        w->setGeometry(tw(left), tw(top), tw(qMax(0, width)), tw(qMax(0, height)));
}

// Changes the left edge only. The top is passed on in pixels as the widget reports it, so it must
// not go through tw().
void moveLeft(QWidget *w, int left)
{
    if (w)
        w->move(tw(left), w->y());
}

// The stored look of the picture buttons of the title bar.
PropertyBag glyphButtonBag(const QImage &picture, const QString &caption = QString())
{
    const QFont webdings = platform::Fonts::font(QStringLiteral("Webdings"), 9.75);
    // 16711935 is 0xFF00FF, magenta.
    return PropertyBag {{"BackColor", ButtonColour}, {"BackColorTo", TitleBarColourTo}, {"FillType", 2},
        {"ForeColor", 0xFFFFFF}, {"ForeColorOver", GlyphOverColour}, {"MaskColor", 16711935},
        {"BorderType", 0}, {"BorderDown", 0}, {"BorderOver", 0}, {"Caption", caption}, {"Font", webdings},
        {"FontOver", webdings}, {"PicOnly", true}, {"Picture", QPixmap::fromImage(picture)}};
}

// The look of the Help and Settings buttons. Unlike glyphButtonBag, it masks the bitmap with the
// icons' own mask colour and draws a border while the mouse is over the button.
PropertyBag maskedButtonBag(const QImage &picture)
{
    return PropertyBag {{"BackColor", ButtonColour}, {"BackColorTo", TitleBarColourTo},
        {"BorderColor", TitleBarColour}, {"MaskBitmap", true}, {"MaskColor", ShellIcons::TitleMaskColour},
        {"BorderType", 0}, {"BorderDown", 0}, {"BorderOver", 1}, {"Caption", QString()}, {"PicOnly", true},
        {"Picture", QPixmap::fromImage(picture)}};
}

// Needs no picture, because buildLayout hides these buttons as soon as they are made.
PropertyBag hiddenButtonBag()
{
    return PropertyBag {{"BackColor", ButtonColour}, {"Caption", QString()}, {"BorderType", 0}};
}

// Deletes the file under any spelling of its name: the exports write some of
// these names with other capitals.
void deleteIgnoringCase(const QString &path)
{
    // Lists the folder and compares every entry, since on a case-sensitive file system one path
    // finds one spelling only. For album.html both Album.html and ALBUM.HTML go if both exist. A
    // missing folder gives an empty list, so nothing happens.
    const QFileInfo info(path);
    const QDir folder = info.dir();
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        if (sameTextNoCase(entry, info.fileName()))
            ShellDeleteFile(folder.filePath(entry), false);
    }
}

void openSettingAddress(const QString &key)
{
    // An address that is not set opens nothing and shows no message.
    const QString address = platform::Settings::value(key);
    if (!address.isEmpty())
        platform::Shell::openUrl(QUrl(address));
}

qint16 ask(qint16 style, const QString &text)
{
    // A local copy, so the call is handed this string and not the shared strAppTitle.
    QString title = strAppTitle;
    return FoundationWindows::instance().funcMessageDisplay(CustomText, style, title, text);
}

// Lets code that knows only the MainWindow interface switch this window on and off. The window is
// looked up at each call, so the role stays usable before the window is loaded and after it is
// unloaded, when the call does nothing.
class MainWindowRole final : public MainWindow {
public:
    void setFormEnabled(bool enabled) override
    {
        if (frmMain *main = frmMain::ifLoaded())
            main->setEnabled(enabled);
    }
};

} // namespace

// ---- Work area ------------------------------------------------------------------------

namespace {

// Held inside a function so that it is constructed on first use, whatever the order in which the
// program's static objects are set up.
std::function<QRect(const QScreen *)> &workAreaSource()
{
    static std::function<QRect(const QScreen *)> source;
    return source;
}

} // namespace

void frmMain::setWorkAreaSource(std::function<QRect(const QScreen *)> source)
{
    // Replaces the way the work area is found. Passing an empty function brings back the screen's
    // own answer, because workArea() tests for one.
    workAreaSource() = std::move(source);
}

QRect frmMain::workArea(const QScreen *screen)
{
    if (workAreaSource())
        return workAreaSource()(screen);
    // The screen is used without a test here, so a caller must pass a real one. FitToWorkArea
    // checks for that before it calls.
    return screen->availableGeometry();
}

// ---- Window -----------------------------------------------------------------------------

frmMain::frmMain()
{
    setObjectName(QStringLiteral("frmMain"));
    // Without the system's frame there is no system title bar, so moving to full size, minimizing
    // and closing must all be offered by the window's own title bar.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    platform::WindowSystem::showInTaskBar(this);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    resize(tw(kWidth), tw(kHeight));
    buildLayout();
}

frmMain::~frmMain()
{
    // Before the widget children go, so a control that is itself a child
    // widget leaves the children list instead of being deleted twice.
    delete ctlFriendAlbum;
    ctlFriendAlbum = nullptr;
    // Only the registered window clears the pointer. This is what lets instance() build a fresh
    // one after Unload().
    if (g_instance == this)
        g_instance = nullptr;
}

frmMain &frmMain::instance()
{
    if (!g_instance) {
        // The pointer is set before Form_Load runs. Form_Load lets waiting events through, and one
        // that calls instance() must get this window and not start building a second.
        g_instance = new frmMain;
        // When a control could not be created, the window is returned without its load: no options
        // are read and m_IsLoaded is not set, so activation does nothing either.
        if (!g_instance->m_loadError)
            g_instance->Form_Load();
    }
    return *g_instance;
}

bool frmMain::isLoaded()
{
    return g_instance != nullptr;
}

frmMain *frmMain::ifLoaded()
{
    return g_instance;
}

void frmMain::Unload()
{
    // Destroys the window only. Unlike Form_Unload it asks nothing, deletes no files and does not
    // end the program. Deleting null is harmless, so a second call does nothing.
    delete g_instance;
}

MainWindow &frmMain::mainWindowRole()
{
    static MainWindowRole role;
    return role;
}

platform::ZephButton frmMain::titleButton(
    const QString &name, const PropertyBag &bag, int left, int top, int width, int height)
{
    // The button becomes a child of fraTitleBar, so that band must exist before the first call.
    const platform::CreatedControl made
        = DialogChrome::placeButton(fraTitleBar, name, bag, left, top, width, height);
    if (!made) {
        // The first failure is kept and later ones do not overwrite it. The caller gets an empty
        // button, which is why the layout tests widget() before moving one.
        if (!m_loadError)
            m_loadError = made.error;
        return {};
    }
    return platform::ZephButton(made.control);
}

void frmMain::buildLayout()
{
    using ShellIcons::TitleButton;
    using ShellIcons::titleButtonPicture;

    fraTitleBar = DialogChrome::band(
        this, QStringLiteral("fraTitleBar"), 0, 0, kWidth, kTitleBarHeight, TitleBarColour, TitleBarColourTo);
    // The band has no double-click handler of its own; eventFilter catches the double-click and
    // fits the window to the work area.
    fraTitleBar->installEventFilter(this);

    const QFont logoFont = platform::Fonts::font(QStringLiteral("Webdings"), 11.25, true);
    btnLogo = titleButton(QStringLiteral("btnLogo"),
        PropertyBag {{"BackColor", TitleBarColour}, {"BackColorTo", TitleBarColourTo}, {"FillType", 2},
            {"ForeColor", 0xFFFFFF}, {"ForeColorOver", GlyphOverColour}, {"Font", logoFont},
            {"FontOver", logoFont}, {"BorderType", 0}, {"BorderDown", 0}, {"BorderOver", 0},
            {"Caption", QString()}, {"PicOnly", true},
            {"Picture", QPixmap::fromImage(ShellIcons::logoPicture())}},
        60, (kTitleBarHeight - 885) / 2, 1170, 885);

    // The right end, laid out again by UpdateLayout.
    btnMoreInfo = titleButton(QStringLiteral("btnMoreInfo"),
        glyphButtonBag(titleButtonPicture(TitleButton::MoreInfo)), 0, kButtonTop, kButtonSize, kButtonSize);
    btnHelp = titleButton(QStringLiteral("btnHelp"), maskedButtonBag(titleButtonPicture(TitleButton::Help)),
        0, kButtonTop, kButtonSize, kButtonSize);
    btnSearchSetting = titleButton(QStringLiteral("btnSearchSetting"),
        maskedButtonBag(titleButtonPicture(TitleButton::Settings)), 0, kButtonTop, kButtonSize, kButtonSize);
    btnSignOut = titleButton(QStringLiteral("btnSignOut"),
        glyphButtonBag(titleButtonPicture(TitleButton::SignOut)), 0, kButtonTop, kButtonSize, kButtonSize);
    btnMinimize = titleButton(QStringLiteral("btnMinimize"),
        glyphButtonBag(titleButtonPicture(TitleButton::Minimize)), 0, kButtonTop, kButtonSize, kButtonSize);
    btnExit = titleButton(QStringLiteral("btnExit"),
        glyphButtonBag(titleButtonPicture(TitleButton::Exit), QStringLiteral("r")), 0, kButtonTop,
        kButtonSize, kButtonSize);
    // Kept hidden for the whole run; the album browser sets Enabled on some of them by name.
    const QString hiddenNames[] = {QStringLiteral("btnHome"), QStringLiteral("btnClose"),
        QStringLiteral("btnSearch"), QStringLiteral("btnMaximize")};
    // Runs in step with hiddenNames: the name and the member at the same index belong together, so
    // both lists and the loop's count must change together.
    platform::ZephButton *hidden[] = {&btnHome, &btnClose, &btnSearch, &btnMaximize};
    for (int i = 0; i < 4; ++i) {
        *hidden[i] = titleButton(hiddenNames[i], hiddenButtonBag(), 0, kButtonTop, kButtonSize, kButtonSize);
        if (QWidget *w = hidden[i]->widget())
            w->hide();
    }

    const QPixmap separator = QPixmap::fromImage(ShellIcons::separatorPicture());
    // Slots 1 and 3 get no separator here, so other loops over imgSep must use the same three
    // numbers.
    for (int index : {0, 2, 4}) {
        imgSep[index] = new platform::ctImage(fraTitleBar);
        imgSep[index]->setObjectName(QStringLiteral("imgSep%1").arg(index));
        imgSep[index]->setPicture(separator);
        imgSep[index]->setGeometry(
            tw(1290), tw((kTitleBarHeight - 600) / 2), separator.width(), separator.height());
        // Separators 0 and 2 start hidden; only number 4 is seen.
        imgSep[index]->setVisible(index == 4);
    }

    lblHC = DialogChrome::wrappedLabel(this, QStringLiteral("lblHC"), QString(), platform::Fonts::calibri(9),
        HelpLineColour, kBorderWidth + 90, kTitleBarHeight + 90, kWidth - (kBorderWidth + 245));

    fraLeftBorder = DialogChrome::band(this, QStringLiteral("fraLeftBorder"), 0, kTitleBarHeight,
        kBorderWidth, kHeight - kTitleBarHeight - kBottomBarHeight, TitleBarColourTo);
    fraRightBorder = DialogChrome::band(this, QStringLiteral("fraRightBorder"), kWidth - kBorderWidth,
        kTitleBarHeight, kBorderWidth, kHeight - kTitleBarHeight - kBottomBarHeight, TitleBarColourTo);
    fraBottomBar = DialogChrome::band(this, QStringLiteral("fraBottomBar"), 0, kHeight - kBottomBarHeight,
        kWidth, kBottomBarHeight, StatusBarColour);

    // A child of the bottom bar, so its left edge counts from the bar and not from the window.
    // UpdateLayout keeps it in the middle.
    fraBottomBarMsg = DialogChrome::band(fraBottomBar, QStringLiteral("fraBottomBarMsg"),
        (kWidth - kMessageWidth) / 2, 0, kMessageWidth, kBottomBarHeight, StatusBarColour);
    lblBottomMsg = DialogChrome::plainLabel(fraBottomBarMsg, QStringLiteral("lblBottomMsg"), QString(),
        platform::Fonts::calibri(9.75), 0xFFFFFF, 0, 0);
    lblBottomMsg->setAlignment(Qt::AlignCenter);
    lblBottomMsg->setGeometry(0, 0, tw(kMessageWidth), tw(kBottomBarHeight));

    wbUser = new QLabel(fraBottomBar);
    wbUser->setObjectName(QStringLiteral("wbUser"));
    // The name comes from Facebook: shown as it stands, never as markup.
    wbUser->setTextFormat(Qt::PlainText);
    wbUser->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont userFont(platform::Fonts::family(QStringLiteral("Calibri")));
    userFont.setPixelSize(12);
    wbUser->setFont(userFont);
    wbUser->setAutoFillBackground(true);
    QPalette userColours = wbUser->palette();
    // The same colour as StatusBarColour, here in red, green, blue order, so the label blends into
    // the bar.
    userColours.setColor(QPalette::Window, QColor(0x20, 0x37, 0x6B));
    userColours.setColor(QPalette::WindowText, Qt::white);
    wbUser->setPalette(userColours);
    wbUser->setCursor(Qt::PointingHandCursor);
    // Keeps a right-click from being passed up to the parent as a request for a context menu.
    wbUser->setContextMenuPolicy(Qt::PreventContextMenu);
    wbUser->installEventFilter(this);
    place(wbUser, 0, (kBottomBarHeight - kUserBarHeight) / 2, kUserBarWidth, kUserBarHeight);

    // Placed directly because titleButton() puts its buttons on the title bar and this one belongs
    // to the bottom bar. The rule for errors is the same: the first one is kept.
    const platform::CreatedControl internet
        = DialogChrome::placeButton(fraBottomBar, QStringLiteral("btnInternet"),
            PropertyBag {{"BackColor", StatusBarColour}, {"BorderType", 0}, {"BorderDown", 0},
                {"BorderOver", 0}, {"Caption", QString()}, {"PicOnly", true},
                {"Picture", QPixmap::fromImage(ShellIcons::internetPicture())}},
            0, (kBottomBarHeight - kInternetSize) / 2, kInternetSize, kInternetSize);
    if (internet) {
        btnInternet = platform::ZephButton(internet.control);
        // picToolTip is made only further down. That is fine because the handler reads the member
        // at the click, not now.
        btnInternet.onClick(this, [this] {
            picToolTip->show();
            picToolTip->raise();
        });
    } else if (!m_loadError) {
        m_loadError = internet.error;
    }

    // A child of the window, not of the bottom bar, because it stands above the bar and would be
    // cut off inside it. Siblings made later stack over it, so each place that shows it also
    // raises it.
    picToolTip = DialogChrome::band(
        this, QStringLiteral("picToolTip"), 0, 0, kToolTipWidth, kToolTipHeight, 0xFFFFFF);
    picToolTip->setBorderColor(HelpLineColour);
    picToolTip->setBorderWidth(1);
    lblTooltip = DialogChrome::plainLabel(picToolTip, QStringLiteral("lblTooltip"),
        QStringLiteral("Internet Status..."), platform::Fonts::calibri(9.75), 0, 0, 0);
    lblTooltip->setAlignment(Qt::AlignCenter);
    place(lblTooltip, 60, 240, kToolTipWidth - 120, 390);
    lblToolTipClose = DialogChrome::plainLabel(picToolTip, QStringLiteral("lblToolTipClose"),
        QStringLiteral("X"), platform::Fonts::calibri(9), 0, kToolTipWidth - 210, 30);
    lblToolTipClose->setCursor(Qt::PointingHandCursor);
    lblToolTipClose->installEventFilter(this);
    picToolTip->hide();

    // The window owns this object and deletes it in the destructor. The other methods test it for
    // null before use.
    ctlFriendAlbum = AlbumBrowserControl::create(this);

    // One file dialog for the life of the window, lent to the collage by LocalKalido.
    CommonDialog1 = new QFileDialog(this);
    CommonDialog1->setObjectName(QStringLiteral("CommonDialog1"));

    // The Exit button stands for the group: if it could not be made, no title button is connected.
    if (btnExit.widget()) {
        btnExit.onClick(this, [this] { btnExit_Click(); });
        btnSignOut.onClick(this, [this] { btnSignOut_Click(); });
        btnMinimize.onClick(this, [this] { btnMinimize_Click(); });
        btnHelp.onClick(this, [this] { btnHelp_Click(); });
        btnLogo.onClick(this, [this] { btnLogo_Click(); });
        btnMoreInfo.onClick(this, [this] { btnMoreInfo_Click(); });
        btnSearchSetting.onClick(this, [this] { btnSearchSetting_Click(); });
    }
}

// Runs once, from instance(), after the parts exist. It lets events through at several points, so
// handlers can run while the load is only half done; m_IsLoaded holds activation back until the
// end.
void frmMain::Form_Load()
{
    showUserName();
    m_firstActivationDone = false;
    setWindowIcon(HostWindow::windowIcon());
    FitToWorkArea();

    // The row is kept in a member because Form_Activate reads one more option from it later.
    m_rsOptions = clsToolsOptions().rsToolsOptionsDetails();
    const platform::RecordSet &row = m_rsOptions;
    OptionCache.blnSaveAHTMLCopy = row.boolean(QStringLiteral("blnSaveAHTMLCopy"));
    OptionCache.blnCustomizeKalido = row.boolean(QStringLiteral("blnCustomizeKalido"));
    OptionCache.blnShareDropbox = row.boolean(QStringLiteral("blnShareDropbox"));
    OptionCache.blnIncludeDBTheme = row.boolean(QStringLiteral("blnIncludeDBTheme"));
    OptionCache.strKLDefaultImageFile = row.text(QStringLiteral("strKLDefaultImageFile"));
    OptionCache.strKLDefaultMusicFile = row.text(QStringLiteral("strKLDefaultMusicFile"));
    OptionCache.blnKLDefaultIncludeCaption = row.boolean(QStringLiteral("blnKLDefaultIncludeCaption"));
    OptionCache.blnIncludeMyPhoto = row.boolean(QStringLiteral("blnIncludeMyPhoto"));
    OptionCache.blnIncludeAlbumInfo = row.boolean(QStringLiteral("blnIncludeAlbumInfo"));
    // The titles are stored as typed (the settings window writes them so);
    // decoding them here would change them at every start.
    // Stored HTML-encoded, held as the user typed them.
    OptionCache.strKLDefaultCaption = HtmlDecodeStored(row.text(QStringLiteral("strKLDefaultCaption")));
    OptionCache.strKLDefaultCaption2 = HtmlDecodeStored(row.text(QStringLiteral("strKLDefaultCaption2")));
    OptionCache.sTheme = row.text(QStringLiteral("sTheme"));
    OptionCache.SFontColor = row.text(QStringLiteral("SFontColor"));
    OptionCache.blnChessBoard = row.boolean(QStringLiteral("blnChessBoard"));
    OptionCache.sChessColor1 = row.text(QStringLiteral("sChessColor1"));
    OptionCache.sChessColor2 = row.text(QStringLiteral("sChessColor2"));

    lblBottomMsg->setText(Title);
    setWindowTitle(Title);

    if (ctlFriendAlbum) {
        ctlFriendAlbum->widget()->show();
        ctlFriendAlbum->SetParent(this);
        QCoreApplication::processEvents();
        // Asked after the waiting events have run, so an initialisation they brought about is not
        // repeated.
        if (!ctlFriendAlbum->IsInitialized()) {
            ctlFriendAlbum->UserControlInitialize();
            QCoreApplication::processEvents();
        }
    }

    SetToolTips();
    // From here on changeEvent lets an activation through to Form_Activate. Set earlier, an
    // activation during the load would reach an album browser that is not ready.
    m_IsLoaded = true;
    FoundationWindows::instance().closeBusyWindow();
    if (ctlFriendAlbum)
        ctlFriendAlbum->SetZoom();
    // The text must be in place before UpdateLayout, which fits the label's height to it and
    // starts the album browser below that height.
    lblHC->setText(HelpLine);
    UpdateLayout();
}

void frmMain::showUserName()
{
    // One line in the bar, whatever the name holds.
    QString userName = objFacebook ? objFacebook->GetAuthFBAccountName() : QString();
    // The pair goes first so that it becomes one space. Taken singly, "Ann\r\nLee" would get two
    // spaces between the words.
    userName.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (const QChar lineBreak : {QChar(u'\r'), QChar(u'\n'), QChar(u'\v'), QChar(u'\f'), QChar(0x2028), QChar(0x2029), QChar(0x85)})
        userName.replace(lineBreak, QLatin1Char(' '));
    wbUser->setText(userName);
}

void frmMain::SetToolTips()
{
    // Holds pointers to the members, so the tips reach the real buttons. A new title button needs
    // its own row here to get a tip.
    const std::pair<platform::ZephButton *, const char *> tips[] = {
        {&btnLogo, "Like us on Facebook"},
        {&btnMinimize, "Minimize"},
        {&btnMoreInfo, "Snapshot of Features and Benefits"},
        {&btnExit, "Exit"},
        {&btnSearch, "Click here or hit Enter"},
        {&btnSignOut, "Log Out from Facebook"},
        {&btnSearchSetting, "Settings and More"},
        {&btnHelp, "Online Help"},
        {&btnHome, "Deru Page"},
    };
    for (const auto &[button, tip] : tips)
        button->setToolTip(QString::fromLatin1(tip));
}

void frmMain::Form_Activate()
{
    // Leaves before the first-activation mark is set, so an activation while the program is busy
    // does not use it up; the work below is done at a later one.
    if (blnBusy)
        return;
    if (objFacebook)
        objFacebook->objCallerForm(this);
    if (ctlFriendAlbum)
        ctlFriendAlbum->SetZoom();
    if (objFacebook)
        objFacebook->GetAuthFBUserInfoFromDB();
    // Handed over at each activation that gets this far, even when it is null, so the browser
    // follows the current client.
    if (ctlFriendAlbum)
        ctlFriendAlbum->oFacebook(objFacebook);
    if (m_firstActivationDone)
        return;
    // Set before the option is read, so the part below runs once per load.
    m_firstActivationDone = true;
    // The row as it was when the window loaded.
    OptionCache.blnAlbumsUpdatePrompt = m_rsOptions.boolean(QStringLiteral("blnAlbumsUpdatePrompt"));
}

// ---- Layout -------------------------------------------------------------------------------

void frmMain::UpdateLayout()
{
    // A minimized window has no useful size to lay out; changeEvent calls again when it is
    // restored. The label is null until buildLayout makes it, which turns away a call that comes
    // too early.
    if (isMinimized() || !lblHC)
        return;
    const int width = widthOf(this);
    const int height = heightOf(this);

    place(fraTitleBar, 0, 0, width, heightOf(fraTitleBar));
    const int inside = leftOf(fraLeftBorder) + widthOf(fraLeftBorder);
    // With the border 75 wide, the label starts at 165 and is 320 narrower than the window. It
    // ends 155 from the right edge, 80 short of the right border.
    place(lblHC, inside + 90, topOf(fraTitleBar) + heightOf(fraTitleBar) + 90, width - (inside + 245),
        heightOf(lblHC));
    // Must follow the new width, since the wrapped text needs more lines in a narrower window. The
    // album browser's place below is worked out from this height.
    DialogChrome::fitLabelHeight(lblHC);

    const int barWidth = widthOf(fraTitleBar);
    // Each button 100 twips left of the one placed before it, as that one now stands.
    int previousLeft = barWidth;
    // Works from the right edge inwards. With buttons of 405 twips the first stands 505 from the
    // bar's right end and the second 1010, give or take pixel rounding. A button that could not be
    // made is skipped and leaves no gap.
    for (const platform::ZephButton *button :
        {&btnExit, &btnMinimize, &btnSignOut, &btnSearchSetting, &btnHelp, &btnMoreInfo}) {
        if (QWidget *w = button->widget()) {
            moveLeft(w, previousLeft - widthOf(w) - 100);
            previousLeft = leftOf(w);
        }
    }
    if (QWidget *minimize = btnMinimize.widget())
        moveLeft(imgSep[0], leftOf(minimize) - 275);

    const int titleBottom = topOf(fraTitleBar) + heightOf(fraTitleBar);
    const int bottomBarHeight = heightOf(fraBottomBar);
    // What is left between the title bar and the bottom bar. In a window 9000 high with a title
    // bar of 900 and a bottom bar of 420 it is 7680.
    const int middle = (height - titleBottom) - bottomBarHeight;

    place(fraLeftBorder, 0, titleBottom, widthOf(fraLeftBorder), middle);
    place(fraBottomBar, 0, titleBottom + middle, width, bottomBarHeight);
    moveLeft(fraBottomBarMsg, widthOf(fraBottomBar) / 2 - widthOf(fraBottomBarMsg) / 2);
    // Sits directly on top of the bottom bar, 165 from the right like the Internet button below,
    // so the box opens above the button that shows it.
    place(picToolTip, widthOf(fraBottomBar) - widthOf(picToolTip) - 165,
        topOf(fraBottomBar) - heightOf(picToolTip), widthOf(picToolTip), heightOf(picToolTip));
    place(fraRightBorder, width - widthOf(fraRightBorder), titleBottom, widthOf(fraRightBorder), middle);

    if (ctlFriendAlbum) {
        const int albumLeft = leftOf(fraLeftBorder) + widthOf(fraLeftBorder);
        // Starts 60 below the help line's height and is that height plus 180 shorter than the
        // middle part, so 120 twips stay free above the bottom bar however many lines the help
        // text takes.
        place(ctlFriendAlbum->widget(), albumLeft, titleBottom + heightOf(lblHC) + 60,
            width - albumLeft - widthOf(fraRightBorder), middle - (heightOf(lblHC) + 180));
    }

    if (QWidget *internet = btnInternet.widget()) {
        moveLeft(internet, widthOf(fraBottomBar) - widthOf(internet) - 165);
        // The user name ends 150 twips left of the Internet button, so the button has to be moved
        // first. Without that button the name stays where buildLayout put it.
        moveLeft(wbUser, leftOf(internet) - (widthOf(wbUser) + 150));
    }
    picToolTip->raise();
}

void frmMain::FitToWorkArea()
{
    // Falls back to the primary screen when the window has none yet. With no screen at all the
    // window keeps its size.
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The desktop's own work area: every panel on every edge is left free,
    // and an auto-hidden one gives the whole screen.
    setGeometry(workArea(screen));
    // Lets the new size take effect, with its resize and layout, before the caller goes on.
    QCoreApplication::processEvents();
}

// Opens the status box by itself with the new text; the user need not click the Internet button.
// The X label closes it again. The colour is a Windows colour value and is set for the text only.
void frmMain::showInternetStatus(const QString &text, qint32 colour)
{
    picToolTip->show();
    picToolTip->raise();
    lblTooltip->setText(text);
    QPalette palette = lblTooltip->palette();
    palette.setColor(QPalette::WindowText, platform::Colors::toQColor(colour, Qt::black));
    lblTooltip->setPalette(palette);
}

// ---- Events -------------------------------------------------------------------------------

void frmMain::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // This event comes when the window loses activation as well as when it gains it, hence the
    // test for the active window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_IsLoaded)
        Form_Activate();
    else if (event->type() == QEvent::WindowStateChange && !isMinimized())
        UpdateLayout();
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    UpdateLayout();
    // Runs after UpdateLayout, so the zoom is worked out for the album browser's new size.
    if (ctlFriendAlbum)
        ctlFriendAlbum->SetZoom();
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // A close from the window manager (Alt+F4, the task bar's menu) takes the
    // Exit button's road: it asks first, and not while that button is off.
    event->ignore();
    // A missing Exit button does not block closing; only one that exists and is disabled does.
    if (!btnExit.isNull() && !btnExit.Enabled())
        return;
    btnExit_Click();
}

// Serves the three widgets that have no click signal of their own here: the title band, the X of
// the status box and the user name. Returning true ends the event there; everything else goes on
// to the base class.
bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == fraTitleBar && type == QEvent::MouseButtonDblClick) {
        FitToWorkArea();
        return true;
    }
    if (watched == lblToolTipClose && type == QEvent::MouseButtonRelease) {
        picToolTip->hide();
        return true;
    }
    if (watched == wbUser) {
        if (type == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            odocUser_onclick();
            return true;
        }
        if (type == QEvent::MouseButtonDblClick) {
            odocUser_ondblclick();
            return true;
        }
        if (type == QEvent::ContextMenu) {
            odocUser_oncontextmenu();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool frmMain::odocUser_onclick()
{
    OpenUserProfile();
    return false;
}

// Does nothing on purpose. eventFilter has already decided to swallow the right-click and does not
// read the result; the same holds for the double-click below.
bool frmMain::odocUser_oncontextmenu()
{
    return false;
}

bool frmMain::odocUser_ondblclick()
{
    return false;
}

void frmMain::OpenUserProfile()
{
    if (!objFacebook)
        return;
    // Read from the database at each click, so the profile opened belongs to the account stored
    // now. An empty result opens nothing.
    const platform::RecordSet account = objFacebook->GetAuthFBUserInfoFromDB();
    if (account.eof())
        return;
    // The id becomes part of an address: only a Facebook id (digits) is opened.
    const QString id = account.text(QStringLiteral("strFaceBookID")).trimmed();
    // An id such as 123&x=1 would add its own parts to the address, so it opens nothing.
    if (!isAsciiDigits(id))
        return;
    platform::Shell::openUrl(QUrl(platform::Settings::value(QStringLiteral("Facebook/WebBase"))
        + QStringLiteral("/profile.php?id=") + id));
}

// ---- Commands -----------------------------------------------------------------------------

void frmMain::btnMinimize_Click()
{
    showMinimized();
    btnMinimize.CheckStatus();
}

void frmMain::btnHelp_Click()
{
    // Offline, the notice is shown instead of a browser page that could not load.
    if (!blnOnline) {
        FoundationWindows::instance().showInternetNotice();
        return;
    }
    openSettingAddress(QStringLiteral("Maker/HelpPage"));
    btnHelp.CheckStatus();
}

void frmMain::btnLogo_Click()
{
    openSettingAddress(QStringLiteral("Maker/FacebookPage"));
}

void frmMain::btnMoreInfo_Click()
{
    // The mark must be set around exec(), which returns only when the dialog closes. Events keep
    // running meanwhile, and other code can tell from the mark that a dialog is open.
    SetModalDialogOpen(true);
    frmFeaturesNew::instance().exec();
    SetModalDialogOpen(false);
    btnMoreInfo.CheckStatus();
}

void frmMain::btnSearchSetting_Click()
{
    // Settings are not opened while a web slide show is open; the user is told and nothing else
    // changes.
    if (IsWebSlideShowOpen()) {
        ask(OkInformation, AlbumOpen);
        return;
    }
    // A refresh the settings window is watching is never joined by a second one.
    if (frmSettings::isLoaded() && frmSettings::instance().isUpdating()) {
        // The window already on the screen is brought to the front instead of being run a second
        // time.
        frmSettings::instance().raise();
        frmSettings::instance().activateWindow();
        return;
    }
    // Kept off while exec() runs, since its event loop still delivers clicks. It must be switched
    // on again after exec() or settings could not be opened again.
    btnSearchSetting.setEnabled(false);
    SetModalDialogOpen(true);
    frmSettings::instance().exec();
    SetModalDialogOpen(false);
    btnSearchSetting.setEnabled(true);
    btnSearchSetting.CheckStatus();
}

void frmMain::btnFilterClear_Click()
{
    if (IsWebSlideShowOpen()) {
        ask(OkInformation, AlbumOpen);
        return;
    }
    // An empty filter counts as "Friends" already, so there is nothing to reload.
    if (strOwnerFilter.isEmpty() || strOwnerFilter == QLatin1String("Friends"))
        return;
    // The window takes no input while the browser changes its list, so a click cannot start other
    // work in the middle. Both calls must stay paired.
    setEnabled(false);
    strOwnerFilter = QStringLiteral("Friends");
    if (ctlFriendAlbum)
        ctlFriendAlbum->CallCboAlbumOwnerChange(strOwnerFilter);
    setEnabled(true);
}

void frmMain::FRMMainEnableDisableControls(bool bEnable)
{
    if (ctlFriendAlbum)
        ctlFriendAlbum->EnableDisableControls(bEnable);
}

void frmMain::LocalKalido()
{
    // Without a collage the command does nothing.
    if (HostCollage *collage = HostCollage::instance())
        collage->GetLocalPhotos(*CommonDialog1);
}

void frmMain::btnExit_Click()
{
    // Reached from the Exit button and from closeEvent. Any answer but Yes leaves the window as it
    // was.
    if (ask(YesNoQuestion, ExitQuestion) == IDYES)
        Form_Unload();
}

void frmMain::Form_Unload()
{
    // The album browser is shut down first, so it is finished before the files are deleted and the
    // program ends.
    if (ctlFriendAlbum)
        ctlFriendAlbum->UserControlTerminate();
    deleteExitCleanupFiles();
    platform::EndProgram(0);
}

void frmMain::btnSignOut_Click()
{
    if (!blnOnline) {
        FoundationWindows::instance().showInternetNotice();
        return;
    }
    // No client and no signed-in user both give an empty id, and then nothing is asked. Past that
    // test objFacebook is known to be set, which is why it is used below without another check.
    const QString id = objFacebook ? objFacebook->GetFacebookAuthUserID() : QString();
    if (id.isEmpty()) {
        btnSignOut.CheckStatus();
        return;
    }
    if (ask(YesNoQuestion, SignOutQuestion) != IDYES) {
        btnSignOut.CheckStatus();
        return;
    }
    objFacebook->DeleteFacebookUser(id);
    objFacebook->Signout();
    // The exported pages and lists hold what was shown to this user, so signing out removes them
    // as leaving does.
    deleteExitCleanupFiles();
    if (objConnection) {
        // Every service's stored credentials go, not only Facebook's. A
        // statement that fails would leave tokens stored while the user
        // believes them gone: record it and say so before the program ends.
        for (const QString &sql : {QStringLiteral("DELETE FROM tblFacebook"), QStringLiteral("DELETE FROM tblDropBox"),
                 QStringLiteral("DELETE FROM tblGoogle")}) {
            platform::DbError error;
            if (!objConnection->execute(sql, {}, &error)) {
                LogFatalError(QStringLiteral("Form"), QStringLiteral("frmMain"),
                    QStringLiteral("btnSignOut_Click"), error.number, error.description, error.source);
                break;
            }
        }
    }
    // Lets waiting work that may still use the database run while the connection is open; it is
    // closed next.
    QCoreApplication::processEvents();
    if (objConnection) {
        // The deleted rows may still lie in the write-ahead log: copy it into
        // the database (whose deletes overwrite the rows) and empty it, then
        // close the database properly before the process ends.
        objConnection->execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        delete objConnection;
        // The pointer is shared by the whole program. Cleared, it tells code that still runs
        // during the shutdown that there is no database any more.
        objConnection = nullptr;
    }
    platform::EndProgram(0);
}

QStringList frmMain::exitCleanupFiles()
{
    // The names are joined straight onto the two paths, so both must end with a separator.
    // Capitals do not matter, as the deletion compares without them.
    return {strDataPath + QStringLiteral("HTMLText/album.html"),
        strResourcePath + QStringLiteral("refresh.html"), strResourcePath + QStringLiteral("galleryDB.xml"),
        strResourcePath + QStringLiteral("memoryDB.xml"), strResourcePath + QStringLiteral("JigsawDB.xml"),
        strResourcePath + QStringLiteral("slidingDB.xml"), strResourcePath + QStringLiteral("index.html")};
}

void frmMain::deleteExitCleanupFiles()
{
    // Used by both leaving and signing out. A file that was never written matches no folder entry
    // and is passed over.
    const QStringList files = exitCleanupFiles();
    for (const QString &file : files)
        deleteIgnoringCase(file);
}
