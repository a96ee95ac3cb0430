#include "foundation/WholeAnswer.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <pugixml.hpp>

#include "foundation/modJSON.h"

namespace WholeAnswer {

bool isSuccess(int status)
{
    return status >= 200 && status < 300;
}

JsonValue jsonObject(int status, QStringView text, std::initializer_list<QStringView> keys)
{
    if (!isSuccess(status) || !IsWholeJson(text))
        return {};
    QString diagnostics;
    JsonValue value = ParseJson(text, &diagnostics);
    if (!value.isDictionary() || !diagnostics.isEmpty())
        return {};
    for (QStringView key : keys) {
        const JsonValue member = value.value(key);
        if (member.isEmpty() || member.isNull())
            return {};
    }
    return value;
}

bool isWholeXml(int status, const QByteArray &text, QStringView root)
{
    if (!isSuccess(status) || text.isEmpty())
        return false;
    pugi::xml_document document;
    const pugi::xml_parse_result parsed
        = document.load_buffer(text.constData(), static_cast<size_t>(text.size()), pugi::parse_default, pugi::encoding_auto);
    if (!parsed)
        return false;
    const pugi::xml_node element = document.document_element();
    if (!element)
        return false;
    return root.isEmpty() || QString::fromUtf8(element.name()) == root;
}

bool isWholeXml(int status, const QString &text, QStringView root)
{
    // The text has been decoded already; hand the parser UTF-8 and drop any
    // declaration's encoding claim by parsing it as UTF-8 explicitly.
    if (!isSuccess(status) || text.isEmpty())
        return false;
    const QByteArray utf8 = text.toUtf8();
    pugi::xml_document document;
    const pugi::xml_parse_result parsed
        = document.load_buffer(utf8.constData(), static_cast<size_t>(utf8.size()), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed)
        return false;
    const pugi::xml_node element = document.document_element();
    if (!element)
        return false;
    return root.isEmpty() || QString::fromUtf8(element.name()) == root;
}

namespace {

bool decodesWhole(QImageReader &reader)
{
    if (!reader.canRead())
        return false;
    // A JPEG cut short still decodes, grey below the cut, with a warning the
    // reader keeps to itself; its last bytes tell: a whole JPEG ends with the
    // end-of-image marker.
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return false;
    return true;
}

bool jpegEndsWhole(const QByteArray &bytes)
{
    if (!bytes.startsWith("\xFF\xD8"))
        return true; // not a JPEG: the decoder's word stands
    // Some writers pad after the marker; allow a little trailing slack.
    const qsizetype tail = qMin<qsizetype>(bytes.size(), 64);
    return bytes.right(tail).contains("\xFF\xD9");
}

} // namespace

bool isWholePicture(const QByteArray &bytes)
{
    if (bytes.isEmpty() || !jpegEndsWhole(bytes))
        return false;
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    QImageReader reader(&buffer);
    return decodesWhole(reader);
}

bool isWholePictureFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    return isWholePicture(bytes);
}

} // namespace WholeAnswer
