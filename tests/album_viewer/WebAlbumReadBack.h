/*
 * Parses an exported page back into its photos so that tests can compare them with what was
 * exported. readBack first finds the block of photo lines between the two markers, which fixes the
 * count, then takes the cover from the head, and finally joins each photo line with the image
 * element of the same index. Addresses come back still percent-encoded, and captions with one
 * level of entities removed.
 */
#pragma once

#include <ostream>

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "album_browser/WebAlbumMarkers.h"

// Readable failures for texts.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace webalbumtest {

// An exported page read back the way the program's readers take it: the
// import (markers, photo count, cover) and the stored-album reader (each
// photo's alt and src by its element "Photo" + i, and the full-size address
// and page link from its photo line).
struct ReadBack {
    // Stays false, with no rows, when either marker is absent; check it before using the other
    // fields.
    bool ours = false;
    int count = 0;
    QString cover;
    // Per photo: column 0, 1, 4 and 6 as the reader fills them.
    struct Row {
        QString fullUrl;
        QString caption;
        QString thumbnail;
        QString link;
    };
    QList<Row> rows;
};

// The ampersand is replaced last so that only one level is undone: &amp;lt; becomes &lt;, whereas
// replacing it first would go on to <.
inline QString decodeEntities(QString text)
{
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&#39;"), QLatin1String("'"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

inline QString attributeOf(const QString &tag, const QString &name)
{
    // The whitespace before the name keeps src from matching inside a longer name such as
    // data-src.
    const QRegularExpression pattern(QStringLiteral("\\s%1=\"([^\"]*)\"").arg(name));
    const QRegularExpressionMatch match = pattern.match(tag);
    return match.hasMatch() ? decodeEntities(match.captured(1)) : QString();
}

inline ReadBack readBack(const QString &page)
{
    ReadBack read;
    const qsizetype start = page.indexOf(WebAlbumStartMarker);
    const qsizetype end = page.indexOf(WebAlbumEndMarker);
    if (start < 0 || end < 0)
        return read;
    read.ours = true;
    // The 2 skips the line break after the start marker, and end - 2 below drops the one before
    // the end marker; otherwise the split would yield extra empty lines.
    const qsizetype first = start + WebAlbumStartMarker.size() + 2;
    const QStringList lines = page.mid(first, end - 2 - first).split(QStringLiteral("\r\n"));
    read.count = int(lines.size());

    const QString opening = QStringLiteral("<link rel=\"image_src\" href=\"");
    const qsizetype coverAt = page.indexOf(opening);
    if (coverAt >= 0) {
        const qsizetype from = coverAt + opening.size();
        read.cover = page.mid(from, page.indexOf(QStringLiteral("\" />"), from) - from);
        read.cover.replace(QLatin1String("\\/"), QLatin1String("/"));
    }

    const qsizetype bodyAt = page.indexOf(QStringLiteral("<body"));
    // Searching the body alone keeps ids in the head out of the match; 7 is the length of the
    // closing tag.
    const QString body = page.mid(bodyAt, page.indexOf(QStringLiteral("</body>")) + 7 - bodyAt);
    for (int i = 0; i < read.count; ++i) {
        ReadBack::Row row;
        // The closing quote is part of the pattern, so Photo1 does not match Photo10.
        const QRegularExpression element(QStringLiteral("<img[^>]*\\sid=\"Photo%1\"[^>]*>").arg(i));
        const QString tag = element.match(body).captured(0);
        row.caption = attributeOf(tag, QStringLiteral("alt"));
        row.thumbnail = attributeOf(tag, QStringLiteral("src"));
        const QString &line = lines.at(i);
        const qsizetype open = line.indexOf(QLatin1Char('['));
        const qsizetype close = line.indexOf(QLatin1Char(']'), open);
        // Fields are found by position, so a raw comma inside an address would shift the link out
        // of place 2.
        const QStringList parts = line.mid(open + 1, close - open - 1).split(QLatin1Char(','));
        const auto clean = [](QString part) {
            part.replace(QLatin1String("\\/"), QLatin1String("/"));
            part.remove(QLatin1Char('"'));
            return part;
        };
        row.fullUrl = clean(parts.value(0));
        row.link = clean(parts.value(2));
        read.rows << row;
    }
    return read;
}

} // namespace webalbumtest
