/*
 * Builds and runs a modal dialog in which the user chooses music, a theme picture or colour,
 * captions, a profile photo and two title lines. Load is the way in: it makes the window on the
 * stack, has fill copy the caller's options into the controls, runs the dialog and copies
 * m_results back. The parent's cancel slot and the pointer to the open window live in one static
 * State, so the slot has to be set before Load and is dropped when Load ends. The constructor lays
 * out the full form, and fill shrinks it when only music is wanted.
 */
#include "shows_and_collage/frmKalidoSetting.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "foundation/AppState.h"
#include "foundation/FoundationWindows.h"
#include "foundation/HostWindow.h"
#include "foundation/ShellHelpers.h"
#include "foundation/WindowHelpers.h"
#include "foundation/modMain.h"
#include "foundation/modMessages.h"
#include "platform/Colors.h"
#include "platform/Database.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "platform/controls/ctFrame.h"

using platform::tw;

namespace {

// Red is in the low byte, so this is the title blue #3B5999.
constexpr qint32 kTextColour = 0x99593B;

// Shared by every use of the window, because the slot and the cancel flag are set through static
// methods while no window exists.
struct State {
    frmKalidoSetting::CancelSlot parent;
    bool cancel = false;
    frmKalidoSetting *current = nullptr;
};

// The function-local static is built on first use, so no other file's start-up order matters to
// it.
State &state()
{
    static State instance;
    return instance;
}

// Takes a position and size in twips, as the layout constants are, and converts each number to
// pixels by itself.
void place(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(tw(left), tw(top), tw(width), tw(height));
}

// A title line as OK hands it back: 50 characters at most.
QString cutTitle(const QString &text)
{
    return trimBlanks(text).size() >= 50 ? text.left(50) : text;
}

// "#RRGGBB" of a colour, as the pages and the stored theme read it.
QString htmlOf(const QColor &colour)
{
    // Red goes into the low byte and blue into the third: 0x80, 0x00, 0x40 is packed as 0x400080
    // and comes out as "#800040".
    return ColorToHtml(quint32(colour.red()) | quint32(colour.green()) << 8 | quint32(colour.blue()) << 16);
}

} // namespace

// Needed before each Load, since Load clears the slot on its way out. With no slot set, OK and
// Close still work and simply tell nobody.
void frmKalidoSetting::ParentObject(CancelSlot parent)
{
    state().parent = std::move(parent);
}

// Reads the static flag. Load and the buttons do not write it directly; it changes only when
// someone, such as a parent slot, calls the setter.
bool frmKalidoSetting::Cancel()
{
    return state().cancel;
}

void frmKalidoSetting::Cancel(bool value)
{
    state().cancel = value;
}

frmKalidoSetting *frmKalidoSetting::current()
{
    return state().current;
}

// Builds the full form with its controls empty; fill does the rest. The pointers in the header are
// valid once this returns, but the button handles may be null when m_loadError is set.
frmKalidoSetting::frmKalidoSetting()
{
    // Load also passes this name to the failure log.
    setObjectName(QStringLiteral("frmKalidoSetting"));
    DialogChrome::makeBorderless(this);
    setModal(true);
    resize(tw(kWidth), tw(kHeight));
    // White through the palette: a style sheet here would keep the content's
    // font and colours from reaching its controls.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    DialogChrome::TitleBar bar = DialogChrome::buildTitleBar(this, kWidth, 390, QStringLiteral("Customize"));
    fraTitleBar = bar.frame;
    lblCaption = bar.caption;
    btnClose = bar.close;
    if (bar.error)
        m_loadError = bar.error;
    // The title bar can come back without its button, so the handle is tested before it is used.
    if (!btnClose.isNull()) {
        btnClose.setToolTip(QStringLiteral("Close"));
        btnClose.onClick(this, [this] { btnClose_Click(); });
    }

    fraCont = new QWidget(this);
    fraCont->setObjectName(QStringLiteral("fraCont"));
    place(fraCont, 0, 375, kWidth, 5055);
    // The texts of the content, as in the other windows: Calibri 9 in the title blue.
    fraCont->setFont(platform::Fonts::calibri(9));
    QPalette text = fraCont->palette();
    text.setColor(QPalette::WindowText, platform::Colors::toQColor(kTextColour, Qt::black));
    fraCont->setPalette(text);

    lblCustomizecaption = new QLabel(QStringLiteral(
        "Select a Music and Theme Image/Color file if needed. Select between including the Album Owner's/ Your "
        "Profile Photo. Check the 'Update the above in Settings' to make the selections as default ."), fraCont);
    lblCustomizecaption->setWordWrap(true);
    lblCustomizecaption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(lblCustomizecaption, 120, 60, 5355, 600);
    // At the window's own size these instructions wrap onto a fourth line
    // that runs under "Use Music": step the size down until they fit their band.
    QFont instructions = lblCustomizecaption->font();
    // Tries 9, 8.5, 8, 7.5, 7 and 6.5 points and stops at the first whose wrapped height fits the
    // label. If none fits, 6.5 stays in force.
    for (double points = instructions.pointSizeF(); points >= 6.5; points -= 0.5) {
        instructions.setPointSizeF(points);
        lblCustomizecaption->setFont(instructions);
        if (lblCustomizecaption->heightForWidth(lblCustomizecaption->width()) <= lblCustomizecaption->height())
            break;
    }

    chkMusic = new QCheckBox(QStringLiteral("Use Music"), fraCont);
    place(chkMusic, 120, 690, 1300, 300);
    txtMusicFile = new QLineEdit(fraCont);
    txtMusicFile->setReadOnly(true);
    place(txtMusicFile, 1500, 690, 3300, 300);
    btnBrowseMusic = commandButton(fraCont, QStringLiteral("btnBrowseMusic"), QStringLiteral("..."), 4900, 675, 450, 330);

    chkImage = new QCheckBox(QStringLiteral("Use Theme"), fraCont);
    place(chkImage, 120, 1140, 1300, 300);
    rdoImage = new QRadioButton(QStringLiteral("Image:"), fraCont);
    place(rdoImage, 360, 1500, 1000, 300);
    txtImageFile = new QLineEdit(fraCont);
    txtImageFile->setReadOnly(true);
    place(txtImageFile, 1500, 1500, 3300, 300);
    btnImageFile = commandButton(fraCont, QStringLiteral("btnImageFile"), QStringLiteral("..."), 4900, 1485, 450, 330);
    rdoColor = new QRadioButton(QStringLiteral("Color:"), fraCont);
    place(rdoColor, 360, 1890, 1000, 300);
    lblThemeColor = new QLabel(fraCont);
    lblThemeColor->setFrameShape(QFrame::Box);
    lblThemeColor->setAutoFillBackground(true);
    place(lblThemeColor, 1500, 1890, 3300, 300);
    btnColor = commandButton(fraCont, QStringLiteral("btnColor"), QStringLiteral("..."), 4900, 1875, 450, 330);
    // m_themeColor starts out white already; this call is what paints the swatch label to match.
    setThemeColor(Qt::white);

    chkCaption = new QCheckBox(QStringLiteral(" Include Photo Captions"), fraCont);
    place(chkCaption, 120, 2340, 3000, 300);
    Label1 = new QLabel(QStringLiteral("Include Photo:"), fraCont);
    place(Label1, 120, 2730, 1400, 300);
    // The photo choice is a group of its own, apart from the theme's.
    QWidget *photoGroup = new QWidget(fraCont);
    place(photoGroup, 1500, 2700, 3900, 360);
    optAlbumPhoto = new QRadioButton(QStringLiteral("Album Owner's"), photoGroup);
    place(optAlbumPhoto, 0, 30, 1800, 300);
    optMyPhoto = new QRadioButton(QStringLiteral("Yours"), photoGroup);
    place(optMyPhoto, 1900, 30, 1400, 300);
    Label60 = new QLabel(QStringLiteral("(Does not apply for Photos on Local Drive)"), fraCont);
    place(Label60, 120, 3090, 5000, 300);

    lblTitle = new QLabel(QStringLiteral("Title Message (Max. 50 cha. per line in English):"), fraCont);
    place(lblTitle, 120, 3480, 5000, 300);
    UCtxtDesc1 = new QLineEdit(fraCont);
    place(UCtxtDesc1, 120, 3840, 5235, 330);
    UCtxtDesc2 = new QLineEdit(fraCont);
    place(UCtxtDesc2, 120, 4260, 5235, 330);
    UCtxtDesc2->installEventFilter(this);

    chkSetAsDefault = new QCheckBox(QStringLiteral("Update the above in Settings"), fraCont);
    place(chkSetAsDefault, 120, 4680, 4000, 300);

    fraBottom = DialogChrome::band(this, QStringLiteral("fraBottom"), 0, 5415, kWidth, 675, 0xF2F2F2, 0xFFFFFF);
    cmdOK = commandButton(fraBottom, QStringLiteral("cmdOK"), QStringLiteral("OK"), 2400, 180, 1200, 315);
    btnUseDefault
        = commandButton(fraBottom, QStringLiteral("btnUseDefault"), QStringLiteral("Restore Default"), 3720, 180, 1700, 315);
    // With a button missing, the handles below may not be usable, so nothing more is connected.
    // Load sees the same error and never shows the window.
    if (m_loadError)
        return;
    for (const platform::ZephButton &browse : {btnBrowseMusic, btnImageFile, btnColor})
        browse.setToolTip(QStringLiteral("Browse"));
    // Both start disabled to match the unticked check boxes. Ticking "Use Music" enables the
    // first; applyEnabling decides about the second.
    btnBrowseMusic.setEnabled(false);
    btnImageFile.setEnabled(false);

    connect(chkMusic, &QCheckBox::toggled, this, [this](bool on) { btnBrowseMusic.setEnabled(on); });
    connect(chkImage, &QCheckBox::toggled, this, [this] { applyEnabling(); });
    // clicked fires for the user's clicks, not for setChecked, so code that sets these radio
    // buttons itself has to call applyEnabling afterwards, as fill and btnUseDefault_Click do.
    connect(rdoImage, &QRadioButton::clicked, this, [this] { applyEnabling(); });
    connect(rdoColor, &QRadioButton::clicked, this, [this] { applyEnabling(); });
    cmdOK.onClick(this, [this] { cmdOK_Click(); });
    btnUseDefault.onClick(this, [this] { btnUseDefault_Click(); });
    btnBrowseMusic.onClick(this, [this] { btnBrowseMusic_Click(); });
    btnImageFile.onClick(this, [this] { btnImageFile_Click(); });
    btnColor.onClick(this, [this] { btnColor_Click(); });

    if (const QIcon icon = HostWindow::loadedIcon(); !icon.isNull())
        setWindowIcon(icon);
}

frmKalidoSetting::~frmKalidoSetting() = default;

// The values are overwritten however the dialog ends, but m_results holds the incoming values
// until OK replaces them, so closing leaves the caller's options as they were. If the window
// cannot be built, the values are not touched and the parent is told of a cancel.
void frmKalidoSetting::Load(KalidoOptions &values, bool blnExpand)
{
    frmKalidoSetting window;
    if (window.m_loadError) {
        // Without its buttons the window cannot be answered: the show is not built.
        DialogChrome::logLoadFailure(window.objectName(), window.m_loadError);
        // Has to come before the slot is released on the next line, or the parent would never hear
        // of the failure.
        window.setParentCancel(true);
        state().parent = nullptr;
        return;
    }
    state().current = &window;
    window.fill(values, blnExpand);
    window.exec();
    state().current = nullptr;
    values = window.m_results;
    // Unloading releases the parent.
    state().parent = nullptr;
}

// Passes m_loadError along, so that a button that cannot be built is noted there for the
// constructor and Load to see.
platform::ZephButton frmKalidoSetting::commandButton(
    QWidget *parent, const QString &name, const QString &caption, int left, int top, int width, int height)
{
    return DialogChrome::placeCommandButton(parent, name, caption, left, top, width, height, m_loadError);
}

// Called once by Load, before the window is shown. In the compact form the hidden controls are
// filled too, so OK carries the theme and titles through unseen.
void frmKalidoSetting::fill(const KalidoOptions &values, bool blnExpand)
{
    for (QWidget *widget : {static_cast<QWidget *>(chkImage), btnImageFile.widget(),
             static_cast<QWidget *>(UCtxtDesc1), static_cast<QWidget *>(UCtxtDesc2),
             static_cast<QWidget *>(txtImageFile), static_cast<QWidget *>(lblTitle),
             static_cast<QWidget *>(rdoColor), static_cast<QWidget *>(rdoImage),
             static_cast<QWidget *>(lblThemeColor), btnColor.widget()})
        widget->setVisible(blnExpand);
    // The compact heights fit together: the content starts at 375 and is 1560 high, ending at 1935
    // where the bottom band goes, and 1935 + 675 gives kCompactHeight, 2610. The caption and photo
    // choices are not hidden but lie below 1560, so the shortened content frame clips them.
    if (!blnExpand) {
        lblCustomizecaption->setText(QStringLiteral(
            "Select a Music file if needed. Check the 'Update the above in Settings' to make the selection as "
            "default. "));
        lblCustomizecaption->resize(lblCustomizecaption->width(), tw(450));
        chkSetAsDefault->move(chkSetAsDefault->x(), tw(1080));
        fraCont->resize(fraCont->width(), tw(1560));
        fraBottom->move(0, tw(1935));
        resize(width(), tw(kCompactHeight));
        chkMusic->move(chkMusic->x(), tw(690));
        txtMusicFile->move(txtMusicFile->x(), tw(690));
        btnBrowseMusic.widget()->move(btnBrowseMusic.widget()->x(), tw(675));
    }

    // A blank first title falls back to the default. Decoding turns entities such as &trade; into
    // the characters the user edits.
    UCtxtDesc1->setText(
        trimBlanks(values.title1).isEmpty() ? HtmlDecode(DefaultTitle) : HtmlDecode(values.title1));
    UCtxtDesc2->setText(trimBlanks(values.title2).isEmpty() ? Line2 : HtmlDecode(values.title2));

    if (!values.music.isEmpty()) {
        // The toggled signal also enables the browse button here. The field shows just the file
        // name; musicTag keeps the full path that OK hands back.
        chkMusic->setChecked(true);
        txtMusicFile->setText(JustFileName(values.music));
        musicTag = values.music;
    }
    if (!values.background.isEmpty()) {
        // One string carries both kinds of theme: a leading '#' means a colour, anything else is a
        // picture path. For "#800040" the six characters after the sign are taken; text that is no
        // valid colour leaves the swatch white.
        if (values.background.startsWith(QLatin1Char('#'))) {
            rdoColor->setChecked(true);
            setThemeColor(QColor(QLatin1Char('#') + values.background.mid(1, 6)));
        } else {
            rdoImage->setChecked(true);
            txtImageFile->setText(JustFileName(values.background));
            imageTag = values.background;
        }
        chkImage->setChecked(true);
    }
    // Ticking chkImage has already run this, but with an empty background nothing was toggled, and
    // the radio buttons still have to be disabled.
    applyEnabling();

    chkCaption->setChecked(values.includeCaption);
    optMyPhoto->setChecked(values.includeMyPhoto);
    optAlbumPhoto->setChecked(values.includeAlbumInfo);
    // What Load hands back if the user does not press OK.
    m_results = values;
}

// A browse button is live only when the theme is ticked and its own radio button is chosen. With
// the theme ticked and neither radio button chosen, both stay off.
void frmKalidoSetting::applyEnabling()
{
    const bool on = chkImage->isChecked();
    rdoImage->setEnabled(on);
    rdoColor->setEnabled(on);
    btnImageFile.setEnabled(on && rdoImage->isChecked());
    btnColor.setEnabled(on && rdoColor->isChecked());
}

// An invalid colour is ignored, so m_themeColor and the swatch stay in step and OK always has a
// colour to write.
void frmKalidoSetting::setThemeColor(const QColor &colour)
{
    if (!colour.isValid())
        return;
    m_themeColor = colour;
    QPalette palette = lblThemeColor->palette();
    palette.setColor(QPalette::Window, colour);
    lblThemeColor->setPalette(palette);
}

void frmKalidoSetting::setParentCancel(bool value)
{
    if (state().parent)
        state().parent(value);
}

// Refuses to close while a ticked choice lacks its file. Otherwise it gathers the results, stores
// them as defaults if asked, tells the parent and closes.
void frmKalidoSetting::cmdOK_Click()
{
    if ((chkImage->isChecked() && rdoImage->isChecked() && imageTag.isEmpty())
        || (chkMusic->isChecked() && musicTag.isEmpty())) {
        QString title = strAppTitle;
        FoundationWindows::instance().funcMessageDisplay(999, 64, title, NoFileMessage);
        return;
    }

    KalidoOptions results;
    results.title1 = cutTitle(UCtxtDesc1->text());
    results.title2 = trimBlanks(UCtxtDesc2->text()) == Line2 ? QString() : cutTitle(UCtxtDesc2->text());
    results.music = chkMusic->isChecked() ? musicTag : QString();
    // With the theme unticked the background stays empty. Otherwise it is "#RRGGBB" or a path, the
    // two forms fill tells apart.
    if (chkImage->isChecked())
        results.background = rdoColor->isChecked() ? htmlOf(m_themeColor) : imageTag;
    results.includeCaption = chkCaption->isChecked();
    results.includeMyPhoto = optMyPhoto->isChecked();
    results.includeAlbumInfo = optAlbumPhoto->isChecked();
    m_results = results;

    // The cache is updated first and the table is then written from it. Without a connection the
    // new defaults last only in memory.
    if (chkSetAsDefault->isChecked()) {
        OptionCache.strKLDefaultMusicFile = results.music;
        OptionCache.strKLDefaultImageFile = results.background;
        OptionCache.blnKLDefaultIncludeCaption = results.includeCaption;
        OptionCache.blnIncludeMyPhoto = results.includeMyPhoto;
        OptionCache.blnIncludeAlbumInfo = results.includeAlbumInfo;
        OptionCache.strKLDefaultCaption = HtmlDecode(results.title1);
        OptionCache.strKLDefaultCaption2 = HtmlDecode(results.title2);
        if (objConnection) {
            // The values are bound by position, so their list has to follow the order of the
            // question marks, picture before music. True is stored as -1, and the titles are
            // encoded again after being decoded for the cache.
            objConnection->execute(QStringLiteral(
                "UPDATE tblOption SET strKLDefaultImageFile = ?, strKLDefaultMusicFile = ?, "
                "blnKLDefaultIncludeCaption = ?, strKLDefaultCaption = ?, strKLDefaultCaption2 = ?, "
                "blnIncludeMyPhoto = ?, blnIncludeAlbumInfo = ?"),
                {OptionCache.strKLDefaultImageFile, OptionCache.strKLDefaultMusicFile,
                    OptionCache.blnKLDefaultIncludeCaption ? -1 : 0, HtmlEncode(OptionCache.strKLDefaultCaption),
                    HtmlEncode(OptionCache.strKLDefaultCaption2), OptionCache.blnIncludeMyPhoto ? -1 : 0,
                    OptionCache.blnIncludeAlbumInfo ? -1 : 0});
        }
    }
    // Told before the dialog closes, so the parent has its answer by the time Load returns.
    setParentCancel(false);
    accept();
}

void frmKalidoSetting::btnClose_Click()
{
    setParentCancel(true);
    reject();
}

// Changes the controls only; nothing reaches the caller or the stored defaults until OK. Any
// answer but Yes leaves the form alone.
void frmKalidoSetting::btnUseDefault_Click()
{
    QString title = strAppTitle;
    // 4 + 32 asks for Yes and No buttons with a question icon.
    if (FoundationWindows::instance().funcMessageDisplay(999, 4 + 32, title, QStringLiteral("Are you sure?"))
        != IDYES)
        return;
    chkMusic->setChecked(true);
    musicTag = strResourcePath + QStringLiteral("Music/Default Music.mp3");
    txtMusicFile->setText(QStringLiteral("Default Music.mp3"));
    chkImage->setChecked(true);
    // The old picture is dropped, so choosing "Image:" afterwards needs a new file before OK
    // accepts it.
    imageTag.clear();
    txtImageFile->clear();
    rdoColor->setChecked(true);
    setThemeColor(QColor(0x80, 0x00, 0x40));
    applyEnabling();
    chkCaption->setChecked(true);
    optAlbumPhoto->setChecked(true);
    UCtxtDesc1->setText(HtmlDecode(DefaultTitle));
    UCtxtDesc2->setText(Line2);
}

void frmKalidoSetting::btnBrowseMusic_Click()
{
    // Opens at the file chosen last, or in the Music folder when there is none yet. A cancelled
    // dialog gives an empty path and keeps the earlier choice.
    const QString start = musicTag.isEmpty() ? strResourcePath + QStringLiteral("Music/") : musicTag;
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Music"), start, QStringLiteral("Music File (*.mp3)"));
    if (path.isEmpty())
        return;
    musicTag = path;
    txtMusicFile->setText(JustFileName(path));
}

void frmKalidoSetting::btnImageFile_Click()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Image"),
        GetSpecialFolderPath(CSIDL_DESKTOPDIRECTORY), QStringLiteral("Image Files (*.jpg *.jpeg *.gif *.png)"));
    if (path.isEmpty())
        return;
    imageTag = path;
    txtImageFile->setText(JustFileName(path));
}

void frmKalidoSetting::btnColor_Click()
{
    // Starts from the present colour; a cancel returns an invalid colour and changes nothing.
    const QColor colour = QColorDialog::getColor(m_themeColor, this);
    if (colour.isValid())
        setThemeColor(colour);
}

bool frmKalidoSetting::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == UCtxtDesc2) {
        if (event->type() == QEvent::FocusIn && UCtxtDesc2->text() == Line2)
            UCtxtDesc2->clear();
        else if (event->type() == QEvent::FocusOut && UCtxtDesc2->text().isEmpty())
            UCtxtDesc2->setText(Line2);
    }
    return QDialog::eventFilter(watched, event);
}

void frmKalidoSetting::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CenterForm(this);
}
