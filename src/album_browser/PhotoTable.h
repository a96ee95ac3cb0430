#pragma once

#include <array>

#include <QList>
#include <QString>
#include <QtGlobal>

// One photo: 0 full-size URL (or local path), 1 caption ("<br/>" for line
// breaks), 2 object id, 3 created, 4 thumbnail URL, 5 selection flag, 6 page
// link. The same type as the album viewer's photo row.
using PhotoRow = std::array<QString, 7>;

// The album browser's photo table (arrPhotos) and its fillers. Every filler
// rebuilds the table from nothing. The FQL and stored-photo fillers start
// from one photo of empty texts and write the first source row over it, so
// a source without photos leaves that one empty photo: readers count the
// photos as size(), which is then 1.
namespace PhotoTable {

// An error of a filler, in the terms of the error boxes that report it.
struct Error {
    qint32 number = 0;
    QString description;
    bool isError() const { return number != 0; }
};

// Line breaks as "<br/>": CR LF first, then CR, then LF (so LF CR gives two).
QString LineBreaksAsBr(QString text);

// The number of "//photo" nodes of a whole XML answer; -1 when the text does
// not parse as XML (a cut-off answer, garbage, an HTML error page).
int CountPhotos(const QString &answer);

// The table from an FQL photo answer: one row per "//photo", captions with
// line breaks as "<br/>" and then every double quote as "&quot;".
QList<PhotoRow> DownloadPhotoXML(const QString &answer);

// The table from the stored photos (tblPhotos) of one stored album, in the
// order the database gives them; captions with line breaks as "<br/>",
// double quotes kept. A stored row with an empty (Null) text is an error.
QList<PhotoRow> FillDownloadArrFavPhoto(const QString &albumKey, Error *error = nullptr);

// The first photo of each full-size URL (compared case-sensitively), the
// empty starting photo counted as one already there.
QList<PhotoRow> RemoveDuplicatePhotos(const QList<PhotoRow> &photos);

// Reads an imported web album page (its whole text) into `table`: `count`
// photos from `first` on; with `resize` the table is first rebuilt with
// exactly `count` empty photos. Column 1 and 4 are the decoded alt and src of
// the page's element "Photo" + i, columns 0 and 6 the first and third part
// of photo line i between the two marker lines. Nothing of the page runs.
// False, with the error, when the page lacks the markers, a photo line or an
// element, or the count is 0; the table is then as far as the read got.
bool ReadImportedWebAlbum(
    QList<PhotoRow> &table, const QString &page, qint32 count, bool resize, qint32 &first, Error *error = nullptr);

// The reader's attribute values: every element of the text whose id
// attribute is given, as (tag name, attributes) with character references
// decoded. Exposed for tests of the reader.
struct Element {
    QString tag;
    QList<std::pair<QString, QString>> attributes;
    QString attribute(const QString &name) const;
};
QList<Element> ReadElements(const QString &markup);
// "&amp;", "&lt;", "&#39;", "&#x27;", ... decoded once; unknown references stay.
QString DecodeCharacterReferences(const QString &text);

} // namespace PhotoTable
