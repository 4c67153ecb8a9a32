/*
 * Turns the sinks' log messages into a count and a list of times, which WaitForPut polls, and
 * decodes the number band from two picture formats through one shared reader. Install must run
 * first, or nothing is counted. The log callback runs on whichever thread logs, so the count and
 * times are guarded by one mutex.
 */
#include "bench/playback/frame_probe.h"

#include <gst/video/video.h>

#include <QtEndian>
#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace frame_probe {

namespace {

std::mutex mutex;
uint64_t putCount = 0;
// Grows together with putCount under the mutex, so entry n is the time of put n + 1.
std::vector<Clock::time_point> putTimes;

void OnLog(GstDebugCategory* category, GstDebugLevel, const gchar*, const gchar* function, gint,
           GObject*, GstDebugMessage*, gpointer) {
    const char* name = gst_debug_category_get_name(category);
    if (!function || !std::strstr(function, "image_put"))
        return;
    if (std::strcmp(name, "ximagesink") != 0 && std::strcmp(name, "xvimagesink") != 0)
        return;
    std::lock_guard lock(mutex);
    ++putCount;
    putTimes.push_back(Clock::now());
}

// The 16 blocks of the band, sampled on one row of width `width`.
template <typename Luma>
int ReadBand(int width, Luma luma) {
    // Each block is sampled at its centre: at width 720 the columns are 22, 67 and so on up to
    // 697. Above 170 sets the bit and up to 85 leaves it clear; a value between them means the
    // band is not readable, and the whole number is rejected.
    int number = 0;
    for (int k = 0; k < 16; ++k) {
        const int value = luma((2 * k + 1) * width / 32);
        if (value > 170)
            number |= 1 << k;
        else if (value > 85)
            return -1;
    }
    return number;
}

}  // namespace

void Install() {
    gst_init(nullptr, nullptr);
    gst_debug_set_active(TRUE);
    gst_debug_remove_log_function(gst_debug_log_default);
    gst_debug_add_log_function(OnLog, nullptr, nullptr);
    // The sinks' messages are produced only at this level; with a lower threshold OnLog would
    // never see a put.
    gst_debug_set_threshold_for_name("ximagesink", GST_LEVEL_LOG);
    gst_debug_set_threshold_for_name("xvimagesink", GST_LEVEL_LOG);
}

uint64_t PutCount() {
    std::lock_guard lock(mutex);
    return putCount;
}

// Take count from PutCount before starting the action to be timed. With count 3 the result is
// putTimes[3], the fourth put, even if more have followed by then. The lock is released before
// pump runs, so the sinks can log meanwhile.
bool WaitForPut(uint64_t count, int boundMs, Clock::time_point* when,
                const std::function<void()>& pump) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(boundMs);
    while (Clock::now() < deadline) {
        {
            std::lock_guard lock(mutex);
            if (putCount > count) {
                if (when)
                    *when = putTimes[count];
                return true;
            }
        }
        if (pump)
            pump();
        else
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

int FrameNumberInDib(const QByteArray& dib) {
    if (dib.size() < 40)
        return -1;
    const auto* p = reinterpret_cast<const uchar*>(dib.constData());
    const uint32_t headerSize = qFromLittleEndian<uint32_t>(p);
    const int32_t width = qFromLittleEndian<int32_t>(p + 4);
    const int32_t height = qFromLittleEndian<int32_t>(p + 8);
    // A negative height, which marks a top-down bitmap, is also turned away here.
    if (qFromLittleEndian<uint16_t>(p + 14) != 24 || width < 16 || height < 32)
        return -1;
    // Rows are padded to a multiple of four bytes: width 721 needs 2163 bytes and takes 2164.
    const int stride = (width * 3 + 3) & ~3;
    if (dib.size() < qsizetype(headerSize) + qsizetype(stride) * height)
        return -1;
    // Rows are stored from the bottom up, so this is row 16 from the top, the middle of the 32-row
    // band.
    const uchar* row = p + headerSize + qsizetype(stride) * (height - 1 - 16);
    return ReadBand(width, [&](int x) {
        const uchar* px = row + 3 * x;
        // Bytes come as blue, green, red; the weights add up to 32, so the result stays within 0
        // to 255.
        return (px[0] * 11 + px[1] * 16 + px[2] * 5) / 32;
    });
}

int FrameNumberInSample(GstSample* sample) {
    if (!sample)
        return -1;
    GstCaps* rgb = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "RGB", nullptr);
    GError* error = nullptr;
    // Conversion gives one known layout whatever the input format. The converted sample is a
    // separate reference, released below; the caller keeps its own.
    GstSample* converted = gst_video_convert_sample(sample, rgb, GST_SECOND, &error);
    gst_caps_unref(rgb);
    if (error)
        g_error_free(error);
    if (!converted)
        return -1;
    int number = -1;
    GstVideoInfo info;
    GstBuffer* buffer = gst_sample_get_buffer(converted);
    GstMapInfo map;
    if (gst_video_info_from_caps(&info, gst_sample_get_caps(converted)) && buffer &&
        gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        const int stride = GST_VIDEO_INFO_PLANE_STRIDE(&info, 0);
        const uint8_t* row = map.data + stride * 16;
        if (GST_VIDEO_INFO_HEIGHT(&info) >= 32)
            number = ReadBand(GST_VIDEO_INFO_WIDTH(&info), [&](int x) {
                const uint8_t* px = row + 3 * x;
                // Same weights as for the bitmap, in reverse order because red comes first here.
                return (px[0] * 5 + px[1] * 16 + px[2] * 11) / 32;
            });
        gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(converted);
    return number;
}

double LogLineSeconds(const QByteArray& line) {
    int h = 0, m = 0;
    double s = 0;
    // All three fields must be read: "0:01:02.5" gives 62.5, and text after the seconds is
    // ignored.
    if (std::sscanf(line.constData(), "%d:%d:%lf", &h, &m, &s) != 3)
        return -1;
    return h * 3600.0 + m * 60.0 + s;
}

}  // namespace frame_probe
