#include "app/CompositionRoot.h"

#include <memory>

#include "album_browser/ctlFriendAlbum.h"
#include "album_browser/ctlFriendsGrid.h"
#include "app/FacebookClientAdapter.h"
#include "app/MainFormRoles.h"
#include "facebook/clsFacebook.h"
#include "foundation/FoundationDialogs.h"
#include "shell/FacebookClient.h"

namespace {

// The client and the shell's view of it live for the run; a later start-up
// (only tests make one) replaces them.
struct FacebookParts {
    std::unique_ptr<FacebookClientAdapter> adapter;
    std::unique_ptr<clsFacebook> client;
};

FacebookParts &facebookParts()
{
    static FacebookParts parts;
    return parts;
}

} // namespace

void installProgramParts()
{
    installFoundationWindows();
    FacebookClient::setFactory([]() -> FacebookClient * {
        FacebookParts &parts = facebookParts();
        parts.adapter.reset();
        parts.client = std::make_unique<clsFacebook>();
        parts.adapter = std::make_unique<FacebookClientAdapter>(*parts.client);
        return parts.adapter.get();
    });
    static MainFormRoles mainForm;
    FacebookMainForm::setInstance(&mainForm);
    AlbumBrowserControl::setFactory(
        [](QWidget *parent) -> AlbumBrowserControl * { return new ctlFriendAlbum(parent, &programFacebookClient); });
    FriendsGrid::setFactory([](QWidget *parent) -> FriendsGrid * { return new ctlFriendsGrid(parent); });
}

clsFacebook *programFacebookClient()
{
    return facebookParts().client.get();
}
