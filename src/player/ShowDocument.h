#pragma once

#include <optional>

#include <QList>
#include <QString>

// A show as the player reads it: the Kalido show file ("<stem>.xml", written
// by the show packages) or the gallery export's "data.xml". Both are read
// leniently, as their writers make them: "&nbsp;" for a blank and a bare "&"
// in addresses are taken as they stand.
struct ShowPhoto {
    QString url;     // an address or a local path, as written
    QString caption; // plain text; "<br/>" already turned into a line break
};

struct ShowDocument {
    QString kind;        // "gallery", "Jigsaw", "Sliding", "memory"
    QString title;       // albumDesc (Kalido) or albumname (gallery); line breaks kept
    QString creatorName;
    QString creatorImage;
    QString music;       // as written: a file name, a full path or an address
    QString background;  // six hexadecimal digits, a picture, or empty
    QList<ShowPhoto> photos;
    // A show of the user's own local photos (the show file marks its album
    // "offline"): only then are local paths loaded. An online show's
    // addresses came from the web and are fetched over http or https only.
    bool localPhotos = false;

    // The show file that goes with a player file: "<stem>.xml" beside it,
    // else "data.xml" in its folder; a show file given directly is itself.
    static QString showFileFor(const QString &playerFile);
    // Parses a show file's bytes (UTF-16 with a byte-order mark, or UTF-8).
    static std::optional<ShowDocument> parse(const QByteArray &bytes);
    static std::optional<ShowDocument> load(const QString &playerFile);

    // The kind's name for the window title.
    QString kindName() const;
};

// Decodes the HTML entities a caption may still hold after the XML level
// (&nbsp; &amp; &quot; &apos; &lt; &gt; &trade; and numeric references).
QString decodeEntities(const QString &text);
// Whether the player may load this address: http or https, and a local path
// only in a show of local photos.
bool isLoadableAddress(const QString &url, bool localPhotos);
