/*
 * Checks that the button can be created at all, and prints the error's texts if it cannot.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/CreateControl.h"
#include "platform/ZephButton.h"

TEST(Smoke, Creates)
{
    QWidget window;
    auto created = platform::CreateControl("zephButtonCtl.zephButton", &window);
    ASSERT_TRUE(created) << created.error.description.toStdString() << created.error.detail.toStdString();
}
