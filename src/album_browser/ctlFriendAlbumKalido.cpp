// The Kalido shows of the album browser: the package is made by the
// installed maker and sees the control through a small adapter (several of
// KalidoHost's names are the control's own public fields).
#include "album_browser/ctlFriendAlbumProgress.h"

#include <algorithm>

#include "album_browser/KalidoHost.h"
#include "album_browser/KalidoShows.h"
#include "album_browser/UploadService.h"
#include "foundation/AppState.h"
#include "foundation/FoundationWindows.h"
#include "platform/Database.h"
#include "foundation/WindowHelpers.h"
#include "platform/controls/ctDropMenu.h"
#include "platform/controls/ctFrame.h"
#include "platform/controls/ctMeter.h"

class ctlFriendAlbum::KalidoAdapter : public ProgressVerbs<KalidoHost> {
public:
    explicit KalidoAdapter(ctlFriendAlbum &control) : ProgressVerbs(control) { }

    QList<QStringList> photoTable() const override
    {
        QList<QStringList> rows;
        for (const PhotoRow &photo : c.arrPhotos())
            rows << QStringList(photo.begin(), photo.end());
        return rows;
    }
    void DownloadPhotoXML(const QString &answer) override { c.DownloadPhotoXML(answer); }

    // The album the show is made of is the cell of the id ViewKalido was given
    // (the tagged-photos cell: the owner id).
    QString albumOwnerName() const override { return c.cellValues(albumId).ownerName; }
    QString albumName() const override { return c.cellValues(albumId).albumName; }
    QString albumOwnerId() const override { return c.cellValues(albumId).ownerId; }
    bool taggedPhotosMode() const override { return c.blnTaggedMode; }
    QString listedOwner() const override { return c.strCurrentOwner; }
    bool showsOnlineOrFavouriteAlbums() const override { return c.lngViewType == 0 || c.lngViewType == 1; }

    QString signedInName() const override { return c.m_oFacebook ? c.m_oFacebook->GetAuthFBAccountName() : QString(); }
    QString signedInPictureUrl() const override
    {
        return c.m_oFacebook ? c.m_oFacebook->GetAuthFBOnlineImgURL() : QString();
    }
    QString ownerPictureUrl(const QString &ownerId) const override
    {
        return c.m_oFacebook ? c.m_oFacebook->GetFBAccountPhotoURL(ownerId) : QString();
    }
    QString fqlAddress(const QString &fql) const override
    {
        return c.m_oFacebook ? c.m_oFacebook->fqlAddress(fql) : QString();
    }

    bool Cancel() const override { return c.Cancel(); }
    void Cancel(bool value) override { c.Cancel(value); }

    clsFacebook *facebook() override { return c.m_oFacebook; }
    UploadService *uploadService() override { return c.uploadService(); }
    void hideDropboxPanel() override { c.fraDropbox->hide(); }
    QWidget *dialogParent() override { return c.m_host ? c.m_host.data() : c.window(); }

    QString albumId;
};

// The adapter outlives the package made for it.
struct ctlFriendAlbum::KalidoParts {
    explicit KalidoParts(ctlFriendAlbum &control) : host(control), shows(KalidoShows::make(host)) { }
    KalidoAdapter host;
    std::unique_ptr<KalidoShows> shows;
};

ctlFriendAlbum::KalidoParts &ctlFriendAlbum::kalido()
{
    if (!m_kalido)
        m_kalido = std::make_shared<KalidoParts>(*this);
    return *m_kalido;
}

void ctlFriendAlbum::connectKalido()
{
    cmdLocalPhotos.onClick(this, [this] { cmdLocalPhotos_Click(); });
    cmdUpload.onClick(this, [this] { cmdUpload_Click(); });
    connect(ctLocalDropMenu, &platform::ctDropMenu::ItemClick, this, &ctlFriendAlbum::ctLocalDropMenu_ItemClick);
}

void ctlFriendAlbum::ViewKalido(const QString &sAid, const QString &sPid, const QString &sGameFormat)
{
    KalidoParts &parts = kalido();
    if (!parts.shows) {
        // No show maker: nothing starts, and the browser is given back.
        EnableDisable(true);
        return;
    }
    parts.host.albumId = sAid;
    parts.shows->ViewKalido(sAid, sPid, sGameFormat);
}

void ctlFriendAlbum::DancePackageFromDatabase(const QString &sAlbumID)
{
    KalidoParts &parts = kalido();
    if (!parts.shows) {
        FoundationWindows::instance().closeBusyWindow();
        EnableDisable(true);
        return;
    }
    bool found = false;
    bool imported = false;
    qint32 count = 0;
    if (objConnection) {
        platform::DbError error;
        const platform::RecordSet album = objConnection->query(
            QStringLiteral("SELECT IsImported, AlbumPhoto_Count, AlbumID FROM tblAlbums WHERE lngAlbumID = ?"),
            {sAlbumID}, &error);
        found = !error.isError() && !album.eof();
        if (found) {
            imported = album.boolean(QStringLiteral("IsImported"));
            count = qint32(album.integer(QStringLiteral("AlbumPhoto_Count")));
            // The show names the album as its cell on the page does, when it is there.
            parts.host.albumId = album.text(QStringLiteral("AlbumID"));
        }
    }

    bool filled = found;
    if (found && imported) {
        qint32 first = 0;
        filled = ReadImportedWebAlbum(sAlbumID, count, true, first);
    } else if (found) {
        FillDownloadArrFavPhoto(sAlbumID);
    }
    // The fillers leave one empty photo behind when the album has none.
    const bool anyPhoto = std::any_of(
        arrPhotos().cbegin(), arrPhotos().cend(), [](const PhotoRow &photo) { return !photo[0].isEmpty(); });
    FoundationWindows::instance().closeBusyWindow();

    if (!filled || !anyPhoto) {
        // An album that is not stored, a page that no longer reads or an
        // album without photos makes no show: say so and give the browser back.
        QString title = strAppTitle;
        FoundationWindows::instance().funcMessageDisplay(602, 64, title, QString());
        EnableDisable(true);
        DisableTimer();
        return;
    }
    parts.shows->CreateKalidoPackage(QString());
}

void ctlFriendAlbum::cmdLocalPhotos_Click()
{
    FillLocalActionsMenu();
    ctLocalDropMenu->PopupMenu();
}

void ctlFriendAlbum::ctLocalDropMenu_ItemClick(int item)
{
    if (KalidoShows *shows = kalido().shows.get())
        shows->ctLocalDropMenu_ItemClick(ctLocalDropMenu->ItemText(item));
}

void ctlFriendAlbum::cmdUpload_Click()
{
    if (KalidoShows *shows = kalido().shows.get())
        shows->cmdUpload_Click();
}
