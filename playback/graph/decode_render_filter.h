#pragma once
// Generic rendering: a filter that decodes whatever the installed plugins can decode and
// gives every stream that appears a renderer of its kind (the first video stream the
// "Video Renderer", the first audio stream the "Default DirectSound Device"). Made with a
// URI it reads the file or stream itself (its outputs are its pins); made without, it has
// an input pin and decodes what it is given.

#include "playback/graph/graph_filter.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace bmd::graph_internal {

struct StreamCounts {
    int video_rendered = 0;
    int audio_rendered = 0;
    int video_missing = 0;  // video streams no decoder could handle
    int audio_missing = 0;
    int other_missing = 0;
};

class CDecodeRenderFilter final : public CGraphFilter {
public:
    CDecodeRenderFilter(QString name, bmd::gst::ElementHandle element);
    ~CDecodeRenderFilter() override;

    StreamCounts Streams() const;
    // Waits until the decoder has found every stream (or the time ran out).
    bool WaitForStreams(int timeout_ms);

private:
    static void OnPadAdded(GstElement*, GstPad* pad, gpointer self);
    static void OnNoMorePads(GstElement*, gpointer self);
    static void OnUnknownType(GstElement*, GstPad*, GstCaps* caps, gpointer self);
    void RenderStream(GstPad* pad);

    mutable std::mutex mutex_;
    std::condition_variable streams_known_cv_;
    bool streams_known_ = false;
    bool has_video_renderer_ = false;
    bool has_audio_renderer_ = false;
    StreamCounts counts_;
    gulong handlers_[4] = {};
};

// A new generic rendering filter: reading `uri`, or with an input pin when it is empty.
std::shared_ptr<CGraphFilter> MakeDecodeRenderFilter(const QString& uri);

}  // namespace bmd::graph_internal
