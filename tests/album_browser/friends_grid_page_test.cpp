/*
 * Checks how stored profiles become table rows of tiles, batch after batch, and how a single
 * tile's HTML is written. Tests make profiles and a look, then pass both to compose() with a State
 * and a next index that must be kept from one batch to the following one. A text summary of each
 * batch lets row layout be compared without its HTML. The last test turns a batch into a whole
 * page and compares it with a stored file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "album_browser/FriendsGridPage.h"

using namespace FriendsGridPage;

namespace {

// Ids are "1000" followed by the index, so index 0 gives 10000 and index 12 gives 100012; no two
// profiles share an id.
QList<Profile> profiles(int n)
{
    QList<Profile> list;
    for (int i = 0; i < n; ++i)
        list.append({QStringLiteral("1000%1").arg(i), QStringLiteral("Friend %1").arg(i)});
    return list;
}

// The id goes in unescaped, so the hostile-id test hands tileHtml() a raw address too.
QString picture(const QString &id)
{
    return QStringLiteral("https://graph.example/") + id + QStringLiteral("/picture?type=normal&access_token=TOKEN");
}

// All three colours are set whatever the theme, so a Classic page without colours shows that the
// theme left them out.
Look look(const QString &theme = QStringLiteral("Classic"), bool chess = false)
{
    Look l;
    l.theme = theme;
    l.chessBoard = chess;
    l.fontColour = QStringLiteral("#FFFFFF");
    l.chessColour1 = QStringLiteral("#000000");
    l.chessColour2 = QStringLiteral("#EEEEEE");
    return l;
}

// The rows a batch touches: id, whether new, and its cells (tiles as "t",
// a filler as "f<colSpan>").
QStringList shape(const AlbumPage::Batch &batch)
{
    QStringList rows;
    for (const AlbumPage::Row &row : batch.rows) {
        QString text = row.id + (row.isNew ? QStringLiteral("+:") : QStringLiteral(":"));
        // Counts the tiles since the row began. A filler writes that count itself and sets -1, so
        // nothing is added after the loop: three tiles and a filler of 4 read "3f4". A row touched
        // without new cells reads "0".
        int tiles = 0;
        for (const AlbumPage::Cell &cell : row.cells) {
            if (cell.colSpan)
                text += QString::number(tiles) + QStringLiteral("f") + QString::number(cell.colSpan), tiles = -1;
            else
                ++tiles;
        }
        if (tiles >= 0)
            text += QString::number(tiles);
        rows << text;
    }
    return rows;
}

} // namespace

TEST(FriendsGridPage, BatchesFillRowsOfSevenAndAFillerOnlyOnAShortPage)
{
    struct Case {
        int stored;
        QList<QStringList> batches; // the rows each batch touches
        QList<qint32> counts;
    };
    // Batches hold 50 tiles. With 120 stored, the first fills seven rows and puts 1 tile in Row_7;
    // the second adds the missing 6, six full rows and 2 in Row_14; the third places the last 20
    // as 5 + 7 + 7 + 1. The counts are running totals, not batch sizes.
    const Case cases[] = {
        {3, {{"Row_0+:3f4"}}, {3}},
        {7, {{"Row_0+:7"}}, {7}},
        {120,
            {{"Row_0+:7", "Row_1+:7", "Row_2+:7", "Row_3+:7", "Row_4+:7", "Row_5+:7", "Row_6+:7", "Row_7+:1"},
                {"Row_7:6", "Row_8+:7", "Row_9+:7", "Row_10+:7", "Row_11+:7", "Row_12+:7", "Row_13+:7", "Row_14+:2"},
                {"Row_14:5", "Row_15+:7", "Row_16+:7", "Row_17+:1"}},
            {50, 100, 120}},
    };
    for (const Case &c : cases) {
        const QList<Profile> stored = profiles(c.stored);
        State state;
        qsizetype next = 0;
        for (int b = 0; b < c.batches.size(); ++b) {
            const Result result = compose(state, stored, next, look(), picture);
            EXPECT_EQ(shape(result.batch), c.batches.at(b)) << c.stored << " batch " << b;
            EXPECT_EQ(state.tileCount, c.counts.at(b)) << c.stored;
            EXPECT_EQ(result.newPage, b == 0);
        }
        // "More" is offered while tiles are left.
        EXPECT_EQ(state.tileCount < stored.size(), false) << c.stored;
    }

    // A batch that starts at 350 tiles (a multiple of seven) opens row 50.
    const QList<Profile> many = profiles(360);
    State state;
    qsizetype next = 0;
    for (int b = 0; b < 7; ++b)
        compose(state, many, next, look(), picture);
    ASSERT_EQ(state.tileCount, 350);
    // Ten tiles are left. Row_49 is already full but is still listed, with no cells, before Row_50
    // takes seven and Row_51 three.
    const Result eighth = compose(state, many, next, look(), picture);
    EXPECT_EQ(shape(eighth.batch), QStringList({"Row_49:0", "Row_50+:7", "Row_51+:3"}));
    EXPECT_EQ(state.tileCount, 360);
}

TEST(FriendsGridPage, EmptyListShowsItsMessage)
{
    State state;
    qsizetype next = 0;
    const Result result = compose(state, {}, next, look(QStringLiteral("Vivid")), picture);
    EXPECT_TRUE(result.empty);
    EXPECT_EQ(state.tileCount, 0);
    // Stops the test here if there is no row, since first() needs a non-empty list.
    ASSERT_EQ(result.batch.rows.size(), 1);
    const AlbumPage::Row &row = result.batch.rows.first();
    EXPECT_TRUE(row.fullHeight);
    EXPECT_EQ(row.cells.first().className, QStringLiteral("ClearAlbumPhoto"));
    EXPECT_TRUE(row.cells.first().html.contains(QStringLiteral("No Friends/Pages Found")));
}

TEST(FriendsGridPage, ChessBoardAlternatesDownEachColumnAndClassicHasNoColour)
{
    const QList<Profile> stored = profiles(28);
    State state;
    qsizetype next = 0;
    const Result result = compose(state, stored, next, look(QStringLiteral("Classic"), true), picture);
    // Returns the text between the first bgcolor=" and the next quote. Without that attribute it
    // is empty, so two uncoloured neighbours compare equal and fail the check.
    const auto colourOf = [&](int row, int column) {
        const QString html = result.batch.rows.at(row).cells.at(column).html;
        return html.section(QStringLiteral("bgcolor=\""), 1).section(QLatin1Char('"'), 0, 0);
    };
    // 28 profiles make four full rows. Row 3 is compared only as the lower neighbour of row 2, and
    // column 6 has no right neighbour.
    for (int row = 0; row + 1 < 4; ++row) {
        for (int column = 0; column < 7; ++column) {
            EXPECT_NE(colourOf(row, column), colourOf(row + 1, column)) << row << "," << column;
            if (column + 1 < 7) {
                EXPECT_NE(colourOf(row, column), colourOf(row, column + 1));
            }
        }
    }
    EXPECT_TRUE(result.batch.rows.at(0).cells.at(0).html.contains(QStringLiteral("<font color=\"#FFFFFF\">")));

    // A fresh State goes with next set back to 0, so this page starts again from the first
    // profile.
    State classic;
    next = 0;
    const Result plain = compose(classic, stored, next, look(QStringLiteral("classic")), picture);
    EXPECT_FALSE(plain.batch.rows.at(0).cells.at(0).html.contains(QStringLiteral("bgcolor")));
    EXPECT_FALSE(plain.batch.rows.at(0).cells.at(0).html.contains(QStringLiteral("<font")));
    EXPECT_EQ(classic.paletteIndex, 0);
}

TEST(FriendsGridPage, HostileIdsAndNamesStayInsideTheirStrings)
{
    const Profile hostile {QStringLiteral("1'<script>x()</script>\"&apos;"), QStringLiteral("<b>Zoë</b> \"&apos;")};
    const QString html = tileHtml(look(QStringLiteral("Vivid")), QStringLiteral("#123456"), hostile, picture(hostile.id));
    EXPECT_FALSE(html.contains(QStringLiteral("<script>")));
    EXPECT_FALSE(html.contains(QStringLiteral("<b>")));
    // The onclick attribute holds one single-quoted script string: no raw
    // quote of either kind ends it early.
    const QString onclick = html.section(QStringLiteral("onclick=\""), 1).section(QLatin1Char('"'), 0, 0);
    EXPECT_TRUE(onclick.startsWith(QStringLiteral("javascript:document.getElementById('Hidden1').value='ownr")));
    // chopped(1) drops the last character, where the script string's own closing quote belongs;
    // any single quote before it would end the string early.
    EXPECT_FALSE(onclick.mid(onclick.indexOf(QStringLiteral("ownr"))).chopped(1).contains(QLatin1Char('\'')));
}

TEST(FriendsGridPage, SmallPageMatchesTheStoredOne)
{
    const QList<Profile> stored = {{QStringLiteral("100001"), QStringLiteral("Anna & Co")},
        {QStringLiteral("100002"), QStringLiteral("Bo \"B\"")}, {QStringLiteral("100003"), QStringLiteral("Cy")}};
    State state;
    qsizetype next = 0;
    const Result result = compose(state, stored, next, look(QStringLiteral("Vivid")), picture);
    const QString page = AlbumPage::staticPage(skeleton(QStringLiteral("C:\\data\\")), {result.batch});
    // The engine reads a bgcolor attribute only as a colour name or #RRGGBB.
    EXPECT_FALSE(page.contains(QStringLiteral("rgb("))) << "the Vivid cells are written as #RRGGBB";
    // #F36E21 is red 243, green 110, blue 33.
    EXPECT_TRUE(page.contains(QStringLiteral("bgcolor=\"#F36E21\"")));
    const QString path = QStringLiteral(RL_TEST_DATA_DIR "/friends_grid/f.html");
    // With the variable set, the page replaces the stored file and the test returns before
    // comparing, so only the checks above count in such a run.
    if (qEnvironmentVariableIsSet("RL_UPDATE_GOLDEN")) {
        QDir().mkpath(QStringLiteral(RL_TEST_DATA_DIR "/friends_grid"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(page.toUtf8());
        return;
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(QString::fromUtf8(in.readAll()).toStdString(), page.toStdString());
}
