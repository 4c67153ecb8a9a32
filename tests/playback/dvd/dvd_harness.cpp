/*
 * Plays a DVD volume through the navigator and a decode pipeline and records what comes out. Open
 * must succeed before Nav, Play or the waits are used, because they reach through the objects it
 * builds. GStreamer threads then put pictures, sound and errors into fields guarded by mutex_ and
 * signal the condition variables that waiting calls sleep on. Navigator events go a separate way
 * into CEventLog, which has its own lock and only grows. A caller takes a mark or a sample count,
 * triggers something, and waits for what comes after it.
 */
#include "tests/playback/dvd/dvd_harness.h"

#include <gst/app/gstappsink.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/platform/optical_drives.h"
#include "playback/dvd/dvd_disc_tables.h"
#include "playback/dvd/dvd_reader_machine.h"
#include "playback/dvd/dvd_volume_path.h"

namespace dvdtest {

using namespace std::chrono_literals;

void CEventLog::PostDvdEvent(std::int32_t code, std::intptr_t p1, std::intptr_t p2) {
    // Read once, at the first event of the process; setting the variable later has no effect.
    static const bool trace = std::getenv("BMD_DVD_TRACE") != nullptr;
    if (trace)
        std::fprintf(stderr, "event 0x%x %ld %ld\n", code, static_cast<long>(p1),
                     static_cast<long>(p2));
    {
        std::lock_guard lock(mutex_);
        events_.push_back({code, p1, p2});
    }
    arrived_.notify_all();
}

// Scans forward from mark, so an event that came before this call counts too. The index next
// survives each sleep, so no event is tested twice. The test runs while mutex_ is held and must
// not call back into this log. The event is returned as a copy because a later push_back may move
// the vector's storage.
std::optional<Event> CEventLog::WaitFor(std::int32_t code, std::size_t mark,
                                        const std::function<bool(const Event&)>& test,
                                        std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::size_t next = mark;
    while (true) {
        for (; next < events_.size(); ++next) {
            const Event& e = events_[next];
            if (e.code == code && (!test || test(e)))
                return e;
        }
        if (arrived_.wait_until(lock, deadline) == std::cv_status::timeout) {
            // An event may have been stored just as the wait ran out, so the rest is scanned once
            // more before giving up.
            for (; next < events_.size(); ++next) {
                const Event& e = events_[next];
                if (e.code == code && (!test || test(e)))
                    return e;
            }
            return std::nullopt;
        }
    }
}

// Events are never removed, so the size is a lasting position: with 7 events stored the mark is 7,
// the index of the next one. Take it before the call that causes the event, or a quick event lands
// in front of the mark and is not found.
std::size_t CEventLog::Mark() const {
    std::lock_guard lock(mutex_);
    return events_.size();
}

std::vector<Event> CEventLog::Since(std::size_t mark) const {
    std::lock_guard lock(mutex_);
    // Clamped so that a mark beyond the end yields an empty list instead of an iterator outside
    // the vector.
    return {events_.begin() + static_cast<std::ptrdiff_t>(std::min(mark, events_.size())),
            events_.end()};
}

std::string FixturePath(const std::string& name) {
    const char* dir = std::getenv("BMD_DVD_FIXTURES");
    return std::string(dir ? dir : BMD_DVD_FIXTURES_DEFAULT) + "/" + name;
}

// Averages whole pixels, start included and end left out. Fractions are cut down to pixels: on 576
// rows, 0.82 to 0.94 becomes 472 and 541, so rows 472 to 540 count. Nothing clamps the corners, so
// fractions must stay within 0 to 1 or the index leaves rgb.
double Picture::MeanLuma(double x0, double y0, double x1, double y1) const {
    const int ax = static_cast<int>(x0 * width), bx = static_cast<int>(x1 * width);
    const int ay = static_cast<int>(y0 * height), by = static_cast<int>(y1 * height);
    double sum = 0;
    long count = 0;
    for (int y = ay; y < by; ++y)
        for (int x = ax; x < bx; ++x) {
            const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 4];
            sum += 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            ++count;
        }
    // A very small rectangle can hold no pixel at all; it gives 0 rather than a division by zero.
    return count ? sum / count : 0.0;
}

// A pixel counts only when all three channels are within the tolerance: white with 40 needs each
// of them at 215 or more. The rectangle is cut to pixels as in MeanLuma.
double Picture::ShareNear(double x0, double y0, double x1, double y1, int r, int g, int b,
                          int tolerance) const {
    const int ax = static_cast<int>(x0 * width), bx = static_cast<int>(x1 * width);
    const int ay = static_cast<int>(y0 * height), by = static_cast<int>(y1 * height);
    long hits = 0, count = 0;
    for (int y = ay; y < by; ++y)
        for (int x = ax; x < bx; ++x) {
            const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 4];
            if (std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
                std::abs(p[2] - b) <= tolerance)
                ++hits;
            ++count;
        }
    return count ? static_cast<double>(hits) / count : 0.0;
}

bool Picture::SavePpm(const std::string& path) const {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    // PPM takes three bytes a pixel, so the fourth byte of each RGBx group is skipped.
    for (std::size_t i = 0; i + 3 < rgb.size(); i += 4) std::fwrite(&rgb[i], 1, 3, file);
    std::fclose(file);
    return true;
}

// Decodes twelve blocks, each 32 pixels wide, from column 32 on. Block 0 must be bright and block
// 11 dark; the ten between them hold the number, lowest bit first. Frame 90 is 64 + 16 + 8 + 2, so
// blocks 2, 4, 5 and 7 are bright. The largest number is 1023.
int Picture::FrameNumber() const {
    if (width != 720 || height < 120)
        return -1;
    auto block = [this](int index) {
        // Measures the middle 16 columns of a block on rows 100 to 107, for block 0 columns 40 to
        // 55. The 8 pixels left out on either side keep blurred edges and the rounding of the
        // fractions from mattering.
        return MeanLuma((32 + 32 * index + 8) / 720.0, 100.0 / height,
                        (32 + 32 * index + 24) / 720.0, 108.0 / height);
    };
    if (block(0) < 170 || block(11) > 80)
        return -1;
    int number = 0;
    for (int bit = 0; bit < 10; ++bit) {
        // Between 80 and 170 a block is neither dark nor bright; the whole picture then counts as
        // unnumbered rather than giving a wrong number.
        const double luma = block(bit + 1);
        if (luma > 170)
            number |= 1 << bit;
        else if (luma > 80)
            return -1;
    }
    return number;
}

CDvdHarness::CDvdHarness() {
    // Repeated calls do nothing, so several harnesses can be made in one process.
    gst_init(nullptr, nullptr);
}

CDvdHarness::~CDvdHarness() {
    // The navigator holds a pointer to pipeline_, so it goes first. The NULL state then ends the
    // streaming threads; otherwise a callback could still use mutex_ or last_, which are destroyed
    // before pipeline_.
    navigator_.reset();
    if (pipeline_.Bin())
        gst_element_set_state(pipeline_.Bin(), GST_STATE_NULL);
}

bool CDvdHarness::Open(const std::string& path, std::string* error) {
    // An empty set of drives keeps the lookup independent of the machine's own hardware.
    CFixedOpticalDrives noDrives({}, {});
    dvd::VolumeLocation volume = dvd::LocateVolume(path, noDrives);
    if (!volume.found()) {
        *error = "no volume at " + path;
        return false;
    }
    // One disc reader reads the tables and runs the machine, as in the player.
    reader_ = dvd::CDvdReaderProcess::Start(volume.openPath, error);
    if (!reader_)
        return false;
    dvd::CDiscTables::Failure failure;
    auto tables = reader_->ReadTables(&failure, error);
    if (!tables)
        return false;

    videoSink_ = gst_element_factory_make("appsink", "testvideo");
    GstCaps* videoCaps = gst_caps_from_string("video/x-raw,format=RGBx");
    // With sync on, the sink holds each picture until its clock time, so the recorded frames
    // follow the playback speed. With at most 4 waiting and drop on, a slow callback loses old
    // pictures instead of stalling the decoder.
    g_object_set(videoSink_, "caps", videoCaps, "sync", TRUE, "emit-signals", TRUE, "max-buffers",
                 4, "drop", TRUE, nullptr);
    gst_caps_unref(videoCaps);
    g_signal_connect(videoSink_, "new-sample", G_CALLBACK(&CDvdHarness::OnVideoSample), this);
    // A picture shown after a flush (a jump, each step of a scan) arrives as a preroll.
    g_signal_connect(videoSink_, "new-preroll", G_CALLBACK(&CDvdHarness::OnVideoPreroll), this);
    audioSink_ = gst_element_factory_make("appsink", "testaudio");
    GstCaps* audioCaps =
        gst_caps_from_string("audio/x-raw,format=S16LE,rate=48000,channels=2,layout=interleaved");
    g_object_set(audioSink_, "caps", audioCaps, "sync", TRUE, "emit-signals", TRUE, nullptr);
    gst_caps_unref(audioCaps);
    g_signal_connect(audioSink_, "new-sample", G_CALLBACK(&CDvdHarness::OnAudioSample), this);
    if (!pipeline_.Build(nullptr, videoSink_, audioSink_, error))
        return false;
    GstBus* bus = gst_element_get_bus(pipeline_.Bin());
    // The handler runs in the thread that posts the message, so errors are recorded without a main
    // loop. It is in place before the navigator opens and can start anything.
    gst_bus_set_sync_handler(bus, &CDvdHarness::OnBusMessage, this, nullptr);
    gst_object_unref(bus);

    navigator_ = std::make_unique<dvd::CDvdNavigator>(
        std::move(tables), volume, &pipeline_, std::make_unique<dvd::CDvdReaderMachine>(reader_));
    // Set before Open so that events posted while opening are logged as well.
    navigator_->SetEventSink(&events_);
    return navigator_->Open(error);
}

void CDvdHarness::Play() {
    gst_element_set_state(pipeline_.Bin(), GST_STATE_PLAYING);
}
void CDvdHarness::Pause() {
    gst_element_set_state(pipeline_.Bin(), GST_STATE_PAUSED);
}
void CDvdHarness::Stop() {
    gst_element_set_state(pipeline_.Bin(), GST_STATE_READY);
}

// A picture that prerolls and is then rendered comes in through both callbacks, so PicturesShown
// counts arrivals, not distinct frames.
GstFlowReturn CDvdHarness::OnVideoPreroll(GstElement* sink, gpointer data) {
    static_cast<CDvdHarness*>(data)->TakePicture(gst_app_sink_pull_preroll(GST_APP_SINK(sink)));
    return GST_FLOW_OK;
}

GstFlowReturn CDvdHarness::OnVideoSample(GstElement* sink, gpointer data) {
    static_cast<CDvdHarness*>(data)->TakePicture(gst_app_sink_pull_sample(GST_APP_SINK(sink)));
    return GST_FLOW_OK;
}

// Takes over the sample's reference and copies the pixels, since the mapped memory may not be used
// after the unmap. A null sample, which a pull gives at end of stream or on a stopped sink,
// changes nothing.
void CDvdHarness::TakePicture(GstSample* sample) {
    auto* self = this;
    if (!sample)
        return;
    GstCaps* caps = gst_sample_get_caps(sample);
    const GstStructure* s = gst_caps_get_structure(caps, 0);
    int width = 0, height = 0;
    gst_structure_get_int(s, "width", &width);
    gst_structure_get_int(s, "height", &height);
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (width > 0 && height > 0 && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        std::lock_guard lock(self->mutex_);
        self->last_.width = width;
        self->last_.height = height;
        const std::size_t stride = static_cast<std::size_t>(width) * 4;
        self->last_.rgb.resize(stride * height);
        for (int y = 0; y < height; ++y)
            std::copy_n(map.data + y * GST_ROUND_UP_4(width * 4), stride,
                        self->last_.rgb.data() + y * stride);
        ++self->pictures_;
        gst_buffer_unmap(buffer, &map);
        // Called with mutex_ held: the test must look only at the picture it is given, because a
        // call to a harness getter would lock the same mutex again.
        if (self->watch_ && self->watch_(self->last_))
            ++self->watchPassed_;
        // A picture without a strip leaves all three numbers as they were, so a menu shown after a
        // title does not erase what the title reached.
        const int frame = self->last_.FrameNumber();
        if (frame >= 0) {
            self->lastFrame_ = frame;
            self->highestFrame_ = std::max(self->highestFrame_, frame);
            if (self->lowestFrame_ < 0 || frame < self->lowestFrame_)
                self->lowestFrame_ = frame;
        }
    }
    gst_sample_unref(sample);
    self->pictureArrived_.notify_all();
}

GstFlowReturn CDvdHarness::OnAudioSample(GstElement* sink, gpointer data) {
    auto* self = static_cast<CDvdHarness*>(data);
    GstSample* sample = gst_app_sink_pull_sample(GST_APP_SINK(sink));
    if (!sample)
        return GST_FLOW_OK;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        const auto* samples = reinterpret_cast<const std::int16_t*>(map.data);
        // One frame is two 16-bit samples, 4 bytes; the loop below keeps the left one.
        const std::size_t frames = map.size / 4;
        std::lock_guard lock(self->mutex_);
        for (std::size_t i = 0; i < frames; ++i) self->audio_.push_back(samples[2 * i]);
        // Past 4 s the store is cut to its newest 2 s, so the move is not needed for every buffer.
        // audioTotal_ is never cut and so serves as a position in the whole sound.
        if (self->audio_.size() > 48000 * 4)
            self->audio_.erase(self->audio_.begin(), self->audio_.end() - 48000 * 2);
        self->audioTotal_ += frames;
        gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
    self->audioArrived_.notify_all();
    return GST_FLOW_OK;
}

std::optional<Picture> CDvdHarness::LastPicture(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    if (!pictureArrived_.wait_for(lock, timeout, [this] { return pictures_ > 0; }))
        return std::nullopt;
    return last_;
}

// An empty function ends the watching; either way the count starts again at 0.
void CDvdHarness::WatchPictures(std::function<bool(const Picture&)> test) {
    std::lock_guard lock(mutex_);
    watch_ = std::move(test);
    watchPassed_ = 0;
}

std::uint64_t CDvdHarness::PicturesPassed() const {
    std::lock_guard lock(mutex_);
    return watchPassed_;
}

// Tries the picture already held first, then the newest one at each wake-up, so pictures in quick
// succession may be skipped, while WatchPictures tries each. The test runs under mutex_ and must
// not call the harness. On timeout the last picture tried comes back although it failed, so a
// caller that needs certainty checks it again.
std::optional<Picture> CDvdHarness::WaitForPicture(const std::function<bool(const Picture&)>& test,
                                                   std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock lock(mutex_);
    std::uint64_t seen = 0;
    std::optional<Picture> tried;
    while (true) {
        if (pictures_ > 0 && pictures_ != seen) {
            seen = pictures_;
            tried = last_;
            if (test(*tried))
                return tried;
        }
        if (pictureArrived_.wait_until(lock, deadline) == std::cv_status::timeout) {
            if (pictures_ > 0 && pictures_ != seen && test(last_))
                return last_;
            return tried ? tried : std::nullopt;
        }
    }
}

GstBusSyncReply CDvdHarness::OnBusMessage(GstBus*, GstMessage* message, gpointer data) {
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        auto* self = static_cast<CDvdHarness*>(data);
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        std::lock_guard lock(self->mutex_);
        self->errors_.push_back(std::string(GST_OBJECT_NAME(GST_MESSAGE_SRC(message))) + ": " +
                                (error ? error->message : "?"));
        if (error)
            g_error_free(error);
    }
    return GST_BUS_DROP;
}

int CDvdHarness::HighestFrameNumber() const {
    std::lock_guard lock(mutex_);
    return highestFrame_;
}

int CDvdHarness::LowestFrameNumber() const {
    std::lock_guard lock(mutex_);
    return lowestFrame_;
}

int CDvdHarness::LastFrameNumber() const {
    std::lock_guard lock(mutex_);
    return lastFrame_;
}

// Pictures already on their way through the pipeline can still set the numbers after this.
void CDvdHarness::ResetFrameNumbers() {
    std::lock_guard lock(mutex_);
    highestFrame_ = -1;
    lastFrame_ = -1;
    lowestFrame_ = -1;
}

std::vector<std::string> CDvdHarness::PipelineErrors() const {
    std::lock_guard lock(mutex_);
    return errors_;
}

std::uint64_t CDvdHarness::PicturesShown() const {
    std::lock_guard lock(mutex_);
    return pictures_;
}

std::uint64_t CDvdHarness::AudioSamples() const {
    std::lock_guard lock(mutex_);
    return audioTotal_;
}

// Waits for that much new sound, then counts how often the wave changes sides in the newest
// stretch. Two changes make a period: in 0.25 s, or 12000 samples, a 1000 Hz tone changes about
// 500 times, and 500 / 2 / 0.25 = 1000. The duration must be above 0, as it is the divisor.
std::optional<double> CDvdHarness::AudioFrequency(double seconds, std::uint64_t after,
                                                  std::chrono::milliseconds timeout) {
    const auto needed = static_cast<std::uint64_t>(seconds * 48000);
    std::unique_lock lock(mutex_);
    if (!audioArrived_.wait_for(lock, timeout, [&] { return audioTotal_ >= after + needed; }))
        return std::nullopt;
    const std::size_t n = std::min<std::size_t>(needed, audio_.size());
    const std::int16_t* start = audio_.data() + audio_.size() - n;
    // Crossings with hysteresis, so that near-silence counts as no tone.
    constexpr int kThreshold = 1000;
    int crossings = 0;
    int side = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const int now = start[i] > kThreshold ? 1 : start[i] < -kThreshold ? -1 : 0;
        if (now != 0 && now != side) {
            // The first side found only sets the start. Samples within the threshold keep the
            // previous side, so a wobble around zero adds nothing.
            if (side != 0)
                ++crossings;
            side = now;
        }
    }
    return crossings / 2.0 / (static_cast<double>(n) / 48000.0);
}

double CDvdHarness::WaitForTone(double hz, double tolerance, double seconds,
                                std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    double last = 0.0;
    while (std::chrono::steady_clock::now() < deadline) {
        // Starting from the current sample count makes each round measure fresh sound, not what
        // was heard before the call.
        const auto tone = AudioFrequency(seconds, AudioSamples(), timeout);
        if (!tone)
            break;
        last = *tone;
        if (std::abs(last - hz) <= tolerance)
            return last;
    }
    return last;
}

// Polls the state, so a domain entered long ago succeeds at once, while one entered and left
// between two polls can be missed.
bool CDvdHarness::WaitForDomain(std::uint32_t domain, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        std::uint32_t current = 0;
        if (navigator_->GetCurrentDomain(&current) == 0 && current == domain)
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

// A failed query is retried like a location that does not match; the test sees only locations
// reported with result 0.
bool CDvdHarness::WaitForLocation(const std::function<bool(const dvd::PlaybackLocation&)>& test,
                                  std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        dvd::PlaybackLocation location;
        const auto result = navigator_->GetCurrentLocation(&location);
        static const bool trace = std::getenv("BMD_DVD_TRACE") != nullptr;
        if (trace)
            std::fprintf(stderr, "location %u %u %08x\n", location.title, location.chapter,
                         location.timeCode);
        if (result == 0 && test(location))
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

}  // namespace dvdtest
