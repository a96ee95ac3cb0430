#pragma once

#include <QFont>
#include <QString>

namespace platform {

// The layouts show a few window-control symbols as characters of the Windows
// "Webdings" symbol font, which Linux does not have. This is the one place
// that turns such a caption into characters of a font we do have; every
// control that may be given a Webdings font draws through it.
namespace Webdings {

inline constexpr const char *FamilyName = "Webdings";

bool isWebdings(const QFont &font);

// The caption's characters as the symbols the Webdings glyphs show ("r" the
// close cross, "0" minimise, "1" maximise, "2" restore); other characters stay.
QString toText(const QString &webdingsText);

// The font to draw toText() with: the same weight and style, a family that has
// the symbols, and a size that gives them the weight the Webdings glyphs have.
QFont toFont(const QFont &webdingsFont, const QString &webdingsText);

} // namespace Webdings
} // namespace platform
