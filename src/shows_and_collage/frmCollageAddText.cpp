/*
 * Runs the modal window where the user picks the number of photos, caption, colours, theme and
 * output for a collage. run() builds the window; the constructor lays out the controls and then
 * loads either the default or the remembered state. While the window is open, the chosen colours
 * live in the BackColor property of the swatch labels, and the sample canvas shows them. OK or the
 * order button goes through okOrPrint(), which has ApplyCollageSettings() copy the controls into
 * the clsCollageMaker. The maker's photo count carries the outcome: zero means that no collage is
 * to be made, so cancelling, a failed build and too few photos all set it to zero.
 */
#include "shows_and_collage/frmCollageAddText.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionComplex>

#include "foundation/AppState.h"
#include "foundation/FoundationWindows.h"
#include "foundation/ModalDialog.h"
#include "foundation/WindowHelpers.h"
#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "platform/controls/ctCheck.h"
#include "platform/controls/ctFrame.h"
#include "shows_and_collage/CollageCaptionEditor.h"
#include "shows_and_collage/clsCollageMaker.h"
#include "shows_and_collage/frmLoadCollage.h"

using platform::tw;

namespace {

// Colours here are integers with blue in the high byte and red in the low one, so 0x99593B is red
// 0x3B, green 0x59, blue 0x99. They must pass through ole() before Qt can use them.
constexpr qint32 kLabelColour = 0x99593B;
constexpr qint32 kWhite = 0xFFFFFF;
constexpr qint32 kDefaultBorder = 0xC0C0C0;
constexpr qint32 kDefaultPhotoBack = 0x404040;
constexpr qint32 kBlack = 0;

// The themes' colours in their first order (0x00BBGGRR), for the swatches and previews.
const qint32 kThemeColours[6][8] = {
    {0xE2A11B, 0x1793DE, 0xB871E6, 0x32B296, 0x5E156E, 0xB95958, 0x344DD5, 0x884803},
    {0xC1DDB4, 0xC2EFE6, 0xFAE1AB, 0xECCDAD, 0xD8B9DE, 0xD9C2F8, 0xA8BEFB, 0xB9E4FF},
    {0xAA5F63, 0xBD7A57, 0xD19543, 0xE6B012, 0x7BB944, 0x79C887, 0x75D9BB, 0x70EAEB},
    {0xAA638D, 0xAB6EDA, 0x6D70F2, 0x5270F3, 0x5A95F7, 0x63BBFC, 0x69DFFF, 0x6CF5FF},
    {0x8A9358, 0x6F68B8, 0x96818D, 0xA38ECA, 0x89A9B9, 0xB49F87, 0x885F69, 0x65B4E4},
    {0x216FF3, 0xBC7200, 0x50A600, 0x8C0BD7, 0xE3A000, 0x2FD7BF, 0x00DDFF, 0x3A1AED},
};

QColor ole(qint32 value)
{
    return platform::Colors::toQColor(value, Qt::black);
}

// Holds the replaceable colour picker. The static is built on the first call and shared by every
// window, and returning a reference lets setPickers() overwrite it. While it is empty,
// pickColour() opens the Qt dialog.
frmCollageAddText::ColourPicker &colourPicker()
{
    static frmCollageAddText::ColourPicker picker;
    return picker;
}

frmCollageAddText::FontPicker &fontPicker()
{
    static frmCollageAddText::FontPicker picker;
    return picker;
}

// Asks for a colour, starting from preset, and gives it back in the blue-high integer form. No
// value means the user cancelled, and callers must then leave the old colour in place.
std::optional<qint32> pickColour(QWidget *parent, const QString &title, qint32 preset)
{
    if (colourPicker())
        return colourPicker()(parent, title, preset);
    const QColor chosen = QColorDialog::getColor(ole(preset), parent, title);
    // QColorDialog reports a cancel as an invalid colour, which must not be converted to a number
    // and stored.
    if (!chosen.isValid())
        return std::nullopt;
    return platform::Colors::fromQColor(chosen);
}

std::optional<QFont> pickFont(QWidget *parent, const QFont &preset)
{
    if (fontPicker())
        return fontPicker()(parent, preset);
    // QFontDialog returns a usable font even when cancelled, so the flag, not the font, tells
    // whether the user chose one.
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, preset, parent, QStringLiteral("Font"));
    if (!ok)
        return std::nullopt;
    return chosen;
}

QLabel *label(QWidget *parent, const QString &name, const QString &text, int left, int top)
{
    return DialogChrome::plainLabel(parent, name, text, platform::Fonts::calibri(9), kLabelColour, left, top);
}

// Makes a colour box of fixed size, positioned in twips. It has no colour until setSwatch() gives
// it one.
QLabel *swatch(QWidget *parent, const QString &name, int left, int top)
{
    auto *box = new QLabel(parent);
    box->setObjectName(name);
    box->setGeometry(tw(left), tw(top), tw(750), tw(300));
    box->setFrameShape(QFrame::Box);
    box->setLineWidth(1);
    // setSwatch() colours the box through its palette's Window role, which a plain label does not
    // paint unless it fills its own background.
    box->setAutoFillBackground(true);
    return box;
}

platform::ctCheck *check(QWidget *parent, const QString &name, const QString &caption, int left, int top,
    int width, int height)
{
    auto *box = new platform::ctCheck(parent);
    box->setObjectName(name);
    box->setCaption(caption);
    box->setFont(platform::Fonts::calibri(9));
    box->setForeColor(kLabelColour);
    box->setGeometry(tw(left), tw(top), tw(width), tw(height));
    return box;
}

// The theme list is narrow for a 78-pixel swatch and a name: a slimmer arrow
// and frame leave the name room to show whole.
class SlimComboStyle : public QProxyStyle {
public:
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
        const QWidget *widget) const override
    {
        // The arrow and the text field are the two parts moved here; the popup, the frame and
        // other controls keep the base style's layout.
        if (control != CC_ComboBox || (part != SC_ComboBoxArrow && part != SC_ComboBoxEditField))
            return QProxyStyle::subControlRect(control, option, part, widget);
        const QRect whole = option->rect;
        // QRect::right() is the last pixel inside, so a box 135 pixels wide has right() 134 and
        // its arrow covers pixels 120 to 133, leaving one pixel for the frame. The field below
        // then runs from 2 to 118, clear of the arrow.
        const QRect arrow(whole.right() - kArrowWidth, whole.top() + 1, kArrowWidth, whole.height() - 2);
        // visualRect() mirrors the rectangle for right-to-left layouts, so the sums above may
        // assume the arrow is on the right.
        if (part == SC_ComboBoxArrow)
            return visualRect(option->direction, whole, arrow);
        const QRect field(whole.left() + 2, whole.top() + 1, arrow.left() - whole.left() - 3, whole.height() - 2);
        return visualRect(option->direction, whole, field);
    }

private:
    static constexpr int kArrowWidth = 14;
};

} // namespace

// Draws the strip of eight colours shown beside a theme's name. Themes are numbered from 1 to 6;
// another number gives a plain white strip instead of reading outside the colour table.
QPixmap collageThemeSwatch(int number)
{
    QPixmap strip(78, 10);
    strip.fill(Qt::white);
    if (number < 1 || number > 6)
        return strip;
    QPainter painter(&strip);
    for (int i = 0; i < 8; ++i) {
        // 78 does not divide by 8, so each band ends where the next one starts: the edges fall at
        // 0, 9, 19, 29, 39, 48, 58, 68 and 78. Bands are 9 or 10 pixels wide, with no gap and no
        // missing pixel at the end.
        const int left = i * 78 / 8;
        painter.fillRect(QRect(left, 0, (i + 1) * 78 / 8 - left, 10), ole(kThemeColours[number - 1][i]));
    }
    return strip;
}

// Draws the large preview: for 1 to 6, a three by three grid in that theme's colours; for any
// other number, a sample photograph. showPreview() passes 7 to get the photograph.
QPixmap collageThemePreview(int number)
{
    QPixmap picture(720, 540);
    if (number >= 1 && number <= 6) {
        picture.fill(ole(0x808080));
        QPainter painter(&picture);
        const int gap = 12;
        // Four gaps of 12 take 48 pixels each way, leaving cells of (720 - 48) / 3 = 224 by (540 -
        // 48) / 3 = 164. Both divide evenly, so the right and bottom margins equal the gaps.
        const int w = (720 - 4 * gap) / 3;
        const int h = (540 - 4 * gap) / 3;
        for (int cell = 0; cell < 9; ++cell) {
            const int row = cell / 3;
            const int column = cell % 3;
            // Cell 5 is row 1, column 2, so it starts at x = 12 + 2 * 236 = 484 and y = 12 + 176 =
            // 188. A theme has eight colours for nine cells, so the last cell takes the first
            // colour again.
            painter.fillRect(QRect(gap + column * (w + gap), gap + row * (h + gap), w, h),
                ole(kThemeColours[number - 1][cell % 8]));
        }
        return picture;
    }
    // The sample photograph: a sky over hills.
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, 540);
    sky.setColorAt(0, QColor(90, 150, 220));
    sky.setColorAt(1, QColor(200, 225, 245));
    painter.fillRect(picture.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(250, 220, 90));
    painter.drawEllipse(QPoint(560, 120), 55, 55);
    painter.setBrush(QColor(70, 140, 70));
    painter.drawEllipse(QRect(-200, 330, 700, 420));
    painter.setBrush(QColor(50, 115, 60));
    // The hills are ellipses larger than the space left for them; the pixmap's edge cuts off what
    // lies outside. The nearer, darker one is drawn last so that it overlaps the other.
    painter.drawEllipse(QRect(260, 360, 700, 400));
    return picture;
}

// Replaces the dialogs used by windows open now and later, since both pickers are shared statics.
// Passing empty ones brings the Qt dialogs back.
void frmCollageAddText::setPickers(ColourPicker colour, FontPicker font)
{
    colourPicker() = std::move(colour);
    fontPicker() = std::move(font);
}

// The maker is kept by reference and must outlive the window. buildLayout() has to come first
// because Form_Load() fills and reads the controls it creates.
frmCollageAddText::frmCollageAddText(clsCollageMaker &maker, int photoCount, QWidget *parent)
    : QDialog(parent), m_maker(maker), m_PhotoCount(photoCount)
{
    setObjectName(QStringLiteral("frmCollageAddText"));
    setWindowTitle(QStringLiteral(" "));
    buildLayout();
    Form_Load();
}

frmCollageAddText::~frmCollageAddText() = default;

// Shows the window and returns when it is closed; the caller reads the result from the maker.
void frmCollageAddText::run(clsCollageMaker &maker, int photoCount, QWidget *owner)
{
    frmCollageAddText window(maker, photoCount, owner);
    // A window with a control that could not be created is logged and not shown. Setting the count
    // to zero makes this look like a cancel to the caller.
    if (window.loadError()) {
        DialogChrome::logLoadFailure(window.objectName(), window.loadError());
        maker.setPhotoInCollageCount(0);
        return;
    }
    // The flag must be raised for as long as exec() runs its event loop, and lowered again however
    // the user closes the window.
    SetModalDialogOpen(true);
    window.exec();
    SetModalDialogOpen(false);
}

// Creates every control, in twips converted by tw(), and connects the handlers. Failures are noted
// in m_loadError instead of stopping the build, so the remaining controls still exist when
// Form_Load() uses them.
void frmCollageAddText::buildLayout()
{
    DialogChrome::shapeWindow(this, kWidth, kHeight);

    DialogChrome::TitleBarStyle style;
    style.closeLeftTwips = 9555;
    const DialogChrome::TitleBar bar = DialogChrome::buildTitleBar(this, kWidth, 375, QStringLiteral("Collage"), style);
    fraTitleBar = bar.frame;
    lblCaption = bar.caption;
    btnClose = bar.close;
    if (bar.error)
        m_loadError = bar.error;
    else
        btnClose.onClick(this, [this] { btnCancel_Click(); });

    // Places a button and returns its handle, or a null handle on failure. Only the first error is
    // kept, as later ones would hide it. Because a handle can be null, code elsewhere tests
    // isNull() before using a button.
    const auto button = [this](QWidget *parent, const QString &name, const QString &caption, int left, int top,
                            int width, int height) {
        const platform::CreatedControl made = DialogChrome::placeButton(
            parent, name, DialogChrome::commandButtonBag(caption), left, top, width, height);
        if (!made) {
            if (!m_loadError)
                m_loadError = made.error;
            return platform::ZephButton();
        }
        return platform::ZephButton(made.control);
    };

    ctFrame1 = DialogChrome::band(this, QStringLiteral("ctFrame1"), 0, 375, kWidth, 4455, kWhite);
    lblHC = DialogChrome::wrappedLabel(ctFrame1, QStringLiteral("lblHC"), QString(), platform::Fonts::calibri(9),
        kLabelColour, 165, 75, 9735, 840);

    WBCollage = new CollageCaptionEditor(ctFrame1);
    WBCollage->move(tw(165), tw(1260));

    Label1 = label(ctFrame1, QStringLiteral("Label1"), QStringLiteral("Number:"), 1740, 2280);
    cboCollage = new QComboBox(ctFrame1);
    cboCollage->setObjectName(QStringLiteral("cboCollage"));
    cboCollage->setGeometry(tw(2580), tw(2250), tw(750), tw(300));
    cboCollage->setFont(platform::Fonts::calibri(9));

    Label7 = label(ctFrame1, QStringLiteral("Label7"), QStringLiteral("Select Text color:"), 1065, 2760);
    Label8 = swatch(ctFrame1, QStringLiteral("Label8"), 2580, 2715);
    btnTextColor = button(ctFrame1, QStringLiteral("btnTextColor"), QStringLiteral("..."), 3435, 2670, 375, 345);
    Label5 = label(ctFrame1, QStringLiteral("Label5"), QStringLiteral("Select Canvas color:"), 825, 3225);
    Label6 = swatch(ctFrame1, QStringLiteral("Label6"), 2580, 3180);
    btnCanvasColor = button(ctFrame1, QStringLiteral("btnCanvasColor"), QStringLiteral("..."), 3435, 3135, 375, 345);
    lblMsg = label(ctFrame1, QStringLiteral("lblMsg"), QStringLiteral("Select Photo Border color:"), 345, 3660);
    Label2 = swatch(ctFrame1, QStringLiteral("Label2"), 2580, 3630);
    btnBackColor = button(ctFrame1, QStringLiteral("btnBackColor"), QStringLiteral("..."), 3435, 3585, 375, 345);
    Label4 = label(ctFrame1, QStringLiteral("Label4"), QStringLiteral("Select Photo Back Color:"), 4140, 2325);
    Label3 = swatch(ctFrame1, QStringLiteral("Label3"), 6225, 2280);
    btnBackgroundColor
        = button(ctFrame1, QStringLiteral("btnBackgroundColor"), QStringLiteral("..."), 7080, 2235, 375, 345);

    chkMultiColor = check(ctFrame1, QStringLiteral("chkMultiColor"), QStringLiteral("Use Multicolor:"), 4125, 2655, 1650, 300);
    Label9 = label(ctFrame1, QStringLiteral("Label9"), QStringLiteral("Select Theme:"), 4275, 3030);
    cboMulticolor = new QComboBox(ctFrame1);
    cboMulticolor->setObjectName(QStringLiteral("cboMulticolor"));
    cboMulticolor->setGeometry(tw(5550), tw(3000), tw(2025), tw(270));
    cboMulticolor->setFont(platform::Fonts::calibri(9));
    cboMulticolor->setIconSize(QSize(78, 10));
    auto *slim = new SlimComboStyle;
    // QWidget::setStyle() does not take ownership, so the combo box is made the style's parent to
    // have it deleted along with the box.
    slim->setParent(cboMulticolor);
    cboMulticolor->setStyle(slim);
    chkShowPhotoBorder
        = check(ctFrame1, QStringLiteral("chkShowPhotoBorder"), QStringLiteral(" Show Photo Border "), 5550, 3360, 1920, 300);
    // The thin lines round the multicolour group.
    for (const QRect &line : {QRect(4050, 2610, 3600, 15), QRect(4050, 3720, 3600, 15), QRect(4050, 2610, 15, 1125),
             QRect(7635, 2610, 15, 1125)}) {
        auto *rule = new QFrame(ctFrame1);
        rule->setGeometry(tw(line.left()), tw(line.top()), qMax(1, tw(line.width())), qMax(1, tw(line.height())));
        rule->setAutoFillBackground(true);
        QPalette p = rule->palette();
        p.setColor(QPalette::Window, ole(0xDCDCDC));
        rule->setPalette(p);
    }

    picCanvas = new QFrame(ctFrame1);
    picCanvas->setObjectName(QStringLiteral("picCanvas"));
    picCanvas->setGeometry(tw(7950), tw(2190), tw(1800), tw(1605));
    picCanvas->setAutoFillBackground(true);
    picPhoto = new QFrame(picCanvas);
    picPhoto->setObjectName(QStringLiteral("picPhoto"));
    picPhoto->setGeometry(tw(180), tw(120), tw(1440), tw(1080));
    picPhoto->setAutoFillBackground(true);
    Image1 = new QLabel(picPhoto);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(tw(75), tw(75), tw(1290), tw(930));
    Image1->setScaledContents(true);
    shpPhotoBorder = new QFrame(picCanvas);
    shpPhotoBorder->setObjectName(QStringLiteral("shpPhotoBorder"));
    // The frame is one pixel larger than the photo on each side, so its border runs round the
    // photo and not over it. It is created after picPhoto and lies above it, which is why
    // setBorderColour() gives it a transparent background.
    shpPhotoBorder->setGeometry(picPhoto->geometry().adjusted(-1, -1, 1, 1));
    shpPhotoBorder->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblTextColor = new QLabel(QStringLiteral("Sample Text"), picCanvas);
    lblTextColor->setObjectName(QStringLiteral("lblTextColor"));
    lblTextColor->setTextFormat(Qt::PlainText);
    lblTextColor->setAlignment(Qt::AlignCenter);
    lblTextColor->setFont(platform::Fonts::calibri(9));
    lblTextColor->setGeometry(0, tw(1260), tw(1800), tw(300));

    // Never shown: this label only stores the caption font between uses of the font button.
    lblTest = new QLabel(this);
    lblTest->setObjectName(QStringLiteral("lblTest"));
    lblTest->hide();

    btnFont = button(ctFrame1, QStringLiteral("btnFont"), QStringLiteral("Set Font"), 8985, 960, 780, 180);
    if (!btnFont.isNull()) {
        btnFont.setBackColor(kWhite);
        btnFont.setForeColor(kLabelColour);
        btnFont.Font().setUnderline(true);
        btnFont.widget()->setCursor(Qt::PointingHandCursor);
    }

    chkSave = check(ctFrame1, QStringLiteral("chkSave"), QStringLiteral("Save on your Desktop (saves as bitmap file)"),
        180, 4050, 3855, 300);
    chkSetWallpaper = check(ctFrame1, QStringLiteral("chkSetWallpaper"), QStringLiteral("Set as Wallpaper"), 4110, 4050, 1740, 300);
    chkMSOutlook = check(ctFrame1, QStringLiteral("chkMSOutlook"), QStringLiteral("MS Outlook"), 4110, 4350, 1740, 300);
    // The box stays hidden, yet its value is still loaded from the maker and written back on OK.
    chkMSOutlook->hide();
    cmdPrintOrvanto = button(ctFrame1, QStringLiteral("cmdPrintOrvanto"), QStringLiteral("Preview and Order on Orvanto"),
        6525, 3975, 3225, 345);

    fraBottom = DialogChrome::band(this, QStringLiteral("fraBottom"), 0, 4830, kWidth, 540, 0xF2F2F2, kWhite);
    chkRemember = check(fraBottom, QStringLiteral("chkRemember"),
        QStringLiteral(" Remember changes until I exit the program (Font is not remembered)"), 195, 90, 5955, 360);
    cmdReset = button(fraBottom, QStringLiteral("cmdReset"), QStringLiteral("Reset"), 6495, 105, 1005, 315);
    btnOK = button(fraBottom, QStringLiteral("btnOK"), QStringLiteral("OK"), 7635, 105, 1005, 315);
    btnCancel = button(fraBottom, QStringLiteral("btnCancel"), QStringLiteral("Cancel"), 8775, 105, 1005, 315);

    // Connects a button to a member function, and skips one that failed to build.
    const auto bind = [this](const platform::ZephButton &target, void (frmCollageAddText::*handler)()) {
        if (!target.isNull())
            target.onClick(this, [this, handler] { (this->*handler)(); });
    };
    bind(btnTextColor, &frmCollageAddText::btnTextColor_Click);
    bind(btnCanvasColor, &frmCollageAddText::btnCanvasColor_Click);
    bind(btnBackColor, &frmCollageAddText::btnBackColor_Click);
    bind(btnBackgroundColor, &frmCollageAddText::btnBackgroundColor_Click);
    bind(btnFont, &frmCollageAddText::btnFont_Click);
    bind(cmdPrintOrvanto, &frmCollageAddText::cmdPrintOrvanto_Click);
    bind(cmdReset, &frmCollageAddText::cmdReset_Click);
    bind(btnOK, &frmCollageAddText::btnOK_Click);
    bind(btnCancel, &frmCollageAddText::btnCancel_Click);

    // activated comes from a choice by the user, so filling the list and presetting it in
    // Form_Load() does not run this handler.
    connect(cboCollage, &QComboBox::activated, this, [this] { cboCollage_Click(); });
    connect(chkMultiColor, &platform::ctCheck::Click, this, [this] { chkMultiColor_Change(); });
    // QCheckBox::clicked is not sent when code sets the box. The handler that puts the theme and
    // colours back to their defaults therefore runs on a user's click, and not while a remembered
    // state is being loaded.
    connect(chkMultiColor, &QCheckBox::clicked, this, [this] { chkMultiColor_Click(); });
    // currentIndexChanged also fires when code selects a theme, but not when the index stays the
    // same. The starting states depend on this to draw the preview.
    connect(cboMulticolor, &QComboBox::currentIndexChanged, this, [this] { cboMulticolor_Click(); });
    connect(chkShowPhotoBorder, &platform::ctCheck::Click, this, [this] { chkShowPhotoBorder_Change(); });
}

// Fills the built window: tooltips, the number list, the theme list and then the starting state.
// The lists must be filled first because the starting states read the chosen number and select a
// theme by index.
void frmCollageAddText::Form_Load()
{
    CenterForm(this);
    if (!btnFont.isNull())
        btnFont.setToolTip(QStringLiteral("Set Font"));
    if (!btnClose.isNull())
        btnClose.setToolTip(QStringLiteral("Close"));
    if (!btnTextColor.isNull())
        btnTextColor.setToolTip(QStringLiteral("Select Text Color"));
    if (!btnCanvasColor.isNull())
        btnCanvasColor.setToolTip(QStringLiteral("Select Canvas Color"));
    if (!btnBackColor.isNull())
        btnBackColor.setToolTip(QStringLiteral("Select Photo Border Color"));
    if (!btnBackgroundColor.isNull())
        btnBackgroundColor.setToolTip(QStringLiteral("Select Photo Back Color"));
    chkMultiColor->setToolTip(QStringLiteral("Select Multicolor"));
    chkShowPhotoBorder->setToolTip(QStringLiteral("Show Border Color"));
    chkSetWallpaper->setToolTip(QStringLiteral("Set to Desktop"));
    chkSave->setToolTip(QStringLiteral("Save On Desktop"));
    chkRemember->setToolTip(QStringLiteral("Remember changes for current Session"));

    if (!cmdPrintOrvanto.isNull())
        cmdPrintOrvanto.widget()->setVisible(!OptionCache.blnShareDropbox);

    cboCollage->clear();
    cboCollage->addItems({QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("9"), QStringLiteral("16")});
    // Preselects the largest layout the photos can fill: up to 3 photos give 1, 4 to 8 give 4, 9
    // to 15 give 9, and 16 or more give 16. With 12 photos the index is 2, which is the entry "9".
    const int preset = m_PhotoCount <= 3 ? 0 : m_PhotoCount <= 8 ? 1 : m_PhotoCount <= 15 ? 2 : 3;
    cboCollage->setCurrentIndex(preset);
    chkMultiColor->setValue(preset == 0 ? 0 : 1);

    lblHC->setText(QStringLiteral(
        "Ravo offers you the utility of creating wonderful Photo Collages. Personalize them by adding some text "
        "(max. 50 cha.). Decide the number of Photos, select the color options, and check if you want to set it "
        "as a Wallpaper."));
    lblHC->setFixedHeight(tw(840));
    WBCollage->setMaxLength(50);
    FillThemeCombo();

    // The flag is a global set by okOrPrint(), so it outlives this window and decides how the next
    // one starts.
    if (blnRememberCollage)
        rememberedState();
    else
        defaultState();
}

// Adds the themes with their colour strips. Signals are blocked because adding the first item to
// an empty combo box selects it, which would run the theme handler while the window is still
// loading.
void frmCollageAddText::FillThemeCombo()
{
    cboMulticolor->blockSignals(true);
    for (int i = 0; i < Themes.size(); ++i) {
        cboMulticolor->addItem(Themes.at(i));
        // List rows count from 0 and swatches from 1, so row 0 gets swatch 1.
        cboMulticolor->setItemIcon(cboMulticolor->count() - 1, QIcon(collageThemeSwatch(i + 1)));
    }
    // Clears the automatic selection, so that the later setCurrentIndex(0) is a real change from
    // -1 and sends its signal.
    cboMulticolor->setCurrentIndex(-1);
    cboMulticolor->blockSignals(false);
}

// Sets the fixed choices for a collage of one photo: no colour theme and a border that is always
// shown. The controls are disabled so that the user cannot leave this combination until a larger
// number is chosen.
void frmCollageAddText::photoNumberOne()
{
    chkMultiColor->setValue(0);
    chkMultiColor->setEnabled(false);
    cboMulticolor->setEnabled(false);
    chkShowPhotoBorder->setValue(1);
    chkShowPhotoBorder->setEnabled(false);
}

// Loads the state for a user who has nothing remembered: placeholder caption, no output ticked,
// white text on a black canvas.
void frmCollageAddText::defaultState()
{
    WBCollage->setText(CollageCaptionEditor::Placeholder);
    chkSetWallpaper->setValue(0);
    chkSave->setValue(0);
    chkMSOutlook->setValue(0);
    setTextColour(kWhite);
    setBorderColour(kDefaultBorder);
    setPhotoBackColour(kDefaultPhotoBack);
    // The swatch and the sample canvas are set directly because setCanvasColour() would also
    // repaint the background of the caption field.
    setSwatch(Label6, kBlack);
    QPalette canvas = picCanvas->palette();
    canvas.setColor(QPalette::Window, ole(kBlack));
    picCanvas->setPalette(canvas);
    // The caption field's own colours stay as the page shows them.
    Label8->setProperty("BackColor", kWhite);

    startMultiColour();
}

// Both starting states begin with the photos in many colours, unless one
// photo makes the collage.
void frmCollageAddText::startMultiColour()
{
    if (cboCollage->currentText() == QLatin1String("1")) {
        photoNumberOne();
    } else {
        chkMultiColor->setEnabled(true);
        chkMultiColor->setValue(1);
        cboMulticolor->setEnabled(true);
        chkShowPhotoBorder->setEnabled(true);
        chkShowPhotoBorder->setValue(0);
        if (!btnBackColor.isNull())
            btnBackColor.setEnabled(false);
    }
    m_maker.setPhotoMultiColorTheme(QString());
    // If the list had no selection, this runs cboMulticolor_Click(), which draws the first theme,
    // or the sample photograph when the multicolour box is off, as it is for one photo.
    cboMulticolor->setCurrentIndex(0);
}

// Loads the controls from what the maker kept from the last OK. The number of photos is not
// restored: it keeps the preset worked out from the photos now available.
void frmCollageAddText::rememberedState()
{
    chkRemember->setValue(1);
    const QString caption = m_maker.caption();
    // An empty caption is stored when the field holds the placeholder, so a blank one is shown as
    // the placeholder again.
    WBCollage->setText(caption.trimmed().isEmpty() ? CollageCaptionEditor::Placeholder : caption);
    chkSetWallpaper->setValue(m_maker.isSetWallpaper() ? 1 : 0);
    chkMSOutlook->setValue(m_maker.isSendMSOutlook() ? 1 : 0);
    chkSave->setValue(m_maker.isSaveToDesktop() ? 1 : 0);
    setTextColour(m_maker.textColor());
    // setTextColour() changes the swatch and the sample text but not the caption field, which
    // needs its own call.
    WBCollage->setTextColor(m_maker.textColor());
    setCanvasColour(m_maker.canvasColor());
    setBorderColour(m_maker.borderColor());
    setPhotoBackColour(m_maker.photoBackColor());
    chkShowPhotoBorder->setValue(m_maker.blnPhotoBorderColor() ? 1 : 0);

    // One photo allows no theme, so the remembered theme is dropped and the fixed choices are used
    // instead.
    if (cboCollage->currentText() == QLatin1String("1")) {
        chkMultiColor->setValue(0);
        chkMultiColor->setEnabled(false);
        m_maker.setPhotoMultiColorTheme(QString());
        cboMulticolor->setEnabled(false);
        chkShowPhotoBorder->setValue(1);
        chkShowPhotoBorder->setEnabled(false);
        return;
    }
    chkMultiColor->setValue(m_maker.PhotoBackMultiColor() ? 1 : 0);
    // A name that is not in Themes gives -1, and the list then keeps its present selection.
    const int theme = int(Themes.indexOf(m_maker.PhotoMultiColorTheme()));
    if (theme >= 0)
        cboMulticolor->setCurrentIndex(theme);
}

// Going from one photo to more re-enables the multicolour box but does not tick it. The theme list
// and border box follow when the user ticks it, through chkMultiColor_Change().
void frmCollageAddText::cboCollage_Click()
{
    if (cboCollage->currentText() == QLatin1String("1"))
        photoNumberOne();
    else
        chkMultiColor->setEnabled(true);
}

// Keeps the dependent controls in step with the multicolour box. When it is on, the theme supplies
// the photo backgrounds, so their colour button is disabled and the border becomes optional,
// starting off. When it is off, the border is forced on and the background colour can be picked.
void frmCollageAddText::chkMultiColor_Change()
{
    if (chkMultiColor->Value() == 1) {
        cboMulticolor->setEnabled(true);
        chkShowPhotoBorder->setEnabled(true);
        chkShowPhotoBorder->setValue(0);
        if (!btnBackColor.isNull())
            btnBackColor.setEnabled(false);
        if (!btnBackgroundColor.isNull())
            btnBackgroundColor.setEnabled(false);
        // Index 0 to 5 maps to preview 1 to 6. With nothing selected the index is -1 and the old
        // preview stays.
        const int theme = cboMulticolor->currentIndex();
        if (theme >= 0 && theme <= 5)
            showPreview(theme + 1);
    } else {
        showPreview(7);
        cboMulticolor->setEnabled(false);
        chkShowPhotoBorder->setEnabled(false);
        chkShowPhotoBorder->setValue(1);
        if (!btnBackgroundColor.isNull())
            btnBackgroundColor.setEnabled(true);
    }
    // Called directly so that the border colour button matches the border box even when setValue()
    // above left its value unchanged.
    chkShowPhotoBorder_Change();
}

// Ticking the box starts again from the first theme and the default colours. Unticking it leaves
// the colours as they are.
void frmCollageAddText::chkMultiColor_Click()
{
    if (chkMultiColor->Value() != 1)
        return;
    cboMulticolor->setCurrentIndex(0);
    setBorderColour(kDefaultBorder);
    setPhotoBackColour(kDefaultPhotoBack);
}

// Redraws the preview for the selected theme. With multicolour off the list may still change from
// code, and the sample photograph is shown whatever the index.
void frmCollageAddText::cboMulticolor_Click()
{
    const int theme = cboMulticolor->currentIndex();
    if (chkMultiColor->Value() != 1) {
        showPreview(7);
        return;
    }
    if (theme >= 0 && theme <= 5)
        showPreview(theme + 1);
}

void frmCollageAddText::chkShowPhotoBorder_Change()
{
    if (!btnBackColor.isNull())
        btnBackColor.setEnabled(chkShowPhotoBorder->Value() == 1);
}

// Shows preview 1 to 6 for a theme or 7 for the sample photograph, and remembers which. Image1
// scales the 720 by 540 picture down to its own size.
void frmCollageAddText::showPreview(int number)
{
    m_previewNumber = number;
    Image1->setPixmap(collageThemePreview(number));
}

// Stores the exact integer in a property as well as painting it, so swatchColour() can return the
// same number without converting back from a QColor.
void frmCollageAddText::setSwatch(QLabel *box, qint32 colour)
{
    box->setProperty("BackColor", colour);
    QPalette p = box->palette();
    p.setColor(QPalette::Window, ole(colour));
    box->setPalette(p);
}

// A swatch that was never set has no property and reads as 0, which is black.
qint32 frmCollageAddText::swatchColour(const QLabel *box)
{
    return box->property("BackColor").toInt();
}

void frmCollageAddText::setTextColour(qint32 colour)
{
    setSwatch(Label8, colour);
    QPalette p = lblTextColor->palette();
    p.setColor(QPalette::WindowText, ole(colour));
    lblTextColor->setPalette(p);
}

// Unlike the other colour setters, this one also changes the caption field, so that the caption is
// edited on the canvas colour it will have.
void frmCollageAddText::setCanvasColour(qint32 colour)
{
    setSwatch(Label6, colour);
    QPalette p = picCanvas->palette();
    p.setColor(QPalette::Window, ole(colour));
    picCanvas->setPalette(p);
    WBCollage->setBackground(colour);
}

void frmCollageAddText::setBorderColour(qint32 colour)
{
    setSwatch(Label2, colour);
    // The selector names the frame's object name, so the two must stay the same or the border
    // disappears. The integer 0x0000FF, for example, is red and becomes "#ff0000" in the style
    // sheet.
    shpPhotoBorder->setStyleSheet(QStringLiteral("QFrame#shpPhotoBorder { border: 1px solid %1; background: transparent; }")
                                      .arg(ole(colour).name()));
}

void frmCollageAddText::setPhotoBackColour(qint32 colour)
{
    setSwatch(Label3, colour);
    QPalette p = picPhoto->palette();
    p.setColor(QPalette::Window, ole(colour));
    picPhoto->setPalette(p);
}

// A cancelled picker changes nothing. A chosen colour goes to the swatch, the sample text and the
// caption field, and reaches the maker only when ApplyCollageSettings() reads the swatch.
void frmCollageAddText::btnTextColor_Click()
{
    if (const auto chosen = pickColour(this, QStringLiteral("Select Color"), m_maker.textColor())) {
        setTextColour(*chosen);
        WBCollage->setTextColor(*chosen);
    }
}

void frmCollageAddText::btnCanvasColor_Click()
{
    if (const auto chosen = pickColour(this, QStringLiteral("Select Color"), m_maker.canvasColor()))
        setCanvasColour(*chosen);
}

void frmCollageAddText::btnBackColor_Click()
{
    if (const auto chosen = pickColour(this, QStringLiteral("Select Color"), m_maker.borderColor()))
        setBorderColour(*chosen);
}

void frmCollageAddText::btnBackgroundColor_Click()
{
    if (const auto chosen = pickColour(this, QStringLiteral("Select Color"), m_maker.photoBackColor()))
        setPhotoBackColour(*chosen);
}

QFont frmCollageAddText::captionFontHolder() const
{
    return lblTest->font();
}

// Keeps the font in the hidden label, so the next use of the button starts from it, and applies it
// to the caption field.
void frmCollageAddText::btnFont_Click()
{
    if (const auto chosen = pickFont(this, lblTest->font())) {
        lblTest->setFont(*chosen);
        WBCollage->setCaptionFont(*chosen);
    }
}

// Puts the caption, colours and outputs back to their defaults once the user confirms. The number
// of photos and the remember box keep their values, and startMultiColour() then sets the theme
// controls to suit that number.
void frmCollageAddText::cmdReset_Click()
{
    QString title = strAppTitle;
    const qint16 answer
        = FoundationWindows::instance().funcMessageDisplay(999, 4 + 32, title, QStringLiteral("Are you sure?"));
    if (answer != 6) // Yes
        return;
    WBCollage->setText(CollageCaptionEditor::Placeholder);
    chkSetWallpaper->setValue(0);
    chkSave->setValue(0);
    setTextColour(kWhite);
    setBorderColour(kDefaultBorder);
    setPhotoBackColour(kDefaultPhotoBack);
    setSwatch(Label6, kBlack);
    QPalette canvas = picCanvas->palette();
    canvas.setColor(QPalette::Window, ole(kBlack));
    picCanvas->setPalette(canvas);
    WBCollage->ResetLook();
    startMultiColour();
}

void frmCollageAddText::btnOK_Click()
{
    okOrPrint(false);
}

void frmCollageAddText::cmdPrintOrvanto_Click()
{
    okOrPrint(true);
}

// Shared end of OK and of the order button. It closes the window only if the settings were
// accepted; otherwise the user stays in it and can correct them.
void frmCollageAddText::okOrPrint(bool print)
{
    // The caption field is later captured as a picture, and a visible selection would be part of
    // it. Running the pending events lets the field repaint first, but may also run the cancel
    // button's handler.
    WBCollage->ClearSelection();
    QCoreApplication::processEvents();
    // Cancelled meanwhile: the user's close stands.
    if (m_closing)
        return;
    // With sharing on and no connection, the notice is shown and nothing is saved, so the window
    // stays open with the choices intact.
    if (OptionCache.blnShareDropbox && !blnOnline) {
        FoundationWindows::instance().showInternetNotice();
        return;
    }
    blnRememberCollage = chkRemember->Value() == 1;
    ApplyCollageSettings();
    m_maker.IsPrintOnOrvanto(print);
    // The count is tested after the settings are applied because they may have reset it. With 5
    // photos and "9" chosen it is 0, and the window stays open. A cancel during the apply step
    // also leaves 0.
    if (m_maker.PhotoInCollageCount() > 0) {
        // Set before accept() so that closeEvent() does not take the closing for a cancel and set
        // the count back to zero.
        m_closing = true;
        accept();
    }
}

// Copies the controls into the maker. It returns early, with the count at zero, when there are too
// few photos or the user cancels while events are being processed.
void frmCollageAddText::ApplyCollageSettings()
{
    const int n = cboCollage->currentText().toInt();
    if (n > m_PhotoCount) {
        QString title = strAppTitle;
        FoundationWindows::instance().funcMessageDisplay(999, 64, title,
            QStringLiteral("The number of Photos available for your selected output are insufficient."));
        m_maker.setPhotoInCollageCount(0);
        return;
    }
    // The count is set before events run below, so that a cancel arriving there can still
    // overwrite it with zero.
    m_maker.setPhotoInCollageCount(n);
    WBCollage->setText(WBCollage->Text());
    QCoreApplication::processEvents();
    if (m_closing)
        return;
    blnLastCollageUpload = OptionCache.blnShareDropbox;
    m_maker.IsUploadFacebook(OptionCache.blnShareDropbox);
    m_maker.IsSetWallpaper(chkSetWallpaper->Value() == 1);
    m_maker.IsSaveToDesktop(chkSave->Value() == 1);
    // With neither wallpaper nor desktop ticked, the collage is saved to the desktop, so that it
    // always has a place to go.
    if (chkSetWallpaper->Value() != 1 && chkSave->Value() != 1)
        m_maker.IsSaveToDesktop(true);
    m_maker.IsSendMSOutlook(chkMSOutlook->Value() == 1);
    const QString text = WBCollage->Text();
    // The placeholder is a prompt and not a caption, so it is stored as no text. Typing exactly
    // the same words has the same effect.
    m_maker.Caption(text == CollageCaptionEditor::Placeholder ? QString() : text);
    m_maker.TextColor(swatchColour(Label8));
    m_maker.CanvasColor(swatchColour(Label6));
    m_maker.PhotoBackColor(swatchColour(Label3));
    // A colour picked earlier is not passed on while the border box is off; the maker gets the
    // default grey.
    m_maker.BorderColor(chkShowPhotoBorder->Value() == 1 ? swatchColour(Label2) : kDefaultBorder);
    m_maker.setPhotoBackMultiColor(chkMultiColor->Value() == 1);
    if (chkMultiColor->Value() == 1) {
        const int theme = cboMulticolor->currentIndex();
        if (theme >= 0 && theme < Themes.size())
            m_maker.setPhotoMultiColorTheme(Themes.at(theme));
        m_maker.setBlnPhotoBorderColor(chkShowPhotoBorder->Value() == 1);
    } else {
        m_maker.setPhotoMultiColorTheme(QString());
        // Without multicolour the border is always on, matching the disabled and ticked box in the
        // window.
        m_maker.setBlnPhotoBorderColor(true);
    }
    // The caption travels to the collage as a picture of the edited field, so font and look come
    // along with it. It is taken last, after the text and selection have settled, and skipped when
    // the maker has no surface.
    if (frmLoadCollage *surface = m_maker.surface())
        surface->pbCollageText = WBCollage->CaptureCaptionImage();
}

// The zero count tells the caller to make nothing. m_closing must be set before reject() so that
// closeEvent() lets the window go and does not call back here.
void frmCollageAddText::btnCancel_Click()
{
    m_maker.setPhotoInCollageCount(0);
    m_closing = true;
    reject();
}

// A close that did not come from OK or cancel is turned into a cancel, so the photo count is set
// to zero on this path too. Once m_closing is set, the event goes through to QDialog.
void frmCollageAddText::closeEvent(QCloseEvent *event)
{
    if (!m_closing) {
        // Closed by the window system: the same as the close button.
        event->ignore();
        btnCancel_Click();
        return;
    }
    QDialog::closeEvent(event);
}

void frmCollageAddText::keyPressEvent(QKeyEvent *event)
{
    // Escape is the close button; Enter does not choose for the user.
    if (event->key() == Qt::Key_Escape) {
        btnCancel_Click();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Accepting the key here keeps it from QDialog, which would press a default button.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
