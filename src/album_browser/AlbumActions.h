#pragma once

#include <functional>

#include <QDateTime>
#include <QString>

// The roads the album browser's actions hand an album to, installed by the
// parts that build them (the download, the Kalido shows, the collage of
// tagged photos). A road that is not installed starts nothing, and the
// album browser gives its interface back at once.
namespace AlbumActions {

// DownloadAlbum(sAid, sPid): the album's photos to a folder; two equal
// arguments ask for the owner's tagged photos.
using DownloadAlbumRoad = std::function<void(const QString &sAid, const QString &sPid)>;
// ViewKalido(sAid, sPid, sGameFormat): a slideshow ("" format) or a game.
using ViewKalidoRoad = std::function<void(const QString &sAid, const QString &sPid, const QString &sGameFormat)>;
// RequestTaggedPhotosForCollage(ownerId): a collage of the owner's tagged photos.
using RequestTaggedPhotosForCollageRoad = std::function<void(const QString &ownerId)>;

// The short notice that closes itself after `seconds` (the "wait for the
// thumbnails" pop-up). Tests replace it; empty shows the real one.
using TimedNoticeRoad = std::function<void(const QString &text, const QString &title, int seconds)>;
void showTimedNotice(const QString &text, const QString &title, int seconds);

// The clock the access minutes and the access-date filters read; empty
// reads the system clock.
using ClockRoad = std::function<QDateTime()>;
QDateTime now();

// The roads in force; the program installs its own at start-up, tests
// install recorders, and install({}) empties them all.
struct Roads {
    DownloadAlbumRoad DownloadAlbum;
    ViewKalidoRoad ViewKalido;
    RequestTaggedPhotosForCollageRoad RequestTaggedPhotosForCollage;
    TimedNoticeRoad TimedNotice;
    ClockRoad Clock;
};
void install(Roads given);
const Roads &roads();

} // namespace AlbumActions
