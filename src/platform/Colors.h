#pragma once

#include <optional>

#include <QColor>
#include <QtGlobal>

namespace platform {

// Colours as the layouts and stored settings hold them: 0x00BBGGRR (red in the
// low byte), or 0x800000nn for the desktop's colour number nn. -1 is the
// "not set" marker some settings use and names no colour.
namespace Colors {

constexpr qint32 rgb(int red, int green, int blue)
{
    return qint32((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

// Takes any integer width (a layout literal may be unsigned or 64-bit) to the
// 32-bit value the settings store.
constexpr qint32 fromInteger(qint64 value)
{
    return qint32(quint32(quint64(value)));
}

constexpr bool isSystemColor(qint32 value)
{
    return (quint32(value) & 0xFFFFFF00u) == 0x80000000u;
}

// True for an RGB value or a known system colour number; false for -1 and for
// anything else that names no colour.
bool isValid(qint32 value);

// The colour a value shows as, or nothing when it names none.
std::optional<QColor> toQColor(qint32 value);

// The colour, or fallback when the value names none.
QColor toQColor(qint32 value, const QColor &fallback);

qint32 fromQColor(const QColor &color);

} // namespace Colors
} // namespace platform
