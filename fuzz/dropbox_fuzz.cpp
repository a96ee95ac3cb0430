// Fuzz target for the Dropbox client's answer readers: the form-encoded token
// answers and the JSON answers (account, upload, search) with the keys the
// client reads. Any bytes give a result without crashing, hanging or leaking.
#include "foundation/WholeAnswer.h"
#include "foundation/modJSON.h"
#include "sharing/clsDropbox.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>
#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QHash<QString, QString> form = formAnswer(body);
    for (auto it = form.cbegin(); it != form.cend(); ++it) {
        if (it.key().isEmpty())
            std::abort(); // a part without a name is passed over
    }

    const QString text = QString::fromUtf8(body);
    const JsonValue json = ParseJson(text);
    (void)json.value(u"public_app_url").toText();
    (void)json.value(u"path").toText();
    (void)json[1].value(u"bytes").toDouble();
    (void)json[1].value(u"path").toText();
    const JsonValue account = WholeAnswer::jsonObject(200, text, {u"public_app_url"});
    if (!account.isEmpty() && account.value(u"public_app_url").isEmpty())
        std::abort();
    (void)WholeAnswer::jsonObject(200, text, {u"path"});
    return 0;
}
