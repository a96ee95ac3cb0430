#include "platform/SingleInstanceLock.h"

#include <QDir>
#include <QLockFile>

namespace platform {

SingleInstanceLock::SingleInstanceLock(const QString &folder)
{
    QDir().mkpath(folder);
    m_lock = std::make_unique<QLockFile>(QDir(folder).filePath(QStringLiteral("instance.lock")));
    m_lock->setStaleLockTime(0);
}

SingleInstanceLock::~SingleInstanceLock() = default;

bool SingleInstanceLock::tryLock()
{
    if (m_lock->isLocked())
        return true;
    if (m_lock->tryLock(0))
        return true;
    // A lock whose owner died is stale even with stale time 0.
    if (m_lock->error() == QLockFile::LockFailedError && m_lock->removeStaleLockFile())
        return m_lock->tryLock(0);
    return false;
}

bool SingleInstanceLock::heldByAnother() const
{
    return !m_lock->isLocked() && m_lock->error() == QLockFile::LockFailedError;
}

bool SingleInstanceLock::isLocked() const
{
    return m_lock->isLocked();
}

} // namespace platform
