#include "platform/Webdings.h"

#include <QStringList>

namespace platform::Webdings {

namespace {

struct Glyph {
    QChar webdings;
    char16_t symbol;
    // Webdings draws its symbols across the whole em; text fonts draw them at
    // the height of a lower-case letter, so they are scaled up to match.
    qreal scale;
};

constexpr Glyph Glyphs[] = {
    {u'r', u'\u2715', 1.25}, // close: a cross
    {u'0', u'\u2581', 1.15}, // minimise: a bar along the bottom
    {u'1', u'\u25A1', 1.25}, // maximise: a window
    {u'2', u'\u2750', 1.15}, // restore: a window over a window
};

// Has every symbol above (fonts-dejavu-core).
constexpr const char *SymbolFamily = "DejaVu Sans";

const Glyph *find(QChar c)
{
    for (const Glyph &glyph : Glyphs) {
        if (glyph.webdings == c)
            return &glyph;
    }
    return nullptr;
}

} // namespace

bool isWebdings(const QFont &font)
{
    return font.family().compare(QLatin1String(FamilyName), Qt::CaseInsensitive) == 0;
}

QString toText(const QString &webdingsText)
{
    QString text;
    text.reserve(webdingsText.size());
    for (QChar c : webdingsText) {
        const Glyph *glyph = find(c);
        text.append(glyph ? QChar(glyph->symbol) : c);
    }
    return text;
}

QFont toFont(const QFont &webdingsFont, const QString &webdingsText)
{
    qreal scale = 1.0;
    for (QChar c : webdingsText) {
        if (const Glyph *glyph = find(c))
            scale = qMax(scale, glyph->scale);
    }
    QFont font = webdingsFont;
    font.setFamilies(QStringList {QString::fromLatin1(SymbolFamily)});
    if (webdingsFont.pointSizeF() > 0)
        font.setPointSizeF(webdingsFont.pointSizeF() * scale);
    else if (webdingsFont.pixelSize() > 0)
        font.setPixelSize(qRound(webdingsFont.pixelSize() * scale));
    return font;
}

} // namespace platform::Webdings
