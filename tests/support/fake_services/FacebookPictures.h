#pragma once

#include <QByteArray>
#include <QString>

namespace testsupport {

// The pictures the fake Facebook serves: photos of realistic size (60 to
// 250 KB at full size) and profile and album pictures. A handful of pictures
// is drawn once per process and kept; each answer carries a JPEG comment
// naming what was asked for, so that the bytes of two photos never match.
class FacebookPictures {
public:
    // A photo of the variant (0 .. FacebookDataSet::pictureVariants() - 1):
    // kind 'n' full size, 's' 130 pixels wide, 't' 75 pixels wide.
    static QByteArray photo(int variant, char kind, const QString &tag);
    // A profile or album picture of the Graph's picture types: "square"
    // (50 x 50), "small" (50 wide), "normal" (100 wide) or "large" (200 wide);
    // anything else is taken as "square".
    static QByteArray picture(const QString &type, const QString &tag);
    // The comment the JPEG carries, empty when it has none.
    static QString tagOf(const QByteArray &jpeg);
};

} // namespace testsupport
