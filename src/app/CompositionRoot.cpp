/*
 * Ties each interface to the class that implements it, so that code using an interface need not
 * know the class. Some parts are handed over as ready objects, others as functions that make or
 * run them when needed. The Facebook client and its adapter are kept here in one static pair,
 * filled by the installed factory; programFacebookClient reads the same pair.
 */
#include "app/CompositionRoot.h"

#include <memory>

#include "album_browser/ctlFriendsGrid.h"
#include "app/FacebookClientAdapter.h"
#include "app/MainFormRoles.h"
#include "album_browser/DropboxPrompt.h"
#include "album_browser/ShareDialog.h"
#include "album_browser/UploadService.h"
#include "album_browser/ctlFriendAlbum.h"
#include "album_viewer/PreviewAndWebPageParts.h"
#include "album_viewer/frmWebSlideShow.h"
#include "facebook/AlbumViewerWindow.h"
#include "album_browser/PrintOrderWindow.h"
#include "facebook/clsFacebook.h"
#include "foundation/FoundationDialogs.h"
#include "sharing/clsDropbox.h"
#include "sharing/frmShare.h"
#include "sharing/frmShareOnDropbox.h"
#include "sharing/frmOrvanto.h"
#include "shell/FacebookClient.h"
#include "shows_and_collage/InstallCollage.h"
#include "shows_and_collage/CollageTaggedPhotos.h"
#include "album_browser/AlbumActions.h"
#include "shows_and_collage/KalidoShowsMaker.h"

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
    FacebookClient::install([]() -> FacebookClient * {
        FacebookParts &parts = facebookParts();
        // The adapter holds a reference to the client, so it is dropped before the next line
        // replaces the client, and the new adapter is made only once the new client exists.
        parts.adapter.reset();
        parts.client = std::make_unique<clsFacebook>();
        parts.adapter = std::make_unique<FacebookClientAdapter>(*parts.client);
        return parts.adapter.get();
    });
    // Static because only its address is installed, and that must stay valid after this function
    // returns.
    static MainFormRoles mainForm;
    FacebookMainForm::install(&mainForm);
    UploadService::install([] { return std::make_unique<clsDropbox>(); });
    DropboxPrompt::install(&frmShareOnDropbox::run);
    ShareDialog::install(&frmShare::run);
    installPreviewAndWebPageParts();
    AlbumViewerWindow::install(&frmWebSlideShow::viewerWindow());
    installCollageParts([] { return programFacebookClient(); });
    AlbumActions::Roads albumRoads;
    albumRoads.RequestTaggedPhotosForCollage
        = [](const QString &ownerId) { CollageTaggedPhotos::RequestTaggedPhotosForCollage(ownerId); };
    AlbumActions::install(std::move(albumRoads));
    // The function itself is passed, not its result: no client need exist yet, and a later
    // start-up may replace the one there is.
    AlbumBrowserControl::install(
        [](QWidget *parent) -> AlbumBrowserControl * { return new ctlFriendAlbum(parent, &programFacebookClient); });
    PrintOrderWindow::install(&frmOrvanto::showOrder);
    FriendsGrid::install([](QWidget *parent) -> FriendsGrid * { return new ctlFriendsGrid(parent); });
    KalidoShows::install(&makeKalidoShows);
}

// The pointer stays owned by facebookParts and is invalid once the factory runs again, so callers
// should ask anew instead of keeping it.
clsFacebook *programFacebookClient()
{
    return facebookParts().client.get();
}
