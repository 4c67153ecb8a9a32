// Run: dvd_bench (with DISPLAY set and the volumes authored). Each case has an "ours"
// and a "gst_dvdbin" row; times are the manual times of one iteration.

#include <benchmark/benchmark.h>
#include <gst/app/gstappsink.h>
#include <gst/video/navigation.h>
#include <sys/resource.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "tests/playback/dvd/dvd_harness.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Processor time of the whole process, user plus system, so work done on decoder and streaming
// threads counts as well as the caller's. A single reading means little; callers take the
// difference between two.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

// Share of highlight-yellow pixels around menu button n.
double Highlight(const dvdtest::Picture& p, int button) {
    const double top = (146 + 80 * (button - 1)) / 480.0;
    return p.ShareNear(200 / 720.0, top, 556 / 720.0, top + 48 / 480.0, 255, 255, 0, 90);
}
// The menu is dark blue; the title's test picture is bright and colourful.
bool IsTitlePicture(const dvdtest::Picture& p) {
    return p.MeanLuma(0.1, 0.3, 0.9, 0.7) > 90;
}

// GStreamer's DVD bin in a playbin, with the same kind of picture tap.
class CGstDvdBin {
public:
    explicit CGstDvdBin(const std::string& folder) {
        pipeline_ = gst_element_factory_make("playbin", nullptr);
        const std::string uri = "dvd://" + folder;
        GstElement* sink = gst_element_factory_make("appsink", nullptr);
        // RGBx has four bytes per pixel and so no row padding, which Take relies on when it copies
        // width * height * 4 bytes in one piece.
        GstCaps* caps = gst_caps_from_string("video/x-raw,format=RGBx");
        // With sync each picture is held until its presentation time, so the waits measure
        // playback and not decoding speed. With drop a full queue of 4 loses its oldest picture
        // instead of blocking the pipeline. Without emit-signals neither callback below would run.
        g_object_set(sink, "caps", caps, "sync", TRUE, "emit-signals", TRUE, "max-buffers", 4,
                     "drop", TRUE, nullptr);
        gst_caps_unref(caps);
        g_signal_connect(sink, "new-sample", G_CALLBACK(&CGstDvdBin::OnSample), this);
        g_signal_connect(sink, "new-preroll", G_CALLBACK(&CGstDvdBin::OnPreroll), this);
        // A synchronised fakesink paces the audio by the clock without needing a sound device.
        GstElement* audio = gst_element_factory_make("fakesink", nullptr);
        g_object_set(audio, "sync", TRUE, nullptr);
        // The playbin takes over the floating references of both sinks, so the destructor has only
        // pipeline_ to release.
        g_object_set(pipeline_, "uri", uri.c_str(), "video-sink", sink, "audio-sink", audio,
                     nullptr);
        gst_element_set_state(pipeline_, GST_STATE_PLAYING);
    }
    ~CGstDvdBin() {
        // Going to NULL stops the streaming threads, so no callback can still be using the mutex
        // or the picture when the members are destroyed. It must come before the unref.
        gst_element_set_state(pipeline_, GST_STATE_NULL);
        gst_object_unref(pipeline_);
    }
    // Sends the command and does not wait for the menu to react; the effect is seen only through a
    // following WaitForPicture.
    void Command(GstNavigationCommand command) {
        gst_navigation_send_command(GST_NAVIGATION(pipeline_), command);
    }
    // Tests the newest picture, even one that arrived before the call, and then newer ones as it
    // wakes for them; false means none passed within the timeout. The test runs with mutex_ held,
    // so it must be quick and must not call back into this object.
    bool WaitForPicture(const std::function<bool(const dvdtest::Picture&)>& test,
                        std::chrono::seconds timeout) {
        std::unique_lock lock(mutex_);
        std::uint64_t seen = 0;
        return arrived_.wait_for(lock, timeout, [&] {
            // An unchanged count means a spurious wakeup or no picture at all, and the test is not
            // repeated on a picture already judged. As seen starts at 0, last_ is never tested
            // while it is still empty.
            if (count_ == seen)
                return false;
            seen = count_;
            return test(last_);
        });
    }

private:
    static GstFlowReturn OnSample(GstElement* sink, gpointer self) {
        static_cast<CGstDvdBin*>(self)->Take(gst_app_sink_pull_sample(GST_APP_SINK(sink)));
        return GST_FLOW_OK;
    }
    // The first picture reaches the sink as preroll, before the pipeline is playing. Taking it
    // here as well lets the first-frame case end at that moment.
    static GstFlowReturn OnPreroll(GstElement* sink, gpointer self) {
        static_cast<CGstDvdBin*>(self)->Take(gst_app_sink_pull_preroll(GST_APP_SINK(sink)));
        return GST_FLOW_OK;
    }
    // Runs on a streaming thread and owns the sample reference it is given, which is null when
    // nothing could be pulled, as at end of stream. The pixels are copied under the lock because
    // the buffer's memory is valid only while mapped.
    void Take(GstSample* sample) {
        if (!sample)
            return;
        const GstStructure* s = gst_caps_get_structure(gst_sample_get_caps(sample), 0);
        int width = 0, height = 0;
        gst_structure_get_int(s, "width", &width);
        gst_structure_get_int(s, "height", &height);
        GstMapInfo map;
        GstBuffer* buffer = gst_sample_get_buffer(sample);
        if (width > 0 && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
            std::lock_guard lock(mutex_);
            last_.width = width;
            last_.height = height;
            last_.rgb.assign(map.data, map.data + static_cast<std::size_t>(width) * height * 4);
            ++count_;
            gst_buffer_unmap(buffer, &map);
        }
        gst_sample_unref(sample);
        arrived_.notify_all();
    }

    GstElement* pipeline_ = nullptr;
    std::mutex mutex_;
    std::condition_variable arrived_;
    dvdtest::Picture last_;
    std::uint64_t count_ = 0;
};

const std::string& Volume() {
    static const std::string path = dvdtest::FixturePath("main/DISC");
    return path;
}

void OpenToFirstMenuFrame_ours(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = Clock::now();
        dvdtest::CDvdHarness dvd;
        std::string error;
        if (!dvd.Open(Volume(), &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        dvd.Play();
        const bool shown = dvd.LastPicture(10s).has_value();
        // The time is read before the harness goes out of scope, so closing the disc is not part
        // of the figure.
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!shown)
            state.SkipWithError("no menu frame");
    }
}

void OpenToFirstMenuFrame_gst_dvdbin(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = Clock::now();
        // The constructor already starts playback, so building the pipeline falls inside the
        // measured time, as opening does in the other row. The first picture of any content ends
        // the wait.
        CGstDvdBin bin(Volume());
        const bool shown = bin.WaitForPicture([](const dvdtest::Picture&) { return true; }, 10s);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!shown)
            state.SkipWithError("no menu frame");
    }
}

// CPU while the menu stands still: share of one core over two seconds.
void StillMenuCpu_ours(benchmark::State& state) {
    dvdtest::CDvdHarness dvd;
    std::string error;
    dvd.Open(Volume(), &error);
    dvd.Play();
    // The still event tells that the menu has come to rest; the extra second lets start-up work
    // die down before the first reading.
    dvd.Events().WaitFor(dvd::kEcDvdStillOn, 0);
    std::this_thread::sleep_for(1s);
    for (auto _ : state) {
        const double cpu = CpuSeconds();
        const auto start = Clock::now();
        std::this_thread::sleep_for(2s);
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        // For example, 0.1 s of processor time over 2.0 s of wall time gives 5. Several busy
        // threads together can take it above 100.
        state.counters["core_percent"] = 100.0 * (CpuSeconds() - cpu) / wall;
        state.SetIterationTime(wall);
    }
}

void StillMenuCpu_gst_dvdbin(benchmark::State& state) {
    CGstDvdBin bin(Volume());
    // The highlight on button 1 serves here as the sign that the menu is up, in place of the still
    // event used for the other row.
    bin.WaitForPicture([](const dvdtest::Picture& p) { return Highlight(p, 1) > 0.02; }, 10s);
    std::this_thread::sleep_for(1s);
    for (auto _ : state) {
        const double cpu = CpuSeconds();
        const auto start = Clock::now();
        std::this_thread::sleep_for(2s);
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["core_percent"] = 100.0 * (CpuSeconds() - cpu) / wall;
        state.SetIterationTime(wall);
    }
}

void ButtonToHighlight_ours(benchmark::State& state) {
    dvdtest::CDvdHarness dvd;
    std::string error;
    dvd.Open(Volume(), &error);
    dvd.Play();
    dvd.Events().WaitFor(dvd::kEcDvdStillOn, 0);
    dvd.WaitForPicture([](const dvdtest::Picture& p) { return Highlight(p, 1) > 0.02; });
    int target = 1;
    for (auto _ : state) {
        // The expected button goes 2, 3, 1, 2 and so on, in step with one move down per iteration.
        // This needs a menu of three buttons that wraps from the last to the first.
        target = target % 3 + 1;
        const auto start = Clock::now();
        dvd.Nav().LowerButtonSelect();
        const bool shown = dvd.WaitForPicture([&](const dvdtest::Picture& p) {
                                  return Highlight(p, target) > 0.02;
                              })
                               .has_value();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!shown)
            state.SkipWithError("no highlight");
    }
}

void ButtonToHighlight_gst_dvdbin(benchmark::State& state) {
    CGstDvdBin bin(Volume());
    bin.WaitForPicture([](const dvdtest::Picture& p) { return Highlight(p, 1) > 0.02; }, 10s);
    int target = 1;
    for (auto _ : state) {
        target = target % 3 + 1;
        const auto start = Clock::now();
        bin.Command(GST_NAVIGATION_COMMAND_DOWN);
        // The picture already held is tested first, but it still shows the previous button lit and
        // so does not match. The wait therefore ends on a picture drawn after the command.
        const bool shown = bin.WaitForPicture(
            [&](const dvdtest::Picture& p) { return Highlight(p, target) > 0.02; }, 10s);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!shown)
            state.SkipWithError("no highlight");
    }
}

void ActivateToTitleFrame_ours(benchmark::State& state) {
    for (auto _ : state) {
        // Activating the button leaves the menu, so each iteration opens the disc anew. The pause
        // keeps that setup out of the library's own timers; the reported time comes from
        // SetIterationTime alone.
        state.PauseTiming();
        dvdtest::CDvdHarness dvd;
        std::string error;
        dvd.Open(Volume(), &error);
        dvd.Play();
        dvd.Events().WaitFor(dvd::kEcDvdStillOn, 0);
        dvd.WaitForPicture([](const dvdtest::Picture& p) { return Highlight(p, 1) > 0.02; });
        state.ResumeTiming();
        const auto start = Clock::now();
        dvd.Nav().ButtonActivate();
        const bool shown = dvd.WaitForPicture(IsTitlePicture).has_value();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!shown)
            state.SkipWithError("no title frame");
    }
}

void ActivateToTitleFrame_gst_dvdbin(benchmark::State& state) {
    for (auto _ : state) {
        CGstDvdBin bin(Volume());
        bin.WaitForPicture([](const dvdtest::Picture& p) { return Highlight(p, 1) > 0.02; }, 10s);
        const auto start = Clock::now();
        bin.Command(GST_NAVIGATION_COMMAND_ACTIVATE);
        // Menu pictures may still arrive after the command; the brightness test passes over them,
        // so only the title ends the wait.
        const bool shown = bin.WaitForPicture(IsTitlePicture, 10s);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!shown)
            state.SkipWithError("no title frame");
    }
}

}  // namespace

BENCHMARK(OpenToFirstMenuFrame_ours)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenToFirstMenuFrame_gst_dvdbin)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
// Each iteration sleeps for two seconds, so the count is fixed and small instead of being left to
// the library.
BENCHMARK(StillMenuCpu_ours)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(StillMenuCpu_gst_dvdbin)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
// Six iterations take the highlight round the three buttons twice.
BENCHMARK(ButtonToHighlight_ours)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);
BENCHMARK(ButtonToHighlight_gst_dvdbin)
    ->UseManualTime()
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ActivateToTitleFrame_ours)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(ActivateToTitleFrame_gst_dvdbin)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // GStreamer must be initialised before a benchmark creates an element. Going first, it also
    // removes its own options from argv before the benchmark library parses the rest.
    gst_init(&argc, &argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
