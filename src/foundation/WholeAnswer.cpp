/*
 * Checks service answers in JSON, form text and XML, and picture bytes, before a caller uses them.
 * The JSON functions go through wholeJson and then holdsKeys; the XML ones all go through parse,
 * which differs only in the encoding it is told. A refused answer comes back as an empty value,
 * nullopt, false or an XmlAnswer whose whole is unset, so callers test the result and need no
 * error handling of their own.
 */
#include "foundation/WholeAnswer.h"

#include <pugixml.hpp>

#include "foundation/modJSON.h"
#include "picture/WholePicture.h"

namespace WholeAnswer {

bool isSuccess(int status)
{
    return status >= 200 && status < 300;
}



namespace {

// Strict, whole JSON after a 2xx status; the empty value otherwise.
JsonValue wholeJson(int status, QStringView text)
{
    if (!isSuccess(status) || !IsWholeJson(text))
        return {};
    QString diagnostics;
    JsonValue value = ParseJson(text, &diagnostics);
    // A value that came with diagnostics is refused as well.
    if (!diagnostics.isEmpty())
        return {};
    return value;
}

// With no keys asked for, any dictionary passes, even one without members.
bool holdsKeys(const JsonValue &value, std::initializer_list<QStringView> keys)
{
    if (!value.isDictionary())
        return false;
    for (QStringView key : keys) {
        const JsonValue member = value.value(key);
        if (member.isEmpty() || member.isNull())
            return false;
    }
    return true;
}

} // namespace

JsonValue jsonObject(int status, QStringView text, std::initializer_list<QStringView> keys)
{
    JsonValue value = wholeJson(status, text);
    return holdsKeys(value, keys) ? value : JsonValue();
}

JsonValue jsonList(int status, QStringView text, std::initializer_list<QStringView> keys)
{
    const JsonValue value = wholeJson(status, text);
    if (!value.isList())
        return {};
    // Entries are numbered from 1. One bad entry refuses the whole list, while an empty list skips
    // the loop and passes.
    for (qsizetype i = 1; i <= value.list()->count(); ++i) {
        if (!holdsKeys(value[i], keys))
            return {};
    }
    return value;
}

std::optional<QHash<QString, QString>> formFields(
    int status, const QByteArray &body, std::initializer_list<QStringView> keys)
{
    if (!isSuccess(status))
        return std::nullopt;
    QHash<QString, QString> values;
    for (const QByteArray &part : body.trimmed().split('&')) {
        const qsizetype eq = part.indexOf('=');
        // Skips parts without "=" and parts with an empty name, such as "=b". A part like "a=" is
        // kept with an empty value and fails below if "a" is required. When a name is repeated,
        // the last value wins.
        if (eq <= 0)
            continue;
        QByteArray value = part.mid(eq + 1);
        // Plus signs must go before percent-decoding, or an encoded plus would turn into a space
        // too: "a+b%2Bc" becomes "a b+c".
        value.replace('+', ' ');
        values.insert(QString::fromUtf8(part.left(eq)), QString::fromUtf8(QByteArray::fromPercentEncoding(value)));
    }
    for (QStringView key : keys) {
        if (values.value(key.toString()).isEmpty())
            return std::nullopt;
    }
    return values;
}

namespace {

// The root by its full name ("soap:Envelope") or, for a name given without a
// prefix, by its local name, whatever prefix the service chose.
bool rootMatches(const pugi::xml_node &element, QStringView root)
{
    if (root.isEmpty())
        return true;
    const QString name = QString::fromUtf8(element.name());
    if (name == root)
        return true;
    // "Envelope" accepts "soap:Envelope", but a root given as "x:Envelope" does not.
    return !root.contains(QLatin1Char(':')) && name.section(QLatin1Char(':'), -1) == root;
}

XmlAnswer parse(int status, const QByteArray &bytes, pugi::xml_encoding encoding, QStringView root)
{
    XmlAnswer answer;
    if (bytes.isEmpty())
        return answer;
    auto document = std::make_shared<pugi::xml_document>();
    if (!document->load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), pugi::parse_default, encoding))
        return answer;
    const pugi::xml_node element = document->document_element();
    // Set whatever the status is, so a caller can still read the XML body of an error answer.
    answer.parsed = true;
    answer.whole = isSuccess(status) && element && rootMatches(element, root);
    // The caller shares ownership, because pugixml nodes are only handles into the document and
    // die with it.
    answer.document = std::move(document);
    return answer;
}

} // namespace

XmlAnswer readXml(int status, const QByteArray &text, QStringView root)
{
    return parse(status, text, pugi::encoding_auto, root);
}

XmlAnswer readXml(int status, const QString &text, QStringView root)
{
    // The text has been decoded already: the parser reads it as UTF-8 whatever
    // its declaration claims.
    return parse(status, text.toUtf8(), pugi::encoding_utf8, root);
}

bool isWholeXml(int status, const QByteArray &text, QStringView root)
{
    // Testing the status first spares parsing an answer that would be refused anyway.
    return isSuccess(status) && readXml(status, text, root).whole;
}

bool isWholeXml(int status, const QString &text, QStringView root)
{
    return isSuccess(status) && readXml(status, text, root).whole;
}

bool isWholePicture(const QByteArray &bytes)
{
    return WholePicture::decodes(bytes);
}

} // namespace WholeAnswer
