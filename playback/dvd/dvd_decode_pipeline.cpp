#include "playback/dvd/dvd_decode_pipeline.h"

#include <gst/app/gstappsrc.h>
#include <gst/video/video.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#include "playback/captions/caption_data_probe.h"

namespace dvd {
namespace {

// The source holds at most this much before the reader waits.
constexpr guint64 kSourceLimitBytes = 4 * 1024 * 1024;

// Returns null when the factory is not installed. A new element has a floating reference, which
// the bin takes over when the element is added.
GstElement* Make(const char* factory, const char* name = nullptr) {
    return gst_element_factory_make(factory, name);
}

// Reads the hexadecimal number after the prefix: "audio_80" with "audio_" gives 128. A different
// prefix or a character that is not part of the number gives -1, so callers can try one kind of
// stream after another.
int HexStreamId(std::string_view padName, std::string_view prefix) {
    if (padName.substr(0, prefix.size()) != prefix)
        return -1;
    const std::string id(padName.substr(prefix.size()));
    char* end = nullptr;
    const long value = std::strtol(id.c_str(), &end, 16);
    return end && *end == 0 ? static_cast<int>(value) : -1;
}

// The decoder for a compressed audio stream's caps, with the parser it needs.
struct AudioDecoderChoice {
    // Stays null unless the stream is MPEG audio; AddAudioBranch() then links the queue straight
    // to the decoder. A null decoder means that the stream cannot be played.
    GstElement* parser = nullptr;
    GstElement* decoder = nullptr;
};

// A list of plugin features with a reference to each (the factory lists).
struct FeatureListFree {
    void operator()(GList* list) const { gst_plugin_feature_list_free(list); }
};
using FeatureList = std::unique_ptr<GList, FeatureListFree>;

AudioDecoderChoice ChooseAudioDecoder(GstCaps* caps) {
    AudioDecoderChoice choice;
    const gchar* name = gst_structure_get_name(gst_caps_get_structure(caps, 0));
    // MPEG audio from the demultiplexer does not say its layer; the parser finds it,
    // and a decoder of every layer follows.
    if (g_str_equal(name, "audio/mpeg")) {
        choice.decoder = Make("mpg123audiodec");
        if (!choice.decoder)
            choice.decoder = Make("avdec_mp2float");
        if (choice.decoder)
            choice.parser = Make("mpegaudioparse");
        return choice;
    }
    const FeatureList all(gst_element_factory_list_get_elements(
        static_cast<GstElementFactoryListType>(GST_ELEMENT_FACTORY_TYPE_DECODER |
                                               GST_ELEMENT_FACTORY_TYPE_MEDIA_AUDIO),
        GST_RANK_MARGINAL));
    FeatureList fitting(gst_element_factory_list_filter(all.get(), caps, GST_PAD_SINK, FALSE));
    fitting.reset(g_list_sort(fitting.release(), gst_plugin_feature_rank_compare_func));
    if (fitting)
        choice.decoder =
            gst_element_factory_create(GST_ELEMENT_FACTORY(fitting.get()->data), nullptr);
    return choice;
}

// Whether the subpicture overlay takes the event on its subpicture input for itself. It
// passes every other one on to its video output, which means waiting for the video's
// streaming thread: a thread that is held in the sink until the graph has prerolled,
// which in turn waits for sound from the demultiplexer, whose thread would then wait
// here (a stall after a jump while the graph prerolls again). Those events (later stream
// starts, tags, the navigator's marks) mean nothing to the picture and go no further.
bool OverlayUsesOnItsSubpicturePad(GstEvent* event) {
    switch (GST_EVENT_TYPE(event)) {
        case GST_EVENT_CAPS:
        case GST_EVENT_SEGMENT:
        case GST_EVENT_GAP:
        case GST_EVENT_FLUSH_START:
        case GST_EVENT_FLUSH_STOP:
        case GST_EVENT_EOS:
            return true;
        case GST_EVENT_CUSTOM_DOWNSTREAM:
        case GST_EVENT_CUSTOM_DOWNSTREAM_STICKY:
        case GST_EVENT_CUSTOM_DOWNSTREAM_OOB: {
            const GstStructure* s = gst_event_get_structure(event);
            return s && g_str_has_prefix(gst_structure_get_name(s), "application/x-gst-dvd");
        }
        default:
            return false;
    }
}

// Whether a demultiplexed video packet begins with an MPEG video sequence header.
bool StartsWithSequenceHeader(GstBuffer* buffer) {
    static constexpr guint8 kSequenceHeader[] = {0x00, 0x00, 0x01, 0xB3};
    guint8 start[sizeof kSequenceHeader] = {};
    return gst_buffer_extract(buffer, 0, start, sizeof start) == sizeof start &&
           std::memcmp(start, kSequenceHeader, sizeof start) == 0;
}

// Whether the caps on a video pad give a frame rate.
bool HasFrameRate(GstPad* pad) {
    const bmd::gst::CapsHandle caps = bmd::gst::CapsHandle::Adopt(gst_pad_get_current_caps(pad));
    GstVideoInfo info;
    return caps && gst_video_info_from_caps(&info, caps.get()) && info.fps_n > 0 && info.fps_d > 0;
}

}  // namespace

// A bin passed to Build() belongs to the graph, which controls its state. An own pipeline has to
// be brought to NULL before its last reference goes, and this also ends the streaming threads
// whose callbacks use this object.
CDvdDecodePipeline::~CDvdDecodePipeline() {
    if (bin_ && ownsBin_)
        gst_element_set_state(bin_.get(), GST_STATE_NULL);
}

bool CDvdDecodePipeline::Build(GstElement* bin, GstElement* videoSink, GstElement* audioSink,
                               std::string* error) {
    if (bin) {
        bin_ = bmd::gst::ElementHandle::Retain(bin);
    } else {
        bin_ = bmd::gst::ElementHandle::SinkFloating(gst_pipeline_new("BmdDvdGraph"));
        ownsBin_ = true;
    }
    source_ = Make("appsrc", "dvdsource");
    demux_ = Make("mpegpsdemux", "dvddemux");
    videoQueue_ = Make("queue", "videoqueue");
    GstElement* parser = Make("mpegvideoparse", "videoparse");
    GstElement* decoder = Make("avdec_mpeg2video", "videodecoder");
    if (!decoder)
        decoder = Make("mpeg2dec", "videodecoder");
    overlay_ = Make("dvdspu", "subpictureoverlay");
    GstElement* convert = Make("videoconvert", "videoconvert");
    subpictureSelector_ = Make("input-selector", "subpictureselector");
    audioSelector_ = Make("input-selector", "audioselector");
    GstElement* audioConvert = Make("audioconvert", "audioconvert");
    GstElement* audioResample = Make("audioresample", "audioresample");
    // Inside a bin of the graph the outputs are the bin's pads "Video" and "Audio",
    // which the graph connects to its renderers; a pipeline of its own gets sinks.
    const bool outputsArePads = bin && !videoSink && !audioSink;
    GstElement* volume = outputsArePads ? Make("identity", "audioout") : Make("volume", "volume");
    if (!outputsArePads) {
        if (!videoSink)
            videoSink = Make("autovideosink", "videosink");
        if (!audioSink)
            audioSink = Make("autoaudiosink", "audiosink");
    } else {
        videoSink = Make("identity", "videoout");
        audioSink = Make("identity", "audioend");
    }

    GstElement* all[] = {source_,       demux_,  videoQueue_,         parser,         decoder,
                         overlay_,      convert, subpictureSelector_, audioSelector_, audioConvert,
                         audioResample, volume,  videoSink,           audioSink};
    for (GstElement* element : all) {
        if (!element) {
            *error = "a GStreamer element of the DVD pipeline is missing";
            for (GstElement* e : all) bmd::gst::ElementHandle::SinkFloating(e).reset();
            return false;
        }
    }
    for (GstElement* element : all) gst_bin_add(GST_BIN(bin_.get()), element);

    const auto caps = bmd::gst::CapsHandle::Adopt(gst_caps_new_simple(
        "video/mpeg", "mpegversion", G_TYPE_INT, 2, "systemstream", G_TYPE_BOOLEAN, TRUE, nullptr));
    g_object_set(source_, "caps", caps.get(), "format", GST_FORMAT_TIME, "is-live", FALSE, "block",
                 FALSE, "max-bytes", kSourceLimitBytes * 2, nullptr);
    g_object_set(videoQueue_, "max-size-buffers", 0, "max-size-bytes", 0, "max-size-time",
                 static_cast<guint64>(2 * GST_SECOND), nullptr);
    g_object_set(subpictureSelector_, "sync-streams", FALSE, nullptr);
    g_object_set(audioSelector_, "sync-streams", FALSE, nullptr);
    // The audio sink never holds up the start: menus often have no sound at all.
    if (!outputsArePads)
        g_object_set(audioSink, "async", FALSE, nullptr);

    const bool linked = gst_element_link(source_, demux_) &&
                        gst_element_link_many(videoQueue_, parser, decoder, nullptr) &&
                        gst_element_link_pads(decoder, "src", overlay_, "video") &&
                        gst_element_link_pads(subpictureSelector_, "src", overlay_, "subpicture") &&
                        gst_element_link_many(overlay_, convert, videoSink, nullptr) &&
                        gst_element_link_many(audioSelector_, audioConvert, audioResample, volume,
                                              audioSink, nullptr);
    if (!linked) {
        *error = "the DVD pipeline cannot be linked";
        return false;
    }
    if (outputsArePads) {
        auto ghost = [this](GstElement* element, const char* name) {
            const auto target =
                bmd::gst::PadHandle::Adopt(gst_element_get_static_pad(element, "src"));
            GstPad* pad = gst_ghost_pad_new(name, target.get());
            gst_pad_set_active(pad, TRUE);
            gst_element_add_pad(bin_.get(), pad);
        };
        ghost(videoSink, "Video");
        ghost(audioSink, "Audio");
    }
    {
        const auto videoOut =
            bmd::gst::PadHandle::Adopt(gst_element_get_static_pad(convert, "src"));
        const auto soundOut = bmd::gst::PadHandle::Adopt(gst_element_get_static_pad(volume, "src"));
        rate_.Attach(videoOut.get(), soundOut.get());
    }
    // Closed captions in the video's user data ride on the pictures to the screen.
    bmd::gst::PadHandle decoderInput =
        bmd::gst::PadHandle::Adopt(gst_element_get_static_pad(decoder, "sink"));
    captions::AttachCaptionDataProbe(decoderInput.get());
    g_signal_connect(demux_, "pad-added", G_CALLBACK(&CDvdDecodePipeline::OnPadAdded), this);
    // The demultiplexer gaps a stream whose packets carry no time stamp for a while,
    // which on a DVD happens to video (only a unit's first pictures are stamped). Such a
    // gap would overtake the pictures still inside the decoder, and the overlay would
    // fill it with the last picture and drop those that follow as late (with their
    // captions): video is never sparse here, and no gap goes in.
    const auto videoInput =
        bmd::gst::PadHandle::Adopt(gst_element_get_static_pad(videoQueue_, "sink"));
    gst_pad_add_probe(
        videoInput.get(), GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM,
        [](GstPad*, GstPadProbeInfo* info, gpointer) {
            return GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) == GST_EVENT_GAP
                       ? GST_PAD_PROBE_DROP
                       : GST_PAD_PROBE_OK;
        },
        nullptr, nullptr);
    const auto videoPad = bmd::gst::PadHandle::Adopt(gst_element_get_static_pad(overlay_, "video"));
    gst_pad_add_probe(videoPad.get(), GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM,
                      &CDvdDecodePipeline::OnVideoMark, this, nullptr);
    const auto subpicturePad =
        bmd::gst::PadHandle::Adopt(gst_element_get_static_pad(overlay_, "subpicture"));
    gst_pad_add_probe(subpicturePad.get(),
                      static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER |
                                                   GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
                      &CDvdDecodePipeline::OnSubpictureData, this, nullptr);
    return true;
}

void CDvdDecodePipeline::OnPadAdded(GstElement*, GstPad* pad, gpointer self) {
    static_cast<CDvdDecodePipeline*>(self)->AddStream(pad);
}

void CDvdDecodePipeline::AddStream(GstPad* pad) {
    {
        std::lock_guard lock(mutex_);
        demuxPads_.push_back(bmd::gst::PadHandle::Retain(pad));
    }
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, &CDvdDecodePipeline::OnDemuxedData, this,
                      nullptr);
    const auto rawName = bmd::gst::StringHandle::Adopt(gst_pad_get_name(pad));
    const std::string name(rawName ? rawName.get() : "");
    if (name.rfind("video_", 0) == 0) {
        const auto sink =
            bmd::gst::PadHandle::Adopt(gst_element_get_static_pad(videoQueue_, "sink"));
        if (gst_pad_is_linked(sink.get()) || gst_pad_link(pad, sink.get()) != GST_PAD_LINK_OK)
            Discard(pad);
        return;
    }
    const int audioId = HexStreamId(name, "audio_");
    if (audioId >= 0) {
        if (!AddAudioBranch(pad, audioId))
            Discard(pad);
        return;
    }
    const int subId = HexStreamId(name, "subpicture_");
    if (subId >= 0x20 && subId <= 0x3F) {
        AddSubpictureBranch(pad, subId - 0x20);
        return;
    }
    Discard(pad);
}

bool CDvdDecodePipeline::AddAudioBranch(GstPad* pad, int streamId) {
    {
        std::lock_guard lock(mutex_);
        if (audioPads_.count(streamId))
            return false;
    }
    auto caps = bmd::gst::CapsHandle::Adopt(gst_pad_get_current_caps(pad));
    if (!caps)
        caps = bmd::gst::CapsHandle::Adopt(gst_pad_query_caps(pad, nullptr));
    AudioDecoderChoice choice = ChooseAudioDecoder(caps.get());
    if (!choice.decoder) {
        std::lock_guard lock(mutex_);
        failed_ |= 2;
        return false;
    }
    GstElement* queue = Make("queue");
    GstElement* convert = Make("audioconvert");
    GstElement* resample = Make("audioresample");
    GstElement* capsfilter = Make("capsfilter");
    // Every stream reaches the sound server at one rate, with its own channels: a 5.1
    // stream is mixed down only where the server's sink has fewer channels.
    const auto fixed = bmd::gst::CapsHandle::Adopt(
        gst_caps_new_simple("audio/x-raw", "rate", G_TYPE_INT, 48000, nullptr));
    g_object_set(capsfilter, "caps", fixed.get(), nullptr);
    g_object_set(queue, "max-size-buffers", 0, "max-size-bytes", 0, "max-size-time",
                 static_cast<guint64>(2 * GST_SECOND), nullptr);
    GstBin* bin = GST_BIN(bin_.get());
    gst_bin_add_many(bin, queue, choice.decoder, convert, resample, capsfilter, nullptr);
    if (choice.parser)
        gst_bin_add(bin, choice.parser);
    bool ok = choice.parser ? gst_element_link_many(queue, choice.parser, choice.decoder, nullptr)
                            : gst_element_link(queue, choice.decoder);
    ok = ok && gst_element_link_many(choice.decoder, convert, resample, capsfilter, nullptr);
    // The selector keeps its pad; the handle holds the reference the request gave.
    const auto selectorPad =
        bmd::gst::PadHandle::Adopt(gst_element_request_pad_simple(audioSelector_, "sink_%u"));
    gst_pad_add_probe(selectorPad.get(), GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM,
                      &CDvdDecodePipeline::OnSelectorEvent, this, nullptr);
    const auto filterSrc =
        bmd::gst::PadHandle::Adopt(gst_element_get_static_pad(capsfilter, "src"));
    ok = ok && gst_pad_link(filterSrc.get(), selectorPad.get()) == GST_PAD_LINK_OK;
    GstElement* chain[] = {queue, choice.parser, choice.decoder, convert, resample, capsfilter};
    for (GstElement* element : chain)
        if (element)
            gst_element_sync_state_with_parent(element);
    const auto queueSink = bmd::gst::PadHandle::Adopt(gst_element_get_static_pad(queue, "sink"));
    ok = ok && gst_pad_link(pad, queueSink.get()) == GST_PAD_LINK_OK;
    {
        std::lock_guard lock(mutex_);
        audioPads_[streamId] = selectorPad.get();
        audioQueues_[streamId] = queue;
        if (!ok)
            failed_ |= 2;
    }
    ApplyAudioSelection();
    return ok;
}

void CDvdDecodePipeline::AddSubpictureBranch(GstPad* pad, int physical) {
    // The selector keeps its pad; the handle holds the reference the request gave.
    const auto selectorPad =
        bmd::gst::PadHandle::Adopt(gst_element_request_pad_simple(subpictureSelector_, "sink_%u"));
    gst_pad_add_probe(selectorPad.get(), GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM,
                      &CDvdDecodePipeline::OnSelectorEvent, this, nullptr);
    gst_pad_add_probe(selectorPad.get(), GST_PAD_PROBE_TYPE_BUFFER,
                      &CDvdDecodePipeline::OnSubpictureUnit, this, nullptr);
    if (gst_pad_link(pad, selectorPad.get()) != GST_PAD_LINK_OK) {
        std::lock_guard lock(mutex_);
        failed_ |= 4;
    }
    {
        std::lock_guard lock(mutex_);
        subpicturePads_[physical] = selectorPad.get();
    }
    ApplySubpictureSelection();
}

void CDvdDecodePipeline::Discard(GstPad* pad) {
    GstElement* sink = Make("fakesink");
    g_object_set(sink, "sync", FALSE, "async", FALSE, nullptr);
    gst_bin_add(GST_BIN(bin_.get()), sink);
    gst_element_sync_state_with_parent(sink);
    const auto sinkPad = bmd::gst::PadHandle::Adopt(gst_element_get_static_pad(sink, "sink"));
    gst_pad_link(pad, sinkPad.get());
}

// The source takes over the buffer whatever the result, so the caller must not use or release it
// afterwards. False means that it was not accepted, for instance while flushing or after the end
// of the stream.
bool CDvdDecodePipeline::Push(GstBuffer* buffer) {
    return gst_app_src_push_buffer(GST_APP_SRC(source_), buffer) == GST_FLOW_OK;
}

// Counts what waits in the source alone; data already in the queues behind the demuxer is not
// included.
std::uint64_t CDvdDecodePipeline::QueuedBytes() const {
    return gst_app_src_get_current_level_bytes(GST_APP_SRC(source_));
}

// Checks from the source downwards: first its bytes, then the video queue, then the audio queues.
// True means that these are empty; the last pictures or samples may still be inside a decoder or
// sink.
bool CDvdDecodePipeline::IsDrained() const {
    if (QueuedBytes() > 0)
        return false;
    guint buffers = 0;
    g_object_get(videoQueue_, "current-level-buffers", &buffers, nullptr);
    if (buffers > 0)
        return false;
    std::lock_guard lock(mutex_);
    for (const auto& [physical, queue] : audioQueues_) {
        g_object_get(queue, "current-level-buffers", &buffers, nullptr);
        if (buffers > 0)
            return false;
    }
    return true;
}

void CDvdDecodePipeline::Flush() {
    // The streaming thread of a stream that is no longer chosen may still wait in a sink
    // behind its selector (its last buffer went through before the choice changed). The
    // selectors pass a flush on from their chosen pad only, so that thread would never be
    // released and the flush would wait for it for ever: flush behind the selectors first.
    {
        // What the demultiplexer still hands out while the flush goes through (a packet
        // it held, given out at the flush's end with the old offsets) is dropped.
        std::lock_guard lock(mutex_);
        timeBasePending_ = true;
        awaitingPicture_ = false;
    }
    std::vector<bmd::gst::PadHandle> behindSelectors;
    // The selectors' inputs flush first as well: a stream still pushing into a selector
    // whose output flushes would have its stream events (a new segment) refused, and
    // its branch would stop with an error instead of waiting for its own flush.
    std::vector<bmd::gst::PadHandle> selectorInputs;
    {
        std::lock_guard lock(mutex_);
        for (const auto& pads : {audioPads_, subpicturePads_})
            for (const auto& [id, pad] : pads)
                selectorInputs.push_back(bmd::gst::PadHandle::Retain(pad));
    }
    for (const bmd::gst::PadHandle& input : selectorInputs)
        gst_pad_send_event(input.get(), gst_event_new_flush_start());
    for (GstElement* selector : {audioSelector_, subpictureSelector_}) {
        bmd::gst::PadHandle src =
            bmd::gst::PadHandle::Adopt(gst_element_get_static_pad(selector, "src"));
        if (!src)
            continue;
        gst_pad_push_event(src.get(), gst_event_new_flush_start());
        behindSelectors.push_back(std::move(src));
    }
    gst_element_send_event(source_, gst_event_new_flush_start());
    gst_element_send_event(source_, gst_event_new_flush_stop(TRUE));
    for (const bmd::gst::PadHandle& src : behindSelectors)
        gst_pad_push_event(src.get(), gst_event_new_flush_stop(TRUE));
    std::lock_guard lock(mutex_);
    timeBasePending_ = true;
    awaitingPicture_ = false;
    lastSubpictureUnits_.clear();
}

// Every stream's last subpicture unit is kept, so that a stream chosen while another
// one's subpicture is on screen shows its own present subpicture at once.
GstPadProbeReturn CDvdDecodePipeline::OnSubpictureUnit(GstPad* pad, GstPadProbeInfo* info,
                                                       gpointer data) {
    auto* self = static_cast<CDvdDecodePipeline*>(data);
    std::lock_guard lock(self->mutex_);
    self->lastSubpictureUnits_[pad] =
        bmd::gst::BufferHandle::Retain(GST_PAD_PROBE_INFO_BUFFER(info));
    return GST_PAD_PROBE_OK;
}

void CDvdDecodePipeline::ReplaySubpicture() {
    GstPad* selectorPad = nullptr;
    {
        std::lock_guard lock(mutex_);
        const auto pad = subpicturePads_.find(subpicture_);
        if (pad == subpicturePads_.end())
            return;
        selectorPad = pad->second;
    }
    auto overlayPad =
        bmd::gst::PadHandle::Adopt(gst_element_get_static_pad(overlay_, "subpicture"));
    // Nothing reaches the overlay from the selector meanwhile: a unit of the chosen stream
    // that passes just now is either shown after this or kept by then and replayed here.
    GST_PAD_STREAM_LOCK(overlayPad.get());
    // The overlay drops the subpicture it shows (and any it holds for later) ...
    gst_pad_send_event(overlayPad.get(), gst_event_new_flush_start());
    gst_pad_send_event(overlayPad.get(), gst_event_new_flush_stop(FALSE));
    auto segment =
        bmd::gst::EventHandle::Adopt(gst_pad_get_sticky_event(selectorPad, GST_EVENT_SEGMENT, 0));
    if (segment)
        gst_pad_send_event(overlayPad.get(), gst_event_ref(segment.get()));
    // ... and takes the chosen stream's last unit, which it shows while its time lasts.
    bmd::gst::BufferHandle unit;
    {
        std::lock_guard lock(mutex_);
        const auto last = lastSubpictureUnits_.find(selectorPad);
        if (last != lastSubpictureUnits_.end())
            unit = bmd::gst::BufferHandle::Retain(last->second.get());
    }
    if (unit && segment)
        gst_pad_chain(overlayPad.get(), unit.release());
    GST_PAD_STREAM_UNLOCK(overlayPad.get());
}

// After a flush the demultiplexer starts its segments at 0 whatever the stamps of the
// data that follows (a jump into the middle of a VOB, another VOB), and it may still
// hand out a packet it held from before the flush. The start of the first unit after
// the flush (its nav pack's presentation time) becomes running time 0 on every stream;
// what comes before that unit's first picture is dropped.
void CDvdDecodePipeline::SetTimeBase(std::uint32_t startPtm) {
    std::lock_guard lock(mutex_);
    if (!timeBasePending_)
        return;
    timeBasePending_ = false;
    awaitingPicture_ = true;
    timeBase_ = gst_util_uint64_scale(startPtm, GST_SECOND, 90000);
    for (const auto& pad : demuxPads_)
        gst_pad_set_offset(pad.get(), -static_cast<gint64>(timeBase_));
}

GstPadProbeReturn CDvdDecodePipeline::OnDemuxedData(GstPad* pad, GstPadProbeInfo* info,
                                                    gpointer data) {
    auto* self = static_cast<CDvdDecodePipeline*>(data);
    GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    std::lock_guard lock(self->mutex_);
    if (self->timeBasePending_)
        return GST_PAD_PROBE_DROP;
    if (!self->awaitingPicture_)
        return GST_PAD_PROBE_OK;
    if (!g_str_has_prefix(GST_PAD_NAME(pad), "video_"))
        return GST_PAD_PROBE_DROP;
    if (!GST_BUFFER_PTS_IS_VALID(buffer)) {
        // A unit's video starts with a sequence header, and its first packets need not
        // carry a time stamp (the GOP header and its user data, the start of its first
        // picture): they belong to the unit, whatever the picture stamped later says.
        if (!StartsWithSequenceHeader(buffer))
            return GST_PAD_PROBE_DROP;
        self->awaitingPicture_ = false;
        return GST_PAD_PROBE_OK;
    }
    const GstClockTime pts = GST_BUFFER_PTS(buffer);
    const GstClockTime distance =
        pts > self->timeBase_ ? pts - self->timeBase_ : self->timeBase_ - pts;
    if (distance > GST_SECOND)
        return GST_PAD_PROBE_DROP;  // left over from before the flush
    self->awaitingPicture_ = false;
    return GST_PAD_PROBE_OK;
}

// Tells the demuxer which streams to expect before their data arrives. In an audio pair the first
// number is the format and the second the stream id. A DVD has at most 8 audio and 32 subpicture
// streams, so longer lists are cut there.
void CDvdDecodePipeline::DeclareStreams(const std::vector<std::pair<int, int>>& audio,
                                        const std::vector<int>& subpictures) {
    GstStructure* s = gst_structure_new("application/x-gst-dvd", "event", G_TYPE_STRING,
                                        "dvd-lang-codes", nullptr);
    // The longest name, "subpicture-31-stream", takes 20 characters and its terminator.
    char name[32];
    for (std::size_t i = 0; i < audio.size() && i < 8; ++i) {
        std::snprintf(name, sizeof name, "audio-%zu-format", i);
        gst_structure_set(s, name, G_TYPE_INT, audio[i].first, nullptr);
        std::snprintf(name, sizeof name, "audio-%zu-stream", i);
        gst_structure_set(s, name, G_TYPE_INT, audio[i].second, nullptr);
    }
    for (std::size_t i = 0; i < subpictures.size() && i < 32; ++i) {
        std::snprintf(name, sizeof name, "subpicture-%zu-format", i);
        gst_structure_set(s, name, G_TYPE_INT, 0, nullptr);
        std::snprintf(name, sizeof name, "subpicture-%zu-stream", i);
        gst_structure_set(s, name, G_TYPE_INT, subpictures[i], nullptr);
    }
    // The event takes over the structure, so it is not freed here.
    gst_element_send_event(source_, gst_event_new_custom(GST_EVENT_CUSTOM_DOWNSTREAM, s));
}

// The event enters at the source and so follows the data pushed before it.
void CDvdDecodePipeline::StillFrame(bool on) {
    gst_element_send_event(source_, gst_video_event_new_still_frame(on ? TRUE : FALSE));
}

void CDvdDecodePipeline::RefreshStill() {
    // The overlay draws its still picture again on each still event.
    StillFrame(true);
    // The sound sink gets a gap; a sink taking it in a paused graph holds the pushing
    // thread until the graph runs or flushes, so it is pushed from a thread of GStreamer's
    // own, and only while no stream thread is inside the branch (one that is holds data
    // the sink takes instead).
    gst_element_call_async(
        audioSelector_,
        [](GstElement* selector, gpointer) {
            auto src = bmd::gst::PadHandle::Adopt(gst_element_get_static_pad(selector, "src"));
            auto peer = bmd::gst::PadHandle::Adopt(gst_pad_get_peer(src.get()));
            if (!peer || !GST_PAD_STREAM_TRYLOCK(peer.get()))
                return;
            auto segmentEvent = bmd::gst::EventHandle::Adopt(
                gst_pad_get_sticky_event(src.get(), GST_EVENT_SEGMENT, 0));
            const GstSegment* segment = nullptr;
            if (segmentEvent)
                gst_event_parse_segment(segmentEvent.get(), &segment);
            // At the segment's first running time: long past, taken at once.
            if (segment && segment->format == GST_FORMAT_TIME)
                gst_pad_push_event(src.get(),
                                   gst_event_new_gap(segment->start + segment->offset, 0));
            GST_PAD_STREAM_UNLOCK(peer.get());
        },
        nullptr, nullptr);
}

constexpr const char* kMarkEvent = "application/x-bmd-dvd-mark";

// The lock is needed because OnVideoMark() reads the handler in a streaming thread. A call that
// already copied the old handler still finishes with it.
void CDvdDecodePipeline::SetMarkHandler(std::function<void(int, int, std::uint32_t)> onShown) {
    std::lock_guard lock(mutex_);
    onMark_ = std::move(onShown);
}

// Places three numbers in the stream behind the data pushed so far; OnVideoMark() hands them on
// unchanged. The field names and types must match the ones it reads, otherwise its zeros remain.
void CDvdDecodePipeline::Mark(int a, int b, std::uint32_t c) {
    gst_element_send_event(
        source_,
        gst_event_new_custom(GST_EVENT_CUSTOM_DOWNSTREAM,
                             gst_structure_new(kMarkEvent, "a", G_TYPE_INT, a, "b", G_TYPE_INT, b,
                                               "c", G_TYPE_UINT, c, nullptr)));
}

GstPadProbeReturn CDvdDecodePipeline::OnVideoMark(GstPad* pad, GstPadProbeInfo* info,
                                                  gpointer data) {
    auto* self = static_cast<CDvdDecodePipeline*>(data);
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    // The overlay steps a gap on its video input by the frame rate of its caps and
    // passes it no further. The demultiplexer gaps the video before its first picture
    // too, and the decoder then gives caps of its own, without a frame rate: such a gap
    // means nothing to the overlay (and would be stepped by a rate of 0).
    if (GST_EVENT_TYPE(event) == GST_EVENT_GAP && !HasFrameRate(pad))
        return GST_PAD_PROBE_DROP;
    if (GST_EVENT_TYPE(event) != GST_EVENT_CUSTOM_DOWNSTREAM)
        return GST_PAD_PROBE_OK;
    const GstStructure* s = gst_event_get_structure(event);
    if (!s || !gst_structure_has_name(s, kMarkEvent))
        return GST_PAD_PROBE_OK;
    int a = 0, b = 0;
    guint c = 0;
    gst_structure_get_int(s, "a", &a);
    gst_structure_get_int(s, "b", &b);
    gst_structure_get_uint(s, "c", &c);
    std::function<void(int, int, std::uint32_t)> handler;
    {
        std::lock_guard lock(self->mutex_);
        handler = self->onMark_;
    }
    if (handler)
        handler(a, b, c);
    return GST_PAD_PROBE_DROP;
}

// A selection the disc makes takes effect where it stands in the data: it travels
// through the branches as an event and switches the selector when it reaches the
// chosen stream's pad. A selection the user makes takes effect at once.
constexpr const char* kSelectEvent = "application/x-bmd-dvd-select";

// Records the choice at once, even when the switch itself is left to the event. SelectedAudio()
// can therefore name the new stream while the old one is still playing.
void CDvdDecodePipeline::SelectAudio(int streamId, bool immediately) {
    bool first = false;
    {
        std::lock_guard lock(mutex_);
        first = !audioChosen_;
        audioChosen_ = true;
        audio_ = streamId;
    }
    // The first choice has no earlier one to play out, so it does not wait for its place in the
    // data.
    if (immediately || first) {
        ApplyAudioSelection();
        return;
    }
    gst_element_send_event(
        source_,
        gst_event_new_custom(GST_EVENT_CUSTOM_DOWNSTREAM,
                             gst_structure_new(kSelectEvent, "kind", G_TYPE_STRING, "audio",
                                               "stream", G_TYPE_INT, streamId, nullptr)));
}

int CDvdDecodePipeline::SelectedAudio() const {
    std::lock_guard lock(mutex_);
    return audio_;
}

// Does nothing while the chosen stream has no pad yet; AddAudioBranch() calls this again once it
// has. The property is set after the lock is released, so that a callback from the selector cannot
// meet a held mutex_.
void CDvdDecodePipeline::ApplyAudioSelection() {
    GstPad* pad = nullptr;
    {
        std::lock_guard lock(mutex_);
        const auto it = audioPads_.find(audio_);
        if (it != audioPads_.end())
            pad = it->second;
    }
    if (pad)
        g_object_set(audioSelector_, "active-pad", pad, nullptr);
}

// Sits on the selector's input pads and acts on selection events. The event comes down several
// branches, but the switch happens on the chosen stream's own pad: with stream 129 selected, the
// copy arriving on the pad of stream 128 is just dropped.
GstPadProbeReturn CDvdDecodePipeline::OnSelectorEvent(GstPad* pad, GstPadProbeInfo* info,
                                                      gpointer data) {
    auto* self = static_cast<CDvdDecodePipeline*>(data);
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (GST_EVENT_TYPE(event) != GST_EVENT_CUSTOM_DOWNSTREAM)
        return GST_PAD_PROBE_OK;
    const GstStructure* s = gst_event_get_structure(event);
    if (!s || !gst_structure_has_name(s, kSelectEvent))
        return GST_PAD_PROBE_OK;
    const gchar* kind = gst_structure_get_string(s, "kind");
    int stream = -1;
    gst_structure_get_int(s, "stream", &stream);
    const bool audio = kind && g_str_equal(kind, "audio");
    GstPad* wanted = nullptr;
    {
        // A selection that a later one replaced switches nothing.
        std::lock_guard lock(self->mutex_);
        auto& pads = audio ? self->audioPads_ : self->subpicturePads_;
        const int current = audio ? self->audio_ : self->subpicture_;
        const auto it = pads.find(stream);
        // wanted stays null for an unknown stream or an outdated choice, and so cannot equal the
        // pad the event came through.
        if (it != pads.end() && stream == current)
            wanted = it->second;
    }
    if (wanted == pad) {
        g_object_set(audio ? self->audioSelector_ : self->subpictureSelector_, "active-pad", pad,
                     nullptr);
        // The overlay learns of the forced-only setting together with the switch, so it does not
        // apply to the previous stream's remaining data.
        if (!audio) {
            gboolean forced = FALSE;
            gst_structure_get_boolean(s, "forced", &forced);
            self->SendToOverlay(gst_structure_new("application/x-gst-dvd", "event", G_TYPE_STRING,
                                                  "dvd-set-subpicture-track", "forced-only",
                                                  G_TYPE_BOOLEAN, forced, nullptr));
        }
    }
    // Selection events end at the selector, whether or not they switched it.
    return GST_PAD_PROBE_DROP;
}

void CDvdDecodePipeline::SelectSubpicture(int physical, bool forcedOnly, bool immediately) {
    bool changed = false;
    bool first = false;
    {
        std::lock_guard lock(mutex_);
        changed = subpicture_ != physical || forcedOnly_ != forcedOnly;
        first = !subpictureChosen_;
        subpictureChosen_ = true;
        subpicture_ = physical;
        forcedOnly_ = forcedOnly;
    }
    if (!changed && !first)
        return;
    if (immediately || first) {
        ApplySubpictureSelection();
        if (immediately && !first)
            ReplaySubpicture();
        SendToOverlay(gst_structure_new("application/x-gst-dvd", "event", G_TYPE_STRING,
                                        "dvd-set-subpicture-track", "forced-only", G_TYPE_BOOLEAN,
                                        forcedOnly ? TRUE : FALSE, nullptr));
        return;
    }
    gst_element_send_event(
        source_, gst_event_new_custom(
                     GST_EVENT_CUSTOM_DOWNSTREAM,
                     gst_structure_new(kSelectEvent, "kind", G_TYPE_STRING, "subpicture", "stream",
                                       G_TYPE_INT, physical, "forced", G_TYPE_BOOLEAN,
                                       forcedOnly ? TRUE : FALSE, nullptr)));
}

// A chosen stream without a pad leaves the selector as it is; AddSubpictureBranch() tries again
// when a pad arrives.
void CDvdDecodePipeline::ApplySubpictureSelection() {
    GstPad* pad = nullptr;
    {
        std::lock_guard lock(mutex_);
        const auto it = subpicturePads_.find(subpicture_);
        if (it != subpicturePads_.end())
            pad = it->second;
    }
    if (pad)
        g_object_set(subpictureSelector_, "active-pad", pad, nullptr);
}

void CDvdDecodePipeline::SendToOverlay(GstStructure* structure) {
    const auto pad = bmd::gst::PadHandle::Adopt(gst_element_get_static_pad(overlay_, "subpicture"));
    gst_pad_send_event(pad.get(), gst_event_new_custom(GST_EVENT_CUSTOM_DOWNSTREAM_OOB, structure));
}

GstPadProbeReturn CDvdDecodePipeline::OnSubpictureData(GstPad*, GstPadProbeInfo* info,
                                                       gpointer data) {
    auto* self = static_cast<CDvdDecodePipeline*>(data);
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM) {
        GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
        if (GST_EVENT_TYPE(event) == GST_EVENT_STREAM_START) {
            // The input's first stream start goes in (data before one draws GStreamer's
            // warning); it comes before any picture waits in a sink.
            std::lock_guard lock(self->mutex_);
            const bool first = !self->subpictureStarted_;
            self->subpictureStarted_ = true;
            return first ? GST_PAD_PROBE_OK : GST_PAD_PROBE_DROP;
        }
        if (!OverlayUsesOnItsSubpicturePad(event))
            return GST_PAD_PROBE_DROP;
        if (GST_EVENT_TYPE(event) == GST_EVENT_CAPS) {
            std::lock_guard lock(self->mutex_);
            self->formatPending_ = true;
        }
        return GST_PAD_PROBE_OK;
    }
    bool resend = false;
    {
        std::lock_guard lock(self->mutex_);
        resend = self->formatPending_;
        self->formatPending_ = false;
    }
    if (resend) {
        self->SendClut();
        self->SendHighlight();
    }
    return GST_PAD_PROBE_OK;
}

// Takes 16 entries and keeps a copy, so that OnSubpictureData() can send them again without the
// caller.
void CDvdDecodePipeline::SetClut(const std::uint32_t clut[16]) {
    {
        std::lock_guard lock(mutex_);
        std::copy_n(clut, 16, clut_);
        haveClut_ = true;
    }
    SendClut();
}

void CDvdDecodePipeline::SendClut() {
    std::uint32_t clut[16];
    {
        std::lock_guard lock(mutex_);
        // Until a first table is set there is nothing to repeat, and the overlay keeps its own
        // colours.
        if (!haveClut_)
            return;
        std::copy_n(clut_, 16, clut);
    }
    GstStructure* s = gst_structure_new("application/x-gst-dvd", "event", G_TYPE_STRING,
                                        "dvd-spu-clut-change", nullptr);
    for (int i = 0; i < 16; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "clut%02d", i);
        // The fields are named "clut00" to "clut15". They are signed in the event, so the cast
        // carries the 32 bits over unchanged.
        gst_structure_set(s, name, G_TYPE_INT, static_cast<gint>(clut[i]), nullptr);
    }
    SendToOverlay(s);
}

// Stores the area before sending it, since a format change may require it again.
void CDvdDecodePipeline::SetHighlight(const HighlightArea& area) {
    {
        std::lock_guard lock(mutex_);
        highlight_ = area;
    }
    SendHighlight();
}

void CDvdDecodePipeline::SendHighlight() {
    std::optional<HighlightArea> highlight;
    {
        std::lock_guard lock(mutex_);
        highlight = highlight_;
    }
    // Empty before the first highlight and after ClearHighlight(); a resend then leaves the
    // overlay alone.
    if (!highlight)
        return;
    const HighlightArea& area = *highlight;
    SendToOverlay(gst_structure_new(
        "application/x-gst-dvd", "event", G_TYPE_STRING, "dvd-spu-highlight", "palette", G_TYPE_INT,
        static_cast<gint>(area.palette), "sx", G_TYPE_INT, area.sx, "sy", G_TYPE_INT, area.sy, "ex",
        G_TYPE_INT, area.ex, "ey", G_TYPE_INT, area.ey, nullptr));
}

void CDvdDecodePipeline::ClearHighlight() {
    {
        std::lock_guard lock(mutex_);
        // The stored area is removed first, otherwise the next format change would bring the old
        // highlight back.
        highlight_.reset();
    }
    SendToOverlay(gst_structure_new("application/x-gst-dvd", "event", G_TYPE_STRING,
                                    "dvd-spu-reset-highlight", nullptr));
}

// The bits add up over the streams: 2 for audio, 4 for subpictures, 6 when both kinds had a
// failure.
int CDvdDecodePipeline::FailedStreamFlags() const {
    std::lock_guard lock(mutex_);
    return failed_;
}

// Counts the streams that got a branch, including one whose linking failed; a stream without a
// decoder is not counted.
int CDvdDecodePipeline::AudioStreamsSeen() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(audioPads_.size());
}

}  // namespace dvd
