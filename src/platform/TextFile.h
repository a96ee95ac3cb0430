#pragma once

#include <optional>

#include <QString>

namespace platform {

// Text files as the program writes them: pages and show descriptions in
// UTF-16LE with a byte-order mark, some files in UTF-8. A write replaces the
// target atomically and says whether it succeeded.
namespace TextFile {

enum class Encoding {
    Utf16Le,    // with the FF FE byte-order mark
    Utf8,       // no byte-order mark
    Utf8Bom,    // with EF BB BF
    Latin1,     // one byte per character, for bodies made of a file's raw bytes
};

bool write(const QString &path, const QString &text, Encoding encoding = Encoding::Utf16Le,
           QString *errorText = nullptr);

// Reads a whole file: a UTF-16 (LE or BE) or UTF-8 byte-order mark decides the
// encoding, otherwise the text is taken as UTF-8. Empty when the file cannot be read.
std::optional<QString> read(const QString &path);

QByteArray encode(const QString &text, Encoding encoding);

} // namespace TextFile
} // namespace platform
