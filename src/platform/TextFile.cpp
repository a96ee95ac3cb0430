/*
 * Turns text into bytes and back, and moves those bytes to and from disk. Writing encodes the
 * whole text in memory and swaps it in through a temporary file; reading loads the whole file and
 * picks the decoder from its first bytes.
 */
#include "platform/TextFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace platform::TextFile {

QByteArray encode(const QString &text, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf16Le: {
        // The mark is put in by hand because the encoder, built without flags, writes none.
        QByteArray bytes("\xFF\xFE", 2);
        QStringEncoder encoder(QStringConverter::Utf16LE);
        bytes += encoder.encode(text);
        return bytes;
    }
    case Encoding::Utf8:
        return text.toUtf8();
    case Encoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF", 3) + text.toUtf8();
    case Encoding::Latin1:
        return text.toLatin1();
    }
    return {};
}

bool write(const QString &path, const QString &text, Encoding encoding, QString *errorText)
{
    // The target keeps its old content until commit renames the temporary file over it, so each
    // failure return below leaves it as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
    const QByteArray bytes = encode(text, encoding);
    if (file.write(bytes) != bytes.size()) {
        if (errorText)
            *errorText = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
    return true;
}

std::optional<QString> read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // The mark is cut off before decoding and never reaches the text.
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder decoder(QStringConverter::Utf16LE);
        return QString(decoder.decode(bytes.mid(2)));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringConverter::Utf16BE);
        return QString(decoder.decode(bytes.mid(2)));
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    return QString::fromUtf8(bytes);
}

} // namespace platform::TextFile
