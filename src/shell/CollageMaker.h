#pragma once

#include <functional>

#include <QString>
#include <QStringList>
#include <QtGlobal>

class QWidget;

// The collage maker (clsCollageMaker) as the start-up sets it up. The
// collage subsystem implements it and installs a maker; without one the
// program has no collage maker and objCollageMaker stays empty.
class CollageMaker {
public:
    virtual ~CollageMaker() = default;

    // The values for the next collage; colours are Windows colour values.
    virtual void IsUploadFacebook(bool value) = 0;
    virtual void IsSetWallpaper(bool value) = 0;
    virtual void IsSaveToDesktop(bool value) = 0;
    virtual void Caption(const QString &value) = 0;
    virtual void TextColor(qint32 value) = 0;
    virtual void CanvasColor(qint32 value) = 0;
    virtual void PhotoBackColor(qint32 value) = 0;
    virtual void BorderColor(qint32 value) = 0;

    // The roads that start a collage. By default they do nothing, so that a
    // stand-in need not offer them.
    // The window that owns the collage's dialogs and is enabled again afterwards.
    virtual void ParentForm(QWidget *form) { (void)form; }
    // Writing the album id asks for the album's photos and makes a collage of them.
    virtual void AlbumId(const QString &albumId) { (void)albumId; }
    // A collage of picture files on a local drive, in the order given.
    virtual void MakeCollageForLocalPhotos(const QStringList &arrPhotoPaths) { (void)arrPhotoPaths; }

    // The maker keeps what it makes for the run.
    using Factory = std::function<CollageMaker *()>;
    static void install(Factory factory);
    // A new collage maker, or nullptr when no maker is installed.
    static CollageMaker *create();
};

// The one collage maker for the whole run, made by the start-up.
inline CollageMaker *objCollageMaker = nullptr;
