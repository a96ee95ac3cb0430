// One runner for every test: an offscreen QApplication, the web engine's
// flags when running as root, the engine set up as the program sets it up,
// and GoogleTest/GoogleMock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <QApplication>

#include "platform/BrowserEngine.h"
#include "platform/WindowSystem.h"

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The desktop's own handlers must never start from a test.
    qputenv("BROWSER", "/bin/true");

    ::testing::InitGoogleMock(&argc, argv);
    platform::prepareBrowserEngine();
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    QApplication app(argc, argv);
    // The program's rules for the task bar and for what stays on top.
    platform::WindowSystem::install();
    return RUN_ALL_TESTS();
}
