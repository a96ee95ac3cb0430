// The control's parts and their places, the banner, the toolbar's colours
// and tooltips.
#include "album_browser/ctlFriendAlbum.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "album_browser/FriendsGrid.h"
#include "foundation/AppState.h"
#include "foundation/DialogChrome.h"
#include "foundation/ctlUnicodeCombo.h"
#include "foundation/modMain.h"
#include "platform/BrowserHost.h"
#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/PropertyBag.h"
#include "platform/Twips.h"
#include "platform/WaitGuard.h"
#include "platform/controls/ctDropMenu.h"
#include "platform/controls/ctFrame.h"
#include "platform/controls/ctMeter.h"
#include "shell/ShellIcons.h"

using platform::PropertyBag;
using platform::tw;

namespace {

// These sizes are in twips and pass through tw() before Qt sees them. The two band heights add up
// to 1950, the top at which buildLayout first puts fraNone, so a change here must reach that
// literal too.
constexpr int TopBandHeight = 1020;
constexpr int SecondBandHeight = 930;
constexpr int BannerWidth = 6780;
constexpr int LikeUsWidth = 2010;
constexpr int ProgressWidth = 6210;
constexpr int ProgressHeight = 1710;
constexpr int DropboxHeight = 1620;
constexpr int ImgThemeWidth = 735;
// The bytes from low to high are 0x3B, 0x59 and 0x99, that is 59, 89 and 153: with red in the low
// byte this is the blue that the painted pictures give as QColor(59, 89, 153).
constexpr qint32 CaptionColour = 0x99593B;
constexpr qint32 CountColour = 0x794B33;
constexpr qint32 SeparatorColour = 0xDCDCDC;

// Takes twips and ignores a null widget. Each number is converted by itself, so the right edge
// lies at tw(left) + tw(width), which rounding can set apart from tw(left + width).
void place(QWidget *widget, int left, int top, int width, int height)
{
    if (widget)
        widget->setGeometry(tw(left), tw(top), tw(width), tw(height));
}

// The way back from pixels: ArrangeControls measures live widgets with it before handing their
// sizes to arrange, which reckons in twips.
int twips(int pixels)
{
    return platform::pixelsToTwips(pixels);
}

// QColor::name() gives the #rrggbb form that style sheets take; black stands in for a colour that
// cannot be turned into one.
QString cssColour(qint32 colour)
{
    return platform::Colors::toQColor(colour, Qt::black).name();
}

// The label is sized to the text it is given here. One made with an empty or changing text needs a
// size of its own later, as lblPbrCaption and lblDropboxStatus get through place().
QLabel *label(QWidget *parent, const QString &name, const QString &text, const QFont &font, qint32 colour,
    int left, int top)
{
    QLabel *made = DialogChrome::plainLabel(parent, name, text, font, colour, left, top);
    made->adjustSize();
    return made;
}

// Gives only the look of a link. A QLabel has no click signal, so the caller must install the
// event filter that turns presses and releases into clicks.
QLabel *linkLabel(QWidget *parent, const QString &name, const QString &text, int left, int top)
{
    QFont font = platform::Fonts::calibri(9);
    font.setUnderline(true);
    QLabel *made = label(parent, name, text, font, CaptionColour, left, top);
    made->setCursor(Qt::PointingHandCursor);
    return made;
}

// The width is one real pixel, not twips, so the rule stays a hairline at any scale; position and
// height are still converted.
QFrame *line(QWidget *parent, const QString &name, int x, int top, int height, qint32 colour)
{
    auto *made = new QFrame(parent);
    made->setObjectName(name);
    made->setStyleSheet(QStringLiteral("background-color: %1;").arg(cssColour(colour)));
    made->setGeometry(tw(x), tw(top), 1, tw(height));
    return made;
}

// Properties of a text button on the white top band. The plain and the hover font are the same, so
// the caption keeps its width when the pointer passes over it.
PropertyBag toolbarBag(const QString &caption)
{
    return PropertyBag {{"BackColor", 0xFFFFFF}, {"BackColorTo", 0xFFFFFF}, {"FillType", 2},
        {"ForeColor", CaptionColour}, {"BorderType", 0}, {"BorderDown", 0}, {"BorderOver", 1},
        {"Caption", caption}, {"Font", platform::Fonts::calibri(9, true)},
        {"FontOver", platform::Fonts::calibri(9, true)}};
}

// Properties of a button that shows a picture and no caption. A null pixmap is accepted as well:
// btnSort is made with one.
PropertyBag pictureBag(const QPixmap &picture)
{
    return PropertyBag {{"BackColor", 0xFFFFFF}, {"BackColorTo", 0xFFFFFF}, {"FillType", 2},
        {"BorderType", 0}, {"BorderDown", 0}, {"BorderOver", 1}, {"Caption", QString()}, {"PicOnly", true},
        {"Picture", picture}};
}

// The like-us picture: the print partner's name on a rounded badge.
QPixmap likeUsPicture()
{
    // Four pixels smaller each way than the button that carries it. At 15 twips to the pixel, 2010
    // by 975 twips is 134 by 65, so the picture is 130 by 61. The 975 must match the height given
    // to btnLikeUs.
    QPixmap picture(tw(LikeUsWidth) - 4, tw(975) - 4);
    // A new QPixmap holds undefined pixels; the fill gives the area outside the badge its white.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(59, 89, 153));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(picture.rect().adjusted(2, 6, -2, -6), 8, 8);
    painter.setPen(Qt::white);
    painter.setFont(platform::Fonts::calibri(10, true));
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("Like Orvanto\non Facebook"));
    return picture;
}

QPixmap goPicture()
{
    // Drawn at a fixed 20 by 20 pixels whatever the scale, since the arrow's points below are
    // pixel numbers too.
    QPixmap picture(20, 20);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(59, 89, 153));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(picture.rect().adjusted(1, 1, -1, -1));
    painter.setBrush(Qt::white);
    // The tip at x 14 is halfway down the picture, y 10, and the other two points share x 8, so
    // the triangle points right.
    const QPointF arrow[] = {{8, 5}, {14, 10}, {8, 15}};
    painter.drawPolygon(arrow, 3);
    return picture;
}

// The list is built at the first call and lives as long as the program, so the reference may be
// kept. The album page and the banner both refuse these keys.
const QList<platform::BrowserHost::KeyChord> &refusedKeys()
{
    static const QList<platform::BrowserHost::KeyChord> keys
        = {{75, true}, {76, true}, {78, true}, {79, true}, {116, false}, {8, false}};
    return keys;
}

} // namespace

// Gives an empty ZephButton when the control could not be created, so widget() may be null and has
// to be tested before the widget itself is used.
platform::ZephButton ctlFriendAlbum::makeButton(
    QWidget *parent, const QString &name, const PropertyBag &bag, int left, int top, int width, int height)
{
    const platform::CreatedControl made
        = DialogChrome::placeButton(parent, name, bag, left, top, width, height);
    return made ? platform::ZephButton(made.control) : platform::ZephButton();
}

// Builds the parts, then wires them, then arranges them. Many of the left positions given here
// hold only until ArrangeControls at the end replaces them with ones worked out from the real
// width. A new part must be created before the connections that name it.
void ctlFriendAlbum::buildLayout()
{
    // A child widget does not paint its palette's Window colour unless this is on; without it the
    // white set below would not show.
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, Qt::white);
    setPalette(back);
    resize(tw(kWidth), tw(kHeight));

    // The album page and the friends grid, under the bands.
    vwrSocialMessages = new platform::BrowserHost(this);
    vwrSocialMessages->setObjectName(QStringLiteral("vwrSocialMessages"));
    vwrSocialMessages->setCancelledKeys(refusedKeys());
    // The page is a local file whose covers and owner pictures come from Facebook.
    vwrSocialMessages->view()->page()->settings()->setAttribute(
        QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    // The click is handled first and the subject list's focus checked after it, so the check sees
    // whatever the click has changed.
    connect(vwrSocialMessages, &platform::BrowserHost::documentClick, this, [this](const QString &value) {
        odoc_onclick(value);
        subjectListFocusCheck();
    });
    connect(vwrSocialMessages, &platform::BrowserHost::contextMenu, this,
        [this](const QString &value, const QPoint &) { odoc_oncontextmenu(value); });
    connect(vwrSocialMessages, &platform::BrowserHost::keyDown, this, &ctlFriendAlbum::odoc_onkeydown);
    // Frames inside the page report their own completion; only the main document may move the
    // focus.
    connect(
        vwrSocialMessages, &platform::BrowserHost::navigationComplete, this, [this](const QUrl &, bool main) {
            if (main)
                FocusAlbumPage();
        });
    // create() may give nothing, or a grid without a widget, so both are tested wherever the grid
    // is placed or hidden. It starts hidden because it takes the same rectangle as the album page.
    ctlFriends1 = FriendsGrid::create(this);
    if (ctlFriends1 && ctlFriends1->widget())
        ctlFriends1->widget()->hide();

    fraLiveCaption
        = DialogChrome::band(this, QStringLiteral("fraLiveCaption"), 0, 0, kWidth, TopBandHeight, 0xFFFFFF);
    btnHome = makeButton(
        fraLiveCaption, QStringLiteral("btnHome"), toolbarBag(QStringLiteral("Deru")), 150, 165, 825, 735);
    btnFriendsPages = makeButton(fraLiveCaption, QStringLiteral("btnFriendsPages"),
        toolbarBag(QStringLiteral("Frnd/Pg")), 1260, 165, 825, 735);
    cmdLocalPhotos = makeButton(fraLiveCaption, QStringLiteral("cmdLocalPhotos"),
        toolbarBag(QStringLiteral("Local")), 2355, 165, 825, 735);
    cmdUpload = makeButton(fraLiveCaption, QStringLiteral("cmdUpload"), toolbarBag(QStringLiteral("Upload")),
        3420, 165, 825, 735);
    cmdOptionsMenu = makeButton(fraLiveCaption, QStringLiteral("cmdOptionsMenu"),
        toolbarBag(QStringLiteral("Tools")), 8640, 255, 825, 735);
    WbAd = new platform::BrowserHost(fraLiveCaption);
    WbAd->setObjectName(QStringLiteral("WbAd"));
    WbAd->setCancelledKeys(refusedKeys());
    // The banner is for looking at only: clicks on it are cancelled here, and the handler below
    // stops navigation to other pages.
    WbAd->setCancelClicks(true);
    place(WbAd, 4635, 30, BannerWidth, 960);
    connect(WbAd, &platform::BrowserHost::navigationStarting, this, [this](const QUrl &url, bool) {
        // Only the banner itself may load there.
        const QString banner = QFileInfo(strResourcePath + QStringLiteral("BANNER.html")).absoluteFilePath();
        // Both paths are made absolute and upper case, so a relative resource path or a difference
        // in letter case still matches. With an empty resource path the name would resolve against
        // the working directory, so that case is refused outright.
        const bool isBanner = url.isLocalFile() && !strResourcePath.isEmpty()
            && QFileInfo(url.toLocalFile()).absoluteFilePath().toUpper() == banner.toUpper();
        if (!isBanner)
            WbAd->cancelNavigation();
    });
    btnLikeUs = makeButton(fraLiveCaption, QStringLiteral("btnLikeUs"), pictureBag(likeUsPicture()), 11400,
        15, LikeUsWidth, 975);
    // Starts without text and so with next to no width. Its final left depends on its width, which
    // is why arrange takes that width as an argument.
    lblAlbumCount = label(fraLiveCaption, QStringLiteral("lblAlbumCount"), QString(),
        platform::Fonts::calibri(9), CountColour, 10440, 675);
    lblAlbumCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lnCount = line(fraLiveCaption, QStringLiteral("lnCount"), 10740, 660, 270, SeparatorColour);
    lblShowNext
        = linkLabel(fraLiveCaption, QStringLiteral("lblShowNext"), QStringLiteral("More"), 10905, 675);
    // Presses and releases on "More" reach eventFilter, which needs both: the press tells which
    // button it was, the release makes the click.
    lblShowNext->installEventFilter(this);
    {
        // A "More" with nothing more to fetch reads grey.
        QPalette greyed = lblShowNext->palette();
        greyed.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xA0, 0xA0, 0xA0));
        lblShowNext->setPalette(greyed);
    }
    lblSubject = label(fraLiveCaption, QStringLiteral("lblSubject"), QStringLiteral("Subjects"),
        platform::Fonts::calibri(9), CountColour, 9300, 120);
    UCCboSubjectList = new ctlUnicodeCombo(fraLiveCaption);
    UCCboSubjectList->setObjectName(QStringLiteral("UCCboSubjectList"));
    place(UCCboSubjectList, 9300, 330, 1900, 330);
    lnSubjectSep = line(fraLiveCaption, QStringLiteral("lnSubjectSep"), 9200, 0, 1000, SeparatorColour);
    // The object name carries the position, as in Line1110, so each separator has a name of its
    // own in this band.
    for (const int x : {0, 1110, 2220, 3285})
        line(fraLiveCaption, QStringLiteral("Line%1").arg(x), x, 0, 1000, SeparatorColour);
    for (const int x : {4335, 10305})
        line(fraLiveCaption, QStringLiteral("Line%1").arg(x), x, 0, 1000, SeparatorColour)->hide();
    // The hide must be explicit: Qt shows a child together with its parent unless the child was
    // itself hidden. The test is for buttons that could not be created.
    for (QWidget *hidden : {cmdUpload.widget(), cmdOptionsMenu.widget(), static_cast<QWidget *>(lblSubject),
             static_cast<QWidget *>(UCCboSubjectList), static_cast<QWidget *>(lnSubjectSep)}) {
        if (hidden)
            hidden->hide();
    }

    // The left of -15 and the width of 12525 last only until ArrangeControls, which starts this
    // band at 0 and gives it the control's full width.
    fraDropdownBand = DialogChrome::band(
        this, QStringLiteral("fraDropdownBand"), -15, TopBandHeight, 12525, SecondBandHeight, 0xFFFFFF);
    lblDropdownCaption = label(fraDropdownBand, QStringLiteral("lblDropdownCaption"),
        QStringLiteral("Albums by "), platform::Fonts::calibri(15.75, true), CaptionColour, 195, 240);
    UCCboFriendsList = new ctlUnicodeCombo(fraDropdownBand);
    UCCboFriendsList->setObjectName(QStringLiteral("UCCboFriendsList"));
    place(UCCboFriendsList, 1680, 300, 3810, 330);
    btnGo
        = makeButton(fraDropdownBand, QStringLiteral("btnGo"), pictureBag(goPicture()), 5610, 255, 480, 420);
    line(fraDropdownBand, QStringLiteral("Line6165"), 6165, 150, 630, SeparatorColour);
    btnRefresh = makeButton(fraDropdownBand, QStringLiteral("btnRefresh"),
        pictureBag(QPixmap::fromImage(ShellIcons::detailsPicture(1))), 6255, 255, 480, 420);
    LineFriendsSep = line(fraDropdownBand, QStringLiteral("LineFriendsSep"), 6810, 150, 630, SeparatorColour);
    lblFriendsPagesAccess = label(fraDropdownBand, QStringLiteral("lblFriendsPagesAccess"),
        QStringLiteral("View "), platform::Fonts::calibri(15.75, true), CaptionColour, 6960, 240);
    UCCboFriendsNotAccessed = new ctlUnicodeCombo(fraDropdownBand);
    UCCboFriendsNotAccessed->setObjectName(QStringLiteral("UCCboFriendsNotAccessed"));
    place(UCCboFriendsNotAccessed, 7755, 300, 3810, 330);
    btnFriendsAccessGo = makeButton(
        fraDropdownBand, QStringLiteral("btnFriendsAccessGo"), pictureBag(goPicture()), 11670, 255, 480, 420);
    // This button, btnSort and btnFilterClear lie between 6810 and 8480, over the stretch that the
    // access-date separator, label and combo also use. Showing both groups at once would lay one
    // over the other.
    btnUpdate = makeButton(fraDropdownBand, QStringLiteral("btnUpdate"),
        pictureBag(QPixmap::fromImage(ShellIcons::bottomBarPicture(5))), 6810, 255, 480, 420);
    btnSort
        = makeButton(fraDropdownBand, QStringLiteral("btnSort"), pictureBag(QPixmap()), 7400, 210, 510, 495);
    btnFilterClear = makeButton(fraDropdownBand, QStringLiteral("btnFilterClear"),
        pictureBag(QPixmap::fromImage(ShellIcons::detailsPicture(6))), 8000, 255, 480, 420);
    imgTheme = new QLabel(fraDropdownBand);
    imgTheme->setObjectName(QStringLiteral("imgTheme"));
    {
        QPixmap swatch(tw(ImgThemeWidth), tw(165));
        QPainter painter(&swatch);
        const QColor colours[] = {{243, 110, 33}, {0, 114, 187}, {0, 166, 80}, {216, 11, 140}, {255, 221, 0}};
        // Rounded up so that the five bars leave no unpainted strip. At 15 twips to the pixel the
        // swatch is 49 wide: 49 / 5 + 1 is 10, the bars start at 0, 10, 20, 30 and 40, and the
        // last runs one pixel over the edge, where it is clipped.
        const int step = swatch.width() / 5 + 1;
        for (int i = 0; i < 5; ++i)
            painter.fillRect(i * step, 0, step, swatch.height(), colours[i]);
        imgTheme->setPixmap(swatch);
    }
    // The same sum as in arrange: 11640 - 735 - 165 puts the swatch at 10740, which leaves a gap
    // of 165 before the "Set Theme" link.
    place(imgTheme, 11640 - ImgThemeWidth - 165, 375, ImgThemeWidth, 165);
    imgTheme->hide();
    lblSetTheme
        = linkLabel(fraDropdownBand, QStringLiteral("lblSetTheme"), QStringLiteral("Set Theme"), 11640, 345);
    lblSetTheme->installEventFilter(this);
    // The access-date controls come back through showAccessControls when the friends grid is
    // opened.
    for (QWidget *hidden : {static_cast<QWidget *>(LineFriendsSep),
             static_cast<QWidget *>(lblFriendsPagesAccess), static_cast<QWidget *>(UCCboFriendsNotAccessed),
             btnFriendsAccessGo.widget(), btnUpdate.widget(), btnSort.widget(), btnFilterClear.widget()}) {
        if (hidden)
            hidden->hide();
    }

    // Covers the page area below both bands. Its two labels start at 0, 0 and are centred by
    // ArrangeControls once the panel has its real size.
    fraNone = DialogChrome::band(this, QStringLiteral("fraNone"), 0, 1950, kWidth, kHeight - 1950, 0xFFFFFF);
    lblNoneMsg = label(fraNone, QStringLiteral("lblNoneMsg"), QStringLiteral("No Albums Found"),
        platform::Fonts::calibri(20.25), 0xC0C0C0, 0, 0);
    lblNoneMsg->setAlignment(Qt::AlignCenter);
    lblPlsWait = label(
        fraNone, QStringLiteral("lblPlsWait"), PleaseWait, platform::Fonts::calibri(12), 0x0000FF, 0, 0);
    fraNone->hide();

    // Both come before the connections below, which use the Cancel and Close buttons made in the
    // progress frame.
    buildProgressFrame();
    buildDropboxPanel();

    ctActionsDropMenu = new platform::ctDropMenu(this);
    ctLocalDropMenu = new platform::ctDropMenu(this);
    ctOptionsDropMenu = new platform::ctDropMenu(this);
    ctDropMenu2 = new platform::ctDropMenu(this);
    mnuFavFilterOptions = new platform::ctDropMenu(this);
    connect(ctOptionsDropMenu, &platform::ctDropMenu::ItemClick, this,
        &ctlFriendAlbum::ctOptionsDropMenu_ItemClick);
    connect(ctDropMenu2, &platform::ctDropMenu::ItemClick, this, &ctlFriendAlbum::ctDropMenu2_ItemClick);

    // Fires once, 200 milliseconds after it is started, to ask for the first list. None of the
    // three timers is started here.
    tmrStartLoading = new QTimer(this);
    tmrStartLoading->setInterval(200);
    tmrStartLoading->setSingleShot(true);
    connect(tmrStartLoading, &QTimer::timeout, this, &ctlFriendAlbum::tmrStartLoading_Timer);
    // The watchdog over an album request: started when a query goes out and stopped by its answer
    // or cancellation. It repeats, so its handler has to stop it.
    tmrCheckQuery = new QTimer(this);
    tmrCheckQuery->setInterval(30000);
    connect(tmrCheckQuery, &QTimer::timeout, this, &ctlFriendAlbum::tmrCheckQuery_Timer);
    Timer1 = new QTimer(this);
    Timer1->setInterval(800);
    connect(Timer1, &QTimer::timeout, this, &ctlFriendAlbum::Timer1_Timer);

    btnFriendsPages.onClick(this, [this] { btnFriendsPages_Click(); });
    btnGo.onClick(this, [this] { btnGo_Click(); });
    btnFriendsAccessGo.onClick(this, [this] { btnFriendsAccessGo_Click(); });
    btnLikeUs.onClick(this, [this] { btnLikeUs_Click(); });
    cmdOptionsMenu.onClick(this, [this] { cmdOptionsMenu_Click(); });
    btnSort.onClick(this, [this] { btnSort_Click(); });
    btnProgressCancel.onClick(this, [this] { btnProgressCancel_Click(); });
    btnProgressClose.onClick(this, [this] { btnProgressClose_Click(); });
    // The combo also reports the shift state; only the key code matters to the handlers.
    connect(UCCboFriendsList, &ctlUnicodeCombo::KeyUp, this,
        [this](short keyCode, short) { UCCboFriendsList_KeyUp(keyCode); });
    connect(UCCboFriendsNotAccessed, &ctlUnicodeCombo::KeyUp, this,
        [this](short keyCode, short) { UCCboFriendsNotAccessed_KeyUp(keyCode); });
    connectAlbumCommands();

    // Comes last because it moves nearly every part made above, and most of them it uses without
    // testing that they exist.
    ArrangeControls();
}

// Three strips stacked without a gap: title 390, middle 660 and bottom 660 make the 1710 of
// ProgressHeight. A change to one of them has to be taken from another or added to that constant.
void ctlFriendAlbum::buildProgressFrame()
{
    fraProgressBar = DialogChrome::band(
        this, QStringLiteral("fraProgressBar"), 0, 0, ProgressWidth, ProgressHeight, 0xFFFFFF);
    fraProgressBar->setBorderColor(CaptionColour);
    fraProgressBar->setBorderWidth(1);
    fraPbrTitle = DialogChrome::band(fraProgressBar, QStringLiteral("fraPbrTitle"), 0, 0, ProgressWidth, 390,
        DialogChrome::TitleBarColor, DialogChrome::TitleBarColorTo);
    fraPbrTitle->installEventFilter(this);
    lblUpdateCaption = label(fraPbrTitle, QStringLiteral("lblUpdateCaption"), QStringLiteral("Progress"),
        platform::Fonts::calibri(9.75, true), 0xFFFFFF, 120, 75);
    // The caption lies over the title strip and gets the mouse first, so it is watched as well;
    // otherwise a drag begun on the words would depend on how the event travels on.
    lblUpdateCaption->installEventFilter(this);
    btnProgressClose = makeButton(fraPbrTitle, QStringLiteral("btnProgressClose"),
        DialogChrome::closeButtonBag(), ProgressWidth - 435, 15, 405, 345);
    // The close button starts hidden, which leaves Cancel as the button to be seen when the frame
    // first appears.
    if (QWidget *close = btnProgressClose.widget())
        close->hide();
    auto *middle = DialogChrome::band(
        fraProgressBar, QStringLiteral("fraPbrMiddle"), 0, 390, ProgressWidth, 660, 0xFFFFFF);
    pbr1 = new platform::ctMeter(middle);
    pbr1->setObjectName(QStringLiteral("pbr1"));
    place(pbr1, 150, 165, 5880, 330);
    auto *bottom = DialogChrome::band(
        fraProgressBar, QStringLiteral("fraPbrBottom"), 0, 1050, ProgressWidth, 660, 0xF5F5F5);
    lblPbrCaption = label(bottom, QStringLiteral("lblPbrCaption"), QStringLiteral("Please wait..."),
        platform::Fonts::calibri(9), 0x333333, 165, 60);
    // With wrapping and the fixed box set below, a later and longer caption breaks into lines
    // instead of being cut at the width of the first text.
    lblPbrCaption->setWordWrap(true);
    lblPbrCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    place(lblPbrCaption, 165, 60, 4875, 555);
    btnProgressCancel = makeButton(bottom, QStringLiteral("btnProgressCancel"),
        DialogChrome::commandButtonBag(QStringLiteral("Cancel")), 5130, 150, 900, 345);
    fraProgressBar->hide();
}

// Shares the progress frame's width but has no button. The message ends at 540 + 450 = 990 and the
// status box at 1080 + 450 = 1530, which leaves 90 below it in the height of 1620.
void ctlFriendAlbum::buildDropboxPanel()
{
    fraDropbox = DialogChrome::band(
        this, QStringLiteral("fraDropbox"), 0, 0, ProgressWidth, DropboxHeight, 0xFFFFFF);
    fraDropbox->setBorderColor(CaptionColour);
    fraDropbox->setBorderWidth(1);
    auto *title = DialogChrome::band(fraDropbox, QStringLiteral("fraDropboxTitle"), 0, 0, ProgressWidth, 390,
        DialogChrome::TitleBarColor, DialogChrome::TitleBarColorTo);
    lblDropboxTitle = label(title, QStringLiteral("lblDropboxTitle"), QStringLiteral("Uploading to Dropbox"),
        platform::Fonts::calibri(9.75, true), 0xFFFFFF, 120, 75);
    lblDropboxMessage = DialogChrome::wrappedLabel(fraDropbox, QStringLiteral("lblDropboxMessage"),
        QStringLiteral("Please Wait. Dropbox is processing your request. This can take a while..."),
        platform::Fonts::calibri(9.75), 0x333333, 165, 540, 5880, 450);
    // Its text comes later: a fixed place, so that every status shows whole.
    lblDropboxStatus = label(fraDropbox, QStringLiteral("lblDropboxStatus"), QString(),
        platform::Fonts::calibri(9), CaptionColour, 165, 1080);
    lblDropboxStatus->setWordWrap(true);
    place(lblDropboxStatus, 165, 1080, 5880, 450);
    fraDropbox->hide();
}

// Pure arithmetic in twips: it reads and moves no widget, so the places can be checked from
// numbers alone. For W 13500 and a count label 1500 wide, the banner starts at 2615, the like-us
// button at 9395, the count label at 11070, its line at 12735 and "More" at 12900.
ctlFriendAlbum::Arrangement ctlFriendAlbum::arrange(int W, int H, int countLabelWidth)
{
    Arrangement a;
    a.topBand = QRect(0, 0, W, TopBandHeight);
    a.secondBand = QRect(0, a.topBand.top() + a.topBand.height(), W, SecondBandHeight);
    // Top plus height, not QRect::bottom(), which is one less than the true edge. Here it gives
    // 1020 + 930 = 1950, where the page begins.
    const int T = a.secondBand.top() + a.secondBand.height();
    a.page = QRect(0, T, W, H - T);
    // The banner and the like-us button are centred as one block and then pushed 260 to the right.
    // For W 13500: (13500 - 6780 - 2010) / 2 + 260 = 2615.
    a.bannerLeft = ((a.topBand.width() - BannerWidth) - LikeUsWidth) / 2 + 260;
    a.likeUsLeft = a.bannerLeft + BannerWidth;
    a.moreLeft = a.topBand.width() - 600;
    a.setThemeLeft = a.secondBand.width() - 1305;
    a.imgThemeLeft = a.setThemeLeft - ImgThemeWidth - 165;
    // The right-hand group is built leftwards from "More": first the line, then the count label,
    // which ends 165 short of the line however long its text is.
    a.countLineX = a.moreLeft - 165;
    a.countLabelLeft = a.countLineX - 165 - countLabelWidth;
    a.fraNone = a.page;
    // Centred over the whole control, bands included. For 9000 by 6000 the frame starts at 1395,
    // 2145; the lower Dropbox panel starts at 1395, 2190.
    a.progressFrame = QRect((W - ProgressWidth) / 2, (H - ProgressHeight) / 2, ProgressWidth, ProgressHeight);
    a.dropboxPanel = QRect((W - ProgressWidth) / 2, (H - DropboxHeight) / 2, ProgressWidth, DropboxHeight);
    return a;
}

void ctlFriendAlbum::ArrangeControls()
{
    if (!fraLiveCaption || !lblAlbumCount)
        return;
    // While the grid is on view its access-date controls belong with it, so a new arrangement
    // brings them back if something has hidden them.
    if (friendsGridShown())
        showAccessControls(true);
    // Live sizes are pixels and arrange works in twips; place() and tw() turn the results back.
    const Arrangement a = arrange(twips(width()), twips(height()), twips(lblAlbumCount->width()));
    const auto placeRect
        = [](QWidget *widget, const QRect &r) { place(widget, r.left(), r.top(), r.width(), r.height()); };
    placeRect(fraLiveCaption, a.topBand);
    placeRect(fraDropdownBand, a.secondBand);
    placeRect(vwrSocialMessages, a.page);
    if (ctlFriends1 && ctlFriends1->widget())
        placeRect(ctlFriends1->widget(), a.page);
    // From here on many parts move sideways only: they keep the top that buildLayout gave them.
    WbAd->move(tw(a.bannerLeft), WbAd->y());
    if (QWidget *likeUs = btnLikeUs.widget())
        likeUs->move(tw(a.likeUsLeft), likeUs->y());
    // Every arrangement hides the subject controls again, so code that wants them seen has to show
    // them after this call.
    lblSubject->hide();
    UCCboSubjectList->hide();
    lnSubjectSep->hide();
    lblShowNext->move(tw(a.moreLeft), lblShowNext->y());
    lblSetTheme->move(tw(a.setThemeLeft), lblSetTheme->y());
    imgTheme->move(tw(a.imgThemeLeft), imgTheme->y());
    lnCount->move(tw(a.countLineX), lnCount->y());
    lblAlbumCount->move(tw(a.countLabelLeft), lblAlbumCount->y());
    // With no text yet there is no count to act on, so the change handler is skipped until one has
    // been written.
    if (!lblAlbumCount->text().isEmpty())
        lblAlbumCount_Change();
    placeRect(fraNone, a.fraNone);
    // Both messages share one centre, lifted by 365 twips, so only one should show at a time. The
    // sums are in pixels and use fraNone's new size, so the panel must be placed first.
    for (QLabel *message : {lblNoneMsg, lblPlsWait}) {
        message->move(
            (fraNone->width() - message->width()) / 2, (fraNone->height() - message->height()) / 2 - tw(365));
    }
    placeRect(fraProgressBar, a.progressFrame);
    placeRect(fraDropbox, a.dropboxPanel);
    // Both floating panels go above the page and the bands; the Dropbox panel is raised last and
    // so lies on top if both are showing.
    fraProgressBar->raise();
    fraDropbox->raise();
}

// Puts the colour settings on the top band and on buttons already made, so buildLayout must have
// run. The settings are text: toLongLong() gives 0 for an empty or unreadable one, and that 0 is
// then converted like any other colour.
void ctlFriendAlbum::ApplyThemeColors()
{
    const qint32 back = platform::Colors::fromInteger(strBtnBackColor.toLongLong());
    const qint32 backTo = platform::Colors::fromInteger(strBtnBackColorTo.toLongLong());
    const qint32 mask = platform::Colors::fromInteger(strBtnMaskColor.toLongLong());
    // Each setting on its own: one that is refused leaves the others.
    fraLiveCaption->setBackColor(back);
    fraLiveCaption->setBackColor2(backTo);
    fraLiveCaption->setFillStyle(2);
    const auto colours = [&](const platform::ZephButton &button) {
        button.setBackColor(back);
        button.setBackColorTo(backTo);
        button.setFillType(2);
    };
    // For buttons with pictures: sets the mask, then one picture each for the normal, disabled and
    // hover state, and ends with the shared colours.
    const auto pictures = [&](const platform::ZephButton &button, const QImage &normal,
                              const QImage &disabled, const QImage &over) {
        button.setMaskBitmap(true);
        button.setMaskColor(mask);
        button.setPicture(QPixmap::fromImage(normal));
        button.setPictureDisabled(QPixmap::fromImage(disabled));
        button.setPictureOver(QPixmap::fromImage(over));
        colours(button);
    };
    colours(btnHome);
    // The pictures of one button have consecutive numbers, here 6 normal, 7 disabled and 8 hover.
    // The normal one must match the number used in buildLayout, or the button changes its picture
    // when the theme is applied.
    pictures(btnFilterClear, ShellIcons::detailsPicture(6), ShellIcons::detailsPicture(7),
        ShellIcons::detailsPicture(8));
    pictures(btnRefresh, ShellIcons::detailsPicture(1), ShellIcons::detailsPicture(2),
        ShellIcons::detailsPicture(3));
    // These show captions rather than pictures, so they get the mask switch and the colours but no
    // images.
    for (const platform::ZephButton *button : {&cmdOptionsMenu, &cmdLocalPhotos, &btnFriendsPages}) {
        button->setMaskBitmap(true);
        colours(*button);
    }
    pictures(btnUpdate, ShellIcons::bottomBarPicture(5), ShellIcons::bottomBarPicture(6),
        ShellIcons::bottomBarPicture(7));
}

void ctlFriendAlbum::SetToolTips()
{
    // The table points at the member buttons and is used only within this call. Its texts are read
    // as Latin-1, so a tip with other characters would come out garbled.
    const std::pair<const platform::ZephButton *, const char *> tips[] = {
        {&btnUpdate, "Update All Albums"},
        {&btnRefresh, "Refresh"},
        {&btnFilterClear, "Clear Filter"},
        {&cmdOptionsMenu, "Tools"},
        {&btnSort, "Sort By"},
        {&btnHome, "Deru"},
        {&btnFriendsPages, "Friends/Pages"},
        {&cmdLocalPhotos, "Dance, Play Games and much more with Photos on a Local Drive"},
        {&btnGo, "Go"},
        {&btnFriendsAccessGo, "Go"},
    };
    for (const auto &[button, tip] : tips)
        button->setToolTip(QString::fromLatin1(tip));
}

// True only when the banner was loaded completely and styled; a missing file, a page that is too
// slow and a control destroyed meanwhile all give false.
bool ctlFriendAlbum::loadBanner()
{
    const QString banner = strResourcePath + QStringLiteral("BANNER.html");
    // A missing banner leaves the band empty; set-up goes on.
    if (strResourcePath.isEmpty() || !QFileInfo::exists(banner))
        return false;
    WbAd->loadFile(banner);
    // The waits below run events, in which this control may be destroyed. After them no member is
    // touched until the guard has been tested.
    const platform::WaitGuard guard {this};
    const bool complete = WbAd->waitUntilComplete(m_pageWaitMs);
    QCoreApplication::processEvents();
    if (!complete || !guard)
        return false;
    // Styling waits for the completed page, because there must be a body to set it on. It takes
    // away the border, the margins and the scroll bars so that the banner fills its place.
    WbAd->setBodyStyle(QStringLiteral("borderWidth"), QStringLiteral("0"));
    WbAd->setBodyStyle(QStringLiteral("margin"), QStringLiteral("-1px 0 0 0"));
    WbAd->setBodyStyle(QStringLiteral("overflow"), QStringLiteral("hidden"));
    WbAd->runScript(QStringLiteral("if (document.body) document.body.setAttribute('scroll', 'no');"));
    return true;
}

// Called on release, but goes by the button remembered from the press, so a right click on the
// link opens nothing.
void ctlFriendAlbum::lblSetTheme_Click()
{
    if (!m_setThemeLeftPress)
        return;
    openThemeDialog();
}

// Makes clicks for the two link labels and drags the progress frame. Events on the labels are
// passed on after handling; only the drag's press and moves are swallowed.
bool ctlFriendAlbum::eventFilter(QObject *watched, QEvent *event)
{
    // Null for events that are not mouse events, and those then go straight to the base class.
    const auto *mouse = dynamic_cast<QMouseEvent *>(event);
    // A click counts only if the button is let go inside the label, so sliding off before release
    // calls it off, as on a push button.
    if (watched == lblShowNext && mouse) {
        if (event->type() == QEvent::MouseButtonPress)
            lblShowNext_MouseDown(mouse->button());
        else if (event->type() == QEvent::MouseButtonRelease
            && lblShowNext->rect().contains(mouse->position().toPoint()))
            lblShowNext_Click();
    } else if (watched == lblSetTheme && mouse) {
        // Written at each press, so a right press clears what an earlier left press had set.
        if (event->type() == QEvent::MouseButtonPress)
            m_setThemeLeftPress = mouse->button() == Qt::LeftButton;
        else if (event->type() == QEvent::MouseButtonRelease
            && lblSetTheme->rect().contains(mouse->position().toPoint()))
            lblSetTheme_Click();
    } else if ((watched == fraPbrTitle || watched == lblUpdateCaption) && mouse) {
        // The progress frame moves inside the control by its title.
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            // Keeps the distance from the frame's corner to the pointer, in this control's
            // coordinates. With the pointer at 300, 200 and the frame at 250, 180 it is 50, 20;
            // when the pointer reaches 340, 230 the frame moves to 290, 210. Coordinates local to
            // the title would shift along with the frame.
            m_dragGrab = mapFromGlobal(mouse->globalPosition().toPoint()) - fraProgressBar->pos();
            return true;
        }
        // A move event names no single button, so the held ones are read from buttons().
        if (event->type() == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton)) {
            fraProgressBar->move(mapFromGlobal(mouse->globalPosition().toPoint()) - m_dragGrab);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
