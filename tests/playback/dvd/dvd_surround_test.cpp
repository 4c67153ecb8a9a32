// 5.1 sound from a DVD reaches a six-channel sound server sink with each channel's own
// tone, and is mixed down for a stereo sink. The sinks are null sinks of the test's sound
// server; their monitors are recorded and every channel measured.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "playback/dvd/dvd_graph_builder.h"
#include "tests/playback/dvd/dvd_harness.h"

namespace {

using namespace std::chrono_literals;

std::optional<std::string> Shell(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return std::nullopt;
    std::string out;
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, pipe)) out += chunk;
    if (pclose(pipe) != 0)
        return std::nullopt;
    return out;
}

// A null sink of the sound server with the given channels, unloaded at the end.
class NullSink {
public:
    NullSink(int channels, std::string map)
        : name_("bmd_sink" + std::to_string(channels) + "_" + std::to_string(getpid())),
          channels_(channels),
          map_(std::move(map)) {
        const auto index = Shell("pactl load-module module-null-sink sink_name=" + name_ +
                                 " channels=" + std::to_string(channels_) + " channel_map=" + map_ +
                                 " 2>/dev/null");
        if (index)
            module_ = std::stoi(*index);
    }
    ~NullSink() {
        if (module_ >= 0)
            Shell("pactl unload-module " + std::to_string(module_));
    }
    NullSink(const NullSink&) = delete;
    NullSink& operator=(const NullSink&) = delete;

    explicit operator bool() const { return module_ >= 0; }
    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }

    // `seconds` of what the sink plays, as interleaved 16-bit frames in the map's order.
    std::vector<std::int16_t> Record(double seconds) const {
        const std::string command =
            "timeout 10 parec --raw --device=" + name_ +
            ".monitor --format=s16le --rate=48000 --channels=" + std::to_string(channels_) +
            " --channel-map=" + map_ + " 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            return {};
        std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 48000) *
                                          static_cast<std::size_t>(channels_));
        const std::size_t got =
            std::fread(samples.data(), sizeof(std::int16_t), samples.size(), pipe);
        pclose(pipe);
        samples.resize(got);
        return samples;
    }

private:
    std::string name_;
    int channels_;
    std::string map_;
    int module_ = -1;
};

// Energy of one frequency in one channel of interleaved frames (Goertzel).
double Energy(const std::vector<std::int16_t>& frames, int channels, int channel, double hz) {
    const double w = 2.0 * M_PI * hz / 48000.0, coefficient = 2.0 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (std::size_t i = static_cast<std::size_t>(channel); i < frames.size();
         i += static_cast<std::size_t>(channels)) {
        const double s = frames[i] / 32768.0 + coefficient * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return s1 * s1 + s2 * s2 - coefficient * s1 * s2;
}

// The tones of the title's AC-3 stream: front left, front right, centre, LFE, the two
// surrounds.
constexpr std::array<double, 6> kTones = {400, 600, 800, 100, 1000, 1200};

// Whether the channel carries each of `present` and none of `absent` (each under a
// twentieth of the weakest present tone).
bool Carries(const std::vector<std::int16_t>& frames, int channels, int channel,
             std::initializer_list<double> present, std::string* why) {
    double weakest = -1;
    for (double tone : present) {
        const double e = Energy(frames, channels, channel, tone);
        weakest = weakest < 0 ? e : std::min(weakest, e);
    }
    *why = "channel " + std::to_string(channel) + ":";
    for (double tone : kTones)
        *why += " " + std::to_string(int(tone)) + " Hz " +
                std::to_string(Energy(frames, channels, channel, tone));
    if (weakest <= 1.0)
        return false;
    for (double tone : kTones) {
        const bool wanted = std::find(present.begin(), present.end(), tone) != present.end();
        if (!wanted && Energy(frames, channels, channel, tone) > weakest / 20)
            return false;
    }
    return true;
}

// The DVD graph playing the 5.1 title of the NTSC volume through the player's sound
// renderer into `sink`; most of a second of it recorded from the sink.
std::vector<std::int16_t> PlayTheSurroundTitleInto(const NullSink& sink) {
    // The graph's sound goes to the server's default sink; this process's goes to ours.
    setenv("PULSE_SINK", sink.Name().c_str(), 1);
    std::unique_ptr<IDvdGraphBuilder> builder = CreateDvdGraphBuilder(nullptr);
    dvd::RenderStatus status;
    const QString volume =
        QString::fromStdString(dvdtest::FixturePath("ntscmenu/DISC/VIDEO_TS/VIDEO_TS.IFO"));
    if (FAILED(builder->RenderDvdVideoVolume(volume, dvd::kRenderPreferSoftwareDecoders, &status)))
        return {};
    CFilterGraph* graph = nullptr;
    void *control = nullptr, *info = nullptr;
    if (builder->GetFiltergraph(&graph) != S_OK ||
        builder->GetDvdInterface(DvdInterfaceId::kDvdControl, &control) != S_OK ||
        builder->GetDvdInterface(DvdInterfaceId::kDvdInfo, &info) != S_OK ||
        FAILED(graph->MediaControl()->Run()))
        return {};
    auto inTitle = [&] {
        std::uint32_t domain = 0;
        return static_cast<IDvdInfo*>(info)->GetCurrentDomain(&domain) == 0 &&
               domain == dvd::kDomainTitle;
    };
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!inTitle() && std::chrono::steady_clock::now() < deadline) {
        static_cast<IDvdControl*>(control)->TitlePlay(1);
        std::this_thread::sleep_for(100ms);
    }
    if (!inTitle())
        return {};
    // The title lasts 3 s. The sound server may start a new stream late (a null sink's
    // first block): most of the title is recorded, and what the sink played before the
    // title's sound reached it is left out.
    std::vector<std::int16_t> recorded = sink.Record(2.4);
    graph->MediaControl()->Stop();
    const auto sound = std::find_if(recorded.begin(), recorded.end(),
                                    [](std::int16_t sample) { return std::abs(sample) > 1000; });
    const std::size_t channels = static_cast<std::size_t>(sink.Channels());
    const std::size_t start =
        static_cast<std::size_t>(sound - recorded.begin()) / channels * channels;
    recorded.erase(recorded.begin(), recorded.begin() + static_cast<std::ptrdiff_t>(start));
    return recorded;
}

bool HasSoundServer() {
    return static_cast<bool>(Shell("command -v parec >/dev/null && pactl info >/dev/null 2>&1"));
}

TEST(DvdSurround, fivePointOneReachesASixChannelSinkWithEachChannelsOwnTone) {
    if (!HasSoundServer())
        GTEST_SKIP() << "needs a sound server and its tools";
    NullSink sink(6, "front-left,front-right,front-center,lfe,rear-left,rear-right");
    ASSERT_TRUE(sink) << "the null sink could not be loaded";
    const std::vector<std::int16_t> frames = PlayTheSurroundTitleInto(sink);
    ASSERT_GE(frames.size(), 6u * 19200) << "the sink played too little";
    for (int channel = 0; channel < 6; ++channel) {
        std::string why;
        EXPECT_TRUE(Carries(frames, 6, channel, {kTones[channel]}, &why)) << why;
    }
}

TEST(DvdSurround, aStereoSinkGetsTheFivePointOneMixedDown) {
    if (!HasSoundServer())
        GTEST_SKIP() << "needs a sound server and its tools";
    NullSink sink(2, "front-left,front-right");
    ASSERT_TRUE(sink) << "the null sink could not be loaded";
    const std::vector<std::int16_t> frames = PlayTheSurroundTitleInto(sink);
    ASSERT_GE(frames.size(), 2u * 19200) << "the sink played too little";
    // Each side: its front, the centre and its surround; nothing of the other side.
    std::string why;
    EXPECT_TRUE(Carries(frames, 2, 0, {400, 800, 1000}, &why)) << why;
    EXPECT_TRUE(Carries(frames, 2, 1, {600, 800, 1200}, &why)) << why;
}

}  // namespace
