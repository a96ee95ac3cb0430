/*
 * Looks up headers and query items of a received request and decodes URL-encoded pairs. Query
 * strings and form bodies go through the same decodePairs, so both follow one set of rules for
 * plus signs, percent escapes and missing values.
 */
#include "support/fake_services/FakeRequest.h"

namespace testsupport {

namespace {
// Plus signs are replaced before percent-decoding; the other way round, an encoded plus ("%2B")
// would also end up as a space.
QString decodeComponent(QByteArray text)
{
    text.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text));
}
} // namespace

QByteArray FakeRequest::header(const QByteArray &name) const
{
    for (const auto &[existing, value] : headers) {
        if (existing.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool FakeRequest::hasQueryItem(const QString &key) const
{
    for (const auto &pair : query) {
        if (pair.first == key)
            return true;
    }
    return false;
}

QString FakeRequest::queryValue(const QString &key) const
{
    for (const auto &[existing, value] : query) {
        if (existing == key)
            return value;
    }
    return {};
}

QList<QPair<QString, QString>> FakeRequest::formFields() const
{
    return decodePairs(body);
}

QList<QPair<QString, QString>> FakeRequest::decodePairs(const QByteArray &encoded)
{
    QList<QPair<QString, QString>> pairs;
    for (const QByteArray &part : encoded.split('&')) {
        if (part.isEmpty())
            continue;
        // Only the first "=" separates, so "t=a=b" gives ("t", "a=b"), while a bare "t" gives a
        // null value.
        const qsizetype equals = part.indexOf('=');
        if (equals < 0)
            pairs.append({decodeComponent(part), QString()});
        else
            pairs.append({decodeComponent(part.left(equals)), decodeComponent(part.mid(equals + 1))});
    }
    return pairs;
}

} // namespace testsupport
