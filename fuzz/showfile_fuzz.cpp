// Fuzz target for the player's show reader: a show file comes with a show
// from the web, so any bytes (UTF-8, UTF-16 with a byte-order mark, or
// neither) give a show or nothing without crashing, hanging or leaking.
#include "player/ShowDocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<ShowDocument> show = ShowDocument::parse(bytes);
    if (show) {
        if (bytes.startsWith("\xFE\xFF"))
            std::abort(); // a big-endian file is refused whole
        for (const ShowPhoto &photo : show->photos) {
            // A local path is loadable only in a show of local photos.
            if (isLoadableAddress(photo.url, false) && !isLoadableAddress(photo.url, true))
                std::abort();
            (void)isLoadableAddress(photo.url, show->localPhotos);
        }
        (void)isLoadableAddress(show->music, show->localPhotos);
        (void)show->kindName();
    }
    (void)decodeEntities(QString::fromUtf8(bytes));
    return 0;
}
