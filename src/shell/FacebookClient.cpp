/*
 * Stores one maker, which a later install replaces, and runs it anew at each create.
 */
#include "shell/FacebookClient.h"

namespace {

FacebookClient::Factory &factory()
{
    static FacebookClient::Factory made;
    return made;
}

} // namespace

void FacebookClient::install(Factory maker)
{
    factory() = std::move(maker);
}

FacebookClient *FacebookClient::create()
{
    return factory() ? factory()() : nullptr;
}
