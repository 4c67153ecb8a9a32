// Speed and accuracy of the control unit, each figure measured side by side with bare
// GStreamer in the same run:
//   CpuPerPlaybackSecond  processor seconds per second of playback, pinned to one core:
//                         gst-play-1.0 (ximagesink) and ours (generic and hand-built graph)
//   OpenToFirstFrame      from the fork of a fresh process to the first picture put on
//                         screen (the sink's log line, read within a millisecond):
//                         gst-play-1.0 and ours
//   SeekLatency           from a seek to the next picture on screen, paused: a bare playbin
//                         (accurate seek) and ours (SeekTo)
//   SeekAccuracy          how far the picture shown after the seek is from the target
// Run under an X server: playback_bench [--benchmark_...]. The child modes
// (--child=...) are the benchmark's own helpers.

#include <benchmark/benchmark.h>
#include <gst/gst.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench/playback/bench_media.h"
#include "bench/playback/child_process.h"
#include "bench/playback/frame_probe.h"
#include "bench/playback/our_player.h"
#include "playback/graph/filter_graph.h"

namespace {

constexpr int kRounds = 5;  // processes per side for the first picture
// In seconds, inside the 8 s clip. Each is a whole number of frames at 25 fps (0.52 is frame 13,
// 6.64 is frame 166), so an exact seek gives an error of zero.
const double kSeekTargets[] = {0.52, 1.00, 1.44, 2.00, 2.60, 3.08,
                               3.52, 4.20, 4.76, 5.24, 6.00, 6.64};

// Filled by Report and printed by main after the last benchmark. A name reported twice keeps its
// latest value.
std::map<std::string, double> summary;

int PinnedCore() {
    // hardware_concurrency may return 0 when the count is unknown, which would give -1; the max
    // turns that into core 0. With 8 processors the result is core 7.
    return std::max(0, int(std::thread::hardware_concurrency()) - 1);
}

// Resolves the link to the running binary's real path, so the benchmark can start itself again
// with a --child argument.
QString SelfPath() {
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

// Takes a copy because it sorts. An even count averages the middle two, so 1, 2, 3, 4 gives 2.5;
// an empty list gives NaN.
double Median(std::vector<double> values) {
    if (values.empty())
        return NAN;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QString GstPlay() {
    // Empty when the program is not on the PATH, which the callers use to skip the benchmark.
    return QStandardPaths::findExecutable(QStringLiteral("gst-play-1.0"));
}

QStringList GstPlayArgs(const QString& file) {
    return {QStringLiteral("--no-interactive"), QStringLiteral("--videosink=ximagesink"), file};
}

void Report(benchmark::State& state, const char* name, double value) {
    state.counters[name] = value;
    summary[name] = value;
}

// ---- CPU per playback second

void CpuPerPlaybackSecond(benchmark::State& state) {
    const QString file = bench_media::LongClip();
    const QString gstPlay = GstPlay();
    if (file.isEmpty() || gstPlay.isEmpty()) {
        state.SkipWithError("needs ffmpeg and gst-play-1.0");
        return;
    }
    // Must equal the length of LongClip, since it turns a run's processor time into a cost per
    // second: 3 s of processor time gives 0.15.
    const double seconds = 20.0;
    for (auto _ : state) {
        double bare = INFINITY, generic = INFINITY, handBuilt = INFINITY;
        // The lower of two rounds is kept, as other load on the machine can only add to the
        // figure. Running the three players in turn within a round spreads a slow drift over all
        // of them.
        for (int round = 0; round < 2; ++round) {
            const ChildResult b = RunPinnedChild(gstPlay, GstPlayArgs(file), {}, PinnedCore(), 120);
            const ChildResult g =
                RunPinnedChild(SelfPath(), {"--child=play", file, "0"}, {}, PinnedCore(), 120);
            const ChildResult h =
                RunPinnedChild(SelfPath(), {"--child=play", file, "1"}, {}, PinnedCore(), 120);
            // Without a marker, ok means exit status 0. For our player that requires EV_COMPLETE,
            // so a clip that stopped early cannot pass as cheap playback.
            if (!b.ok || !g.ok || !h.ok) {
                state.SkipWithError("a player did not play the clip to its end");
                return;
            }
            bare = std::min(bare, b.cpuSeconds / seconds);
            generic = std::min(generic, g.cpuSeconds / seconds);
            handBuilt = std::min(handBuilt, h.cpuSeconds / seconds);
        }
        Report(state, "cpu_gst_play", bare);
        Report(state, "cpu_ours_generic", generic);
        Report(state, "cpu_ours_handbuilt", handBuilt);
        // Above 1 means ours used more processor time than gst-play-1.0.
        Report(state, "cpu_ratio_generic", generic / bare);
        Report(state, "cpu_ratio_handbuilt", handBuilt / bare);
    }
}

// ---- Open to first frame

double FirstFrameSeconds(const QString& program, const QStringList& args,
                         const QStringList& extraEnv = {}) {
    // Level 6 makes the sinks log each picture they put, which supplies the "image_put" line
    // awaited below. extraEnv comes last, so an entry with the same name would win.
    const QStringList env = QStringList{QStringLiteral("GST_DEBUG=ximagesink:6,xvimagesink:6"),
                                        QStringLiteral("GST_DEBUG_NO_COLOR=1")} +
                            extraEnv;
    const ChildResult r = RunPinnedChild(program, args, env, PinnedCore(), 60, "image_put");
    // RunPinnedChild leaves its log file behind, and only the marker time is needed here.
    QFile::remove(r.stderrPath);
    // From the fork, not from the log clock: that starts at gst_init and leaves out the
    // program's own start.
    return r.ok ? r.markerSeconds : NAN;
}

void OpenToFirstFrame(benchmark::State& state) {
    const QString file = bench_media::ShortClip();
    const QString gstPlay = GstPlay();
    if (file.isEmpty() || gstPlay.isEmpty()) {
        state.SkipWithError("needs ffmpeg and gst-play-1.0");
        return;
    }
    for (auto _ : state) {
        // One start time per round and variant, in seconds. The variants alternate within a round
        // so that disk cache and load changes touch them alike.
        std::vector<double> bare, generic, handBuilt, sinkNamed;
        for (int round = 0; round < kRounds; ++round) {
            bare.push_back(FirstFrameSeconds(gstPlay, GstPlayArgs(file)));
            generic.push_back(FirstFrameSeconds(SelfPath(), {"--child=first-frame", file, "0"}));
            handBuilt.push_back(FirstFrameSeconds(SelfPath(), {"--child=first-frame", file, "1"}));
            // The same with the sink named, as gst-play-1.0 is given it: without the
            // renderer's look at what the display offers.
            sinkNamed.push_back(FirstFrameSeconds(SelfPath(), {"--child=first-frame", file, "0"},
                                                  {QStringLiteral("BMD_VIDEO_SINK=ximagesink")}));
        }
        Report(state, "first_frame_ms_gst_play", Median(bare) * 1000);
        Report(state, "first_frame_ms_ours_generic", Median(generic) * 1000);
        Report(state, "first_frame_ms_ours_handbuilt", Median(handBuilt) * 1000);
        Report(state, "first_frame_ms_ours_generic_sink_named", Median(sinkNamed) * 1000);
        Report(state, "first_frame_ratio_generic", Median(generic) / Median(bare));
        Report(state, "first_frame_ratio_generic_sink_named", Median(sinkNamed) / Median(bare));
        Report(state, "first_frame_ratio_handbuilt", Median(handBuilt) / Median(bare));
    }
}

// ---- Seeking

struct SeekResult {
    std::vector<double> latencies;  // seconds
    // May be shorter than latencies: a seek whose picture appeared but whose frame number could
    // not be read adds a latency only. Entries of the two lists must not be paired by index.
    std::vector<double> errors;     // seconds, shown minus target
};

void PumpQt() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Keeps the wait loop from spinning on the core while adding at most a short delay to event
    // handling.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
}

SeekResult SeekOurs(bool ownFilters) {
    SeekResult result;
    COurPlayer player(ownFilters);
    // Taken before Open so that the first picture counts as new even if it is put while opening.
    const uint64_t before = frame_probe::PutCount();
    if (!player.Open(bench_media::ShortClip()))
        return result;
    player.Unit().Pause();
    frame_probe::WaitForPut(before, 10000, nullptr, PumpQt);
    for (const double target : kSeekTargets) {
        // At least 4 ms of event handling lets leftovers of the previous seek arrive before the
        // count is read; a late put would otherwise pass for this seek's picture.
        for (int i = 0; i < 20; ++i) PumpQt();
        // Must be read before SeekTo, or a quick put would already be in the count and the wait
        // would miss it.
        const uint64_t count = frame_probe::PutCount();
        const auto start = frame_probe::Clock::now();
        // Rounded because a product such as target * 1000 can land just below the whole number,
        // and a plain cast would then lose a millisecond.
        player.Unit().SeekTo(int64_t(std::lround(target * 1000)));
        frame_probe::Clock::time_point shown;
        if (!frame_probe::WaitForPut(count, 10000, &shown, PumpQt))
            continue;
        result.latencies.push_back(std::chrono::duration<double>(shown - start).count());
        OAFilterState state;
        player.Unit().Graph()->MediaControl()->GetState(5000, &state);
        CBasicVideo* video = player.Unit().Graph()->BasicVideo();
        int32_t size = 0;
        // The first call, with a null buffer, only asks for the size; the second fills a buffer of
        // that size.
        if (!video || FAILED(video->GetCurrentImage(&size, nullptr)))
            continue;
        QByteArray dib(size, '\0');
        video->GetCurrentImage(&size, reinterpret_cast<uint8_t*>(dib.data()));
        const int frame = frame_probe::FrameNumberInDib(dib);
        // Frame 13 shown for target 0.52 gives 13 / 25 - 0.52 = 0; frame 14 would give +0.04.
        if (frame >= 0)
            result.errors.push_back(frame / bench_media::kFrameRate - target);
    }
    return result;
}

SeekResult SeekPlaybin() {
    SeekResult result;
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    GstElement* sink = gst_element_factory_make("ximagesink", nullptr);
    if (!playbin || !sink)
        return result;
    const QByteArray uri = QUrl::fromLocalFile(bench_media::ShortClip()).toEncoded();
    // playbin takes over the sink's floating reference, so only playbin is released at the end.
    g_object_set(playbin, "uri", uri.constData(), "video-sink", sink, nullptr);
    const uint64_t before = frame_probe::PutCount();
    gst_element_set_state(playbin, GST_STATE_PAUSED);
    // The change to PAUSED is asynchronous; this blocks for up to 10 s until the first picture is
    // ready in the sink.
    gst_element_get_state(playbin, nullptr, nullptr, 10 * GST_SECOND);
    frame_probe::WaitForPut(before, 10000, nullptr, PumpQt);
    for (const double target : kSeekTargets) {
        const uint64_t count = frame_probe::PutCount();
        const auto start = frame_probe::Clock::now();
        // The flush drops queued data so that a paused pipeline shows a new picture. ACCURATE asks
        // for the exact position instead of a nearby key frame.
        gst_element_seek_simple(playbin, GST_FORMAT_TIME,
                                GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                gint64(target * GST_SECOND));
        frame_probe::Clock::time_point shown;
        if (!frame_probe::WaitForPut(count, 10000, &shown, nullptr))
            continue;
        result.latencies.push_back(std::chrono::duration<double>(shown - start).count());
        // Waits for the pipeline to settle again after the flush, so that the sample read next
        // belongs to this seek.
        gst_element_get_state(playbin, nullptr, nullptr, 5 * GST_SECOND);
        GstSample* sample = nullptr;
        // The getter hands over a reference, which is released once the frame number has been
        // read.
        g_object_get(playbin, "sample", &sample, nullptr);
        const int frame = frame_probe::FrameNumberInSample(sample);
        if (sample)
            gst_sample_unref(sample);
        if (frame >= 0)
            result.errors.push_back(frame / bench_media::kFrameRate - target);
    }
    // An element has to be in the NULL state before its last reference goes.
    gst_element_set_state(playbin, GST_STATE_NULL);
    gst_object_unref(playbin);
    return result;
}

// Absolute values keep early and late pictures from cancelling out: -0.04 and +0.04 average to
// 0.04, not 0.
double MeanAbs(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values) sum += std::fabs(v);
    return values.empty() ? NAN : sum / double(values.size());
}

double WithinOneFrame(const std::vector<double>& errors) {
    int n = 0;
    // The small margin keeps an error of exactly one frame out even when rounding leaves it just
    // under 0.04. For target 0.52, frame 13 counts and frame 14 does not.
    for (double e : errors) n += std::fabs(e) < 1.0 / bench_media::kFrameRate - 1e-6;
    return errors.empty() ? NAN : double(n) / double(errors.size());
}

void Seeking(benchmark::State& state) {
    if (bench_media::ShortClip().isEmpty()) {
        state.SkipWithError("needs ffmpeg");
        return;
    }
    for (auto _ : state) {
        const SeekResult bare = SeekPlaybin();
        const SeekResult generic = SeekOurs(false);
        const SeekResult handBuilt = SeekOurs(true);
        // Stops only when a player showed no picture for any target. Single timeouts are just
        // absent from the medians.
        if (bare.latencies.empty() || generic.latencies.empty() || handBuilt.latencies.empty()) {
            state.SkipWithError("a seek showed no picture");
            return;
        }
        Report(state, "seek_ms_playbin", Median(bare.latencies) * 1000);
        Report(state, "seek_ms_ours_generic", Median(generic.latencies) * 1000);
        Report(state, "seek_ms_ours_handbuilt", Median(handBuilt.latencies) * 1000);
        Report(state, "seek_ratio_generic", Median(generic.latencies) / Median(bare.latencies));
        Report(state, "seek_ratio_handbuilt", Median(handBuilt.latencies) / Median(bare.latencies));
        Report(state, "seek_error_s_playbin", MeanAbs(bare.errors));
        Report(state, "seek_error_s_ours_generic", MeanAbs(generic.errors));
        Report(state, "seek_error_s_ours_handbuilt", MeanAbs(handBuilt.errors));
        Report(state, "seek_exact_share_playbin", WithinOneFrame(bare.errors));
        Report(state, "seek_exact_share_ours_generic", WithinOneFrame(generic.errors));
        Report(state, "seek_exact_share_ours_handbuilt", WithinOneFrame(handBuilt.errors));
    }
}

// ---- The child modes: our player in a process of its own

int RunChild(const std::string& mode, const QString& file, bool ownFilters) {
    // The return value becomes the exit status that RunPinnedChild checks: 2 for a failed open, 3
    // for no EV_COMPLETE in time, 4 for an unknown mode.
    COurPlayer player(ownFilters);
    if (!player.Open(file))
        return 2;
    player.Unit().Play();
    if (mode == "play")
        return player.WaitFor(EV_COMPLETE, 120000) ? 0 : 3;
    if (mode == "first-frame") {
        // These waits mainly keep the event loop running so the player can reach its first
        // picture; their results do not matter, as the parent judges the run by the marker.
        player.WaitFor(EV_PLAYING, 10000);
        player.WaitFor(EV_COMPLETE, 10000);  // the benchmark ends us at the first picture
        return 0;
    }
    return 4;
}

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform in the QApplication constructor, so this has to come first. A value
    // already set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    // Child runs must leave before frame_probe::Install, which takes the sinks' log off standard
    // error, where the parent looks for its marker. The 8 is the length of "--child=".
    if (argc >= 4 && std::strncmp(argv[1], "--child=", 8) == 0)
        return RunChild(argv[1] + 8, QString::fromLocal8Bit(argv[2]),
                        std::strcmp(argv[3], "1") == 0);

    frame_probe::Install();
    // One iteration each, since the bodies repeat their own measurements; otherwise the library
    // would choose the count itself.
    benchmark::RegisterBenchmark("CpuPerPlaybackSecond", CpuPerPlaybackSecond)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("OpenToFirstFrame", OpenToFirstFrame)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("SeekLatencyAndAccuracy", Seeking)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nSummary (ours against bare GStreamer, same run)\n");
    // The map iterates in name order, so related figures print next to each other.
    for (const auto& [name, value] : summary) std::printf("  %-34s %10.4f\n", name.c_str(), value);
    return 0;
}
