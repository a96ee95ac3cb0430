/*
 * Holds the one installed main window as a plain pointer, initially null.
 */
#include "facebook/FacebookMainForm.h"

namespace {

FacebookMainForm *current = nullptr;

} // namespace

FacebookMainForm *FacebookMainForm::instance()
{
    return current;
}

void FacebookMainForm::install(FacebookMainForm *mainForm)
{
    current = mainForm;
}
