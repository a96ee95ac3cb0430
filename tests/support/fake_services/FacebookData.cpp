/*
 * Builds the people, pages, albums and photos of a fake Facebook from a seed, so that equal
 * options, account and base URL give the same data on each run. The constructor makes people
 * first, then their albums, then the account's own albums. Generated photos are not stored:
 * makePhoto() works each one out from its album and position, and only uploads keep a caption and
 * time. Ids contain the album index and position, so lookups by id are mostly arithmetic. Some
 * const methods fill caches when called, so concurrent use needs a lock outside.
 */
#include "support/fake_services/FacebookData.h"

#include <algorithm>
#include <array>
#include <atomic>

#include <QRandomGenerator>
#include <QSet>

namespace testsupport {

namespace {

// Around the middle of 2012, when the service answered the way the program expects.
constexpr qint64 DataNow = 1339000000;
constexpr qint64 Day = 86400;
// Album 3 has the object id 10150000000003000 and its fifth photo 10150000000003005. Remainder 0
// is the album itself, so photos count from 1.
constexpr qint64 AlbumObjectBase = 10150000000000000LL;
constexpr int PhotosPerAlbumSlot = 1000; // object ids: album base + index * 1000 + position
// Added to the album index in the aid: album 3 ends in "_100003".
constexpr int AidBase = 100000;
// Takes the same offset as the object id, so the fifth photo of album 3 ends in "_10003005".
// photoByPid() relies on this to turn one into the other.
constexpr qint64 PidBase = 10000000;

// Stable across runs and processes, unlike qHash with its per-process seed.
quint32 mix(quint32 a, quint32 b)
{
    // FNV-1a over the bytes of a and then b, lowest byte first, so swapping the arguments
    // generally gives another seed.
    quint32 h = 2166136261u;
    for (const quint32 value : {a, b}) {
        for (int shift = 0; shift < 32; shift += 8) {
            h ^= (value >> shift) & 0xffu;
            h *= 16777619u;
        }
    }
    return h;
}

// The same scheme as mix(), but taking in a whole UTF-16 unit at a time.
quint32 textHash(const QString &text)
{
    quint32 h = 2166136261u;
    for (const QChar c : text) {
        h ^= c.unicode();
        h *= 16777619u;
    }
    return h;
}

// The list must not be empty. Each call advances the generator, so adding or moving a pick changes
// what is drawn after it.
template <typename List> const auto &pick(QRandomGenerator &rng, const List &list)
{
    return list[rng.bounded(int(std::size(list)))];
}

// Names in several scripts; the first entries of each list are taken in
// order, so that even a small data set meets accents, quotes, apostrophes,
// ampersands, markup and emoji.
struct Person {
    const char *first;
    const char *last;
    const char *sex;
};

const Person FixedFriends[] = {
    {"Zoë", "O'Brien", "female"},
    {"小明", "王", "male"},
    {"Анна \"Аня\"", "Петрова", "female"},
    {"محمد", "العلي", "male"},
    {"Jane <script>alert('friend')</script>", "Doe & Co 😀", "female"},
};

const char *const LatinFirst[]
    = {"José", "François", "Søren", "Małgorzata", "Ümit", "Renée", "Chloé", "Björn", "Núria", "Ciarán",
        "Łukasz", "Inês", "João", "Élodie", "Jürgen", "Siobhán", "Tomás", "Ægir", "Zoë", "Noël"};
const char *const LatinLast[] = {"O'Brien", "D'Angelo", "Müller", "Álvarez", "Lefèvre", "Kierkegård",
    "Nowak-Wiśniewska", "García Márquez", "Ó Súilleabháin", "Dvořák", "Çelik", "Pérez", "Østergaard", "Šimić",
    "N'Diaye", "Brontë"};
const char *const ChineseFamily[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "周", "吴"};
const char *const ChineseGiven[] = {"伟", "娜", "洋", "静", "帆", "晓丽", "磊", "杰", "婷婷", "小龙"};
const char *const ArabicFirst[] = {"فاطمة", "أحمد", "ليلى", "يوسف", "نور", "خالد", "مريم", "عمر"};
const char *const ArabicLast[] = {"الزهراء", "حسن", "عبد الله", "خالد", "الهدى", "منصور", "السيد"};
const char *const CyrillicFirst[]
    = {"Дмитрий", "Ольга", "Сергей", "Наталья", "Алексей «Лёша»", "Юлия", "Иван", "Ёлка"};
const char *const CyrillicLast[]
    = {"Иванов", "Смирнова", "Кузнецов", "Соколова", "Попов", "Фёдорова", "Волков"};
// Names that break output or queries which do not escape them. "Ben &amp;" already looks escaped
// and has to come through literally.
const char *const TrickyFirst[] = {"Robert'); DROP TABLE tblFacebook;--", "Jane \"JJ\"", "Tom & Jerry",
    "<b>Bold</b>", "Emma 🌸", "Zoë \"Zo\"", "AT&T", "Ben &amp;"};
const char *const TrickyLast[] = {"Smith", "O'Neil 😀", "<script>alert('x')</script>",
    "Wilson 👨‍👩‍👧", "\"Quoted\"", "Müller & Söhne"};

const char *const FixedPages[] = {
    "Tom & Jerry's Café <Paris> ☕",
    "北京烤鸭 · Peking Duck 🦆",
    "Кафе «Пушкин»",
    "مقهى القمر 🌙",
    "\"Quotes\" & <script>alert('page')</script>",
};
const char *const PageWords[] = {"Photography", "Café", "FC", "Music", "Travel", "Fotografía", "Фотоклуб",
    "摄影", "مصور", "Bäckerei", "L'Atelier", "Rock & Roll", "<Design>", "\"Best\" Shots", "📷 Daily", "Ñandú"};
const char *const PageCategories[] = {"Musician/band", "Local business", "Community", "Artist",
    "Restaurant/cafe", "Sports team", "Travel/leisure"};

const char *const FixedAlbumNames[] = {
    "Summer 2012 ☀️🏖️",
    "Mom's 60th \"Surprise\" Party",
    "Café & Croissants <Paris>",
    "旅行 · 北京 2011",
    "رحلة إلى دبي",
    "Отпуск на море",
    "<script>alert('album')</script>",
    "Émile's Wedding 💍 Ça va?",
    "Tom & Jerry's \"Best\" of 2011",
    "Ölfest — Größte Party 🍺",
};
const char *const AlbumWords[] = {"Holidays", "Birthday", "Vacaciones en Málaga", "Зимние каникулы", "春节",
    "عيد الفطر", "Friends & Family", "Tom's <b>garden</b>", "Road trip 🚗💨", "\"Best\" moments",
    "Noël à Genève", "L'été", "Hochzeit", "Выпускной", "毕业典礼", "حفلة", "Wedding & Reception",
    "Mobile <uploads>", "Weekend", "São Paulo ❤️"};
// Empty entries are repeated to make them likelier: 3 of these 11.
const char *const Descriptions[] = {"", "", "", "With the whole family & friends", "Ça c'est la vie! 🎉",
    "Фотографии с отдыха", "我们的假期", "صور من الرحلة", "Best of \"the\" <summer>", "Line one\r\nLine two",
    "O'Neill's & Sons"};
const char *const Locations[]
    = {"", "", "Paris, France", "北京", "Москва", "دبي", "São Paulo", "Zürich", "Kraków & Wieliczka"};

// The captions cover CR LF, LF, a lone CR and LF CR as line breaks, besides a tab and markup.
// Three of the 18 are empty.
const char *const Captions[] = {
    "",
    "",
    "",
    "Sunset at the beach 🌅",
    "Mom's \"famous\" cake",
    "Line one\r\nLine two",
    "First line\nSecond line",
    "Old Mac line\rnext",
    "LF then CR\n\rtwo breaks",
    "<script>alert('caption')</script>",
    "Fish & Chips",
    "我们的家",
    "في الحديقة",
    "На даче — «лето»",
    "Ünïcödé ✓ naïve café",
    "O'Neill's pub 🍻",
    "<b>bold</b> & <i>italic</i>",
    "Tab\there",
};

struct OwnAlbum {
    const char *name;
    const char *type;
    bool canUpload;
};
// Used in order from the front. The constructor limits ownAlbums to the length of this list, so a
// longer list also raises that limit.
const OwnAlbum OwnAlbums[] = {
    {"Profile Pictures", "profile", false},
    {"Family & \"Friends\"", "normal", true},
    {"Wall Photos", "wall", false},
    {"Ferien in München 🍺", "normal", true},
    {"Mobile Uploads", "mobile", false},
    {"Café <Paris> ☕", "normal", true},
    {"假期 2012", "normal", true},
    {"Отпуск — Сочи", "normal", true},
};

struct Size {
    int width;
    int height;
};
// A photo's variant is an index into this list, so reordering it changes the size of existing
// photos.
const Size BigSizes[] = {{720, 540}, {960, 720}, {540, 720}, {800, 600}};

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

FacebookAccount FacebookAccount::demo()
{
    return {QStringLiteral("100001234567890"), QStringLiteral("Renée O'Connor"),
        QStringLiteral("EAAGfakeRavoLumoraDemoToken0123456789abcdefZZ")};
}

FacebookAccount FacebookAccount::other()
{
    return {QStringLiteral("100009876543210"), QString::fromUtf8("Дмитрий Иванов"),
        QStringLiteral("EAAGfakeRavoLumoraOtherToken9876543210fedcbaYY")};
}

FacebookDataSetOptions FacebookDataSetOptions::full()
{
    return {};
}

// Small enough to use only the fixed names at the front of each list: 3 of the fixed friends, 2 of
// the fixed pages and all 10 fixed album names.
FacebookDataSetOptions FacebookDataSetOptions::small()
{
    FacebookDataSetOptions options;
    options.friends = 3;
    options.pages = 2;
    options.albums = 10;
    options.ownAlbums = 4;
    options.maxPhotos = 60;
    return options;
}

FacebookDataSet::FacebookDataSet(
    const FacebookDataSetOptions &options, const FacebookAccount &account, const QString &baseUrl)
    : m_options(options), m_account(account), m_baseUrl(baseUrl)
{
    // Gives each data set built in this process its own number, starting at 1, even when several
    // threads build them.
    static std::atomic<quint64> made {0};
    m_serial = ++made;
    m_options.friends = std::max(0, m_options.friends);
    m_options.pages = std::max(0, m_options.pages);
    m_options.albums = std::max(0, m_options.albums);
    m_options.ownAlbums = std::clamp(m_options.ownAlbums, 0, int(std::size(OwnAlbums)));
    // Half a slot, 500 photos, leaves room for uploads in the id range. minPhotos is limited first
    // because it is the lower bound for maxPhotos: a minimum of 80 with a maximum of 20 gives 80
    // for both.
    m_options.minPhotos = std::clamp(m_options.minPhotos, 0, PhotosPerAlbumSlot / 2);
    m_options.maxPhotos = std::clamp(m_options.maxPhotos, m_options.minPhotos, PhotosPerAlbumSlot / 2);
    // The order matters: albums take their owners from the people, and the own albums continue the
    // index after the others.
    makePeople();
    makeAlbums();
    makeOwnAlbums();
    if (m_options.emptyAlbum && m_options.albums > 0) {
        // Empties the album changed last. Its modified time stays, so the orders already worked
        // out still hold, and its cover becomes "0" as finishAlbum() does for an album without
        // photos.
        FacebookAlbum &album = m_albums[albumsByModified().first()];
        album.photoCount = 0;
        album.coverPid = QStringLiteral("0");
        album.coverObjectId = QStringLiteral("0");
        m_emptyAlbumAid = album.aid;
        ++m_revision;
    }
}

void FacebookDataSet::makePeople()
{
    // Every step mixes the seed with a salt of its own, so further draws here do not shift the
    // random values used for albums.
    QRandomGenerator rng(mix(m_options.seed, 1));
    // The first word is the first name and the rest the last name: "Renée O'Connor" gives "Renée"
    // and "O'Connor".
    const QStringList meName = m_account.name.split(QLatin1Char(' '));
    m_me = {m_account.id, m_account.name, meName.value(0), meName.mid(1).join(QLatin1Char(' ')), false,
        QStringLiteral("female"), QStringLiteral("renee.oconnor"), {}, 0};
    // The index holds -1 for the account itself, 0 and up for friends, and 100000 and up for
    // pages. profile() tells them apart by these ranges, so there must be fewer than 100000
    // friends.
    m_profileIndex.insert(m_me.id, -1);

    for (int i = 0; i < m_options.friends; ++i) {
        FacebookProfile person;
        // Fixed steps keep the ids distinct and independent of the random draws; the first friend
        // is 100000100104729.
        person.id = QString::number(100000100000000LL + qint64(i + 1) * 104729);
        QString first;
        QString last;
        if (i < int(std::size(FixedFriends))) {
            first = text(FixedFriends[i].first);
            last = text(FixedFriends[i].last);
            person.sex = text(FixedFriends[i].sex);
        } else {
            // Of 20 outcomes, 3 each give a Chinese, Arabic or Cyrillic name, 2 a tricky one and
            // the other 9 a Latin one.
            switch (rng.bounded(20)) {
            case 0:
            case 1:
            case 2:
                first = text(pick(rng, ChineseGiven));
                last = text(pick(rng, ChineseFamily));
                break;
            case 3:
            case 4:
            case 5:
                first = text(pick(rng, ArabicFirst));
                last = text(pick(rng, ArabicLast));
                break;
            case 6:
            case 7:
            case 8:
                first = text(pick(rng, CyrillicFirst));
                last = text(pick(rng, CyrillicLast));
                break;
            case 9:
            case 10:
                first = text(pick(rng, TrickyFirst));
                last = text(pick(rng, TrickyLast));
                break;
            default:
                first = text(pick(rng, LatinFirst));
                last = text(pick(rng, LatinLast));
                break;
            }
            person.sex = rng.bounded(2) ? QStringLiteral("female") : QStringLiteral("male");
        }
        person.firstName = first;
        person.lastName = last;
        // Chinese names are written family name first, without a blank.
        const bool chinese = !first.isEmpty() && first.at(0).script() == QChar::Script_Han;
        person.name = chinese ? last + first : first + QLatin1Char(' ') + last;
        // About one friend in three has no username.
        person.username = rng.bounded(3) ? QStringLiteral("user.%1").arg(i + 1) : QString();
        m_profileIndex.insert(person.id, int(m_friends.size()));
        m_friends.append(person);
    }

    for (int i = 0; i < m_options.pages; ++i) {
        FacebookProfile page;
        page.isPage = true;
        page.id = QString::number(20000000000LL + qint64(i + 1) * 7919);
        if (i < int(std::size(FixedPages)))
            page.name = text(FixedPages[i]);
        else
            page.name = text(pick(rng, PageWords)) + QLatin1Char(' ') + text(pick(rng, PageWords));
        page.category = text(pick(rng, PageCategories));
        page.fans = int(rng.bounded(2000000));
        page.username = QStringLiteral("page%1").arg(i + 1);
        m_profileIndex.insert(page.id, 100000 + int(m_pages.size()));
        m_pages.append(page);
    }
}

// Returns null for an unknown id. The pointer leads into the data set's own lists, which are
// filled during construction, and must not outlive it.
const FacebookProfile *FacebookDataSet::profile(const QString &id) const
{
    const auto it = m_profileIndex.constFind(id);
    if (it == m_profileIndex.constEnd())
        return nullptr;
    if (*it < 0)
        return &m_me;
    if (*it >= 100000)
        return &m_pages[*it - 100000];
    return &m_friends[*it];
}

// Works out an album without adding it; the caller appends it and then calls finishAlbum(). The
// salt gives each album its own generator, so its details do not depend on how many draws other
// albums made. Salts start at 1000 for other people's albums and at 500000 for the own ones.
FacebookAlbum FacebookDataSet::makeAlbum(
    int index, const QString &owner, const QString &name, quint32 salt) const
{
    QRandomGenerator rng(mix(m_options.seed, salt));
    FacebookAlbum album;
    album.index = index;
    album.owner = owner;
    album.name = name;
    album.aid = owner + QLatin1Char('_') + QString::number(AidBase + index);
    album.objectId = QString::number(AlbumObjectBase + qint64(index) * PhotosPerAlbumSlot);
    album.link = m_baseUrl
        + QStringLiteral("/album.php?fbid=%1&id=%2&aid=%3").arg(album.objectId, owner).arg(AidBase + index);
    album.description = text(pick(rng, Descriptions));
    album.location = text(pick(rng, Locations));
    album.type = QStringLiteral("normal");

    // The first two albums take the smallest and the largest count, so that both limits occur
    // whenever there are two albums.
    const int range = m_options.maxPhotos - m_options.minPhotos;
    if (index == 0)
        album.photoCount = m_options.minPhotos;
    else if (index == 1)
        album.photoCount = m_options.maxPhotos;
    else {
        // Most albums are small, a few are large.
        const double u = rng.generateDouble();
        // Cubing pulls the count down: with a range of 60, u = 0.5 adds 8 photos and u = 0.9 adds
        // 44.
        album.photoCount = m_options.minPhotos + int(range * u * u * u + 0.5);
    }
    const qint64 step = 60 + rng.bounded(3 * Day);
    const qint64 span = qint64(album.photoCount + 1) * step;
    const qint64 slack = rng.bounded(30 * Day);
    // Counted back from DataNow, so that modified, which adds span and slack again, lands within
    // the four years before DataNow and never after it. The span has room for one step per photo
    // and one more.
    album.created = DataNow - span - slack - rng.bounded(4 * 365 * Day);
    album.modified = album.created + span + slack;
    return album;
}

// Expects the album to be in m_albums already, at the place its index names, with its final photo
// count and times. It sets the cover, makes the album findable by aid and owner, and marks the
// cached orders and tags as outdated.
void FacebookDataSet::finishAlbum(FacebookAlbum &album)
{
    if (album.photoCount > 0) {
        const FacebookPhoto first = makePhoto(album, 0);
        album.coverPid = first.pid;
        album.coverObjectId = first.objectId;
    } else {
        album.coverPid = QStringLiteral("0");
        album.coverObjectId = QStringLiteral("0");
    }
    m_albumByAid.insert(album.aid, album.index);
    sortIntoOwnersAlbums(album);
    ++m_revision;
    m_byModifiedValid = false;
    m_tagsByPidValid = false;
}

void FacebookDataSet::makeAlbums()
{
    QStringList owners;
    for (const FacebookProfile &person : std::as_const(m_friends))
        owners.append(person.id);
    for (const FacebookProfile &page : std::as_const(m_pages))
        owners.append(page.id);
    // Without friends and pages nobody can own these albums, so none are made and the own albums
    // start at index 0.
    if (owners.isEmpty())
        return;
    QRandomGenerator rng(mix(m_options.seed, 2));
    m_albums.reserve(m_options.albums + m_options.ownAlbums);
    for (int index = 0; index < m_options.albums; ++index) {
        QString owner;
        if (index < owners.size()) {
            owner = owners.at(index); // everybody has an album before anybody gets a second
        } else {
            // Some owners have many albums, most have a few.
            const double u = rng.generateDouble();
            // Squaring favours the front of the list, where the friends stand: with 100 owners, u
            // = 0.5 picks number 25, so about half of these albums go to the first quarter. The
            // minimum keeps the index inside the list.
            owner = owners.at(std::min(int(owners.size() - 1), int(owners.size() * u * u)));
        }
        QString name;
        if (index < int(std::size(FixedAlbumNames)))
            name = text(FixedAlbumNames[index]);
        else if (rng.bounded(3) == 0)
            name = text(pick(rng, AlbumWords));
        else
            name = text(pick(rng, AlbumWords)) + QLatin1Char(' ') + QString::number(2005 + rng.bounded(8));
        FacebookAlbum album = makeAlbum(index, owner, name, 1000 + quint32(index));
        album.canUpload = false;
        m_albums.append(album);
        finishAlbum(m_albums.last());
    }
}

void FacebookDataSet::makeOwnAlbums()
{
    for (int i = 0; i < m_options.ownAlbums; ++i) {
        // An album's index equals its place in m_albums. Ids and lookups depend on this, so albums
        // may only be added at the end.
        const int index = int(m_albums.size());
        FacebookAlbum album = makeAlbum(index, m_me.id, text(OwnAlbums[i].name), 500000 + quint32(i));
        album.type = text(OwnAlbums[i].type);
        album.canUpload = OwnAlbums[i].canUpload;
        // Limits own albums to 40 photos unless minPhotos asks for more. This has to happen before
        // finishAlbum(), which reads the count to choose the cover.
        album.photoCount = std::min(album.photoCount, std::max(m_options.minPhotos, 40));
        m_albums.append(album);
        finishAlbum(m_albums.last());
    }
}

// The new album belongs to the account and takes the next index, so its ids follow the same
// pattern as the generated ones. The returned reference holds only until another album is added,
// which may move the list.
const FacebookAlbum &FacebookDataSet::addAlbum(
    const QString &name, const QString &description, qint64 now, const QString &type)
{
    FacebookAlbum album;
    album.index = int(m_albums.size());
    album.owner = m_me.id;
    album.name = name;
    album.description = description;
    album.type = type;
    album.aid = album.owner + QLatin1Char('_') + QString::number(AidBase + album.index);
    album.objectId = QString::number(AlbumObjectBase + qint64(album.index) * PhotosPerAlbumSlot);
    album.link = m_baseUrl
        + QStringLiteral("/album.php?fbid=%1&id=%2&aid=%3")
              .arg(album.objectId, album.owner)
              .arg(AidBase + album.index);
    album.created = now;
    album.modified = now;
    album.canUpload = true;
    m_albums.append(album);
    finishAlbum(m_albums.last());
    return m_albums.last();
}

std::optional<FacebookPhoto> FacebookDataSet::addPhoto(int albumIndex, const QString &caption, qint64 now)
{
    if (albumIndex < 0 || albumIndex >= m_albums.size())
        return std::nullopt;
    FacebookAlbum &album = m_albums[albumIndex];
    // An album holds at most 999 photos. A thousandth would get the object id of the next album.
    if (album.photoCount >= PhotosPerAlbumSlot - 1)
        return std::nullopt;
    // The upload and the count must both be in place before makePhoto() is called, because it
    // finds the uploads by subtracting their number from the count.
    m_added[albumIndex].append({caption, now});
    ++album.photoCount;
    // An earlier time than the last change does not move the album back.
    album.modified = std::max(album.modified, now);
    const FacebookPhoto photo = makePhoto(album, album.photoCount - 1);
    if (album.photoCount == 1) {
        album.coverPid = photo.pid;
        album.coverObjectId = photo.objectId;
    }
    // The changed time may move the album forward in its owner's list. The tag cache stays valid,
    // since tags are drawn from generated photos only.
    sortIntoOwnersAlbums(album);
    ++m_revision;
    m_byModifiedValid = false;
    return photo;
}

// Sorted again only after a change has marked the order as outdated. The next call after such a
// change rewrites the list behind the returned reference.
const QList<int> &FacebookDataSet::albumsByModified() const
{
    if (!m_byModifiedValid) {
        m_byModified.resize(m_albums.size());
        for (int i = 0; i < m_albums.size(); ++i)
            m_byModified[i] = i;
        // Being stable, the sort leaves albums with equal times in index order, the same rule
        // sortIntoOwnersAlbums() follows.
        std::stable_sort(m_byModified.begin(), m_byModified.end(),
            [this](int a, int b) { return m_albums.at(a).modified > m_albums.at(b).modified; });
        m_byModifiedValid = true;
    }
    return m_byModified;
}

const FacebookAlbum *FacebookDataSet::albumByAid(const QString &aid) const
{
    const auto it = m_albumByAid.constFind(aid);
    return it == m_albumByAid.constEnd() ? nullptr : &m_albums[*it];
}

// Splits an object id into album index and zero-based position: 10150000000003005 gives 3 and 4.
// The outputs are set only on success. The position is not compared with the album's photo count,
// so callers must do that.
bool FacebookDataSet::decodeObjectId(const QString &objectId, int *albumIndex, int *position0) const
{
    bool ok = false;
    const qint64 value = objectId.toLongLong(&ok);
    // Turning the number back into text refuses other spellings of the same id, such as one with
    // leading zeros.
    if (!ok || value < AlbumObjectBase || QString::number(value) != objectId)
        return false;
    const qint64 offset = value - AlbumObjectBase;
    const qint64 index = offset / PhotosPerAlbumSlot;
    if (index >= m_albums.size())
        return false;
    *albumIndex = int(index);
    *position0 = int(offset % PhotosPerAlbumSlot) - 1; // -1: the album itself
    return true;
}

const FacebookAlbum *FacebookDataSet::albumByObjectId(const QString &objectId) const
{
    int index = 0;
    int position0 = 0;
    if (!decodeObjectId(objectId, &index, &position0) || position0 != -1)
        return nullptr;
    return &m_albums[index];
}

// Newest change first, as sortIntoOwnersAlbums() keeps them; an unknown owner gives an empty list.
// The pointers hold only until an album is added.
QList<const FacebookAlbum *> FacebookDataSet::albumsOf(const QString &owner) const
{
    QList<const FacebookAlbum *> albums;
    for (const int index : m_albumsByOwner.value(owner))
        albums.append(&m_albums[index]);
    return albums;
}

void FacebookDataSet::sortIntoOwnersAlbums(const FacebookAlbum &album)
{
    // Newest change first, ties in the order made: the owner's lists are read
    // far more often than an album changes.
    QList<int> &indexes = m_albumsByOwner[album.owner];
    // Taken out first so that a changed album is not listed twice; for a new album this does
    // nothing.
    indexes.removeOne(album.index);
    // Finds the first album that belongs after this one, which works because the rest of the list
    // is already in order.
    const auto at = std::find_if(indexes.begin(), indexes.end(), [&](int other) {
        const FacebookAlbum &them = m_albums.at(other);
        return them.modified < album.modified || (them.modified == album.modified && other > album.index);
    });
    indexes.insert(at, album.index);
}

// Kind 's' is 130 wide and 't' 75, and any other letter gives the full size. The height keeps the
// proportions, rounded down: 540 by 720 becomes 130 by 173 or 75 by 100.
void FacebookDataSet::pictureSize(int variant, char kind, int *width, int *height)
{
    const Size big = BigSizes[std::clamp(variant, 0, pictureVariants() - 1)];
    int targetWidth = big.width;
    if (kind == 's')
        targetWidth = 130;
    else if (kind == 't')
        targetWidth = 75;
    *width = targetWidth;
    *height = big.height * targetWidth / big.width;
}

int FacebookDataSet::pictureVariants()
{
    return int(std::size(BigSizes));
}

FacebookPhoto FacebookDataSet::makePhoto(const FacebookAlbum &album, int position0) const
{
    // Seeded from the data set, the album and the position, so the size variant and generated
    // caption of a photo come out the same on every call.
    QRandomGenerator rng(mix(mix(m_options.seed, 7000000 + quint32(album.index)), quint32(position0)));
    FacebookPhoto photo;
    photo.aid = album.aid;
    photo.owner = album.owner;
    photo.albumObjectId = album.objectId;
    photo.position = position0 + 1;
    photo.objectId
        = QString::number(AlbumObjectBase + qint64(album.index) * PhotosPerAlbumSlot + position0 + 1);
    photo.pid = album.owner + QLatin1Char('_')
        + QString::number(PidBase + qint64(album.index) * PhotosPerAlbumSlot + position0 + 1);
    photo.variant = int(rng.bounded(pictureVariants()));
    photo.caption = text(pick(rng, Captions));

    // Uploads stand after the generated photos. With 10 photos of which 2 are uploads, positions 8
    // and 9 take uploads 0 and 1.
    const QList<FacebookAddedPhoto> added = m_added.value(album.index);
    const int generated = generatedPhotoCount(album);
    if (position0 >= generated && position0 - generated < added.size()) {
        const FacebookAddedPhoto &upload = added.at(position0 - generated);
        photo.caption = upload.caption;
        photo.created = upload.created;
    } else {
        // Evenly spread between the album's creation and its last change, strictly increasing.
        const qint64 span = std::max<qint64>(album.modified - album.created, 2 * (album.photoCount + 1));
        // The least span above makes a step at least 2 seconds, and the random part stays below
        // half a step, so no photo reaches the time of the next. With 9 photos over 1000 seconds
        // the step is 100, and position 3 falls 300 to 349 seconds after the album's creation.
        const qint64 step = span / (album.photoCount + 1);
        photo.created = album.created + qint64(position0) * step + rng.bounded(std::max<qint64>(1, step / 2));
    }

    // The letters at the end of the three addresses match the kinds given to pictureSize() below.
    const QString cdn = m_baseUrl + QStringLiteral("/fbcdn/sphotos/") + photo.objectId;
    photo.srcBig = cdn + QStringLiteral("_n.jpg");
    photo.src = cdn + QStringLiteral("_s.jpg");
    photo.srcSmall = cdn + QStringLiteral("_t.jpg");
    pictureSize(photo.variant, 'n', &photo.bigWidth, &photo.bigHeight);
    pictureSize(photo.variant, 's', &photo.width, &photo.height);
    pictureSize(photo.variant, 't', &photo.smallWidth, &photo.smallHeight);
    photo.link = m_baseUrl
        + QStringLiteral("/photo.php?fbid=%1&set=a.%2&type=1").arg(photo.objectId, album.objectId);
    return photo;
}

// Uploads raise both numbers alike, so the result stays the same however many photos are added.
int FacebookDataSet::generatedPhotoCount(const FacebookAlbum &album) const
{
    const auto it = m_added.constFind(album.index);
    return album.photoCount - (it == m_added.constEnd() ? 0 : int(it->size()));
}

QList<FacebookPhoto> FacebookDataSet::photosOf(const FacebookAlbum &album) const
{
    QList<FacebookPhoto> photos;
    photos.reserve(album.photoCount);
    for (int position0 = 0; position0 < album.photoCount; ++position0)
        photos.append(makePhoto(album, position0));
    return photos;
}

// An album's own id decodes to position -1 and is refused here, as is a position past the last
// photo.
std::optional<FacebookPhoto> FacebookDataSet::photoByObjectId(const QString &objectId) const
{
    int index = 0;
    int position0 = 0;
    if (!decodeObjectId(objectId, &index, &position0) || position0 < 0)
        return std::nullopt;
    const FacebookAlbum &album = m_albums.at(index);
    if (position0 >= album.photoCount)
        return std::nullopt;
    return makePhoto(album, position0);
}

// Moves the number after the last underscore from the pid range into the object id range and looks
// the photo up there.
std::optional<FacebookPhoto> FacebookDataSet::photoByPid(const QString &pid) const
{
    const qsizetype underscore = pid.lastIndexOf(QLatin1Char('_'));
    if (underscore <= 0)
        return std::nullopt;
    bool ok = false;
    const qint64 serial = pid.mid(underscore + 1).toLongLong(&ok);
    if (!ok || serial <= PidBase)
        return std::nullopt;
    const std::optional<FacebookPhoto> photo
        = photoByObjectId(QString::number(AlbumObjectBase + (serial - PidBase)));
    // The owner before the underscore played no part in the lookup, so the whole pid is compared
    // to refuse a right number under a wrong owner.
    if (!photo || photo->pid != pid)
        return std::nullopt;
    return photo;
}

// Draws the photos a person is tagged in from a generator seeded with the person's id, so the same
// person gets the same choice each time. Pages and unknown ids get an empty list.
QList<FacebookPhoto> FacebookDataSet::taggedPhotos(const QString &subject) const
{
    QList<FacebookPhoto> photos;
    const FacebookProfile *person = profile(subject);
    if (!person || person->isPage)
        return photos;
    // Only the generated photos, so that uploads and new albums leave the tags as they were.
    QList<int> withPhotos;
    // The minimum covers a data set with fewer albums than asked for, as when there was nobody to
    // own them.
    const int generatedAlbums = std::min(int(m_albums.size()), m_options.albums + m_options.ownAlbums);
    for (int index = 0; index < generatedAlbums; ++index) {
        if (generatedPhotoCount(m_albums.at(index)) > 0)
            withPhotos.append(index);
    }
    if (withPhotos.isEmpty())
        return photos;
    QRandomGenerator rng(mix(m_options.seed, textHash(subject)));
    const bool small = generatedAlbums < 100;
    // A person gets 0 to 5 draws in a data set of fewer than 100 albums and 0 to 30 in a larger
    // one; the account itself gets 3 more.
    const int count = int(rng.bounded(small ? 6 : 31)) + (person == &m_me ? 3 : 0);
    QSet<QString> seen;
    for (int i = 0; i < count; ++i) {
        const FacebookAlbum &album = m_albums.at(withPhotos.at(rng.bounded(int(withPhotos.size()))));
        const int position0 = int(rng.bounded(generatedPhotoCount(album)));
        FacebookPhoto photo = makePhoto(album, position0);
        // The same photo may be drawn twice and is kept once, so the list can be shorter than
        // count.
        if (!seen.contains(photo.pid)) {
            seen.insert(photo.pid);
            photos.append(photo);
        }
    }
    return photos;
}

// Turns taggedPhotos() round, from photos per person to people per pid, with the account first and
// then the friends in order. It goes through everybody, so the result is kept until finishAlbum()
// marks it as outdated.
const QHash<QString, QStringList> &FacebookDataSet::tagIndex() const
{
    if (!m_tagsByPidValid) {
        m_tagsByPid.clear();
        QStringList people {m_me.id};
        for (const FacebookProfile &person : m_friends)
            people.append(person.id);
        for (const QString &subject : std::as_const(people)) {
            for (const FacebookPhoto &photo : taggedPhotos(subject))
                m_tagsByPid[photo.pid].append(subject);
        }
        m_tagsByPidValid = true;
    }
    return m_tagsByPid;
}

QStringList FacebookDataSet::tagsOf(const QString &pid) const
{
    return tagIndex().value(pid);
}

} // namespace testsupport
