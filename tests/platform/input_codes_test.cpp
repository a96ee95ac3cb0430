/*
 * Checks how Qt input is turned into Windows key numbers and into bit masks for mouse buttons and
 * modifier keys. Each row of the key table becomes a QKeyEvent built on the stack, and one number
 * is compared. The mouse test calls the mask functions directly with combined flags, so nothing is
 * sent to a window.
 */
#include "platform/InputCodes.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

namespace {

struct KeyCodeCase {
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // The expected number, or 0 for a key without a Windows code, such as the one in the last row.
    int keyCode;
};

class WindowsKeyCode : public ::testing::TestWithParam<KeyCodeCase> { };

TEST_P(WindowsKeyCode, NumbersTheKeyAsWindowsDoes)
{
    const KeyCodeCase &c = GetParam();
    // The modifiers are part of the input: Key_7 gives 55 alone but 103 with KeypadModifier, and
    // Key_Plus gives 187 with Shift but 107 from the keypad.
    const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
    EXPECT_EQ(platform::windowsKeyCode(event), c.keyCode);
}

// Shifted punctuation reports the key it sits on, and the keypad's digits and
// operators have codes of their own.
INSTANTIATE_TEST_SUITE_P(Keys, WindowsKeyCode,
    ::testing::Values(KeyCodeCase {"Letter", Qt::Key_Q, Qt::NoModifier, 81},
        KeyCodeCase {"Digit", Qt::Key_7, Qt::NoModifier, 55},
        KeyCodeCase {"F12", Qt::Key_F12, Qt::NoModifier, 123},
        KeyCodeCase {"Escape", Qt::Key_Escape, Qt::NoModifier, 27},
        KeyCodeCase {"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, 13},
        KeyCodeCase {"KeypadDigit", Qt::Key_7, Qt::KeypadModifier, 103},
        KeyCodeCase {"KeypadPlus", Qt::Key_Plus, Qt::KeypadModifier, 107},
        KeyCodeCase {"KeypadPoint", Qt::Key_Period, Qt::KeypadModifier, 110},
        KeyCodeCase {"KeypadHomeWithoutNumLock", Qt::Key_Home, Qt::KeypadModifier, 36},
        KeyCodeCase {"Plus", Qt::Key_Plus, Qt::ShiftModifier, 187},
        KeyCodeCase {"Exclamation", Qt::Key_Exclam, Qt::ShiftModifier, 49},
        KeyCodeCase {"Colon", Qt::Key_Colon, Qt::ShiftModifier, 186},
        KeyCodeCase {"QuestionMark", Qt::Key_Question, Qt::ShiftModifier, 191},
        KeyCodeCase {"NoWindowsCode", Qt::Key_Eacute, Qt::NoModifier, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MouseCodes, ButtonsAndShiftStatesAddUp)
{
    EXPECT_EQ(platform::mouseButtonCode(Qt::LeftButton), 1);
    EXPECT_EQ(platform::mouseButtonCode(Qt::RightButton), 2);
    EXPECT_EQ(platform::mouseButtonCode(Qt::MiddleButton), 4);
    // Left counts 1 and middle 4, which makes 5; the back button has no bit and adds nothing.
    EXPECT_EQ(platform::mouseButtonCode(Qt::LeftButton | Qt::MiddleButton | Qt::BackButton), 5);
    EXPECT_EQ(platform::mouseButtonCode(Qt::BackButton), 0);
    EXPECT_EQ(platform::shiftCode(Qt::ShiftModifier | Qt::AltModifier), 5);
    // Keypad and Meta flags are dropped, so they cannot disturb the sum of the other modifiers.
    EXPECT_EQ(platform::shiftCode(Qt::ControlModifier | Qt::KeypadModifier), 2);
    EXPECT_EQ(platform::shiftCode(Qt::MetaModifier), 0);
}

} // namespace
