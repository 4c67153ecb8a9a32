// Speed of the jacket engine against plain Qt, each pair measured side by side in every
// iteration so that both see the same machine state:
//   - window regions from the button strip and a panel bitmap: CreateRegionFromBitmap
//     against QRegion(QBitmap::fromImage(mask)) (the mask made beforehand, and made in
//     the loop as well: "ratio" and "ratio_with_mask");
//   - a whole LoadJacket of each built-in jacket against QImage::load of its bitmaps.
// A ratio below 1 means the jacket engine is faster.
//
//   jacket_bench [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <QBitmap>
#include <QGuiApplication>
#include <QImage>
#include <QRegion>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "jacket/bitmap_utils.h"
#include "jacket/jacket_info.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Times ours and the baseline once per iteration; reports ours as the iteration time and
// the ratio of the totals.
template <typename Ours, typename Baseline>
void SideBySide(benchmark::State& state, Ours ours, Baseline baseline, const char* ratioName) {
    double oursTotal = 0;
    double baselineTotal = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(ours());
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(baseline());
        const auto t2 = Clock::now();
        oursTotal += Seconds(t0, t1);
        baselineTotal += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t0, t1));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["qt_us"] = baselineTotal / n * 1e6;
    state.counters[ratioName] = baselineTotal > 0 ? oursTotal / baselineTotal : 0;
}

QImage JacketBitmap(const char* name) {
    QImage image;
    if (!LoadJacketBitmap(name, image, 0, false)) {
        std::fprintf(stderr, "jacket_bench: the bitmap resource %s is missing\n", name);
        std::exit(1);
    }
    return image;
}

void RegionBenchmark(benchmark::State& state, const char* bitmapName) {
    const QImage image = JacketBitmap(bitmapName);
    const QRgb key = image.pixel(image.width() - 1, image.height() - 1);
    // QRegion(QBitmap) takes the mask's set pixels, which MaskInColor gives the pixels
    // that are not the key colour.
    const QImage mask = image.createMaskFromColor(key, Qt::MaskInColor);
    // Both must describe the same area, or the comparison means nothing.
    const QRegion ours = *CreateRegionFromBitmap(image, key, 0);
    const QRegion qt(QBitmap::fromImage(mask));
    if (!ours.xored(qt).isEmpty()) {
        state.SkipWithError("the two regions differ");
        return;
    }
    state.counters["rects"] = ours.rectCount();
    double oursTotal = 0;
    double plainTotal = 0;
    double withMaskTotal = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(CreateRegionFromBitmap(image, key, 0));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(QRegion(QBitmap::fromImage(mask)));
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(
            QRegion(QBitmap::fromImage(image.createMaskFromColor(key, Qt::MaskInColor))));
        const auto t3 = Clock::now();
        oursTotal += Seconds(t0, t1);
        plainTotal += Seconds(t1, t2);
        withMaskTotal += Seconds(t2, t3);
        state.SetIterationTime(Seconds(t0, t1));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["qt_us"] = plainTotal / n * 1e6;
    state.counters["ratio"] = oursTotal / plainTotal;
    state.counters["ratio_with_mask"] = oursTotal / withMaskTotal;
}

void BM_RegionFromButtonStrip(benchmark::State& state) {
    RegionBenchmark(state, "BUTTONS.BMP");
}
void BM_RegionFromAdvancedPanel(benchmark::State& state) {
    RegionBenchmark(state, "PANEL-ADVANCED.BMP");
}
void BM_RegionFromSliders(benchmark::State& state) {
    RegionBenchmark(state, "SLIDERS.BMP");
}

void LoadBenchmark(benchmark::State& state, const char* jacketName, QStringList bitmaps) {
    CJacketInfo jacket;
    QString failure;
    jacket.SetMessageSink([&](const QString& m) { failure += m; });
    JacketControlInfo hidden;
    hidden.flags = _NEVER_SHOW_CONTROL;
    if (jacket.LoadJacket(&hidden, QString(), jacketName) != jacketName) {
        state.SkipWithError(qPrintable("the jacket does not load: " + failure));
        return;
    }
    SideBySide(
        state, [&] { return jacket.LoadJacket(&hidden, QString(), jacketName); },
        [&] {
            int loaded = 0;
            for (const QString& name : bitmaps) {
                QImage image;
                loaded += image.load(":/bitmaps/" + name);
            }
            return loaded;
        },
        "ratio");
}

void BM_LoadAdvancedJacket(benchmark::State& state) {
    LoadBenchmark(state, "IDR_ADVANCEDJACKET",
                  {"BUTTONS.BMP", "PANEL-ADVANCED.BMP", "SLIDERS.BMP", "NCBITMAP.BMP",
                   "TEXTCHARACTERS.BMP", "WEAVEPATTERN.BMP"});
}
void BM_LoadBasicJacket(benchmark::State& state) {
    LoadBenchmark(state, "IDR_BASICJACKET",
                  {"BUTTONS.BMP", "PANEL-BASIC.BMP", "SLIDERS.BMP", "NCBITMAP.BMP",
                   "TEXTCHARACTERS.BMP", "WEAVEPATTERN.BMP"});
}

BENCHMARK(BM_RegionFromButtonStrip)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RegionFromAdvancedPanel)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RegionFromSliders)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadAdvancedJacket)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadBasicJacket)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // QBitmap needs a GUI application; no window is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
