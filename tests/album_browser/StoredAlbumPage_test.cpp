/*
 * In-memory albums are composed into table rows and page HTML here, and later the queries behind
 * them run against a database in a temporary home. The helper builders derive each value from an
 * album's number, so expected keys, covers and class names can be worked out by hand. A running
 * count passed to compose by reference carries the position from one batch to the next. Two tests
 * also compare a whole page with a stored golden page, and StoredQueryTest opens the global
 * connection for the query tests.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "album_browser/StoredAlbumPage.h"
#include "foundation/AppState.h"
#include "platform/Database.h"
#include "support/ProgramGlobals.h"
#include "support/TestHome.h"

using StoredAlbumPage::StoredAlbum;

namespace {

// The stored page of that name; RL_UPDATE_GOLDEN=1 writes it instead.
void expectGolden(const QString &name, const QString &page)
{
    const QString folder = QStringLiteral(RL_TEST_DATA_DIR "/stored_albums/");
    const QString path = folder + name + QStringLiteral(".html");
    // Being set is enough, whatever the value: RL_UPDATE_GOLDEN=0 also rewrites the pages. Such a
    // run returns before the comparison, so it checks nothing about the page.
    if (qEnvironmentVariableIsSet("RL_UPDATE_GOLDEN")) {
        QDir().mkpath(folder);
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(page.toUtf8());
        return;
    }
    QFile in(path);
    // A failed assertion leaves just this helper, and the calling test carries on. The file is
    // opened without text mode, so line ends take part in the comparison.
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(QString::fromUtf8(in.readAll()).toStdString(), page.toStdString()) << name.toStdString();
}

StoredAlbum album(qint64 number, const QString &name, bool local = false)
{
    StoredAlbum a;
    a.lngAlbumID = number;
    a.AlbumID = local ? QString::number(number) : QStringLiteral("100_%1").arg(number);
    a.AlbumOwner = QStringLiteral("100");
    a.AlbumName = name;
    a.AlbumCover = QStringLiteral("http://x/cover%1.jpg").arg(number);
    a.object_id = QStringLiteral("9%1").arg(number);
    a.AlbumLink = QStringLiteral("http://fb/album%1").arg(number);
    // The value falls as the number rises, so the list from albums() runs from newest to oldest;
    // album 12 has 988.
    a.Albummodified = 1000 - number;
    // Counts cycle through 1, 2 and 0, which gives a singular, a plural and an empty album within
    // any three in a row.
    a.AlbumPhoto_Count = int(number % 3);
    a.IsImported = local;
    return a;
}

StoredAlbumPage::Input input(qint32 view, bool more = false)
{
    StoredAlbumPage::Input in;
    in.viewType = view;
    in.resourcePath = QStringLiteral("/data/Resources/");
    in.moreAvailable = more;
    // The ampersand makes the escaping of the owner's name visible in the golden page.
    in.ownerName = [](const StoredAlbum &) { return QStringLiteral("Ann & Bob"); };
    in.graphCover = [](const StoredAlbum &a) { return QStringLiteral("https://graph/") + a.object_id + "/picture"; };
    // Matches the third local album alone, because other albums carry the "100_" prefix in their
    // id.
    in.isFavourite = [](const QString &id) { return id == QLatin1String("3"); };
    return in;
}

QList<StoredAlbum> albums(int count, bool local = false)
{
    QList<StoredAlbum> list;
    for (int i = 1; i <= count; ++i)
        list << album(i, QStringLiteral("Album %1").arg(i), local);
    return list;
}

TEST(StoredAlbumPage, TwelveAlbumsGiveRowsOfFiveFiveAndTwoWithAFillerOfFour)
{
    qint32 count = 0;
    const StoredAlbumPage::Result result = StoredAlbumPage::compose(albums(12), count, input(1));
    EXPECT_EQ(count, 12);
    // Asserted, not expected, since the lines below index rows[2], which must not happen on a
    // shorter list.
    ASSERT_EQ(result.batch.rows.size(), 3);
    EXPECT_EQ(result.batch.rows[0].cells.size(), 5);
    EXPECT_EQ(result.batch.rows[1].cells.size(), 5);
    ASSERT_EQ(result.batch.rows[2].cells.size(), 3);
    // The filler spans six less the albums in its row: two albums leave 4, and the single album 51
    // in the next test leaves 5.
    EXPECT_EQ(result.batch.rows[2].cells[2].colSpan, 4);
    EXPECT_TRUE(result.batch.scrollRowId.isEmpty());
    // The page key equals the twelfth album's Albummodified, 1000 - 12.
    EXPECT_EQ(result.pageKey, "988");
    const QString skeleton = StoredAlbumPage::skeleton(1, "/data/", "/data/Resources/",
        StoredAlbumPage::BuildSubjectSelectHtml({{"7", "Family"}, {"8", "<b>Friends</b>"}}));
    expectGolden("view1_twelve", AlbumPage::staticPage(skeleton, {result.batch}));
}

TEST(StoredAlbumPage, MoreAfterFiftyAppendsANewRowAndScrollsToTheFiftieth)
{
    qint32 count = 0;
    const StoredAlbumPage::Result first = StoredAlbumPage::compose(albums(50), count, input(2, true));
    EXPECT_EQ(first.batch.rows.size(), 10);
    EXPECT_EQ(first.batch.rows.last().cells.size(), 5) << "no filler while more follow";
    // count still holds 50, so album 51 lands in row 50 / 5 = 10, while album 50 sits in row 49 /
    // 5 = 9. Starting again from 0 would place it in Row_0.
    const StoredAlbumPage::Result next = StoredAlbumPage::compose({album(51, "Next")}, count, input(2));
    EXPECT_EQ(count, 51);
    // The batch repeats the last row already on the page, marked as not new, ahead of the row it
    // adds.
    ASSERT_EQ(next.batch.rows.size(), 2);
    EXPECT_FALSE(next.batch.rows[0].isNew);
    EXPECT_EQ(next.batch.rows[0].id, "Row_9");
    EXPECT_TRUE(next.batch.rows[1].isNew);
    EXPECT_EQ(next.batch.rows[1].id, "Row_10");
    EXPECT_EQ(next.batch.scrollRowId, "Row_9");
    EXPECT_EQ(next.batch.rows[1].cells.last().colSpan, 5);
}

TEST(StoredAlbumPage, ImportedViewMarksFavouritesAndUsesTheStoredCover)
{
    qint32 count = 0;
    const StoredAlbumPage::Result result = StoredAlbumPage::compose(albums(3, true), count, input(4));
    const QList<AlbumPage::Cell> &cells = result.batch.rows[0].cells;
    EXPECT_EQ(cells[0].className, "AlbumPhoto");
    EXPECT_EQ(cells[2].className, "AlbumPhotoFav");
    EXPECT_TRUE(cells[0].html.contains("src=\"http://x/cover1.jpg\""));
    EXPECT_TRUE(cells[0].html.contains("id=\"photoFav1\">s</span>"));
    EXPECT_TRUE(cells[1].html.contains("alt=\"2 Photos\""));
    EXPECT_TRUE(cells[0].html.contains("alt=\"1 Photo\""));
    EXPECT_FALSE(cells[0].html.contains(" by ")) << "only view 1 names the owner";
    expectGolden("view4_three", AlbumPage::staticPage(StoredAlbumPage::skeleton(4, "/data/", "/data/Resources/", {}), {result.batch}));
}

TEST(StoredAlbumPage, StoredValuesCannotChangeWhatThePageDoes)
{
    StoredAlbum hostile = album(5, "<script>alert(1)</script> & \"q\"");
    // The link is a script string inside an HTML attribute, so it needs two layers of escaping: a
    // backslash for the script and entities for the markup.
    hostile.AlbumLink = "x');alert('1";
    hostile.AlbumID = "5\" onmouseover=\"alert(1)";
    hostile.AlbumCover = "\" onerror=\"alert(1)";
    hostile.lngAlbumID = 0;
    StoredAlbumPage::CellInput in;
    in.viewType = 1;
    in.ownerName = "O'Brien &apos;";
    in.resourcePath = "/r/";
    const QString html = StoredAlbumPage::cellHtml(hostile, in);
    EXPECT_FALSE(html.contains("<script>"));
    EXPECT_TRUE(html.contains("&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;q&quot;"));
    // Either spelling of the apostrophe is accepted. In both, the backslash keeps the script
    // string open and the quote entity keeps the attribute open.
    EXPECT_TRUE(html.contains("actnx\\&#39;);alert(\\&#39;1||5&quot; onmouseover=&quot;alert(1)'\"")
        || html.contains("actnx\\');alert(\\'1||5&quot; onmouseover=&quot;alert(1)'\""))
        << html.toStdString();
    EXPECT_FALSE(html.contains("\" onmouseover=\""));
    EXPECT_FALSE(html.contains("\" onerror=\""));
    // An entity typed into a name is plain text, so its ampersand is escaped and the reader sees
    // the name as stored.
    EXPECT_TRUE(html.contains("O'Brien &amp;apos;"));

    const QString select = StoredAlbumPage::BuildSubjectSelectHtml({{"1\"><script>", "<i>x</i> & y"}});
    EXPECT_TRUE(select.contains("&lt;i&gt;x&lt;/i&gt; &amp; y"));
    EXPECT_FALSE(select.contains("\"><script>"));
}

TEST(StoredAlbumPage, EmptyMessages)
{
    EXPECT_EQ(StoredAlbumPage::emptyMessage(1, "All"), "No Albums found");
    EXPECT_EQ(StoredAlbumPage::emptyMessage(4, "All"), "Nothing found");
    EXPECT_EQ(StoredAlbumPage::emptyMessage(2, ""), "Nothing found");
    EXPECT_TRUE(StoredAlbumPage::emptyMessage(2, "Friends").startsWith("There is nothing to show.\r\n"));
}

class StoredQueryTest : public testsupport::HomeTest {
protected:
    testsupport::ProgramGlobals globals;

    void SetUp() override
    {
        HomeTest::SetUp();
        // setConnection follows the path assignment, so that the connection belongs to this test's
        // temporary home.
        strDataPath = home.dataRoot();
        setConnection();
        ASSERT_NE(objConnection, nullptr);
    }
    void TearDown() override
    {
        delete objConnection;
        objConnection = nullptr;
    }
    // The row number is not known until the insert, so AlbumID starts as a placeholder and is then
    // rewritten: row 7 becomes "7" when user-made or imported, otherwise "1_7".
    qint64 add(const QString &name, qint64 modified, int photos, qint64 subject, bool user, bool imported)
    {
        objConnection->execute("INSERT INTO tblAlbums (AlbumID, AlbumOwner, AlbumName, Albummodified, AlbumPhoto_Count, "
                               "subject_id, IsUserCreated, IsImported) VALUES ('a', '1', ?, ?, ?, ?, ?, ?)",
            {name, modified, photos, subject, user, imported});
        const qint64 id = objConnection->lastInsertId();
        objConnection->execute("UPDATE tblAlbums SET AlbumID = ? WHERE lngAlbumID = ?",
            {imported || user ? QString::number(id) : QStringLiteral("1_%1").arg(id), id});
        return id;
    }
    static QStringList names(const QList<StoredAlbum> &list)
    {
        QStringList out;
        for (const StoredAlbum &a : list)
            out << a.AlbumName;
        return out;
    }
};

TEST_F(StoredQueryTest, ViewsPagesAndOrders)
{
    // Trips has no photos, so it serves as the others' subject without being listed in view 1
    // itself.
    const qint64 subject = add("Trips", 1, 0, 0, false, false);
    add("Beta", 30, 2, subject, false, false);
    add("Alpha", 20, 2, subject, false, false);
    add("Gamma", 10, 2, subject, false, false);
    // The newest of the subject's plain albums, yet it is missing from the results below because
    // it has no photos.
    add("Empty", 40, 0, subject, false, false);
    add("Mine", 50, 3, 0, true, false);
    const qint64 page = add("Page", 60, 3, subject, false, true);

    EXPECT_EQ(names(StoredAlbumPage::OpenFavouritesQuery(1, "", "All", 2)), QStringList({"Beta", "Alpha", "Gamma"}));
    EXPECT_EQ(names(StoredAlbumPage::OpenFavouritesQuery(1, "", "All", 1)), QStringList({"Alpha", "Beta", "Gamma"}));
    // The key "25" keeps albums changed before 25, which are Alpha (20) and Gamma (10), and drops
    // Beta (30).
    EXPECT_EQ(names(StoredAlbumPage::OpenFavouritesQuery(1, "25", "All", 1)), QStringList({"Alpha", "Gamma"}))
        << "paging by last change, also when sorted by title";
    EXPECT_EQ(names(StoredAlbumPage::OpenFavouritesQuery(1, "", QString::number(subject), 2)).size(), 3);
    EXPECT_TRUE(StoredAlbumPage::OpenFavouritesQuery(1, "", "999", 2).isEmpty());
    // Mine and Page have photos too, but their flags keep them out of view 1 and put each in a
    // view of its own.
    EXPECT_EQ(names(StoredAlbumPage::OpenFavouritesQuery(2, "", "All", 2)), QStringList({"Mine"}));
    EXPECT_EQ(names(StoredAlbumPage::OpenFavouritesQuery(4, "", "All", 2)), QStringList({"Page"}));
    // The extra parentheses stop the macro from splitting its argument at the commas.
    EXPECT_EQ(StoredAlbumPage::Subjects(), (QList<std::pair<QString, QString>> {{QString::number(subject), "Trips"}}));

    EXPECT_TRUE(StoredAlbumPage::IsImportedAlbum(QString::number(page)));
    EXPECT_FALSE(StoredAlbumPage::IsUserCreatedAlbum(QString::number(page)));
    EXPECT_TRUE(StoredAlbumPage::HasSubjectAlbums(subject));
    EXPECT_FALSE(StoredAlbumPage::HasSubjectAlbums(12345));
    EXPECT_EQ(StoredAlbumPage::GetAlbumPhotoCount(page), 3);
    // An unknown album gives -1, which keeps it apart from a known album with 0 photos.
    EXPECT_EQ(StoredAlbumPage::GetAlbumPhotoCount(12345), -1);
}

} // namespace
