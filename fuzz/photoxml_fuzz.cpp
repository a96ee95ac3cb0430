// Fuzz target for the photo readers of an FQL photo answer: the album
// viewer's table, the web-album export's table and the album browser's
// download table read the same "//photo" elements, so they must agree on the
// number of photos, and none may crash, hang or leak on any bytes.
#include "album_browser/PhotoTable.h"
#include "album_viewer/ViewerPage.h"
#include "album_viewer/WebAlbumExport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    qint32 current = -1;
    const QList<PhotoRow> viewer = ViewerPage::readPhotoXml(text, QStringLiteral("1"), current);
    const QList<WebAlbumPage::Photo> exported = webAlbumPhotosFromXml(text);
    const QList<PhotoRow> download = PhotoTable::DownloadPhotoXML(text);
    const int counted = PhotoTable::CountPhotos(text);
    if (exported.size() != viewer.size())
        std::abort();
    if (counted >= 0 ? counted != viewer.size() : !viewer.isEmpty())
        std::abort();
    // The download table is filled only after CountPhotos found photos (its
    // callers ask first), so only a whole answer is compared.
    if (counted >= 0 && download.size() != qMax(qsizetype(1), viewer.size()))
        std::abort();
    if (current < 0 || (current > 0 && current >= viewer.size()))
        std::abort();
    // The album's details, read by the viewer from the same kind of answer.
    (void)ViewerPage::buildAlbumTitle(text, QString(), [](const QString &) { return QString(); });
    (void)ViewerPage::albumCreated(text);
    return 0;
}
