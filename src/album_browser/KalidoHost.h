#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "foundation/ActivityProgress.h"

class clsFacebook;
class QWidget;
class UploadService;

// What the show packages need of the album browser (ctlFriendAlbum): its
// photo table, the open album's owner and name as text, its Dropbox client
// and (as every activity) its progress frame and busy switches. The album
// browser implements it; tests use a double.
class KalidoHost : public ActivityProgress {
public:
    virtual ~KalidoHost() = default;

    // The photo table, one PhotoRow of seven text columns per photo: column 0
    // the full-size address (or local path), column 1 the caption.
    virtual QList<QStringList> photoTable() const = 0;
    // Fills the photo table from a whole FQL photo answer with the album
    // browser's own reader, so the shows and the downloads read it alike.
    virtual void DownloadPhotoXML(const QString &answer) = 0;

    // The album the show is made of: its owner's name, its name and the owner's id, as text.
    virtual QString albumOwnerName() const = 0;
    virtual QString albumName() const = 0;
    virtual QString albumOwnerId() const = 0;
    // Whether the album page lists tagged photos (the tagged-photos cell) and
    // the owner it lists then; whether it shows online or favourite albums.
    virtual bool taggedPhotosMode() const = 0;
    virtual QString listedOwner() const = 0;
    virtual bool showsOnlineOrFavouriteAlbums() const = 0;

    // The signed-in user and the album owner as the show's creator.
    virtual QString signedInName() const = 0;
    virtual QString signedInPictureUrl() const = 0;
    virtual QString ownerPictureUrl(const QString &ownerId) const = 0;
    // The FQL query address for a query text (encoded, with the held token).
    virtual QString fqlAddress(const QString &fql) const = 0;

    // The slot the Kalido settings dialog answers into.
    virtual bool Cancel() const = 0;
    virtual void Cancel(bool value) = 0;

    // The shared Facebook client the share dialog is given; may be null.
    virtual clsFacebook *facebook() = 0;
    // The album browser's Dropbox client (oUploadService); may be null.
    virtual UploadService *uploadService() = 0;
    // Hides the Dropbox panel fraDropbox.
    virtual void hideDropboxPanel() = 0;
    // The window dialogs are centred on; may be null.
    virtual QWidget *dialogParent() = 0;
};
