// The photo table, the album download and the import of an exported page, as
// members of the album browser: they hand the work to AlbumDownload,
// PhotoTable and WebAlbumImport, and lend them the control's state, busy
// switch and progress frame.
#include "album_browser/ctlFriendAlbumProgress.h"

#include <QFileDialog>
#include <QLabel>

#include "album_browser/AlbumDownload.h"
#include "album_browser/WebAlbumImport.h"
#include "foundation/AppState.h"
#include "foundation/ModalDialog.h"
#include "foundation/ShellHelpers.h"
#include "foundation/modMain.h"
#include "platform/controls/ctFrame.h"
#include "platform/controls/ctMeter.h"

// Lends the control to both the download and the page import. The getters read the control's
// fields at the time of the call, so a change made during the work is seen. As a QObject child it
// is deleted with the control.
class ctlFriendAlbum::DownloadHost : public QObject,
                                     public ProgressVerbs<AlbumDownloadHost>,
                                     public WebAlbumImportHost {
public:
    explicit DownloadHost(ctlFriendAlbum &control) : QObject(&control), ProgressVerbs(control) { }

    qint32 viewType() const override { return c.lngViewType; }
    QString currentOwner() const override { return c.strCurrentOwner; }
    QString actionLink() const override { return c.strActionLink; }
    QString actionId() const override { return c.strActionID; }
    clsFacebook *facebook() override { return c.m_oFacebook; }
    void CheckProgressCaption() override { c.CheckProgressCaption(); }
    QString browseForFolder(const QString &title, const QString &startFolder) override
    {
        // The host window, or the control when there is none, takes no input while the folder
        // dialog is open.
        QWidget *owner = c.m_host ? c.m_host.data() : &c;
        owner->setEnabled(false);
        const QString folder = BrowseForFolder(owner, title, startFolder);
        owner->setEnabled(true);
        return folder;
    }
    // Returns an empty string when the dialog is cancelled or nothing is selected. The unnamed
    // second argument is ignored.
    QString pickPage(const QString &title, const QString &, const QString &initialFolder) override
    {
        QFileDialog dialog(c.m_host ? c.m_host.data() : &c, title, initialFolder,
            QStringLiteral("HTML File (*.htm *.html)"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (ShowFormModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }

};

// Built on first use. The host must come first, because AlbumDownload is given a reference to it.
AlbumDownload &ctlFriendAlbum::albumDownload()
{
    if (!m_albumDownload) {
        m_downloadHost = new DownloadHost(*this);
        m_albumDownload = new AlbumDownload(*m_downloadHost, this);
    }
    return *m_albumDownload;
}

// The one photo table shared by the download and the Kalido shows. Asking for it creates the
// download object if needed, and a later fill replaces what an earlier one left.
QList<PhotoRow> &ctlFriendAlbum::arrPhotos()
{
    return albumDownload().arrPhotos;
}

void ctlFriendAlbum::DownloadPhotoXML(const QString &sXML)
{
    arrPhotos() = PhotoTable::DownloadPhotoXML(sXML);
}

void ctlFriendAlbum::FillDownloadArrFavPhoto(const QString &sAlbumKey)
{
    arrPhotos() = PhotoTable::FillDownloadArrFavPhoto(sAlbumKey);
}

// Key "12" reads Data/12.html below strDataPath. Unlike the two fillers above, this one hands the
// table over to be changed in place and reports success; lFirst is passed by reference.
bool ctlFriendAlbum::ReadImportedWebAlbum(const QString &sAlbumKey, qint32 lPhotoCount, bool blnResize, qint32 &lFirst)
{
    const QString page = FileToString(strDataPath + QStringLiteral("Data/") + sAlbumKey + QStringLiteral(".html"));
    return PhotoTable::ReadImportedWebAlbum(arrPhotos(), page, lPhotoCount, blnResize, lFirst);
}

void ctlFriendAlbum::DownloadAlbum(const QString &sAid, const QString &sPid)
{
    albumDownload().DownloadAlbum(sAid, sPid);
}

// Returns 0 without a client, before anything is created.
qint32 ctlFriendAlbum::ImportWebAlbumFile(const QString &path)
{
    clsFacebook *client = m_oFacebook;
    if (!client)
        return 0;
    // Called for its side effect: it creates m_downloadHost, which the next line dereferences.
    albumDownload();
    return WebAlbumImport::ImportWebAlbumFile(path, *client, *m_downloadHost);
}
