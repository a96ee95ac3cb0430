#pragma once

#include <functional>

#include <QList>
#include <QString>

#include "album_browser/AlbumPage.h"

// The friends and pages grid's page, composed as text: the skeleton file,
// and per batch the rows and tiles that go into it by AlbumPage::batchScript.
namespace FriendsGridPage {

constexpr int TilesPerRow = 7;
constexpr int BatchSize = 50;

// One stored friend, page or the account itself.
struct Profile {
    QString id;
    QString name;
};

struct Look {
    QString theme; // OptionCache.sTheme, any case
    bool chessBoard = false;
    QString fontColour;
    QString chessColour1;
    QString chessColour2;
};

QString skeleton(const QString &dataPath);
// A tile's inner markup; colour empty draws a Classic tile.
QString tileHtml(const Look &look, const QString &colour, const Profile &profile, const QString &pictureAddress);
QString emptyListHtml();

// What the grid keeps between batches of one page.
struct State {
    qint32 tileCount = 0; // 0: no list showing, the next batch starts a page
    qint32 rowNumber = 0;
    int paletteIndex = 0;
    AlbumPage::Palette palette;
};

struct Result {
    AlbumPage::Batch batch;
    bool newPage = false;
    bool empty = false; // the page shows "No Friends/Pages Found"
};

// Adds the next batch (up to BatchSize tiles from profiles[next]); next
// moves past the tiles added.
Result compose(State &state, const QList<Profile> &profiles, qsizetype &next, const Look &look,
    const std::function<QString(const QString &id)> &pictureAddress);

} // namespace FriendsGridPage
