#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>
#include <QString>
#include <QStringList>

#include "support/fake_services/FacebookData.h"
#include "support/fake_services/FacebookFql.h"
#include "support/fake_services/FacebookMultipart.h"
#include "support/fake_services/FakeRequest.h"
#include "support/fake_services/FakeResponse.h"

namespace testsupport {

class FakeServer;

// How the OAuth dialog ("/dialog/oauth" on the web host) answers.
enum class FacebookSignIn {
    Grant, // 302 to redirect_uri + "#access_token=<token>&expires_in=0"
    Deny, // 302 to the login-failure page "/login_failure.html"
    Refuse, // 302 to redirect_uri + "?error_reason=user_denied&error=access_denied&error_description=..."
    Stay, // 200 with a log-in page that leads nowhere: the sign-in never completes
    Stall, // the dialog never answers (the connection stays open)
};

// One request of the FQL query method.
struct FacebookFqlRequest {
    QString query; // decoded
    QString token;
    int errorCode = 0; // of the answer; 0 when rows were answered
    int rows = 0;
};

struct FacebookFeedPost {
    QString message;
    QString link;
    QString privacy; // empty when the request had no privacy key
    bool hasPrivacy = false;
    QString token;
    int status = 0; // what the service answered
};

struct FacebookCreatedAlbum {
    QString name;
    QString objectId; // the "id" answered; empty when refused
    QString aid;
    QString token;
    int status = 0;
};

// One photo upload (POST "<album object id>/photos" or "me/photos").
struct FacebookUpload {
    QString target; // the path's first segment: "me" or an album's object id
    QString albumObjectId; // the album it went into; empty when refused
    QString photoObjectId; // the "id" answered; empty when refused
    QByteArray fileName; // as sent in the file part
    QByteArray contentType; // the file part's Content-Type
    QByteArray bytes; // the file part's bytes, as received
    QString message; // the message part read as UTF-8
    QByteArray privacy; // the privacy part as sent
    QByteArray token; // the access_token part (or query key)
    FacebookMultipart body; // every part as parsed; body.ok false when it could not be read
    QByteArray contentTypeHeader; // of the request
    int status = 0;
};

struct FacebookSignInRequest {
    QString clientId;
    QString redirectUri;
    QString scope;
    QString responseType;
    QString display;
};

// The fake Facebook: the FQL query method, the Graph paths, the pictures and
// photos, and the sign-in pages, all on the one fake server (the tests point
// the Graph, API and web hosts at it). One service belongs to each FakeServer
// and is made when the server starts; reach it with facebook(server).
//
// Every member may be called from any thread; the handlers run on the
// server's thread.
class FacebookService {
public:
    explicit FacebookService(FakeServer &server);

    // ---- The data set -------------------------------------------------
    // Which data set is served; it is made afresh on first use after the
    // call (records and switches stay). The full data set is the default.
    void useDataSet(const FacebookDataSetOptions &options);
    void useSmallDataSet() { useDataSet(FacebookDataSetOptions::small()); }
    FacebookDataSetOptions dataSetOptions() const;
    // Runs `read` on the data set, under the service's lock (handlers wait meanwhile).
    void readData(const std::function<void(const FacebookDataSet &)> &read) const;
    FacebookProfile me() const;
    QList<FacebookProfile> friends() const;
    QList<FacebookProfile> pages() const;
    // Every album, newest change first (the order the album lists answer in).
    QList<FacebookAlbum> albums() const;
    // The owner's albums, newest change first.
    QList<FacebookAlbum> albumsOf(const QString &owner) const;
    std::optional<FacebookAlbum> album(const QString &aid) const;
    std::optional<FacebookAlbum> albumByObjectId(const QString &objectId) const;
    // The album's photos in album order; empty for an unknown album.
    QList<FacebookPhoto> photosOf(const QString &aid) const;
    std::optional<FacebookPhoto> photo(const QString &objectId) const;
    QList<FacebookPhoto> taggedPhotos(const QString &subject) const;
    // The album without photos (FacebookDataSetOptions::emptyAlbum); empty when none.
    QString emptyAlbumId() const;

    // ---- Account and token ----------------------------------------------
    FacebookAccount account() const;
    // The token the service accepts now.
    QString token() const;
    // The demo account's token, which every fake server accepts until told otherwise.
    static QString demoToken();
    // Signs a different account in: the service answers for it from now on
    // (the data set is made afresh for it) and the previous token stops working.
    void setAccount(const FacebookAccount &account);
    void useOtherAccount() { setAccount(FacebookAccount::other()); }
    // The user took the application's rights back: the token stops working
    // until the user signs in again through the dialog.
    void revokeToken();
    bool isTokenRevoked() const;
    // Rights the user did not grant: the permissions table answers 0 for
    // them, and publishing (feed, upload, album creation) needs publish_stream.
    void setRefusedRights(const QStringList &rights);
    void refuseRights()
    {
        setRefusedRights({QStringLiteral("publish_stream"), QStringLiteral("read_stream")});
    }
    // The rights answered 1: those the last sign-in asked for (its scope) or,
    // before any sign-in, the program's scope with offline_access; less the refused ones.
    QSet<QString> grantedRights() const;
    // False: the signed-in user has no profile picture (pic_square and the others are empty).
    void setProfilePictures(bool present);

    // ---- Switches ----------------------------------------------------------
    // Every FQL query on `table` (all queries when empty) answers an
    // error_response with `code` (18: resource limits, 1: unknown error, ...).
    void setFqlError(int code, const QString &table = {});
    void clearFqlError();
    void setSignInMode(FacebookSignIn mode);

    // ---- What it received ----------------------------------------------
    QList<FacebookFqlRequest> fqlRequests() const;
    QStringList fqlQueries() const;
    // Queries it could not read or answer (errors 601, 602 and 604).
    QStringList unansweredQueries() const;
    QList<FacebookFeedPost> feedPosts() const;
    QList<FacebookCreatedAlbum> createdAlbums() const;
    QList<FacebookUpload> uploads() const;
    // The tokens whose permissions were revoked through DELETE me/permissions.
    QStringList revocations() const;
    QList<FacebookSignInRequest> signInRequests() const;
    void clearRecords();

    // The query method's answer to `query` with the current data and
    // switches, as for a request with the valid token; not recorded.
    FacebookFqlAnswer runFql(const QString &query);

    // ---- Handlers (registered by the service's routes) -------------------
    FakeResponse handleFql(const FakeRequest &request);
    FakeResponse handleMe(const FakeRequest &request);
    FakeResponse handleGraph(const FakeRequest &request);
    FakeResponse handleDialog(const FakeRequest &request);

    // The Graph's JSON error.
    static QByteArray graphError(const QString &message, const QString &type, int code);
    // The name of the album that uploads to "me/photos" go into.
    static QString applicationAlbumName();

private:
    enum class TokenState { Missing, Valid, Unknown, Revoked };

    FacebookDataSet &dataLocked() const;
    TokenState tokenStateLocked(const QString &token) const;
    QSet<QString> grantedRightsLocked() const;
    FakeResponse graphTokenError(TokenState state) const;
    FacebookFqlAnswer fqlLocked(const QString &query);
    FakeResponse answerFeed(const FakeRequest &request);
    FakeResponse answerAlbumCreation(const FakeRequest &request);
    FakeResponse answerUpload(const FakeRequest &request, const QString &target);
    FakeResponse answerPicture(const FakeRequest &request, const QString &id);
    FakeResponse answerCdn(const QString &path);
    FakeResponse answerPermissions(const FakeRequest &request);
    FakeResponse answerPage(const FakeRequest &request);

    FakeServer *m_server;
    QString m_baseUrl;
    mutable QMutex m_mutex;
    FacebookDataSetOptions m_options;
    FacebookAccount m_account;
    mutable std::unique_ptr<FacebookDataSet> m_data;
    QStringList m_retiredTokens;
    bool m_revoked = false;
    QStringList m_refusedRights;
    std::optional<QStringList> m_signInScope;
    bool m_profilePictures = true;
    std::optional<QPair<int, QString>> m_fqlError;
    FacebookSignIn m_signIn = FacebookSignIn::Grant;
    QRandomGenerator m_random;
    int m_serial = 0;

    QList<FacebookFqlRequest> m_fqlRequests;
    QList<FacebookFeedPost> m_feedPosts;
    QList<FacebookCreatedAlbum> m_createdAlbums;
    QList<FacebookUpload> m_uploads;
    QStringList m_revocations;
    QList<FacebookSignInRequest> m_signIns;
};

// The fake Facebook of a fake server.
FacebookService &facebook(FakeServer &server);
// The same, shared; made when it does not exist yet (the routes keep it alive).
std::shared_ptr<FacebookService> facebookServiceOf(FakeServer &server);

} // namespace testsupport
