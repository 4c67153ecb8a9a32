#include "playback/captions/decoder_qos.h"

#include <gst/base/gstbasetransform.h>
#include <gst/video/gstvideodecoder.h>

#include "playback/graph/gst_handles.h"

namespace captions {
namespace {

using bmd::gst::ElementHandle;
using bmd::gst::PadHandle;

constexpr int kMaxSteps = 24;

// The sink pad that carries the element's picture: "video" (an overlay), else "sink",
// else its first sink pad.
PadHandle PictureInput(GstElement* element) {
    for (const char* name : {"video", "sink", "video_sink"})
        if (GstPad* pad = gst_element_get_static_pad(element, name))
            return PadHandle::Adopt(pad);
    PadHandle found;
    GstIterator* it = gst_element_iterate_sink_pads(element);
    GValue item = G_VALUE_INIT;
    if (gst_iterator_next(it, &item) == GST_ITERATOR_OK)
        found = PadHandle::Retain(GST_PAD(g_value_get_object(&item)));
    g_value_unset(&item);
    gst_iterator_free(it);
    return found;
}

// MPEG-2 video is cheap to decode, and the caption data read here travels in it;
// decoders of heavier formats keep dropping late pictures.
bool DecodesMpegVideo(GstElement* decoder) {
    PadHandle sink = PictureInput(decoder);
    if (!sink)
        return false;
    bmd::gst::CapsHandle accepted =
        bmd::gst::CapsHandle::Adopt(gst_pad_get_pad_template_caps(sink.get()));
    bmd::gst::CapsHandle mpeg2 =
        bmd::gst::CapsHandle::Adopt(gst_caps_from_string("video/mpeg, mpegversion=(int)2"));
    return accepted && gst_caps_can_intersect(accepted.get(), mpeg2.get());
}

}  // namespace

bool KeepEveryDecodedPicture(GstPad* input) {
    if (!input)
        return false;
    PadHandle pad = PadHandle::Adopt(gst_pad_get_peer(input));
    for (int step = 0; pad && step < kMaxSteps; ++step) {
        if (GST_IS_GHOST_PAD(pad.get())) {
            // The output of a bin: go inside to what it stands for.
            pad = PadHandle::Adopt(gst_ghost_pad_get_target(GST_GHOST_PAD(pad.get())));
            continue;
        }
        if (GST_IS_PROXY_PAD(pad.get())) {
            // The inside of a bin's input: go out to what feeds the bin.
            PadHandle ghost =
                PadHandle::Adopt(GST_PAD(gst_proxy_pad_get_internal(GST_PROXY_PAD(pad.get()))));
            if (!ghost)
                return false;
            pad = PadHandle::Adopt(gst_pad_get_peer(ghost.get()));
            continue;
        }
        ElementHandle element = ElementHandle::Adopt(gst_pad_get_parent_element(pad.get()));
        if (!element)
            return false;
        if (GST_IS_VIDEO_DECODER(element.get())) {
            if (!DecodesMpegVideo(element.get()))
                return false;
            g_object_set(element.get(), "qos", FALSE, nullptr);
            // The libav decoders also skip the pictures nothing refers to when the
            // renderer's quality reports say they are late, whatever "qos" says: the
            // reports stop at the decoder.
            if (PadHandle output =
                    PadHandle::Adopt(gst_element_get_static_pad(element.get(), "src"))) {
                gst_pad_add_probe(
                    output.get(), GST_PAD_PROBE_TYPE_EVENT_UPSTREAM,
                    [](GstPad*, GstPadProbeInfo* info, gpointer) {
                        return GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) == GST_EVENT_QOS
                                   ? GST_PAD_PROBE_DROP
                                   : GST_PAD_PROBE_OK;
                    },
                    nullptr, nullptr);
            }
            return true;
        }
        // A converter on the way drops late pictures too (quality of service), and the
        // captions with them.
        if (GST_IS_BASE_TRANSFORM(element.get()))
            gst_base_transform_set_qos_enabled(GST_BASE_TRANSFORM(element.get()), FALSE);
        PadHandle sink = PictureInput(element.get());
        pad = sink ? PadHandle::Adopt(gst_pad_get_peer(sink.get())) : PadHandle();
    }
    return false;
}

}  // namespace captions
