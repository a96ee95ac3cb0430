// Fuzz target for the Google client's answer readers: the XML of the site
// feed, the page and the attachment, and the JSON of the token and user
// answers with the keys the client asks for. Any bytes give a result without
// crashing, hanging or leaking, and only a 2xx status lets an answer through.
#include "foundation/WholeAnswer.h"
#include "foundation/modJSON.h"
#include "sharing/clsGoogle.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>
#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString site = firstElementText(200, body, u"feed", "//*[local-name()='siteName']");
    const QString id = firstElementText(200, body, u"entry", "//*[local-name()='id']");
    if (!site.isEmpty() && !WholeAnswer::isWholeXml(200, body, u"feed"))
        std::abort();
    if (!id.isEmpty() && !WholeAnswer::isWholeXml(200, body, u"entry"))
        std::abort();

    const QString text = QString::fromUtf8(body);
    const JsonValue access = WholeAnswer::jsonObject(200, text, {u"access_token"});
    (void)access.value(u"access_token").toText();
    (void)access.value(u"expires_in").toInt();
    const JsonValue token = WholeAnswer::jsonObject(200, text, {u"access_token", u"refresh_token"});
    if (!token.isEmpty() && (access.isEmpty() || token.value(u"refresh_token").isEmpty()))
        std::abort();
    const JsonValue user = WholeAnswer::jsonObject(200, text, {u"id"});
    (void)user.value(u"id").toText();
    (void)user.value(u"name").toText();

    // A refused, failed or redirected request's body is never an answer.
    for (const int status : {0, 302, 401, 503}) {
        if (!firstElementText(status, body, u"feed", "//*[local-name()='siteName']").isEmpty()
            || !firstElementText(status, body, {}, "//*[local-name()='id']").isEmpty()
            || !WholeAnswer::jsonObject(status, text).isEmpty())
            std::abort();
    }
    return 0;
}
