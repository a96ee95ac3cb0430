#pragma once

#include <initializer_list>

#include <QList>
#include <QPointer>

class QObject;

namespace platform {

// A wait that runs the event loop (a page load, a download, a pump) lets the
// user act meanwhile: a window closed then is deleted under the code that
// waits, whether it is the waiting window or another one it goes on to use.
// Take a guard before the wait, naming every window the code after it
// touches, and ask it after the wait: once it fails, the code returns without
// touching any of them.
class WaitGuard {
public:
    WaitGuard(std::initializer_list<QObject *> watched);

    // Every watched object still exists.
    bool holds() const;
    explicit operator bool() const { return holds(); }

private:
    void watch(QObject *object);

    QList<QPointer<QObject>> m_watched;
};

} // namespace platform
