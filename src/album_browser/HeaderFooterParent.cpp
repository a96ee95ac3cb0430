/*
 * Forwards each request for the dialog to one installed runner; with none, the call returns and
 * the parent is untouched.
 */
#include "album_browser/HeaderFooterParent.h"

namespace {

HeaderFooterDialog::Runner &runner()
{
    static HeaderFooterDialog::Runner installed;
    return installed;
}

} // namespace

void HeaderFooterDialog::install(Runner shown)
{
    runner() = std::move(shown);
}

void HeaderFooterDialog::show(HeaderFooterParent &parent, const HeaderFooterSettings &initial)
{
    if (runner())
        runner()(parent, initial);
}
