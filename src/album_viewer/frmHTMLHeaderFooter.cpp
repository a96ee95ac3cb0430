/*
 * Lets the user edit the header and footer of the exported web page and hands the result to a
 * HeaderFooterParent. A run fills the shared dialog through its setters, shows it modally and
 * returns once it closes. Texts, fonts, alignments and the logo live in the controls themselves,
 * while the four colours live in m_colours, with the swatch buttons as their display. Only
 * cmdOK_Click collects these into a HeaderFooterSettings, stores them for later when the check box
 * is ticked, and calls the parent; closing by the title bar or Cancel delivers nothing.
 */
#include "album_viewer/frmHTMLHeaderFooter.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>

#include "album_browser/HeaderFooterMemory.h"
#include "foundation/AppState.h"
#include "foundation/DialogChrome.h"
#include "foundation/WindowHelpers.h"
#include "platform/Colors.h"
#include "platform/DefaultInstance.h"
#include "platform/Fonts.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "platform/controls/ctButton.h"
#include "platform/controls/ctCheck.h"
#include "platform/controls/ctFrame.h"

using platform::tw;

namespace {

// Goes out as the second header line of every result; cmdOK_Click takes it from here and not from
// WBHeader2.
const QString CreditLine = QStringLiteral("This page was created using Ravo Lumora");
constexpr qint32 kTextColour = platform::Colors::rgb(59, 89, 153);

// The replacement colour picker shared by all instances. It is empty until setColourChooser fills
// it, and while it is empty chooseColour uses QColorDialog. Being a local static, it is built on
// first use, so no start-up order matters.
frmHTMLHeaderFooter::ColourChooser &chooser()
{
    static frmHTMLHeaderFooter::ColourChooser installed;
    return installed;
}

// Positions and widths are in twips, converted by tw. The box isn't editable, so setCurrentText
// can only pick an entry of the list: a text that isn't in it leaves the selection as it was. The
// parent widget owns the box.
QComboBox *combo(QWidget *parent, const QString &name, const QStringList &items, const QString &selected,
    int left, int top, int width)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    box->setCurrentText(selected);
    box->setFont(platform::Fonts::calibri(9));
    box->setGeometry(tw(left), tw(top), tw(width), tw(300));
    return box;
}

// Serves both for the colour swatches, which get an empty caption, and for the "..." buttons
// beside them.
platform::ctButton *smallButton(QWidget *parent, const QString &name, const QString &caption, int left, int top,
    int width)
{
    auto *button = new platform::ctButton(parent);
    button->setObjectName(name);
    button->setValue(platform::ctButton::Caption, caption);
    button->setGeometry(tw(left), tw(top), tw(width), tw(300));
    return button;
}

QPlainTextEdit *textBox(QWidget *parent, const QString &name, int left, int top, int width, int height)
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setFont(platform::Fonts::calibri(10));
    box->setGeometry(tw(left), tw(top), tw(width), tw(height));
    return box;
}

// The text cut to its first 100 characters when, trimmed, it is longer.
QString cut(const QString &text)
{
    // Spaces at either end don't count towards the limit, yet they stay in the text. Three spaces
    // followed by 98 letters trim to 98 and come back whole, all 101 characters; 120 letters come
    // back as the first 100.
    return text.trimmed().size() > frmHTMLHeaderFooter::MaxText ? text.left(frmHTMLHeaderFooter::MaxText) : text;
}

} // namespace

// Builds every control even when a part fails to load: the failure is noted in m_loadFailed, and
// run decides later not to show the dialog. The setters can therefore rely on the text boxes,
// combos and swatches being there. Signals are connected after the controls have their first
// values, so building triggers none of the handlers.
frmHTMLHeaderFooter::frmHTMLHeaderFooter()
{
    setObjectName(QStringLiteral("frmHTMLHeaderFooter"));
    setWindowTitle(QStringLiteral("Options"));
    // The dialog doesn't outlive its closing, so whatever the caller needs must be handed over
    // before that.
    setAttribute(Qt::WA_DeleteOnClose);
    DialogChrome::shapeWindow(this, kWidth, kHeight);

    const DialogChrome::TitleBar bar = DialogChrome::buildTitleBar(this, kWidth, 375, QStringLiteral("Options"));
    fraTitleBar = bar.frame;
    btnClose = bar.close;
    if (bar.error) {
        m_loadFailed = true;
        DialogChrome::logLoadFailure(objectName(), bar.error);
    } else {
        btnClose.onClick(this, [this] { close(); });
    }

    const QFont font = platform::Fonts::calibri(9);
    // The bands are stacked by hand: the title bar takes 375 twips, this one runs from 375 for
    // 5220, and fraBottom starts at their sum, 5595. Changing one height means moving what lies
    // below it.
    ctFramemain = DialogChrome::band(this, QStringLiteral("ctFramemain"), 0, 375, kWidth, 5220, 0xFFFFFF);
    DialogChrome::wrappedLabel(ctFramemain, QStringLiteral("Label10"),
        QStringLiteral("The Options feature allows you to modify the Header/Footer of the Web Page. You can also "
                       "change the Back and Fore color of the Header/Footer bands. "),
        font, kTextColour, 165, 120, 7725, 450);

    DialogChrome::plainLabel(ctFramemain, QStringLiteral("lblMsg"),
        QStringLiteral("Header Info  (Max 100 cha. in English):"), font, kTextColour, 165, 660);
    WBHeaderText = textBox(ctFramemain, QStringLiteral("WBHeaderText"), 165, 930, 7725, 700);

    DialogChrome::plainLabel(ctFramemain, QStringLiteral("lblLine1Font"), QStringLiteral("Line1 Font:"), font,
        kTextColour, 165, 1770);
    cboLine1Font = combo(ctFramemain, QStringLiteral("cboLine1Font"),
        {QStringLiteral("10px"), QStringLiteral("12px"), QStringLiteral("14px"), QStringLiteral("16px"),
            QStringLiteral("18px")},
        QStringLiteral("18px"), 1065, 1740, 900);
    DialogChrome::plainLabel(ctFramemain, QStringLiteral("lblLine2Font"), QStringLiteral("Line2 Font:"), font,
        kTextColour, 2160, 1770);
    cboLine2Font = combo(ctFramemain, QStringLiteral("cboLine2Font"),
        {QStringLiteral("10px"), QStringLiteral("12px"), QStringLiteral("14px")}, QStringLiteral("10px"), 3060,
        1740, 900);

    DialogChrome::plainLabel(ctFramemain, QStringLiteral("lblHeaderBack"), QStringLiteral("Back Color:"), font,
        kTextColour, 165, 2250);
    // A swatch only shows its colour and has no click handler; the "..." button to its right opens
    // the chooser. The swatch ends at 1065 + 600 = 1665, which leaves 15 twips before the button
    // at 1680.
    btnHeaderBackColor = smallButton(ctFramemain, QStringLiteral("btnHeaderBackColor"), {}, 1065, 2220, 600);
    btnHeaderBackColorDD = smallButton(ctFramemain, QStringLiteral("btnHeaderBackColorDD"), QStringLiteral("..."), 1680, 2220, 300);
    DialogChrome::plainLabel(ctFramemain, QStringLiteral("lblHeaderFore"), QStringLiteral("Fore Color:"), font,
        kTextColour, 2160, 2250);
    btnHeaderForeColor = smallButton(ctFramemain, QStringLiteral("btnHeaderForeColor"), {}, 3060, 2220, 600);
    btnHeaderForeColorDD = smallButton(ctFramemain, QStringLiteral("btnHeaderForeColorDD"), QStringLiteral("..."), 3675, 2220, 300);

    DialogChrome::plainLabel(ctFramemain, QStringLiteral("Label1"),
        QStringLiteral("Footer Info  (Max 100 cha. in English):"), font, kTextColour, 165, 2790);
    WBFooterText = textBox(ctFramemain, QStringLiteral("WBFooterText"), 165, 3060, 7725, 700);
    DialogChrome::plainLabel(ctFramemain, QStringLiteral("lblFooterBack"), QStringLiteral("Back Color:"), font,
        kTextColour, 165, 3930);
    btnFooterBackColor = smallButton(ctFramemain, QStringLiteral("btnFooterBackColor"), {}, 1065, 3900, 600);
    btnFooterBackColorDD = smallButton(ctFramemain, QStringLiteral("btnFooterBackColorDD"), QStringLiteral("..."), 1680, 3900, 300);
    DialogChrome::plainLabel(ctFramemain, QStringLiteral("lblFooterFore"), QStringLiteral("Fore Color:"), font,
        kTextColour, 2160, 3930);
    btnFooterForeColor = smallButton(ctFramemain, QStringLiteral("btnFooterForeColor"), {}, 3060, 3900, 600);
    btnFooterForeColorDD = smallButton(ctFramemain, QStringLiteral("btnFooterForeColorDD"), QStringLiteral("..."), 3675, 3900, 300);

    // Kept out of sight: the alignments, the logo, the second header line's
    // box and the Cancel button.
    const QStringList aligns {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")};
    // Though hidden, these controls still carry values: run fills them and cmdOK_Click reads the
    // alignments, the logo and its path back into the result.
    cboHeaderAlign = combo(ctFramemain, QStringLiteral("cboHeaderAlign"), aligns, QStringLiteral("Left"), 9000, 0, 900);
    cboFooterAlign = combo(ctFramemain, QStringLiteral("cboFooterAlign"), aligns, QStringLiteral("Left"), 9000, 400, 900);
    cboLogo = combo(ctFramemain, QStringLiteral("cboLogo"), {QStringLiteral("Custom"), QStringLiteral("None")},
        QStringLiteral("None"), 9000, 800, 900);
    txtLogoPath = new QLineEdit(ctFramemain);
    txtLogoPath->setObjectName(QStringLiteral("txtLogoPath"));
    txtLogoPath->setGeometry(tw(9000), tw(1200), tw(900), tw(300));
    WBHeader2 = textBox(ctFramemain, QStringLiteral("WBHeader2"), 9000, 1600, 900, 300);
    for (QWidget *hidden : std::initializer_list<QWidget *> {cboHeaderAlign, cboFooterAlign, cboLogo, txtLogoPath, WBHeader2})
        hidden->hide();
    // Matches the starting choice "None". logoChanged isn't connected yet and wouldn't fire for
    // the initial value, so the state is set by hand.
    txtLogoPath->setEnabled(false);

    fraBottom = DialogChrome::band(this, QStringLiteral("fraBottom"), 0, 5595, kWidth, 675, 0xF2F2F2, 0xFFFFFF);
    chkRemember = new platform::ctCheck(fraBottom);
    chkRemember->setObjectName(QStringLiteral("chkRemember"));
    chkRemember->setCaption(QStringLiteral("Remember changes until I exit the program"));
    chkRemember->setFont(font);
    chkRemember->setGeometry(tw(165), tw(180), tw(4200), tw(315));

    const platform::CreatedControl reset = DialogChrome::placeButton(fraBottom, QStringLiteral("cmdReset"),
        DialogChrome::commandButtonBag(QStringLiteral("Reset")), 5880, 165, 900, 345);
    const platform::CreatedControl ok = DialogChrome::placeButton(fraBottom, QStringLiteral("cmdOK"),
        DialogChrome::commandButtonBag(QStringLiteral("Back")), 6960, 165, 900, 345);
    const platform::CreatedControl cancel = DialogChrome::placeButton(fraBottom, QStringLiteral("cmdCancel"),
        DialogChrome::commandButtonBag(QStringLiteral("Cancel")), 9000, 165, 900, 345);
    // All or nothing: if one of the three buttons failed, none of them is wrapped or connected.
    if (reset && ok && cancel) {
        cmdReset = platform::ZephButton(reset.control);
        cmdOK = platform::ZephButton(ok.control);
        cmdCancel = platform::ZephButton(cancel.control);
        cmdReset.onClick(this, [this] { cmdReset_Click(); });
        cmdOK.onClick(this, [this] { cmdOK_Click(); });
        cmdCancel.onClick(this, [this] { close(); });
        cmdCancel.widget()->hide();
    } else if (!m_loadFailed) {
        // Reached only when the title bar loaded, so just the first failure is logged, looked for
        // in the order Reset, OK, Cancel.
        m_loadFailed = true;
        DialogChrome::logLoadFailure(objectName(), !reset ? reset.error : !ok ? ok.error : cancel.error);
    }

    // The numbers index m_colours and the swatch array in setSwatch: 0 header back, 1 header fore,
    // 2 footer back, 3 footer fore. All three places must keep this order.
    connect(btnHeaderBackColorDD, &platform::ctButton::Click, this, [this] { chooseColour(0); });
    connect(btnHeaderForeColorDD, &platform::ctButton::Click, this, [this] { chooseColour(1); });
    connect(btnFooterBackColorDD, &platform::ctButton::Click, this, [this] { chooseColour(2); });
    connect(btnFooterForeColorDD, &platform::ctButton::Click, this, [this] { chooseColour(3); });
    connect(cboLogo, &QComboBox::currentTextChanged, this, [this] { logoChanged(); });
    // The footer follows each change of the header's alignment, but not the other way round. Code
    // that sets both must set the header first.
    connect(cboHeaderAlign, &QComboBox::currentTextChanged, this,
        [this](const QString &align) { cboFooterAlign->setCurrentText(align); });

    // Load.
    if (!btnClose.isNull())
        btnClose.setToolTip(QStringLiteral("Close"));
    // Stays true for the lifetime of the object; the destructor clears it.
    blnHeaderFooterDialogOpen = true;
    for (int which = 0; which < 4; ++which)
        setSwatch(which, m_colours[which]);
    // Ticked again if the last confirmed run asked to remember, so that confirming once more keeps
    // the values remembered.
    chkRemember->setValue(blnRememberHeaderFooter ? 1 : 0);
    DialogChrome::centreOnScreen(this);
}

frmHTMLHeaderFooter::~frmHTMLHeaderFooter()
{
    blnHeaderFooterDialogOpen = false;
}

frmHTMLHeaderFooter &frmHTMLHeaderFooter::instance()
{
    return platform::DefaultInstance<frmHTMLHeaderFooter>::get();
}

bool frmHTMLHeaderFooter::isLoaded()
{
    return platform::DefaultInstance<frmHTMLHeaderFooter>::isLoaded();
}

// Replaces the picker for every later colour choice; passing an empty function brings QColorDialog
// back.
void frmHTMLHeaderFooter::setColourChooser(ColourChooser chosen)
{
    chooser() = std::move(chosen);
}

// Blocks until the dialog closes. The parent is kept by address, so it must stay alive for the
// whole call. Colours and texts are always taken from the initial settings, whereas an empty font,
// alignment, logo or path leaves what the constructor chose: 18px, 10px, Left, None and no path.
void frmHTMLHeaderFooter::run(HeaderFooterParent &parent, const HeaderFooterSettings &initial)
{
    frmHTMLHeaderFooter &dialog = instance();
    dialog.SetParent(&parent);
    dialog.lngHeaderBackColor(initial.lngHeaderBackColor);
    dialog.lngHeaderForeColor(initial.lngHeaderForeColor);
    dialog.lngFooterBackColor(initial.lngFooterBackColor);
    dialog.lngFooterForeColor(initial.lngFooterForeColor);
    dialog.StrHeaderText(initial.StrHeaderLine1);
    dialog.StrHeader2Text(initial.StrHeaderLine2);
    dialog.StrFooterText(initial.StrFooterText);
    if (!initial.strHeaderFont1.isEmpty())
        dialog.strHeaderFont1(initial.strHeaderFont1);
    if (!initial.strHeaderFont2.isEmpty())
        dialog.strHeaderFont2(initial.strHeaderFont2);
    // Must come before the footer's alignment, because changing the header's also changes the
    // footer's. With Center and Right, the footer first becomes Center and then Right; in the
    // reverse order both would end as Center.
    if (!initial.StrHeaderAlign.isEmpty())
        dialog.StrHeaderAlign(initial.StrHeaderAlign);
    if (!initial.StrFooterAlign.isEmpty())
        dialog.StrFooterAlign(initial.StrFooterAlign);
    if (!initial.strLogo.isEmpty())
        dialog.strLogo(initial.strLogo);
    if (!initial.StrLogoPath.isEmpty())
        dialog.StrLogoPath(initial.StrLogoPath);
    // A dialog that didn't load completely is dropped unseen, and the parent is never called.
    if (dialog.m_loadFailed) {
        platform::DefaultInstance<frmHTMLHeaderFooter>::unload();
        return;
    }
    // With WA_DeleteOnClose set, exec deletes the dialog before it returns, so the reference must
    // not be used after this line.
    dialog.exec();
}

void frmHTMLHeaderFooter::StrHeaderText(const QString &text)
{
    m_headerText = text;
    WBHeaderText->setPlainText(text);
    // Handles waiting events at once, so other handlers may run before the caller gets control
    // back.
    QCoreApplication::processEvents();
}

void frmHTMLHeaderFooter::StrHeader2Text(const QString &text)
{
    // The second line is always the credit line on the page; its box is
    // kept for the run only and shows the text as text.
    WBHeader2->setPlainText(text);
}

void frmHTMLHeaderFooter::StrFooterText(const QString &text)
{
    m_footerText = text;
    WBFooterText->setPlainText(text);
}

void frmHTMLHeaderFooter::strHeaderFont1(const QString &size)
{
    cboLine1Font->setCurrentText(size);
}

// The list holds only 10px, 12px and 14px; a size such as 16px matches no entry and leaves the
// selection alone.
void frmHTMLHeaderFooter::strHeaderFont2(const QString &size)
{
    cboLine2Font->setCurrentText(size);
}

void frmHTMLHeaderFooter::StrHeaderAlign(const QString &align)
{
    cboHeaderAlign->setCurrentText(align);
}

void frmHTMLHeaderFooter::StrFooterAlign(const QString &align)
{
    cboFooterAlign->setCurrentText(align);
}

// A change to "Custom" also reaches logoChanged, which enables the path box.
void frmHTMLHeaderFooter::strLogo(const QString &logo)
{
    cboLogo->setCurrentText(logo);
}

void frmHTMLHeaderFooter::StrLogoPath(const QString &path)
{
    txtLogoPath->setText(path);
}

void frmHTMLHeaderFooter::lngHeaderBackColor(qint32 colour)
{
    setSwatch(0, colour);
}

void frmHTMLHeaderFooter::lngHeaderForeColor(qint32 colour)
{
    setSwatch(1, colour);
}

void frmHTMLHeaderFooter::lngFooterBackColor(qint32 colour)
{
    setSwatch(2, colour);
}

void frmHTMLHeaderFooter::lngFooterForeColor(qint32 colour)
{
    setSwatch(3, colour);
}

qint32 frmHTMLHeaderFooter::swatch(int which) const
{
    return m_colours[which];
}

// The single place where a colour changes, keeping m_colours, which cmdOK_Click reads, in step
// with the button on screen. The index isn't checked and must be 0 to 3. No colour is copied to
// the footer here, so run can load header and footer colours independently.
void frmHTMLHeaderFooter::setSwatch(int which, qint32 colour)
{
    m_colours[which] = colour;
    platform::ctButton *const swatches[] = {btnHeaderBackColor, btnHeaderForeColor, btnFooterBackColor, btnFooterForeColor};
    swatches[which]->setValue(platform::ctButton::BackColor, colour);
    swatches[which]->setValue(platform::ctButton::BackColorTo, colour);
    swatches[which]->update();
}

void frmHTMLHeaderFooter::chooseColour(int which)
{
    const QColor initial = platform::Colors::toQColor(m_colours[which], Qt::white);
    // The first call fetches the installed function and the second runs it, with the current
    // colour as the starting choice.
    const QColor chosen = chooser() ? chooser()(initial, this) : QColorDialog::getColor(initial, this);
    // Cancelling the picker yields an invalid colour, and nothing changes.
    if (!chosen.isValid())
        return;
    const qint32 colour = platform::Colors::fromQColor(chosen);
    setSwatch(which, colour);
    // A header colour is the footer's too; a footer colour is the footer's only.
    if (which == 0)
        setSwatch(2, colour);
    else if (which == 1)
        setSwatch(3, colour);
}

void frmHTMLHeaderFooter::logoChanged()
{
    const bool custom = cboLogo->currentText() == QLatin1String("Custom");
    txtLogoPath->setEnabled(custom);
    if (custom)
        byteSetFocus(txtLogoPath);
}

// Changes only the controls and swatches. The parent and the remembered values see nothing of it
// until cmdOK_Click runs. The alignments and the logo keep their current values.
void frmHTMLHeaderFooter::cmdReset_Click()
{
    if (QMessageBox::question(this, strAppTitle, QStringLiteral("Are you sure?"), QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    cboLine1Font->setCurrentText(QStringLiteral("18px"));
    cboLine2Font->setCurrentText(QStringLiteral("10px"));
    WBHeaderText->setPlainText(strPageHeaderTitle);
    WBHeader2->setPlainText(CreditLine);
    WBFooterText->setPlainText(platform::Settings::value(QStringLiteral("Maker/ProductSite")));
    // White backgrounds and grey text. All three bytes are equal, so the order of red and blue
    // makes no difference. Header and footer are both set here because setSwatch, unlike
    // chooseColour, doesn't carry a header colour over.
    setSwatch(0, 0xFFFFFF);
    setSwatch(2, 0xFFFFFF);
    setSwatch(1, 0x808080);
    setSwatch(3, 0x808080);
    chkRemember->setValue(0);
}

// Works in a fixed order: shorten the texts, check the logo path, collect the values, remember or
// forget them, then notify the parent and close.
void frmHTMLHeaderFooter::cmdOK_Click()
{
    // The shortened texts go back into the boxes, so what is collected below is what the user
    // sees. They stay shortened even if the logo check then keeps the dialog open.
    WBFooterText->setPlainText(cut(WBFooterText->toPlainText()));
    WBHeaderText->setPlainText(cut(WBHeaderText->toPlainText()));
    WBHeader2->setPlainText(cut(WBHeader2->toPlainText()));

    if (cboLogo->currentText() == QLatin1String("Custom") && txtLogoPath->text().trimmed().isEmpty()) {
        QMessageBox::information(this, strAppTitle, QStringLiteral("Please enter path for Custom Picture."));
        return;
    }

    HeaderFooterSettings values;
    values.StrHeaderLine1 = WBHeaderText->toPlainText();
    values.StrHeaderLine2 = CreditLine;
    values.strHeaderFont1 = cboLine1Font->currentText();
    values.strHeaderFont2 = cboLine2Font->currentText();
    values.lngHeaderBackColor = m_colours[0];
    values.lngHeaderForeColor = m_colours[1];
    values.StrHeaderAlign = cboHeaderAlign->currentText();
    values.StrFooterText = WBFooterText->toPlainText();
    values.lngFooterBackColor = m_colours[2];
    values.lngFooterForeColor = m_colours[3];
    values.StrFooterAlign = cboFooterAlign->currentText();
    values.strLogo = cboLogo->currentText();
    values.StrLogoPath = txtLogoPath->text();

    // The alignments and the logo aren't copied, so they last for this result only. Unticking
    // clears just the flag and leaves the stored values in place.
    if (chkRemember->Value() == 1) {
        blnRememberHeaderFooter = true;
        RememberedHeaderFooter.strHeaderFont1 = values.strHeaderFont1;
        RememberedHeaderFooter.strHeaderFont2 = values.strHeaderFont2;
        RememberedHeaderFooter.StrHeaderLine1 = values.StrHeaderLine1;
        RememberedHeaderFooter.StrHeaderLine2 = values.StrHeaderLine2;
        RememberedHeaderFooter.lngHeaderBackColor = values.lngHeaderBackColor;
        RememberedHeaderFooter.lngHeaderForeColor = values.lngHeaderForeColor;
        RememberedHeaderFooter.lngFooterBackColor = values.lngFooterBackColor;
        RememberedHeaderFooter.lngFooterForeColor = values.lngFooterForeColor;
        RememberedHeaderFooter.StrFooterText = values.StrFooterText;
    } else {
        blnRememberHeaderFooter = false;
    }

    // The pointer is cleared before the call, so if applyHeaderFooter leads back into this dialog,
    // the settings can't be delivered a second time.
    HeaderFooterParent *parent = m_parent;
    m_parent = nullptr;
    if (parent)
        parent->applyHeaderFooter(values);
    close();
}

// Drops the parent however the close came about, so a dialog closed without confirming can't
// report to it any more. After cmdOK_Click the pointer is already null.
void frmHTMLHeaderFooter::closeEvent(QCloseEvent *event)
{
    m_parent = nullptr;
    QDialog::closeEvent(event);
}
