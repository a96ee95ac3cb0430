#include "platform/SingleInstanceLock.h"

#include <QDir>
#include <QLockFile>

#include "platform/DataRoot.h"

namespace platform {

SingleInstanceLock::SingleInstanceLock(const QString &folder)
{
    // The folder is the data root, which holds tokens: never made readable to others.
    DataRoot::makePrivateFolder(folder);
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
