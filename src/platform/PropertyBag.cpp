/*
 * Searches the entries in written order, comparing keys with their letter case.
 */
#include "platform/PropertyBag.h"

namespace platform {

QVariant PropertyBag::read(const QString &key, const QVariant &defaultValue, int occurrence) const
{
    const Entry *found = nullptr;
    int seen = 0;
    for (const Entry &entry : m_entries) {
        if (entry.first != key)
            continue;
        // Remembering each match gives the fallback: with two entries, occurrence 5 returns the
        // second.
        found = &entry;
        if (seen++ == occurrence)
            break;
    }
    return found ? found->second : defaultValue;
}

int PropertyBag::count(const QString &key) const
{
    int n = 0;
    for (const Entry &entry : m_entries) {
        if (entry.first == key)
            ++n;
    }
    return n;
}

} // namespace platform
