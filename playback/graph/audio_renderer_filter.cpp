// "Default DirectSound Device": input "Audio Input pin (rendered)". Plays through the
// desktop's sound server; where none answers it still consumes the audio in real time
// without sound, so positions and the end of the stream behave the same.

#include "playback/graph/basic_audio.h"
#include "playback/graph/bin_helpers.h"
#include "playback/graph/builtin_filters.h"
#include "playback/graph/filter_registry.h"
#include "playback/graph/graph_filter.h"

#include <cmath>
#include <mutex>

namespace bmd::graph_internal {

namespace {

// The sound server's sink when a server answers, else a silent sink paced by the clock.
bmd::gst::ElementHandle MakeAudioSink() {
    if (bmd::gst::ElementHandle pulse = bmd::gst::MakeElement("pulsesink")) {
        if (gst_element_set_state(pulse.get(), GST_STATE_READY) == GST_STATE_CHANGE_SUCCESS) {
            gst_element_set_state(pulse.get(), GST_STATE_NULL);
            // The stream's own clock is not the graph's: asked for the time while a
            // corked stream starts again after a flush (Stop is a seek to the start
            // while paused), the server can answer with a time far ahead, and the clock
            // never runs backwards to undo it, so every sink would wait on it forever.
            // The graph runs on the system clock, and the sink does not measure its
            // stream against it either (that measuring reads the same time): it plays
            // each buffer at its place and starts over where the two part too far.
            g_object_set(pulse.get(), "provide-clock", FALSE, nullptr);
            gst_util_set_object_arg(G_OBJECT(pulse.get()), "slave-method", "none");
            return pulse;
        }
        gst_element_set_state(pulse.get(), GST_STATE_NULL);
    }
    bmd::gst::ElementHandle silent = bmd::gst::MakeElement("fakesink");
    if (silent)
        g_object_set(silent.get(), "sync", TRUE, "enable-last-sample", FALSE, nullptr);
    return silent;
}

class CAudioRenderer final : public CGraphFilter, public CBasicAudio {
public:
    CAudioRenderer(bmd::gst::ElementHandle bin, bmd::gst::ElementHandle volume)
        : CGraphFilter(QString::fromLatin1(kAudioRendererFilterName), std::move(bin)),
          volume_(std::move(volume)) {}

    HRESULT put_Volume(int32_t volume) override {
        if (volume < -10000 || volume > 0)
            return E_INVALIDARG;
        // Hundredths of a decibel to amplitude; the bottom of the range is silence.
        const double amplitude = volume <= -10000 ? 0.0 : std::pow(10.0, volume / 2000.0);
        g_object_set(volume_.get(), "volume", amplitude, nullptr);
        std::lock_guard lock(mutex_);
        volume_value_ = volume;
        return S_OK;
    }
    HRESULT get_Volume(int32_t* volume) override {
        if (!volume)
            return E_POINTER;
        std::lock_guard lock(mutex_);
        *volume = volume_value_;
        return S_OK;
    }

private:
    bmd::gst::ElementHandle volume_;
    std::mutex mutex_;
    int32_t volume_value_ = 0;
};

}  // namespace

std::shared_ptr<CGraphFilter> MakeAudioRendererFilter() {
    bmd::gst::ElementHandle bin = MakeBin();
    bmd::gst::ElementHandle convert = bmd::gst::MakeElement("audioconvert");
    bmd::gst::ElementHandle resample = bmd::gst::MakeElement("audioresample");
    bmd::gst::ElementHandle volume = bmd::gst::MakeElement("volume");
    bmd::gst::ElementHandle sink = MakeAudioSink();
    if (!bin || !convert || !resample || !volume || !sink ||
        !AddAndLink(bin.get(), {convert.get(), resample.get(), volume.get(), sink.get()}))
        return nullptr;
    AddGhostPad(bin.get(), "Audio Input pin (rendered)", StaticPad(convert.get(), "sink").get());
    return std::make_shared<CAudioRenderer>(std::move(bin), std::move(volume));
}

}  // namespace bmd::graph_internal
