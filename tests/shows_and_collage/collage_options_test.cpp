/*
 * Drives the collage options window and its caption editor without the rest of the program. A
 * maker and a surface are linked, a window is opened on them, controls are set and click handlers
 * called, and the tests then read what reached the maker, the surface and the recorded notices. A
 * photo number of 0 in the maker means that no collage is to be made, so it is the sign of a
 * refusal or a cancel. Global flags for remembering, sharing and the connection steer the window.
 * The later tests measure the editor's captured strip and how the window looks.
 */
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>

#include "CollageFixture.h"
#include "foundation/ModalDialog.h"
#include "platform/Twips.h"
#include "platform/controls/ctCheck.h"
#include "shows_and_collage/CollageCaptionEditor.h"
#include "shows_and_collage/frmCollageAddText.h"
#include "support/ModalDriver.h"
#include "support/ProgramGlobals.h"
#include "support/Screenshots.h"

using namespace collagetest;

namespace {

// The options window on its own: a maker and surface, no web services needed.
class CollageOptions : public testsupport::HomeTest {
protected:
    testsupport::ProgramGlobals globals;

    void SetUp() override
    {
        strResourcePath = home.resourcePath();
        strAppTitle = QStringLiteral("Ravo Lumora");
        blnLastCollageUpload = false;
        windows.install();
        // The program's enabling and disabling is recorded with its flag as 1 or 0, as in
        // "EnableDisableControls:1". The callbacks hold this, so TearDown has to clear them.
        CollageCallers::install({[this](bool on) { calls << QStringLiteral("EnableDisable:%1").arg(on); },
            [this](bool on) { calls << QStringLiteral("EnableDisableControls:%1").arg(on); },
            [this](bool on) { calls << QStringLiteral("mainEnabled:%1").arg(on); }});
        // Maker and surface are linked both ways before a window opens: the choices end up in the
        // maker, the captured caption in the surface.
        maker.setSurface(&surface);
        surface.setMaker(&maker);
        maker.TextColor(0xFFFFFF);
        maker.PhotoBackColor(0x404040);
        maker.BorderColor(0xC0C0C0);
    }

    void TearDown() override
    {
        frmCollageAddText::setPickers({}, {});
        CollageCallers::install({});
        testsupport::RecordingWindows::uninstall();
    }

    // The constructor sets the opening state from the maker, the global flags and the photo count,
    // so a test must make those settings before this call. The window is not shown here; most
    // tests call its click handlers directly.
    std::unique_ptr<frmCollageAddText> open(int photos)
    {
        auto window = std::make_unique<frmCollageAddText>(maker, photos);
        EXPECT_FALSE(window->loadError());
        return window;
    }

    static bool on(const platform::ctCheck *box) { return box->Value() == 1; }

    RecordingWindows windows;
    frmLoadCollage surface;
    clsCollageMaker maker;
    QStringList calls;
};

struct StateCase {
    int photos;
    QString preset;
    bool multiTicked;
    bool multiEnabled;
    bool themeEnabled;
    bool borderTicked;
    bool borderEnabled;
    bool borderColourButton;
    bool backColourButton;
    int preview;
};

class CollageOptionsState : public CollageOptions, public ::testing::WithParamInterface<StateCase> { };

TEST_P(CollageOptionsState, WindowOpensPresetFromThePhotosAvailable)
{
    const StateCase &c = GetParam();
    // Remembering is not switched on here, so a theme left in the maker is not taken over: the
    // list shows Classic and the maker's own text is emptied.
    maker.setPhotoMultiColorTheme(QStringLiteral("Cool"));
    auto w = open(c.photos);
    EXPECT_EQ(w->cboCollage->currentText(), c.preset);
    EXPECT_EQ(on(w->chkMultiColor), c.multiTicked);
    EXPECT_EQ(w->chkMultiColor->isEnabled(), c.multiEnabled);
    EXPECT_EQ(w->cboMulticolor->isEnabled(), c.themeEnabled);
    EXPECT_EQ(w->cboMulticolor->currentText(), QStringLiteral("Classic"));
    EXPECT_EQ(on(w->chkShowPhotoBorder), c.borderTicked);
    EXPECT_EQ(w->chkShowPhotoBorder->isEnabled(), c.borderEnabled);
    EXPECT_EQ(w->btnBackColor.Enabled(), c.borderColourButton);
    EXPECT_EQ(w->btnBackgroundColor.Enabled(), c.backColourButton);
    EXPECT_EQ(w->previewNumber(), c.preview);
    EXPECT_EQ(w->WBCollage->Text(), CollageCaptionEditor::Placeholder);
    EXPECT_TRUE(maker.PhotoMultiColorTheme().isEmpty()) << "emptied at once";
    EXPECT_EQ(frmCollageAddText::swatchColour(w->Label8), 0xFFFFFF);
    EXPECT_EQ(frmCollageAddText::swatchColour(w->Label2), 0xC0C0C0);
    EXPECT_EQ(frmCollageAddText::swatchColour(w->Label3), 0x404040);
    EXPECT_EQ(frmCollageAddText::swatchColour(w->Label6), 0);
    // The window is not on the screen, so isVisible would be false for its children; isVisibleTo
    // tells whether the button would show along with the window.
    EXPECT_TRUE(w->cmdPrintOrvanto.widget()->isVisibleTo(w.get()));
}

// With 0 or 3 photos the preset is 1: multicolour is unticked and disabled, the border is ticked
// and cannot be changed, and both colour buttons work. From 5 photos the preset is the largest
// square number that fits, up to 16: multicolour is ticked, the border is unticked but can be
// changed, and both colour buttons are disabled. So 5 photos give 4, and 40 give 16.
INSTANTIATE_TEST_SUITE_P(Table, CollageOptionsState,
    ::testing::Values(StateCase{0, QStringLiteral("1"), false, false, false, true, false, true, true, 7},
        StateCase{3, QStringLiteral("1"), false, false, false, true, false, true, true, 7},
        StateCase{5, QStringLiteral("4"), true, true, true, false, true, false, false, 1},
        StateCase{9, QStringLiteral("9"), true, true, true, false, true, false, false, 1},
        StateCase{16, QStringLiteral("16"), true, true, true, false, true, false, false, 1},
        StateCase{40, QStringLiteral("16"), true, true, true, false, true, false, false, 1}));

TEST_F(CollageOptions, TooManyPhotosAskedIsRefusedAndTheWindowStays)
{
    auto w = open(3);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the test emits it to run the window's handler. The entry asks for more than the 3 photos at
    // hand.
    w->cboCollage->setCurrentIndex(1);
    emit w->cboCollage->activated(1);
    EXPECT_TRUE(w->chkMultiColor->isEnabled());
    w->btnOK_Click();
    EXPECT_EQ(windows.texts.value(0), QStringLiteral("The number of Photos available for your selected output are insufficient."));
    EXPECT_EQ(maker.PhotoInCollageCount(), 0);
    EXPECT_EQ(w->result(), 0);
    EXPECT_TRUE(surface.pbCollageText.isNull()) << "no caption is captured";
    w->btnCancel_Click();
    EXPECT_EQ(maker.PhotoInCollageCount(), 0);
    EXPECT_TRUE(calls.contains(QStringLiteral("EnableDisableControls:1")));
}

TEST_F(CollageOptions, OkWritesTheChoicesAndCapturesTheCaption)
{
    // Five photos preset a collage of 4, which is the number OK writes below.
    auto w = open(5);
    w->WBCollage->setText(QStringLiteral(" Beach days "));
    w->chkShowPhotoBorder->setValue(0);
    w->cboMulticolor->setCurrentIndex(3);
    w->btnOK_Click();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(maker.PhotoInCollageCount(), 4);
    EXPECT_EQ(maker.caption(), QStringLiteral(" Beach days ")) << "as typed, not trimmed";
    EXPECT_TRUE(maker.isSaveToDesktop()) << "neither output ticked";
    EXPECT_FALSE(maker.isSetWallpaper());
    EXPECT_FALSE(maker.isPrintOnOrvanto());
    EXPECT_FALSE(maker.isUploadFacebook());
    EXPECT_TRUE(maker.PhotoBackMultiColor());
    EXPECT_EQ(maker.PhotoMultiColorTheme(), QStringLiteral("Warm"));
    EXPECT_FALSE(maker.blnPhotoBorderColor());
    EXPECT_EQ(maker.borderColor(), 0xC0C0C0);
    EXPECT_EQ(surface.pbCollageText.size(), QSize(640, 54));
    EXPECT_FALSE(blnRememberCollage);
}

// OK (or Print) lets events run twice before it accepts; a close that comes
// in either wait is the user's cancel and stands: no collage is made.
TEST_F(CollageOptions, ClosingWhileOkWaitsCancels)
{
    for (const int wait : {1, 2}) {
        SCOPED_TRACE(wait);
        auto w = open(5);
        // A plain pointer for the lambdas, since w keeps ownership. The timers have the window as
        // their context, so one still pending when the window is destroyed does not fire.
        frmCollageAddText *window = w.get();
        // A zero timer fires in the next wait; one it starts, in the wait after.
        QTimer::singleShot(0, window, [window, wait] {
            if (wait == 1)
                window->close();
            else
                QTimer::singleShot(0, window, [window] { window->close(); });
        });
        w->btnOK_Click();
        EXPECT_EQ(w->result(), QDialog::Rejected);
        EXPECT_EQ(maker.PhotoInCollageCount(), 0);
        EXPECT_FALSE(w->isVisible());
    }
}

TEST_F(CollageOptions, PlaceholderCaptionIsEmptyAndPrintOrderSetsItsFlag)
{
    // One photo leaves multicolour off, which is why the theme comes out empty and the border
    // stays on.
    auto w = open(1);
    w->chkSetWallpaper->setValue(1);
    w->cmdPrintOrvanto_Click();
    EXPECT_EQ(maker.PhotoInCollageCount(), 1);
    EXPECT_TRUE(maker.caption().isEmpty());
    EXPECT_TRUE(maker.isPrintOnOrvanto());
    EXPECT_TRUE(maker.isSetWallpaper());
    // An output was chosen, so saving to the desktop is not filled in as it is when none is.
    EXPECT_FALSE(maker.isSaveToDesktop());
    EXPECT_TRUE(maker.PhotoMultiColorTheme().isEmpty());
    EXPECT_TRUE(maker.blnPhotoBorderColor());
    // The placeholder is captured as it shows.
    EXPECT_EQ(surface.pbCollageText.size(), QSize(640, 54));
}

TEST_F(CollageOptions, RememberedChoicesComeBackButNotThePhotoNumber)
{
    // Remembering makes the constructor take the earlier choices back from the maker, so it has to
    // be on before the window opens.
    blnRememberCollage = true;
    // A caption of spaces counts as empty and comes back as the placeholder.
    maker.Caption(QStringLiteral("   "));
    maker.IsSaveToDesktop(true);
    maker.IsSetWallpaper(false);
    maker.CanvasColor(0x112233);
    maker.BorderColor(0x445566);
    maker.setBlnPhotoBorderColor(true);
    maker.setPhotoBackMultiColor(true);
    maker.setPhotoMultiColorTheme(QStringLiteral("purple"));
    auto w = open(9);
    EXPECT_TRUE(on(w->chkRemember));
    EXPECT_EQ(w->cboCollage->currentText(), QStringLiteral("9"));
    EXPECT_EQ(w->WBCollage->Text(), CollageCaptionEditor::Placeholder);
    EXPECT_TRUE(on(w->chkSave));
    EXPECT_EQ(frmCollageAddText::swatchColour(w->Label6), 0x112233);
    // Colours are stored with red in the low byte, while the style text is #RRGGBB: 0x112233 has
    // red 33, green 22 and blue 11.
    EXPECT_EQ(w->WBCollage->fieldStyle(QStringLiteral("background-color")), QStringLiteral("#332211"));
    EXPECT_EQ(w->cboMulticolor->currentIndex(), -1) << "an unknown theme selects nothing";
    w->btnOK_Click();
    // With nothing selected, OK leaves the maker's theme alone, so an unknown name is not lost.
    EXPECT_EQ(maker.PhotoMultiColorTheme(), QStringLiteral("purple"));
    EXPECT_TRUE(blnRememberCollage);
}

TEST_F(CollageOptions, TickingMulticolourByClickResetsTheColoursAndTheme)
{
    // Answers at once with pure red, red being the low byte, so no colour dialog opens.
    frmCollageAddText::setPickers(
        [](QWidget *, const QString &, qint32) { return std::optional<qint32>(0x0000FF); }, {});
    auto w = open(5);
    // The background and border colour buttons are disabled while multicolour is on, so it is
    // switched off before they are used.
    w->chkMultiColor->setValue(0);
    w->btnBackgroundColor_Click();
    w->chkShowPhotoBorder->setValue(1);
    w->btnBackColor_Click();
    w->cboMulticolor->setCurrentIndex(4);
    w->chkMultiColor->setValue(0);
    EXPECT_EQ(frmCollageAddText::swatchColour(w->Label3), 0x0000FF);
    w->show();
    // The check is off, the theme stands at another entry and the colours have been picked anew,
    // so this click both ticks the box and has something to reset.
    QTest::mouseClick(w->chkMultiColor, Qt::LeftButton);
    EXPECT_TRUE(on(w->chkMultiColor));
    EXPECT_EQ(w->cboMulticolor->currentIndex(), 0);
    EXPECT_EQ(frmCollageAddText::swatchColour(w->Label2), 0xC0C0C0);
    EXPECT_EQ(frmCollageAddText::swatchColour(w->Label3), 0x404040);
    // Unticking by click only follows the check.
    QTest::mouseClick(w->chkMultiColor, Qt::LeftButton);
    EXPECT_EQ(w->previewNumber(), 7);
    EXPECT_TRUE(w->btnBackgroundColor.Enabled());
}

TEST_F(CollageOptions, ResetEmptiesTheThemeAtOnceEvenWhenCancelled)
{
    // Remembering is on, so the maker keeps its theme when the window opens, and its loss further
    // down comes from the confirmed reset.
    maker.setPhotoMultiColorTheme(QStringLiteral("Earth"));
    blnRememberCollage = true;
    maker.setPhotoBackMultiColor(true);
    auto w = open(5);
    EXPECT_EQ(maker.PhotoMultiColorTheme(), QStringLiteral("Earth"));
    windows.answer = 7; // No
    w->cmdReset_Click();
    EXPECT_EQ(maker.PhotoMultiColorTheme(), QStringLiteral("Earth"));
    windows.answer = 6; // Yes
    w->cmdReset_Click();
    EXPECT_TRUE(maker.PhotoMultiColorTheme().isEmpty());
    EXPECT_EQ(w->WBCollage->fieldStyle(QStringLiteral("font-size")), QStringLiteral("24px"));
    // Cancel does not bring the theme back: the reset changed the maker directly, without waiting
    // for OK.
    w->btnCancel_Click();
    EXPECT_EQ(maker.PhotoInCollageCount(), 0);
    EXPECT_TRUE(maker.PhotoMultiColorTheme().isEmpty());
}

TEST_F(CollageOptions, DropboxSharingUploadsHidesPrintOrderAndNeedsTheConnection)
{
    OptionCache.blnShareDropbox = true;
    auto w = open(4);
    EXPECT_FALSE(w->cmdPrintOrvanto.widget()->isVisibleTo(w.get()));
    // Sharing uploads, so OK needs the connection: offline it gives the notice and does not
    // accept, and the same window accepts once online.
    blnOnline = false;
    w->btnOK_Click();
    EXPECT_TRUE(windows.calls.contains(QStringLiteral("internetNotice")));
    EXPECT_EQ(w->result(), 0);
    EXPECT_FALSE(maker.isUploadFacebook());
    blnOnline = true;
    w->btnOK_Click();
    // No upload box was ticked; sharing alone turns the upload on.
    EXPECT_TRUE(maker.isUploadFacebook());
    EXPECT_TRUE(blnLastCollageUpload);
}

TEST_F(CollageOptions, RunShowsTheWindowModallyAndClosingCancels)
{
    testsupport::ModalDriver driver;
    // run does not return until the window closes, so the handler that closes it has to be
    // registered first.
    driver.onModal(
        [](QWidget *window) {
            testsupport::shoot(window, QStringLiteral("frmCollageAddText.png"));
            // The named widget is the outer one, and the click goes to the button inside it.
            // ASSERT_NE leaves just the lambda, not the test.
            QWidget *cancel = window->findChild<QWidget *>(QStringLiteral("btnCancel"));
            ASSERT_NE(cancel, nullptr);
            QTest::mouseClick(cancel->findChild<QWidget *>(QStringLiteral("ctButton1")), Qt::LeftButton, {}, QPoint(5, 5));
        },
        QStringLiteral("frmCollageAddText"));
    // Starts from 9, so the 0 below shows that the cancel cleared the number.
    maker.setPhotoInCollageCount(9);
    frmCollageAddText::run(maker, 12, nullptr);
    EXPECT_EQ(driver.handledCount(), 1);
    EXPECT_EQ(maker.PhotoInCollageCount(), 0);
    EXPECT_FALSE(IsModalDialogOpen());
}

// ---- The caption editor ----------------------------------------------------------

TEST(CollageCaption, FieldTakesFiftyCharactersAndKeepsThePlaceholderRules)
{
    CollageCaptionEditor editor;
    editor.setMaxLength(50);
    editor.setText(QString());
    // Types 51 characters into a field limited to 50, so the last one is dropped.
    QTest::keyClicks(editor.field(), QString(51, QLatin1Char('x')));
    EXPECT_EQ(editor.Text().size(), 50);

    // Focus events are sent straight to the field, so its rules run without a shown or active
    // window.
    const auto focus = [&](QEvent::Type type) {
        QFocusEvent event(type);
        QCoreApplication::sendEvent(editor.field(), &event);
    };
    // The placeholder is recognised with spaces around it and goes when the field is entered. A
    // text of spaces turns into it on leaving, and other text survives both.
    editor.setText(QStringLiteral("  Enter text here...  "));
    focus(QEvent::FocusIn);
    EXPECT_TRUE(editor.Text().isEmpty());
    editor.setText(QStringLiteral("   "));
    focus(QEvent::FocusOut);
    EXPECT_EQ(editor.Text(), CollageCaptionEditor::Placeholder);
    editor.setText(QStringLiteral("Kept"));
    focus(QEvent::FocusIn);
    focus(QEvent::FocusOut);
    EXPECT_EQ(editor.Text(), QStringLiteral("Kept"));
    EXPECT_EQ(editor.field()->contextMenuPolicy(), Qt::PreventContextMenu);
}

TEST(CollageCaption, BrowserKeysAreKeptOutAndEditingKeysWork)
{
    const QList<QPair<int, Qt::KeyboardModifiers>> refused = {{Qt::Key_N, Qt::ControlModifier},
        {Qt::Key_O, Qt::ControlModifier}, {Qt::Key_L, Qt::ControlModifier}, {Qt::Key_F5, Qt::NoModifier}};
    for (const auto &[key, modifiers] : refused)
        EXPECT_FALSE(CollageCaptionEditor::keyPasses(key, modifiers)) << key;
    const QList<QPair<int, Qt::KeyboardModifiers>> passed = {{Qt::Key_C, Qt::ControlModifier},
        {Qt::Key_V, Qt::ControlModifier}, {Qt::Key_Backspace, Qt::NoModifier}, {Qt::Key_Delete, Qt::NoModifier},
        {Qt::Key_N, Qt::NoModifier}};
    for (const auto &[key, modifiers] : passed)
        EXPECT_TRUE(CollageCaptionEditor::keyPasses(key, modifiers)) << key;

    // The same rule through the real field: Ctrl+L leaves the text alone, then Backspace at the
    // end removes the b.
    CollageCaptionEditor editor;
    editor.setText(QStringLiteral("ab"));
    editor.field()->setCursorPosition(2);
    QTest::keyClick(editor.field(), Qt::Key_L, Qt::ControlModifier);
    QTest::keyClick(editor.field(), Qt::Key_Backspace);
    EXPECT_EQ(editor.Text(), QStringLiteral("a"));
}

TEST(CollageCaption, FontAndColoursBecomeThePagesStyleTexts)
{
    CollageCaptionEditor editor;
    QFont font(QStringLiteral("DejaVu Sans"));
    // The point size is written as pixels with its number unchanged, so 10.5 becomes 10.5px.
    font.setPointSizeF(10.5);
    font.setBold(true);
    editor.setCaptionFont(font);
    EXPECT_EQ(editor.fieldStyle(QStringLiteral("font-size")), QStringLiteral("10.5px"));
    EXPECT_EQ(editor.fieldStyle(QStringLiteral("font-weight")), QStringLiteral("bold"));
    EXPECT_EQ(editor.fieldStyle(QStringLiteral("font-style")), QStringLiteral("normal"));
    font.setBold(false);
    font.setItalic(true);
    editor.setCaptionFont(font);
    EXPECT_EQ(editor.fieldStyle(QStringLiteral("font-weight")), QStringLiteral("normal"));
    EXPECT_EQ(editor.fieldStyle(QStringLiteral("font-style")), QStringLiteral("italic"));
    editor.setTextColor(0x0000FF);
    EXPECT_EQ(editor.fieldStyle(QStringLiteral("color")), QStringLiteral("#FF0000"));
    editor.ResetLook();
    EXPECT_EQ(editor.fieldStyle(QStringLiteral("color")), QStringLiteral("#FFFFFF"));
    EXPECT_EQ(editor.fieldStyle(QStringLiteral("font-family")), QStringLiteral("calibri"));
    EXPECT_EQ(editor.bodyStyle(QStringLiteral("margin")), QStringLiteral("-1 0 0 0"));
}

TEST(CollageCaption, CaptureIsTheStripAsItShows)
{
    CollageCaptionEditor editor;
    editor.setText(CollageCaptionEditor::Placeholder);
    editor.setBackground(0x00FF00);
    const QImage strip = editor.CaptureCaptionImage();
    // With a wrong size the pixels read below could lie outside the image, so the test stops here.
    ASSERT_EQ(strip.size(), QSize(640, 54));
    // The background at the edges, the white placeholder text in the middle.
    EXPECT_EQ(strip.pixelColor(2, 50), QColor(0, 255, 0));
    strip.save(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/CollageCaption.png"));
    // Samples 240 by 40 pixels. The green background has no red, so a red value above 200 marks
    // the white text; asking for just over 50 such pixels shows that text is there without fixing
    // the exact shapes of the font.
    int white = 0;
    for (int x = 200; x < 440; ++x) {
        for (int y = 0; y < 40; ++y)
            white += strip.pixelColor(x, y).red() > 200 ? 1 : 0;
    }
    EXPECT_GT(white, 50);
}

} // namespace

// ---- The window's look ----------------------------------------------------------

// Each theme name shows whole beside its swatch in the closed list.
TEST_F(CollageOptions, TheThemeListShowsEachNameWholeBesideItsSwatch)
{
    auto w = open(9);
    QComboBox *list = w->cboMulticolor;
    EXPECT_EQ(list->size(), QSize(platform::tw(2025), platform::tw(270)));
    // The style is asked where a closed list draws its text. The option needs the list's own state
    // and icon size, as another font or icon would leave different room.
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.editable = false;
    option.iconSize = list->iconSize();
    const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
    // The label draws the icon, a gap of 4 and then the text.
    const int room = field.width() - list->iconSize().width() - 4;
    for (int i = 0; i < list->count(); ++i) {
        SCOPED_TRACE(list->itemText(i).toStdString());
        EXPECT_GE(room, list->fontMetrics().horizontalAdvance(list->itemText(i)));
    }
    w->show();
    QCoreApplication::processEvents();
    testsupport::shoot(w.get(), QStringLiteral("frmCollageAddText-9.png"));
}

// The colour buttons show their "..." whether enabled or not: with the
// multicolour theme on, two of them are disabled.
TEST_F(CollageOptions, EveryColourButtonShowsItsCaptionEnabledOrNot)
{
    auto w = open(9);
    w->show();
    QCoreApplication::processEvents();
    // Stops if this button is enabled, since the loop would then miss the disabled look.
    ASSERT_FALSE(w->btnBackgroundColor.Enabled());
    for (const platform::ZephButton &button : {w->btnTextColor, w->btnCanvasColor, w->btnBackColor, w->btnBackgroundColor}) {
        SCOPED_TRACE(button.widget()->objectName().toStdString());
        EXPECT_GE(testsupport::captionContrast(button.widget()), 2.5);
    }
}

// With Dropbox sharing on, the print-order button stays hidden on the screen too.
TEST_F(CollageOptions, DropboxSharingKeepsThePrintOrderButtonOffTheShownWindow)
{
    // The run without sharing shows that the button does appear otherwise, which gives its absence
    // in the second run a meaning.
    for (const bool sharing : {false, true}) {
        SCOPED_TRACE(sharing);
        OptionCache.blnShareDropbox = sharing;
        // Begins at the expected value, so handledCount below is what shows that the handler ran.
        bool shown = !sharing;
        testsupport::ModalDriver driver;
        driver.onModal(
            [&shown](QWidget *window) {
                QWidget *print = window->findChild<QWidget *>(QStringLiteral("cmdPrintOrvanto"));
                ASSERT_NE(print, nullptr);
                // The window is on the screen here, so isVisible gives what the user sees.
                shown = print->isVisible();
                if (!shown)
                    testsupport::shoot(window, QStringLiteral("frmCollageAddText-dropbox.png"));
                window->close();
            },
            QStringLiteral("frmCollageAddText"));
        frmCollageAddText::run(maker, 4, nullptr);
        EXPECT_EQ(driver.handledCount(), 1);
        EXPECT_EQ(shown, !sharing);
    }
}
