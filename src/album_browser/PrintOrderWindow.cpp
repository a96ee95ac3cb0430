/*
 * Keeps the one installed callback in a function-local static, built on first use, so install may
 * run during static initialisation.
 */
#include "album_browser/PrintOrderWindow.h"

namespace {

PrintOrderWindow::Runner &runner()
{
    static PrintOrderWindow::Runner installed;
    return installed;
}

} // namespace

void PrintOrderWindow::install(Runner shown)
{
    runner() = std::move(shown);
}

void PrintOrderWindow::show(const QString &tabFileList)
{
    if (runner())
        runner()(tabFileList);
}
