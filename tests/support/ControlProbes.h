#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

class QSignalSpy;
class QWidget;

namespace testsupport {

// Records the keys that travel past a control to the window holding it (an
// event filter on that window); a key a control filters out never arrives.
class KeyRecorder : public QObject {
public:
    QList<int> keys;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Asks for a context menu on the surface as a right click would, and tells
// whether a menu opened in the next 200 ms (it is closed again).
bool contextMenuOpens(QWidget *surface);

// The property names a control announced, in order, from a spy on its
// PropertyChanged signal.
QStringList announcedNames(const QSignalSpy &changed);

} // namespace testsupport
