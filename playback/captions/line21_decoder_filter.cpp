/*
 * Wraps an identity element in a bin with the pads Input and Output, and handles captions from a
 * probe on that element. Make builds the bin and the constructor sets the probe; from then on
 * OnData passes caps, flushes and pictures to overlay_, which holds the caption state. The service
 * and background methods read and write settings of the same overlay_.
 */
#include "playback/captions/line21_decoder_filter.h"

#include "playback/captions/decoder_qos.h"
#include "playback/graph/filter_registry.h"

namespace captions {

std::shared_ptr<CLine21DecoderFilter> CLine21DecoderFilter::Make() {
    bmd::gst::ElementHandle bin = bmd::gst::ElementHandle::SinkFloating(gst_bin_new(nullptr));
    GstElement* stage = gst_element_factory_make("identity", nullptr);
    if (!bin || !stage) {
        // Not yet in a bin, the element has just a floating reference, which is sunk first and
        // then released.
        if (stage)
            gst_object_unref(gst_object_ref_sink(stage));
        return nullptr;
    }
    g_object_set(stage, "silent", TRUE, nullptr);
    // From here the bin owns stage, and the raw pointer is good as long as the bin holds it.
    gst_bin_add(GST_BIN(bin.get()), stage);
    auto ghost = [&](const char* target, const char* name) {
        bmd::gst::PadHandle inner =
            bmd::gst::PadHandle::Adopt(gst_element_get_static_pad(stage, target));
        GstPad* pad = gst_ghost_pad_new(name, inner.get());
        gst_pad_set_active(pad, TRUE);
        gst_element_add_pad(bin.get(), pad);
    };
    ghost("sink", "Input");
    ghost("src", "Output");
    return std::shared_ptr<CLine21DecoderFilter>(new CLine21DecoderFilter(std::move(bin), stage));
}

CLine21DecoderFilter::CLine21DecoderFilter(bmd::gst::ElementHandle bin, GstElement* stage)
    : CGraphFilter(QString::fromLatin1(kLine21DecoderFilterName), std::move(bin)) {
    stagePad_ = bmd::gst::PadHandle::Adopt(gst_element_get_static_pad(stage, "sink"));
    // The probe holds a plain pointer to this filter, so the destructor has to remove it before
    // overlay_ goes.
    probe_ = gst_pad_add_probe(stagePad_.get(),
                               static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER |
                                                            GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
                               &CLine21DecoderFilter::OnData, this, nullptr);
}

CLine21DecoderFilter::~CLine21DecoderFilter() {
    if (stagePad_ && probe_)
        gst_pad_remove_probe(stagePad_.get(), probe_);
}

GstPadProbeReturn CLine21DecoderFilter::OnData(GstPad*, GstPadProbeInfo* info, gpointer data) {
    auto* self = static_cast<CLine21DecoderFilter*>(data);
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM) {
        GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
        if (GST_EVENT_TYPE(event) == GST_EVENT_CAPS) {
            GstCaps* caps = nullptr;
            gst_event_parse_caps(event, &caps);
            self->overlay_.SetFormat(caps);
        } else if (GST_EVENT_TYPE(event) == GST_EVENT_FLUSH_STOP) {
            self->overlay_.Reset();
        }
        return GST_PAD_PROBE_OK;
    }
    GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    // Process gets the address of the pointer and can exchange the buffer, so the result is
    // written back for the elements downstream.
    self->overlay_.Process(&buffer);
    GST_PAD_PROBE_INFO_DATA(info) = buffer;
    return GST_PAD_PROBE_OK;
}

// The result of KeepEveryDecodedPicture is ignored, so the connection also succeeds when no MPEG-2
// decoder is found.
HRESULT CLine21DecoderFilter::OnPinConnected(const CGraphPin& own, const CGraphPin&) {
    // Every picture must reach the decoder here, or its captions are lost.
    if (own.Name() == QLatin1String("Input"))
        KeepEveryDecodedPicture(own.Pad());
    return S_OK;
}

HRESULT CLine21DecoderFilter::SetServiceState(bool on) {
    overlay_.SetEnabled(on);
    return S_OK;
}

HRESULT CLine21DecoderFilter::GetServiceState(bool* on) {
    if (!on)
        return E_POINTER;
    *on = overlay_.Enabled();
    return S_OK;
}

HRESULT CLine21DecoderFilter::GetDrawBackgroundMode(int32_t* mode) {
    if (!mode)
        return E_POINTER;
    *mode = overlay_.TransparentBackground() ? 1 : 0;
    return S_OK;
}

HRESULT CLine21DecoderFilter::SetDrawBackgroundMode(int32_t mode) {
    // Checked first, so a bad mode leaves the present one in place.
    if (mode != 0 && mode != 1)
        return E_INVALIDARG;
    overlay_.SetTransparentBackground(mode == 1);
    return S_OK;
}

HRESULT CLine21DecoderFilter::GetBackgroundColor(uint32_t* color) {
    if (!color)
        return E_POINTER;
    *color = overlay_.BackgroundColor();
    return S_OK;
}

HRESULT CLine21DecoderFilter::SetBackgroundColor(uint32_t color) {
    overlay_.SetBackgroundColor(color);
    return S_OK;
}

// Gives null for a null filter as well. The pointer does not own the filter, so the caller keeps
// the shared_ptr while using it.
ILine21Decoder* AsLine21Decoder(const std::shared_ptr<CGraphFilter>& filter) {
    return dynamic_cast<ILine21Decoder*>(filter.get());
}

// Registers a function, not a filter: no element is created here.
void RegisterLine21DecoderFilter() {
    CFilterRegistry::Instance().Register(QString::fromLatin1(kLine21DecoderFilterName),
                                         [] { return CLine21DecoderFilter::Make(); });
}

}  // namespace captions
