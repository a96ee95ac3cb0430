/*
 * Asks for the photos an owner is tagged in and starts a collage from the answer. The request sits
 * in one static holder, so a new one replaces the one before. Its Response signal leads to the
 * maker, its Error signal enables the album browser again. Both handlers first move the request
 * out of the holder, which keeps it apart from any request begun meanwhile.
 */
#include "shows_and_collage/CollageTaggedPhotos.h"

#include <QCoreApplication>
#include <QPointer>

#include "facebook/clsFacebook.h"
#include "foundation/AppState.h"
#include "foundation/FoundationWindows.h"
#include "foundation/clsFBCallback.h"
#include "shows_and_collage/CollageCallers.h"
#include "shows_and_collage/clsCollageMaker.h"

namespace CollageTaggedPhotos {

namespace {

// The album browser's own request object of this road.
FBCallbackHolder &XMLCollageAlbum()
{
    static FBCallbackHolder holder;
    return holder;
}

void XMLCollageAlbum_Response(clsCollageMaker *maker, int status, const QString &Response)
{
    // The request has done its work; it goes once its answer has been handled.
    const FBCallbackHolder done = std::move(XMLCollageAlbum());
    QStringList photos;
    const bool whole = clsCollageMaker::readPhotoAnswer(status, Response, &photos);
    // A maker deleted while the request was under way arrives here as null through the QPointer
    // and ends like an empty answer.
    if (!whole || photos.isEmpty() || !maker) {
        clsCollageMaker::reportNoPhotos(true);
        return;
    }
    // Photos from an earlier collage must go first, or they would be mixed with the new ones.
    maker->ClearList();
    maker->setCallerForm(clsCollageMaker::CallerAlbumBrowser);
    for (const QString &photo : std::as_const(photos))
        maker->AddPhoto(photo);
    if (blnRememberCollage)
        maker->IsUploadFacebook(blnLastCollageUpload);
    maker->MakeCollage();
}

void XMLCollageAlbum_Error()
{
    const FBCallbackHolder done = std::move(XMLCollageAlbum());
    blnAlbumLoadDone = true;
    CollageCallers::albumBrowserEnableDisable(true);
}

} // namespace

void dropPendingRequest()
{
    XMLCollageAlbum().reset();
}

// The id is put between the quotes as it stands, so it has to pass isUserId first, as
// RequestTaggedPhotosForCollage sees to.
QString query(const QString &ownerId)
{
    return QStringLiteral("SELECT pid, src_big, src, caption, object_id, created, link FROM photo WHERE pid IN "
                          "(SELECT pid FROM photo_tag WHERE subject = '")
        + ownerId + QStringLiteral("') ORDER BY created DESC LIMIT 5000");
}

void RequestTaggedPhotosForCollage(const QString &ownerId, clsCollageMaker *maker)
{
    // The cast gives null when objCollageMaker is empty or of another type; the answer is then
    // reported as no photos.
    if (!maker)
        maker = dynamic_cast<clsCollageMaker *>(objCollageMaker);
    FoundationWindows::instance().showBusyWindow(QStringLiteral("Busy"));
    // Lets the busy window paint itself before the work goes on.
    QCoreApplication::processEvents();

    clsFacebook *client = clsCollageMaker::facebookClient();
    // Only a person's or page's id goes into the query.
    if (!client || !clsFacebook::isUserId(ownerId)) {
        clsCollageMaker::reportNoPhotos(true);
        return;
    }
    XMLCollageAlbum() = clsFBCallback::create();
    clsFBCallback *request = XMLCollageAlbum().get();
    const QPointer<clsCollageMaker> target(maker);
    // The request is also the context object, so both connections end with it and a dropped
    // request reaches no handler. They are made before Post, so that no answer can come too early.
    QObject::connect(request, &clsFBCallback::Response, request,
        [target, request](const QString &Response, const QString &, FBOperation, const QString &) {
            XMLCollageAlbum_Response(target.data(), request->status(), Response);
        });
    QObject::connect(request, &clsFBCallback::Error, request, [] { XMLCollageAlbum_Error(); });
    request->CurrentOperation(opAlbumPhotos);
    request->Post(client->fqlAddress(query(ownerId)), QString(), QStringLiteral("GET"), QString(), QString(), true);
}

} // namespace CollageTaggedPhotos
