#include "shell/AlbumBrowserControl.h"

namespace {

AlbumBrowserControl::Factory &factory()
{
    static AlbumBrowserControl::Factory made;
    return made;
}

} // namespace

void AlbumBrowserControl::setFactory(Factory maker)
{
    factory() = std::move(maker);
}

AlbumBrowserControl *AlbumBrowserControl::create(QWidget *parent)
{
    return factory() ? factory()(parent) : nullptr;
}
