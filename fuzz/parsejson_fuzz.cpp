// Fuzz target for the JSON reader: any bytes, read as the UTF-8 text of a
// web answer, must give a result without crashing, hanging or leaking, and
// every dictionary must find each of its own members by key.
#include "foundation/modJSON.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QString>
#include <QStringList>

namespace {

void walk(const JsonValue &value, int depth)
{
    if (depth > 2000)
        std::abort(); // the reader bounds nesting well below this
    if (const JsonDictionary *members = value.dictionary()) {
        const QStringList keys = members->keys();
        qsizetype position = 0;
        for (const JsonDictionary::Entry &entry : *members) {
            if (keys.at(position++) != entry.key || value.value(entry.key).kind() != entry.value.kind())
                std::abort();
            walk(entry.value, depth + 1);
        }
        if (!value[QStringLiteral("\x01no such key")].isEmpty())
            std::abort();
    } else if (const JsonList *items = value.list()) {
        for (qsizetype position = 1; position <= items->count(); ++position)
            walk(items->item(position), depth + 1);
        if (!items->item(0).isEmpty() || !items->item(items->count() + 1).isEmpty())
            std::abort();
    } else {
        (void)value.toText();
        (void)value.toDouble();
        (void)value.toInt();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QString diagnostics;
    const JsonValue value = ParseJson(text, &diagnostics);
    if (!value.isEmpty() && !value.isDictionary() && !value.isList())
        std::abort();
    if (value.isEmpty() && diagnostics != QLatin1String("Invalid JSON"))
        std::abort();
    walk(value, 0);
    return 0;
}
