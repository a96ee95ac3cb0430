#pragma once

#include <QString>
#include <QtGlobal>

class clsFacebook;

// The file-open dialog of the host window, as the import asks for a page.
class WebAlbumImportHost {
public:
    virtual ~WebAlbumImportHost() = default;
    // The chosen file's path; empty when the user cancelled.
    virtual QString pickPage(const QString &title, const QString &filter, const QString &initialFolder) = 0;
};

// Takes an exported web album page back as an imported album: the page must
// carry the program's two marker lines; it is registered in tblAlbums under
// its file name (made unique among the imported albums by " (1)", " (2)", ...)
// and copied to "Data/<album number>.html" under the data root.
namespace WebAlbumImport {

inline const QString DialogTitle = QStringLiteral("Select a HTML File");
inline const QString DialogFilter = QStringLiteral("HTML File (*.htm;*.html)|*.htm;*.html");
inline const QString InvalidFile = QStringLiteral("Invalid File.");

// Imports the page at `path`, or, when it is empty, the page the user picks
// (which then ends with the "Done!" notice). The new album's number, or 0
// when nothing was imported.
qint32 ImportWebAlbumFile(const QString &path, clsFacebook &client, WebAlbumImportHost &host);

// Checks and registers the page; the album's number or 0. The copy is made
// only under the number of the row this call added; when it cannot be made
// the row is dropped again and an error box says so.
qint32 ValidateImportFile(const QString &path, bool showNotice, clsFacebook &client);

// The parts of a page the import reads: the number of photo lines between
// the marker lines (-1 when a marker is missing) and the cover link.
qint32 PhotoLineCount(const QString &page);
QString CoverLink(const QString &page);

} // namespace WebAlbumImport
