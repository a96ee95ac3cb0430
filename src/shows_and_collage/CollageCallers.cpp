/*
 * Sends the collage's calls for enabling or disabling the interface to an installed hook or, where
 * that hook is empty, to the main window's own objects. Each forwarding function looks at one
 * shared Hooks value at the moment of the call, so install takes effect at once. With neither a
 * hook nor a loaded control or window, the call does nothing.
 */
#include "shows_and_collage/CollageCallers.h"

#include <QWidget>

#include "foundation/MainWindow.h"
#include "foundation/WindowHelpers.h"
#include "shell/AlbumBrowserControl.h"

namespace CollageCallers {

namespace {

Hooks &hooks()
{
    // Built on first use with three empty hooks, so calls made before install go to the main
    // window.
    static Hooks installed;
    return installed;
}

AlbumBrowserControl *albumBrowser()
{
    return AlbumBrowserControl::ofMainWindow();
}

} // namespace

void install(const Hooks &given)
{
    hooks() = given;
}

void albumBrowserEnableDisable(bool enable)
{
    if (hooks().albumBrowserEnableDisable) {
        hooks().albumBrowserEnableDisable(enable);
        return;
    }
    if (AlbumBrowserControl *control = albumBrowser())
        control->EnableDisable(enable);
}

void albumBrowserEnableDisableControls(bool enable)
{
    if (hooks().albumBrowserEnableDisableControls) {
        hooks().albumBrowserEnableDisableControls(enable);
        return;
    }
    if (AlbumBrowserControl *control = albumBrowser())
        control->EnableDisableControls(enable);
}

void mainFormEnabled(bool enable)
{
    if (hooks().mainFormEnabled) {
        hooks().mainFormEnabled(enable);
        return;
    }
    if (MainWindow *main = MainWindow::instance())
        main->setFormEnabled(enable);
}

void enableAndFocus(QWidget *form)
{
    if (!form)
        return;
    form->setEnabled(true);
    byteSetFocus(form);
}

} // namespace CollageCallers
