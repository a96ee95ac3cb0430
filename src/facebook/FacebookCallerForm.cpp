/*
 * Keeps the registered album browser in one pointer; a later registration replaces the earlier
 * one.
 */
#include "facebook/FacebookCallerForm.h"

namespace {

FacebookCallerForm *registeredBrowser = nullptr;

} // namespace

FacebookCallerForm *FacebookCallerForm::mainAlbumBrowser()
{
    return registeredBrowser;
}

void FacebookCallerForm::setMainAlbumBrowser(FacebookCallerForm *browser)
{
    registeredBrowser = browser;
}
