#pragma once

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

class JsonDictionary;
class JsonList;

// One value read from a JSON answer. Dictionaries and lists are shared, the
// way the answer's objects are references: copying a value copies the
// reference, not the members.
class JsonValue {
public:
    enum class Kind : std::uint8_t { Empty, Null, Boolean, Integer, Double, Text, Dictionary, List };

    // The empty value: no value at all (a number cut off by the end of the
    // text, an unrecognised null, a member that is not there).
    JsonValue() = default;
    static JsonValue null() { return JsonValue(NullTag {}); }
    JsonValue(bool value) : m_data(value) { }
    JsonValue(qint32 value) : m_data(value) { }
    JsonValue(double value) : m_data(value) { }
    JsonValue(QString value) : m_data(std::move(value)) { }
    JsonValue(std::shared_ptr<JsonDictionary> value);
    JsonValue(std::shared_ptr<JsonList> value);

    Kind kind() const { return static_cast<Kind>(m_data.index()); }
    bool isEmpty() const { return kind() == Kind::Empty; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isDictionary() const { return kind() == Kind::Dictionary; }
    bool isList() const { return kind() == Kind::List; }
    bool isNumber() const { return kind() == Kind::Integer || kind() == Kind::Double; }

    // Conversions the way a caller reads a member: an empty or null value
    // gives false, 0 or an empty text; a container gives them too.
    bool toBool() const;
    qint32 toInt() const;
    double toDouble() const;
    QString toText() const;

    // The container, or nullptr when the value is not one.
    const JsonDictionary *dictionary() const;
    const JsonList *list() const;
    std::shared_ptr<const JsonDictionary> sharedDictionary() const;
    std::shared_ptr<const JsonList> sharedList() const;

    // A dictionary's member by key (case matters), or a list's element by
    // position counted from 1. Anything missing reads as the empty value.
    JsonValue value(QStringView key) const;
    JsonValue operator[](const QString &key) const { return value(key); }
    JsonValue operator[](qsizetype position) const;

private:
    struct NullTag { };
    explicit JsonValue(NullTag) : m_data(NullTag {}) { }

    // The order of the alternatives is the order of Kind.
    std::variant<std::monostate, NullTag, bool, qint32, double, QString, std::shared_ptr<JsonDictionary>,
        std::shared_ptr<JsonList>>
        m_data;
};

// An object: text keys to values in the order of the input. Keys are
// compared exactly; a key can be added once only.
class JsonDictionary {
public:
    struct Entry {
        QString key;
        JsonValue value;
    };

    JsonDictionary() = default;
    // Takes members whose keys are already known to be distinct.
    explicit JsonDictionary(std::vector<Entry> entries);
    JsonDictionary(const JsonDictionary &) = delete;
    JsonDictionary &operator=(const JsonDictionary &) = delete;

    qsizetype count() const { return qsizetype(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }
    bool contains(QStringView key) const { return indexOf(key) >= 0; }
    // The member's value; the empty value when the key is missing.
    JsonValue value(QStringView key) const;
    QStringList keys() const;
    // The members in input order.
    const std::vector<Entry> &entries() const { return m_entries; }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

    // False, and nothing changes, when the key is already present.
    bool add(QString key, JsonValue value);

    // Small objects are searched in order; from this size on a hash keeps
    // lookups and the duplicate check quick.
    static constexpr qsizetype IndexedFrom = 32;

private:
    qsizetype indexOf(QStringView key) const;
    void buildIndex();

    std::vector<Entry> m_entries;
    // Views of the keys held in m_entries: their text never moves, even when
    // the vector does.
    std::unique_ptr<QHash<QStringView, qsizetype>> m_index;
};

// An array: values in order, the first at position 1.
class JsonList {
public:
    JsonList() = default;
    explicit JsonList(std::vector<JsonValue> items) : m_items(std::move(items)) { }
    JsonList(const JsonList &) = delete;
    JsonList &operator=(const JsonList &) = delete;

    qsizetype count() const { return qsizetype(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    // The element at position (1 to count); the empty value outside.
    JsonValue item(qsizetype position) const;
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    void add(JsonValue value) { m_items.push_back(std::move(value)); }

private:
    std::vector<JsonValue> m_items;
};
