#pragma once
// Watches the X video sinks put pictures on screen (through GStreamer's debug log, at the
// moment the sink hands a picture to the X server), and reads the frame number band of
// the benchmark media from pictures.

#include <gst/gst.h>

#include <QByteArray>
#include <chrono>
#include <cstdint>
#include <functional>

namespace frame_probe {

using Clock = std::chrono::steady_clock;

// Routes the X video sinks' log output here (and no longer to standard error).
void Install();
// Pictures put on screen so far.
uint64_t PutCount();
// Waits until more than `count` pictures were put; `pump` runs between looks (the
// caller's event loop). The time of the first put past `count`, or nothing in time.
bool WaitForPut(uint64_t count, int boundMs, Clock::time_point* when,
                const std::function<void()>& pump);

// The frame number in a packed 24-bit bottom-up device-independent bitmap; -1 if none.
int FrameNumberInDib(const QByteArray& dib);
// The frame number in a video sample (any raw format); -1 if none.
int FrameNumberInSample(GstSample* sample);

// "0:00:00.222103241 ..." (a GStreamer log line) to seconds; negative when not one.
double LogLineSeconds(const QByteArray& line);

}  // namespace frame_probe
