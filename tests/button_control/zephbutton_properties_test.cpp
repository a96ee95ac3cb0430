/*
 * Checks how the button holds its properties: defaults, the trip through a PropertyBag, refused
 * values and failed creation. Most tests place a button from a bag, change it through let() or a
 * setter, then look at it with get() or save it into a new bag. An assignment reports in two ways:
 * it returns an error that tests as false on success, and an accepted one raises propertyChanged
 * on the outer widget. The last tests call the creation functions directly, because the error in
 * the returned CreatedControl is what they check.
 */
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "ButtonFixture.h"

using platform::PropertyBag;
using platform::ZephButton;

namespace {

// Keeps the order of the entries and repeats a key that is stored twice; the tooltip test relies
// on both.
QStringList keysOf(const PropertyBag &bag)
{
    QStringList keys;
    for (const auto &entry : bag.entries())
        keys << entry.first;
    return keys;
}

} // namespace

TEST_F(ButtonTest, NewButtonShowsItsDesignCaption)
{
    ZephButton button = placeNew();
    EXPECT_EQ(button.Caption(), QStringLiteral("ctButton1"));
    EXPECT_EQ(button.ToolTip(), QString());
    EXPECT_TRUE(button.Enabled());
}

// `member` is the name that get() and let() take, `key` the one written to the bag; they differ
// for state and State. `other` must differ from `defaultValue`, or it would not be stored. Both
// must convert to a whole number, since the test compares them as such.
struct StoredCase {
    const char *member;
    const char *key;
    QVariant defaultValue;
    QVariant other;
};

class StoredDefaults : public ButtonTest, public ::testing::WithParamInterface<StoredCase> { };

// A value equal to its default is not stored, a missing key loads the
// default, and any other value goes through save and load unchanged.
TEST_P(StoredDefaults, DefaultIsLeftOutAndOtherValuesRoundTrip)
{
    const StoredCase &c = GetParam();
    ZephButton loaded = place(PropertyBag {});
    // Comparing as long long lets one test serve numbers and booleans, with false as 0 and true as
    // 1. A text value would turn into 0 on both sides and pass wrongly.
    EXPECT_EQ(loaded.get(c.member).toLongLong(), c.defaultValue.toLongLong()) << c.member;
    EXPECT_FALSE(save(loaded).contains(QString::fromLatin1(c.key))) << c.key;

    ASSERT_FALSE(loaded.let(c.member, c.other));
    const PropertyBag stored = save(loaded);
    // A bag can hold a key more than once, so the count is checked and not only the presence.
    ASSERT_EQ(stored.count(QString::fromLatin1(c.key)), 1) << c.key;
    EXPECT_EQ(stored.read(QString::fromLatin1(c.key)).toLongLong(), c.other.toLongLong());

    // A second button made from the saved bag shows that loading accepts exactly what saving
    // wrote.
    ZephButton again = place(stored);
    EXPECT_EQ(again.get(c.member).toLongLong(), c.other.toLongLong()) << c.member;
}

// The two colours with the top bit set are cast because the property is a signed 32-bit number:
// 0x8000000F must compare as -2147483633. Without the cast it would be the unsigned 2147483663 and
// the long long comparison would fail.
INSTANTIATE_TEST_SUITE_P(ButtonProperties, StoredDefaults,
    ::testing::Values(StoredCase {"BorderType", "BorderType", 2, 1},
        StoredCase {"BorderDown", "BorderDown", 3, 1}, StoredCase {"BorderOver", "BorderOver", 4, 0},
        StoredCase {"PicPosition", "PicPosition", 3, 5}, StoredCase {"TextAlign", "TextAlign", 2, 0},
        StoredCase {"BackColor", "BackColor", qint32(0x8000000F), 0xAD7B63},
        StoredCase {"ForeColor", "ForeColor", qint32(0x80000012), 0xFFFFFF},
        StoredCase {"BackColorOver", "BackColorOver", -1, 0xF7F2EF},
        StoredCase {"BackColorTo", "BackColorTo", 0xFFFFFF, 0x5F3825},
        StoredCase {"DisableColor", "DisableColor", 0x808080, 0x404040},
        StoredCase {"FillType", "FillType", 0, 2}, StoredCase {"MousePointer", "MousePointer", 0, 99},
        StoredCase {"state", "State", true, false}, StoredCase {"Enabled", "Enabled", true, false},
        StoredCase {"Default", "Default", false, true},
        StoredCase {"WhatsThisHelpID", "WhatsThisHelpID", 0, 17}));

TEST_F(ButtonTest, SavingWritesPositionsInOrderWithTheToolTipTwice)
{
    // The entries are given in a mixed order on purpose. The saved order is the button's own:
    // BackColor comes first though it was loaded fourth. Properties left at their defaults do not
    // appear among the six keys.
    ZephButton button = place(PropertyBag {{"ToolTip", "Close Window"}, {"Caption", "r"},
        {"DisableColor", 0x404040}, {"BackColor", 0x99593B}, {"ToolTip", "Close Window"}, {"Default", true}});
    const PropertyBag stored = save(button);
    EXPECT_EQ(keysOf(stored),
        (QStringList {"BackColor", "Caption", "ToolTip", "Default", "DisableColor", "ToolTip"}));
    // The last argument of read() picks the occurrence of a repeated key, 0 for the first and 1
    // for the second.
    EXPECT_EQ(stored.read("ToolTip", {}, 0).toString(), QStringLiteral("Close Window"));
    EXPECT_EQ(stored.read("ToolTip", {}, 1).toString(), QStringLiteral("Close Window"));
}

TEST_F(ButtonTest, LoadingGivesTheFirstToolTipToTheFrameAndTheLastToTheProperty)
{
    // Two different texts are used so that it shows which entry went where; with equal ones a swap
    // would go unnoticed.
    ZephButton button = place(PropertyBag {{"ToolTip", "Stored tip"}, {"ToolTip", "Tooltip text"}});
    EXPECT_EQ(frame(button)->toolTip(), QStringLiteral("Stored tip"));
    EXPECT_EQ(button.ToolTip(), QStringLiteral("Tooltip text"));
    EXPECT_TRUE(tipWindows().isEmpty()) << "loading makes no tooltip window";

    // A single entry is first and last at once, so it reaches both places.
    ZephButton single = place(PropertyBag {{"ToolTip", "Close Window"}});
    EXPECT_EQ(frame(single)->toolTip(), QStringLiteral("Close Window"));
    EXPECT_EQ(single.ToolTip(), QStringLiteral("Close Window"));
}

TEST_F(ButtonTest, StoredHandleNeverBecomesTheRealOne)
{
    ZephButton button = place(PropertyBag {{"hWnd", 12345}});
    EXPECT_EQ(save(button).read("hWnd").toInt(), 12345) << "the loaded handle is kept until hwnd is read";

    // Reading hwnd() replaces the number taken from the bag. The order of these steps matters: a
    // save before this line gives 12345, a save after it the real handle.
    const qint32 real = button.hwnd();
    EXPECT_NE(real, 12345);
    EXPECT_NE(real, 0);
    EXPECT_EQ(save(button).read("hWnd").toInt(), real);
    // `button` is still alive while the second one is made, so its handle cannot have been given
    // out again.
    EXPECT_NE(place(PropertyBag {}).hwnd(), real) << "each button has a window of its own";
}

TEST_F(ButtonTest, AssigningHwndFailsWithError382)
{
    ZephButton button = place(PropertyBag {});
    const qint32 before = button.hwnd();
    QSignalSpy changed(button.widget(), SIGNAL(propertyChanged(QString)));

    const platform::ControlError error = button.setHwnd(42);
    EXPECT_EQ(error.number, 382);
    EXPECT_EQ(error.description, QStringLiteral("Set not supported at runtime"));
    EXPECT_EQ(button.hwnd(), before);
    EXPECT_TRUE(changed.isEmpty());
}

TEST_F(ButtonTest, BoldOnTheReturnedFontChangesTheCaptionAtOnce)
{
    QFont carlito(QStringLiteral("Carlito"));
    carlito.setPointSizeF(9.75);
    ZephButton button = place(PropertyBag {{"Caption", "Refresh"}, {"Font", carlito}});
    const QImage before = inner(button)->grab().toImage();

    platform::FontRef font = button.Font();
    ASSERT_FALSE(font.isNull());
    EXPECT_EQ(font.Name(), QStringLiteral("Carlito"));
    // Nothing is assigned back to the button. The change must reach its picture and its saved bag
    // through the reference alone.
    font.setBold(true);

    EXPECT_TRUE(button.Font().Bold()) << "the control hands out its own font object";
    EXPECT_NE(inner(button)->grab().toImage(), before);
    EXPECT_TRUE(save(button).read("Font").value<QFont>().bold());
    // The hover font has to be an object of its own, or making one bold would change both looks.
    EXPECT_FALSE(button.FontOver().Bold());
}

TEST_F(ButtonTest, TipSettingsAreNotStored)
{
    ZephButton button = place(PropertyBag {});
    QSignalSpy changed(button.widget(), SIGNAL(propertyChanged(QString)));
    ASSERT_FALSE(button.let("TipStyle", platform::TTBalloon));
    ASSERT_FALSE(button.let("TipIcon", platform::TTIconInfo));
    ASSERT_FALSE(button.let("TipTitle", "Refresh Page"));
    // An assertion and not an expectation, because at(0) on an empty list would abort the test
    // program.
    ASSERT_EQ(changed.size(), 3);
    EXPECT_EQ(changed.at(0).at(0).toString(), QStringLiteral("TipStyle"));

    // The saved bag carries no tip settings, so the second button falls back to the defaults
    // although the first was changed.
    ZephButton again = place(save(button));
    EXPECT_EQ(again.get("TipStyle").toInt(), platform::TTStandard);
    EXPECT_EQ(again.get("TipIcon").toInt(), platform::TTNoIcon);
    EXPECT_EQ(again.get("TipTitle").toString(), QString());
}

TEST_F(ButtonTest, AssignmentNamesThePropertyByItsStoredKey)
{
    ZephButton button = place(PropertyBag {});
    QSignalSpy changed(button.widget(), SIGNAL(propertyChanged(QString)));
    // The state loads as true, so this is a real change of value.
    ASSERT_FALSE(button.let("state", false));
    ASSERT_FALSE(button.setCaption(QStringLiteral("Go")));
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed.at(0).at(0).toString(), QStringLiteral("State"));
    EXPECT_EQ(changed.at(1).at(0).toString(), QStringLiteral("Caption"));
}

TEST_F(ButtonTest, RefusedValueLeavesTheButtonAsItWasAndTellsNoChange)
{
    // The stored colour is not the default, so a refused assignment that reset the property would
    // be noticed.
    ZephButton button = place(PropertyBag {{"BackColor", 0xAD7B63}});
    QSignalSpy changed(button.widget(), SIGNAL(propertyChanged(QString)));

    // The number tells the kind of refusal: 380 for a value outside the property's range, 13 for a
    // value of the wrong type, here text for a picture, and 438 for a name the button does not
    // have.
    EXPECT_EQ(button.setBackColor(0x12000000).number, 380);
    EXPECT_EQ(button.let("TextAlign", 7).number, 380);
    EXPECT_EQ(button.let("Picture", QStringLiteral("a picture")).number, 13);
    EXPECT_EQ(button.let("NoSuchMember", 1).number, 438);
    EXPECT_EQ(button.get("BackColor").toInt(), 0xAD7B63);
    EXPECT_EQ(button.get("TextAlign").toInt(), 2);
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_FALSE(button.setBackColor(0x12)) << "a good value after a refused one clears the error";
}

TEST_F(ButtonTest, StoredValueTheButtonRefusesFailsTheLoad)
{
    const platform::CreatedControl made
        = platform::CreateControl("zephButtonCtl.zephButton", window.get(), PropertyBag {{"BorderType", 9}});
    EXPECT_FALSE(made);
    EXPECT_EQ(made.error.number, 380);
    // The detail names the stored key that failed, so a layout with many entries can be traced to
    // the bad one.
    EXPECT_EQ(made.error.detail, QStringLiteral("BorderType"));
    EXPECT_TRUE(window->findChildren<QWidget *>(QStringLiteral("ctButton1")).isEmpty())
        << "nothing half-made is left";

    // A path that leads to no file is reported as 481, apart from the 380 of a value out of range.
    const platform::CreatedControl noPicture = platform::CreateControl(
        "zephButtonCtl.zephButton", window.get(), PropertyBag {{"Picture", "/nowhere/missing.png"}});
    EXPECT_FALSE(noPicture);
    EXPECT_EQ(noPicture.error.number, 481);
}

TEST_F(ButtonTest, PicturesLoadFromTheLayoutAndAreStored)
{
    QTemporaryDir dir;
    QPixmap red(16, 16);
    red.fill(Qt::red);
    const QString path = dir.filePath(QStringLiteral("refresh.png"));
    // Asserted so that a picture that could not be written is not mistaken for one that could not
    // be loaded. The file suffix selects the format.
    ASSERT_TRUE(red.save(path));

    // A layout gives the picture as a path, but get() and the saved bag give the pixmap itself.
    ZephButton button = place(PropertyBag {{"Picture", path}, {"PicOnly", true}, {"PicPosition", 5}});
    EXPECT_EQ(button.get("Picture").value<QPixmap>().size(), QSize(16, 16));
    EXPECT_EQ(save(button).read("Picture").value<QPixmap>().size(), QSize(16, 16));
    // A null pixmap is the empty state of the property, so its key is left out like any default.
    ASSERT_FALSE(button.setPicture(QPixmap()));
    EXPECT_FALSE(save(button).contains(QStringLiteral("Picture")));
}

TEST_F(ButtonTest, FrameAndInnerButtonFillTheControlAtEverySize)
{
    ZephButton button = place(PropertyBag {});
    // The sizes go up and then drop from 200 by 90 to a single pixel, where a margin taken off the
    // size would leave nothing.
    for (const QSize size : {QSize(27, 23), QSize(60, 23), QSize(200, 90), QSize(1, 1)}) {
        button.widget()->resize(size);
        // Lets resize and layout events that are still queued take effect before the geometry is
        // read.
        QCoreApplication::processEvents();
        EXPECT_EQ(frame(button)->geometry(), QRect(QPoint(0, 0), size));
        EXPECT_EQ(inner(button)->geometry(), QRect(QPoint(0, 0), size));
    }
}

TEST(CreateControl, MissingLibraryFailsCleanlyWithItsError)
{
    // The only directory searched is empty, so the library cannot be found, even where a built one
    // lies elsewhere.
    QTemporaryDir empty;
    QWidget window;
    const platform::CreatedControl made
        = platform::createControlFrom({empty.path()}, "zephButtonCtl.zephButton", &window, nullptr);
    EXPECT_FALSE(made);
    EXPECT_EQ(made.control, nullptr);
    EXPECT_EQ(made.error.number, 339);
    EXPECT_TRUE(made.error.description.contains(QStringLiteral("zephButton")))
        << made.error.description.toStdString();
    // A failed creation must not leave a child in the parent it was given.
    EXPECT_TRUE(window.children().isEmpty());
}

TEST(CreateControl, DamagedLibraryFailsCleanly)
{
    QTemporaryDir dir;
    QFile fake(dir.filePath(QStringLiteral("libzephButton.so")));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("not a library");
    // Closing writes the buffered bytes out, so the loader finds a file with the right name and
    // the wrong content. The number is the same as for a missing library; here the detail must say
    // more.
    fake.close();
    const platform::CreatedControl made
        = platform::createControlFrom({dir.path()}, "zephButtonCtl.zephButton", nullptr, nullptr);
    EXPECT_FALSE(made);
    EXPECT_EQ(made.error.number, 339);
    EXPECT_FALSE(made.error.detail.isEmpty());
}

TEST(CreateControl, UnknownClassNameIsError429)
{
    // The part before the dot is the known library and only the class after it is unknown, which
    // gives 429 and not the 339 of a library that cannot be loaded.
    const platform::CreatedControl made = platform::CreateControl("zephButtonCtl.zephLabel", nullptr);
    EXPECT_FALSE(made);
    EXPECT_EQ(made.error.number, 429);
}
