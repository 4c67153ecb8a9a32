// "BrenloDVD VidSub Decoder": inputs "Video" (MPEG-1/2 video) and "SubPicture" (DVD
// subpictures), output "Output": the decoded pictures with the subpictures composited.

#include "playback/graph/bin_helpers.h"
#include "playback/graph/builtin_filters.h"
#include "playback/graph/element_choice.h"
#include "playback/graph/filter_registry.h"
#include "playback/graph/graph_filter.h"

namespace bmd::graph_internal {

namespace {

// Only elementary video passes here: systemstream=false keeps out a multiplexed stream, which the
// parser behind this filter does not split.
constexpr const char* kVideoCaps =
    "video/mpeg, mpegversion=(int)[1,2], systemstream=(boolean)false";

class CVidSubDecoder final : public CGraphFilter {
public:
    explicit CVidSubDecoder(bmd::gst::ElementHandle bin)
        : CGraphFilter(QString::fromLatin1(kVidSubDecoderFilterName), std::move(bin)) {}
};

}  // namespace

std::shared_ptr<CGraphFilter> MakeVidSubDecoderFilter() {
    bmd::gst::ElementHandle bin = MakeBin();
    bmd::gst::ElementHandle filter = bmd::gst::MakeElement("capsfilter");
    bmd::gst::ElementHandle parse = bmd::gst::MakeElement("mpegvideoparse");
    // The search caps name MPEG-2 alone and ask for parsed input, which the mpegvideoparse element
    // ahead of the decoder supplies.
    bmd::gst::ElementHandle decode = MakeBestElement(
        GST_ELEMENT_FACTORY_TYPE_DECODER,
        "video/mpeg, mpegversion=(int)2, systemstream=(boolean)false, parsed=(boolean)true");
    bmd::gst::ElementHandle spu = bmd::gst::MakeElement("dvdspu");
    // One missing element is enough to give up; the handles already made release theirs on return.
    if (!bin || !filter || !parse || !decode || !spu)
        return nullptr;
    bmd::gst::CapsHandle caps = bmd::gst::CapsHandle::Adopt(gst_caps_from_string(kVideoCaps));
    g_object_set(filter.get(), "caps", caps.get(), nullptr);
    // The subpicture element is added without a link because it has two inputs, so the decoder
    // must be linked to its "video" pad by name.
    if (!AddAndLink(bin.get(), {filter.get(), parse.get(), decode.get()}) ||
        !AddAndLink(bin.get(), {spu.get()}))
        return nullptr;
    if (!gst_element_link_pads(decode.get(), nullptr, spu.get(), "video"))
        return nullptr;
    // These names are the ones FindPin is asked for: the VideoCD builder connects "Video" and
    // "Output" and leaves "SubPicture" unconnected.
    AddGhostPad(bin.get(), "Video", StaticPad(filter.get(), "sink").get());
    AddGhostPad(bin.get(), "SubPicture", StaticPad(spu.get(), "subpicture").get());
    AddGhostPad(bin.get(), "Output", StaticPad(spu.get(), "src").get());
    return std::make_shared<CVidSubDecoder>(std::move(bin));
}

}  // namespace bmd::graph_internal
