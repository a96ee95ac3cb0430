#pragma once

#include <functional>

#include <QString>

// The print-order window (frmOrvanto) as the photo preview, the album viewer,
// the local-photo road, the collage print preview and the share dialog open
// it. The sharing subsystem implements it and installs it; until then
// showing it does nothing.
class PrintOrderWindow {
public:
    // Sets Addfiles to the TabFileList of local picture files, shows the
    // window modally and returns when the user has closed it.
    using Runner = std::function<void(const QString &tabFileList)>;
    static void install(Runner runner);
    static void show(const QString &tabFileList);
};
