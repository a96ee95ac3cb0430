#pragma once

#include <memory>

#include <QString>

class QLockFile;

namespace platform {

// Marks a running instance with a lock file in the data root. The lock never
// goes stale while its owner runs; one left by a crashed owner is taken over.
class SingleInstanceLock {
public:
    explicit SingleInstanceLock(const QString &folder);
    ~SingleInstanceLock();

    // True when this process now holds the lock; false when another instance
    // runs or the lock file cannot be made (see heldByAnother).
    bool tryLock();
    bool isLocked() const;
    // After a refused tryLock: true when another instance holds the lock,
    // false when the lock file could not be made at all.
    bool heldByAnother() const;

private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace platform
