/*
 * Puts the album viewer into a test with its surroundings replaced by recorders: notices, preview,
 * main form, program starter and folder picker note what they are asked and give the answers a
 * test has set. openDirect turns a few TestPhoto rows into the XML the viewer expects, passes it
 * through the window's setters, shows the window and waits until the pictures have settled. After
 * that a test reads the page by script or sends mouse events to it. The starter and the picker are
 * static hooks that capture the fixture, so TearDown has to replace them before the fixture goes
 * away.
 */
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>
#include <QWebEngineView>

#include "foundation/Escape.h"
#include "album_viewer/ImagePreview.h"
#include "album_viewer/frmWebSlideShow.h"
#include "facebook/FacebookFixture.h"
#include "foundation/ShellHelpers.h"
#include "platform/BrowserHost.h"
#include "platform/ShowPlayer.h"

namespace viewertest {

// The photo preview, recorded call by call.
class RecordingPreview : public ImagePreview {
public:
    void SetParent(ImagePreviewParent *parent) override { this->parent = parent; }
    void intPhotoCnt(int count) override { calls << QStringLiteral("count:%1").arg(count); }
    void intCurrentPhoto(int index) override { calls << QStringLiteral("current:%1").arg(index); }
    void LoadImagePreview(const QString &heading, const QString &address, const QString &caption) override
    {
        // The order of calls and their arguments are kept apart: the n-th "load" in calls belongs
        // to the n-th entry of loads.
        calls << QStringLiteral("load");
        loads << QStringList {heading, address, caption};
    }
    void Show() override
    {
        calls << QStringLiteral("Show");
        shown = true;
    }
    // Follows Show and Unload, so the viewer gets a consistent answer although no window exists.
    bool isShown() const override { return shown; }
    void Unload() override
    {
        calls << QStringLiteral("Unload");
        shown = false;
    }

    ImagePreviewParent *parent = nullptr;
    bool shown = false;
    QStringList calls;
    QList<QStringList> loads;
};

// The foundation's windows with the notices recorded too.
using RecordingNotices = fbtest::RecordingWindows;

// The two addresses are plain text and get escaped later. The caption is inserted unchanged, so an
// ampersand in it has to be written as an entity.
struct TestPhoto {
    QString big;
    QString thumb;
    QString caption; // XML text
};

// A photo answer as the FQL query gives it.
inline QString photoAnswer(const QList<TestPhoto> &photos)
{
    QString xml
        = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><fql_query_response list=\"true\">");
    int k = 0;
    for (const TestPhoto &p : photos) {
        // Numbers start at one, so the third photo gets pid 77_3 and object id 93.
        ++k;
        // The number is filled in first and the three texts together in one call, so a percent
        // sign followed by a digit in an address is not taken for a placeholder.
        xml += QStringLiteral("<photo><pid>77_%1</pid><src_big>%2</src_big><src>%3</src><caption>%4</caption>"
                              "<object_id>9%1</object_id><created>1300000000</created>"
                              "<link>http://facebook.example/photo.php?fbid=9%1</link></photo>")
                   .arg(k)
                   .arg(p.big.toHtmlEscaped(), p.thumb.toHtmlEscaped(), p.caption);
    }
    return xml + QStringLiteral("</fql_query_response>");
}

inline QString albumDetails(const QString &owner, const QString &name)
{
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><fql_query_response list=\"true\"><album>"
        "<owner>%1</owner><name>%2</name><created>1300000000</created>"
        "<object_id>555</object_id></album></fql_query_response>")
        .arg(owner, name.toHtmlEscaped());
}

// Plain photos with loopback addresses that answer nothing.
inline QList<TestPhoto> plainPhotos(int count)
{
    QList<TestPhoto> photos;
    for (int k = 1; k <= count; ++k)
        photos.append({QStringLiteral("http://127.0.0.1:9/big%1.jpg").arg(k),
            QStringLiteral("http://127.0.0.1:9/thumb%1.jpg").arg(k), QStringLiteral("Photo %1").arg(k)});
    return photos;
}

class ViewerTest : public fbtest::FacebookTest {
protected:
    static constexpr int kLimitMs = 30000;

    void SetUp() override
    {
        // The base comes first, then the recorders, all before a test opens the viewer, so that
        // its first calls are recorded too.
        FacebookTest::SetUp();
        notices.install();
        AlbumViewerWindow::install(&frmWebSlideShow::viewerWindow());
        ImagePreview::install(&preview);
        FacebookMainForm::install(&mainWindow);
        MainWindow::install(&mainWindow);
        platform::ShowPlayer::setStarter([this](const QString &program, const QStringList &arguments) {
            // The program's name is the first entry and its arguments follow. The returned flag
            // tells the viewer whether the start worked.
            starts << (QStringList {program} + arguments);
            return playerPresent;
        });
        frmWebSlideShow::folderPicker = [this](QWidget *, const QString &title, const QString &) {
            pickerTitles << title;
            // The hook runs before pickedFolder is read, so it may still change the answer.
            if (onPick)
                onPick();
            return pickedFolder;
        };
    }

    void TearDown() override
    {
        // The viewer goes while the recorders are still in place, so calls it makes on closing
        // find a receiver.
        frmWebSlideShow::unloadInstance();
        // Deletions asked for with deleteLater are carried out now, instead of waiting for an
        // event loop that runs in the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frmWebSlideShow::folderPicker = BrowseForFolder;
        // A static value outlives the test, so one that shortens the wait must not pass it on.
        frmWebSlideShow::pageWaitMs = 30000;
        platform::ShowPlayer::setStarter({});
        ImagePreview::install(nullptr);
        FacebookTest::TearDown();
    }

    frmWebSlideShow &viewer() { return frmWebSlideShow::instance(); }

    // Opens an album the way the Facebook client does, without the service.
    void openDirect(const QList<TestPhoto> &photos, const QString &ownerName = QString(),
        const QString &albumName = QStringLiteral("Trip"))
    {
        AlbumViewerWindow &window = AlbumViewerWindow::instance();
        // A test may open a second album, and unloading first keeps the state of the earlier one
        // out of it.
        window.Unload();
        window.AlbumId(QStringLiteral("77_1"));
        window.PhotoID(QString());
        window.OwnerName(ownerName);
        window.PhotoXML(photoAnswer(photos));
        window.AlbumXML(albumDetails(QStringLiteral("77"), albumName));
        window.oFacebook(client.get());
        window.Show();
        // A failed ASSERT leaves this helper but not the calling test, which goes on with its next
        // line.
        ASSERT_TRUE(frmWebSlideShow::isLoaded());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer()));
        waitForPictures();
    }

    // Pictures that load or fail move the page's layout; clicks wait for them.
    void waitForPictures()
    {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // An image counts as complete when it has failed as well, so dead addresses don't
                // hold up the wait, and a page without images passes at once.
                return read(
                    QStringLiteral(
                        "Array.prototype.every.call(document.images, function(i){return i.complete;})"))
                    .toBool();
            },
            kLimitMs));
    }

    // When the script gives no value within ten seconds the test is marked as failed, but the
    // caller goes on with an invalid QVariant, which converts to false, 0 or an empty list.
    QVariant read(const QString &script)
    {
        const std::optional<QVariant> value = viewer().WBViewer->evaluate(script, 10000);
        EXPECT_TRUE(value.has_value()) << script.toStdString();
        return value.value_or(QVariant());
    }

    int thumbnails()
    {
        // Counts images instead of cells, since a short last row is filled up with cells that hold
        // just a blank.
        return read(QStringLiteral("document.querySelectorAll('td.AlbumPhoto img').length")).toInt();
    }
    bool ticked(int index)
    {
        return read(QStringLiteral("document.getElementById('checkbox_%1').checked").arg(index)).toBool();
    }

    // A real left click on the middle of the first element the selector finds.
    void clickElement(const QString &selector)
    {
        waitForPictures();
        // Scrolling comes before measuring, because the rectangle is relative to the visible area.
        // An unmatched selector gives an empty list, which the size check reports.
        const QVariantList box = read(
            QStringLiteral("(function(){var e=document.querySelector(%1);if(!e)return [];e.scrollIntoView();"
                           "var r=e.getBoundingClientRect();return [r.left+r.width/2,r.top+r.height/2];})()")
                .arg(Escape::scriptString(selector)))
                                     .toList();
        ASSERT_EQ(box.size(), 2) << selector.toStdString();
        const QPoint at(int(box.at(0).toDouble()), int(box.at(1).toDouble()));
        QWidget *target = input();
        ASSERT_NE(target, nullptr);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            // Timestamps are set by hand to keep clicks apart: the first press is at 5000000, its
            // release at 5000020 and the next press at 5002040, too late to count as a double
            // click.
            event.setTimestamp(s_mouseTime);
            s_mouseTime += 20;
            QApplication::sendEvent(target, &event);
        }
        s_mouseTime += 2000;
    }

    // A real click on a toolbar button (its inner button takes the press).
    static void clickButton(const platform::ZephButton &button)
    {
        QWidget *outer = button.widget();
        ASSERT_NE(outer, nullptr);
        // childAt gives null where no child lies, and then the outer widget takes the click
        // itself. The point is converted to the target's own coordinates.
        QWidget *inner = outer->childAt(outer->rect().center());
        QWidget *target = inner ? inner : outer;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(outer, outer->rect().center()));
    }

    QWidget *input()
    {
        QElapsedTimer clock;
        clock.start();
        // The web view's input goes to its focus proxy, which may not exist yet right after
        // showing. After ten seconds the result can still be null, so callers must check it.
        while (!viewer().WBViewer->view()->focusProxy() && clock.elapsed() < 10000)
            QTest::qWait(10);
        return viewer().WBViewer->view()->focusProxy();
    }

    // Static, so that time keeps rising from one test to the next within the program.
    static inline ulong s_mouseTime = 5000000;

    RecordingNotices notices;
    RecordingPreview preview;
    fbtest::RecordingMainForm mainWindow;
    QList<QStringList> starts;
    bool playerPresent = true;
    QStringList pickerTitles;
    QString pickedFolder;
    std::function<void()> onPick;
};

} // namespace viewertest
