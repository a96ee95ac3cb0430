/*
 * Wraps a QFont so that changes to it can be observed. Each setter alters a copy of the current
 * font and hands it to change(), which stores it and emits FontChanged when the look really
 * differs.
 */
#include "platform/controls/StdFont.h"

#include <cmath>

namespace platform {

StdFont::StdFont(const QFont &font, QObject *parent) : QObject(parent), m_font(font)
{
}

// The new font is stored before the signal goes out, so a slot that reads the font back sees the
// new look.
void StdFont::change(const QFont &font, const char *propertyName)
{
    if (sameLook(font, m_font))
        return;
    m_font = font;
    emit FontChanged(QString::fromLatin1(propertyName));
}

void StdFont::setFont(const QFont &font)
{
    change(font, "");
}

void StdFont::setName(const QString &name)
{
    QFont font = m_font;
    font.setFamilies({name});
    change(font, "Name");
}

double StdFont::Size() const
{
    // pointSizeF() is -1 for a font set in pixels; 12 pixels then give 12 * 72 / 96 = 9 points.
    if (m_font.pointSizeF() > 0)
        return m_font.pointSizeF();
    // A pixel-sized font: points at the layouts' 96 dots to the inch.
    return m_font.pixelSize() * 72.0 / 96.0;
}

void StdFont::setSize(double size)
{
    // Written as a negation so that NaN is refused along with zero and negative sizes.
    if (!(size > 0))
        return;
    QFont font = m_font;
    font.setPointSizeF(size);
    change(font, "Size");
}

void StdFont::setBold(bool bold)
{
    QFont font = m_font;
    font.setBold(bold);
    change(font, "Bold");
}

void StdFont::setItalic(bool italic)
{
    QFont font = m_font;
    font.setItalic(italic);
    change(font, "Italic");
}

void StdFont::setUnderline(bool underline)
{
    QFont font = m_font;
    font.setUnderline(underline);
    change(font, "Underline");
}

void StdFont::setStrikethrough(bool strikethrough)
{
    QFont font = m_font;
    font.setStrikeOut(strikethrough);
    change(font, "Strikethrough");
}

short StdFont::Weight() const
{
    return short(m_font.weight());
}

void StdFont::setWeight(short weight)
{
    QFont font = m_font;
    // Out-of-range weights are clamped, not refused: 950 becomes 900 and 0 becomes 100.
    font.setWeight(QFont::Weight(qBound(100, int(weight), 900)));
    change(font, "Weight");
}

// Point sizes closer than 0.01 count as equal, so rounding noise raises no FontChanged.
bool StdFont::sameLook(const QFont &a, const QFont &b)
{
    return a.family() == b.family() && std::abs(a.pointSizeF() - b.pointSizeF()) < 0.01
        && a.pixelSize() == b.pixelSize() && a.weight() == b.weight() && a.italic() == b.italic()
        && a.underline() == b.underline() && a.strikeOut() == b.strikeOut();
}

} // namespace platform
