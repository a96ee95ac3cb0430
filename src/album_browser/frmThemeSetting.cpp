/*
 * Lets the user choose the cell colours, either a multicolour theme or a two-colour chess board,
 * and the font colour. The constructor builds the controls and connects their change handlers,
 * then load() shows the stored choice through those handlers. The two tick boxes exclude each
 * other, and the combos decide which colour buttons can be used. The swatch labels hold the chosen
 * colours until Refresh writes them to tblOption and OptionCache and raises blnThemeChanged, which
 * the friends grid acts on. Cancel and Close save nothing.
 */
#include "album_browser/frmThemeSetting.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QPushButton>

#include "album_browser/AlbumBrowserGlobals.h"
#include "album_browser/AlbumPage.h"
#include "foundation/AppState.h"
#include "foundation/DialogChrome.h"
#include "foundation/clsToolsOptions.h"
#include "platform/Database.h"
#include "platform/Fonts.h"
#include "platform/RecordSet.h"
#include "platform/Twips.h"
#include "platform/WaitGuard.h"
#include "platform/controls/ctFrame.h"

using platform::tw;

namespace {

// In twips, 1440 to the inch: at 96 dpi the dialog is 265 by 378 pixels.
constexpr int kWidth = 3975;
constexpr int kHeight = 5670;

// One picker serves every dialog of the process. It is empty until setColourPicker fills it, and
// pick() then falls back on QColorDialog.
frmThemeSetting::ColourPicker &picker()
{
    static frmThemeSetting::ColourPicker road;
    return road;
}

QLabel *caption(QWidget *parent, const QString &text, int left, int top)
{
    auto *label = new QLabel(text, parent);
    label->setFont(platform::Fonts::calibri(9));
    label->setStyleSheet(QStringLiteral("color: #3B5999;"));
    label->adjustSize();
    label->move(tw(left), tw(top));
    return label;
}

QLabel *swatch(QWidget *parent, const QString &name, int left, int top, int height)
{
    // The label has no colour of its own until setSwatch gives it one, which load() does for all
    // three swatches.
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(tw(left), tw(top), tw(750), tw(height));
    return label;
}

QPushButton *colourButton(QWidget *parent, const QString &name, const QString &tip, int left, int top, int height)
{
    auto *button = new QPushButton(QStringLiteral("..."), parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setGeometry(tw(left), tw(top), tw(375), tw(height));
    return button;
}

QComboBox *combo(QWidget *parent, const QString &name, int left, int top, const QStringList &items)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setGeometry(tw(left), tw(top), tw(2025), tw(270));
    // Filling an empty combo selects index 0. No handler is connected yet, so nobody hears of it,
    // and setting index 0 later reports no change either; load() has to allow for that.
    box->addItems(items);
    return box;
}

// The cells' "rgb(r,g,b)" colour text; invalid for any other text.
QColor cssColour(const QString &text)
{
    // Takes no spaces and no alpha: "rgb(255,200,0)" matches, "rgb(255, 200, 0)" does not. A part
    // above 255, as in "rgb(300,0,0)", passes the pattern but still gives an invalid QColor.
    static const QRegularExpression rgb(QStringLiteral("^rgb\\((\\d{1,3}),(\\d{1,3}),(\\d{1,3})\\)$"));
    const QRegularExpressionMatch match = rgb.match(text);
    if (!match.hasMatch())
        return {};
    return QColor(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

// A theme's picture in its combo: a strip of the first cell colours it draws
// (Classic draws plain cells, so its strip is plain too).
QPixmap themeStrip(const QString &theme)
{
    // Six cells of 8 pixels make a strip of 48 by 12.
    constexpr int Cells = 6;
    constexpr int Cell = 8;
    QPixmap strip(Cells * Cell, 12);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    // The loop below reads the first six entries, so a palette must hold at least that many.
    const AlbumPage::Palette colours = AlbumPage::palette(theme, false, QString(), QString(), {});
    for (int i = 0; i < Cells; ++i) {
        // A filled cell is 7 by 11 pixels and leaves a white gap before the next one: cell 2
        // covers x 16 to 22. The outline of a cell without a colour is one pixel wider and higher,
        // which still fits its 8 by 12 place.
        const QRect cell(i * Cell, 0, Cell - 1, strip.height() - 1);
        const QColor colour = cssColour(colours[size_t(i)]);
        if (colour.isValid()) {
            painter.fillRect(cell, colour);
        } else {
            painter.setPen(QColor(0xC0, 0xC0, 0xC0));
            painter.drawRect(cell);
        }
    }
    // The painter has to let go of the pixmap before it is handed out.
    painter.end();
    return strip;
}

void line(QWidget *parent, int left, int top, int width)
{
    auto *rule = new QFrame(parent);
    // The height is one real pixel; the other measures are twips.
    rule->setGeometry(tw(left), tw(top), tw(width), 1);
    rule->setStyleSheet(QStringLiteral("background: #DCDCDC;"));
}

} // namespace

// The property holds the colour that swatchColour reads back, and the style sheet only shows it.
// Both must change together, or the dialog would save another colour than the one on view.
void setSwatch(QLabel *label, const QColor &colour)
{
    label->setProperty("colour", colour);
    label->setStyleSheet(QStringLiteral("background: %1; border: 1px solid #808080;").arg(colour.name()));
}

// A label that setSwatch never touched gives an invalid colour.
QColor frmThemeSetting::swatchColour(const QLabel *label)
{
    return label->property("colour").value<QColor>();
}

// Upper case matters: load() compares the stored text with "#FFFFFF" exactly, while QColor writes
// "#ffffff", which would reopen as Custom instead of White.
QString frmThemeSetting::colourText(const QColor &colour)
{
    return colour.name(QColor::HexRgb).toUpper();
}

// Applies to every dialog from now on, those already open included. An empty picker brings
// QColorDialog back.
void frmThemeSetting::setColourPicker(ColourPicker road)
{
    picker() = std::move(road);
}

frmThemeSetting::frmThemeSetting(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("frmThemeSetting"));
    DialogChrome::shapeWindow(this, kWidth, kHeight);
    setStyleSheet(QStringLiteral("QDialog { background: white; }"));

    DialogChrome::TitleBarStyle barStyle;
    barStyle.captionName = QStringLiteral("lblFormTitle");
    // The bar's own close button is left out because the one built below must go through
    // btnClose_Click, which reports the cancel.
    barStyle.closeButton = false;
    const DialogChrome::TitleBar bar = DialogChrome::buildTitleBar(this, kWidth, 390, QStringLiteral("Select Theme"), barStyle);
    btnClose = new QPushButton(QStringLiteral("\u2715"), bar.frame);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setToolTip(QStringLiteral("Close"));
    btnClose->setFlat(true);
    btnClose->setStyleSheet(QStringLiteral("color: white; border: none;"));
    btnClose->setGeometry(tw(kWidth - 435), tw(15), tw(405), tw(345));

    QWidget *controls = DialogChrome::band(this, QStringLiteral("fraControls"), 0, 390, kWidth, 4620, 0xFFFFFF);
    const QString tip = QStringLiteral("Use Photo Back as Multicolor ");
    chkMultiColor = new QCheckBox(QStringLiteral("Multicolor Theme"), controls);
    chkMultiColor->setObjectName(QStringLiteral("chkMultiColor"));
    chkMultiColor->setToolTip(tip);
    chkMultiColor->move(tw(150), tw(90));
    caption(controls, QStringLiteral("Select Theme:"), 300, 435);
    cboMulticolor = combo(controls, QStringLiteral("cboMulticolor"), 1575, 405,
        {QStringLiteral("Classic"), QStringLiteral("Pastel"), QStringLiteral("Earth"), QStringLiteral("Vivid")});
    for (int i = 0; i < cboMulticolor->count(); ++i)
        cboMulticolor->setItemIcon(i, QIcon(themeStrip(cboMulticolor->itemText(i))));
    // Every strip has the same size, so one for an empty name serves to measure it. Without this
    // the combo would shrink the strips to its default icon size.
    cboMulticolor->setIconSize(themeStrip(QString()).size());
    line(controls, 150, 870, 3660);
    chkChessBoard = new QCheckBox(QStringLiteral("Chess Board Theme"), controls);
    chkChessBoard->setObjectName(QStringLiteral("chkChessBoard"));
    chkChessBoard->setToolTip(tip);
    chkChessBoard->move(tw(150), tw(990));
    caption(controls, QStringLiteral("Select Theme:"), 300, 1365);
    cboChessBoardTheme = combo(controls, QStringLiteral("cboChessBoardTheme"), 1575, 1335,
        {QStringLiteral("Black/White"), QStringLiteral("Custom")});
    caption(controls, QStringLiteral("Color1:"), 300, 1800);
    lblChessBoard1 = swatch(controls, QStringLiteral("lblChessBoard1"), 1575, 1770, 300);
    btnChessColor1 = colourButton(controls, QStringLiteral("btnChessColor1"), QStringLiteral("Set Color1"), 2445, 1725, 345);
    caption(controls, QStringLiteral("Color2:"), 300, 2250);
    lblChessBoard2 = swatch(controls, QStringLiteral("lblChessBoard2"), 1575, 2220, 300);
    btnChessColor2 = colourButton(controls, QStringLiteral("btnChessColor2"), QStringLiteral("Set Color2"), 2445, 2175, 345);
    line(controls, 150, 2640, 3660);
    caption(controls, QStringLiteral("Font Color"), 150, 2700);
    caption(controls, QStringLiteral("Select Color:"), 300, 3045);
    cboFontColor = combo(controls, QStringLiteral("cboFontColor"), 1575, 3015,
        {QStringLiteral("Black"), QStringLiteral("White"), QStringLiteral("Custom")});
    lblFontColor = swatch(controls, QStringLiteral("lblFontColor"), 1575, 3360, 285);
    btnTextColor = colourButton(controls, QStringLiteral("btnTextColor"), QStringLiteral("Set Font color"), 2445, 3315, 330);
    line(controls, 150, 3780, 3660);
    auto *note = new QLabel(QStringLiteral("Note: For Theme change to take effect, Ravo will refresh the Page, and look "
                                           "for latest Albums as well. "),
        controls);
    note->setWordWrap(true);
    note->setFont(platform::Fonts::calibri(9));
    note->setStyleSheet(QStringLiteral("color: #3B5999;"));
    // Three lines of this font need a little more than the note's 600 twips:
    // it reaches down to the end of its frame so that its last line shows.
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    note->setGeometry(tw(150), tw(3885), tw(3660), tw(4620 - 3885));
    btnChessColor1->setEnabled(false);
    btnChessColor2->setEnabled(false);

    // The band starts at 4995 and is 675 high, so it ends at 5670, the dialog's height. It covers
    // the last 15 twips of the controls' band, which reaches down to 390 + 4620 = 5010.
    QWidget *buttons = DialogChrome::band(this, QStringLiteral("fraButtons"), 0, 4995, kWidth, 675, 0xF2F2F2, 0xFFFFFF);
    btnYes = new QPushButton(QStringLiteral("Refresh"), buttons);
    btnYes->setObjectName(QStringLiteral("btnYes"));
    btnYes->setGeometry(tw(1575), tw(180), tw(1035), tw(315));
    btnNo = new QPushButton(QStringLiteral("Cancel"), buttons);
    btnNo->setObjectName(QStringLiteral("btnNo"));
    btnNo->setGeometry(tw(2745), tw(180), tw(1035), tw(315));

    // One handler per change: the combos and boxes report each change once.
    // They are connected before the stored choice is shown, so that showing
    // it runs the same rules as a user's change (a stored Classic theme with
    // Multicolor ticked opens with black text and the font controls off).
    connect(cboFontColor, &QComboBox::currentIndexChanged, this, &frmThemeSetting::fontIndexChanged);
    connect(cboMulticolor, &QComboBox::currentIndexChanged, this, &frmThemeSetting::themeIndexChanged);
    connect(cboChessBoardTheme, &QComboBox::currentIndexChanged, this, &frmThemeSetting::chessIndexChanged);
    connect(chkChessBoard, &QCheckBox::toggled, this, &frmThemeSetting::chessBoardToggled);
    connect(chkMultiColor, &QCheckBox::toggled, this, &frmThemeSetting::multiColorToggled);

    load();

    connect(btnYes, &QPushButton::clicked, this, &frmThemeSetting::btnYes_Click);
    connect(btnNo, &QPushButton::clicked, this, &frmThemeSetting::btnNo_Click);
    connect(btnClose, &QPushButton::clicked, this, &frmThemeSetting::btnClose_Click);
    connect(btnChessColor1, &QPushButton::clicked, this, &frmThemeSetting::btnChessColor1_Click);
    connect(btnChessColor2, &QPushButton::clicked, this, &frmThemeSetting::btnChessColor2_Click);
    connect(btnTextColor, &QPushButton::clicked, this, &frmThemeSetting::btnTextColor_Click);
    DialogChrome::centreOnScreen(this);
}

frmThemeSetting::~frmThemeSetting() = default;

// Shows the stored options. The handlers are connected by now, so the order counts: theme and font
// come first, then the tick boxes, whose handlers read the theme and may change the font, and last
// the font rule once more.
void frmThemeSetting::load()
{
    const platform::RecordSet row = clsToolsOptions().rsToolsOptionsDetails();
    QString theme = row.text(QStringLiteral("sTheme"));
    QString font = row.text(QStringLiteral("SFontColor"));
    const bool chess = row.boolean(QStringLiteral("blnChessBoard"));
    const QString chess1 = row.text(QStringLiteral("sChessColor1"));
    const QString chess2 = row.text(QStringLiteral("sChessColor2"));
    // An empty font colour becomes a text that is neither of the two hex values below, so the
    // combo shows Custom with a white swatch. Saving then stores "#FFFFFF", and the next opening
    // shows White.
    if (font.isEmpty())
        font = QStringLiteral("rgb(255,255,255)");
    if (theme.isEmpty())
        theme = QStringLiteral("Vivid");

    const QStringList themes = {QStringLiteral("Classic"), QStringLiteral("Pastel"), QStringLiteral("Earth"),
        QStringLiteral("Vivid")};
    // The list must keep the order of the combo's items. An unknown theme gives -1, which becomes
    // 0, Classic; only an empty one becomes Vivid.
    cboMulticolor->setCurrentIndex(std::max(0, int(themes.indexOf(theme))));
    cboFontColor->setCurrentIndex(font == QLatin1String("#000000") ? 0 : font == QLatin1String("#FFFFFF") ? 1 : 2);
    // "rgb(255,255,255)" names white, which is what the swatch shows for it;
    // any other text that is no colour shows white as well.
    const QColor fontColour = font.startsWith(QLatin1Char('#')) ? QColor::fromString(font) : QColor();
    // Set after the combo, because choosing Black or White there paints the swatch too.
    setSwatch(lblFontColor, fontColour.isValid() ? fontColour : QColor(Qt::white));

    if (chess) {
        // Both boxes start unticked, so this runs chessBoardToggled, and the next line changes
        // nothing.
        chkChessBoard->setChecked(true);
        chkMultiColor->setChecked(false);
        // Black/White needs exactly "#000000" and "#FFFFFF" in this order. "#000000" with
        // "#FF0000" gives Custom, and so do two empty texts, whose swatches then fall back on
        // black and white.
        cboChessBoardTheme->setCurrentIndex(
            chess2 != QLatin1String("#FFFFFF") || chess1 != QLatin1String("#000000") ? 1 : 0);
        const QColor c1 = QColor::fromString(chess1);
        const QColor c2 = QColor::fromString(chess2);
        setSwatch(lblChessBoard1, c1.isValid() ? c1 : QColor(Qt::black));
        setSwatch(lblChessBoard2, c2.isValid() ? c2 : QColor(Qt::white));
        cboMulticolor->setEnabled(false);
        cboChessBoardTheme->setEnabled(true);
        btnChessColor1->setEnabled(cboChessBoardTheme->currentIndex() == 1);
        btnChessColor2->setEnabled(cboChessBoardTheme->currentIndex() == 1);
    } else {
        setSwatch(lblChessBoard1, Qt::black);
        setSwatch(lblChessBoard2, Qt::white);
        cboChessBoardTheme->setCurrentIndex(0);
        // Runs multiColorToggled, which for a stored Classic theme sets the font to black and
        // locks its controls, whatever font was stored.
        chkMultiColor->setChecked(true);
        cboMulticolor->setEnabled(true);
        chkChessBoard->setChecked(false);
        cboChessBoardTheme->setEnabled(false);
        btnChessColor1->setEnabled(false);
        btnChessColor2->setEnabled(false);
    }
    // Called by hand because a combo that already stood at the wanted index has reported no
    // change. It brings the button, and for Black and White the swatch, into line with the final
    // index.
    fontIndexChanged(cboFontColor->currentIndex());
}

void frmThemeSetting::fontIndexChanged(int index)
{
    switch (index) {
    case 0:
        btnTextColor->setEnabled(false);
        setSwatch(lblFontColor, Qt::black);
        break;
    case 1:
        btnTextColor->setEnabled(false);
        setSwatch(lblFontColor, Qt::white);
        break;
    case 2:
        // The swatch keeps its colour, so a custom choice starts from the one last shown.
        btnTextColor->setEnabled(true);
        break;
    default:
        break;
    }
}

// Classic with Multicolor ticked locks the font controls. With another theme the combo is free,
// and the button follows it, on for Custom only.
void frmThemeSetting::themeIndexChanged(int index)
{
    if (index != 0) {
        cboFontColor->setEnabled(true);
        btnTextColor->setEnabled(cboFontColor->currentIndex() == 2);
    } else {
        const bool enable = !chkMultiColor->isChecked();
        cboFontColor->setEnabled(enable);
        btnTextColor->setEnabled(enable);
    }
}

void frmThemeSetting::chessIndexChanged(int index)
{
    // Off first, so that an index of -1, no selection, leaves both buttons off.
    btnChessColor1->setEnabled(false);
    btnChessColor2->setEnabled(false);
    if (index == 1) {
        btnChessColor1->setEnabled(true);
        btnChessColor2->setEnabled(true);
    } else if (index == 0) {
        // Choosing Black/White drops the custom colours. Custom changes no swatch and goes on from
        // the colours shown.
        setSwatch(lblChessBoard1, Qt::black);
        setSwatch(lblChessBoard2, Qt::white);
    }
}

// Keeps one of the two boxes ticked together with multiColorToggled: ticking one unticks the
// other, and unticking one ticks the other. Each handler calls the other through setChecked, and
// this ends because a box that already has the wanted state reports nothing. Ticking Chess Board,
// for example, unticks Multicolor, whose handler ticks Chess Board again without effect.
void frmThemeSetting::chessBoardToggled(bool ticked)
{
    if (ticked) {
        chkMultiColor->setChecked(false);
        cboMulticolor->setEnabled(false);
        cboChessBoardTheme->setEnabled(true);
        // The text must match the combo's second item, the one chessIndexChanged knows as index 1.
        const bool custom = cboChessBoardTheme->currentText() == QLatin1String("Custom");
        btnChessColor1->setEnabled(custom);
        btnChessColor2->setEnabled(custom);
    } else {
        // The nested multiColorToggled(true) also applies the font rule of the selected theme.
        chkMultiColor->setChecked(true);
        cboMulticolor->setEnabled(true);
        cboChessBoardTheme->setEnabled(false);
        btnChessColor1->setEnabled(false);
        btnChessColor2->setEnabled(false);
    }
}

void frmThemeSetting::multiColorToggled(bool ticked)
{
    if (ticked) {
        cboMulticolor->setEnabled(true);
        cboChessBoardTheme->setEnabled(false);
        btnChessColor1->setEnabled(false);
        btnChessColor2->setEnabled(false);
        chkChessBoard->setChecked(false);
        // Classic allows black text only, so the choice is reset as well as locked.
        if (cboMulticolor->currentIndex() == 0) {
            cboFontColor->setEnabled(false);
            btnTextColor->setEnabled(false);
            cboFontColor->setCurrentIndex(0);
            // Needed on its own, since a combo already at index 0 does not call fontIndexChanged.
            setSwatch(lblFontColor, Qt::black);
        } else {
            cboFontColor->setEnabled(true);
            // Index 2 is Custom, the only entry with a free colour.
            if (cboFontColor->currentIndex() >= 2)
                btnTextColor->setEnabled(true);
        }
    } else {
        cboMulticolor->setEnabled(false);
        chkChessBoard->setChecked(true);
        cboChessBoardTheme->setEnabled(true);
        const bool custom = cboChessBoardTheme->currentText() == QLatin1String("Custom");
        btnChessColor1->setEnabled(custom);
        btnChessColor2->setEnabled(custom);
    }
}

// Offers the swatch's present colour as the start. A cancelled choice comes back as an invalid
// colour and leaves the swatch as it was.
void frmThemeSetting::pick(QLabel *target)
{
    const QColor start = swatchColour(target);
    const QColor chosen = picker() ? picker()(this, start)
                                   : QColorDialog::getColor(start, this, QStringLiteral("Select Color"));
    if (chosen.isValid())
        setSwatch(target, chosen);
}

void frmThemeSetting::btnChessColor1_Click()
{
    pick(lblChessBoard1);
}

void frmThemeSetting::btnChessColor2_Click()
{
    pick(lblChessBoard2);
}

void frmThemeSetting::btnTextColor_Click()
{
    pick(lblFontColor);
}

// Stores the choice and closes as accepted. The theme is saved even when Chess Board is ticked, so
// it is still there when the user goes back to Multicolor.
void frmThemeSetting::btnYes_Click()
{
    // The callback is optional; false tells its owner that the dialog was not cancelled.
    if (m_setCancel)
        m_setCancel(false);
    const QString theme = cboMulticolor->currentText();
    const QString font = colourText(swatchColour(lblFontColor));
    const bool chess = chkChessBoard->isChecked();
    const QString chess1 = colourText(swatchColour(lblChessBoard1));
    const QString chess2 = colourText(swatchColour(lblChessBoard2));
    if (objConnection) {
        // Without a WHERE clause these statements write every row of tblOption.
        objConnection->execute(QStringLiteral("UPDATE tblOption SET sTheme = ?"), {theme});
        objConnection->execute(QStringLiteral("UPDATE tblOption SET SFontColor = ?"), {font});
        objConnection->execute(
            QStringLiteral("UPDATE tblOption SET blnChessBoard = ?, sChessColor1 = ?, sChessColor2 = ?"),
            {chess, chess1, chess2});
    }
    // The drawing code reads OptionCache, so the new look applies without reading the table again,
    // and even when there is no connection to store it.
    OptionCache.sTheme = theme;
    OptionCache.SFontColor = font;
    OptionCache.blnChessBoard = chess;
    OptionCache.sChessColor1 = chess1;
    OptionCache.sChessColor2 = chess2;
    // Set once the cache is complete, because a grid that sees the flag redraws from the cache.
    blnThemeChanged = true;
    // The pump may delete the dialog, so accept() is called only if it is still there.
    const platform::WaitGuard guard {this};
    QCoreApplication::processEvents();
    if (guard)
        accept();
}

// The callback runs before reject(), so its owner knows the outcome by the time the dialog closes.
void frmThemeSetting::finish(bool cancel)
{
    if (m_setCancel)
        m_setCancel(cancel);
    reject();
}

void frmThemeSetting::btnNo_Click()
{
    finish(true);
}

void frmThemeSetting::btnClose_Click()
{
    finish(true);
}
