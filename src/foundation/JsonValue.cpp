/*
 * Converts, navigates and stores JSON values. A JsonValue is a variant whose active alternative
 * gives its kind; the conversions switch on that kind and fall back to false, 0 or empty text.
 * Lookups go through dictionary() or list(), which give nullptr for other kinds, and a miss
 * becomes the empty value, so lookups can be chained without checks. JsonDictionary keeps its
 * members in a vector and, once it is large enough, a hash of positions beside it, which the
 * constructor and add() keep in step.
 */
#include "foundation/JsonValue.h"

#include <cmath>
#include <limits>

JsonValue::JsonValue(std::shared_ptr<JsonDictionary> value) : m_data(std::move(value))
{
}

JsonValue::JsonValue(std::shared_ptr<JsonList> value) : m_data(std::move(value))
{
}

bool JsonValue::toBool() const
{
    switch (kind()) {
    case Kind::Boolean:
        return std::get<bool>(m_data);
    case Kind::Integer:
        return std::get<qint32>(m_data) != 0;
    case Kind::Double:
        return std::get<double>(m_data) != 0.0;
    case Kind::Text: {
        const QString &text = std::get<QString>(m_data);
        // Text counts as true when it reads "true" in any case or is a number other than zero:
        // "TRUE" and "2" are true, "0" and "no" are false.
        return text.compare(u"true", Qt::CaseInsensitive) == 0 || text.toDouble() != 0.0;
    }
    default:
        return false;
    }
}

qint32 JsonValue::toInt() const
{
    switch (kind()) {
    case Kind::Boolean:
        return std::get<bool>(m_data) ? -1 : 0;
    case Kind::Integer:
        return std::get<qint32>(m_data);
    case Kind::Double: {
        // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
        // 4.
        const double rounded = std::nearbyint(std::get<double>(m_data));
        // Written as a negated range test so that NaN, which fails both comparisons, also gives 0;
        // casting it or an out-of-range double would be undefined.
        if (!(rounded >= std::numeric_limits<qint32>::min() && rounded <= std::numeric_limits<qint32>::max()))
            return 0;
        return static_cast<qint32>(rounded);
    }
    case Kind::Text:
        // Only whole numbers convert: " 12 " gives 12, but "1.5" gives 0 and is not rounded.
        return std::get<QString>(m_data).trimmed().toInt();
    default:
        return 0;
    }
}

double JsonValue::toDouble() const
{
    switch (kind()) {
    case Kind::Boolean:
        return std::get<bool>(m_data) ? -1.0 : 0.0;
    case Kind::Integer:
        return std::get<qint32>(m_data);
    case Kind::Double:
        return std::get<double>(m_data);
    case Kind::Text:
        return std::get<QString>(m_data).trimmed().toDouble();
    default:
        return 0.0;
    }
}

QString JsonValue::toText() const
{
    switch (kind()) {
    case Kind::Boolean:
        return std::get<bool>(m_data) ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Integer:
        return QString::number(std::get<qint32>(m_data));
    case Kind::Double:
        // Fifteen significant digits hide binary rounding noise: the sum of 0.1 and 0.2 reads
        // "0.3".
        return QString::number(std::get<double>(m_data), 'g', 15);
    case Kind::Text:
        return std::get<QString>(m_data);
    default:
        return {};
    }
}

const JsonDictionary *JsonValue::dictionary() const
{
    const auto *shared = std::get_if<std::shared_ptr<JsonDictionary>>(&m_data);
    return shared ? shared->get() : nullptr;
}

const JsonList *JsonValue::list() const
{
    const auto *shared = std::get_if<std::shared_ptr<JsonList>>(&m_data);
    return shared ? shared->get() : nullptr;
}

std::shared_ptr<const JsonDictionary> JsonValue::sharedDictionary() const
{
    // The caller shares ownership, so the dictionary stays alive after this value is gone, unlike
    // the plain pointer from dictionary().
    const auto *shared = std::get_if<std::shared_ptr<JsonDictionary>>(&m_data);
    return shared ? *shared : nullptr;
}

std::shared_ptr<const JsonList> JsonValue::sharedList() const
{
    const auto *shared = std::get_if<std::shared_ptr<JsonList>>(&m_data);
    return shared ? *shared : nullptr;
}

JsonValue JsonValue::value(QStringView key) const
{
    const JsonDictionary *members = dictionary();
    return members ? members->value(key) : JsonValue();
}

JsonValue JsonValue::operator[](qsizetype position) const
{
    const JsonList *items = list();
    return items ? items->item(position) : JsonValue();
}

JsonDictionary::JsonDictionary(std::vector<Entry> entries) : m_entries(std::move(entries))
{
    if (count() >= IndexedFrom)
        buildIndex();
}

void JsonDictionary::buildIndex()
{
    m_index = std::make_unique<QHash<QStringView, qsizetype>>();
    m_index->reserve(count() * 2);
    // Keys must be distinct: for a repeated key the hash would keep the last position, while the
    // linear search finds the first.
    for (qsizetype i = 0; i < count(); ++i)
        m_index->insert(QStringView(m_entries[size_t(i)].key), i);
}

qsizetype JsonDictionary::indexOf(QStringView key) const
{
    if (m_index) {
        const auto found = m_index->constFind(key);
        return found == m_index->constEnd() ? -1 : found.value();
    }
    const qsizetype size = count();
    for (qsizetype i = 0; i < size; ++i) {
        const QString &candidate = m_entries[size_t(i)].key;
        if (candidate.size() == key.size() && QStringView(candidate) == key)
            return i;
    }
    return -1;
}

JsonValue JsonDictionary::value(QStringView key) const
{
    const qsizetype index = indexOf(key);
    return index < 0 ? JsonValue() : m_entries[size_t(index)].value;
}

QStringList JsonDictionary::keys() const
{
    QStringList result;
    result.reserve(count());
    for (const Entry &entry : m_entries)
        result.append(entry.key);
    return result;
}

bool JsonDictionary::add(QString key, JsonValue value)
{
    if (indexOf(key) >= 0)
        return false;
    m_entries.push_back(Entry {std::move(key), std::move(value)});
    const qsizetype size = count();
    if (m_index) {
        // The view has to come from the stored entry, because key was moved from above.
        m_index->insert(QStringView(m_entries.back().key), size - 1);
    } else if (size >= IndexedFrom) {
        // Reached when the 32nd member has just been added; the build covers that one too.
        buildIndex();
    }
    return true;
}

JsonValue JsonList::item(qsizetype position) const
{
    // With three items, positions 1 to 3 are valid; 0 and 4 give the empty value.
    if (position < 1 || position > count())
        return {};
    return m_items[size_t(position - 1)];
}
