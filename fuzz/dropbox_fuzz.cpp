// Fuzz target for the Dropbox client's answer readers: the form-encoded token
// answers and the JSON answers (account, upload, search) with the keys the
// client asks for, all judged by WholeAnswer. Any bytes give a result without
// crashing, hanging or leaking, and only a 2xx status lets an answer through.
#include "foundation/WholeAnswer.h"
#include "foundation/modJSON.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>
#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto token = WholeAnswer::formFields(200, body, {u"oauth_token_secret", u"oauth_token"});
    if (token) {
        for (auto it = token->cbegin(); it != token->cend(); ++it) {
            if (it.key().isEmpty())
                std::abort(); // a part without a name is passed over
        }
        if (token->value(QStringLiteral("oauth_token")).isEmpty()
            || token->value(QStringLiteral("oauth_token_secret")).isEmpty())
            std::abort();
    }
    const auto access = WholeAnswer::formFields(200, body, {u"oauth_token_secret", u"oauth_token", u"uid"});
    if (access && (!token || access->value(QStringLiteral("uid")).isEmpty()))
        std::abort();

    const QString text = QString::fromUtf8(body);
    const JsonValue account = WholeAnswer::jsonObject(200, text, {u"public_app_url"});
    if (!account.isEmpty() && (!account.isDictionary() || account.value(u"public_app_url").isEmpty()))
        std::abort();
    (void)account.value(u"public_app_url").toText();
    const JsonValue stored = WholeAnswer::jsonObject(200, text, {u"path"});
    (void)stored.value(u"path").toText();
    const JsonValue hits = WholeAnswer::jsonList(200, text, {u"bytes", u"path"});
    if (!hits.isEmpty() && !hits.isList())
        std::abort();
    if (const JsonList *items = hits.list()) {
        for (qsizetype position = 1; position <= items->count(); ++position) {
            (void)items->item(position).value(u"bytes").toDouble();
            (void)items->item(position).value(u"path").toText();
        }
    }

    // A refused, failed or redirected request's body is never an answer.
    for (const int status : {0, 302, 401, 503}) {
        if (WholeAnswer::formFields(status, body, {}) || !WholeAnswer::jsonObject(status, text).isEmpty()
            || !WholeAnswer::jsonList(status, text).isEmpty())
            std::abort();
    }
    return 0;
}
