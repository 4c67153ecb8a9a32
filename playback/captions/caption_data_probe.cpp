#include "playback/captions/caption_data_probe.h"

#include <gst/video/video.h>

#include "playback/captions/cc_user_data.h"

namespace captions {
namespace {

struct ProbeState {
    CCaptionDataCollector collector;
    std::uint8_t pictures = 0;
};

GstPadProbeReturn OnData(GstPad*, GstPadProbeInfo* info, gpointer data) {
    auto* state = static_cast<ProbeState*>(data);
    CCaptionDataCollector* collector = &state->collector;
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM) {
        if (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) == GST_EVENT_FLUSH_STOP)
            collector->Reset();
        return GST_PAD_PROBE_OK;
    }
    GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    if (!buffer)
        return GST_PAD_PROBE_OK;
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ))
        return GST_PAD_PROBE_OK;
    const std::optional<PicturePairs> pairs = collector->OnPicture({map.data, map.size});
    gst_buffer_unmap(buffer, &map);
    // A/53 data the parser already put on the picture is not given twice.
    if (!pairs || gst_buffer_get_meta(buffer, GST_VIDEO_CAPTION_META_API_TYPE))
        return GST_PAD_PROBE_OK;
    // A picture of a captioned GOP always gets its meta, one with only its number when it
    // carries nothing: the decoder then adds no caption meta of its own, which would
    // hold the whole GOP's pairs on one picture.
    std::vector<std::uint8_t> bytes = ToCea708Raw(*pairs);
    AppendPictureTag(&bytes, state->pictures++);
    buffer = gst_buffer_make_writable(buffer);
    gst_buffer_add_video_caption_meta(buffer, GST_VIDEO_CAPTION_TYPE_CEA708_RAW, bytes.data(),
                                      bytes.size());
    GST_PAD_PROBE_INFO_DATA(info) = buffer;
    return GST_PAD_PROBE_OK;
}

}  // namespace

void AttachCaptionDataProbe(GstPad* pad) {
    if (!pad)
        return;
    gst_pad_add_probe(pad,
                      static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER |
                                                   GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
                      &OnData, new ProbeState(),
                      [](gpointer data) { delete static_cast<ProbeState*>(data); });
}

}  // namespace captions
