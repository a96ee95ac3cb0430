// Fuzz target for the Google client's answer readers: the XML of the site
// feed, the page and the attachment, and the JSON of the token and user
// answers with the keys the client reads. Any bytes give a result without
// crashing, hanging or leaking.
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
    (void)firstElementText(body, "//*[local-name()='siteName']");
    (void)firstElementText(body, "//*[local-name()='id']");
    (void)WholeAnswer::isWholeXml(200, body, u"entry");
    (void)WholeAnswer::isWholeXml(200, body, u"feed");

    const QString text = QString::fromUtf8(body);
    const JsonValue json = ParseJson(text);
    (void)json.value(u"access_token").toText();
    (void)json.value(u"expires_in").toInt();
    (void)json.value(u"refresh_token").toText();
    (void)json.value(u"id").toText();
    (void)json.value(u"name").toText();
    const JsonValue token = WholeAnswer::jsonObject(200, text, {u"access_token", u"refresh_token"});
    if (!token.isEmpty() && (!token.isDictionary() || token.value(u"refresh_token").isEmpty()))
        std::abort();
    (void)WholeAnswer::jsonObject(200, text, {u"id"});
    return 0;
}
