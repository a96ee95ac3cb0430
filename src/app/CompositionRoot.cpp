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
    FacebookClient::setFactory([]() -> FacebookClient * {
        FacebookParts &parts = facebookParts();
        parts.adapter.reset();
        parts.client = std::make_unique<clsFacebook>();
        parts.adapter = std::make_unique<FacebookClientAdapter>(*parts.client);
        return parts.adapter.get();
    });
    static MainFormRoles mainForm;
    FacebookMainForm::setInstance(&mainForm);
    UploadService::setFactory([] { return std::make_unique<clsDropbox>(); });
    DropboxPrompt::setRunner(&frmShareOnDropbox::run);
    ShareDialog::setRunner(&frmShare::run);
    installPreviewAndWebPageParts();
    AlbumViewerWindow::setInstance(&frmWebSlideShow::viewerWindow());
    installCollageParts([] { return programFacebookClient(); });
    AlbumActions::RequestTaggedPhotosForCollage
        = [](const QString &ownerId) { CollageTaggedPhotos::RequestTaggedPhotosForCollage(ownerId); };
    AlbumBrowserControl::setFactory(
        [](QWidget *parent) -> AlbumBrowserControl * { return new ctlFriendAlbum(parent, &programFacebookClient); });
    PrintOrderWindow::setRunner(&frmOrvanto::showOrder);
    FriendsGrid::setFactory([](QWidget *parent) -> FriendsGrid * { return new ctlFriendsGrid(parent); });
    KalidoShows::setMaker(&makeKalidoShows);
}

clsFacebook *programFacebookClient()
{
    return facebookParts().client.get();
}
