// Fuzz target for the URL shortener's answer reader: any bytes give a short
// link or nothing without crashing, overflowing the stack or leaking.
#include "foundation/ShortenUrl.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray answer = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString link = ShortLinkFromAnswer(answer);
    if (link != link.trimmed())
        std::abort();
    return 0;
}
