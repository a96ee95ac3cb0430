/*
 * Checks how album answers become page markup, without a browser. Each answer goes through
 * parseAlbumAnswer into compose, which lays the albums out as a batch of rows and cells;
 * staticPage or batchScript then turns batches into a whole page or a script. The State passed to
 * compose carries the cell count and palette from one answer to the next, so answers must be drawn
 * in order with the offset that the last result returned. Whole pages are compared with stored
 * ones, and the other tests look at single cells, escaping and parsing.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJSEngine>
#include <QRegularExpression>

#include "AlbumAnswers.h"
#include "album_browser/AlbumPage.h"
#include "foundation/Escape.h"

using namespace AlbumPage;
using abtest::albumXml;
using abtest::answerXml;
using abtest::ownerAnswer;

namespace {

const QString Owner = QStringLiteral("100000000000017");

// The stored page of that name; RL_UPDATE_GOLDEN=1 writes it instead.
void expectGolden(const QString &name, const QString &page)
{
    const QString path = QStringLiteral(RL_TEST_DATA_DIR "/album_page/") + name + QStringLiteral(".html");
    // In this mode the page is stored and the function returns without comparing, so such a run
    // says nothing about whether the output was right.
    if (qEnvironmentVariableIsSet("RL_UPDATE_GOLDEN")) {
        QDir().mkpath(QStringLiteral(RL_TEST_DATA_DIR "/album_page"));
        QFile out(path);
        // A failing ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(page.toUtf8());
        return;
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(QString::fromUtf8(in.readAll()).toStdString(), page.toStdString()) << name.toStdString();
}

// Builds what compose needs besides the answer. The owner is either a word such as "Friends" or
// "Pages" for a combined listing, or one id, which adds the tagged-photos cell.
Input input(const QString &owner, const QString &theme = QStringLiteral("Classic"), bool chess = false)
{
    Input in;
    in.look.theme = theme;
    in.look.chessBoard = chess;
    in.look.fontColour = QStringLiteral("#FFFFFF");
    in.look.resourcePath = QStringLiteral("/data/Resources/");
    in.currentOwner = owner;
    in.ownerName = [](const QString &id) {
        // The known owner's name has an accent and an apostrophe, so that every page naming it
        // also exercises encoding and quoting.
        return id == Owner ? QStringLiteral("Zoë O'Brien") : QStringLiteral("Page ") + id;
    };
    // Makes album 3 of any owner a favourite. Album 13 is not one, as its id ends in "_13".
    in.isFavourite = [](const QString &aid) { return aid.endsWith(QStringLiteral("_3")); };
    in.ownerPicture = [](const QString &id) {
        return QStringLiteral("http://graph.example/") + id + QStringLiteral("/picture?type=normal");
    };
    in.coverAddress = [](const AlbumEntry &album) {
        return QStringLiteral("https://graph.example/") + album.objectId
            + QStringLiteral("/picture?type=small&access_token=TOKEN");
    };
    return in;
}

// Keeps the state and offset between answers, as the running program would. A fresh one is needed
// for each separate listing, or the cells would be numbered on from the last.
struct Drawn {
    QList<Batch> batches;
    QList<Result> results;
    State state;
    qint32 offset = 0;

    // Draws the answers in turn, as the client's OffSet moves between them.
    void draw(const QStringList &answers, Input in)
    {
        for (const QString &answer : answers) {
            // The caller's offset is overwritten on each turn, so only the value returned by the
            // previous answer counts, starting from 0.
            in.offset = offset;
            const Result result = compose(state, parseAlbumAnswer(answer), in);
            offset = result.offset;
            batches << result.batch;
            results << result;
        }
    }
    // Puts all batches into one page, so the stored pages also cover rows that a later answer
    // continues.
    QString page() const { return staticPage(skeleton(QStringLiteral("/data/")), batches); }
};

TEST(AlbumPageGolden, OneOwnerOver120AlbumsPagesOnInRowSeven)
{
    Drawn drawn;
    drawn.state.strPalette = palette(QStringLiteral("Classic"), false, {}, {}, {});
    // The second answer starts at album 50, not 51: the tagged-photos cell takes one of the 50
    // places, so only 49 albums of the first answer are drawn.
    drawn.draw({ownerAnswer(Owner, 1, 51), ownerAnswer(Owner, 50, 51)}, input(Owner));

    EXPECT_EQ(drawn.results.at(0).count, 50) << "the tagged-photos cell and 49 albums";
    EXPECT_EQ(drawn.results.at(0).offset, 49);
    EXPECT_EQ(drawn.results.at(0).batch.scrollRowId, QString());
    const Batch &second = drawn.results.at(1).batch;
    ASSERT_GE(second.rows.size(), 2);
    // Seven cells to a row: 50 cells leave one in Row_7, which has room for six more. Those are
    // cells 51 to 56 with albums 50 to 55, and album 56 opens Row_8.
    EXPECT_EQ(second.rows.at(0).id, QStringLiteral("Row_7"));
    EXPECT_FALSE(second.rows.at(0).isNew) << "album 50 is cell 51, in the row already there";
    EXPECT_EQ(
        second.rows.at(0).cells.first().id, QStringLiteral("AlbumCell") + Owner + QStringLiteral("_50"));
    EXPECT_EQ(second.rows.at(0).cells.size(), 6) << "cells 51 to 56";
    EXPECT_EQ(second.rows.at(1).id, QStringLiteral("Row_8"));
    EXPECT_EQ(
        second.rows.at(1).cells.first().id, QStringLiteral("AlbumCell") + Owner + QStringLiteral("_56"));
    EXPECT_EQ(second.scrollRowId, QStringLiteral("Row_7"));
    EXPECT_EQ(drawn.results.at(1).count, 100);
    // The offset counts albums and the count includes the tagged-photos cell, so they stay one
    // apart: 49 and then 50 more make 99, against 100 cells.
    EXPECT_EQ(drawn.results.at(1).offset, 99);
    expectGolden(QStringLiteral("one_owner_two_answers"), drawn.page());
}

TEST(AlbumPageGolden, FriendsWithExactlyFiftyAlbums)
{
    // The owners 200, 201 and 202 take turns, so the stored page shows that each cell names its
    // own album's owner in a combined listing.
    QString albums;
    for (int i = 1; i <= 50; ++i)
        albums += albumXml(QStringLiteral("%1_%2").arg(200 + i % 3).arg(i), QString::number(200 + i % 3),
            QStringLiteral("Album %1").arg(i), QStringLiteral("7"));
    Drawn drawn;
    drawn.draw({answerXml(albums)}, input(QStringLiteral("Friends")));
    const Batch &batch = drawn.results.at(0).batch;
    // 50 is seven full rows and one cell over, which makes the eighth row.
    ASSERT_EQ(batch.rows.size(), 8) << "Row_0 to Row_7";
    EXPECT_EQ(batch.rows.last().id, QStringLiteral("Row_7"));
    EXPECT_EQ(batch.rows.last().cells.size(), 1) << "one cell and no filler";
    EXPECT_EQ(drawn.results.at(0).count, 50);
    expectGolden(QStringLiteral("friends_fifty"), drawn.page());
}

TEST(AlbumPageGolden, ThreePagesGetAFillerSpanningFour)
{
    QString albums;
    for (int i = 1; i <= 3; ++i)
        albums += albumXml(QStringLiteral("300_%1").arg(i), QStringLiteral("300"),
            QStringLiteral("Page album %1").arg(i), QString::number(i));
    Drawn drawn;
    drawn.draw({answerXml(albums)}, input(QStringLiteral("Pages")));
    const QList<Cell> &cells = drawn.results.at(0).batch.rows.at(0).cells;
    ASSERT_EQ(cells.size(), 4);
    // Three albums and a filler of four make up the seven columns of the row.
    EXPECT_EQ(cells.last().colSpan, 4);
    EXPECT_TRUE(cells.last().html.isEmpty());
    expectGolden(QStringLiteral("pages_three"), drawn.page());
}

TEST(AlbumPageGolden, ClassicWithTheChessBoard)
{
    Drawn drawn;
    drawn.state.strPalette
        = palette(QStringLiteral("Classic"), true, QStringLiteral("#112233"), QStringLiteral("#445566"), {});
    drawn.draw({ownerAnswer(Owner, 1, 9)}, input(Owner, QStringLiteral("Classic"), true));
    const QString page = drawn.page();
    EXPECT_TRUE(page.contains(QStringLiteral(
        "bgcolor=\"#445566\"><tr><td style=\"text-align: center;\"> <font color=\"#FFFFFF\"><img alt=")));
    // This icon belongs to the coloured themes; the theme test below expects it there.
    EXPECT_FALSE(page.contains(QStringLiteral("print_white.png")));
    expectGolden(QStringLiteral("classic_chess_board"), page);
}

// Runs once for each theme name, which also picks the stored page: "Vivid" is compared with
// palette_vivid.
class ThemePalette : public ::testing::TestWithParam<const char *> { };

// Fifteen cells: the palette's fourteen colours and the first again.
TEST_P(ThemePalette, ColoursEachCellInTurn)
{
    const QString theme = QString::fromLatin1(GetParam());
    Drawn drawn;
    drawn.state.strPalette = palette(theme, false, {}, {}, {});
    QString albums;
    for (int i = 1; i <= 15; ++i)
        albums += albumXml(QStringLiteral("400_%1").arg(i), QStringLiteral("400"),
            QStringLiteral("A%1").arg(i), QStringLiteral("3"));
    drawn.draw({answerXml(albums)}, input(QStringLiteral("Friends"), theme));
    const QString page = drawn.page();
    const Palette colours = palette(theme, false, {}, {}, {});
    const QRegularExpression bg(QStringLiteral("bgcolor=\"([^\"]*)\""));
    QStringList seen;
    // Gathers the cell colours in page order, so that they can be matched with the palette by
    // position.
    for (auto it = bg.globalMatch(page); it.hasNext();)
        seen << it.next().captured(1);
    ASSERT_EQ(seen.size(), 15);
    // The engine reads bgcolor without rgb(): the colours go in as #RRGGBB.
    const auto hex = [](const QString &rgb) {
        // Drops the "rgb(" at the front and the ")" at the end: "rgb(243,110,33)" leaves
        // "243,110,33", which becomes "#F36E21". Each part is padded to two digits, or a value
        // below 16 would shorten the colour.
        const QStringList parts = rgb.mid(4, rgb.size() - 5).split(QLatin1Char(','));
        return QStringLiteral("#%1%2%3")
            .arg(parts.at(0).toInt(), 2, 16, QLatin1Char('0'))
            .arg(parts.at(1).toInt(), 2, 16, QLatin1Char('0'))
            .arg(parts.at(2).toInt(), 2, 16, QLatin1Char('0'))
            .toUpper();
    };
    // The fifteenth cell has i = 14, and 14 % 14 is 0, so it must show the first colour again.
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(seen.at(i), hex(colours[size_t(i % 14)])) << i;
    EXPECT_TRUE(page.contains(QStringLiteral("print_white.png")));
    expectGolden(QStringLiteral("palette_") + theme.toLower(), page);
}

INSTANTIATE_TEST_SUITE_P(Themes, ThemePalette, ::testing::Values("Vivid", "Pastel", "Earth"));

TEST(AlbumPageGolden, ResourceLimitShowsItsMessageAndNoCount)
{
    // Both error codes lead to the same message, so the page is stored for one of them only.
    for (const int code : {18, 1}) {
        Drawn drawn;
        drawn.draw({abtest::errorXml(code)}, input(QStringLiteral("Friends")));
        EXPECT_EQ(drawn.results.at(0).count, 0);
        const Row &row = drawn.results.at(0).batch.rows.at(0);
        ASSERT_EQ(row.cells.size(), 1) << "no filler beside the message";
        EXPECT_EQ(row.cells.at(0).html, resourceLimitMessage());
        EXPECT_TRUE(row.fullHeight);
        if (code == 18)
            expectGolden(QStringLiteral("resource_limit"), drawn.page());
    }
}

TEST(AlbumPage, EmptyListingsOfAllAndOfOneOwner)
{
    Drawn all;
    all.draw({answerXml({})}, input(QStringLiteral("Pages")));
    EXPECT_EQ(all.results.at(0).batch.rows.at(0).cells.at(0).html, nothingFoundMessage());
    EXPECT_EQ(all.results.at(0).count, 0);

    Drawn one;
    one.draw({answerXml({})}, input(Owner));
    const QList<Cell> &cells = one.results.at(0).batch.rows.at(0).cells;
    // One owner's listing is never quite empty, as the tagged-photos cell is drawn and counted. A
    // combined listing shows a message instead, and its count stays 0.
    ASSERT_EQ(cells.size(), 2) << "the tagged-photos cell alone, and the filler";
    EXPECT_TRUE(cells.at(0).html.contains(QStringLiteral("Tagged Photos of Zoë O'Brien")));
    // One cell and a filler of six fill the seven columns.
    EXPECT_EQ(cells.at(1).colSpan, 6);
    EXPECT_EQ(one.results.at(0).count, 1);
}

TEST(AlbumPage, AnErrorOnAFurtherPageDrawsNothingNew)
{
    State state;
    Input in = input(QStringLiteral("Friends"));
    // An offset above 0 marks a further page, and the state says that 50 cells are on it already.
    // The message is for an empty page, so here the row stays without cells and the count without
    // change.
    in.offset = 50;
    state.lngCellCount = 50;
    const Result result = compose(state, parseAlbumAnswer(abtest::errorXml(18)), in);
    ASSERT_EQ(result.batch.rows.size(), 1);
    EXPECT_TRUE(result.batch.rows.at(0).cells.isEmpty());
    EXPECT_EQ(result.count, 50);
}

// Zero takes the plural as well, so the singular cannot be chosen by testing for less than two.
TEST(AlbumPage, AltTextSaysPhotoOnlyForOne)
{
    const struct {
        const char *count;
        const char *alt;
    } cases[] = {{"0", "alt=\"0 Photos\""}, {"1", "alt=\"1 Photo\""}, {"7", "alt=\"7 Photos\""}};
    for (const auto &c : cases) {
        AlbumEntry album;
        album.aid = QStringLiteral("1_2");
        album.photoCount = QString::fromLatin1(c.count);
        EXPECT_TRUE(albumCellHtml(CellLook {QStringLiteral("Classic"), false, {}, {}}, {}, album, {}, {})
                        .contains(QString::fromLatin1(c.alt)))
            << c.count;
    }
}

TEST(AlbumPage, EscapesTreatACharacterAloneAndInARunAlike)
{
    // Long texts are scanned eight characters at a time, short ones one by
    // one: both must replace the same characters.
    const auto nameIn = [](const QString &html) {
        // The name begins right after the line break tag, whose five characters are skipped, and
        // ends before the " (" that opens the photo count.
        const qsizetype from = html.indexOf(QStringLiteral("<br/>")) + 5;
        return html.mid(from, html.indexOf(QStringLiteral(" ("), from) - from);
    };
    const CellLook look {QStringLiteral("Vivid"), false, {}, {}};
    const auto cellName = [&](const QString &name) {
        AlbumEntry album;
        album.name = name;
        return nameIn(albumCellHtml(look, QStringLiteral("red"), album, {}, {}));
    };
    for (char16_t u = 0; u < 0x3000; ++u) {
        if (QChar::isSurrogate(u))
            continue;
        const QString one(1, QChar(u));
        // Nineteen characters are two blocks of eight and three left over, so the run goes through
        // both ways of scanning.
        const QString run(19, QChar(u));
        ASSERT_EQ(Escape::markupText(run), Escape::markupText(one).repeated(19)) << int(u);
        ASSERT_EQ(Escape::attribute(run), Escape::attribute(one).repeated(19)) << int(u);
        // The name is cut out at the first " (", so an opening bracket in the name could be taken
        // for the one before the count.
        if (u != '(') {
            ASSERT_EQ(cellName(run), cellName(one).repeated(19)) << int(u);
        }
    }
}

TEST(AlbumPage, NamesAreShownAsTextAndValuesNeverLeaveTheirString)
{
    // Each part threatens a different layer: the quotes end a string or an attribute, the tag
    // opens an element, the entity becomes a quote once the attribute is decoded, and the
    // backslash escapes what follows it in a script.
    const QString hostile = QStringLiteral("x'\"<script>alert(1)</script>&apos;\\");
    AlbumEntry album;
    album.aid = QStringLiteral("1_2") + hostile;
    album.link = QStringLiteral("https://www.facebook.com/a?b=1&c='2'") + hostile;
    album.name = QStringLiteral("<b>Bold</b> & \"quoted\"");
    album.photoCount = QStringLiteral("3\"><script>");
    album.owner = hostile;
    const QString html
        = albumCellHtml(CellLook {QStringLiteral("Vivid"), false, {}, {}}, QStringLiteral("red"), album,
            QStringLiteral("<i>Owner</i>"), QStringLiteral("https://g/\"onerror=\"x"));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;Bold&lt;/b&gt; &amp; &quot;quoted&quot;")));
    EXPECT_TRUE(html.contains(QStringLiteral("by &lt;i&gt;Owner&lt;/i&gt;")));
    EXPECT_FALSE(html.contains(QStringLiteral("<script>")));
    EXPECT_FALSE(html.contains(QStringLiteral("\"onerror")));
    // Inside the command, the attribute holds only escaped quotes.
    EXPECT_TRUE(
        html.contains(QStringLiteral("||") + Escape::scriptInAttribute(album.aid) + QStringLiteral("'\"")));
    // A command's value sits in a single-quoted script string inside a double-quoted attribute.
    // Either quote left bare would end one of the two.
    const QString command = Escape::scriptInAttribute(hostile);
    EXPECT_FALSE(command.contains(QLatin1Char('\'')));
    EXPECT_FALSE(command.contains(QLatin1Char('"')));
    EXPECT_FALSE(command.contains(QLatin1Char('<')));
}

TEST(AlbumPage, SkeletonAndPaletteKeepWhatTheyAreGiven)
{
    // Backslashes in the folder have to become slashes, because the path is used as an address in
    // the page.
    EXPECT_TRUE(skeleton(QStringLiteral("C:\\Data\\"))
                    .startsWith(QStringLiteral("<html><head><LINK href=\"C:/Data/Resources/LiveBase.css\"")));
    // Classic has no colours of its own, so it gives back the palette passed in last.
    Palette previous;
    previous.fill(QStringLiteral("kept"));
    EXPECT_EQ(palette(QStringLiteral("Classic"), false, {}, {}, previous), previous);
    const Palette chess
        = palette(QStringLiteral("Vivid"), true, QStringLiteral("a"), QStringLiteral("b"), previous);
    // The chess board goes before the theme: even with Vivid, the two given colours are used.
    EXPECT_EQ(chess[0], QStringLiteral("a"));
    EXPECT_EQ(chess[13], QStringLiteral("b"));
    // The theme's name is matched without regard to case, as the small "v" shows.
    EXPECT_EQ(
        palette(QStringLiteral("vivid"), false, {}, {}, previous)[0], QStringLiteral("rgb(243,110,33)"));
}

TEST(AlbumPage, AnswerThatIsNotXmlIsNotParsed)
{
    EXPECT_FALSE(parseAlbumAnswer(QString()).parsed);
    EXPECT_FALSE(parseAlbumAnswer(QStringLiteral("<html><body>502 Bad Gateway")).parsed);
    // Well-formed markup is not enough, as this page has no fault in its XML but is still not an
    // album answer.
    EXPECT_FALSE(parseAlbumAnswer(QStringLiteral("<html><body>Service unavailable</body></html>")).parsed);
    // An error answer does count as parsed. Otherwise compose would never get to show its message.
    EXPECT_TRUE(parseAlbumAnswer(abtest::errorXml(18)).parsed);
    EXPECT_TRUE(parseAlbumAnswer(answerXml({})).parsed);
}

TEST(AlbumPage, EachAlbumKeepsItsWholeElementWhateverTextItHolds)
{
    // An "</album>" inside CDATA, a comment or an instruction is text, and an
    // attribute may hold ">" and "/>": none of them ends the element.
    const QStringList albums = {
        QStringLiteral(
            "<album><aid>1_1</aid><description><![CDATA[a </album> b]]></description><owner>1</owner>"
            "</album>"),
        QStringLiteral(
            "<album note=\"x/> y > z\"><!-- </album> --><aid>1_2</aid><?pi </album> ?><owner>1</owner>"
            "</album>"),
        QStringLiteral("<album note='x/>'/>"),
        QStringLiteral("<album><aid>1_4</aid><name>Caf\u00e9 </name></album>"),
    };
    // Both encodings are tried because the place of an element in the text and in its UTF-8 bytes
    // differ once a character takes more than one byte. The first round leaves out the album with
    // the accent, so its answer is plain ASCII.
    for (const bool ascii : {true, false}) {
        SCOPED_TRACE(ascii ? "ASCII answer" : "UTF-8 answer");
        QString body;
        for (qsizetype i = 0; i < albums.size(); ++i) {
            if (ascii && i == 3)
                continue;
            body += albums.at(i) + QStringLiteral("\n");
        }
        const AlbumAnswer answer = parseAlbumAnswer(answerXml(body));
        ASSERT_TRUE(answer.parsed);
        ASSERT_EQ(answer.albums.size(), ascii ? 3 : 4);
        // The kept text must equal the source to the letter, so an element ended too early or too
        // late shows at once.
        for (qsizetype i = 0; i < answer.albums.size(); ++i)
            EXPECT_EQ(answer.albums.at(i).xml().toString(), albums.at(i)) << i;
        EXPECT_EQ(answer.albums.at(0).aid, QStringLiteral("1_1"));
        EXPECT_EQ(answer.albums.at(1).aid, QStringLiteral("1_2"));
    }
}

TEST(AlbumPage, LeadingNumberReadsLikeTheCountLabel)
{
    EXPECT_EQ(leadingNumber(QStringLiteral("12")), 12);
    EXPECT_EQ(leadingNumber(QStringLiteral("")), 0);
    EXPECT_EQ(leadingNumber(QStringLiteral("0")), 0);
    // Reading stops at the first character that is not a digit, and text with no number at the
    // front gives 0 rather than an error.
    EXPECT_EQ(leadingNumber(QStringLiteral("51 ")), 51);
    EXPECT_EQ(leadingNumber(QStringLiteral("abc")), 0);
}

} // namespace

// The page fills each album cell from the form and the values the script
// carries; what it puts in must be the cell's own markup, whatever the
// values hold (quotes, backslashes, line separators, characters outside
// the basic plane that take two places in a script string).
TEST(AlbumPage, AKeptAnswerStaysAsMadeWhileTheNextIsDrawn)
{
    // Texts kept from one answer (as a caller may keep them) are not the
    // room the next answer is written into.
    const auto deep = [](const QString &text) { return QString(text.constData(), text.size()); };
    State state;
    state.strPalette = palette(QStringLiteral("Vivid"), false, {}, {}, {});
    Input in = input(QStringLiteral("Friends"), QStringLiteral("Vivid"));
    const Result first = compose(state, parseAlbumAnswer(ownerAnswer(Owner, 1, 51)), in);
    const QString firstScript = batchScript(first.batch);
    // A plain assignment would share the characters with the original, and a change to that room
    // would then show in both. The deep copy has its own characters, so the comparison at the end
    // can tell.
    const QString firstCopy = deep(firstScript);
    const QString firstCell = deep(first.batch.rows.first().cells.first().markup());
    // Goes on for three more answers, as room might be used again only after a few. Other owner
    // ids make each script differ from the first.
    for (int k = 1; k <= 3; ++k) {
        in.offset = 50 * k;
        const Result next
            = compose(state, parseAlbumAnswer(ownerAnswer(QStringLiteral("2000%1").arg(k), 1, 51)), in);
        EXPECT_NE(batchScript(next.batch), firstCopy);
    }
    EXPECT_EQ(firstScript, firstCopy);
    EXPECT_EQ(first.batch.rows.first().cells.first().markup(), firstCell);
    EXPECT_TRUE(firstCell.contains(Owner + QStringLiteral("_1"))) << firstCell.toStdString();
}

TEST(AlbumPage, TheScriptPutsInEachCellsOwnMarkup)
{
    const QString hostile = QStringLiteral("'\\\"<b>&amp;\u2028\x01 \U0001F600\u2122`${x}`</table></td><td>");
    QString first;
    // Albums 3, 6 and 9 have the hostile text in their id. The names take its first 2 to 20 places
    // in steps of two; the emoji fills places 15 and 16, so a cut at 14 or 16 never splits it.
    for (int i = 1; i <= 10; ++i)
        first += albumXml(QStringLiteral("7_%1").arg(i) + (i % 3 ? QString() : hostile), QStringLiteral("7"),
            QStringLiteral("Album ") + hostile.left(i * 2), QString::number(i % 2),
            QStringLiteral("https://x/?a='") + hostile);
    Drawn drawn;
    drawn.state.strPalette = palette(QStringLiteral("Vivid"), false, {}, {}, {});
    // The first ten albums fill Row_0 and put three in Row_1. The single album of the second
    // answer therefore has to join a row that is on the page already.
    drawn.draw(
        {answerXml(first),
            answerXml(albumXml(QStringLiteral("7_11"), QStringLiteral("7"), hostile, QStringLiteral("1")))},
        input(QStringLiteral("Friends"), QStringLiteral("Vivid")));

    // A stand-in page that keeps what goes in, by row.
    QJSEngine engine;
    const QJSValue page = engine.evaluate(QStringLiteral(
        "var put={};function node(id){return "
        "{style:{},insertAdjacentHTML:function(w,h){put[id]=(put[id]||'')+h;}};}"
        "var table=node('tbody');table.tBodies=[table];var rows={};"
        "var document={body:{style:{},classList:{add:function(){}}},getElementById:function(id){"
        "return id==='MainTableCont'?table:(rows[id]=rows[id]||node(id));}};"
        "function setTimeout(){}"));
    ASSERT_FALSE(page.isError()) << page.toString().toStdString();
    for (const Result &result : drawn.results) {
        const QJSValue done = engine.evaluate(batchScript(result.batch));
        ASSERT_TRUE(done.toBool()) << done.toString().toStdString();
    }
    // New rows go into the table body as a whole, whereas cells for an existing row are added to
    // that row, so the two are kept under different names.
    const QString newRows = engine.evaluate(QStringLiteral("put.tbody")).toString();
    const QString rowOne = engine.evaluate(QStringLiteral("put.Row_1")).toString();
    int formCells = 0;
    for (const Result &result : drawn.results) {
        for (const Row &row : result.batch.rows) {
            for (const Cell &cell : row.cells) {
                if (!cell.form)
                    continue;
                ++formCells;
                // The ">" before and the closing tags after pin down both ends, so anything extra
                // or missing around the cell's markup fails too.
                const QString markup = QLatin1Char('>') + cell.markup() + QStringLiteral("</table></td>");
                EXPECT_TRUE((row.isNew ? newRows : rowOne).contains(markup)) << cell.id.toStdString();
            }
        }
    }
    // Ten albums and one more. Without this count the loop would also pass if no cell had a form.
    EXPECT_EQ(formCells, 11);
    EXPECT_EQ(rowOne.count(QStringLiteral("<td id=")), 1) << "the eleventh album joins Row_1";
}
