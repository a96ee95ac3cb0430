/*
 * Builds fonts from design family names, replacing Calibri in any letter case with Carlito and
 * passing other names through; sizes are in points, not pixels.
 */
#include "platform/Fonts.h"

namespace platform::Fonts {

QString family(const QString &designFamily)
{
    if (designFamily.compare(QLatin1String("Calibri"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Carlito");
    return designFamily;
}

QFont font(const QString &designFamily, double points, bool bold)
{
    QFont result(family(designFamily));
    result.setPointSizeF(points);
    result.setBold(bold);
    result.setStyleStrategy(QFont::PreferAntialias);
    return result;
}

} // namespace platform::Fonts
