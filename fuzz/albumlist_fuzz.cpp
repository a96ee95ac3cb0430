// Fuzz target for the album list reader: any bytes, read as the UTF-8 text
// of an FQL album-list answer, give a result without crashing, hanging or
// leaking, and every album's own XML lies inside the text it is cut from.
#include "album_browser/AlbumPage.h"
#include "foundation/WholeAnswer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const AlbumPage::AlbumAnswer answer = AlbumPage::parseAlbumAnswer(text);
    if (!answer.parsed && (answer.errorFlag || !answer.albums.isEmpty()))
        std::abort();
    for (const AlbumPage::AlbumEntry &album : answer.albums) {
        if (album.xmlFrom < 0 || album.xmlSize < 0 || album.xmlFrom + album.xmlSize > album.xmlSource.size())
            std::abort();
        if (!album.xml().startsWith(u'<'))
            std::abort();
    }
    // The album roads' whole-answer check reads the same text.
    (void)WholeAnswer::isWholeXml(200, text, u"fql_query_response");
    return 0;
}
