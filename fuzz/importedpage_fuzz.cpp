// Fuzz target for the imported web album page: a page chosen by the user
// (it may come from anywhere) is counted, its cover link taken and its
// photos read, as the import and the imported album's opening do. Any bytes
// give a result without crashing, hanging or leaking.
#include "album_browser/PhotoTable.h"
#include "album_browser/WebAlbumImport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString page = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const qint32 count = WebAlbumImport::PhotoLineCount(page);
    if (count < -1 || count > page.size())
        std::abort();
    (void)WebAlbumImport::CoverLink(page);

    QList<PhotoRow> table;
    qint32 first = 0;
    PhotoTable::Error error;
    const bool read = PhotoTable::ReadImportedWebAlbum(table, page, count, true, first, &error);
    if (read == error.isError() || table.size() != qMax(0, count))
        std::abort();
    // A second read into the table as it stands, as the album's update does.
    if (count > 0) {
        first = 0;
        (void)PhotoTable::ReadImportedWebAlbum(table, page, count, false, first);
    }
    (void)PhotoTable::DecodeCharacterReferences(page);
    return 0;
}
