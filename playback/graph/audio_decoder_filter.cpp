// "BrenloDVD Audio Decoder": input "Input" (AC-3, MPEG audio, LPCM), output "Output"
// (decoded audio). The decoder inside is the best-ranked one installed for the stream.

#include "playback/graph/bin_helpers.h"
#include "playback/graph/builtin_filters.h"
#include "playback/graph/element_choice.h"
#include "playback/graph/filter_registry.h"
#include "playback/graph/graph_filter.h"

namespace bmd::graph_internal {

namespace {

// The input capsfilter is limited to these formats. The mpegversion=1 field keeps AAC out, which
// shares the audio/mpeg name under versions 2 and 4.
constexpr const char* kAcceptedCaps =
    "audio/x-ac3; audio/ac3; audio/x-private1-ac3; audio/mpeg, mpegversion=(int)1; "
    "audio/x-lpcm; audio/x-private1-lpcm";

// decodebin creates its source pad only once it has recognised the stream, so the step from
// decoder to converter cannot be linked at build time; OnPadAdded completes it.
class CAudioDecoder final : public CGraphFilter {
public:
    CAudioDecoder(bmd::gst::ElementHandle bin, bmd::gst::ElementHandle decode,
                  bmd::gst::ElementHandle convert)
        : CGraphFilter(QString::fromLatin1(kAudioDecoderFilterName), std::move(bin)),
          decode_(std::move(decode)),
          convert_(std::move(convert)) {
        handler_ = g_signal_connect(decode_.get(), "pad-added", G_CALLBACK(&OnPadAdded), this);
    }
    // The handler receives a bare `this`, so it has to be disconnected before the object goes;
    // decode_ is still held at this point.
    ~CAudioDecoder() override { g_signal_handler_disconnect(decode_.get(), handler_); }

    static void OnPadAdded(GstElement*, GstPad* pad, gpointer self) {
        auto* me = static_cast<CAudioDecoder*>(self);
        bmd::gst::PadHandle sink = StaticPad(me->convert_.get(), "sink");
        // Only the first decoded pad gets the converter; later ones stay unlinked.
        if (!gst_pad_is_linked(sink.get()))
            gst_pad_link(pad, sink.get());
    }

protected:
    // A stream of a kind no installed decoder takes is refused when it is connected.
    HRESULT OnPinConnected(const CGraphPin& own, const CGraphPin& peer) override {
        // Only the input depends on the installed decoders, so an output connection passes
        // unchecked.
        if (own.Direction() != PinDirection::kInput)
            return S_OK;
        bmd::gst::CapsHandle caps = peer.QueryCaps();
        return CanDecode(caps.get()) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }

private:
    bmd::gst::ElementHandle decode_;
    bmd::gst::ElementHandle convert_;
    gulong handler_ = 0;
};

}  // namespace

std::shared_ptr<CGraphFilter> MakeAudioDecoderFilter() {
    bmd::gst::ElementHandle bin = MakeBin();
    bmd::gst::ElementHandle filter = bmd::gst::MakeElement("capsfilter");
    bmd::gst::ElementHandle decode = bmd::gst::MakeElement("decodebin");
    bmd::gst::ElementHandle convert = bmd::gst::MakeElement("audioconvert");
    if (!bin || !filter || !decode || !convert)
        return nullptr;
    bmd::gst::CapsHandle accepted =
        bmd::gst::CapsHandle::Adopt(gst_caps_from_string(kAcceptedCaps));
    bmd::gst::CapsHandle raw = bmd::gst::CapsHandle::Adopt(gst_caps_from_string("audio/x-raw"));
    g_object_set(filter.get(), "caps", accepted.get(), nullptr);
    // decodebin keeps adding decoders until the stream matches these caps, so it exposes raw
    // audio.
    g_object_set(decode.get(), "caps", raw.get(), nullptr);
    // The converter is added in a chain of its own, because decodebin has no source pad to link
    // yet.
    if (!AddAndLink(bin.get(), {filter.get(), decode.get()}) ||
        !AddAndLink(bin.get(), {convert.get()}))
        return nullptr;
    AddGhostPad(bin.get(), "Input", StaticPad(filter.get(), "sink").get());
    // Targets the converter's fixed pad, so the output exists before any stream has been decoded.
    AddGhostPad(bin.get(), "Output", StaticPad(convert.get(), "src").get());
    return std::make_shared<CAudioDecoder>(std::move(bin), std::move(decode), std::move(convert));
}

}  // namespace bmd::graph_internal
