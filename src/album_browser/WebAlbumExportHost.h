#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "foundation/ActivityProgress.h"

class clsFacebook;
class QWidget;
class UploadService;

// What the web album page export needs of the album browser control
// (ctlFriendAlbum) it runs in: the clicked album, the Dropbox strip, the
// control's own writers and (as every activity) the busy switches and the
// progress frame. The album browser implements it; tests use a double.
class WebAlbumExportHost : public ActivityProgress {
public:
    virtual ~WebAlbumExportHost() = default;

    // 0 the online album list, 1 the favourite albums; the export asks
    // Facebook only in these two views.
    virtual qint32 lngViewType() const = 0;
    // The clicked album's id and the first argument of its command; equal for
    // the tagged-photos cell of one owner.
    virtual QString strActionID() const = 0;
    virtual QString strActionLink() const = 0;
    // "Friends", "Pages" or one owner's Facebook id.
    virtual QString strCurrentOwner() const = 0;
    // The shared Facebook client; may be null before the host has one.
    virtual clsFacebook *oFacebook() = 0;
    // The control's widget: the owner of the export's dialogs.
    virtual QWidget *widget() = 0;

    // Loads the album page's photo palette: its 14 colours as the album page
    // holds them (any CSS colour, rgb() included), the chess-board pair
    // alternating when that option is on.
    virtual QStringList ApplyAlbumTheme() = 0;

    // The control's Dropbox client (oUploadService); null when none could be made.
    virtual UploadService *oUploadService() = 0;
    // The Dropbox strip fraDropbox: shown with its label lblDropboxStatus
    // holding the text, and hidden.
    virtual void showDropboxStatus(const QString &status) = 0;
    virtual void hideDropboxStatus() = 0;

    // Registers an exported page as an imported album: the album's number, 0
    // when nothing was registered. Until the import exists nothing is.
    virtual qint32 ImportWebAlbumFile(const QString &path)
    {
        Q_UNUSED(path);
        return 0;
    }
};
