/*
 * Translates Qt key, button, modifier and pointer data into the numbers the controls' events
 * carry. windowsKeyCode tries its sources in turn: fixed keys, keypad keys, function keys, letters
 * and digits, then punctuation. Its helper tables answer 0 for a key they don't hold, which sends
 * the search on, so the order settles keys that more than one source knows. Nothing here keeps
 * state between calls.
 */
#include "platform/InputCodes.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/Twips.h"

namespace platform {

namespace {

// Keys whose code does not depend on the keypad.
int fixedKeyCode(int key)
{
    switch (key) {
    case Qt::Key_Backspace:
        return 8;
    // Qt reports Shift+Tab as Key_Backtab, so both must give 9.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Clear:
        return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Print:
        return 44;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Help:
        return 47;
    case Qt::Key_Meta:
        return 91;
    case Qt::Key_Menu:
        return 93;
    case Qt::Key_NumLock:
        return 144;
    case Qt::Key_ScrollLock:
        return 145;
    default:
        return 0;
    }
}

// Punctuation, shifted or not, comes from the key it sits on (a US layout,
// as Windows reports it): "!" is the key of "1", ":" the key of ";".
int punctuationKeyCode(int key)
{
    // Digits are returned as characters, so "!" gives '1', which is 49, the same code the
    // unshifted 1 key gets in windowsKeyCode.
    switch (key) {
    case Qt::Key_ParenRight:
        return '0';
    case Qt::Key_Exclam:
        return '1';
    case Qt::Key_At:
        return '2';
    case Qt::Key_NumberSign:
        return '3';
    case Qt::Key_Dollar:
        return '4';
    case Qt::Key_Percent:
        return '5';
    case Qt::Key_AsciiCircum:
        return '6';
    case Qt::Key_Ampersand:
        return '7';
    case Qt::Key_Asterisk:
        return '8';
    case Qt::Key_ParenLeft:
        return '9';
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return 186;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        return 187;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return 189;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return 222;
    default:
        return 0;
    }
}

int keypadKeyCode(int key)
{
    // Keypad digits run from 96 to 105: 5 gives 96 + 5 = 101.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return 96 + (key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Asterisk:
        return 106;
    case Qt::Key_Plus:
        return 107;
    case Qt::Key_Minus:
        return 109;
    // The decimal key types a period or a comma depending on the layout, so both give 110.
    case Qt::Key_Period:
    case Qt::Key_Comma:
        return 110;
    case Qt::Key_Slash:
        return 111;
    default:
        return 0;
    }
}

} // namespace

int windowsKeyCode(const QKeyEvent &event)
{
    const int key = event.key();
    // Asked before the keypad test, so keypad Enter still gives 13 and keypad Home 36.
    if (const int code = fixedKeyCode(key))
        return code;
    // Qt uses the same key value for both places, and only this modifier tells them apart: "-" is
    // 109 on the keypad but 189 elsewhere. This must come before the digit and punctuation steps.
    // A keypad key without an entry, such as "=", falls through and gets 187.
    if (event.modifiers() & Qt::KeypadModifier) {
        if (const int code = keypadKeyCode(key))
            return code;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    // Qt's values for these keys are their ASCII codes, 65 to 90 and 48 to 57, which are already
    // the wanted numbers.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;
    return punctuationKeyCode(key);
}

short mouseButtonCode(Qt::MouseButtons buttons)
{
    // One bit per button, so left and middle held together give 1 + 4 = 5.
    short code = 0;
    if (buttons & Qt::LeftButton)
        code |= 1;
    if (buttons & Qt::RightButton)
        code |= 2;
    if (buttons & Qt::MiddleButton)
        code |= 4;
    return code;
}

short shiftCode(Qt::KeyboardModifiers modifiers)
{
    // Ctrl with Alt gives 2 + 4 = 6; Meta and the keypad flag add nothing.
    short code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= 1;
    if (modifiers & Qt::ControlModifier)
        code |= 2;
    if (modifiers & Qt::AltModifier)
        code |= 4;
    return code;
}

QPointF positionInTwips(const QMouseEvent &event)
{
    // One factor scales both axes, and position() keeps fractions of a pixel.
    return event.position() * pixelsToTwips(1);
}

} // namespace platform
