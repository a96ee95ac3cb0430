#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>

namespace platform {
class HttpRequest;
}

// The collage's photo loader: fetches one photo at a time, from the web (http
// and https only) or, for a collage of the user's own photos, from a local
// file, decodes it and reports it with its natural size in HIMETRIC units, as
// the cell fitting expects. It holds at most the last photo.
//
// Every load ends, by PictureLoaded or by LoadFailed: a photo that cannot be
// fetched or does not decode whole (an error page, half a JPEG), that takes
// longer than the time limit, or a disk path where only web addresses are
// taken, fails.
class ctCollage : public QObject {
    Q_OBJECT

public:
    struct Picture {
        QImage image; // null when the photo gave no picture
        qint64 width = 0; // natural size, HIMETRIC
        qint64 height = 0;
        bool hasHandle() const { return !image.isNull(); }
    };

    static constexpr int DefaultTimeLimitMs = 30000;

    explicit ctCollage(QObject *parent = nullptr);
    ~ctCollage() override;

    int count() const { return int(m_images.size()); }
    // Removes image n (from 1); nothing when there is none.
    void remove(int n);
    // Gives up a load under way and drops every image.
    void clear();
    const Picture &picture(int n) const;

    // Starts loading the next image. A picture wider or higher than
    // decodeLimit (pixels) may be decoded smaller, keeping its shape; its
    // natural size is still the file's.
    void load(const QString &address, const QSize &decodeLimit = {});
    void setTimeLimit(int milliseconds) { m_timeLimit = milliseconds; }
    // Whether local files are read: only for the user's own photos. Photo
    // addresses from a web answer are fetched over http or https only.
    void setLocalFiles(bool allowed) { m_localFiles = allowed; }

signals:
    // The index of the image just loaded.
    void PictureLoaded(int index);
    void LoadFailed(const QString &address);

private:
    void finishWeb();
    // A photo counts only when all its bytes decode as a picture.
    void decodeWhole(QByteArray bytes, bool ownFile = false);
    void decoded(const QImage &image, const QSize &natural);
    void fail();
    static bool isWebAddress(const QString &address);

    QList<Picture> m_images;
    platform::HttpRequest *m_request = nullptr;
    QTimer m_limit;
    QString m_address;
    QSize m_decodeLimit;
    int m_timeLimit = DefaultTimeLimitMs;
    quint64 m_generation = 0;
    bool m_localFiles = false;
};

// Decodes a picture from a device, possibly smaller than its natural size.
QImage decodeCollagePicture(class QIODevice *device, const QSize &decodeLimit, QSize *natural);
