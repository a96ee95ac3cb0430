/*
 * Runs the collage maker from an album, a tagged person or local photos through to its outputs,
 * with a fake server answering for Facebook. A test first sets the choices, the faults and the
 * source of random draws, then starts the maker. The query is answered before the starting call
 * returns, while the photos load afterwards, so tests that need the finished collage wait for its
 * end. They then compare files on disk, the recorded calls and dialogs, and single pixels of the
 * captured bitmaps. The later tests check that a collage without one drawn photo produces nothing,
 * while a partly filled one still goes out.
 */
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "CollageFixture.h"
#include "support/ServiceFaults.h"
#include "support/fake_services/FacebookPictures.h"

using namespace collagetest;

namespace {

// Names come back sorted, so the lists they are compared with must be in alphabetical order.
QStringList filesIn(const QString &folder, const QStringList &patterns)
{
    QStringList files = QDir(folder).entryList(patterns, QDir::Files, QDir::Name);
    // The installed pictures are not the collage's.
    files.removeAll(QStringLiteral("Default Theme.jpg"));
    return files;
}

// One row of chosen outputs. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits or underscores.
struct FlagCase {
    const char *name;
    bool upload;
    bool desktop;
    bool wallpaper;
    bool print;
    QStringList resources; // JPEGs left in the Resources folder
};

class CollageOutputs : public CollageTest, public ::testing::WithParamInterface<FlagCase> { };

TEST_P(CollageOutputs, AlbumCollageEndsWithTheJpegsOfTheChosenOutputs)
{
    const FlagCase &c = GetParam();
    choices.upload = c.upload;
    choices.desktop = c.desktop;
    choices.wallpaper = c.wallpaper;
    choices.print = c.print;
    const QString aid = albumWith(4, 12);
    ASSERT_FALSE(aid.isEmpty());

    maker->ParentForm(nullptr);
    maker->AlbumId(aid);
    // AlbumId returns while photos are still loading, so nothing below holds before the end is
    // reached.
    ASSERT_TRUE(waitForEnd());

    // The exact query went out, encoded, with the signed-in token.
    ASSERT_FALSE(fb().fqlRequests().isEmpty());
    EXPECT_EQ(fb().fqlRequests().first().query, clsCollageMaker::albumPhotoQuery(aid));
    EXPECT_EQ(fb().fqlRequests().first().token, testsupport::FacebookService::demoToken());

    EXPECT_EQ(filesIn(strResourcePath, {QStringLiteral("*.jpg")}), c.resources);
    // The bitmaps are only a step on the way to the JPEGs and must be gone by the end. The Desktop
    // check below covers the same, since its pattern takes in every file name.
    EXPECT_TRUE(filesIn(strResourcePath, {QStringLiteral("*.BMP"), QStringLiteral("*.bmp")}).isEmpty());
    const QString desktopName = QStringLiteral("Ravo -16Dec2013-104512AM.jpg");
    EXPECT_EQ(filesIn(desktop, {QStringLiteral("*")}), c.desktop ? QStringList{desktopName} : QStringList{});

    const QString facebookJpeg = strResourcePath + QStringLiteral("FacebookUpload.jpg");
    EXPECT_EQ(calls.contains(QStringLiteral("share:COLLAGE")), c.upload);
    if (c.upload) {
        ASSERT_TRUE(shared.has_value());
        EXPECT_EQ(shared->FileName, facebookJpeg);
        EXPECT_EQ(shared->oFacebook, client.get());
    }
    EXPECT_EQ(calls.contains(QStringLiteral("open:") + desktop + QLatin1Char('/') + desktopName), c.desktop);
    // indexOf gives -1 for a call that was not made, so one number serves both as proof of the
    // call and as its place in the order.
    const qsizetype wallpaperAt = calls.indexOf(QStringLiteral("wallpaper:") + strResourcePath + QStringLiteral("WallPaper.jpg"));
    const qsizetype previewAt = calls.indexOf(QStringLiteral("preview:") + strResourcePath + QStringLiteral("Orvanto.jpg"));
    EXPECT_EQ(wallpaperAt >= 0, c.wallpaper);
    EXPECT_EQ(previewAt >= 0, c.print);
    // The order means something only when both calls were made. With -1 for a missing wallpaper
    // call the comparison would pass by itself.
    if (c.wallpaper && c.print) {
        EXPECT_LT(wallpaperAt, previewAt) << "the wallpaper is set before the preview opens";
    }

    // The surface is taken down and the interface given back.
    EXPECT_TRUE(surface->pbCollage().isEmpty());
    EXPECT_TRUE(calls.contains(QStringLiteral("EnableDisable:1")));
    EXPECT_FALSE(frmProgressBar::isLoaded());
    EXPECT_EQ(maker->objCollageList().count(), 4);
    // Only the rows that print have this bitmap. They write to the same screenshot file, so the
    // last one to run is the one that stays.
    if (bitmaps.contains(QStringLiteral("Orvanto.BMP"))) {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        bitmaps.value(QStringLiteral("Orvanto.BMP")).save(folder + QStringLiteral("/collage_album.png"));
    }
}

// The desktop choice adds nothing to the Resources lists: its row is empty, and the row with all
// outputs has three JPEGs there, not four.
INSTANTIATE_TEST_SUITE_P(Flags, CollageOutputs,
    ::testing::Values(FlagCase{"upload", true, false, false, false, {QStringLiteral("FacebookUpload.jpg")}},
        FlagCase{"desktop", false, true, false, false, {}},
        FlagCase{"wallpaperAndPrint", false, false, true, true,
            {QStringLiteral("Orvanto.jpg"), QStringLiteral("WallPaper.jpg")}},
        FlagCase{"all", true, true, true, true,
            {QStringLiteral("FacebookUpload.jpg"), QStringLiteral("Orvanto.jpg"), QStringLiteral("WallPaper.jpg")}}),
    [](const ::testing::TestParamInfo<FlagCase> &info) { return std::string(info.param.name); });

// The colours are read from the captured bitmaps and not from the saved JPEGs, whose compression
// would spoil exact comparisons.
TEST_F(CollageTest, PictureHoldsCanvasCellsOutlinesCaptionAndLogoButTheWallpaperHasNoLogo)
{
    choices.wallpaper = true;
    choices.print = true;
    maker->MakeCollageForLocalPhotos(localPhotos({{300, 200}, {200, 300}, {250, 250}, {300, 200}}));
    ASSERT_TRUE(waitForEnd());
    ASSERT_TRUE(bitmaps.contains(QStringLiteral("Orvanto.BMP")));
    ASSERT_TRUE(bitmaps.contains(QStringLiteral("WallPaper.BMP")));
    const QImage full = bitmaps.value(QStringLiteral("Orvanto.BMP"));
    const QImage wallpaper = bitmaps.value(QStringLiteral("WallPaper.BMP"));

    // Canvas width 9604 twips by 10800.
    EXPECT_EQ(full.size(), QSize(640, 720));
    EXPECT_EQ(full.pixelColor(3, 3), ole(choices.canvas));

    // The last argument says whether there is a caption, which changes the layout. The rectangles
    // are in twips, like the other positions handed to at().
    const QList<QRect> cells = CollageGeometry::cells(4, 4, true);
    for (int i = 0; i < cells.size(); ++i) {
        const QRect &cell = cells.at(i);
        // The outline at the cell's corner, the cell's colour inside its margin, the photo in its middle.
        EXPECT_EQ(at(full, cell.left(), cell.top()), ole(choices.border)) << "cell " << i + 1;
        EXPECT_EQ(at(full, cell.left(), cell.top(), 5, 5), ole(CollageGeometry::colourValue(ClassicColours.at(i))))
            << "cell " << i + 1;
        EXPECT_EQ(at(full, cell.center().x(), cell.center().y()), QColor(Qt::white)) << "cell " << i + 1;
    }
    const int captionTop = surface->lblCollageMsgTop;
    EXPECT_EQ(at(full, 165, captionTop, 10, 20), ole(CaptionStripColour));
    EXPECT_EQ(at(full, 165, 10470, 4, 4), ole(LogoColour));
    // The same spot is read in both pictures: the logo's colour in one, bare canvas in the other.
    // The caption check after it shows that leaving out the logo does not take the caption along.
    EXPECT_EQ(at(wallpaper, 165, 10470, 4, 4), ole(choices.canvas));
    EXPECT_EQ(at(wallpaper, 165, captionTop, 10, 20), ole(CaptionStripColour));
}

// One row of the colour table. The number of photos offered and the number of cells drawn may
// differ: the latter is the length of the expected list.
struct ColourCase {
    const char *name;
    bool quick;
    int photos;
    bool multiColor;
    QString theme;
    QList<qint32> expected; // the cells' colours
    // Where intCollageColorIndex must stand once the collage has ended.
    int positionAfter;
};

class CollageCellColours : public CollageTest, public ::testing::WithParamInterface<ColourCase> { };

TEST_P(CollageCellColours, CellsTakeTheirColoursInPaletteOrder)
{
    const ColourCase &c = GetParam();
    maker->setCollageQuickUpload(c.quick);
    choices.multiColor = c.multiColor;
    choices.theme = c.theme;
    // A value that is in none of the palette entries used here, so a cell in this colour can only
    // have taken the single background colour.
    choices.photoBack = 0x123456;
    choices.desktop = true;
    QList<QSize> sizes(c.photos, QSize(300, 200));
    maker->MakeCollageForLocalPhotos(localPhotos(sizes));
    ASSERT_TRUE(waitForEnd());
    // A quick upload is captured under the upload's name even though the desktop choice is set. A
    // wrong key gives a null image, which the assertion below catches.
    const QImage picture = bitmaps.value(c.quick ? QStringLiteral("FacebookUpload.BMP") : QStringLiteral("Ravo -16Dec2013-104512AM.bmp"));
    ASSERT_FALSE(picture.isNull());
    // The layout follows the cells expected, not the photos offered: in the quickOne row two
    // photos are offered but one cell is laid out.
    const QList<QRect> cells = CollageGeometry::cells(int(c.expected.size()), int(c.expected.size()), !maker->caption().isEmpty());
    for (int i = 0; i < c.expected.size(); ++i)
        EXPECT_EQ(at(picture, cells.at(i).left(), cells.at(i).top(), 5, 5), ole(c.expected.at(i))) << "cell " << i + 1;
    EXPECT_EQ(intCollageColorIndex, c.positionAfter);
}

// The first four palette colours, in the order the cells take them. Like the other expected values
// they go through ole() before being compared with a pixel.
const qint32 C0 = 0xE2A11B, C1 = 0x1793DE, C2 = 0xB871E6, C3 = 0x32B296;

// A quick upload of four uses the palette although multiColor is off. An unknown theme paints
// every cell in photoBack yet still moves the index on by four, whereas with multiColor off the
// index stays at 0.
INSTANTIATE_TEST_SUITE_P(Table, CollageCellColours,
    ::testing::Values(ColourCase{"quickOne", true, 2, false, {}, {0x404040}, 0},
        ColourCase{"quickFour", true, 4, false, {}, {C0, C1, C2, C3}, 4},
        ColourCase{"unknownTheme", false, 4, true, QStringLiteral("classic"), {0x123456, 0x123456, 0x123456, 0x123456}, 4},
        ColourCase{"multicolourOff", false, 4, false, {}, {0x123456, 0x123456, 0x123456, 0x123456}, 0}),
    [](const ::testing::TestParamInfo<ColourCase> &info) { return std::string(info.param.name); });

TEST_F(CollageTest, TaggedPhotoListMakesTheCollage)
{
    QString subject;
    // The first friend with at least four tagged photos will do, so the test does not depend on a
    // certain id in the data set.
    for (const testsupport::FacebookProfile &person : fb().friends()) {
        if (fb().taggedPhotos(person.id).size() >= 4) {
            subject = person.id;
            break;
        }
    }
    ASSERT_FALSE(subject.isEmpty());
    choices.desktop = true;
    // Set to a value other than 0 so that the check after the run proves the maker put it back.
    maker->setCallerForm(3);
    CollageTaggedPhotos::RequestTaggedPhotosForCollage(subject, maker.get());
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(maker->CallerForm(), 0);
    EXPECT_TRUE(fb().fqlQueries().contains(CollageTaggedPhotos::query(subject)));
    // A list with a single entry: the dialog was opened once and was offered the full number of
    // tagged photos.
    EXPECT_EQ(offered, QList<int>{int(fb().taggedPhotos(subject).size())});
    EXPECT_EQ(filesIn(desktop, {QStringLiteral("*.jpg")}), QStringList{QStringLiteral("Ravo -16Dec2013-104512AM.jpg")});
    EXPECT_TRUE(calls.contains(QStringLiteral("EnableDisable:1")));
}

TEST_F(CollageTest, LocalPhotosTakeAllFourInTheirOrderAndCountDuplicatesOnce)
{
    bool drawn = false;
    // The source notes that it was asked at all. With only four different photos there is nothing
    // to choose, so no draw may take place.
    ProgramRandom::setSource([&](qint32 lowest, qint32) {
        drawn = true;
        return lowest;
    });
    QStringList paths = localPhotos({{300, 200}, {200, 300}, {250, 250}, {300, 200}});
    // The list becomes first, second, first, third, fourth: five paths but four photos, which is
    // the number the dialog must offer.
    paths.insert(2, paths.at(0));
    choices.upload = true;
    maker->MakeCollageForLocalPhotos(paths);
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(offered, QList<int>{4});
    // Taking the repeat out again restores the original list, so the comparison checks the order
    // as well as the selection.
    paths.removeAt(2);
    EXPECT_EQ(maker->objCollageList().items(), paths);
    EXPECT_FALSE(drawn);
    EXPECT_TRUE(QFileInfo::exists(strResourcePath + QStringLiteral("FacebookUpload.jpg")));
}

TEST_F(CollageTest, ChoiceComesFromTheProgramsDrawsAndSkipsRepeats)
{
    // Traced through: 5 is taken, the second 5 skipped, 2 and 0 taken, the next 5 skipped, 7
    // taken. That makes four photos from six draws, and the list has no seventh to give.
    QList<qint32> draws = {5, 5, 2, 0, 5, 7};
    QList<QPair<qint32, qint32>> asked;
    ProgramRandom::setSource([&](qint32 lowest, qint32 highest) {
        asked << qMakePair(lowest, highest);
        return draws.takeFirst();
    });
    QStringList paths;
    for (int i = 0; i < 10; ++i)
        paths << QStringLiteral("/nowhere/photo%1.jpg").arg(i);
    choices.desktop = true;
    maker->MakeCollageForLocalPhotos(paths);
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(maker->objCollageList().items(),
        (QStringList{paths.at(5), paths.at(2), paths.at(0), paths.at(7)}));
    // Both ends of the range are included: ten paths are drawn from 0 to 9.
    EXPECT_EQ(asked.first(), qMakePair(0, 9));
    // Missing files leave their cells empty; the collage still ends.
    EXPECT_TRUE(surface->pbCollage().isEmpty());
}

TEST_F(CollageTest, StalledAndRefusedPhotosAreSkippedInTime)
{
    const QString aid = albumWith(4, 12);
    const QList<testsupport::FacebookPhoto> photos = fb().photosOf(aid);
    ASSERT_GE(photos.size(), 4);
    // Shortened so that the stalled photo is given up well within the time checked below.
    surface->ctCollageLoader.setTimeLimit(800);
    ProgramRandom::setSource([](qint32 lowest, qint32) { return lowest; });
    maker->setCallerForm(3); // in album order
    choices.desktop = true;
    // The first photo arrives whole, the second never finishes, the third is an error page and the
    // fourth is not a picture. As the photos are taken in album order, each one's index is also
    // that of its cell.
    for (int i = 0; i < 4; ++i) {
        const QString path = QUrl(photos.at(i).srcBig).path();
        if (i == 1)
            server.setFault("GET", path, testsupport::FakeFault::stall());
        if (i == 2)
            server.setFault("GET", path, testsupport::FakeFault::httpStatus(500, "<html>oops</html>"));
        if (i == 3)
            server.setFault("GET", path, testsupport::FakeFault::garbage());
    }
    QElapsedTimer clock;
    clock.start();
    maker->AlbumId(aid);
    ASSERT_TRUE(waitForEnd(10000));
    // The wait above allows longer than this, so a slow run fails here with its time shown and not
    // as a collage that never ended.
    EXPECT_LT(clock.elapsed(), 6000);
    const QImage picture = bitmaps.value(QStringLiteral("Ravo -16Dec2013-104512AM.bmp"));
    ASSERT_FALSE(picture.isNull());
    const QList<QRect> cells = CollageGeometry::cells(4, 4, true);
    // One good photo is enough for the picture to be made, and its cell still gets the first
    // palette colour.
    EXPECT_EQ(at(picture, cells.at(0).left(), cells.at(0).top(), 5, 5), ole(CollageGeometry::colourValue(ClassicColours.at(0))));
    // Cells whose photo never came stay out of the picture: the canvas shows.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(at(picture, cells.at(i).center().x(), cells.at(i).center().y()), ole(choices.canvas)) << i;
    server.clearFaults();
}

TEST_F(CollageTest, CancelledDialogLeavesNoCellAndGivesTheInterfaceBack)
{
    // A number of 0 is how the dialog's cancelling reaches the maker.
    choices.number = 0;
    QWidget parent;
    maker->ParentForm(&parent);
    // Disabled by the test itself, so finding it enabled afterwards shows that the maker did it.
    parent.setEnabled(false);
    maker->MakeCollageForLocalPhotos(localPhotos({{300, 200}, {300, 200}}));
    // There is no wait before these checks: a cancelled collage must be fully cleared up by the
    // time the call returns.
    EXPECT_TRUE(surface->pbCollage().isEmpty());
    EXPECT_FALSE(frmProgressBar::isLoaded());
    EXPECT_FALSE(surface->timer2Enabled());
    EXPECT_TRUE(parent.isEnabled());
    EXPECT_TRUE(calls.contains(QStringLiteral("EnableDisableControls:1")));
    EXPECT_TRUE(calls.contains(QStringLiteral("mainEnabled:1")));
    EXPECT_TRUE(bitmaps.isEmpty());
}

// One way of getting no usable list. The fault is left empty when the album itself has no photos,
// so it has to be tested before it is called.
struct EmptyCase {
    const char *name;
    std::function<void(testsupport::FakeServer &)> fault;
    bool emptyAlbum;
};

class CollageEmptyAnswer : public CollageTest, public ::testing::WithParamInterface<EmptyCase> { };

TEST_P(CollageEmptyAnswer, NoWholeListOfPhotosShows602AndGivesTheAlbumBrowserBack)
{
    const EmptyCase &c = GetParam();
    QString aid = albumWith(4);
    if (c.emptyAlbum) {
        auto options = testsupport::FacebookDataSetOptions::small();
        options.emptyAlbum = true;
        // The new data set replaces the one the first id came from, so the id is fetched again.
        fb().useDataSet(options);
        aid = fb().emptyAlbumId();
        ASSERT_FALSE(aid.isEmpty());
    }
    if (c.fault)
        c.fault(server);
    // Cleared first, so that finding it true below can only be the maker's doing.
    blnAlbumLoadDone = false;
    maker->AlbumId(aid);
    // Checked without waiting, since the query is answered, or given up, inside AlbumId.
    EXPECT_TRUE(windows.calls.contains(QStringLiteral("message:602:64")));
    EXPECT_TRUE(calls.contains(QStringLiteral("EnableDisable:1")));
    EXPECT_TRUE(blnAlbumLoadDone);
    EXPECT_TRUE(offered.isEmpty()) << "no dialog opens";
    EXPECT_FALSE(frmProgressBar::isLoaded());
    server.clearFaults();
}

INSTANTIATE_TEST_SUITE_P(Answers, CollageEmptyAnswer,
    ::testing::Values(EmptyCase{"emptyAlbum", {}, true},
        EmptyCase{"serverError",
            [](testsupport::FakeServer &s) {
                // The body holds a photo element on purpose: a maker that read it in spite of the
                // status would start a collage and not show 602.
                s.setFault({}, QStringLiteral("/method/fql.query"),
                    testsupport::FakeFault::httpStatus(500, "<photo><src_big>http://x/y.jpg</src_big></photo>"));
            },
            false},
        // A refusal is no answer, even one that reads as a list of photos.
        EmptyCase{"refusedWithAList",
            [](testsupport::FakeServer &s) {
                s.setFault({}, QStringLiteral("/method/fql.query"),
                    testsupport::FakeFault::httpStatus(403,
                        "<fql_query_response><photo><src_big>http://x/y.jpg</src_big></photo></fql_query_response>"));
            },
            false},
        EmptyCase{"cutShort",
            [](testsupport::FakeServer &s) {
                s.setFault({}, QStringLiteral("/method/fql.query"), testsupport::FakeFault::cutOff());
            },
            false},
        EmptyCase{"garbage",
            [](testsupport::FakeServer &s) {
                s.setFault({}, QStringLiteral("/method/fql.query"), testsupport::FakeFault::garbage());
            },
            false},
        EmptyCase{"dropped",
            [](testsupport::FakeServer &s) {
                s.setFault({}, QStringLiteral("/method/fql.query"), testsupport::FakeFault::drop());
            },
            false}),
    [](const ::testing::TestParamInfo<EmptyCase> &info) { return std::string(info.param.name); });

// An id is put between quotes in the query, so a quote inside it would end the string early and
// change what is asked. Both ids begin like proper ones, so looking only at the start would not be
// enough to refuse them.
TEST_F(CollageTest, AnIdThatIsNoAlbumsNeverReachesTheQuery)
{
    maker->AlbumId(QStringLiteral("1_2' OR '1'='1"));
    EXPECT_TRUE(fb().fqlRequests().isEmpty());
    EXPECT_TRUE(windows.calls.contains(QStringLiteral("message:602:64")));
    CollageTaggedPhotos::RequestTaggedPhotosForCollage(QStringLiteral("1' OR '1'='1"), maker.get());
    EXPECT_TRUE(fb().fqlRequests().isEmpty());
}

TEST_F(CollageTest, OfflineRequestShowsTheNoticeAndGivesTheAlbumBrowserBack)
{
    blnOnline = false;
    blnAlbumLoadDone = false;
    // Both flags start out opposite to what is expected below, so the checks cannot pass on values
    // left from before.
    blnProcessOn = true;
    maker->AlbumId(albumWith(4));
    EXPECT_TRUE(windows.calls.contains(QStringLiteral("internetNotice")));
    EXPECT_TRUE(calls.contains(QStringLiteral("EnableDisable:1")));
    EXPECT_TRUE(blnAlbumLoadDone);
    EXPECT_FALSE(blnProcessOn);
    EXPECT_TRUE(fb().fqlRequests().isEmpty());
}

TEST_F(CollageTest, WatchdogStopsTheLoaderAndRemovesTheCells)
{
    const QString aid = albumWith(4, 12);
    // Every photo takes its time, so the collage is still loading when the connection goes.
    for (const testsupport::FacebookPhoto &photo : fb().photosOf(aid))
        server.setFault("GET", QUrl(photo.srcBig).path(), testsupport::FakeFault::delay(1500));
    choices.desktop = true;
    maker->AlbumId(aid);
    // These two assertions make sure the collage is still under way. Had it already ended, the
    // checks below would hold without the watchdog doing anything.
    ASSERT_TRUE(frmProgressBar::isLoaded());
    ASSERT_FALSE(surface->pbCollage().isEmpty());
    // Nothing but this flag changes. The maker gets no call, so the clearing up has to come from
    // its own timer.
    blnOnline = false;
    ASSERT_TRUE(QTest::qWaitFor([] { return !frmProgressBar::isLoaded(); }, 8000));
    EXPECT_TRUE(surface->pbCollage().isEmpty());
    EXPECT_FALSE(surface->timer2Enabled());
    // A photo arriving after that is not drawn, and nothing is saved.
    QTest::qWait(2000);
    EXPECT_TRUE(surface->pbCollage().isEmpty());
    EXPECT_TRUE(bitmaps.isEmpty());
    blnOnline = true;
    server.clearFaults();
}

} // namespace

namespace {

// An album's FQL answer whose photos are at these addresses.
void answerAlbum(testsupport::FakeServer &server, const QStringList &addresses)
{
    // The answer is the same whatever the query asks for, so the album id a test passes only has
    // to be one the maker accepts.
    QString xml
        = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><fql_query_response list=\"true\">");
    // Addresses are escaped because an ampersand or angle bracket in one would break the XML
    // around it.
    for (const QString &address : addresses)
        xml += QStringLiteral("<photo><src_big>") + address.toHtmlEscaped()
            + QStringLiteral("</src_big></photo>");
    xml += QStringLiteral("</fql_query_response>");
    server.route("GET", QStringLiteral("/method/fql.query"),
        testsupport::FakeResponse::bytes(200, xml.toUtf8(), "text/xml"));
}

// Photos that fooled the collage: a page or half a JPEG with status 200 drew
// as pictures, and disk paths from a web answer were read from the disk.
QStringList foolingAddresses(testsupport::FakeServer &server, const QString &localPicture)
{
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG");
    // Status and content type both claim a picture, so only decoding the bytes can show that it is
    // none.
    server.route("GET", "/bad/page.jpg",
        testsupport::FakeResponse::bytes(200, "<html>Service Unavailable</html>", "image/jpeg"));
    // Half a JPEG keeps its header and upper part, from which a lenient decoder still yields an
    // image.
    server.route("GET", "/bad/half.jpg",
        testsupport::FakeResponse::bytes(200, jpeg.left(jpeg.size() / 2), "image/jpeg"));
    // The order matters to callers: the two web addresses come first, then the same disk file as a
    // plain path and as a file URL. That file is a whole picture, so reading it would show up as a
    // drawn cell.
    return {server.url("/bad/page.jpg"), server.url("/bad/half.jpg"), localPicture,
        QUrl::fromLocalFile(localPicture).toString()};
}

} // namespace

namespace {

// A collage that drew no photo: no output of any kind, 602, never "Done!".
void expectNothingMade(const QStringList &calls, bool bitmapsMade, const QString &desktop,
    const QStringList &windowCalls)
{
    // Only calls that put something out are filtered. Others, such as those that enable the
    // interface again, are expected even when nothing was made.
    EXPECT_TRUE(calls.filter(QRegularExpression("^(wallpaper|preview|share|open|order):")).isEmpty())
        << calls.join(", ").toStdString();
    EXPECT_FALSE(bitmapsMade);
    EXPECT_TRUE(filesIn(desktop, {QStringLiteral("*")}).isEmpty());
    EXPECT_TRUE(filesIn(strResourcePath, {QStringLiteral("*.jpg"), QStringLiteral("*.BMP")}).isEmpty());
    EXPECT_TRUE(windowCalls.contains(QStringLiteral("message:602:64")));
    EXPECT_FALSE(windowCalls.contains(QStringLiteral("Done!")));
}

} // namespace

TEST_F(CollageTest, ACollageWithNoPhotoDrawnMakesNoOutputAndSays602)
{
    const QString local = localPhotos({{300, 200}}).first();
    answerAlbum(server, foolingAddresses(server, local));
    ProgramRandom::setSource([](qint32 lowest, qint32) { return lowest; });
    // Every output is asked for, so the absence of each one says something.
    choices.upload = choices.desktop = choices.wallpaper = choices.print = true;
    maker->AlbumId(albumWith(4, 12));
    ASSERT_TRUE(waitForEnd());

    // Four photos were chosen all the same, so the empty result comes from the drawing and not
    // from the choosing.
    EXPECT_EQ(maker->objCollageList().count(), 4);
    expectNothingMade(calls, !bitmaps.isEmpty(), desktop, windows.calls);
    EXPECT_TRUE(surface->pbCollage().isEmpty());
    EXPECT_FALSE(frmProgressBar::isLoaded());
}

TEST_F(CollageTest, ACollageMissingSomePhotosGoesOutAndSaysItHadErrors)
{
    const QString aid = albumWith(4, 12);
    const QList<testsupport::FacebookPhoto> photos = fb().photosOf(aid);
    ASSERT_GE(photos.size(), 2);
    const QString local = localPhotos({{300, 200}}).first();
    // Only the two web addresses are kept. With two sound photos added, the list has four entries
    // of which two can be drawn.
    QStringList addresses = foolingAddresses(server, local).mid(0, 2);
    addresses << photos.at(0).srcBig << photos.at(1).srcBig;
    answerAlbum(server, addresses);
    ProgramRandom::setSource([](qint32 lowest, qint32) { return lowest; });
    maker->setCallerForm(clsCollageMaker::CallerInOrder);
    choices.desktop = true;
    maker->AlbumId(aid);
    ASSERT_TRUE(waitForEnd());

    EXPECT_EQ(filesIn(desktop, {QStringLiteral("*")}),
        QStringList {QStringLiteral("Ravo -16Dec2013-104512AM.jpg")});
    int drawn = 0;
    const QImage picture = bitmaps.value(QStringLiteral("Ravo -16Dec2013-104512AM.bmp"));
    ASSERT_FALSE(picture.isNull());
    const QList<QRect> cells = CollageGeometry::cells(4, 4, true);
    // Counting the cells whose middle is not bare canvas gives the number of photos drawn,
    // whichever cells they landed in.
    for (const QRect &cell : cells) {
        if (at(picture, cell.center().x(), cell.center().y()) != ole(choices.canvas))
            ++drawn;
    }
    EXPECT_EQ(drawn, 2) << "the page and half a JPEG left their cells empty";
    // The notice must be the very last call, so no other message may follow it.
    EXPECT_EQ(windows.calls.last(), QStringLiteral("completion:1"));
    EXPECT_FALSE(windows.calls.contains(QStringLiteral("Done!")));
}

// The counterpart to refusing disk paths from a web answer: paths the user picked locally must
// still be read. Both photos are drawn, so neither the notice about errors nor 602 appears.
TEST_F(CollageTest, ALocalPhotoCollageStillReadsTheDisk)
{
    const QStringList paths = localPhotos({{300, 200}, {200, 300}});
    choices.desktop = true;
    maker->MakeCollageForLocalPhotos(paths);
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(filesIn(desktop, {QStringLiteral("*")}),
        QStringList {QStringLiteral("Ravo -16Dec2013-104512AM.jpg")});
    EXPECT_FALSE(windows.calls.contains(QStringLiteral("completion:1")));
    EXPECT_FALSE(windows.calls.contains(QStringLiteral("message:602:64")));
}

namespace {

// A collage of an album whose every photo meets one way an answer goes
// wrong: nothing is drawn, so nothing goes out (no wallpaper, no file on the
// Desktop, nothing opened, shared or ordered), the user reads 602 and not
// "Done!", and the album browser is given back.
class CollagePhotoFaults : public CollageTest, public ::testing::WithParamInterface<testsupport::NamedFault> { };

TEST_P(CollagePhotoFaults, NoPhotoDrawnMakesNoOutputAndSays602)
{
    // A stalled photo is given up well before the real limit.
    surface->ctCollageLoader.setTimeLimit(600);
    // Each address first gets a sound picture and then the fault on top, so the fault alone can be
    // the reason that nothing is drawn.
    QStringList addresses;
    for (int i = 1; i <= 4; ++i) {
        const QString path = QStringLiteral("/faulty/%1.jpg").arg(i);
        server.route("GET", path,
            testsupport::FakeResponse::bytes(
                200, testsupport::FacebookPictures::picture(QStringLiteral("normal"), path), "image/jpeg"));
        server.setFault("GET", path, GetParam().fault);
        addresses << server.url(path);
    }
    answerAlbum(server, addresses);
    ProgramRandom::setSource([](qint32 lowest, qint32) { return lowest; });
    choices.upload = choices.desktop = choices.wallpaper = choices.print = true;
    maker->AlbumId(albumWith(4, 12));
    ASSERT_TRUE(waitForEnd());
    // Shows that the loader really asked for a photo. Without a request, an empty collage would
    // prove nothing about the fault.
    EXPECT_FALSE(server.requestsTo(QStringLiteral("/faulty/1.jpg")).isEmpty());

    expectNothingMade(calls, !bitmaps.isEmpty(), desktop, windows.calls);
    // The notice about errors belongs to a collage that went out with gaps. With nothing drawn,
    // 602 takes its place.
    EXPECT_FALSE(windows.calls.contains(QStringLiteral("completion:1")));
    EXPECT_TRUE(surface->pbCollage().isEmpty());
    EXPECT_FALSE(frmProgressBar::isLoaded());
    EXPECT_TRUE(calls.contains(QStringLiteral("EnableDisable:1")));
    server.clearFaults();
}

// The cases come from the shared list of photo faults, so a fault added there is tested here too,
// under its own name.
INSTANTIATE_TEST_SUITE_P(Faults, CollagePhotoFaults, ::testing::ValuesIn(testsupport::photoFaults()),
    [](const ::testing::TestParamInfo<testsupport::NamedFault> &info) { return std::string(info.param.name); });

} // namespace
