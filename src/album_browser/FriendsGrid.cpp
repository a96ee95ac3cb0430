/*
 * Holds one program-wide maker, created on first use, so installing it does not depend on static
 * initialisation order.
 */
#include "album_browser/FriendsGrid.h"

namespace {

FriendsGrid::Factory &factory()
{
    static FriendsGrid::Factory made;
    return made;
}

} // namespace

void FriendsGrid::install(Factory made)
{
    factory() = std::move(made);
}

FriendsGrid *FriendsGrid::create(QWidget *parent)
{
    return factory() ? factory()(parent) : nullptr;
}
