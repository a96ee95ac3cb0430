/*
 * Lets the user change the stored options on five overlapping pages behind a side menu, and start
 * a refresh of friends and pages. The constructor builds the controls and gathers a button failure
 * in m_loadError; only without one does Form_Load fill them from OptionCache and the options
 * record. Edits stay in the window until btnAction_Click copies them to OptionCache and then to
 * tblOption. A refresh locks the window, passes to the Facebook client and comes back through the
 * completed or the cancelled handler. Closing deletes the window, so code that processes events in
 * between tests a WaitGuard before it goes on.
 */
#include "shell/frmSettings.h"

#include <QApplication>
#include <QButtonGroup>
#include <QColorDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRadioButton>
#include <QVersionNumber>

#include "foundation/AppState.h"
#include "foundation/ModalDialog.h"
#include "foundation/ShellHelpers.h"
#include "foundation/clsToolsOptions.h"
#include "foundation/ctlUnicodeTextBox.h"
#include "foundation/frmInternetConnection.h"
#include "foundation/modMain.h"
#include "foundation/modMessages.h"
#include "platform/Colors.h"
#include "platform/Database.h"
#include "platform/DefaultInstance.h"
#include "platform/Fonts.h"
#include "platform/Settings.h"
#include "platform/Shell.h"
#include "platform/Twips.h"
#include "platform/WaitGuard.h"
#include "platform/controls/ctCheck.h"
#include "platform/controls/ctFrame.h"
#include "platform/controls/ctMeter.h"
#include "shell/FacebookClient.h"

using platform::tw;

namespace {

constexpr qint32 TextColour = 0x99593B;
constexpr qint32 LinkColour = 0xFF0000;
constexpr qint32 RuleColour = 0xDCDCDC;
constexpr qint32 MenuOverColour = 0xF7F2EF;

// Page frames, in twips.
constexpr int kPageLeft = 1905;
constexpr int kPageTop = 465;
constexpr int kPageWidth = 6195;
constexpr int kPageHeight = 6345;
constexpr int kInnerLeft = 120;
// The same margin is kept on both sides: 6195 - 2 * 120 = 5955 twips.
constexpr int kInnerWidth = kPageWidth - 2 * kInnerLeft;

// The menu, in twips, inside its column under the title bar.
constexpr int kMenuTop = 105;
// Distance from one menu button's top to the next. The buttons are 405 high, so 15 twips stay free
// between them.
constexpr int kMenuStep = 420;

// Marks the menu buttons. btnMode_Click finds them by this Tag among all the window's child
// widgets, so a menu button without it would keep its highlight.
const QString LeftMenuTag = QStringLiteral("LeftMenu");
const QString RefreshFailedMessage = QStringLiteral(
    "Your Friends/Pages could not be updated from Facebook. The ones stored before are kept. "
    "Please try again later.");
constexpr qint16 CustomMessage = 999;
constexpr qint16 InformationIcon = 64;

QFont textFont()
{
    return platform::Fonts::calibri(9);
}

QColor colour(qint32 value)
{
    return platform::Colors::toQColor(value, Qt::black);
}

// Yes/no columns hold -1 for true.
int stored(bool value)
{
    return value ? -1 : 0;
}

QString programVersion()
{
    // The application's own version wins, and the built-in one stands in when that text does not
    // start with a number. Exactly three parts are shown: "2.5" becomes "2.5.0", and a fourth part
    // is dropped.
    QVersionNumber version = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    if (version.isNull())
        version = QVersionNumber::fromString(QStringLiteral(RL_PROGRAM_VERSION));
    return QStringLiteral("%1.%2.%3")
        .arg(version.majorVersion())
        .arg(version.minorVersion())
        .arg(version.microVersion());
}

} // namespace

// The order matters: buildLayout sets m_loadError, and Form_Load uses the menu buttons without
// testing them, so it may run only when all the buttons were made. WA_DeleteOnClose makes the
// window delete itself, so it must live on the heap.
frmSettings::frmSettings()
{
    setObjectName(QStringLiteral("frmSettings"));
    setAttribute(Qt::WA_DeleteOnClose);
    DialogChrome::shapeWindow(this, kWidth, kHeight);
    setWindowTitle(QStringLiteral("Settings and More"));
    buildLayout();
    DialogChrome::centreOnScreen(this);
    if (!m_loadError)
        Form_Load();
}

frmSettings::~frmSettings() = default;

frmSettings &frmSettings::instance()
{
    return platform::DefaultInstance<frmSettings>::get();
}

bool frmSettings::isLoaded()
{
    return platform::DefaultInstance<frmSettings>::isLoaded();
}

// The window is gone when this returns, on both paths: here by the explicit delete, otherwise
// because QDialog::exec deletes a dialog that has WA_DeleteOnClose. A caller must not use the
// object afterwards.
int frmSettings::exec()
{
    if (m_loadError) {
        DialogChrome::logLoadFailure(objectName(), m_loadError);
        delete this;
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

// Covers show() and open(), which do not pass through exec. The deletion is put off with
// deleteLater because the caller is still inside a method of this object.
void frmSettings::setVisible(bool visible)
{
    if (visible && m_loadError) {
        DialogChrome::logLoadFailure(objectName(), m_loadError);
        deleteLater();
        return;
    }
    QDialog::setVisible(visible);
}

// The progress meter doubles as the flag for a running refresh: btnUpdate_Click shows it and both
// end handlers hide it. isHidden looks at the meter's own state only, so the answer stays right
// while its page or the whole window is not visible.
bool frmSettings::isUpdating() const
{
    return pbr1 && !pbr1->isHidden();
}

// Returning without hiding the dialog is enough to stop a close: QDialog's close event calls
// reject and ignores the event if the dialog is still visible afterwards.
void frmSettings::reject()
{
    // Esc and a window-manager close arrive here; both wait for the refresh.
    if (isUpdating())
        return;
    QDialog::reject();
}

// ---- Layout -----------------------------------------------------------------

platform::ZephButton frmSettings::commandButton(
    QWidget *parent, const QString &name, const QString &caption, int left, int top, int width, int height)
{
    // m_loadError goes along with each button, and buildLayout tests it once after all of them
    // have been placed.
    return DialogChrome::placeCommandButton(parent, name, caption, left, top, width, height, m_loadError);
}

platform::ctCheck *frmSettings::checkBox(
    QWidget *parent, const QString &name, const QString &caption, int left, int top)
{
    auto *box = new platform::ctCheck(parent);
    box->setObjectName(name);
    box->setCaption(caption);
    box->setFont(textFont());
    box->setForeColor(TextColour);
    box->move(tw(left), tw(top));
    // Sized last, because the size follows from the caption and the font set above.
    box->adjustSize();
    return box;
}

// Makes a single option without a group. The caller has to put the options that exclude each other
// into a QButtonGroup.
QRadioButton *frmSettings::optionButton(
    QWidget *parent, const QString &name, const QString &caption, int left, int top)
{
    auto *option = new QRadioButton(caption, parent);
    option->setObjectName(name);
    option->setFont(textFont());
    QPalette palette = option->palette();
    palette.setColor(QPalette::WindowText, colour(TextColour));
    option->setPalette(palette);
    option->move(tw(left), tw(top));
    option->adjustSize();
    return option;
}

QLineEdit *frmSettings::editField(QWidget *parent, const QString &name, int left, int top, int width)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setFont(textFont());
    // It only shows the chosen file's name; the path lives in the box's Tag.
    field->setReadOnly(true);
    field->setGeometry(tw(left), tw(top), tw(width), tw(315));
    return field;
}

QLabel *frmSettings::text(
    QWidget *parent, const QString &name, const QString &text, int left, int top, int width)
{
    return DialogChrome::wrappedLabel(parent, name, text, textFont(), TextColour, left, top, width);
}

// The address given here is only the text shown. The click is handled in eventFilter, which knows
// each link by its label and reads the address from the settings again, so a further link needs
// its own case there.
QLabel *frmSettings::linkLabel(
    QWidget *parent, const QString &name, const QString &address, int left, int top)
{
    QLabel *link = DialogChrome::plainLabel(parent, name, address, textFont(), LinkColour, left, top);
    QFont underlined = link->font();
    underlined.setUnderline(true);
    link->setFont(underlined);
    link->adjustSize();
    link->setCursor(Qt::PointingHandCursor);
    link->installEventFilter(this);
    return link;
}

// All pages take the same rectangle and start hidden; btnMode_Click shows one at a time. The
// heading and the rule get their object names from the page's name, as in "fraMusicHeading".
platform::ctFrame *frmSettings::page(const QString &name, const QString &heading)
{
    platform::ctFrame *frame
        = DialogChrome::band(this, name, kPageLeft, kPageTop, kPageWidth, kPageHeight, 0xFFFFFF);
    DialogChrome::plainLabel(frame, name + QStringLiteral("Heading"), heading,
        platform::Fonts::calibri(12, true), TextColour, kInnerLeft, 60);
    DialogChrome::band(frame, name + QStringLiteral("Rule"), kInnerLeft, 420, kInnerWidth, 15, RuleColour);
    frame->hide();
    return frame;
}

void frmSettings::buildLayout()
{
    const DialogChrome::TitleBar bar
        = DialogChrome::buildTitleBar(this, kWidth, 405, QStringLiteral("Settings and More"));
    fraTitleBar = bar.frame;
    lblCaption = bar.caption;
    btnClose = bar.close;
    // Taken over before any other button is made; a later assignment would wipe out an error that
    // the menu or a command button had left.
    m_loadError = bar.error;

    // The menu: in the layout "About" stands fourth and "Share" fifth, hidden;
    // the load puts them in their places.
    platform::ctFrame *menu
        = DialogChrome::band(this, QStringLiteral("fraMenu"), 0, 405, 1845, 6465, 0xFFFFFF);
    DialogChrome::band(menu, QStringLiteral("fraMenuRule"), 1830, 60, 15, 6345, RuleColour);
    // The order here sets the place in the column, while the page number sets the object name and
    // the key in btnMode. The two are independent.
    const std::pair<qint16, QString> items[] = {{PageUpdate, QStringLiteral("Update")},
        {PageCustomizing, QStringLiteral("Customizing...")}, {PageMusic, QStringLiteral("Music")},
        {PageAbout, QStringLiteral("About")}, {PageShare, QStringLiteral("Share")}};
    int place = 0;
    for (const auto &item : items) {
        // A plain copy: lambdas below capture it, which structured bindings
        // cannot be in every compiler we build with.
        const qint16 index = item.first;
        const QString &caption = item.second;
        const platform::PropertyBag bag {{"BackColor", 0xFFFFFF}, {"BackColorOver", MenuOverColour},
            {"ForeColor", TextColour}, {"FillType", 0}, {"BorderType", 0}, {"BorderDown", 0},
            {"BorderOver", 0}, {"Caption", caption}, {"Font", platform::Fonts::calibri(9.75)},
            {"FontOver", platform::Fonts::calibri(9.75)}, {"TextAlign", 0}, {"TextXOffset", 8}};
        const platform::CreatedControl made = DialogChrome::placeButton(
            menu, QStringLiteral("btnMode%1").arg(index), bag, 60, kMenuTop + place * kMenuStep, 1725, 405);
        // Counted also for a button that could not be made, so the others keep their places: the
        // third item is at 105 + 2 * 420 = 945 twips in any case.
        ++place;
        if (!made) {
            // The first error is kept, since that is the one to report.
            if (!m_loadError)
                m_loadError = made.error;
            continue;
        }
        made.control->setProperty("Tag", LeftMenuTag);
        btnMode.insert(index, platform::ZephButton(made.control));
        btnMode[index].onClick(this, [this, index] { btnMode_Click(index); });
    }
    // After a failed load the button may be missing from the map, and operator[] would then insert
    // an empty entry.
    if (btnMode.contains(PageShare))
        btnMode[PageShare].widget()->hide();

    // The pages hold command buttons of their own, so they must be built before m_loadError is
    // tested below.
    buildUpdatePage();
    buildCustomizingPage();
    buildMusicPage();
    buildSharePage();
    buildAboutPage();

    platform::ctFrame *bottom
        = DialogChrome::band(this, QStringLiteral("fraBottom"), 0, 6870, kWidth, 525, 0xF2F2F2, 0xFFFFFF);
    btnUseDefault = commandButton(bottom, QStringLiteral("btnUseDefault"), QStringLiteral("Restore Default"),
        kPageLeft, 105, 1455, 315);
    btnAction0
        = commandButton(bottom, QStringLiteral("btnAction0"), QStringLiteral("OK"), 5910, 105, 1035, 315);
    cmdCancel
        = commandButton(bottom, QStringLiteral("cmdCancel"), QStringLiteral("Close"), 7065, 105, 1035, 315);

    // With a button missing there is nothing to connect to. The window is not shown in that case
    // either, as exec and setVisible both turn it away.
    if (m_loadError)
        return;
    // The title bar's button and the Close button take the same way as a window-manager close, so
    // reject can hold them back during a refresh.
    btnClose.onClick(this, [this] { close(); });
    cmdCancel.onClick(this, [this] { close(); });
    btnAction0.onClick(this, [this] { btnAction_Click(); });
    btnUseDefault.onClick(this, [this] { btnUseDefault_Click(); });
    btnUpdate.onClick(this, [this] { btnUpdate_Click(); });
    btnKLBrowseMusic.onClick(this, [this] { btnKLBrowseMusic_Click(); });
    btnKLImageFile.onClick(this, [this] { btnKLImageFile_Click(); });
    btnColor.onClick(this, [this] { btnColor_Click(); });
}

void frmSettings::buildUpdatePage()
{
    fraPrompt = page(QStringLiteral("fraPrompt"), QStringLiteral("Update"));
    chkUpdateAlbumsPrompt = checkBox(fraPrompt, QStringLiteral("chkUpdateAlbumsPrompt"),
        QStringLiteral("Update Friends/Pages each time I start the program."), kInnerLeft, 600);
    // The filter sees the mouse or key press before the box does, and so clears m_promptAnswered
    // before the Click handler reads it.
    chkUpdateAlbumsPrompt->installEventFilter(this);
    connect(
        chkUpdateAlbumsPrompt, &platform::ctCheck::Click, this, &frmSettings::chkUpdateAlbumsPrompt_Click);
    text(fraPrompt, QStringLiteral("lblUpdateNote"),
        QStringLiteral("(becomes necessary when new Friends/Pages are added/removed)"), 390, 915, 5500);
    btnUpdate = commandButton(
        fraPrompt, QStringLiteral("btnUpdate"), QStringLiteral("Update Now"), 390, 1380, 1455, 315);
    pbr1 = new platform::ctMeter(fraPrompt);
    pbr1->setObjectName(QStringLiteral("pbr1"));
    pbr1->setGeometry(tw(390), tw(1920), tw(5400), tw(285));
    pbr1->hide();
    // The promise holds for a whole refresh whose save succeeds. After a cancelled or partial
    // refresh, or a failed save, the window stays open.
    text(fraPrompt, QStringLiteral("lblAutoCloseNote"),
        QStringLiteral("Note: This dialog box will close automatically after this activity."), kInnerLeft,
        5880, kInnerWidth);
}

void frmSettings::buildCustomizingPage()
{
    fraKalido = page(QStringLiteral("fraKalido"), QStringLiteral("Customizing Dance and Games"));
    // Created empty; Form_Load sets the text and fits the height. The music row below is fixed at
    // 1170, so the text has 1170 - 540 = 630 twips to fit in.
    lblMoreHC = text(fraKalido, QStringLiteral("lblMoreHC"), QString(), kInnerLeft, 540, kInnerWidth);

    chkKLMusic
        = checkBox(fraKalido, QStringLiteral("chkKLMusic"), QStringLiteral("Use Music"), kInnerLeft, 1170);
    txtKLMusicFile = editField(fraKalido, QStringLiteral("txtKLMusicFile"), 1500, 1140, 3900);
    btnKLBrowseMusic = commandButton(
        fraKalido, QStringLiteral("btnKLBrowseMusic"), QStringLiteral("..."), 5475, 1140, 495, 315);
    connect(chkKLMusic, &platform::ctCheck::Click, this, &frmSettings::chkKLMusic_Click);

    chkKLImage
        = checkBox(fraKalido, QStringLiteral("chkKLImage"), QStringLiteral("Use Theme"), kInnerLeft, 1620);
    rdoImage = optionButton(fraKalido, QStringLiteral("rdoImage"), QStringLiteral("Image:"), 390, 2010);
    txtKLImageFile = editField(fraKalido, QStringLiteral("txtKLImageFile"), 1500, 1980, 3900);
    btnKLImageFile = commandButton(
        fraKalido, QStringLiteral("btnKLImageFile"), QStringLiteral("..."), 5475, 1980, 495, 315);
    rdoColor = optionButton(fraKalido, QStringLiteral("rdoColor"), QStringLiteral("Color:"), 390, 2430);
    lblThemeColor = new QLabel(fraKalido);
    lblThemeColor->setObjectName(QStringLiteral("lblThemeColor"));
    lblThemeColor->setFrameShape(QFrame::Box);
    lblThemeColor->setAutoFillBackground(true);
    lblThemeColor->setGeometry(tw(1500), tw(2430), tw(915), tw(285));
    btnColor
        = commandButton(fraKalido, QStringLiteral("btnColor"), QStringLiteral("..."), 2505, 2415, 495, 315);
    // Radio buttons with the same parent exclude each other by default. Without separate groups
    // the two theme options and the two photo options on this page would form one set of four,
    // with only one of them checked.
    m_themeGroup = new QButtonGroup(this);
    m_themeGroup->addButton(rdoImage);
    m_themeGroup->addButton(rdoColor);
    // Set before the connections below, so that the starting choice runs no handler.
    rdoColor->setChecked(true);
    setThemeColour(0xFFFFFF);
    connect(chkKLImage, &platform::ctCheck::Click, this, &frmSettings::chkKLImage_Click);
    // toggled also fires when code sets the option, as the load and btnUseDefault_Click do.
    // Choosing the image unchecks the colour, so that change arrives here as well.
    connect(rdoColor, &QRadioButton::toggled, this, [this] { applyThemeBrowseButtons(); });
    connect(rdoImage, &QRadioButton::clicked, this, [this] { applyThemeBrowseButtons(); });

    chkKLCaption = checkBox(
        fraKalido, QStringLiteral("chkKLCaption"), QStringLiteral("Include Captions"), kInnerLeft, 2910);
    text(fraKalido, QStringLiteral("lblCaptionNote"),
        QStringLiteral("(Does not apply for Photos on Local Drive)"), 390, 3195, 5500);
    text(fraKalido, QStringLiteral("lblIncludePhoto"), QStringLiteral("Include Photo:"), kInnerLeft, 3600,
        1300);
    optAlbumPhoto = optionButton(
        fraKalido, QStringLiteral("optAlbumPhoto"), QStringLiteral("Album Owner's"), 1500, 3585);
    optMyPhoto = optionButton(fraKalido, QStringLiteral("optMyPhoto"), QStringLiteral("Yours"), 3300, 3585);
    m_photoGroup = new QButtonGroup(this);
    m_photoGroup->addButton(optAlbumPhoto);
    m_photoGroup->addButton(optMyPhoto);
    // The starting choice also serves as the fallback when the cache names neither photo; see
    // LoadSettingsControls.
    optAlbumPhoto->setChecked(true);

    text(fraKalido, QStringLiteral("lblTitleMessage"),
        QStringLiteral("Title Message (Max. 50 cha. per line in English):"), kInnerLeft, 4065, kInnerWidth);
    // The title boxes are only created and placed here. They are not ready for text until
    // Form_Load has called UserControlInitialize on them.
    UCtxtDesc1 = new ctlUnicodeTextBox(fraKalido);
    UCtxtDesc1->setObjectName(QStringLiteral("UCtxtDesc1"));
    UCtxtDesc1->setGeometry(tw(kInnerLeft), tw(4365), tw(kInnerWidth), tw(345));
    UCtxtDesc2 = new ctlUnicodeTextBox(fraKalido);
    UCtxtDesc2->setObjectName(QStringLiteral("UCtxtDesc2"));
    UCtxtDesc2->setGeometry(tw(kInnerLeft), tw(4800), tw(kInnerWidth), tw(345));

    chkCustomize = checkBox(fraKalido, QStringLiteral("chkCustomize"),
        QStringLiteral("Prompt me to customize the above each time."), kInnerLeft, 5370);

    // Skipped when the buttons could not be made. One test stands for all three buttons.
    if (!btnKLBrowseMusic.isNull()) {
        btnKLBrowseMusic.setToolTip(QStringLiteral("Browse"));
        btnKLBrowseMusic.setEnabled(false);
        btnKLImageFile.setToolTip(QStringLiteral("Browse"));
        btnKLImageFile.setEnabled(false);
        // The colour button is not disabled here: applyThemeState switches it off during the load
        // while the theme box is clear.
        btnColor.setToolTip(QStringLiteral("Browse"));
    }
}

void frmSettings::buildMusicPage()
{
    fraMusic = page(QStringLiteral("fraMusic"), QStringLiteral("Music"));
    lblMusicHC = text(fraMusic, QStringLiteral("lblMusicHC"),
        QStringLiteral(
            "It's greater fun when you add Music to the Dance/Games. To do so, go to 'Customizing...' "
            "and browse for a Music file. Select a Music file that is shipped with Ravo, or use your "
            "own."),
        kInnerLeft, 540, kInnerWidth);
    // The texts wrap, so each block is placed by the measured height of the one above, turned back
    // from pixels into twips. With a first text 600 twips high the credit starts at 540 + 600 +
    // 240 = 1380; if that is 900 high, the link goes to 1380 + 900 + 120 = 2400.
    const int creditTop = 540 + platform::pixelsToTwips(lblMusicHC->height()) + 240;
    QLabel *credit = text(fraMusic, QStringLiteral("lblMusicCredit"),
        QStringLiteral(
            "The Music shipped with Ravo was composed for it by independent artists and is licensed "
            "under a Creative Commons Attribution licence. You may play it with your Dance and Games "
            "and share what you make with it. For more Music, and for the full terms of its use, "
            "visit the Music site:"),
        kInnerLeft, creditTop, kInnerWidth);
    const int linkTop = creditTop + platform::pixelsToTwips(credit->height()) + 120;
    lblMusicSite = linkLabel(fraMusic, QStringLiteral("lblMusicSite"),
        platform::Settings::value(QStringLiteral("Maker/MusicSite")), kInnerLeft, linkTop);
}

void frmSettings::buildSharePage()
{
    fraShare = page(QStringLiteral("fraShare"), QStringLiteral("Share via Dropbox"));
    lblShareHC = text(fraShare, QStringLiteral("lblShareHC"),
        QStringLiteral(
            "Ravo offers you the utility of uploading Ravo 'output' files to Dropbox. To make use of "
            "this utility, you'll need to have/create an account on Dropbox. When you choose to "
            "utilize this feature, Ravo will upload  the Ravo 'output' files on Dropbox in the Ravo "
            "App folder, obtain a Link, and bring forth a 'Share' form that'll let you Share the Link "
            "on sites like Facebook, Twitter, LinkedIn, and Skype."),
        kInnerLeft, 540, kInnerWidth);
    // A running position: each block adds its measured height and a gap, so a longer text pushes
    // down whatever follows it.
    int top = 540 + platform::pixelsToTwips(lblShareHC->height()) + 240;
    QLabel *note = text(fraShare, QStringLiteral("lblShareNote"),
        QStringLiteral(
            "Note: Depending on the size of the Music and Theme Image files, the uploading activity "
            "to Dropbox can be a time consuming process.  Please do be patient."),
        kInnerLeft, top, kInnerWidth);
    top += platform::pixelsToTwips(note->height()) + 360;
    chkShareDropbox = checkBox(
        fraShare, QStringLiteral("chkShareDropbox"), QStringLiteral("Share Ravo Output(s)"), kInnerLeft, top);
    // A fixed step is enough here, as the check box takes a single line and does not wrap.
    top += 600;
    QLabel *terms = text(fraShare, QStringLiteral("lblShareTerms"),
        QStringLiteral(
            "Note: Your usage of the following services are governed by their respective Terms of Use."),
        kInnerLeft, top, kInnerWidth);
    top += platform::pixelsToTwips(terms->height()) + 60;
    text(fraShare, QStringLiteral("lblShareServices"),
        QStringLiteral("Services: (1) Dropbox (2) Facebook, (3) Twitter (4) LinkedIn (5) Skype"), kInnerLeft,
        top, kInnerWidth);
}

void frmSettings::buildAboutPage()
{
    fraAboutHome = page(QStringLiteral("fraAboutHome"), QStringLiteral("About"));
    DialogChrome::plainLabel(fraAboutHome, QStringLiteral("lblProduct"), QStringLiteral("Ravo Lumora"),
        platform::Fonts::calibri(11.25, true), TextColour, kInnerLeft, 540);
    // Empty until Form_Load writes the version and adjusts the size.
    lblVersion = DialogChrome::plainLabel(
        fraAboutHome, QStringLiteral("lblVersion"), QString(), textFont(), TextColour, kInnerLeft, 840);
    QLabel *site = DialogChrome::plainLabel(fraAboutHome, QStringLiteral("lblWebSiteCaption"),
        QStringLiteral("Website: "), textFont(), TextColour, kInnerLeft, 1080);
    // Starts where the "Website: " caption ends, by its measured width, so the two read as one
    // line in whatever font is in use.
    lblWebSite = linkLabel(fraAboutHome, QStringLiteral("lblWebSite"),
        platform::Settings::value(QStringLiteral("Maker/HomePage")),
        kInnerLeft + platform::pixelsToTwips(site->width()), 1080);
    // Filled by Form_Load, which also creates the notes below it, because their places depend on
    // this text's final height.
    lblAboutText
        = text(fraAboutHome, QStringLiteral("lblAboutText"), QString(), kInnerLeft, 1440, kInnerWidth);
}

// ---- Load -------------------------------------------------------------------

void frmSettings::Form_Load()
{
    // The icon is the host window's (shapeWindow). The title boxes, line 2 first.
    UCtxtDesc2->UserControlInitialize();
    UCtxtDesc1->UserControlInitialize();
    if (QWidget *line2 = UCtxtDesc2->textWidget())
        line2->installEventFilter(this);

    // The menu in its final order.
    btnMode[PageShare].widget()->move(tw(60), tw(kMenuTop + 3 * kMenuStep));
    // The two buttons change places: "Share" moves up to 105 + 3 * 420 = 1365 twips and "About"
    // down to 105 + 4 * 420 = 1785.
    btnMode[PageAbout].widget()->move(tw(60), tw(kMenuTop + 4 * kMenuStep));
    // Shown only after both moves, so that it does not appear on top of "About".
    btnMode[PageShare].widget()->show();

    m_oFacebook = objFacebook;
    if (m_oFacebook) {
        // A refresh started by btnUpdate_Click reports its end through one of these two signals,
        // and the window stays locked until then. With no client, btnUpdate_Click calls the
        // cancelled handler itself.
        connect(m_oFacebook, &FacebookClient::AlbumUpdateCompleted, this,
            &frmSettings::m_oFacebook_AlbumUpdateCompleted);
        connect(m_oFacebook, &FacebookClient::AlbumUpdateCancelled, this,
            &frmSettings::m_oFacebook_AlbumUpdateCancelled);
    }

    // Must be read before LoadSettingsControls, which takes the start-up update and the Dropbox
    // choice from this record; the rest comes from OptionCache.
    m_rsOptions = clsToolsOptions().rsToolsOptionsDetails();
    LoadSettingsControls();
    // Goes through the click handler so that the page shown, the highlighted button and
    // m_currentTab agree from the start.
    btnMode_Click(PageUpdate);
    btnClose.setToolTip(QStringLiteral("Close"));

    pbr1->hide();
    btnUpdate.setEnabled(true);
    btnClose.setEnabled(true);
    cmdCancel.setEnabled(true);
    btnAction0.setEnabled(true);

    lblMoreHC->setText(
        QStringLiteral("Ravo offers you various customization options. While all the options below "
                       "relate to the Kalido, the selected Music will apply to the Games as well."));
    // Has to follow setText, since the height depends on the wrapped text.
    DialogChrome::fitLabelHeight(lblMoreHC);
    lblVersion->setText(QStringLiteral("Version: Orvanto - Ver ") + programVersion());
    lblVersion->adjustSize();
    lblAboutText->setText(QStringLiteral(
        "Ravo Lumora enables you to enjoy Photos on Facebook, or on a Local Drive in many exciting "
        "ways. Now you can order Photo Prints and Product from Orvanto though this program. Do be "
        "sure to read the EULA with special reference to placing your orders with Orvanto. Now you "
        "can order Photo Prints and Product from Orvanto though this program. Do be sure to read the "
        "EULA with special reference to placing your orders with Orvanto."));
    DialogChrome::fitLabelHeight(lblAboutText);

    // The notes under the about text follow its height.
    int top = 1440 + platform::pixelsToTwips(lblAboutText->height()) + 180;
    // The notes are stacked by measured height. With an about text 900 twips high the first note
    // is at 1440 + 900 + 180 = 2520; if it is 450 high, the next one is at 2520 + 450 + 150 =
    // 3120.
    const QString notes[] = {
        QStringLiteral(
            "Copyright \u00A9 Quorvel. All rights reserved. Ravo, Ravo Lumora, Deru, Vare and Kalido "
            "are trademarks of Quorvel."),
        QStringLiteral(
            "Ravo Lumora uses the Facebook Graph API. This program is not endorsed by or affiliated with "
            "Facebook, Inc. 'Facebook' is a trademark of Facebook, Inc."),
        QStringLiteral("Warning: This program is protected by copyright law and international treaties. "
                       "Unauthorized reproduction or distribution of this program, or any portion of it, may "
                       "result in severe civil and criminal penalties, and will be prosecuted to the maximum "
                       "extent possible under the law."),
    };
    int n = 0;
    for (const QString &note : notes) {
        QLabel *label = text(
            fraAboutHome, QStringLiteral("lblAboutNote%1").arg(n++), note, kInnerLeft, top, kInnerWidth);
        top += platform::pixelsToTwips(label->height()) + 150;
    }
}

void frmSettings::LoadSettingsControls()
{
    // Check boxes take 1 for checked and 0 for clear, unlike the yes/no columns, which hold -1 for
    // true.
    chkUpdateAlbumsPrompt->setValue(m_rsOptions.boolean(QStringLiteral("StartupBool")) ? 1 : 0);
    if (OptionCache.blnCustomizeKalido)
        chkCustomize->setValue(1);

    // An empty path means no music, and the box stays clear. Otherwise m_musicTag keeps the full
    // path, which is what gets saved; the field shows just the file name.
    if (!OptionCache.strKLDefaultMusicFile.isEmpty()) {
        m_musicTag = OptionCache.strKLDefaultMusicFile;
        chkKLMusic->setValue(1);
        txtKLMusicFile->setText(JustFileName(m_musicTag));
    }

    // One string holds either kind of theme: a leading # marks a colour, anything else is the path
    // of an image, and empty means no theme. themeValue chooses between the same three cases when
    // saving.
    const QString theme = OptionCache.strKLDefaultImageFile;
    if (!theme.isEmpty()) {
        chkKLImage->setValue(1);
        m_themeTag = theme;
        if (theme.startsWith(QLatin1Char('#'))) {
            rdoColor->setChecked(true);
            bool ok = false;
            // toUInt needs bare hexadecimal digits, so the # is cut off before the conversion and
            // the two leading characters of its result after it.
            const qint32 value = qint32(HtmlToColorHex(theme.mid(1)).mid(2).toUInt(&ok, 16));
            // A value that names no colour leaves the swatch as it is.
            if (ok)
                setThemeColour(value);
        } else {
            rdoImage->setChecked(true);
            txtKLImageFile->setText(JustFileName(theme));
        }
    }
    // Passes false because the choice between image and colour has just been loaded and needs no
    // default.
    applyThemeState(false);

    // The titles are kept as they were typed; only the default title is
    // written with its trade-mark entity. Decoding a stored title would
    // change it at every save ("&amp;amp;" would lose a level each time).
    const QString line1 = OptionCache.strKLDefaultCaption;
    UCtxtDesc1->setText(trimBlanks(line1).isEmpty() ? HtmlDecode(DefaultCaption) : line1);
    const QString line2 = OptionCache.strKLDefaultCaption2;
    // An empty second line is shown as the placeholder. btnAction_Click turns the placeholder back
    // into an empty title, so it is not stored as if the user had typed it.
    UCtxtDesc2->setText(trimBlanks(line2).isEmpty() ? Line2Placeholder : line2);

    chkKLCaption->setValue(OptionCache.blnKLDefaultIncludeCaption ? 1 : 0);
    // In an exclusive group, Qt ignores an attempt to uncheck the checked option. So if the cache
    // has both values false, "Album Owner's" stays checked from the build, and if it has both
    // true, the second call wins and "Album Owner's" is checked again.
    optMyPhoto->setChecked(OptionCache.blnIncludeMyPhoto);
    optAlbumPhoto->setChecked(OptionCache.blnIncludeAlbumInfo);
    chkShareDropbox->setValue(m_rsOptions.boolean(QStringLiteral("blnShareDropbox")) ? 1 : 0);
}

// ---- Pages ------------------------------------------------------------------

void frmSettings::LoadTab(qint16 index)
{
    // Uses the click handler, so a number without a menu button changes nothing.
    btnMode_Click(index);
}

void frmSettings::btnMode_Click(qint16 index)
{
    if (!btnMode.contains(index))
        return;
    // Every menu button goes back to its idle look before the chosen one is highlighted, so the
    // code need not know which one was chosen before. The search is by Tag through all child
    // widgets.
    const auto children = findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (child->property("Tag").toString() != LeftMenuTag)
            continue;
        const platform::ZephButton button(child);
        button.setBackColor(0xFFFFFF);
        button.setForeColor(TextColour);
        button.setBackColorOver(MenuOverColour);
        button.Font().setBold(false);
        button.FontOver().setBold(false);
    }
    const platform::ZephButton &chosen = btnMode[index];
    chosen.setBackColor(TextColour);
    // The colour under the mouse is the same as the normal one, so the chosen button does not
    // change when the pointer passes over it.
    chosen.setBackColorOver(TextColour);
    chosen.setForeColor(0xFFFFFF);
    chosen.Font().setBold(true);
    chosen.FontOver().setBold(true);

    // The pages lie on top of each other; one left showing could cover the page chosen below.
    for (QWidget *frame : {fraPrompt, fraKalido, fraMusic, fraShare, fraAboutHome})
        frame->hide();
    switch (index) {
    case PageUpdate:
        fraPrompt->show();
        break;
    case PageCustomizing:
        fraKalido->show();
        break;
    case PageMusic:
        fraMusic->show();
        break;
    case PageShare:
        fraShare->show();
        break;
    case PageAbout:
        fraAboutHome->show();
        break;
    }
    // Set only for a page that exists, as an unknown number has already returned at the top.
    m_currentTab = index;
}

// Locked during a refresh, so that the page with the progress meter stays in view.
void frmSettings::setMenuEnabled(bool enabled)
{
    // as_const keeps the loop from detaching the Qt container, which could copy it just for
    // reading.
    for (const platform::ZephButton &button : std::as_const(btnMode))
        button.setEnabled(enabled);
}

// Kept apart from the menu because the completed handler frees these buttons at once, but the menu
// only if the window is to stay open.
void frmSettings::setCommandButtonsEnabled(bool enabled)
{
    btnUpdate.setEnabled(enabled);
    btnClose.setEnabled(enabled);
    cmdCancel.setEnabled(enabled);
    btnUseDefault.setEnabled(enabled);
    btnAction0.setEnabled(enabled);
}

// ---- Rules of the boxes -------------------------------------------------------

void frmSettings::chkUpdateAlbumsPrompt_Click()
{
    // Only clearing the box asks, so ticking it, by the user or by code, passes silently. A Yes is
    // remembered in m_promptAnswered until the next mouse or key press on the box, so further
    // Click signals from the same action do not ask again.
    if (m_promptAnswered || chkUpdateAlbumsPrompt->Value() == 1)
        return;
    QString title = strAppTitle;
    const qint16 answer = funcMessageDisplay(999, 36, title,
        QStringLiteral(
            "Un-checking this option may not update your Friends/Pages. It is recommended to keep this "
            "on.\nAre you sure?"));
    // A No ticks the box again. Should that raise another Click, the test at the top returns at
    // once because the value is 1.
    if (answer == IDNO)
        chkUpdateAlbumsPrompt->setValue(1);
    else
        m_promptAnswered = true;
}

void frmSettings::chkKLMusic_Click()
{
    // Clearing the box only locks the browse button. m_musicTag keeps its path, so ticking the box
    // again before saving brings the same file back; while it is clear, btnAction_Click saves an
    // empty path.
    btnKLBrowseMusic.setEnabled(chkKLMusic->Value() == 1);
}

void frmSettings::chkKLImage_Click()
{
    applyThemeState(true);
}

// Brings the theme controls into line with the "Use Theme" box. Off, all four are disabled but
// keep their choices; on, the browse button that fits the chosen option is enabled.
void frmSettings::applyThemeState(bool withDefaultChoice)
{
    if (chkKLImage->Value() != 1) {
        rdoImage->setEnabled(false);
        rdoColor->setEnabled(false);
        btnKLImageFile.setEnabled(false);
        btnColor.setEnabled(false);
        return;
    }
    rdoImage->setEnabled(true);
    rdoColor->setEnabled(true);
    applyThemeBrowseButtons();
    // Checking the colour fires its toggled signal, which runs applyThemeBrowseButtons again, so
    // the browse buttons follow this default too.
    if (withDefaultChoice && !rdoImage->isChecked() && !rdoColor->isChecked())
        rdoColor->setChecked(true);
}

void frmSettings::applyThemeBrowseButtons()
{
    // The option signals also arrive when code sets an option while the theme is off, and a browse
    // button must not come alive then.
    if (chkKLImage->Value() != 1)
        return;
    btnKLImageFile.setEnabled(rdoImage->isChecked());
    // The opposite of the image test, so exactly one of the two buttons is enabled.
    btnColor.setEnabled(!rdoImage->isChecked());
}

void frmSettings::setThemeColour(qint32 value)
{
    // This member holds the value that themeValue saves and the colour dialog starts from; the
    // label only displays it.
    m_themeColour = value;
    QPalette palette = lblThemeColor->palette();
    palette.setColor(QPalette::Window, colour(value));
    palette.setColor(QPalette::WindowText, Qt::black);
    lblThemeColor->setPalette(palette);
}

void frmSettings::UCtxtDesc2_FocusIn()
{
    // The placeholder is real text in the box, not a hint drawn by Qt, so it has to be taken out
    // before the user types.
    if (UCtxtDesc2->Text() == Line2Placeholder)
        UCtxtDesc2->setText(QString());
}

void frmSettings::UCtxtDesc2_FocusOut()
{
    // Only a completely empty box gets the placeholder back. Blanks stay as typed, and titleValue
    // trims them to an empty title on saving.
    if (UCtxtDesc2->Text().isEmpty())
        UCtxtDesc2->setText(Line2Placeholder);
}

bool frmSettings::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == chkUpdateAlbumsPrompt
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)) {
        // Each new action of the user on the box may ask again.
        m_promptAnswered = false;
    } else if (UCtxtDesc2 && watched == UCtxtDesc2->textWidget()) {
        // The focus events are only observed: they go on to the base class below, so the text
        // widget still handles them itself.
        if (event->type() == QEvent::FocusIn)
            UCtxtDesc2_FocusIn();
        else if (event->type() == QEvent::FocusOut)
            UCtxtDesc2_FocusOut();
    } else if ((watched == lblMusicSite || watched == lblWebSite)
        && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // The address is looked up at the moment of the click, not taken from the label's text.
        // Returning true ends the event here.
        const QString key
            = watched == lblMusicSite ? QStringLiteral("Maker/MusicSite") : QStringLiteral("Maker/HomePage");
        platform::Shell::openExternalLink(platform::Settings::value(key));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Dialogs ----------------------------------------------------------------

void frmSettings::btnKLBrowseMusic_Click()
{
    QFileDialog dialog(this, QStringLiteral("Music"), strResourcePath + QStringLiteral("Music/"),
        QStringLiteral("Music File (*.mp3)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A chosen symbolic link is kept under its own path instead of being replaced by the file it
    // points to.
    dialog.setOption(QFileDialog::DontResolveSymlinks);
    // Cancelling leaves the earlier file and the field as they were.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // The choice lives only in this window until btnAction_Click saves it.
    m_musicTag = dialog.selectedFiles().constFirst();
    txtKLMusicFile->setText(JustFileName(m_musicTag));
}

void frmSettings::btnKLImageFile_Click()
{
    QFileDialog dialog(this, QStringLiteral("Image"), GetSpecialFolderPath(CSIDL_DESKTOPDIRECTORY, this),
        QStringLiteral("Image Files (*.jpg *.jpeg *.gif *.png)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // Counts as the theme only while the image option is checked; themeValue ignores it when the
    // colour is chosen.
    m_themeTag = dialog.selectedFiles().constFirst();
    txtKLImageFile->setText(JustFileName(m_themeTag));
}

void frmSettings::btnColor_Click()
{
    const QColor chosen = QColorDialog::getColor(colour(m_themeColour), this);
    // A cancelled colour dialog returns an invalid colour, and the swatch then stays as it is.
    if (chosen.isValid())
        setThemeColour(platform::Colors::fromQColor(chosen));
}

// ---- Commands ---------------------------------------------------------------

void frmSettings::btnUseDefault_Click()
{
    // Restoring only fills the controls. Nothing reaches the cache or the database until the user
    // presses OK, so Close still drops the defaults.
    if (QMessageBox::question(
            this, strAppTitle, QStringLiteral("Are you sure?"), QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;

    m_musicTag = strResourcePath + QStringLiteral("Music/Default Music.mp3");
    chkKLMusic->setValue(1);
    txtKLMusicFile->setText(QStringLiteral("Default Music.mp3"));

    chkKLImage->setValue(1);
    // The default theme is a colour, so the image path goes along with the field that shows its
    // name.
    m_themeTag.clear();
    txtKLImageFile->clear();
    rdoColor->setChecked(true);
    setThemeColour(DefaultThemeColour);

    chkKLCaption->setValue(1);
    optAlbumPhoto->setChecked(true);

    UCtxtDesc1->setText(HtmlDecode(DefaultCaption));
    // Goes in as the placeholder text, which is saved as an empty second line.
    UCtxtDesc2->setText(Line2Placeholder);

    // Raises no question, because the handler returns at once for a ticked box.
    chkUpdateAlbumsPrompt->setValue(1);
    chkCustomize->setValue(1);
    chkShareDropbox->setValue(0);
}

// Limits a title to 50 characters. A title that is 50 or longer after trimming is cut to the first
// 50 characters as typed, so 60 letters become 50; a shorter one is stored without its outer
// blanks, so " Hi " becomes "Hi".
QString frmSettings::titleValue(const QString &typed)
{
    const QString trimmed = trimBlanks(typed);
    return trimmed.size() >= 50 ? typed.left(50) : trimmed;
}

// Gives the single string that stands for the theme: empty when the box is clear, the colour in
// its HTML form, or the full path of the image. LoadSettingsControls takes it apart again.
QString frmSettings::themeValue() const
{
    if (chkKLImage->Value() != 1)
        return QString();
    if (rdoColor->isChecked())
        return ColorToHtml(quint32(m_themeColour));
    return m_themeTag;
}

// Saves the choices of all pages, not just the one shown. The cache is filled first and most of
// the values written to the database are then read from it. The result tells the completed handler
// whether the window is closing or has to be unlocked.
bool frmSettings::btnAction_Click()
{
    OptionCache.blnCustomizeKalido = chkCustomize->Value() == 1;
    OptionCache.strKLDefaultImageFile = themeValue();
    OptionCache.strKLDefaultMusicFile = chkKLMusic->Value() == 1 ? m_musicTag : QString();
    OptionCache.blnKLDefaultIncludeCaption = chkKLCaption->Value() == 1;
    OptionCache.blnIncludeMyPhoto = optMyPhoto->isChecked();
    OptionCache.blnIncludeAlbumInfo = optAlbumPhoto->isChecked();
    OptionCache.strKLDefaultCaption = titleValue(UCtxtDesc1->Text());
    const QString line2 = UCtxtDesc2->Text();
    // Comparing with the placeholder means that a user who types exactly that text also gets an
    // empty second line.
    OptionCache.strKLDefaultCaption2 = line2 == Line2Placeholder ? QString() : titleValue(line2);
    OptionCache.blnShareDropbox = chkShareDropbox->Value() == 1;

    platform::DbError error;
    // Without a connection saved is false and neither statement runs. blnIncludeDBTheme has no
    // control here, so the cached value is written back unchanged. There is no WHERE, so the
    // update applies to every row of tblOption.
    bool saved = objConnection
        && objConnection->execute(
            QStringLiteral("UPDATE tblOption SET StartupBool = ?, blnCustomizeKalido = ?, "
                           "blnShareDropbox = ?, blnIncludeDBTheme = ?"),
            {stored(chkUpdateAlbumsPrompt->Value() == 1), stored(OptionCache.blnCustomizeKalido),
                stored(OptionCache.blnShareDropbox), stored(OptionCache.blnIncludeDBTheme)},
            &error);
    // Runs only after the first statement has succeeded, so error describes the one that failed.
    // The titles are HTML-encoded for the database alone; the cache keeps them as typed.
    saved = saved
        && objConnection->execute(
            QStringLiteral("UPDATE tblOption SET strKLDefaultImageFile = ?, strKLDefaultMusicFile = ?, "
                           "blnKLDefaultIncludeCaption = ?, blnIncludeMyPhoto = ?, blnIncludeAlbumInfo = ?, "
                           "strKLDefaultCaption = ?, strKLDefaultCaption2 = ?"),
            {trimBlanks(OptionCache.strKLDefaultImageFile), trimBlanks(OptionCache.strKLDefaultMusicFile),
                stored(OptionCache.blnKLDefaultIncludeCaption), stored(OptionCache.blnIncludeMyPhoto),
                stored(OptionCache.blnIncludeAlbumInfo), HtmlEncode(OptionCache.strKLDefaultCaption),
                HtmlEncode(OptionCache.strKLDefaultCaption2)},
            &error);
    if (!saved) {
        // The window stays open so that nothing the user chose is lost.
        QMessageBox::critical(
            this, strAppTitle, QStringLiteral("Your settings could not be saved.\n") + error.description);
        return false;
    }

    hide();
    // Processing events lets the window vanish from the screen, but may also delete it, so close()
    // is called only if the guard still holds.
    const platform::WaitGuard guard {this};
    QCoreApplication::processEvents();
    // The window is already hidden, so QDialog accepts this close without calling reject. The
    // close deletes the window, and no member may be touched after it.
    if (guard)
        close();
    return true;
}

void frmSettings::btnUpdate_Click()
{
    // Offline, the connection window is shown instead and nothing here is locked or changed.
    if (!blnOnline) {
        ShowFormModal(frmInternetConnection::instance());
        return;
    }
    // Disabled before events are processed below, so that a second click cannot start a second
    // refresh.
    btnUpdate.setEnabled(false);
    // Tells the client which window is asking, before the refresh is started further down.
    if (m_oFacebook)
        m_oFacebook->objCallerForm(this);
    // The stored friends and pages are not deleted here: the client replaces
    // them once the new lists have arrived, so a failed refresh loses nothing.
    // Closing the window during the wait deletes it.
    const platform::WaitGuard guard {this};
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    if (!guard)
        return;

    // From here the window is locked. Once the meter shows, isUpdating is true and reject refuses
    // Esc and close; disabling the buttons alone would not stop those.
    setCommandButtonsEnabled(false);
    pbr1->show();
    setMenuEnabled(false);
    // With no client no signal would ever come to unlock the window, so the cancelled handler is
    // called directly to undo the lock.
    if (!m_oFacebook) {
        m_oFacebook_AlbumUpdateCancelled();
        return;
    }
    // The outcome is not read here: it arrives through the completed or the cancelled handler,
    // which also unlock the window.
    m_oFacebook->GetFBUserDetailsNew(true, true);
}

void frmSettings::m_oFacebook_AlbumUpdateCompleted()
{
    // Hidden first, because reject refuses to close the window for as long as the meter is
    // showing.
    pbr1->hide();
    setCommandButtonsEnabled(true);
    // The client raises "completed" after its pages step also when a step
    // failed or was cancelled: only a whole refresh saves and closes.
    if (m_oFacebook && !m_oFacebook->lastRefreshComplete()) {
        // After a partial refresh the window is fully unlocked before the message appears, and the
        // user's choices remain unsaved in the controls.
        setMenuEnabled(true);
        QString title = strAppTitle;
        funcMessageDisplay(CustomMessage, InformationIcon, title, RefreshFailedMessage);
        return;
    }
    // The buttons work again by now, so the user may close the window while events are processed;
    // the guard stops the save on a deleted object. After a successful save the window closes
    // itself, so nothing here may use it then.
    const platform::WaitGuard guard {this};
    QCoreApplication::processEvents();
    if (!guard)
        return;
    // A save that fails keeps the window open; it must not stay half locked.
    if (!btnAction_Click())
        setMenuEnabled(true);
}

// Undoes the whole lock set by btnUpdate_Click. Unlike the completed handler it neither saves nor
// closes, so the user can try again.
void frmSettings::m_oFacebook_AlbumUpdateCancelled()
{
    pbr1->hide();
    setCommandButtonsEnabled(true);
    setMenuEnabled(true);
}
