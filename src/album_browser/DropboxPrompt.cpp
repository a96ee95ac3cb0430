/*
 * Keeps one replaceable prompt handler for the whole program; showing without one clears both
 * flags, so callers read it as Cancel.
 */
#include "album_browser/DropboxPrompt.h"

namespace {

DropboxPrompt::Runner &runner()
{
    static DropboxPrompt::Runner installed;
    return installed;
}

} // namespace

void DropboxPrompt::install(Runner shown)
{
    runner() = std::move(shown);
}

void DropboxPrompt::show(const QString &gameFormat)
{
    if (runner()) {
        runner()(gameFormat);
        return;
    }
    blnUploadToDropbox = false;
    blnShareDropboxLink = false;
}
