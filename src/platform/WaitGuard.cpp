#include "platform/WaitGuard.h"

#include <algorithm>

namespace platform {

WaitGuard::WaitGuard(std::initializer_list<QObject *> watched)
{
    for (QObject *object : watched)
        watch(object);
}

bool WaitGuard::holds() const
{
    return std::all_of(m_watched.cbegin(), m_watched.cend(), [](const QPointer<QObject> &object) { return !object.isNull(); });
}

void WaitGuard::watch(QObject *object)
{
    // A null object is one the caller knew was absent: nothing to lose.
    if (object)
        m_watched.append(QPointer<QObject>(object));
}

} // namespace platform
