#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>


// The exported web album page (one self-contained HTML text): a header band,
// a grid of thumbnails, a column of thumbnails beside a photo viewer, a share
// icon with every photo and a footer. The photo list is also in the page's
// script between the two marker lines, which is how the program recognises
// and reads back its own pages.
//
// Everything here is a pure function of its input.
namespace WebAlbumPage {

// One photo as the export's photo table holds it.
struct Photo {
    QString fullUrl;   // column 0
    QString caption;   // column 1: HTML-ready ("<br/>" for line breaks, "&quot;" for double quotes)
    QString thumbnail; // column 4
    QString link;      // column 6: the photo's Facebook page
};

struct Input {
    QList<Photo> photos;
    // How many photos the photo pass did before it ended (all of them unless
    // the progress frame's Cancel stopped it): the photo column and the photo
    // data hold these; the grid holds every photo.
    qsizetype photosDone = -1; // -1: all

    bool IncludeCaption = true;
    bool IncludeUserProfile = true;
    bool IncludeColorTheme = true;
    bool blnChessBoard = false;
    QString sTheme;
    QStringList palette; // 14 colours

    // The header and footer after the export's defaults.
    QString StrHeaderLine1;
    QString StrHeaderLine2;
    QString strHeaderFont1;
    QString strHeaderFont2;
    QString StrHeaderAlign;
    QString StrFooterAlign;
    QString StrFooterText;
    QString headerBackColor; // "#RRGGBB"
    QString headerForeColor;
    QString footerBackColor;
    QString footerForeColor;

    // The signed-in account, for the profile picture.
    QString profileId;
    QString profilePicture;

    // Installed data and settings.
    QString styleSheet;     // LiveBase.css, one character per byte
    QString productSite;    // the product web address
    QString shareIcon;      // Facebook's share icon image
    QString facebookWeb;    // Facebook's web host on the plain scheme, no trailing "/"
};

// Items 1 to 5 of the page up to the end of resizeElementHeight.
QString BuildWebAlbumHead(const QString &coverLink, const QString &styleSheet, const QString &productSite);
// The whole page.
QString compose(const Input &input);

// HTML-ready text (a caption, a header line) as markup that shows it as
// text: "<br/>" stays a line break, "&quot;" and "&#39;" stay quotes, every
// other character is shown as itself (Escape::attribute). Quotes are written
// as `quoteEntity` ("&quot;" or "&#39;") and apostrophes as "&#39;".
// Addresses go in through Escape::urlInPage and Escape::webLink.
QString textAsMarkup(const QString &text, const QString &quoteEntity = QStringLiteral("&quot;"));

} // namespace WebAlbumPage
