// Makes collages of local photos through the collage model and times them
// against ImageMagick's montage making a comparable canvas from the same
// files, in the same run.
//
//   build/bench/collage_bench [--benchmark_min_time=...]
//
// Collage_16: 16 photos through the model's local road (photo set, choice,
// layout, loader with its decoding and fitting, composition, bitmap and JPEG
// out on the Desktop), with the loader's 500 ms pacing set to 0.
// Collage_36: 36 photos, the photo number given to the model directly (the
// options window offers at most 16).
// Montage_16 / Montage_36: `montage` tiling the same files 4 x 4 and 6 x 6
// into a JPEG of about the same size (640 pixels across); the _SizeHint
// variants let its JPEG reader decode at a reduced size too.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "foundation/AppState.h"
#include "platform/Shell.h"
#include "shell/CollagePalettes.h"
#include "shows_and_collage/CollageCallers.h"
#include "shows_and_collage/clsCollageMaker.h"
#include "shows_and_collage/frmLoadCollage.h"

namespace {

QTemporaryDir *workDir = nullptr;
QStringList photos;

// Photo-like JPEGs of 2000 x 1500 pixels (some upright), about what a camera gives.
void makePhotos(int count)
{
    QRandomGenerator random(42);
    for (int i = 0; i < count; ++i) {
        const bool upright = i % 3 == 2;
        QImage picture(upright ? QSize(1500, 2000) : QSize(2000, 1500), QImage::Format_RGB32);
        QPainter painter(&picture);
        QLinearGradient gradient(0, 0, picture.width(), picture.height());
        gradient.setColorAt(0, QColor::fromHsv(int(random.bounded(360)), 200, 230));
        gradient.setColorAt(1, QColor::fromHsv(int(random.bounded(360)), 160, 120));
        painter.fillRect(picture.rect(), gradient);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int c = 0; c < 12; ++c) {
            painter.setBrush(QColor::fromHsv(int(random.bounded(360)), 180, 200));
            painter.setPen(Qt::NoPen);
            const int r = 80 + int(random.bounded(300));
            painter.drawEllipse(QPoint(int(random.bounded(picture.width())), int(random.bounded(picture.height()))), r, r);
        }
        painter.end();
        const QString path = workDir->filePath(QStringLiteral("photo%1.jpg").arg(i + 1, 2, 10, QLatin1Char('0')));
        picture.save(path, "JPEG", 90);
        photos << path;
    }
}

void fillPalettes()
{
    const QStringList classic = {QStringLiteral("&H00E2A11B&"), QStringLiteral("&H001793DE&"),
        QStringLiteral("&H00B871E6&"), QStringLiteral("&H0032B296&"), QStringLiteral("&H005E156E&"),
        QStringLiteral("&H00B95958&"), QStringLiteral("&H00344DD5&"), QStringLiteral("&H00884803&")};
    CollagePalettes.strClassicColors = classic;
}

void collage(benchmark::State &state, int count)
{
    frmLoadCollage surface;
    clsCollageMaker maker;
    maker.setSurface(&surface);
    surface.setMaker(&maker);
    surface.Timer2.setInterval(0);
    bool done = false;
    CollageCallers::install({[](bool) {}, [](bool) {}, [&done](bool on) { done = on; }});
    maker.setOptionsRunner([count](clsCollageMaker &m, int, QWidget *) {
        m.setPhotoInCollageCount(count);
        m.Caption(QStringLiteral("Holidays"));
        m.IsSaveToDesktop(true);
        m.IsUploadFacebook(false);
        m.setPhotoBackMultiColor(true);
        m.setPhotoMultiColorTheme(QStringLiteral("Classic"));
    });
    const QStringList set = photos.mid(0, count);
    for (auto _ : state) {
        done = false;
        maker.MakeCollageForLocalPhotos(set);
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    CollageCallers::install({});
}

void montage(benchmark::State &state, int count, int side, bool sizeHint = false)
{
    const QStringList set = photos.mid(0, count);
    const QString out = workDir->filePath(QStringLiteral("montage.jpg"));
    const int tile = 640 / side - 8;
    for (auto _ : state) {
        QProcess process;
        QStringList arguments;
        // The hint lets the JPEG reader decode smaller, as the collage's loader does.
        if (sizeHint)
            arguments << QStringLiteral("-define") << QStringLiteral("jpeg:size=%1x%1").arg(2 * tile);
        arguments << set;
        arguments << QStringLiteral("-tile") << QStringLiteral("%1x%1").arg(side) << QStringLiteral("-geometry")
                  << QStringLiteral("%1x%1+4+4").arg(tile) << QStringLiteral("-background")
                  << QStringLiteral("#000080") << out;
        process.start(QStringLiteral("montage"), arguments);
        if (!process.waitForFinished(600000) || process.exitCode() != 0) {
            state.SkipWithError("montage failed (is ImageMagick installed?)");
            return;
        }
    }
}

void Collage_16(benchmark::State &state) { collage(state, 16); }
void Collage_36(benchmark::State &state) { collage(state, 36); }
void Montage_16(benchmark::State &state) { montage(state, 16, 4); }
void Montage_36(benchmark::State &state) { montage(state, 36, 6); }
void Montage_16_SizeHint(benchmark::State &state) { montage(state, 16, 4, true); }
void Montage_36_SizeHint(benchmark::State &state) { montage(state, 36, 6, true); }

BENCHMARK(Collage_16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Montage_16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Collage_36)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Montage_36)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Montage_16_SizeHint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Montage_36_SizeHint)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    // The Desktop copy goes to a home of its own.
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    QApplication app(argc, argv);
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    platform::Shell::setOpenHandler([](const QUrl &) { return true; });
    QTemporaryDir work;
    workDir = &work;
    makePhotos(36);
    fillPalettes();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
