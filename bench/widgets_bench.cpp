// The two widget steps whose speed the user feels at once: shaping the
// splash window from its 800 x 554 picture, and filling a Unicode list with
// a thousand mixed-script items (fill, sort, select and the first paint), in
// both of its styles.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QWidget>

#include "foundation/cDIBSection.h"
#include "foundation/cDIBSectionRegion.h"
#include "foundation/ctlUnicodeCombo.h"

namespace {

// Red and blue are equal, so the value reads the same in either byte order and matches the
// QColor(255, 0, 255) background of splashPicture().
constexpr int Magenta = 0xFF00FF; // &HBBGGRR

QImage splashPicture()
{
    QImage picture(800, 554, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 255));
    QPainter painter(&picture);
    // Smoothing would blend the edge pixels into colours that are neither the fill nor exactly
    // Magenta.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(20, 40, 160));
    painter.drawRoundedRect(QRect(10, 10, 780, 534), 60, 60);
    return picture;
}

void BM_SplashRegion(benchmark::State &state)
{
    cDIBSection dib;
    // The picture is converted once, outside the loop; only building, counting and freeing the
    // region are timed.
    dib.CreateFromPicture(splashPicture());
    int rectangles = 0;
    for (auto _ : state) {
        cDIBSectionRegion shape;
        shape.Create(dib, Magenta);
        rectangles = shape.region().rectCount();
        benchmark::DoNotOptimize(rectangles);
    }
    state.counters["rectangles"] = rectangles;
}

void BM_UnicodeListThousandItems(benchmark::State &state)
{
    QStringList texts;
    // The numbers fall from 999 to 0, so the items do not arrive in ascending order.
    for (int i = 0; i < 1000; ++i)
        texts.append(QStringLiteral("朋友 %1 صديق 🙂").arg(999 - i));
    QWidget host;
    host.resize(400, 300);
    auto *combo = new ctlUnicodeCombo(&host);
    combo->setGeometry(10, 10, 250, 120);
    host.show();
    combo->setStyle(int(state.range(0)));
    combo->UserControlInitialize();
    for (auto _ : state) {
        combo->ClearList();
        // The position returned by AddItem() says which item receives the cargo string.
        for (int i = 0; i < texts.size(); ++i)
            combo->setListCargo(combo->AddItem(texts[i]), QString::number(100000 + i));
        combo->Sort();
        combo->setListIndex(0);
        // Handles the pending paint inside the timed pass; without it the painting would go
        // unmeasured.
        QApplication::processEvents();
    }
}

BENCHMARK(BM_SplashRegion)->Unit(benchmark::kMicrosecond);
// Wall-clock time decides the result here instead of CPU time. The arguments 0 and 1 go to
// setStyle().
BENCHMARK(BM_UnicodeListThousandItems)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Must happen before QApplication is constructed, because that is when the platform plugin is
    // chosen. A value already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
