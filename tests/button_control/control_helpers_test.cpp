/*
 * Checks the value helpers that the controls rely on, without creating a control: colour numbers
 * to QColor and back, stored properties by key, and Webdings letters to ordinary symbols. Each
 * test stands alone and shares no state with the others.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>

#include "platform/Colors.h"
#include "platform/PropertyBag.h"
#include "platform/Webdings.h"

using namespace platform;

TEST(Colors, LowByteIsRedAndSystemNumbersFollowThePalette)
{
    EXPECT_EQ(Colors::toQColor(0x99593B), QColor(0x3B, 0x59, 0x99));
    EXPECT_EQ(Colors::fromQColor(QColor(0x3B, 0x59, 0x99)), 0x99593B);
    EXPECT_EQ(Colors::rgb(59, 89, 153), 0x99593B);
    // With the high bit set, the rest of the number selects a system colour. fromInteger is needed
    // because 0x8000000F does not fit a signed 32-bit number as written.
    EXPECT_EQ(Colors::toQColor(Colors::fromInteger(0x8000000F)),
        QGuiApplication::palette().color(QPalette::Button));
    // Numbers that name no colour give an empty optional, not black.
    EXPECT_FALSE(Colors::toQColor(-1).has_value());
    EXPECT_FALSE(Colors::toQColor(0x12000000).has_value());
    EXPECT_FALSE(Colors::toQColor(Colors::fromInteger(0x80000040)).has_value());
}

TEST(PropertyBag, RepeatedKeyIsReadByOccurrenceFallingBackToTheLast)
{
    const PropertyBag bag {{"ToolTip", "first"}, {"Caption", "Go"}, {"ToolTip", "second"}};
    EXPECT_EQ(bag.read("ToolTip").toString(), QStringLiteral("first"));
    EXPECT_EQ(bag.read("ToolTip", {}, 1).toString(), QStringLiteral("second"));
    // There is one Caption, so asking for occurrence 1 falls back to occurrence 0. The default is
    // used when the key is absent altogether.
    EXPECT_EQ(bag.read("Caption", {}, 1).toString(), QStringLiteral("Go"));
    EXPECT_EQ(bag.read("Missing", 7).toInt(), 7);
    EXPECT_EQ(bag.read("caption", "none").toString(), QStringLiteral("none")) << "keys are exact";
    EXPECT_EQ(bag.count("ToolTip"), 2);
}

TEST(Webdings, WindowGlyphsBecomeSymbolsOfAFontWeHave)
{
    QFont webdings(QStringLiteral("Webdings"));
    webdings.setPointSizeF(11.25);
    webdings.setBold(true);
    ASSERT_TRUE(Webdings::isWebdings(webdings));
    EXPECT_FALSE(Webdings::isWebdings(QFont(QStringLiteral("Carlito"))));
    EXPECT_EQ(Webdings::toText(QStringLiteral("r")), QString(QChar(0x2715)));
    EXPECT_EQ(Webdings::toText(QStringLiteral("012")), QString::fromUtf16(u"\u2581\u25A1\u2750"));
    // A letter without a mapping passes through unchanged.
    EXPECT_EQ(Webdings::toText(QStringLiteral("x")), QStringLiteral("x"));
    const QFont shown = Webdings::toFont(webdings, QStringLiteral("r"));
    EXPECT_EQ(shown.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_TRUE(shown.bold());
    EXPECT_GT(shown.pointSizeF(), webdings.pointSizeF());
}
