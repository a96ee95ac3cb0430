#include "platform/Colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace platform::Colors {

namespace {

constexpr int LastSystemColor = 30;

// The desktop's colour numbers mapped to the application palette, so the
// "system" colours stored in layouts and settings follow the desktop's theme.
QColor systemColor(int index)
{
    const QPalette palette = QGuiApplication::palette();
    switch (index) {
    case 0: // scroll bar
    case 10: // active border
    case 11: // inactive border
    case 15: // button face
    case 25:
        return palette.color(QPalette::Button);
    case 1: // desktop
    case 3: // inactive caption
    case 4: // menu
    case 28: // inactive caption gradient
    case 30: // menu bar
        return palette.color(QPalette::Window);
    case 2: // active caption
    case 13: // highlight
    case 27: // active caption gradient
    case 29: // menu highlight
        return palette.color(QPalette::Highlight);
    case 5: // window
        return palette.color(QPalette::Base);
    case 6: // window frame
    case 21: // 3D dark shadow
        return palette.color(QPalette::Shadow);
    case 7: // menu text
    case 19: // inactive caption text
        return palette.color(QPalette::WindowText);
    case 8: // window text
        return palette.color(QPalette::Text);
    case 9: // caption text
    case 14: // highlighted text
        return palette.color(QPalette::HighlightedText);
    case 12: // application workspace
        return palette.color(QPalette::Mid);
    case 16: // button shadow
        return palette.color(QPalette::Dark);
    case 17: // grey text
        return palette.color(QPalette::Disabled, QPalette::Text);
    case 18: // button text
        return palette.color(QPalette::ButtonText);
    case 20: // button highlight
        return palette.color(QPalette::Light);
    case 22: // 3D light
        return palette.color(QPalette::Midlight);
    case 23: // tooltip text
        return palette.color(QPalette::ToolTipText);
    case 24: // tooltip background
        return palette.color(QPalette::ToolTipBase);
    case 26: // hot-tracked item
        return palette.color(QPalette::Link);
    default:
        return {};
    }
}

} // namespace

bool isValid(qint32 value)
{
    if ((quint32(value) & 0xFF000000u) == 0)
        return true;
    return isSystemColor(value) && (value & 0xFF) <= LastSystemColor;
}

std::optional<QColor> toQColor(qint32 value)
{
    if (!isValid(value))
        return std::nullopt;
    if (isSystemColor(value))
        return systemColor(value & 0xFF);
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QColor toQColor(qint32 value, const QColor &fallback)
{
    return toQColor(value).value_or(fallback);
}

qint32 fromQColor(const QColor &color)
{
    return rgb(color.red(), color.green(), color.blue());
}

} // namespace platform::Colors
