#pragma once

#include <QFont>
#include <QString>

namespace platform {

// The fonts the layouts name, mapped to fonts this desktop has. Calibri is
// drawn with Carlito, which has the same metrics; Webdings is left to the
// controls, which draw its glyphs through Webdings.h.
namespace Fonts {

QString family(const QString &designFamily);
QFont font(const QString &designFamily, double points, bool bold = false);
inline QFont calibri(double points, bool bold = false)
{
    return font(QStringLiteral("Calibri"), points, bold);
}

} // namespace Fonts
} // namespace platform
