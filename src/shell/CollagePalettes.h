#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The six collage colour palettes, eight colours each, filled and shuffled
// by the host window's load; the collage cell painter picks one by the
// collage maker's multicolour theme and walks it with intCollageColorIndex.
// Each colour is held as the text of a Windows colour value, "&H00BBGGRR&".
struct CollagePaletteSet {
    QStringList strClassicColors;
    QStringList strPastelColors;
    QStringList strCoolColors;
    QStringList strWarmColors;
    QStringList strEarthColors;
    QStringList strVividColors;

    // The palette of a theme name ("Classic", "Pastel", "Cool", "Warm",
    // "Earth", "Vivid"); nullptr for any other name.
    const QStringList *byTheme(const QString &theme) const;
};

inline CollagePaletteSet CollagePalettes;
// The collage painter's position in the palette; the host window's load sets it to 0.
inline qint16 intCollageColorIndex = 0;
