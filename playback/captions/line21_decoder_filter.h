#pragma once
// The "Line21 Decoder" filter: input "Input" and output "Output", both decoded video. It
// reads the closed captions that travel on the pictures (GstVideoCaptionMeta), decodes
// them and, while its service is on, draws them onto the pictures. The player reaches it
// as ILine21Decoder: through the DVD graph builder on a disc, by its name in the graph of
// a file. Taking it out of the graph takes the captions away.

#include <memory>
#include <string>

#include "playback/captions/caption_overlay.h"
#include "playback/control_unit/line21_decoder.h"
#include "playback/graph/graph_filter.h"

namespace captions {

inline constexpr const char* kLine21DecoderFilterName = "Line21 Decoder";

class CLine21DecoderFilter final : public CGraphFilter, public ILine21Decoder {
public:
    // Null when the elements it needs are missing.
    static std::shared_ptr<CLine21DecoderFilter> Make();
    ~CLine21DecoderFilter() override;

    // ---- ILine21Decoder ----
    HRESULT SetServiceState(bool on) override;
    HRESULT GetServiceState(bool* on) override;
    HRESULT GetDrawBackgroundMode(int32_t* mode) override;
    HRESULT GetBackgroundColor(uint32_t* color) override;
    // 0 opaque, 1 transparent; E_INVALIDARG for anything else.
    HRESULT SetDrawBackgroundMode(int32_t mode);
    // 0x00BBGGRR.
    HRESULT SetBackgroundColor(uint32_t color);

    // The text on the caption page now (CC1), and whether caption data came through.
    std::string CaptionText() const { return overlay_.Text(); }
    bool CaptionDataSeen() const { return overlay_.CaptionDataSeen(); }

protected:
    HRESULT OnPinConnected(const CGraphPin& own, const CGraphPin& peer) override;

private:
    CLine21DecoderFilter(bmd::gst::ElementHandle bin, GstElement* stage);
    static GstPadProbeReturn OnData(GstPad* pad, GstPadProbeInfo* info, gpointer self);

    CCaptionOverlay overlay_;
    bmd::gst::PadHandle stagePad_;
    gulong probe_ = 0;
};

// The filter as the graph knows it from another filter (null when it is no Line 21
// decoder).
ILine21Decoder* AsLine21Decoder(const std::shared_ptr<CGraphFilter>& filter);

// Registers "Line21 Decoder" with the filter registry (again is harmless).
void RegisterLine21DecoderFilter();

}  // namespace captions
