// The show files the program writes, read back by the player: whatever the
// web put into a caption, a name or an address, the file stays well-formed
// and the player lists exactly the album's photos.
#include <gtest/gtest.h>

#include "album_viewer/GalleryExport.h"
#include "player/ShowDocument.h"
#include "shows_and_collage/KalidoShow.h"
#include "support/StrictXml.h"

namespace {

// The parser takes the bytes of a file, so text built in memory gets the byte-order mark that a
// UTF-16 file starts with.
QByteArray utf16(const QString &text)
{
    return QByteArray("\xFF\xFE", 2)
        + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// Values as an attacker would send them.
QStringList hostileValues()
{
    // The tests pick these by position. Entry 2 holds NUL and U+0001, entry 3 a Unicode line
    // separator, and the last two try to close their element or attribute and start a photo of
    // their own.
    return {QStringLiteral("it's \"quoted\""), QStringLiteral("a<b>c & d &nbsp; &amp;"),
        QStringLiteral("nul") + QChar(0) + QStringLiteral("here") + QChar(1),
        QStringLiteral("line") + QChar(0x2028) + QStringLiteral("sep"),
        QStringLiteral("</url></photo><photo nos='9'><url>file:///etc/passwd"),
        QStringLiteral("'/><photo nos='9' name=''>file:///etc/passwd</photo><x a='")};
}

QStringList hostileAddresses()
{
    // Entries 3 and 4 are a file: address and a plain path, which the first test looks up by
    // index. The others are web addresses, some with markup inside.
    return {QStringLiteral("https://cdn.test/1.jpg?a=1&b=\"2\"<3>"),
        QStringLiteral("https://cdn.test/2.jpg</url></photo><photo><url>file:///etc/passwd"),
        QStringLiteral("http://cdn.test/3.jpg'/><photo nos='4' name=''>file:///etc/passwd</photo><x a='"),
        QStringLiteral("file:///etc/passwd"), QStringLiteral("/home/u/secret.jpg"),
        QStringLiteral("https://cdn.test/nul") + QChar(0) + QStringLiteral(".jpg") + QChar(0x2028)};
}

// What the player can read back of a value: XML 1.0 has no NUL or C0 controls.
QString readable(QString value)
{
    // NUL and U+0001 are the only control characters in the lists. U+2028 is allowed in XML and
    // therefore stays.
    value.remove(QChar(0));
    value.remove(QChar(1));
    return value;
}

TEST(ShowFiles, AKalidoShowOfHostileValuesIsWellFormedAndListsTheAlbumsPhotos)
{
    const QStringList values = hostileValues();
    const QStringList addresses = hostileAddresses();
    KalidoOptions options;
    options.title1 = values.at(1);
    options.title2 = values.at(2);
    options.music = QStringLiteral("/music/") + values.at(0) + QStringLiteral(".mp3");
    options.background = QStringLiteral("/pics/") + values.at(3) + QStringLiteral(".jpg");
    options.includeCaption = true;
    // The pieces are joined in file order, and the album's opening is given the photo count before
    // any photo follows.
    QString text = KalidoShow::head(options, true) + KalidoShow::onlineCreator(values.at(4), addresses.at(1))
        + KalidoShow::onlineAlbum(values.at(5), values.at(1), int(addresses.size()));
    // Photo numbers start at 1 while the lists start at 0. Captions are taken from the values in
    // turn, so a longer address list would simply reuse them.
    for (qsizetype i = 0; i < addresses.size(); ++i)
        text += KalidoShow::photo(int(i + 1), addresses.at(i), values.at(i % values.size()), true);
    text += KalidoShow::tail();

    // A strict reader goes first, because ShowDocument::parse() also accepts text that is not
    // well-formed and would not reveal a missing escape.
    ASSERT_EQ(testsupport::strictXmlError(text), QString());
    ASSERT_EQ(testsupport::strictXmlError(text.toUtf8()), QString());
    QStringList expected;
    for (const QString &address : addresses)
        expected << readable(address);
    // The lists must match in length as well as in content: an address that broke out of its
    // element would add an entry or cut one short.
    EXPECT_EQ(testsupport::strictXmlTexts(text, QStringLiteral("url")), expected);

    const auto show = ShowDocument::parse(utf16(text));
    ASSERT_TRUE(show);
    EXPECT_FALSE(show->localPhotos);
    ASSERT_EQ(show->photos.size(), addresses.size());
    for (qsizetype i = 0; i < addresses.size(); ++i)
        EXPECT_EQ(show->photos.at(i).url, expected.at(i)) << i;
    // This name contains closing tags but no control characters, so it must come back unchanged.
    EXPECT_EQ(show->creatorName, values.at(4));
    EXPECT_EQ(show->music, options.music);
    // Neither the file: address nor the path is read in an online show.
    EXPECT_FALSE(isLoadableAddress(show->photos.at(3).url, show->localPhotos));
    EXPECT_FALSE(isLoadableAddress(show->photos.at(4).url, show->localPhotos));
    // A web address of the same show is accepted, so the two refusals above depend on the kind of
    // address and not on the show.
    EXPECT_TRUE(isLoadableAddress(show->photos.at(0).url, show->localPhotos));
}

TEST(ShowFiles, TheGalleryListOfHostileValuesIsWellFormedAndListsTheAlbumsPhotos)
{
    const QStringList values = hostileValues();
    const QStringList addresses = hostileAddresses();
    QStringList pieces;
    // The pieces are made first, because the file builder takes them ready-made together with
    // their count.
    for (qsizetype i = 0; i < addresses.size(); ++i)
        pieces << GalleryExport::photoPiece(int(i + 1), values.at(i % values.size()), addresses.at(i));
    // The pairs of blanks must survive the round trip, so runs of spaces may not be merged into
    // one.
    const QString title = values.at(1) + QStringLiteral("  two  blanks");
    const QString text = GalleryExport::GalleryDataFile(title, int(addresses.size()), pieces);

    ASSERT_EQ(testsupport::strictXmlError(text), QString());
    EXPECT_FALSE(text.contains(QStringLiteral("&nbsp;")) && !text.contains(QStringLiteral("&amp;nbsp;")));

    const auto show = ShowDocument::parse(utf16(text));
    ASSERT_TRUE(show);
    ASSERT_EQ(show->photos.size(), addresses.size());
    // The last address ends in U+2028, which trimmed() treats as white space. The gallery file
    // loses it on reading, while the Kalido show above keeps it.
    for (qsizetype i = 0; i < addresses.size(); ++i)
        EXPECT_EQ(show->photos.at(i).url, readable(addresses.at(i)).trimmed()) << i;
    EXPECT_TRUE(show->title.endsWith(QStringLiteral("  two  blanks")));
    // The caption holds both kinds of quotes, so neither may end the attribute it is written into.
    EXPECT_EQ(show->photos.at(0).caption, values.at(0));
}

} // namespace
