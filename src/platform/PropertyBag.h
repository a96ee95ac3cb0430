#pragma once

#include <initializer_list>
#include <utility>

#include <QList>
#include <QString>
#include <QVariant>

namespace platform {

// A control's stored property set: values under keys, in the order they were
// written. A key may be written more than once (a button keeps two "ToolTip"
// entries). Windows describe each control of their designed layout as a bag
// literal: PropertyBag{{"Caption", "Yes"}, {"BackColor", 0xAD7B63}}.
class PropertyBag {
public:
    using Entry = std::pair<QString, QVariant>;

    PropertyBag() = default;
    PropertyBag(std::initializer_list<Entry> entries) : m_entries(entries) { }

    // Appends an entry; an earlier one under the same key stays.
    void write(const QString &key, const QVariant &value) { m_entries.append({key, value}); }

    // The value of the key's entry number `occurrence` (0 for the first); when
    // the key has fewer entries, its last one; when it has none, defaultValue.
    QVariant read(const QString &key, const QVariant &defaultValue = {}, int occurrence = 0) const;

    bool contains(const QString &key) const { return count(key) > 0; }
    int count(const QString &key) const;
    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }
    const QList<Entry> &entries() const { return m_entries; }

private:
    QList<Entry> m_entries;
};

} // namespace platform
