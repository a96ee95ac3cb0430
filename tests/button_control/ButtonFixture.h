/*
 * Opens a small window for each test and creates button controls on it by class name. The place
 * functions wrap the created widget in a ZephButton, and the lookups start from that widget to
 * reach its named children or its saved properties. Tip windows are top-level widgets, so they are
 * searched for in the whole application instead.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QWidget>

#include "platform/CreateControl.h"
#include "platform/PropertyBag.h"
#include "platform/ZephButton.h"

// A shown window to place buttons on, through the loaded control library as
// the program does.
class ButtonTest : public ::testing::Test {
protected:
    ButtonTest()
    {
        window->resize(400, 300);
        window->show();
    }

    platform::ZephButton place(const platform::PropertyBag &stored)
    {
        platform::CreatedControl made
            = platform::CreateControl("zephButtonCtl.zephButton", window.get(), stored);
        // ASSERT_TRUE cannot be used in a function that returns a value, so the failure is
        // recorded here and the null check below keeps the rest from crashing.
        EXPECT_TRUE(made) << made.error.description.toStdString() << " " << made.error.detail.toStdString();
        if (made.control) {
            made.control->setGeometry(20, 20, 90, 30);
            made.control->show();
        }
        return platform::ZephButton(made.control);
    }

    // Passes no stored properties, and unlike place() neither positions nor shows the control.
    platform::ZephButton placeNew()
    {
        platform::CreatedControl made = platform::CreateControl("zephButtonCtl.zephButton", window.get());
        EXPECT_TRUE(made);
        return platform::ZephButton(made.control);
    }

    static QWidget *inner(const platform::ZephButton &button)
    {
        return button.widget()->findChild<QWidget *>(QStringLiteral("ctButton1"));
    }

    static QWidget *frame(const platform::ZephButton &button)
    {
        return button.widget()->findChild<QWidget *>(QStringLiteral("ctFrame1"));
    }

    static platform::PropertyBag save(const platform::ZephButton &button)
    {
        const auto stored = platform::SaveControl(button.widget());
        EXPECT_TRUE(stored.has_value());
        return stored.value_or(platform::PropertyBag());
    }

    // The library's tooltip windows, shown or not.
    static QList<QWidget *> tipWindows()
    {
        QList<QWidget *> found;
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows) {
            // Compares the exact class name from the meta-object, so this header needs no
            // TipWindow type.
            if (qstrcmp(w->metaObject()->className(), "TipWindow") == 0)
                found << w;
        }
        return found;
    }

    // Held by pointer so that a test can destroy it early with reset().
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
};
