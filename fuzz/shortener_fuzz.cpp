// Fuzz target for the URL shortener's answer reader: any bytes give a short
// link or nothing without crashing, overflowing the stack or leaking; a link
// is always a trimmed http or https address, and only a 2xx answer gives one.
#include "foundation/ShortenUrl.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>
#include <QUrl>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray answer = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString link = ShortLinkFromAnswer(200, answer);
    if (link != link.trimmed())
        std::abort();
    if (!link.isEmpty()) {
        const QString scheme = QUrl(link).scheme();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
            std::abort();
    }
    // A refused, failed or redirected request's body is never an answer.
    for (const int status : {0, 302, 401, 503}) {
        if (!ShortLinkFromAnswer(status, answer).isEmpty())
            std::abort();
    }
    return 0;
}
