#pragma once
// Test harness: a navigator on a real decode pipeline whose video and audio end in
// appsinks, so tests can look at the pictures and measure the sound, and a log of
// the navigator's events that tests wait on.

#include <gst/gst.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "playback/dvd/dvd_decode_pipeline.h"
#include "playback/dvd/dvd_event_sink.h"
#include "playback/dvd/dvd_navigator.h"
#include "playback/dvd/dvd_reader_process.h"

namespace dvdtest {

struct Event {
    std::int32_t code;
    std::intptr_t p1;
    std::intptr_t p2;
};

class CEventLog final : public IDvdEventSink {
public:
    void PostDvdEvent(std::int32_t code, std::intptr_t p1, std::intptr_t p2) override;
    // The first event from `mark` on that has the code and passes the test; waits up
    // to `timeout`.
    std::optional<Event> WaitFor(std::int32_t code, std::size_t mark,
                                 const std::function<bool(const Event&)>& test = {},
                                 std::chrono::milliseconds timeout = std::chrono::seconds(20));
    std::size_t Mark() const;
    std::vector<Event> Since(std::size_t mark) const;

private:
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<Event> events_;
};

// The folder of the authored volumes.
std::string FixturePath(const std::string& name);

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // packed RGBx rows
    // Mean brightness (0..255) of a rectangle given in fractions of the picture.
    double MeanLuma(double x0, double y0, double x1, double y1) const;
    // Share of pixels in the rectangle close to the colour.
    double ShareNear(double x0, double y0, double x1, double y1, int r, int g, int b,
                     int tolerance) const;
    // Writes the picture as a binary PPM (for looking at a failure).
    bool SavePpm(const std::string& path) const;
    // The frame number the authored titles carry as a strip of blocks (see
    // make-dvd.sh); -1 when the picture has none.
    int FrameNumber() const;
};

class CDvdHarness {
public:
    CDvdHarness();
    ~CDvdHarness();

    // Builds tables, pipeline and navigator for a volume path; false with a reason.
    bool Open(const std::string& path, std::string* error);
    void Play();
    void Pause();
    void Stop();

    dvd::CDvdNavigator& Nav() { return *navigator_; }
    CEventLog& Events() { return events_; }
    dvd::CDvdDecodePipeline& Pipeline() { return pipeline_; }
    // The disc reader process serving the navigator (null before Open).
    dvd::CDvdReaderProcess* Reader() { return reader_.get(); }

    // The picture last shown; waits until one exists.
    std::optional<Picture> LastPicture(
        std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Waits until a picture shown from now on passes the test; the last one tried.
    std::optional<Picture> WaitForPicture(
        const std::function<bool(const Picture&)>& test,
        std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Number of pictures shown so far.
    std::uint64_t PicturesShown() const;
    // From now on every picture shown is tried against `test`; how many passed.
    void WatchPictures(std::function<bool(const Picture&)> test);
    std::uint64_t PicturesPassed() const;
    // The highest and the last frame number (Picture::FrameNumber) shown since the
    // last reset; -1 when none.
    int HighestFrameNumber() const;
    int LastFrameNumber() const;
    int LowestFrameNumber() const;  // the lowest since the reset
    void ResetFrameNumbers();
    // Errors the pipeline's elements reported.
    std::vector<std::string> PipelineErrors() const;
    // Dominant frequency of the last `seconds` of decoded sound (zero crossings), once
    // that much sound arrived after `after` samples.
    std::optional<double> AudioFrequency(
        double seconds, std::uint64_t after,
        std::chrono::milliseconds timeout = std::chrono::seconds(10));
    std::uint64_t AudioSamples() const;
    // Waits until a stretch of `seconds` of sound has a tone near `hz`; the tone last
    // measured (0 for silence).
    double WaitForTone(double hz, double tolerance, double seconds = 0.25,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Waits until the navigator reports the domain (event, or already there).
    bool WaitForDomain(std::uint32_t domain,
                       std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // Waits until the current location satisfies the test.
    bool WaitForLocation(const std::function<bool(const dvd::PlaybackLocation&)>& test,
                         std::chrono::milliseconds timeout = std::chrono::seconds(20));

private:
    static GstFlowReturn OnVideoSample(GstElement* sink, gpointer self);
    static GstFlowReturn OnVideoPreroll(GstElement* sink, gpointer self);
    void TakePicture(GstSample* sample);
    static GstFlowReturn OnAudioSample(GstElement* sink, gpointer self);

    CEventLog events_;
    dvd::CDvdDecodePipeline pipeline_;
    std::shared_ptr<dvd::CDvdReaderProcess> reader_;
    std::unique_ptr<dvd::CDvdNavigator> navigator_;
    GstElement* videoSink_ = nullptr;
    GstElement* audioSink_ = nullptr;

    mutable std::mutex mutex_;
    std::condition_variable pictureArrived_;
    std::condition_variable audioArrived_;
    std::uint64_t pictures_ = 0;
    Picture last_;
    std::function<bool(const Picture&)> watch_;
    std::uint64_t watchPassed_ = 0;
    int highestFrame_ = -1;
    int lastFrame_ = -1;
    int lowestFrame_ = -1;
    std::vector<std::string> errors_;
    static GstBusSyncReply OnBusMessage(GstBus* bus, GstMessage* message, gpointer self);
    std::vector<std::int16_t> audio_;  // left channel
    std::uint64_t audioTotal_ = 0;
};

}  // namespace dvdtest
