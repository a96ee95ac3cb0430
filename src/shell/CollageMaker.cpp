/*
 * Stores the installed maker and runs it at each create; the result is not remembered here.
 */
#include "shell/CollageMaker.h"

namespace {

CollageMaker::Factory &factory()
{
    static CollageMaker::Factory made;
    return made;
}

} // namespace

void CollageMaker::install(Factory maker)
{
    factory() = std::move(maker);
}

CollageMaker *CollageMaker::create()
{
    return factory() ? factory()() : nullptr;
}
