/*
 * Probes that let a test see which keys pass a filter, whether a context menu opens and which
 * property names a signal carried.
 */
#include "support/ControlProbes.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace testsupport {

bool KeyRecorder::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::KeyPress)
        keys.append(static_cast<QKeyEvent *>(event)->key());
    return false;
}

bool contextMenuOpens(QWidget *surface)
{
    bool menuShown = false;
    // Armed before the event is sent, because a menu run with exec() blocks inside sendEvent until
    // this closes it.
    QTimer::singleShot(200, [&] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            menuShown = true;
            popup->close();
        }
    });
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), surface->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(surface, &menu);
    // Outlasts the 200 ms timer, whose lambda refers to the local menuShown.
    QTest::qWait(250);
    return menuShown;
}

QStringList announcedNames(const QSignalSpy &changed)
{
    QStringList names;
    for (const auto &args : changed)
        names.append(args.at(0).toString());
    return names;
}

} // namespace testsupport
