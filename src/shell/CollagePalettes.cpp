/*
 * Compares the theme name exactly, case included, and returns a pointer into this set, so the
 * caller sees later refills and must not outlive the set.
 */
#include "shell/CollagePalettes.h"

const QStringList *CollagePaletteSet::byTheme(const QString &theme) const
{
    if (theme == QLatin1String("Classic"))
        return &strClassicColors;
    if (theme == QLatin1String("Pastel"))
        return &strPastelColors;
    if (theme == QLatin1String("Cool"))
        return &strCoolColors;
    if (theme == QLatin1String("Warm"))
        return &strWarmColors;
    if (theme == QLatin1String("Earth"))
        return &strEarthColors;
    if (theme == QLatin1String("Vivid"))
        return &strVividColors;
    return nullptr;
}
