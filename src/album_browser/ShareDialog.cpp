/*
 * Forwards each request to the one installed callback; a later install replaces it, and an empty
 * one silences show.
 */
#include "album_browser/ShareDialog.h"

namespace {

ShareDialog::Runner &runner()
{
    static ShareDialog::Runner installed;
    return installed;
}

} // namespace

void ShareDialog::install(Runner shown)
{
    runner() = std::move(shown);
}

void ShareDialog::show(const ShareRequest &request)
{
    if (runner())
        runner()(request);
}
