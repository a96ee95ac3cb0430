#pragma once

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "support/ControlProbes.h"

// A key pressed in one of the Unicode text boxes: the code the host hears in
// KeyDown/KeyUp, and whether the box stops it before the window holding it.
struct TextBoxKeyCase {
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int keyCode;
    bool filtered;
};

// Presses the key in the box's editor and checks what the box raised and what
// travelled on to the host window.
template <class Box> void expectKeyRoute(Box *box, QWidget *editor, QWidget &host, const TextBoxKeyCase &c)
{
    testsupport::KeyRecorder passedOn;
    host.installEventFilter(&passedOn);
    QSignalSpy down(box, &Box::KeyDown);
    QSignalSpy up(box, &Box::KeyUp);

    QTest::keyClick(editor, c.key, c.modifiers);
    host.removeEventFilter(&passedOn);

    const bool ctrl = c.modifiers & Qt::ControlModifier;
    ASSERT_FALSE(down.isEmpty());
    ASSERT_FALSE(up.isEmpty());
    EXPECT_EQ(down.last().at(0).toInt(), c.keyCode);
    EXPECT_EQ(down.last().at(1).toBool(), ctrl);
    EXPECT_EQ(up.first().at(0).toInt(), c.keyCode);
    EXPECT_EQ(up.first().at(1).toBool(), ctrl);
    EXPECT_EQ(passedOn.keys.contains(c.key), !c.filtered);
}
