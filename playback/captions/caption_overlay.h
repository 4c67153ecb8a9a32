#pragma once
// The compositing step of closed captions: reads the caption meta of every decoded
// picture into the 608 decoder and, while the service is on, draws the decoder's page
// onto the picture (inside the caption safe area, 10 % in from each edge). Thread-safe:
// pictures arrive on a streaming thread, the player switches from its own.

#include <gst/gst.h>
#include <gst/video/video.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "playback/captions/cc_decoder.h"
#include "playback/graph/gst_handles.h"

namespace captions {

class CCaptionOverlay {
public:
    CCaptionOverlay() = default;
    CCaptionOverlay(const CCaptionOverlay&) = delete;
    CCaptionOverlay& operator=(const CCaptionOverlay&) = delete;

    void SetEnabled(bool on);
    bool Enabled() const;
    // Opaque (false, the default) or transparent caption background.
    void SetTransparentBackground(bool transparent);
    bool TransparentBackground() const;
    // 0x00BBGGRR of the opaque background; 0 is the captions' own black.
    void SetBackgroundColor(std::uint32_t color);
    std::uint32_t BackgroundColor() const;

    // What the decoder shows on CC1 now, and whether any caption data came in.
    std::string Text() const;
    bool CaptionDataSeen() const;

    // The pictures' format (a caps event).
    void SetFormat(GstCaps* caps);
    // One picture: its captions go to the decoder; while on, the page is drawn onto it
    // (the buffer may be replaced by a writable copy).
    void Process(GstBuffer** buffer);
    // A flush: the stream jumps, shown captions go.
    void Reset();

private:
    using CompositionHandle = bmd::gst::MiniHandle<GstVideoOverlayComposition>;
    CompositionHandle Composition();  // with the mutex held

    mutable std::mutex mutex_;
    CCaptionDecoder decoder_;
    GstVideoInfo info_{};
    bool haveInfo_ = false;
    bool enabled_ = false;
    bool transparent_ = false;
    std::uint32_t color_ = 0;
    bool seen_ = false;
    // The picture last read (compared only, never used) and its caption data.
    const GstMemory* lastMemory_ = nullptr;
    std::vector<std::uint8_t> lastRaw_;
    // The composition last made, and what it was made from.
    CompositionHandle composition_;
    bool compositionEmpty_ = true;
    std::uint64_t madeAt_ = ~0ull;
    bool madeTransparent_ = false;
    std::uint32_t madeColor_ = 0;
    int madeWidth_ = 0, madeHeight_ = 0;
};

}  // namespace captions
