/*
 * Tests the fake Facebook service with the requests the program sends, mostly over HTTP and
 * through runFql() where many queries are needed. The FakeFacebook fixture loads the small data
 * set; fqlRows() encodes a query, fetches it with the current token and hands the XML to
 * readFql(), whose rows are compared with the service's own lists such as albums() and photosOf().
 * Two parameterised suites run a table of queries and a table of token-guarded requests through
 * one test body each. The service records what it receives and has switches for errors, rights and
 * sign-in, so later steps of a test build on the state left by earlier ones.
 */
#include "support/fake_services/FacebookPictures.h"
#include "support/fake_services/FacebookService.h"
#include "support/fake_services/FakeServicesTest.h"
#include "support/fake_services/Fetch.h"

#include <functional>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QTimer>
#include <QUrl>
#include <QXmlStreamReader>

using testsupport::FacebookAlbum;
using testsupport::FacebookDataSetOptions;
using testsupport::FacebookPhoto;
using testsupport::FacebookPictures;
using testsupport::FacebookService;
using testsupport::FacebookSignIn;
using testsupport::FakeServer;
using testsupport::fetch;
using testsupport::HttpAnswer;

namespace {

// Characters such as &, # and + are escaped too, so a value cannot end its own parameter. The
// result is plain ASCII, which makes the Latin-1 conversion lossless.
QString encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// An FQL answer read the way the program reads it: rows of named columns.
struct FqlXml {
    bool wellFormed = false;
    QString root;
    QString rowElement;
    // Pairs instead of a map, so that the order of the columns and a repeated column stay visible
    // to the tests.
    QList<QList<QPair<QString, QString>>> rows;
    // Stays 0 when the answer holds no error_code element.
    int errorCode = 0;

    // A row beyond the end reads as an empty row, so a missing row and a missing column both give
    // the marker text. That keeps them apart from a column that is present but empty.
    QString value(int row, const QString &column) const
    {
        for (const auto &[name, text] : rows.value(row)) {
            if (name == column)
                return text;
        }
        return QStringLiteral("<absent>");
    }
    // Gives one entry for each row, with the marker where the column is missing, so the length of
    // the list always equals the number of rows.
    QStringList column(const QString &name) const
    {
        QStringList values;
        for (int row = 0; row < rows.size(); ++row)
            values.append(value(row, name));
        return values;
    }
};

// Places are told by depth: 1 is the root, 2 a row or a field of an error answer, 3 a column. An
// fql_query_response holding an album element with an aid of 7 gives rowElement album and one row
// with the pair aid, 7.
FqlXml readFql(const QByteArray &xml)
{
    FqlXml out;
    QXmlStreamReader reader(xml);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QString name = reader.name().toString();
            if (depth == 1) {
                out.root = name;
            } else if (depth == 2 && out.root == QLatin1String("fql_query_response")) {
                // Overwritten by each row, so the name of the last row element is the one kept.
                out.rowElement = name;
                out.rows.append(QList<QPair<QString, QString>>());
            } else if (depth == 2 && name == QLatin1String("error_code")) {
                out.errorCode = reader.readElementText().toInt();
                // readElementText() has already consumed the end tag, so the EndElement branch
                // will not see it and the depth has to be taken back here.
                --depth;
            } else if (depth == 3 && out.root == QLatin1String("fql_query_response")) {
                // By default readElementText() raises an error on a child element, so a caption
                // whose markup was not escaped ends with wellFormed false.
                out.rows.last().append({name, reader.readElementText()});
                // Without this step the second column of a row would count as depth 4 and be
                // dropped.
                --depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    // An error also ends the loop, and the rows read before it stay in the result, so wellFormed
    // has to be checked before they are relied on.
    out.wellFormed = !reader.hasError();
    return out;
}

// Expects a query that begins with the seven characters of "select ". For "select uid,  name FROM
// user" the first " from " is at 17, so the ten characters from 7 on are split and trimmed into
// uid and name. Subqueries come later in the text and do not disturb the first match.
QStringList selectedColumns(const QString &query)
{
    const qsizetype from = query.indexOf(QLatin1String(" from "), 0, Qt::CaseInsensitive);
    QStringList columns = query.mid(7, from - 7).split(QLatin1Char(','));
    for (QString &column : columns)
        column = column.trimmed().toLower();
    return columns;
}

// The upload test needs bytes that really decode, because the service answers 400 to a file that
// is not an image.
QByteArray smallJpeg()
{
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// The upload body of the program: fixed boundary, CR LF line ends, the file
// part with a file name and no field name, no line end after the last delimiter.
QByteArray uploadBody(const QByteArray &token, const QByteArray &privacy, const QByteArray &message,
    const QByteArray &fileName, const QByteArray &type, const QByteArray &file)
{
    // Two hyphens followed by the boundary that UploadType announces; the two texts have to be
    // changed together.
    const QByteArray delimiter = "--AMMTuKU7d44e178b0434";
    QByteArray body;
    body += delimiter + "\r\nContent-Disposition: form-data; name=\"access_token\"\r\n\r\n" + token + "\r\n";
    body += delimiter + "\r\nContent-Disposition: form-data; name=\"privacy\"\r\n\r\n" + privacy + "\r\n";
    body += delimiter + "\r\nContent-Disposition: form-data; name=\"message\"\r\n\r\n" + message + "\r\n";
    // The part carries only a file name. The upload test later expects the field name to arrive
    // empty.
    body += delimiter + "\r\nContent-Disposition: form-data; filename=\"" + fileName
        + "\"\r\nContent-Transfer-Encoding: binary\r\nContent-Type: image/" + type + "\r\n\r\n" + file
        + "\r\n";
    // The two closing hyphens are the last bytes of the body, so cutting two bytes off leaves it
    // without its end mark. The upload test uses that.
    body += delimiter + "--";
    return body;
}

const QByteArray UploadType = "multipart/form-data; boundary=AMMTuKU7d44e178b0434";

// The sign-in address of the program, unencoded as it sends it.
QString dialogUrl(const FakeServer &server)
{
    // The redirect address lies on the fake server itself, so following it never leaves the
    // machine's own test server.
    return server.url(
        QStringLiteral("/dialog/oauth?client_id=000000000000000&redirect_uri=%1/connect/"
                       "login_success.html&scope=user_likes,friends_likes,user_photos,friends_photos,"
                       "user_status,friends_status,user_videos,friends_videos,read_stream,"
                       "publish_stream&response_type=token&display=popup")
            .arg(server.baseUrl()));
}

// The dialog's first answer, redirects not followed.
struct Redirect {
    // Stays 0 when no answer arrives in time; the test of the stalled dialog looks for exactly
    // that.
    int status = 0;
    QString location;
    QByteArray body;
};

Redirect openDialog(const QString &url, int timeoutMs = 3000)
{
    QNetworkAccessManager manager;
    QNetworkRequest request {QUrl(url)};
    // Qt 6 follows redirects by default, and the Location header under test would then be lost.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The answer and the timer end the same loop, so isFinished() below has to tell which of them
    // came first.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    Redirect result;
    if (reply->isFinished()) {
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.location = QString::fromUtf8(reply->rawHeader("Location"));
        result.body = reply->readAll();
    }
    // After a timeout the request is still running, so it is aborted before the reply is deleted.
    // The delete comes ahead of the manager's own end, which would otherwise take the reply with
    // it.
    reply->abort();
    delete reply;
    return result;
}

class FakeFacebook : public testsupport::FakeServicesTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first; the small data set then takes the place of whatever the
        // service held.
        FakeServicesTest::SetUp();
        fb.useSmallDataSet();
    }

    HttpAnswer fql(const QString &query, const QString &token)
    {
        // The two-argument arg() fills both places in one pass. Filling them one after the other
        // would search the encoded query again, where sequences such as %20 look like place
        // markers.
        return fetch(QStringLiteral("GET"),
            server.url(QStringLiteral("/method/fql.query?query=%1&access_token=%2")
                           .arg(encoded(query), encoded(token))));
    }
    // The token is read at each call, so after a revocation or a change of account the query goes
    // out with whatever token() returns by then.
    FqlXml fqlRows(const QString &query) { return readFql(fql(query, fb.token()).body); }

    // Bound while the fixture is being constructed, before SetUp(); server belongs to the base
    // class and therefore exists already.
    FacebookService &fb = testsupport::facebook(server);
};

// ---- The queries the program sends --------------------------------------------

struct Ids {
    // Ids are picked from the data set at run time and used both in the query texts and in the
    // expected lists.
    QString me;
    QString friendId;
    QString pageId;
    QString aid;
    QString taggedFriend;
};

// The query text and the expected keys are functions because the table is built before any data
// set exists; both are called inside the test with the ids chosen there.
struct ProgramQuery {
    const char *name;
    std::function<QString(const Ids &)> text;
    const char *element;
    const char *key; // the column that tells rows apart
    std::function<QStringList(const FacebookService &, const Ids &)> expected; // keys, in order
    // Set for a query ordered by rand(), where only the set of keys can be compared.
    bool anyOrder = false;
};

// The result keeps the order of fb.albums(). Since it is compared with queries ordered by modified
// desc, albums() has to list the latest change first. The limit plays the part of the query's
// LIMIT.
QStringList aidsWhere(
    const FacebookService &fb, const std::function<bool(const FacebookAlbum &)> &keep, int limit)
{
    QStringList aids;
    for (const FacebookAlbum &album : fb.albums()) {
        if (keep(album) && aids.size() < limit)
            aids.append(album.aid);
    }
    return aids;
}

QSet<QString> idsOf(const QList<testsupport::FacebookProfile> &profiles)
{
    QSet<QString> ids;
    for (const auto &profile : profiles)
        ids.insert(profile.id);
    return ids;
}

// The list is taken by value because it is sorted here.
QStringList pids(QList<FacebookPhoto> photos, bool newestFirst)
{
    // std::sort keeps no order among equal times, so an exact comparison needs distinct created
    // times within the list. Without newestFirst the service's own order is expected.
    if (newestFirst)
        std::sort(
            photos.begin(), photos.end(), [](const auto &a, const auto &b) { return a.created > b.created; });
    QStringList list;
    for (const FacebookPhoto &photo : photos)
        list.append(photo.pid);
    return list;
}

// The trailing space lets a WHERE clause follow directly; the photo query below relies on the
// same.
const QString AlbumSelect = QStringLiteral("SELECT aid, owner, name, created, cover_pid, object_id, "
                                           "modified, photo_count, link,description FROM album ");
const QString PhotoSelect
    = QStringLiteral("SELECT pid, src_big, src, caption, object_id, created, link FROM photo ");

// Keywords and spacing differ between the entries, such as a double space before LIMIT or "in("
// without a space, and the service has to read them all. Evening out the texts would narrow what
// is tested. The expected lists are worked out from the data set in C++, without the query parser.
const ProgramQuery ProgramQueries[] = {
    {"FriendsAlbums",
        [](const Ids &ids) {
            // The subquery yields only followed users, so albums of followed pages must be
            // missing. A limit of 51 asks for one row more than a page of 50; the paging test
            // below shows how the extra row is used.
            return AlbumSelect
                + QStringLiteral(
                    "WHERE owner in (SELECT target_id FROM connection WHERE source_id=%1 and "
                    "is_following=1 and target_type='user') Order by modified desc LIMIT 51 OFFSET 0")
                      .arg(ids.me);
        },
        "album", "aid",
        [](const FacebookService &fb, const Ids &) {
            const QSet<QString> friends = idsOf(fb.friends());
            return aidsWhere(
                fb, [&](const FacebookAlbum &album) { return friends.contains(album.owner); }, 51);
        }},
    {"PagesAlbums",
        [](const Ids &ids) {
            return AlbumSelect
                + QStringLiteral(
                    "WHERE owner in (SELECT target_id FROM connection WHERE source_id=%1 and "
                    "is_following=1 and target_type='page') Order by modified desc LIMIT 51 OFFSET 0")
                      .arg(ids.me);
        },
        "album", "aid",
        [](const FacebookService &fb, const Ids &) {
            const QSet<QString> pages = idsOf(fb.pages());
            return aidsWhere(
                fb, [&](const FacebookAlbum &album) { return pages.contains(album.owner); }, 51);
        }},
    {"OneOwnerAlbums",
        [](const Ids &ids) {
            return AlbumSelect
                + QStringLiteral("WHERE owner in (%1) Order by modified desc LIMIT 51 OFFSET 0")
                      .arg(ids.friendId);
        },
        "album", "aid",
        [](const FacebookService &fb, const Ids &ids) {
            return aidsWhere(
                fb, [&](const FacebookAlbum &album) { return album.owner == ids.friendId; }, 51);
        }},
    {"OwnerListAlbums",
        [](const Ids &ids) {
            return AlbumSelect
                + QStringLiteral("WHERE owner in (%1,%2) Order by modified desc LIMIT 5000 OFFSET 0")
                      .arg(ids.friendId, ids.pageId);
        },
        "album", "aid",
        [](const FacebookService &fb, const Ids &ids) {
            return aidsWhere(
                fb,
                [&](const FacebookAlbum &album) {
                    return album.owner == ids.friendId || album.owner == ids.pageId;
                },
                5000);
        }},
    {"Friends",
        [](const Ids &ids) {
            // This subquery has no target_type and so yields followed pages as well. They have to
            // drop out because their ids have no row in the user table.
            return QStringLiteral(
                "select uid,  name FROM user where uid In (SELECT target_id FROM connection WHERE "
                "source_id=%1 and is_following=1) ")
                .arg(ids.me);
        },
        "user", "uid",
        [](const FacebookService &fb, const Ids &) {
            QStringList uids;
            for (const auto &person : fb.friends())
                uids.append(person.id);
            return uids;
        }},
    {"Pages",
        [](const Ids &ids) {
            return QStringLiteral(
                "select page_id,name FROM page where page_id In (SELECT target_id FROM connection "
                "WHERE source_id=%1 and is_following=1) ")
                .arg(ids.me);
        },
        "page", "page_id",
        [](const FacebookService &fb, const Ids &) {
            QStringList ids;
            for (const auto &page : fb.pages())
                ids.append(page.id);
            return ids;
        }},
    {"AlbumPhotosNewestFirst",
        [](const Ids &ids) {
            return PhotoSelect
                + QStringLiteral("WHERE aid='%1' order by created desc LIMIT 5000").arg(ids.aid);
        },
        "photo", "pid",
        [](const FacebookService &fb, const Ids &ids) { return pids(fb.photosOf(ids.aid), true); }},
    {"AlbumPhotosForDownload",
        [](const Ids &ids) { return PhotoSelect + QStringLiteral("WHERE aid='%1' LIMIT 5000").arg(ids.aid); },
        "photo", "pid",
        [](const FacebookService &fb, const Ids &ids) { return pids(fb.photosOf(ids.aid), false); }},
    {"AlbumPhotosForExport",
        [](const Ids &ids) {
            return PhotoSelect + QStringLiteral("WHERE aid='%1'  LIMIT 5000").arg(ids.aid);
        },
        "photo", "pid",
        [](const FacebookService &fb, const Ids &ids) { return pids(fb.photosOf(ids.aid), false); }},
    {"AlbumPhotosForShow",
        [](const Ids &ids) {
            // A random order cannot be predicted, which is why this entry ends with anyOrder set
            // and both lists are sorted before they are compared.
            return PhotoSelect + QStringLiteral("WHERE aid='%1' order by rand()  LIMIT 5000").arg(ids.aid);
        },
        "photo", "pid",
        [](const FacebookService &fb, const Ids &ids) { return pids(fb.photosOf(ids.aid), false); }, true},
    {"TaggedPhotosForDownload",
        [](const Ids &ids) {
            // The photos are chosen by the person tagged in them, whatever album they belong to,
            // so the expected list comes from taggedPhotos() and not from an album.
            return PhotoSelect
                + QStringLiteral(
                    "WHERE pid in(SELECT pid FROM photo_tag WHERE subject=%1) order by created desc  "
                    "LIMIT 5000")
                      .arg(ids.taggedFriend);
        },
        "photo", "pid",
        [](const FacebookService &fb, const Ids &ids) {
            return pids(fb.taggedPhotos(ids.taggedFriend), true);
        }},
    {"TaggedPhotosForShow",
        [](const Ids &ids) {
            return PhotoSelect
                + QStringLiteral(
                    "WHERE pid in(SELECT pid FROM photo_tag WHERE subject=%1) order by created desc "
                    "LIMIT 5000")
                      .arg(ids.taggedFriend);
        },
        "photo", "pid",
        [](const FacebookService &fb, const Ids &ids) {
            return pids(fb.taggedPhotos(ids.taggedFriend), true);
        }},
    {"AlbumDetails",
        [](const Ids &ids) {
            // The query does not select aid, so object_id has to tell the row apart. The lookup is
            // dereferenced at once, which works because the test has already made sure that
            // ids.aid names an album.
            return QStringLiteral("SELECT owner, name, created, object_id FROM album WHERE aid='%1'")
                .arg(ids.aid);
        },
        "album", "object_id",
        [](const FacebookService &fb, const Ids &ids) { return QStringList {fb.album(ids.aid)->objectId}; }},
    {"Permissions",
        [](const Ids &) {
            // The query names no user; me() has to be resolved from the token. The key column
            // holds the granted right, so the expected 1 is a value and not an id.
            return QStringLiteral(
                "select publish_stream,offline_access,read_stream from permissions where uid = me()");
        },
        "permissions", "publish_stream",
        [](const FacebookService &, const Ids &) { return QStringList {"1"}; }},
    {"OwnProfile",
        [](const Ids &ids) {
            // Only uid is compared by value, but the column check of the test still asks for each
            // name in this list in the same order. A column with nothing in it must therefore be
            // present in the row.
            return QStringLiteral(
                "select uid, first_name, last_name, name, pic_square, pic_big, affiliations, "
                "timezone, birthday_date, sex, relationship_status,hometown_location, "
                "current_location, activities, interests, music, tv, movies, books,quotes,about_me, "
                "hs_info, education_history, work_history, family, website, email FROM user where "
                "uid=%1")
                .arg(ids.me);
        },
        "user", "uid", [](const FacebookService &, const Ids &ids) { return QStringList {ids.me}; }},
    {"UploadAlbums",
        [](const Ids &) {
            return QStringLiteral(
                "SELECT aid, name, object_id,can_upload FROM album where owner=me() and can_upload=1");
        },
        "album", "aid",
        [](const FacebookService &fb, const Ids &ids) {
            // The query sets no limit, so 5000 only has to exceed the number of the user's own
            // albums.
            return aidsWhere(
                fb, [&](const FacebookAlbum &album) { return album.owner == ids.me && album.canUpload; },
                5000);
        }},
};

class FakeFacebookQueries : public FakeFacebook, public ::testing::WithParamInterface<ProgramQuery> { };

// Each entry of the table runs as a test of its own with a fresh service, which is why the records
// at the end can be compared with a single query.
TEST_P(FakeFacebookQueries, AnswerTheRowsAndColumnsAsked)
{
    const ProgramQuery &sent = GetParam();
    Ids ids;
    ids.me = fb.me().id;
    ids.friendId = fb.friends().at(0).id;
    ids.pageId = fb.pages().at(0).id;
    // The last album with more than one photo wins, while the loop below keeps the first matching
    // friend. Two photos or more are needed, as a single row could not show a wrong order.
    for (const FacebookAlbum &album : fb.albumsOf(ids.friendId)) {
        if (album.photoCount > 1)
            ids.aid = album.aid;
    }
    for (const auto &person : fb.friends()) {
        if (ids.taggedFriend.isEmpty() && fb.taggedPhotos(person.id).size() > 1)
            ids.taggedFriend = person.id;
    }
    ASSERT_FALSE(ids.aid.isEmpty());
    ASSERT_FALSE(ids.taggedFriend.isEmpty());

    const QString query = sent.text(ids);
    const FqlXml answer = fqlRows(query);
    ASSERT_TRUE(answer.wellFormed);
    ASSERT_EQ(answer.root, QStringLiteral("fql_query_response")) << query.toStdString();
    QStringList expected = sent.expected(fb, ids);
    // An empty expected list would match an empty answer and prove nothing.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(answer.rowElement, QLatin1String(sent.element));
    QStringList keys = answer.column(QLatin1String(sent.key));
    if (sent.anyOrder) {
        keys.sort();
        expected.sort();
    }
    EXPECT_EQ(keys, expected);
    const QStringList columns = selectedColumns(query);
    for (const auto &row : answer.rows) {
        QStringList names;
        for (const auto &[name, text] : row)
            names.append(name);
        // Compares names and order together, so a missing, extra or swapped column fails on the
        // first row that shows it.
        ASSERT_EQ(names, columns);
    }
    EXPECT_TRUE(fb.unansweredQueries().isEmpty());
    // The recorded text has to equal the sent one character for character, double spaces included.
    // Any further query added to this test would break the comparison.
    EXPECT_EQ(fb.fqlQueries(), QStringList {query});
}

// The entry's name becomes part of the test name, so it has to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Program, FakeFacebookQueries, ::testing::ValuesIn(ProgramQueries),
    [](const auto &info) { return info.param.name; });

TEST_F(FakeFacebook, PhotoRowsCarryTheDataSetsTextsThroughXmlUnchanged)
{
    // Captions hold CR LF, lone CR and LF, quotes, markup, ampersands and emoji.
    QList<FacebookPhoto> photos;
    for (const FacebookAlbum &album : fb.albums()) {
        const QList<FacebookPhoto> more = fb.photosOf(album.aid);
        photos += more;
        const FqlXml answer
            = fqlRows(PhotoSelect + QStringLiteral("WHERE aid='%1' LIMIT 5000").arg(album.aid));
        // Stops on a wrong count, since the loop below pairs rows and photos by index.
        ASSERT_EQ(answer.rows.size(), more.size());
        for (int i = 0; i < more.size(); ++i) {
            // An XML reader turns a literal CR LF or a lone CR into LF, so these captions survive
            // only if the service writes CR as a character reference.
            EXPECT_EQ(answer.value(i, QStringLiteral("caption")), more.at(i).caption);
            EXPECT_EQ(answer.value(i, QStringLiteral("src_big")), more.at(i).srcBig);
            EXPECT_EQ(answer.value(i, QStringLiteral("link")), more.at(i).link);
            EXPECT_EQ(answer.value(i, QStringLiteral("created")), QString::number(more.at(i).created));
        }
    }
    // Makes sure the data set really holds the awkward pieces; without them the comparisons above
    // would pass for plain texts alone.
    auto anyCaption = [&](const char *piece) {
        return std::any_of(photos.begin(), photos.end(),
            [&](const FacebookPhoto &photo) { return photo.caption.contains(QString::fromUtf8(piece)); });
    };
    for (const char *piece : {"\r\n", "\"", "<script>", "&", "我们", "даче", "🍻"})
        EXPECT_TRUE(anyCaption(piece)) << piece;

    const FqlXml names
        = fqlRows(QStringLiteral("select uid,  name FROM user where uid In (SELECT target_id FROM "
                                 "connection WHERE source_id=%1 and is_following=1) ")
                      .arg(fb.me().id));
    // The first three friends have fixed names, and the query without an order has to return them
    // in the order of the data set.
    EXPECT_EQ(names.value(0, QStringLiteral("name")), QString::fromUtf8("Zoë O'Brien"));
    EXPECT_EQ(names.value(1, QStringLiteral("name")), QString::fromUtf8("王小明"));
    EXPECT_EQ(names.value(2, QStringLiteral("name")), QString::fromUtf8("Анна \"Аня\" Петрова"));
}

TEST_F(FakeFacebook, RawQueryTextInTheAddressIsReadToo)
{
    // The query text unencoded, as the program used to send it.
    const QString query = QStringLiteral("SELECT owner, name, created, object_id FROM album WHERE aid='%1'")
                              .arg(fb.albums().first().aid);
    const HttpAnswer answer = fetch(QStringLiteral("get"),
        server.url(QStringLiteral("/method/fql.query?query=") + query + QStringLiteral("&access_token=")
            + fb.token()));
    EXPECT_EQ(readFql(answer.body).rows.size(), 1);
    // The record holds the decoded text, the same as for a query that was sent encoded.
    EXPECT_EQ(fb.fqlQueries(), QStringList {query});
}

// ---- Paging ---------------------------------------------------------------------

TEST_F(FakeFacebook, FullDataSetPagesThroughEveryFriendsAlbumOnce)
{
    // Replaces the small data set that SetUp() loaded, so ids have to be read after this line.
    fb.useDataSet(FacebookDataSetOptions::full());
    QElapsedTimer timer;
    timer.start();
    const QString me = fb.me().id;
    const QSet<QString> friends = idsOf(fb.friends());
    // The limit of a million stands for no limit; the list is what all pages together have to
    // give.
    const QStringList all = aidsWhere(
        fb, [&](const FacebookAlbum &album) { return friends.contains(album.owner); }, 1000000);
    ASSERT_GT(all.size(), 3000);

    // The browser draws 50 of each 51 and asks again from there.
    QStringList seen;
    int pages = 0;
    // Offset 0 asks for rows 0 to 50, of which 0 to 49 are kept. Row 50 only tells that more
    // follow, and it comes again as the first row of the page at offset 50.
    for (int offset = 0;; offset += 50) {
        const QString query = AlbumSelect
            + QStringLiteral(
                "WHERE owner in (SELECT target_id FROM connection WHERE source_id=%1 and is_following=1 "
                "and target_type='user') Order by modified desc LIMIT 51 OFFSET %2")
                  .arg(me)
                  .arg(offset);
        // Only the first page travels over HTTP; the others call the service directly and save a
        // round trip each.
        const FqlXml answer = readFql(pages == 0 ? fql(query, fb.token()).body : fb.runFql(query).xml);
        ++pages;
        const QStringList aids = answer.column(QStringLiteral("aid"));
        seen += aids.mid(0, 50);
        // Fewer than 51 rows mean that nothing follows, so this page is kept whole. With exactly
        // 100 albums the page at offset 50 returns 50 rows and ends the loop, without an empty
        // page after it.
        if (aids.size() < 51) {
            EXPECT_EQ(aids, all.mid(offset));
            break;
        }
        ASSERT_EQ(aids.last(), all.at(offset + 50));
    }
    EXPECT_EQ(seen, all);
    // Rounds up: 120 albums give pages at offsets 0, 50 and 100, and (120 + 49) / 50 is 3.
    EXPECT_EQ(pages, (all.size() + 49) / 50);
    // The limit in milliseconds covers the whole walk, so a query whose cost grows badly with the
    // number of albums shows up here.
    EXPECT_LT(timer.elapsed(), 30000);

    // A list of owners: 5000 rows from the offset, the next list 4999 further.
    QStringList owners;
    for (int i = 0; i < 400; ++i)
        owners.append(fb.friends().at(i).id);
    // Only the first marker is filled here; the second stays in the text and takes the offset in
    // the two calls below.
    const QString listQuery = AlbumSelect
        + QStringLiteral("WHERE owner in (%1) Order by modified desc LIMIT 5000 OFFSET %2")
              .arg(owners.join(','));
    const QSet<QString> chosen(owners.begin(), owners.end());
    const QStringList listed = aidsWhere(
        fb, [&](const FacebookAlbum &album) { return chosen.contains(album.owner); }, 1000000);
    ASSERT_GT(listed.size(), 100);
    EXPECT_EQ(readFql(fb.runFql(listQuery.arg(0)).xml).column(QStringLiteral("aid")), listed.mid(0, 5000));
    EXPECT_EQ(
        readFql(fb.runFql(listQuery.arg(100)).xml).column(QStringLiteral("aid")), listed.mid(100, 5000));
}

TEST(FakeFacebookData, FullDataSetHasTheAdvertisedShapeAndIsTheSameEveryTime)
{
    // Two servers with a service each, neither told which data set to use. Equal answers therefore
    // have to come from how the default data is generated, not from shared state.
    FakeServer first;
    FakeServer second;
    FacebookService &a = testsupport::facebook(first);
    FacebookService &b = testsupport::facebook(second);
    EXPECT_EQ(a.friends().size(), 1000);
    EXPECT_EQ(a.pages().size(), 200);
    const QList<FacebookAlbum> albums = a.albums();
    int ofFriendsAndPages = 0;
    int fewest = 1000;
    int most = 0;
    QSet<QString> owners;
    for (const FacebookAlbum &album : albums) {
        // The user's own albums are left out, as the advertised numbers speak of friends and pages
        // only.
        if (album.owner == a.me().id)
            continue;
        ++ofFriendsAndPages;
        owners.insert(album.owner);
        fewest = std::min(fewest, album.photoCount);
        most = std::max(most, album.photoCount);
    }
    EXPECT_EQ(ofFriendsAndPages, 5000);
    // The 1000 friends and 200 pages make 1200 owners, so each of them has at least one album.
    EXPECT_EQ(owners.size(), 1200);
    EXPECT_EQ(fewest, 1);
    EXPECT_EQ(most, 500);

    // Several scripts and the characters that break careless code.
    QString names;
    for (const auto &person : a.friends())
        names += person.name;
    for (const auto &page : a.pages())
        names += page.name;
    for (const FacebookAlbum &album : albums)
        names += album.name;
    for (const char *piece : {"é", "王", "ل", "Д", "'", "\"", "&", "<script>", "😀"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(piece))) << piece;

    const QString query = PhotoSelect + QStringLiteral("WHERE aid='%1' LIMIT 5000").arg(albums.at(7).aid);
    // The answers contain addresses on their own server, which differ between the two, so both
    // base addresses are replaced by the same word before the comparison.
    EXPECT_EQ(a.runFql(query).xml.replace(first.baseUrl().toUtf8(), "base"),
        b.runFql(query).xml.replace(second.baseUrl().toUtf8(), "base"));
}

// ---- Tokens ---------------------------------------------------------------------

struct Guarded {
    const char *name;
    const char *method;
    std::function<QString(FacebookService &)> path; // with the query up to the token
};

// Every path already has a query part, because the test appends the token with an ampersand. That
// is the only use of x=1 in the revocation path.
const Guarded GuardedRequests[] = {
    {"Fql", "GET",
        [](FacebookService &) {
            return QStringLiteral("/method/fql.query?query=")
                + encoded(QStringLiteral(
                    "select publish_stream,offline_access,read_stream from permissions where uid = me()"));
        }},
    {"Feed", "POST",
        [](FacebookService &) { return QStringLiteral("/me/feed?message=hi&link=http%3A%2F%2Fx.example"); }},
    {"AlbumCreation", "POST", [](FacebookService &) { return QStringLiteral("/me/albums?name=Trip"); }},
    {"Revocation", "DELETE", [](FacebookService &) { return QStringLiteral("/me/permissions?x=1"); }},
    {"AlbumCover", "GET",
        [](FacebookService &fb) {
            // An album's cover needs a token, unlike the picture of an owner, which the picture
            // test below fetches without one.
            return QStringLiteral("/%1/picture?type=small").arg(fb.albums().first().objectId);
        }},
};

class FakeFacebookTokens : public FakeFacebook, public ::testing::WithParamInterface<Guarded> { };

TEST_P(FakeFacebookTokens, RefuseMissingWrongAndRevokedTokensAsTheServiceDoes)
{
    const Guarded &guarded = GetParam();
    const QString path = guarded.path(fb);
    // FQL reports a refusal inside an answer of status 200 and with a numeric code; the other
    // requests answer 400 and name an OAuthException. The two helpers below hide that difference.
    const bool isFql = QLatin1String(guarded.name) == QLatin1String("Fql");
    // A null string leaves the parameter out altogether, which is how the missing token is sent.
    auto send = [&](const QString &token) {
        return fetch(QLatin1String(guarded.method),
            server.url(
                path + (token.isNull() ? QString() : QStringLiteral("&access_token=") + encoded(token))));
    };
    auto expectRefused = [&](const HttpAnswer &answer, int code, const char *what) {
        if (isFql) {
            EXPECT_EQ(answer.status, 200) << what;
            EXPECT_EQ(readFql(answer.body).root, QStringLiteral("error_response")) << what;
            EXPECT_EQ(readFql(answer.body).errorCode, code) << what;
        } else {
            EXPECT_EQ(answer.status, 400) << what;
            EXPECT_TRUE(answer.body.contains("\"OAuthException\"")) << what;
        }
    };
    // A missing token and a wrong one have to be told apart: 102 for the first, 190 for the
    // second.
    expectRefused(send(QString()), 102, "missing");
    expectRefused(send(QStringLiteral("EAAGnotTheRightOne")), 190, "wrong");

    const HttpAnswer accepted = send(fb.token());
    EXPECT_EQ(accepted.status, 200) << accepted.body.toStdString();
    if (isFql) {
        EXPECT_EQ(readFql(accepted.body).value(0, QStringLiteral("publish_stream")), QStringLiteral("1"));
    }

    // In the revocation case the accepted DELETE above has already withdrawn the token, so this
    // withdraws it a second time. token() goes on returning the old text, which lets the next
    // request present a revoked token and not a missing one.
    fb.revokeToken();
    expectRefused(send(fb.token()), 190, "revoked");
    EXPECT_EQ(
        fetch(QStringLiteral("GET"), server.url(QStringLiteral("/me?access_token=") + fb.token())).status,
        400);
}

INSTANTIATE_TEST_SUITE_P(Requests, FakeFacebookTokens, ::testing::ValuesIn(GuardedRequests),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FakeFacebook, RevokingThroughTheGraphAndSwitchingAccountsChangeWhoIsAnswered)
{
    // Kept in a variable because token() returns another value once the account is switched.
    const QString demo = fb.token();
    EXPECT_EQ(demo, FacebookService::demoToken());
    EXPECT_EQ(
        fetch(QStringLiteral("DELETE"), server.url(QStringLiteral("/me/permissions?access_token=") + demo))
            .status,
        200);
    EXPECT_EQ(fb.revocations(), QStringList {demo});
    // fqlRows() still sends the demo token here, since revoking it issues no new one.
    EXPECT_EQ(fqlRows(QStringLiteral("select uid from permissions where uid = me()")).errorCode, 190);

    // The other account brings a token of its own that works, while the revoked one stays refused
    // in the two checks that follow.
    fb.useOtherAccount();
    const HttpAnswer me
        = fetch(QStringLiteral("GET"), server.url(QStringLiteral("/me?access_token=") + fb.token()));
    EXPECT_TRUE(me.body.contains(testsupport::FacebookAccount::other().id.toUtf8())) << me.body.toStdString();
    EXPECT_EQ(
        fetch(QStringLiteral("GET"), server.url(QStringLiteral("/me?access_token=") + demo)).status, 400);
    EXPECT_EQ(
        readFql(fql(QStringLiteral("select uid from permissions where uid = me()"), demo).body).errorCode,
        190);
    EXPECT_EQ(fqlRows(QStringLiteral("select uid from permissions where uid = me()"))
                  .value(0, QStringLiteral("uid")),
        testsupport::FacebookAccount::other().id);
}

// ---- Switches and unknown queries ---------------------------------------------

TEST_F(FakeFacebook, ErrorSwitchesRefusedRightsAndUnreadableQueries)
{
    const QString albums = AlbumSelect
        + QStringLiteral("WHERE owner in (%1) Order by modified desc LIMIT 51 OFFSET 0")
              .arg(fb.friends().at(0).id);
    const QString rights = QStringLiteral(
        "select publish_stream,offline_access,read_stream from permissions where uid = me()");
    for (const int code : {18, 1}) {
        // The error is tied to one table: album queries fail with the given code while the
        // permissions query goes on being answered.
        fb.setFqlError(code, QStringLiteral("album"));
        const FqlXml refused = fqlRows(albums);
        EXPECT_EQ(refused.root, QStringLiteral("error_response"));
        EXPECT_EQ(refused.errorCode, code);
        EXPECT_EQ(fqlRows(rights).rows.size(), 1);
    }
    fb.clearFqlError();
    EXPECT_EQ(fqlRows(albums).root, QStringLiteral("fql_query_response"));

    fb.setRefusedRights({QStringLiteral("read_stream")});
    const FqlXml granted = fqlRows(rights);
    EXPECT_EQ(granted.value(0, QStringLiteral("publish_stream")), QStringLiteral("1"));
    // A refused right shows as 0 in its own column; the row itself and the other rights stay.
    EXPECT_EQ(granted.value(0, QStringLiteral("read_stream")), QStringLiteral("0"));

    // Each text breaks a different rule, from a misspelt column or table and a missing WHERE to a
    // star and a LIMIT without its number. An error answer is wanted for each, not an empty result
    // that could pass for a genuine one.
    const QStringList unreadable {QStringLiteral("SELECT aid, nmae FROM album WHERE owner=me()"),
        QStringLiteral("SELECT aid FROM albums WHERE owner=me()"), QStringLiteral("SELECT aid FROM album"),
        QStringLiteral("SELECT aid FROM album WHERE name='x'"),
        QStringLiteral("SELECT * FROM album WHERE owner=me()"),
        QStringLiteral("SELECT aid FROM album WHERE owner=me() LIMIT"), QString()};
    // Drops the queries recorded so far, so that the list compared below holds these texts alone,
    // in the order they were sent.
    fb.clearRecords();
    for (const QString &query : unreadable)
        EXPECT_EQ(fqlRows(query).root, QStringLiteral("error_response")) << query.toStdString();
    EXPECT_EQ(fb.unansweredQueries(), unreadable);
}

TEST_F(FakeFacebook, EmptyAlbumAndUploadAlbumsFollowTheOptions)
{
    FacebookDataSetOptions options = FacebookDataSetOptions::small();
    options.emptyAlbum = true;
    fb.useDataSet(options);
    const QString empty = fb.emptyAlbumId();
    ASSERT_FALSE(empty.isEmpty());
    // The empty album comes first in albums(), so it also leads the lists ordered by the latest
    // change.
    EXPECT_EQ(fb.albums().first().aid, empty);
    EXPECT_EQ(fb.album(empty)->photoCount, 0);
    const FqlXml photos
        = fqlRows(PhotoSelect + QStringLiteral("WHERE aid='%1' order by created desc LIMIT 5000").arg(empty));
    // No photos is a regular answer without rows. An error answer would have no rows either, which
    // is why the root is checked first.
    EXPECT_EQ(photos.root, QStringLiteral("fql_query_response"));
    EXPECT_TRUE(photos.rows.isEmpty());
}

// ---- Publishing ------------------------------------------------------------------

TEST_F(FakeFacebook, UploadKeepsTheFilesBytesAndShowsThePhotoInItsAlbum)
{
    // A JPEG with trailing bytes that look like line ends, NULs and a delimiter's start.
    QByteArray file = smallJpeg();
    // The length is given because the literal holds a NUL, at which a plain conversion would stop:
    // 2 for CR LF, 14 for the start of the delimiter, 2 for CR LF, then NUL, two high bytes and CR
    // make 22. The final CR stands right before the CR LF of the real delimiter, so a reader that
    // strips more than one line end would lose it.
    file += QByteArray("\r\n--AMMTuKU7d44e\r\n\0\xff\xfe\r", 22);
    const QByteArray message = QString::fromUtf8("Crème brûlée & \"friends\" 🎂").toUtf8();
    const QByteArray privacy = R"({"value":"ALL_FRIENDS"})";

    // A new album first, then a photo into it and one into the user's photos.
    const HttpAnswer created = fetch(QStringLiteral("POST"),
        server.url(QStringLiteral("/me/albums?name=%1&access_token=%2")
                       .arg(encoded(QString::fromUtf8("Été à Zürich")), fb.token())),
        {}, {{"Content-Type", "application/x-www-form-urlencoded"}});
    ASSERT_EQ(created.status, 200) << created.body.toStdString();
    ASSERT_EQ(fb.createdAlbums().size(), 1);
    const QString albumId = fb.createdAlbums().first().objectId;
    EXPECT_TRUE(created.body.contains(albumId.toUtf8()));
    EXPECT_EQ(fb.createdAlbums().first().name, QString::fromUtf8("Été à Zürich"));
    const QString countQuery
        = QStringLiteral("SELECT photo_count, cover_pid FROM album WHERE object_id=%1").arg(albumId);
    // The count is asked once before the upload, so that a row remembered from this answer would
    // show as a stale 0 later.
    EXPECT_EQ(fqlRows(countQuery).value(0, QStringLiteral("photo_count")), QStringLiteral("0"));

    for (const QString &target : {albumId, QStringLiteral("me")}) {
        // The token travels as a form field in the body; the address carries none.
        const HttpAnswer answer
            = fetch(QStringLiteral("post"), server.url(QStringLiteral("/%1/photos").arg(target)),
                uploadBody(fb.token().toLatin1(), privacy, message, "Photo 1.JPG", "jpg", file),
                {{"Content-Type", UploadType}});
        EXPECT_EQ(answer.status, 200) << answer.body.toStdString();
        if (target == albumId) {
            // The album's row follows its upload, though it was answered before.
            EXPECT_EQ(fqlRows(countQuery).value(0, QStringLiteral("photo_count")), QStringLiteral("1"));
        }
    }
    const QList<testsupport::FacebookUpload> uploads = fb.uploads();
    ASSERT_EQ(uploads.size(), 2);
    for (const auto &upload : uploads) {
        EXPECT_TRUE(upload.body.ok) << upload.body.error.toStdString();
        EXPECT_EQ(upload.bytes, file);
        EXPECT_EQ(upload.fileName, QByteArray("Photo 1.JPG"));
        EXPECT_EQ(upload.contentType, QByteArray("image/jpg"));
        EXPECT_EQ(upload.message, QString::fromUtf8(message));
        EXPECT_EQ(upload.privacy, privacy);
        // The part has no field name, so the service has to recognise the file by its file name.
        EXPECT_EQ(upload.body.file()->name, QByteArray());
    }
    EXPECT_EQ(uploads.at(0).albumObjectId, albumId);
    // An upload to me names no album, and the service files it under the application's own album.
    const auto appAlbum = fb.albumByObjectId(uploads.at(1).albumObjectId);
    ASSERT_TRUE(appAlbum);
    EXPECT_EQ(appAlbum->name, FacebookService::applicationAlbumName());

    // The new album accepts uploads and lists its photo.
    const FqlXml uploadAlbums = fqlRows(QStringLiteral(
        "SELECT aid, name, object_id,can_upload FROM album where owner=me() and can_upload=1"));
    EXPECT_TRUE(uploadAlbums.column(QStringLiteral("object_id")).contains(albumId));
    const FqlXml photos = fqlRows(PhotoSelect
        + QStringLiteral("WHERE aid='%1' order by created desc LIMIT 5000")
              .arg(fb.albumByObjectId(albumId)->aid));
    // Only one of the two uploads went into this album.
    ASSERT_EQ(photos.rows.size(), 1);
    EXPECT_EQ(photos.value(0, QStringLiteral("caption")), QString::fromUtf8(message));
    // The album was created without a cover; its first photo has to become one.
    EXPECT_EQ(
        fqlRows(countQuery).value(0, QStringLiteral("cover_pid")), photos.value(0, QStringLiteral("pid")));

    // Not an image, another's album, a body cut short.
    const QString friendsAlbum = fb.albumsOf(fb.friends().at(0).id).first().objectId;
    // The form itself is complete here, so the refusal concerns the file's content alone.
    EXPECT_EQ(fetch(QStringLiteral("POST"), server.url(QStringLiteral("/me/photos")),
                  uploadBody(fb.token().toLatin1(), privacy, message, "a.jpg", "jpg", "not a picture"),
                  {{"Content-Type", UploadType}})
                  .status,
        400);
    // The same valid picture as before, now aimed at an album of a friend.
    EXPECT_EQ(fetch(QStringLiteral("POST"), server.url(QStringLiteral("/%1/photos").arg(friendsAlbum)),
                  uploadBody(fb.token().toLatin1(), privacy, message, "a.jpg", "jpg", file),
                  {{"Content-Type", UploadType}})
                  .status,
        400);
    const QByteArray whole = uploadBody(fb.token().toLatin1(), privacy, message, "a.jpg", "jpg", file);
    // Removes the two hyphens that close the last delimiter; everything before them is complete.
    EXPECT_EQ(fetch(QStringLiteral("POST"), server.url(QStringLiteral("/me/photos")),
                  whole.left(whole.size() - 2), {{"Content-Type", UploadType}})
                  .status,
        400);
    // The cut upload is recorded as well, with body.ok false, so a test can see what arrived and
    // not only the status.
    EXPECT_FALSE(fb.uploads().last().body.ok);
}

TEST_F(FakeFacebook, FeedPostKeepsEncodedTextsWhole)
{
    const QString message = QString::fromUtf8("Fish & chips #1 — «très» bon 😀");
    // Unencoded, the ampersand would start a new parameter and the # would cut off the rest of the
    // address as a fragment. The message above holds the same two characters.
    const QString link = QStringLiteral("https://www.dropbox.example/s/a?b=1&c=2#top");
    const HttpAnswer answer = fetch(QStringLiteral("post"),
        server.url(QStringLiteral("/me/feed?access_token=%1&message=%2&link=%3&privacy=%4")
                       .arg(encoded(fb.token()), encoded(message), encoded(link),
                           encoded(QStringLiteral(R"({"value":"ALL_FRIENDS"})")))),
        {}, {{"Content-Type", "application/x-www-form-urlencoded"}});
    EXPECT_EQ(answer.status, 200);
    ASSERT_EQ(fb.feedPosts().size(), 1);
    EXPECT_EQ(fb.feedPosts().first().message, message);
    EXPECT_EQ(fb.feedPosts().first().link, link);
    EXPECT_EQ(fb.feedPosts().first().privacy, QStringLiteral(R"({"value":"ALL_FRIENDS"})"));

    // The token stays valid and only the right is withdrawn, which answers 403 and not the 400 of
    // a bad token.
    fb.setRefusedRights({QStringLiteral("publish_stream")});
    EXPECT_EQ(fetch(QStringLiteral("post"),
                  server.url(QStringLiteral("/me/feed?access_token=%1&message=x").arg(encoded(fb.token()))))
                  .status,
        403);
}

// ---- Pictures and photos -------------------------------------------------------

TEST_F(FakeFacebook, PhotosAndPicturesAreJpegsOfRealisticSize)
{
    const FacebookAlbum album = fb.albums().first();
    const FacebookPhoto photo = fb.photosOf(album.aid).first();
    const HttpAnswer big = fetch(QStringLiteral("GET"), photo.srcBig);
    EXPECT_EQ(big.status, 200);
    EXPECT_EQ(big.contentType, QByteArray("image/jpeg"));
    // The bounds are in bytes, 60 to 250 KiB, the range a large photo has to keep to.
    EXPECT_GE(big.body.size(), 60 * 1024);
    EXPECT_LE(big.body.size(), 250 * 1024);
    EXPECT_EQ(QImage::fromData(big.body).width(), photo.bigWidth);
    // The tag is read from the picture's bytes and names the photo, so a valid JPEG of another
    // photo would be noticed.
    EXPECT_EQ(FacebookPictures::tagOf(big.body), QStringLiteral("photo:%1_n").arg(photo.objectId));
    const HttpAnswer thumbnail = fetch(QStringLiteral("GET"), photo.src);
    EXPECT_EQ(QImage::fromData(thumbnail.body).width(), 130);

    // Sent without a token: profile pictures are open, while the album cover below carries one.
    const HttpAnswer owner = fetch(
        QStringLiteral("GET"), server.url(QStringLiteral("/%1/picture?type=normal").arg(album.owner)));
    EXPECT_EQ(owner.status, 200);
    EXPECT_EQ(QImage::fromData(owner.body).width(), 100);
    const HttpAnswer cover = fetch(QStringLiteral("GET"),
        server.url(QStringLiteral("/%1/picture?type=small&access_token=%2").arg(album.objectId, fb.token())));
    EXPECT_EQ(cover.status, 200);
    EXPECT_FALSE(QImage::fromData(cover.body).isNull());
    // An unknown id is refused; no default picture is served in its place.
    EXPECT_EQ(fetch(QStringLiteral("GET"), server.url(QStringLiteral("/123/picture"))).status, 400);
}

// ---- Sign-in ----------------------------------------------------------------------

TEST_F(FakeFacebook, SignInRedirectCarriesTheTokenOrTheRefusal)
{
    const QString success = server.baseUrl() + QStringLiteral("/connect/login_success.html");
    // The token holds characters with a meaning in addresses. In the redirect they have to appear
    // as %2B, %2F and %3D, as a bare plus sign is often decoded to a space.
    fb.setAccount({fb.me().id, fb.me().name, QStringLiteral("EAAG+plus/slash=")});
    const Redirect granted = openDialog(dialogUrl(server));
    EXPECT_EQ(granted.status, 302);
    // The token comes after the #, in the fragment, which a client does not send on when it loads
    // the success page.
    EXPECT_EQ(
        granted.location, success + QStringLiteral("#access_token=EAAG%2Bplus%2Fslash%3D&expires_in=0"));
    ASSERT_EQ(fb.signInRequests().size(), 1);
    EXPECT_EQ(fb.signInRequests().first().clientId, QStringLiteral("000000000000000"));
    EXPECT_EQ(fb.signInRequests().first().redirectUri, success);
    EXPECT_EQ(fb.signInRequests().first().responseType, QStringLiteral("token"));
    EXPECT_TRUE(fb.grantedRights().contains(QStringLiteral("publish_stream")));
    // offline_access is not in the scope list of dialogUrl(), so it must not be granted although
    // the permissions queries ask about it.
    EXPECT_FALSE(fb.grantedRights().contains(QStringLiteral("offline_access")));
    EXPECT_EQ(fetch(QStringLiteral("GET"), success).status, 200);

    // Deny and Refuse are two different endings: Deny leads to the failure page, Refuse returns to
    // the success address with the reason in its query part and no token.
    fb.setSignInMode(FacebookSignIn::Deny);
    EXPECT_EQ(
        openDialog(dialogUrl(server)).location, server.baseUrl() + QStringLiteral("/login_failure.html"));
    fb.setSignInMode(FacebookSignIn::Refuse);
    EXPECT_TRUE(openDialog(dialogUrl(server))
                    .location.startsWith(success + QStringLiteral("?error_reason=user_denied")));
    fb.setSignInMode(FacebookSignIn::Stay);
    const Redirect stay = openDialog(dialogUrl(server));
    // Stay answers with the dialog page itself and no redirect, so the user remains on it.
    EXPECT_EQ(stay.status, 200);
    EXPECT_TRUE(stay.location.isEmpty());
    fb.setSignInMode(FacebookSignIn::Stall);
    // No answer comes at all, so the call runs into its timeout. 300 ms replaces the usual 3000 to
    // keep the test short, and status 0 is the value openDialog() leaves untouched.
    EXPECT_EQ(openDialog(dialogUrl(server), 300).status, 0);
    fb.setSignInMode(FacebookSignIn::Grant);
    // A stalled request must not block the next one.
    EXPECT_EQ(openDialog(dialogUrl(server)).status, 302);
}

} // namespace
