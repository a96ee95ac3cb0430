/*
 * Turns an exported page on disk into a stored album. ImportWebAlbumFile settles which path to use
 * and passes it to ValidateImportFile, which reads the text, counts the photo lines and finds a
 * free name. The database row comes before the file copy, because the row's number becomes the
 * copy's file name. A failed copy therefore has to take the row out again.
 */
#include "album_browser/WebAlbumImport.h"

#include <QDir>

#include "album_browser/WebAlbumMarkers.h"
#include "facebook/clsFacebook.h"
#include "foundation/AppState.h"
#include "foundation/FoundationWindows.h"
#include "foundation/ModalDialog.h"
#include "foundation/ShellHelpers.h"
#include "foundation/modMain.h"
#include "platform/Database.h"

namespace WebAlbumImport {

namespace {

const QString CoverOpening = QStringLiteral("<link rel=\"image_src\" href=\"");

void showErrorBox(qint32 number, const QString &description)
{
    QString title;
    FoundationWindows::instance().funcMessageDisplay(999, 0, title,
        QStringLiteral("Error %1 (%2) in procedure ValidateImportFile of User Control ctlFriendAlbum")
            .arg(number)
            .arg(description));
}

} // namespace

qint32 PhotoLineCount(const QString &page)
{
    const qsizetype start = page.indexOf(WebAlbumStartMarker);
    const qsizetype end = page.indexOf(WebAlbumEndMarker);
    if (start < 0 || end < 0)
        return -1;
    // Skips the marker and the CR LF after it: a 42-character start marker at 100 gives 144.
    // Likewise, an end marker at 200 gives 198 below, leaving out the line break before it.
    const qsizetype from = start + WebAlbumStartMarker.size() + 2;
    const qsizetype to = end - 2;
    if (to <= from)
        return 0;
    // Splitting gives one piece more than there are separators, so two lines with one CR LF
    // between them count as 2.
    return qint32(page.mid(from, to - from).split(QStringLiteral("\r\n")).size());
}

QString CoverLink(const QString &page)
{
    const qsizetype open = page.indexOf(CoverOpening);
    if (open < 0)
        return {};
    const qsizetype from = open + CoverOpening.size();
    const qsizetype close = page.indexOf(QStringLiteral("\" />"), from);
    if (close < 0)
        return {};
    // Slashes may stand escaped in the page, so a\/b is returned as a/b.
    return page.mid(from, close - from).replace(QStringLiteral("\\/"), QStringLiteral("/"));
}

qint32 ImportWebAlbumFile(const QString &path, clsFacebook &client, WebAlbumImportHost &host)
{
    QString page = path;
    const bool picked = page.isEmpty();
    if (picked) {
        page = host.pickPage(DialogTitle, DialogFilter, GetSpecialFolderPath(CSIDL_DESKTOPDIRECTORY));
        if (page.isEmpty())
            return 0;
    }
    return ValidateImportFile(page, picked, client);
}

qint32 ValidateImportFile(const QString &path, bool showNotice, clsFacebook &client)
{
    const QString text = FileToString(path);
    const qint32 count = PhotoLineCount(text);
    // A page whose markers enclose no photo line is no album to show.
    if (count <= 0) {
        QString title = strAppTitle;
        FoundationWindows::instance().funcMessageDisplay(999, 64, title, InvalidFile);
        return 0;
    }

    const QString base = JustFileNameWithoutExtn(path);
    QString name = base;
    // The plain name is tried first and the suffix is always added to base, not to the last try:
    // with "Trip" and "Trip (1)" taken, the result is "Trip (2)".
    for (int n = 1; client.GetIDofImportFileWithName(name) > 0; ++n)
        name = base + QStringLiteral(" (%1)").arg(n);

    const qint32 id = client.InsertImportedFile(name, CoverLink(text), count);
    if (id <= 0)
        return 0; // the register has shown its own error box

    const QString dataFolder = strDataPath + QStringLiteral("Data/");
    QDir().mkpath(dataFolder);
    if (!CopyFile(path, dataFolder + QString::number(id) + QStringLiteral(".html"))) {
        // Without this delete the album would stay listed with no page behind it. The IsImported
        // condition keeps the statement to imported rows.
        if (objConnection)
            objConnection->execute(QStringLiteral("DELETE FROM tblAlbums WHERE lngAlbumID = ? AND IsImported <> 0"),
                {id});
        showErrorBox(75, QStringLiteral("Path/File access error"));
        return 0;
    }

    if (showNotice) {
        SetModalDialogOpen(true);
        FoundationWindows::instance().showDoneNotice();
        SetModalDialogOpen(false);
    }
    return id;
}

} // namespace WebAlbumImport
