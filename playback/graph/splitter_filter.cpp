// "BrenloDVD Splitter": input "Input" (an MPEG program stream, a VOB file or an MPEG-1
// system stream); outputs "Video", "SubPicture" and "Audio". When the input is connected
// the splitter reads the start of the file it is fed and makes one output for each kind
// of stream the file has (the first stream of each kind), so the outputs exist before
// anything plays.

#include "playback/graph/bin_helpers.h"
#include "playback/graph/builtin_filters.h"
#include "playback/graph/filter_registry.h"
#include "playback/graph/graph_filter.h"
#include "playback/graph/mpeg_demux_timeline.h"
#include "playback/graph/mpeg_stream_probe.h"

#include <mutex>
#include <string>
#include <vector>

namespace bmd::graph_internal {

namespace {

// The file behind an upstream pin, from the URI the source answers with.
QString SourceFile(const CGraphPin& peer) {
    bmd::gst::QueryHandle query = bmd::gst::QueryHandle::Adopt(gst_query_new_uri());
    if (!gst_pad_query(peer.Pad(), query.get()))
        return {};
    gchar* uri = nullptr;
    gst_query_parse_uri(query.get(), &uri);
    bmd::gst::StringHandle owned = bmd::gst::StringHandle::Adopt(uri);
    if (!uri)
        return {};
    bmd::gst::StringHandle file =
        bmd::gst::StringHandle::Adopt(g_filename_from_uri(uri, nullptr, nullptr));
    return file ? QString::fromUtf8(file.get()) : QString();
}

std::string DemuxPadName(const char* kind, int id) {
    char name[32];
    g_snprintf(name, sizeof name, "%s_%02x", kind, id);
    return name;
}

class CSplitter final : public CGraphFilter {
public:
    CSplitter(bmd::gst::ElementHandle bin, bmd::gst::ElementHandle demux)
        : CGraphFilter(QString::fromLatin1(kSplitterFilterName), std::move(bin)),
          demux_(std::move(demux)) {
        handler_ = g_signal_connect(demux_.get(), "pad-added", G_CALLBACK(&OnPadAdded), this);
    }
    ~CSplitter() override { g_signal_handler_disconnect(demux_.get(), handler_); }

protected:
    HRESULT OnPinConnected(const CGraphPin& own, const CGraphPin& peer) override {
        if (own.Direction() != PinDirection::kInput)
            return S_OK;
        const QString file = SourceFile(peer);
        const std::optional<MpegStreams> streams =
            file.isEmpty() ? std::nullopt : ProbeMpegProgramStreamFile(file);
        if (!streams || (streams->video_id < 0 && streams->audio_id < 0))
            return VFW_E_TYPE_NOT_ACCEPTED;
        std::lock_guard lock(mutex_);
        if (streams->video_id >= 0)
            AddOutput("Video", DemuxPadName("video", streams->video_id),
                      "video/mpeg, mpegversion=(int){1,2}, systemstream=(boolean)false");
        if (streams->subpicture_id >= 0)
            AddOutput("SubPicture", DemuxPadName("subpicture", streams->subpicture_id),
                      "subpicture/x-dvd");
        if (streams->audio_id >= 0)
            AddOutput("Audio", DemuxPadName("audio", streams->audio_id),
                      AudioCaps(streams->audio_kind));
        return S_OK;
    }

    void OnPinDisconnected(const CGraphPin& own) override {
        if (own.Direction() != PinDirection::kInput)
            return;
        std::lock_guard lock(mutex_);
        for (const Output& out : outputs_) {
            gst_element_remove_pad(Element(), out.pad.get());
            for (GstElement* e : {out.queue.get(), out.kind.get()}) {
                gst_element_set_state(e, GST_STATE_NULL);
                gst_bin_remove(GST_BIN(Element()), e);
            }
        }
        outputs_.clear();
    }

private:
    static const char* AudioCaps(AudioKind kind) {
        switch (kind) {
            case AudioKind::kAc3:
                return "audio/x-private1-ac3";
            case AudioKind::kLpcm:
                return "audio/x-private1-lpcm";
            default:
                return "audio/mpeg, mpegversion=(int)1";
        }
    }

    // Each output is fed through a queue of its own, so that one stream waiting for its
    // time on screen never holds up the others, and says what kind of stream it carries,
    // so that what is connected to it can tell whether it takes it.
    struct Output {
        bmd::gst::PadHandle pad;
        bmd::gst::ElementHandle queue;
        bmd::gst::ElementHandle kind;
        std::string demux_pad;
    };

    void AddOutput(const char* name, std::string demux_pad, const char* caps) {
        bmd::gst::ElementHandle queue = bmd::gst::MakeElement("queue");
        bmd::gst::ElementHandle kind = bmd::gst::MakeElement("capsfilter");
        if (!queue || !kind)
            return;
        g_object_set(queue.get(), "max-size-buffers", 0u, "max-size-bytes", 0u, "max-size-time",
                     guint64(2 * GST_SECOND), nullptr);
        bmd::gst::CapsHandle kind_caps = bmd::gst::CapsHandle::Adopt(gst_caps_from_string(caps));
        g_object_set(kind.get(), "caps", kind_caps.get(), nullptr);
        if (!AddAndLink(Element(), {queue.get(), kind.get()}))
            return;
        if (GstPad* pad = AddGhostPad(Element(), name, StaticPad(kind.get(), "src").get()))
            outputs_.push_back({bmd::gst::PadHandle::Retain(pad), std::move(queue), std::move(kind),
                                std::move(demux_pad)});
    }

    // The demuxer found a stream: the output that waits for it now carries it.
    static void OnPadAdded(GstElement*, GstPad* pad, gpointer self) {
        auto* me = static_cast<CSplitter*>(self);
        bmd::gst::StringHandle name = bmd::gst::StringHandle::Adopt(gst_pad_get_name(pad));
        std::lock_guard lock(me->mutex_);
        for (const Output& out : me->outputs_) {
            // An output nobody connected delivers nothing: its stream is left unread.
            if (out.demux_pad != name.get() || !gst_pad_is_linked(out.pad.get()))
                continue;
            bmd::gst::PadHandle sink = StaticPad(out.queue.get(), "sink");
            if (!gst_pad_is_linked(sink.get()))
                gst_pad_link(pad, sink.get());
        }
    }

    bmd::gst::ElementHandle demux_;
    gulong handler_ = 0;
    std::mutex mutex_;
    std::vector<Output> outputs_;
};

}  // namespace

std::shared_ptr<CGraphFilter> MakeSplitterFilter() {
    bmd::gst::ElementHandle bin = MakeBin();
    bmd::gst::ElementHandle demux = bmd::gst::MakeElement("mpegpsdemux");
    if (!bin || !demux || !AddAndLink(bin.get(), {demux.get()}))
        return nullptr;
    FixDemuxerTimeline(demux.get());
    AddGhostPad(bin.get(), "Input", StaticPad(demux.get(), "sink").get());
    return std::make_shared<CSplitter>(std::move(bin), std::move(demux));
}

}  // namespace bmd::graph_internal
