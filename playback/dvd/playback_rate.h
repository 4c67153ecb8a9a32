#pragma once
// Slow motion on the DVD pipeline's outputs. The navigator reads the disc as the
// pictures are taken, so a slower running time is all slow motion needs: each output's
// segment gets the rate, and where the rate changes mid-stream a new segment starts at
// the next buffer, at the running time reached, so nothing jumps. The sound is muted
// while the rate is not 1: its buffers become gaps of the same span, which keep the
// sound sink prerolling and in step.

#include <gst/gst.h>

#include <atomic>

namespace dvd {

class CPlaybackRate {
public:
    CPlaybackRate() = default;
    CPlaybackRate(const CPlaybackRate&) = delete;
    CPlaybackRate& operator=(const CPlaybackRate&) = delete;

    // The source pads of the last elements before the pipeline's video and sound outputs.
    // Both must live as long as this object.
    void Attach(GstPad* video, GstPad* sound);
    // 1.0 plays normally; 0 < rate < 1 plays slowly, without sound.
    void Set(double rate);
    double Get() const { return wanted_.load(); }

private:
    struct Output {
        CPlaybackRate* owner = nullptr;
        bool sound = false;
        // Only the output's streaming thread touches these.
        GstSegment segment{};  // the segment last sent on, rate included
        bool haveSegment = false;
        double applied = 1.0;
        bool injecting = false;
    };
    static GstPadProbeReturn OnData(GstPad* pad, GstPadProbeInfo* info, gpointer data);
    static GstPadProbeReturn OnSegment(Output* out, GstPadProbeInfo* info);
    static GstPadProbeReturn OnBuffer(GstPad* pad, Output* out, GstBuffer* buffer);

    std::atomic<double> wanted_{1.0};
    Output video_;
    Output sound_;
};

}  // namespace dvd
