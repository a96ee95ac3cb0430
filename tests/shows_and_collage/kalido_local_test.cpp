/*
 * Covers shows, print orders and collages made from pictures on the local disk, by way of the
 * album browser's menu and by way of the tray. File choices are fed in as dialog answers: a folder
 * and file names joined by NUL characters, or one full path. Those are split, filtered on the
 * browser's road, shuffled and written as a show whose player start is recorded. Random draws, the
 * dialog, the upload and the print order window are replaced through global hooks, which have to
 * be cleared after each test.
 */
#include "KalidoFixture.h"

#include <functional>

#include <QFileDialog>
#include <QImage>

#include "album_browser/PrintOrderWindow.h"
#include "foundation/modMessages.h"
#include "shell/CollageMaker.h"
#include "shell/ProgramRandom.h"
#include "shows_and_collage/KalidoFiles.h"
#include "shows_and_collage/KalidoPackage.h"
#include "shows_and_collage/KalidoTrayShow.h"

using kalidotest::Host;

namespace {

class KalidoLocalTest : public kalidotest::KalidoTest {
protected:
    void SetUp() override
    {
        kalidotest::KalidoTest::SetUp();
        // The ampersand, the blank and the apostrophe in the folder name make every local picture
        // path one that needs care when it is written into XML.
        pictures = home.path() + "/Pictures & Co's/";
        QDir().mkpath(pictures);
    }

    void TearDown() override
    {
        // These hooks are global and hold lambdas that refer to a test's locals, so they must not
        // outlive the test.
        KalidoFiles::setDialogRunner(nullptr);
        KalidoPackage::setUploadHandOff(nullptr);
        PrintOrderWindow::install(nullptr);
        kalidotest::KalidoTest::TearDown();
    }

    // count picture files p1.png..., then count of text files t1.txt...
    QString answerOf(int pictureCount, int textCount = 0)
    {
        // Builds what the file dialog would return: answerOf(2) gives the folder, NUL, p1.png,
        // NUL, p2.png. The folder already ends in a slash.
        QString answer = pictures;
        for (int i = 1; i <= pictureCount; ++i) {
            const QString name = QString("p%1.png").arg(i);
            // A real, readable image is saved for each name, while the text files below hold no
            // picture data.
            QImage image(4, 4, QImage::Format_RGB32);
            image.fill(Qt::red);
            image.save(pictures + name);
            answer += QChar(0) + name;
        }
        for (int i = 1; i <= textCount; ++i) {
            const QString name = QString("t%1.txt").arg(i);
            testsupport::writeFile(pictures + name, "not a picture");
            answer += QChar(0) + name;
        }
        return answer;
    }

    // Draws that keep every element where it is.
    static void keepOrder()
    {
        // The shuffle draws a partner between 0 and i for element i. Returning the highest value
        // trades each element with itself, so the order stays as given and can be compared with a
        // golden file.
        ProgramRandom::setSource([](qint32, qint32 highest) { return highest; });
    }

    QString pictures;
    Host host;
    // Declared after host because it is built from it: members are made in this order and
    // destroyed in reverse.
    KalidoPackage package {host};
};

TEST(KalidoFilesTest, DialogAnswerSplitsAtNulCharacters)
{
    // One part alone is a full path. With more parts the first is the folder and the rest are
    // names, and a slash is put between them only where the folder lacks one. An empty answer, as
    // from a cancelled dialog, gives an empty list and not a list with one empty name.
    const QChar nul(0);
    EXPECT_EQ(KalidoFiles::splitAnswer("/home/a/one.jpg"), QStringList {"/home/a/one.jpg"});
    EXPECT_EQ(KalidoFiles::splitAnswer(QString("/home/a") + nul + "x.jpg" + nul + "y.png"),
        QStringList({"/home/a/x.jpg", "/home/a/y.png"}));
    EXPECT_EQ(KalidoFiles::splitAnswer(QString("/home/a/") + nul + "x.jpg"), QStringList {"/home/a/x.jpg"});
    EXPECT_TRUE(KalidoFiles::splitAnswer(QString()).isEmpty());
}

TEST_F(KalidoLocalTest, ShuffleTakesTheInjectedDrawsFromTheLastElementDown)
{
    QList<qint32> draws {0, 2, 0};
    QList<QPair<qint32, qint32>> asked;
    ProgramRandom::setSource([&](qint32 lowest, qint32 highest) {
        asked << qMakePair(lowest, highest);
        return draws.takeFirst();
    });
    QStringList list {"a", "b", "c", "d"};
    ProgramRandom::ArrayShuffle(list);
    // i=3 trades with 0: d b c a; i=2 with 2: unchanged; i=1 with 0: b d c a.
    EXPECT_EQ(list, QStringList({"b", "d", "c", "a"}));
    EXPECT_EQ(asked, (QList<QPair<qint32, qint32>> {{0, 3}, {0, 2}, {0, 1}}));

    QStringList one {"only"};
    // The three prepared draws are used up by now, so a list of one element has to be left alone
    // without asking for a draw.
    ProgramRandom::ArrayShuffle(one);
    EXPECT_EQ(one, QStringList {"only"});
}

TEST_F(KalidoLocalTest, AlbumBrowserRoadWritesTheOfflineShow)
{
    keepOrder();
    OptionCache.strKLDefaultCaption2 = "Second &amp; last";
    OptionCache.strKLDefaultMusicFile = home.resourcePath() + "Music/Default Music.mp3";
    OptionCache.strKLDefaultImageFile = home.resourcePath() + "Default Theme.jpg";
    package.GetLocalPhotos("Sliding", answerOf(2));

    const QString slide = folder("Ravo-SlideAway");
    expectGolden(slide + "Sliding.xml", "offline_local.xml");
    // Offline shows get neither the .swf file nor index.html, which the online road does copy.
    EXPECT_EQ(kalidotest::filesIn(slide),
        QStringList({"Default Music.mp3", "Default Theme.jpg", "Sliding.exe", "Sliding.xml"}))
        << "a game of local photos copies its background too";
    EXPECT_EQ(starts, QStringList {slide + "Sliding.exe"});
    EXPECT_EQ(host.lastCaption, "Creating Slide Away Game...");
    EXPECT_TRUE(host.calls.contains("EnableDisable:1"));
}

TEST_F(KalidoLocalTest, TrayRoadWritesGalleryWithColourBackground)
{
    keepOrder();
    // A colour in place of a picture path: nothing is copied for the background, so the folder
    // holds just the player and the show file.
    OptionCache.strKLDefaultImageFile = "#102030";
    OptionCache.blnKLDefaultIncludeCaption = true;
    QString title;
    KalidoFiles::setDialogRunner([&](QFileDialog &, const QString &dialogTitle) {
        title = dialogTitle;
        // Any file is taken on this road, pictures or not.
        return answerOf(1, 1);
    });
    QFileDialog dialog;
    KalidoTrayShow::GetLocalPhotos(dialog);

    EXPECT_EQ(title, "Select Photos for Dance");
    const QString dance = folder("Ravo-Dance");
    expectGolden(dance + "gallery.xml", "offline_tray.xml");
    EXPECT_EQ(kalidotest::filesIn(dance), QStringList({"gallery.exe", "gallery.xml"}));
    EXPECT_EQ(starts, QStringList {dance + "gallery.exe"});
    // Both the process flag and the modal count must be back where they were, or the program would
    // go on as if a show were still being made.
    EXPECT_FALSE(blnProcessOn);
    EXPECT_EQ(intModalDialogCount, modalCountAtStart);
}

TEST_F(KalidoLocalTest, TrayRoadAsksFirstAboveTwoHundredFiftyOneFiles)
{
    keepOrder();
    QStringList files;
    // The files do not exist, which does not matter here: the tray road still starts a show from
    // them. 251 files pass without a question, 252 bring it up.
    for (int i = 0; i < 252; ++i)
        files << QString("/nowhere/%1.jpg").arg(i);

    KalidoTrayShow::LaunchLocalKalido(files.mid(0, 251));
    EXPECT_FALSE(notices.calls.contains("message:999:36"));
    EXPECT_EQ(starts.size(), 1);

    notices.answer = IDNO;
    KalidoTrayShow::LaunchLocalKalido(files);
    EXPECT_TRUE(notices.calls.contains("message:999:36"));
    EXPECT_TRUE(notices.texts.last().startsWith(KalidoTrayShow::LargeListQuestion + "\n\nContinue?"));
    // Still the one start from the 251 files: answering No ends the second run without a show.
    EXPECT_EQ(starts.size(), 1);
    EXPECT_FALSE(blnProcessOn);
}

TEST_F(KalidoLocalTest, TrayRoadReportsAShowFileItCannotWriteAndStartsNothing)
{
    keepOrder();
    const QString dance = folder("Ravo-Dance");
    // A folder sitting at the path of the show file makes the write fail on any platform. The
    // player is put beside it by hand, so the show file is the only obstacle.
    QDir().mkpath(dance + "gallery.xml");
    QFile::copy(home.resourcePath() + "gallery.exe", dance + "gallery.exe");
    KalidoTrayShow::LaunchLocalKalido({pictures + "p1.png"});
    EXPECT_EQ(notices.texts.value(0), "Cannot write file in frmLoad - WriteUnicodeTextFile.");
    EXPECT_TRUE(notices.calls.contains("completion:1"));
    EXPECT_TRUE(starts.isEmpty());
}

TEST_F(KalidoLocalTest, APlayerThatCannotStartIsToldOnEveryRoad)
{
    keepOrder();
    const QString picture = answerOf(1);
    // The player is in place but its start is refused, so each road gets as far as its last step.
    platform::ShowPlayer::setStarter([](const QString &, const QStringList &) { return false; });
    const QList<std::pair<const char *, std::function<void()>>> roads {
        {"album", [&] {
             host.rows = photos(1);
             package.CreateKalidoPackage("Jigsaw");
         }},
        {"local photos", [&] { package.GetLocalPhotos("gallery", picture); }},
        {"tray", [&] { KalidoTrayShow::LaunchLocalKalido({pictures + "p1.png"}); }},
    };
    // The notices are cleared before each road and filtered to the completion ones, so each road
    // must report the failure itself, and exactly once.
    for (const auto &[road, run] : roads) {
        notices.calls.clear();
        run();
        EXPECT_EQ(notices.calls.filter("completion"), QStringList {"completion:1"}) << road;
    }
}

TEST_F(KalidoLocalTest, UnsupportedFilesAreLeftOutOrGiveMessage114)
{
    keepOrder();
    testsupport::writeFile(pictures + "t1.txt", "text");
    package.GetLocalPhotos("gallery", pictures + "t1.txt");
    // With no usable picture left the road ends in the message alone, and no show is started.
    EXPECT_EQ(notices.calls, QStringList {"message:114:64"});

    // Twelve chosen, three of them no pictures: the memory game is made of nine.
    package.GetLocalPhotos("memory", answerOf(9, 3));
    const QString text = kalidotest::utf16Text(testsupport::contentOf(folder("Ravo-Memory") + "memory.xml"));
    EXPECT_EQ(text.count("<photo "), 9);
    EXPECT_TRUE(text.contains("photocount='9'"));

    notices.calls.clear();
    package.GetLocalPhotos("memory", answerOf(11));
    // The minimum is held against the number of files chosen, not of pictures left: nine pictures
    // and three texts make twelve and pass, eleven pictures do not. The single start counted below
    // is that of the first game.
    EXPECT_EQ(notices.texts.last(), KalidoPackage::MemoryMinimum);
    EXPECT_EQ(starts.size(), 1);
}

TEST_F(KalidoLocalTest, PrintOrderAndCollageGetTheChosenPictures)
{
    QString ordered;
    PrintOrderWindow::install([&](const QString &list) { ordered = list; });
    package.GetLocalPhotos("order", answerOf(3, 1));
    // The paths are joined by tabs and the text file is left out. The browser is enabled again
    // once the order has been handed over.
    EXPECT_EQ(ordered, pictures + "p1.png\t" + pictures + "p2.png\t" + pictures + "p3.png");
    EXPECT_EQ(host.calls, QStringList {"EnableDisable:1"});

    package.GetLocalPhotos("order", pictures + "p2.png");
    EXPECT_EQ(ordered, pictures + "p2.png");

    // Drawing the lowest value makes the shuffle visible: p1 p2 p3 becomes p3 p2 p1 at i=2 and p2
    // p3 p1 at i=1, the order expected below.
    ProgramRandom::setSource([](qint32 lowest, qint32) { return lowest; });
    struct Maker : CollageMaker {
        void IsUploadFacebook(bool) override {}
        void IsSetWallpaper(bool) override {}
        void IsSaveToDesktop(bool) override {}
        void Caption(const QString &) override {}
        void TextColor(qint32) override {}
        void CanvasColor(qint32) override {}
        void PhotoBackColor(qint32) override {}
        void BorderColor(qint32) override {}
        void MakeCollageForLocalPhotos(const QStringList &list) override { collage = list; }
        QStringList collage;
    } maker;
    // The global pointer is aimed at a local object, so the earlier value must be put back before
    // this test returns.
    CollageMaker *const previous = objCollageMaker;
    objCollageMaker = &maker;
    host.calls.clear();
    package.GetLocalPhotos("collage", answerOf(3));
    objCollageMaker = previous;
    EXPECT_EQ(maker.collage, QStringList({pictures + "p2.png", pictures + "p3.png", pictures + "p1.png"}));
    EXPECT_TRUE(host.calls.isEmpty()) << "the collage job gives the album browser back";
}

TEST_F(KalidoLocalTest, LocalMenuRoutesEachItem)
{
    // Compared by position, so these values must stand in the same order as the menu items.
    const QStringList values {"order", "collage", "gallery", "memory", "Jigsaw", "Sliding"};
    QStringList got;
    for (const QString &item : KalidoPackage::localMenuItems())
        got << KalidoPackage::localMenuValue(item);
    EXPECT_EQ(got, values);
    // A text that is no menu item gives an empty value. The leading blank is part of the item
    // texts, as in the clicks below.
    EXPECT_EQ(KalidoPackage::localMenuValue(" Something Else"), QString());

    keepOrder();
    QString title;
    KalidoFiles::setDialogRunner([&](QFileDialog &, const QString &dialogTitle) {
        title = dialogTitle;
        return answerOf(1);
    });
    // Reset by hand, so that finding it true afterwards shows that the click set it.
    blnLocalActivity = false;
    package.ctLocalDropMenu_ItemClick(" Jigsaw Game");
    EXPECT_TRUE(blnLocalActivity);
    EXPECT_EQ(title, "Select Photos");
    EXPECT_EQ(host.calls.first(), "EnableDisable:0");
    EXPECT_EQ(starts, QStringList {folder("Ravo-Jigsaw") + "Jigsaw.exe"});

    // A cancelled dialog gives the album browser back.
    KalidoFiles::setDialogRunner([&](QFileDialog &, const QString &) { return QString(); });
    host.calls.clear();
    package.ctLocalDropMenu_ItemClick(" Memory Game");
    EXPECT_EQ(host.calls, QStringList({"EnableDisable:0", "EnableDisable:1"}));
    EXPECT_EQ(intModalDialogCount, modalCountAtStart);
}

TEST_F(KalidoLocalTest, UploadPickerTakesAtMostOneHundredFiles)
{
    QStringList handed;
    KalidoPackage::setUploadHandOff([&](const QString &files) { handed << files; });
    QString answer;
    KalidoFiles::setDialogRunner([&](QFileDialog &, const QString &) { return answer; });

    // A folder followed by 101 names: only the names count towards the limit, and one too many
    // hands over nothing at all.
    answer = "/p" + QString(QChar(0)).repeated(1) + QStringList(QVector<QString>(101, "x.jpg")).join(QChar(0));
    package.cmdUpload_Click();
    EXPECT_TRUE(handed.isEmpty());
    EXPECT_EQ(notices.texts, QStringList {KalidoPackage::UploadLimit});

    answer = "/p" + QString(QChar(0)) + QStringList(QVector<QString>(100, "x.jpg")).join(QChar(0));
    package.cmdUpload_Click();
    // At exactly 100 the answer is passed on as the dialog gave it, with its NUL characters and
    // not yet split.
    EXPECT_EQ(handed, QStringList {answer});
}

} // namespace
