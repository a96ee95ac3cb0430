#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>

#include "platform/ZephButton.h"

namespace shelltest {

// A left click on a zephButton where the user clicks: its inner button.
inline void press(const platform::ZephButton &button)
{
    QWidget *outer = button.widget();
    if (!outer)
        return;
    QWidget *inner = outer->findChild<QWidget *>(QStringLiteral("ctButton1"));
    QWidget *target = inner ? inner : outer;
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(5, 5));
}

// Runs the deletions windows asked for when they closed.
inline void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace shelltest
