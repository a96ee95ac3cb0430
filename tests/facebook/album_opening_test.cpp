/*
 * Follows LoadAlbum from the click to the viewer: a photo query, a details query, then the viewer
 * is filled and shown, with recorders logging what the viewer, the message windows and the main
 * window are asked to do. An opening that fails shows message 602 or the offline notice instead
 * and hands the interface back to the window it came from. The global blnAlbumLoadDone rises when
 * an opening ends, well or badly, and is what most waits here watch, so it has to be lowered
 * before each LoadAlbum. LoadAlbum pauses with the event loop running, which is why several tests
 * act during or just after that pause.
 */
#include "FacebookFixture.h"

#include <QElapsedTimer>
#include <QTimer>

#include <pugixml.hpp>

using fbtest::FacebookTest;
using fbtest::RecordingMainForm;
using testsupport::FakeFault;

namespace {

// Compared as a whole list, so giving the window back twice, or in the other order, fails as well.
const QStringList MainWindowGivenBack {"FRMMainEnableDisableControls:1", "Enabled:1"};

class AlbumOpeningTest : public FacebookTest {
protected:
    void SetUp() override
    {
        FacebookTest::SetUp();
        auto options = testsupport::FacebookDataSetOptions::small();
        // Adds the album that emptyAlbumId() names, which the failure tests open.
        options.emptyAlbum = true;
        fb().useDataSet(options);
    }

    // The newest album that has photos.
    testsupport::FacebookAlbum albumWithPhotos()
    {
        for (const auto &album : fb().albums()) {
            if (album.photoCount > 0 && album.aid != fb().emptyAlbumId())
                return album;
        }
        // A function that returns a value cannot use GoogleTest's fatal assertions, so the failure
        // is noted and an empty album returned.
        ADD_FAILURE() << "no album with photos";
        return {};
    }

    // What the print-order action does before it asks for an album.
    clsFacebook &clientOpeningFromTheMainWindow()
    {
        FacebookMainForm::install(&mainWindow);
        MainWindow::install(&mainWindow);
        clsFacebook &client = signedInClient();
        client.objCallerForm(&mainWindow);
        // Lowered so that a wait on it cannot succeed at once; blnBusy is raised so that a test
        // can see it being cleared.
        blnAlbumLoadDone = false;
        blnBusy = true;
        return client;
    }

    // Counts photo elements at any depth. The parse result is not looked at, so text that is not
    // XML counts as 0.
    int photosIn(const QString &xml)
    {
        pugi::xml_document document;
        const QByteArray utf8 = xml.toUtf8();
        document.load_buffer(utf8.constData(), size_t(utf8.size()));
        return int(document.select_nodes("//photo").size());
    }

    QStringList storedResponses()
    {
        QStringList texts;
        const platform::RecordSet rs = objConnection->query("SELECT strResponseText FROM tblResponse");
        for (const auto &row : rs.rows())
            texts << row.first().toString();
        return texts;
    }

    RecordingMainForm mainWindow;
};

TEST_F(AlbumOpeningTest, OpensTheAlbumInTheViewer)
{
    const auto album = albumWithPhotos();
    clsFacebook &client = clientOpeningFromTheMainWindow();
    client.LoadAlbum(album.aid, "ignored", "Renée O'Connor");
    // When LoadAlbum returns, the busy window is all the user has seen.
    EXPECT_EQ(windows.calls, QStringList {"busy:Busy"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return blnAlbumLoadDone; }, 15000));

    // The order matters: the old viewer content is unloaded first, then the new values are set,
    // and Show comes last.
    EXPECT_EQ(viewer.calls,
        QStringList({"Unload", "AlbumId:" + album.aid, "PhotoID:", "OwnerName:Renée O'Connor", "PhotoXML",
            "AlbumXML", "oFacebook", "Show"}));
    EXPECT_EQ(photosIn(viewer.photoXml), fb().photosOf(album.aid).size());
    EXPECT_TRUE(viewer.albumXml.contains("<album>"));
    EXPECT_EQ(viewer.facebook, &client);
    EXPECT_EQ(events, QStringList({"StatusChange", "AlbumLoadComplete"}));
    EXPECT_EQ(fb().fqlQueries(),
        QStringList({"SELECT pid, src_big, src, caption, object_id, created, link FROM photo WHERE aid='"
                + album.aid + "' order by created desc LIMIT 5000",
            "SELECT owner, name, created, object_id FROM album WHERE aid='" + album.aid + "'"}));
    // Of the two answers, the photo list alone is stored.
    EXPECT_EQ(storedResponses(), QStringList {viewer.photoXml});
    EXPECT_TRUE(mainWindow.calls.isEmpty()) << "the viewer gives the main window back when it closes";
}

TEST_F(AlbumOpeningTest, BothPausesKeepTheWindowAnsweringAndTheirOrder)
{
    clsFacebook &client = clientOpeningFromTheMainWindow();
    // A window's timer stands for any input or repaint a user waits on.
    int ticksInLoadAlbum = 0;
    int ticksBeforeShow = 0;
    bool inLoadAlbum = false;
    QTimer window;
    window.setInterval(20);
    // Ticks are counted in two stretches, inside LoadAlbum and between AlbumLoadComplete and Show;
    // a tick outside both is ignored.
    QObject::connect(&window, &QTimer::timeout, [&] {
        if (inLoadAlbum)
            ++ticksInLoadAlbum;
        else if (events.contains("AlbumLoadComplete") && !viewer.calls.contains("Show"))
            ++ticksBeforeShow;
    });
    window.start();

    QElapsedTimer clock;
    clock.start();
    inLoadAlbum = true;
    client.LoadAlbum(albumWithPhotos().aid, QString(), QString());
    inLoadAlbum = false;
    // Checked from below only, so a slow machine cannot fail it.
    EXPECT_GE(clock.elapsed(), 950) << "LoadAlbum still returns after its pause";
    EXPECT_GT(ticksInLoadAlbum, 0);
    EXPECT_TRUE(viewer.calls.isEmpty()) << "no answer is read before LoadAlbum returns";
    ASSERT_TRUE(server.waitForRequests(1));

    ASSERT_TRUE(QTest::qWaitFor([&] { return blnAlbumLoadDone; }, 15000));
    EXPECT_GT(ticksBeforeShow, 0);
    EXPECT_EQ(viewer.calls.last(), "Show");
    EXPECT_EQ(events, QStringList({"StatusChange", "AlbumLoadComplete"}));
}

TEST_F(AlbumOpeningTest, TimeLimitPassingDuringThePauseTakesEffectAfterIt)
{
    server.setFault({}, "/method/fql.query", FakeFault::stall());
    clsFacebook &client = clientOpeningFromTheMainWindow();
    // The limit of 100 ms runs out well inside LoadAlbum's pause of about a second, yet the flag
    // must still be down when LoadAlbum returns.
    client.setAlbumOpeningTimeLimit(100);
    client.LoadAlbum(albumWithPhotos().aid, QString(), QString());
    EXPECT_FALSE(blnAlbumLoadDone) << "nothing of the opening runs inside its pause";
    EXPECT_TRUE(windows.calls.filter("message").isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return blnAlbumLoadDone; }, 5000));
    EXPECT_EQ(windows.calls.count("message:602:64"), 1);
    EXPECT_EQ(mainWindow.calls, MainWindowGivenBack);
}

TEST_F(AlbumOpeningTest, ClientGoneDuringEitherPauseIsNeverReached)
{
    clsFacebook &first = clientOpeningFromTheMainWindow();
    // Fires inside LoadAlbum's pause, so the client is destroyed while its own method is still on
    // the stack. The reference must not be used after that call.
    QTimer::singleShot(100, [&] { client.reset(); });
    first.LoadAlbum(albumWithPhotos().aid, QString(), QString());
    QTest::qWait(200);
    EXPECT_TRUE(viewer.calls.isEmpty());

    clsFacebook &second = makeClient();
    second.LoadAlbum(albumWithPhotos().aid, QString(), QString());
    // AlbumLoadComplete is raised before the second pause, so the reset below lands between it and
    // Show.
    ASSERT_TRUE(waitForEvent("AlbumLoadComplete"));
    client.reset();
    QTest::qWait(1300);
    EXPECT_FALSE(viewer.calls.contains("Show"));
}

TEST_F(AlbumOpeningTest, OwnerNameHoldingTheSeparatorReachesTheViewerEmpty)
{
    clsFacebook &client = signedInClient();
    client.LoadAlbum(albumWithPhotos().aid, QString(), "AC//DC");
    // Waits for Show and not for blnAlbumLoadDone, since this test skips the helper that lowers
    // the flag.
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer.calls.contains("Show"); }, 15000));
    // The list matches whole entries, so this one means that the name arrived empty, not cut at
    // the "//".
    EXPECT_TRUE(viewer.calls.contains("OwnerName:"));
}

TEST_F(AlbumOpeningTest, AlbumWithoutPhotosShowsMessage602AndGivesTheMainWindowBack)
{
    clsFacebook &client = clientOpeningFromTheMainWindow();
    client.LoadAlbum(fb().emptyAlbumId(), QString(), QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return blnAlbumLoadDone; }, 15000));

    // The busy window is closed before the message appears.
    EXPECT_EQ(windows.calls, QStringList({"busy:Busy", "closeBusy", "message:602:64"}));
    EXPECT_EQ(windows.titles, QStringList {"Ravo Lumora"});
    EXPECT_EQ(mainWindow.calls, MainWindowGivenBack);
    EXPECT_FALSE(blnBusy);
    EXPECT_TRUE(viewer.calls.isEmpty());
    EXPECT_EQ(events, QStringList {"StatusChange"});
    // An answer without photos is stored all the same.
    EXPECT_EQ(storedResponses().size(), 1);
    EXPECT_TRUE(storedResponses().first().contains("fql_query_response"));
}

TEST_F(AlbumOpeningTest, FailedSwitchFromTheViewerLeavesTheViewerOpenAndEnabled)
{
    clsFacebook &client = clientOpeningFromTheMainWindow();
    // Marks an opening started from the viewer. On failure the viewer is enabled again without
    // being unloaded, the main window is left alone and the flag is cleared.
    blnViewerAlbumSwitch = true;
    client.LoadAlbum(fb().emptyAlbumId(), QString(), QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return blnAlbumLoadDone; }, 15000));

    EXPECT_FALSE(blnViewerAlbumSwitch);
    EXPECT_TRUE(mainWindow.calls.isEmpty());
    EXPECT_EQ(viewer.calls, QStringList {"Enabled:1"});
    EXPECT_TRUE(windows.calls.contains("message:602:64"));
}

TEST_F(AlbumOpeningTest, RefusedQueryAndLostAnswerTakeTheSameRoad)
{
    // Limits the error to the photo query, the first of the two.
    fb().setFqlError(1, "photo");
    clsFacebook &client = clientOpeningFromTheMainWindow();
    client.LoadAlbum(albumWithPhotos().aid, QString(), QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return blnAlbumLoadDone; }, 15000));
    EXPECT_EQ(mainWindow.calls, MainWindowGivenBack);
    EXPECT_TRUE(windows.calls.contains("message:602:64"));

    fb().clearFqlError();
    server.setFault({}, "/method/fql.query", FakeFault::drop());
    mainWindow.calls.clear();
    // Without this the second wait would end at once on the first opening's result.
    blnAlbumLoadDone = false;
    client.LoadAlbum(albumWithPhotos().aid, QString(), QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return blnAlbumLoadDone; }, 15000));
    EXPECT_EQ(mainWindow.calls, MainWindowGivenBack);
    // A lost answer is stored as an empty text, and nothing of the refused one remains beside it.
    EXPECT_EQ(storedResponses(), QStringList {QString()});
}

TEST_F(AlbumOpeningTest, OfflineShowsTheNoticeAndGivesTheMainWindowBack)
{
    clsFacebook &client = clientOpeningFromTheMainWindow();
    blnOnline = false;
    client.LoadAlbum(albumWithPhotos().aid, QString(), QString());

    // No wait is needed: offline, the whole opening ends inside LoadAlbum.
    EXPECT_TRUE(blnAlbumLoadDone);
    EXPECT_FALSE(blnBusy);
    EXPECT_EQ(mainWindow.calls, MainWindowGivenBack);
    EXPECT_EQ(windows.calls, QStringList({"busy:Busy", "closeBusy", "internetNotice", "closeBusy"}));
    EXPECT_EQ(events, QStringList {"StatusChange"});
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(AlbumOpeningTest, OnlyAHostNamedFrmMainIsGivenTheMainWindowBack)
{
    clsFacebook &client = clientOpeningFromTheMainWindow();
    blnOnline = false;
    fbtest::RecordingHost otherHost;
    otherHost.setObjectName("frmSettings");
    client.objCallerForm(&otherHost);
    client.LoadAlbum(albumWithPhotos().aid, QString(), QString());
    EXPECT_TRUE(blnAlbumLoadDone);
    // With another caller the opening still counts as done, but the busy flag stays up along with
    // the main window's state.
    EXPECT_TRUE(blnBusy);
    EXPECT_TRUE(mainWindow.calls.isEmpty());

    // The host is renamed without being passed to objCallerForm again, so its name has to be read
    // at the time of the opening.
    otherHost.setObjectName("FRMMAIN");
    blnAlbumLoadDone = false;
    client.LoadAlbum(albumWithPhotos().aid, QString(), QString());
    EXPECT_FALSE(blnBusy);
    EXPECT_EQ(mainWindow.calls, MainWindowGivenBack) << "the name is compared in upper case";
}

TEST_F(AlbumOpeningTest, DetailsThatNeverComeGiveTheInterfaceBackInTime)
{
    clsFacebook &client = clientOpeningFromTheMainWindow();
    client.setAlbumOpeningTimeLimit(300);
    client.LoadAlbum(albumWithPhotos().aid, QString(), QString());
    // The photo answer is in; the details request that follows never gets one.
    server.setFault({}, "/method/fql.query", FakeFault::stall());
    ASSERT_TRUE(QTest::qWaitFor([&] { return blnAlbumLoadDone; }, 10000));

    EXPECT_EQ(viewer.calls.count("Unload"), 2) << "the viewer loaded with the photos goes again";
    EXPECT_FALSE(viewer.calls.contains("Show"));
    EXPECT_EQ(mainWindow.calls, MainWindowGivenBack);
    EXPECT_TRUE(windows.calls.contains("message:602:64"));
    EXPECT_TRUE(events.filter("AlbumLoadComplete").isEmpty());
}

TEST_F(AlbumOpeningTest, LateAnswerOfAnOpeningGivenUpIsIgnored)
{
    // The answer takes 1800 ms, while the opening is given up after LoadAlbum's pause of about
    // 1000. The further 1500 ms below reach to about 2500, past the answer's arrival.
    server.setFault({}, "/method/fql.query", FakeFault::delay(1800));
    clsFacebook &client = clientOpeningFromTheMainWindow();
    client.setAlbumOpeningTimeLimit(200);
    client.LoadAlbum(albumWithPhotos().aid, QString(), QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return blnAlbumLoadDone; }, 10000));
    EXPECT_EQ(mainWindow.calls, MainWindowGivenBack);

    ASSERT_TRUE(server.waitForRequests(1));
    QTest::qWait(1500);
    EXPECT_TRUE(viewer.calls.isEmpty());
    EXPECT_TRUE(storedResponses().isEmpty());
    EXPECT_EQ(windows.calls.count("message:602:64"), 1);
}

TEST_F(AlbumOpeningTest, EmptyOrMalformedAlbumIdsSendNothingButGiveTheInterfaceBack)
{
    clsFacebook &client = clientOpeningFromTheMainWindow();
    // An empty id is dropped quietly, with no event, busy window or message, though the interface
    // is still given back.
    client.LoadAlbum(QString(), QString(), QString());
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(windows.calls.isEmpty());
    EXPECT_TRUE(blnAlbumLoadDone);
    EXPECT_EQ(mainWindow.calls, MainWindowGivenBack);

    // A valid id is digits, one underscore, digits. These break that with quotes, letters, no
    // underscore, nothing before it, and two of them; unlike the empty id, they do show the
    // message.
    for (const QString aid : {"123' OR '1'='1", "abc_1", "123", "_5", "1_2_3"}) {
        blnAlbumLoadDone = false;
        windows.calls.clear();
        client.LoadAlbum(aid, QString(), QString());
        EXPECT_TRUE(blnAlbumLoadDone) << aid.toStdString();
        EXPECT_EQ(windows.calls, QStringList {"message:602:64"}) << aid.toStdString();
    }
    QTest::qWait(50);
    EXPECT_EQ(server.requestCount(), 0);
}

} // namespace
