#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace testsupport {

// The signed-in account of the fake Facebook.
struct FacebookAccount {
    QString id;
    QString name;
    QString token;

    // The account every fake server starts with; its token is the demo token.
    static FacebookAccount demo();
    // A second account, for signing in as somebody else.
    static FacebookAccount other();
};

// What the generated data set holds. Every list is made from `seed` alone,
// so two data sets with the same options are the same, row for row.
struct FacebookDataSetOptions {
    int friends = 1000;
    int pages = 200;
    int albums = 5000; // spread over the friends and pages
    int ownAlbums = 8; // the signed-in user's own albums
    int minPhotos = 1;
    int maxPhotos = 500;
    bool emptyAlbum = false; // the newest album of friends and pages has no photo
    quint32 seed = 20120611;

    // 1,000 friends, 200 liked pages, 5,000 albums of 1 to 500 photos.
    static FacebookDataSetOptions full();
    // 3 friends, 2 pages, 10 albums of 1 to 60 photos, 4 own albums.
    static FacebookDataSetOptions small();
};

// A friend, a liked page or the signed-in user.
struct FacebookProfile {
    QString id;
    QString name;
    QString firstName; // people only
    QString lastName; // people only
    bool isPage = false;
    QString sex; // "female" or "male", people only
    QString username;
    QString category; // pages only
    int fans = 0; // pages only
};

struct FacebookAlbum {
    int index = 0; // position in FacebookDataSet::albums()
    QString aid;
    QString objectId;
    QString owner;
    QString name;
    QString description;
    QString location;
    QString link;
    QString type; // "normal", "profile", "wall", "mobile", "app"
    qint64 created = 0;
    qint64 modified = 0;
    int photoCount = 0;
    bool canUpload = false;
    QString coverPid; // "0" when the album has no photo
    QString coverObjectId; // "0" when the album has no photo
};

struct FacebookPhoto {
    QString pid;
    QString aid;
    QString objectId;
    QString albumObjectId;
    QString owner;
    QString caption;
    QString link;
    QString srcBig; // full size, 60 to 250 KB
    QString src; // 130 pixels wide
    QString srcSmall; // 75 pixels wide
    int bigWidth = 0;
    int bigHeight = 0;
    int width = 0; // of src
    int height = 0;
    int smallWidth = 0;
    int smallHeight = 0;
    qint64 created = 0;
    int position = 0; // 1-based place in the album
    int variant = 0; // which of the generated pictures its addresses serve
};

// A photo uploaded through the fake Graph, kept so that it shows in its album.
struct FacebookAddedPhoto {
    QString caption;
    qint64 created = 0;
};

// The generated world of the fake Facebook: the signed-in user, friends,
// liked pages, albums and, made on demand from the seed, each album's photos
// and the photos each person is tagged in. Not thread-safe: FacebookService
// guards it.
class FacebookDataSet {
public:
    FacebookDataSet(
        const FacebookDataSetOptions &options, const FacebookAccount &account, const QString &baseUrl);

    const FacebookDataSetOptions &options() const { return m_options; }
    const FacebookAccount &account() const { return m_account; }
    // The fake server's address, which the photo and page addresses start with.
    const QString &baseUrl() const { return m_baseUrl; }
    const FacebookProfile &me() const { return m_me; }
    const QList<FacebookProfile> &friends() const { return m_friends; }
    const QList<FacebookProfile> &pages() const { return m_pages; }
    // The signed-in user, a friend or a page.
    const FacebookProfile *profile(const QString &id) const;

    // Every album in the order made: friends' and pages' albums, the user's
    // own, then the albums created through the Graph.
    const QList<FacebookAlbum> &albums() const { return m_albums; }
    // Indexes into albums(), newest change first (ties: lower index first).
    const QList<int> &albumsByModified() const;
    const FacebookAlbum *albumByAid(const QString &aid) const;
    const FacebookAlbum *albumByObjectId(const QString &objectId) const;
    // The owner's albums, newest change first.
    QList<const FacebookAlbum *> albumsOf(const QString &owner) const;
    // The album that has no photo when the options ask for one; empty otherwise.
    QString emptyAlbumAid() const { return m_emptyAlbumAid; }

    // The album's photos in album order (position 1 first).
    QList<FacebookPhoto> photosOf(const FacebookAlbum &album) const;
    std::optional<FacebookPhoto> photoByPid(const QString &pid) const;
    std::optional<FacebookPhoto> photoByObjectId(const QString &objectId) const;
    // The photos the person is tagged in, in no particular order.
    QList<FacebookPhoto> taggedPhotos(const QString &subject) const;
    // The people tagged in the photo.
    QStringList tagsOf(const QString &pid) const;

    // Adds an album of the signed-in user that accepts uploads.
    const FacebookAlbum &addAlbum(const QString &name, const QString &description, qint64 now,
        const QString &type = QStringLiteral("normal"));
    // Adds an uploaded photo at the end of the album; nullopt when the album is full.
    std::optional<FacebookPhoto> addPhoto(int albumIndex, const QString &caption, qint64 now);

    // Which data set this is, unique in the process, and how often it has
    // changed: what is worked out from it holds while both stay the same.
    quint64 serial() const { return m_serial; }
    quint64 revision() const { return m_revision; }

    // The size of the generated picture that the variant stands for.
    static void pictureSize(int variant, char kind, int *width, int *height);
    static int pictureVariants();

private:
    void makePeople();
    void makeAlbums();
    void makeOwnAlbums();
    FacebookAlbum makeAlbum(int index, const QString &owner, const QString &name, quint32 salt) const;
    void finishAlbum(FacebookAlbum &album);
    void sortIntoOwnersAlbums(const FacebookAlbum &album);
    FacebookPhoto makePhoto(const FacebookAlbum &album, int position0) const;
    bool decodeObjectId(const QString &objectId, int *albumIndex, int *position0) const;
    int generatedPhotoCount(const FacebookAlbum &album) const;
    const QHash<QString, QStringList> &tagIndex() const;

    FacebookDataSetOptions m_options;
    FacebookAccount m_account;
    QString m_baseUrl;
    FacebookProfile m_me;
    QList<FacebookProfile> m_friends;
    QList<FacebookProfile> m_pages;
    QHash<QString, int> m_profileIndex; // id -> -1 me, 0.. friends, 100000.. pages
    QList<FacebookAlbum> m_albums;
    QHash<QString, int> m_albumByAid;
    QHash<QString, QList<int>> m_albumsByOwner;
    QHash<int, QList<FacebookAddedPhoto>> m_added;
    QString m_emptyAlbumAid;
    quint64 m_serial = 0;
    quint64 m_revision = 0;
    mutable QList<int> m_byModified;
    mutable bool m_byModifiedValid = false;
    mutable QHash<QString, QStringList> m_tagsByPid;
    mutable bool m_tagsByPidValid = false;
};

} // namespace testsupport
