/*
 * Streams the sectors of the current disc item as separate video and audio outputs. A replaceable
 * pair of appsrc and mpegpsdemux feeds two queues that last as long as the filter; PlayRange swaps
 * the pair for a new item and EndStream removes it at the end of the disc. Probes behind the
 * queues end an item at its playing time, and probes on the renderer inputs report when it has
 * drained. mutex_ guards the state shared with the streaming threads, switchMutex_ serialises
 * changes of the pair, and handlersMutex_ is held while the drained and auto pause handlers run.
 * generation_ grows with each switch, so that late work for an earlier item can be recognised.
 */
#include "playback/vcd/vcd_source_filter.h"

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <algorithm>
#include <utility>

#include "playback/graph/bin_helpers.h"
#include "playback/graph/mpeg_demux_timeline.h"
#include "playback/vcd/vcd_pack_time.h"

namespace vcd {

using bmd::graph_internal::AddAndLink;
using bmd::graph_internal::AddGhostPad;
using bmd::graph_internal::MakeBin;
using bmd::graph_internal::StaticPad;

namespace {

constexpr unsigned kMaxRead = 64 * 1024;
constexpr const char* kVideoCaps =
    "video/mpeg, mpegversion=(int){1,2}, systemstream=(boolean)false";
constexpr const char* kAudioCaps = "audio/mpeg, mpegversion=(int)1";
// The silence given to the audio branch of an item without audio: MPEG-1 Layer II
// frames at 224 kbit/s, 44.1 kHz stereo with no subband allocated, as VideoCD audio is.
constexpr const char* kSilenceCaps =
    "audio/mpeg, mpegversion=(int)1, layer=(int)2, rate=(int)44100, channels=(int)2";
constexpr std::size_t kSilentFrameBytes = 731;  // 144 * 224000 / 44100
// Eight frames of 1152 samples last about 0.21 seconds at 44.1 kHz.
constexpr int kSilentFrames = 8;
constexpr GstClockTime kSilentFrameTime = GST_SECOND * 1152 / 44100;

// The zero fill comes first because the bits after the header must say that nothing is allocated;
// the header is then written over the first four bytes. Timestamps follow from the index: frame 3
// starts at 3 * 26122448 = 78367344 ns. The caller owns the returned buffer.
GstBuffer* SilentFrame(int index) {
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, kSilentFrameBytes, nullptr);
    GstMapInfo map;
    gst_buffer_map(buffer, &map, GST_MAP_WRITE);
    std::fill(map.data, map.data + map.size, 0);
    map.data[0] = 0xFF;  // sync, MPEG-1, Layer II, no CRC
    map.data[1] = 0xFD;
    map.data[2] = 0xB0;  // 224 kbit/s, 44.1 kHz, no padding
    map.data[3] = 0x00;  // stereo
    gst_buffer_unmap(buffer, &map);
    GST_BUFFER_PTS(buffer) = GstClockTime(index) * kSilentFrameTime;
    GST_BUFFER_DURATION(buffer) = kSilentFrameTime;
    return buffer;
}

// The item's first presentation time: the smallest among its first packs' (what its
// timeline starts from). Nothing when they carry none.
std::optional<std::uint64_t> FirstPresentationTime(CVcdDisc& disc, const SectorRange& range) {
    // Several sectors are searched because packs are stored in decoding order, where the first
    // timestamp need not be the smallest.
    constexpr std::uint32_t kSectorsLooked = 48;
    std::vector<std::uint8_t> data;
    if (!disc.ReadItem(range, 0, std::size_t(kSectorsLooked) * kUserBytesPerSector, &data))
        return std::nullopt;
    std::optional<std::uint64_t> first;
    // Steps by whole sectors, so a partial one at the end of a short read is left out.
    for (std::size_t at = 0; at + kUserBytesPerSector <= data.size(); at += kUserBytesPerSector)
        if (const auto pts = PackPresentationTime(data.data() + at, kUserBytesPerSector))
            first = first ? std::min(*first, *pts) : *pts;
    return first;
}

// A limit of 0 switches the buffer and byte limits off, which leaves two seconds of data as the
// only bound.
GstElement* MakeQueue() {
    GstElement* queue = gst_element_factory_make("queue", nullptr);
    if (queue)
        g_object_set(queue, "max-size-buffers", 0u, "max-size-bytes", 0u, "max-size-time",
                     guint64(2 * GST_SECOND), nullptr);
    return queue;
}

GstElement* MakeCapsFilter(const char* caps) {
    GstElement* filter = gst_element_factory_make("capsfilter", nullptr);
    if (filter) {
        // The property holds its own reference to the caps, so the one made here is released.
        GstCaps* c = gst_caps_from_string(caps);
        g_object_set(filter, "caps", c, nullptr);
        gst_caps_unref(c);
    }
    return filter;
}

}  // namespace

// What is known of one watched renderer input. The segment is the last one that passed the pad and
// is needed to turn buffer timestamps into stream time; the fields are used under mutex_ once the
// watch is in the list.
struct CVcdSourceFilter::Watch {
    bmd::gst::PadHandle pad;
    gulong probe = 0;
    bool ended = false;
    GstSegment segment{};
    GstClockTime end = GST_CLOCK_TIME_NONE;  // stream time of the last data's end
};

// One output of the filter ("Video" or "Audio") during the current item.
struct CVcdSourceFilter::Branch {
    GstSegment segment{};
    bool cut = false;    // past the item's playing time: its data is dropped
    bool ended = false;  // the item's end went out

    // Takes no lock itself: PlayRange calls it under mutex_, and the constructor before any probe
    // exists.
    void Reset() {
        gst_segment_init(&segment, GST_FORMAT_TIME);
        cut = false;
        ended = false;
    }
};

std::shared_ptr<CVcdSourceFilter> CVcdSourceFilter::Make(std::shared_ptr<CVcdDisc> disc) {
    bmd::gst::ElementHandle bin = MakeBin(kSourceFilterName);
    if (!bin || !disc)
        return nullptr;
    auto filter =
        std::shared_ptr<CVcdSourceFilter>(new CVcdSourceFilter(std::move(bin), std::move(disc)));
    if (!filter->BuildOutputs())
        return nullptr;
    return filter;
}

CVcdSourceFilter::CVcdSourceFilter(bmd::gst::ElementHandle bin, std::shared_ptr<CVcdDisc> disc)
    : CGraphFilter(QString::fromLatin1(kSourceFilterName), std::move(bin)),
      disc_(std::move(disc)),
      videoBranch_(std::make_unique<Branch>()),
      audioBranch_(std::make_unique<Branch>()) {
    videoBranch_->Reset();
    audioBranch_->Reset();
}

CVcdSourceFilter::~CVcdSourceFilter() {
    // Comes before mutex_ is taken, because stopping the elements waits for streaming threads
    // whose callbacks take that mutex.
    RemoveChain();
    std::lock_guard lock(mutex_);
    for (const auto& watch : watches_) gst_pad_remove_probe(watch->pad.get(), watch->probe);
    watches_.clear();
    // The probes carry a raw pointer to this object and so have to go with it. The pad order,
    // video then audio, matches the order in which BuildOutputs stored the ids; an id is valid
    // only on the pad it came from.
    GstPad* pads[] = {StaticPad(videoQueue_, "src").get(), StaticPad(audioQueue_, "src").get()};
    for (std::size_t i = 0; i < upstreamProbes_.size() && i < 2; ++i)
        gst_pad_remove_probe(pads[i], upstreamProbes_[i]);
    for (std::size_t i = 0; i < downstreamProbes_.size() && i < 2; ++i)
        gst_pad_remove_probe(pads[i], downstreamProbes_[i]);
}

bool CVcdSourceFilter::BuildOutputs() {
    videoQueue_ = MakeQueue();
    audioQueue_ = MakeQueue();
    GstElement* videoCaps = MakeCapsFilter(kVideoCaps);
    GstElement* audioCaps = MakeCapsFilter(kAudioCaps);
    // The renderers get the end of every item, so that they never wait for data to
    // pause; this sink without data gets only the end of the disc, so the graph
    // completes then and not before.
    endQueue_ = MakeQueue();
    GstElement* endHolder = gst_element_factory_make("fakesink", nullptr);
    // With async off this sink does not take part in preroll. Otherwise the bin would never finish
    // going to PAUSED, since no data arrives here during play.
    if (endHolder)
        g_object_set(endHolder, "async", FALSE, "sync", FALSE, nullptr);
    if (!AddAndLink(Element(), {videoQueue_, videoCaps}) ||
        !AddAndLink(Element(), {audioQueue_, audioCaps}) ||
        !AddAndLink(Element(), {endQueue_, endHolder}))
        return false;
    if (!AddGhostPad(Element(), "Video", StaticPad(videoCaps, "src").get()) ||
        !AddGhostPad(Element(), "Audio", StaticPad(audioCaps, "src").get()))
        return false;
    // Behind the queues the probes see data as it leaves for the renderers, on the queues' own
    // threads. Flush events need their own flag in the mask, as the downstream event type does not
    // include them.
    for (GstElement* queue : {videoQueue_, audioQueue_}) {
        upstreamProbes_.push_back(gst_pad_add_probe(StaticPad(queue, "src").get(),
                                                    GST_PAD_PROBE_TYPE_EVENT_UPSTREAM,
                                                    &OnUpstreamEvent, this, nullptr));
        downstreamProbes_.push_back(gst_pad_add_probe(
            StaticPad(queue, "src").get(),
            GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM |
                            GST_PAD_PROBE_TYPE_EVENT_FLUSH),
            &OnDownstream, this, nullptr));
    }
    // No range is set yet, so this first pair has size 0. It still shows at once whether both
    // elements can be made.
    BuildChain();
    return source_ && demux_;
}

// An item counts as drained only when every watched input has seen its end, so an input registered
// here but never fed would hold that report back.
void CVcdSourceFilter::WatchRenderer(const CGraphPin& rendererInput) {
    if (!rendererInput)
        return;
    auto watch = std::make_unique<Watch>();
    watch->pad = bmd::gst::PadHandle::Retain(rendererInput.Pad());
    gst_segment_init(&watch->segment, GST_FORMAT_TIME);
    // Held while the probe is added: a callback that fires at once then waits until the watch is
    // in the list, instead of finding none.
    std::lock_guard lock(mutex_);
    watch->probe = gst_pad_add_probe(
        watch->pad.get(),
        GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM |
                        GST_PAD_PROBE_TYPE_EVENT_FLUSH),
        &OnRendererData, this, nullptr);
    watches_.push_back(std::move(watch));
}

// The timeout of 0 makes this a look at the state without waiting. A bin in READY on its way to
// PAUSED already counts, since its pads may be taking data.
bool CVcdSourceFilter::Streaming() const {
    GstState state = GST_STATE_NULL, pending = GST_STATE_VOID_PENDING;
    gst_element_get_state(Element(), &state, &pending, 0);
    return state >= GST_STATE_PAUSED || pending >= GST_STATE_PAUSED;
}

// A new appsrc and demultiplexer for the current range; started when the bin runs.
void CVcdSourceFilter::BuildChain() {
    GstElement* source = gst_element_factory_make("appsrc", nullptr);
    GstElement* demux = gst_element_factory_make("mpegpsdemux", nullptr);
    // A fresh element has a floating reference, which is sunk and then released to free it. On
    // this path source_ and demux_ stay null, and callers test for that.
    if (!source || !demux) {
        if (source)
            gst_object_unref(gst_object_ref_sink(source));
        if (demux)
            gst_object_unref(gst_object_ref_sink(demux));
        return;
    }
    std::uint64_t size = 0;
    {
        // The read position goes back to the start before the new appsrc can ask for data.
        std::lock_guard lock(mutex_);
        readOffset_ = 0;
        if (range_)
            size = std::uint64_t(range_->sectors) * kUserBytesPerSector;
    }
    // Random access with a known byte size lets the demultiplexer jump by byte offset; a jump
    // arrives in OnSeekData.
    g_object_set(source, "stream-type", GST_APP_STREAM_TYPE_RANDOM_ACCESS, "format",
                 GST_FORMAT_BYTES, "size", gint64(size), nullptr);
    GstAppSrcCallbacks callbacks{};
    callbacks.need_data = reinterpret_cast<void (*)(GstAppSrc*, guint, gpointer)>(&OnNeedData);
    callbacks.seek_data =
        reinterpret_cast<gboolean (*)(GstAppSrc*, guint64, gpointer)>(&OnSeekData);
    gst_app_src_set_callbacks(GST_APP_SRC(source), &callbacks, this, nullptr);
    bmd::graph_internal::FixDemuxerTimeline(demux);
    // The bin does not start these: its order among elements that are not linked yet
    // could start the demultiplexer before the queues, whose first data would then be
    // refused. They follow the queues (SyncChain).
    gst_element_set_locked_state(source, TRUE);
    gst_element_set_locked_state(demux, TRUE);
    gst_bin_add_many(GST_BIN(Element()), source, demux, nullptr);
    gst_element_link(source, demux);
    // The demultiplexer creates its pads only when it meets the streams, so linking to the queues
    // has to wait for this signal.
    padAdded_ = g_signal_connect(demux, "pad-added", G_CALLBACK(&OnPadAdded), this);
    // These pointers are borrowed: the bin owns the elements, and RemoveChain clears both when it
    // takes them out.
    source_ = source;
    demux_ = demux;
}

// Must run without mutex_, because a change to NULL waits for streaming threads that may be about
// to take it. Does nothing when there is no chain.
void CVcdSourceFilter::RemoveChain() {
    if (!demux_)
        return;
    g_signal_handler_disconnect(demux_, padAdded_);
    GstAppSrcCallbacks none{};
    gst_app_src_set_callbacks(GST_APP_SRC(source_), &none, nullptr, nullptr);
    // The elements are locked against the bin's state changes, so they are stopped by hand;
    // removal drops the bin's references, and an element must be in NULL before it is freed.
    gst_element_set_state(demux_, GST_STATE_NULL);
    gst_element_set_state(source_, GST_STATE_NULL);
    gst_bin_remove_many(GST_BIN(Element()), demux_, source_, nullptr);
    demux_ = source_ = nullptr;
}

// Replaces whatever plays with a new item. The order matters: flush the queues, stop the old
// chain, reset the state, build the new chain, end the flush, then start it. When the bin is not
// streaming the flushes are left out, and the chain starts later through OnBusMessage.
void CVcdSourceFilter::PlayRange(const SectorRange& range, const ItemPlay& play) {
    std::lock_guard switching(switchMutex_);
    const bool streaming = Streaming();
    GstPad* queueSinks[] = {StaticPad(videoQueue_, "sink").get(),
                            StaticPad(audioQueue_, "sink").get()};
    // The flush releases a thread blocked on a full queue or a waiting renderer. Without it,
    // stopping the demultiplexer in RemoveChain could wait for that thread forever.
    if (streaming)
        for (GstPad* pad : queueSinks) gst_pad_send_event(pad, gst_event_new_flush_start());
    RemoveChain();
    bool wasEnded = false;
    {
        std::lock_guard lock(mutex_);
        wasEnded = ended_;
        range_ = range;
        silencePending_ = !range.hasAudio;
        // From here on, trigger points read for the previous item no longer match and NoteTriggers
        // drops them.
        ++generation_;
        ended_ = false;
        passEnd_ = false;
        play_ = play;
        // A rate of zero or below falls back to normal speed.
        chainRate_ = play.rate > 0.0 ? play.rate : 1.0;
        stopReading_ = false;
        lengthAnnounced_ = false;
        triggers_.clear();
        itemStart_.reset();
        videoBranch_->Reset();
        audioBranch_->Reset();
        for (const auto& watch : watches_) {
            watch->ended = false;
            watch->end = GST_CLOCK_TIME_NONE;
        }
    }
    BuildChain();
    if (!demux_)
        return;
    if (wasEnded && streaming) {
        // The disc starts over: the end holder is no longer at its end.
        bmd::gst::PadHandle holder = StaticPad(endQueue_, "sink");
        // The flush pair clears the end-of-stream state of the queue and its sink, which would
        // otherwise refuse the end of the next pass.
        gst_pad_send_event(holder.get(), gst_event_new_flush_start());
        gst_pad_send_event(holder.get(), gst_event_new_flush_stop(TRUE));
        gst_pad_send_event(holder.get(), gst_event_new_stream_start("videocd-end"));
    }
    // Ends the flush only now, but before SyncChain: until the queues accept data again, the first
    // buffers of the new chain would be refused.
    if (streaming)
        for (GstPad* pad : queueSinks) gst_pad_send_event(pad, gst_event_new_flush_stop(TRUE));
    SyncChain();
}

// The appsrc and demultiplexer take the state of the queues after them.
void CVcdSourceFilter::SyncChain() {
    if (!demux_)
        return;
    GstState video = GST_STATE_NULL, audio = GST_STATE_NULL;
    gst_element_get_state(videoQueue_, &video, nullptr, 0);
    gst_element_get_state(audioQueue_, &audio, nullptr, 0);
    // The lower state decides, so the chain is never ahead of the slower queue: video in PAUSED
    // with audio in READY gives READY.
    const GstState target = std::min(video, audio);
    GstState current = GST_STATE_NULL;
    gst_element_get_state(demux_, &current, nullptr, 0);
    if (current == target)
        return;
    // Going up, the demultiplexer is ready before the source pushes into it; going down, the
    // source stops first.
    if (target > current) {
        gst_element_set_state(demux_, target);
        gst_element_set_state(source_, target);
    } else {
        gst_element_set_state(source_, target);
        gst_element_set_state(demux_, target);
    }
}

// Because the chain is locked against the bin, a state change of either queue is the cue to bring
// it along.
bool CVcdSourceFilter::OnBusMessage(GstMessage* message) {
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_STATE_CHANGED &&
        (GST_MESSAGE_SRC(message) == GST_OBJECT(videoQueue_) ||
         GST_MESSAGE_SRC(message) == GST_OBJECT(audioQueue_))) {
        std::lock_guard switching(switchMutex_);
        SyncChain();
    }
    return false;
}

void CVcdSourceFilter::FeedPendingSilence() {
    // The audio branch may start after the demultiplexer (they are not linked for an
    // item without audio): the silence waits until the whole bin runs.
    GstState state = GST_STATE_NULL;
    gst_element_get_state(Element(), &state, nullptr, 0);
    // The flag stays set on this path, so the next request for data tries again.
    if (state < GST_STATE_PAUSED)
        return;
    {
        std::lock_guard lock(mutex_);
        // Clears the flag in the same step as reading it: OnNeedData comes here at each request,
        // but the silence is due once per item.
        if (!std::exchange(silencePending_, false))
            return;
    }
    FeedSilence();
}

// The audio branch of an item without audio: a stream of a few silent frames and its
// end, so that the audio renderer is ready and the item's end is not waited for there.
void CVcdSourceFilter::FeedSilence() {
    bmd::gst::PadHandle sink = StaticPad(audioQueue_, "sink");
    if (!sink)
        return;
    // Stream start, caps and segment must reach the queue in this order before the first buffer.
    gst_pad_send_event(sink.get(), gst_event_new_stream_start("videocd-silence"));
    GstCaps* caps = gst_caps_from_string(kSilenceCaps);
    gst_pad_send_event(sink.get(), gst_event_new_caps(caps));
    gst_caps_unref(caps);
    GstSegment segment;
    gst_segment_init(&segment, GST_FORMAT_TIME);
    gst_pad_send_event(sink.get(), gst_event_new_segment(&segment));
    // A refused frame, for instance because a switch is flushing the queue, stops the feeding and
    // leaves out the end event.
    for (int i = 0; i < kSilentFrames; ++i)
        if (gst_pad_chain(sink.get(), SilentFrame(i)) != GST_FLOW_OK)
            return;
    gst_pad_send_event(sink.get(), gst_event_new_eos());
}

// Ends the whole disc rather than one item: both outputs and the end holder receive the end of
// stream, and the pipeline completes once all its sinks have it. After this a seek is answered by
// the restart handler until PlayRange starts an item.
void CVcdSourceFilter::EndStream() {
    std::lock_guard switching(switchMutex_);
    const bool streaming = Streaming();
    GstPad* queueSinks[] = {StaticPad(videoQueue_, "sink").get(),
                            StaticPad(audioQueue_, "sink").get()};
    if (streaming)
        for (GstPad* pad : queueSinks) gst_pad_send_event(pad, gst_event_new_flush_start());
    RemoveChain();
    {
        // passEnd_ has to be set before the end events are sent, or OnRendererData would report
        // the end of the disc as one more drained item.
        std::lock_guard lock(mutex_);
        ++generation_;
        ended_ = true;
        passEnd_ = true;
    }
    // Pads that are not running refuse events, so a stopped filter only records that the disc has
    // ended.
    if (!streaming)
        return;
    for (GstPad* pad : queueSinks) gst_pad_send_event(pad, gst_event_new_flush_stop(TRUE));
    // Through the queues, so that no renderer waiting for its preroll holds this thread.
    for (GstPad* pad : queueSinks) gst_pad_send_event(pad, gst_event_new_eos());
    bmd::gst::PadHandle holder = StaticPad(endQueue_, "sink");
    gst_pad_send_event(holder.get(), gst_event_new_stream_start("videocd-end"));
    GstSegment segment;
    gst_segment_init(&segment, GST_FORMAT_TIME);
    gst_pad_send_event(holder.get(), gst_event_new_segment(&segment));
    gst_pad_send_event(holder.get(), gst_event_new_eos());
}

bool CVcdSourceFilter::Ended() const {
    std::lock_guard lock(mutex_);
    return ended_;
}

// Counts seeks that arrive on the video branch only, so a seek sent up both branches counts once.
std::uint64_t CVcdSourceFilter::SeekCount() const {
    std::lock_guard lock(mutex_);
    return seeks_;
}

// Handlers are given the generation of the item they report on; comparing it with this value tells
// whether that item is still the current one.
std::uint64_t CVcdSourceFilter::Generation() const {
    std::lock_guard lock(mutex_);
    return generation_;
}

// The handler is called with handlersMutex_ held, so a thread that replaces it here waits for a
// running call to finish.
void CVcdSourceFilter::SetDrainedHandler(DrainedHandler handler) {
    std::lock_guard lock(handlersMutex_);
    drained_ = std::move(handler);
}

// Guarded by mutex_ and copied before use: a call already under way may still run the previous
// handler after this returns.
void CVcdSourceFilter::SetRestartHandler(std::function<void()> handler) {
    std::lock_guard lock(mutex_);
    restart_ = std::move(handler);
}

void CVcdSourceFilter::SetAutoPauseHandler(AutoPauseHandler handler) {
    std::lock_guard lock(handlersMutex_);
    autoPause_ = std::move(handler);
}

void CVcdSourceFilter::SetStateRequestHandler(std::function<void(OAFilterState)> handler) {
    std::lock_guard lock(mutex_);
    stateRequest_ = std::move(handler);
}

// Copies the handler under the lock and calls it without, so it is free to call methods of this
// filter that take mutex_.
void CVcdSourceFilter::OnStateChanging(OAFilterState state) {
    std::function<void(OAFilterState)> handler;
    {
        std::lock_guard lock(mutex_);
        handler = stateRequest_;
    }
    if (handler)
        handler(state);
}

// Turns trigger sectors into seconds from the start of the item. The disc read for the start time
// happens between two locked parts, so that it does not hold up the streaming threads; the
// generation is checked again afterwards because the item may have changed meanwhile.
void CVcdSourceFilter::NoteTriggers(std::uint64_t generation, const SectorRange& range,
                                    const std::vector<TriggerSector>& triggers) {
    bool needStart = false;
    {
        std::lock_guard lock(mutex_);
        if (generation != generation_)
            return;  // read for an item that no longer plays
        needStart = !itemStart_;
    }
    // Where the item's timeline starts, read once for an item that has points.
    std::optional<std::uint64_t> start;
    if (needStart)
        start = FirstPresentationTime(*disc_, range);
    std::vector<double> points;
    {
        std::lock_guard lock(mutex_);
        if (generation != generation_)
            return;
        if (!itemStart_)
            itemStart_ = start;
        for (const TriggerSector& trigger : triggers) {
            // The insert comes last in the test, so a sector is remembered only if its time could
            // be worked out. A sector read again, as after a seek back, is then not reported
            // twice.
            if (!trigger.time || !itemStart_ || !triggers_.insert(trigger.sector).second)
                continue;
            // With a start of 90000 and a trigger at 135000 the point lies 45000 units into the
            // item; a trigger before the start counts as 0 instead of wrapping round.
            const std::uint64_t from =
                *trigger.time > *itemStart_ ? *trigger.time - *itemStart_ : 0;
            points.push_back(double(MpegTimeToNs(from)) / GST_SECOND);
        }
    }
    if (points.empty())
        return;
    std::lock_guard handlers(handlersMutex_);
    if (autoPause_)
        for (const double seconds : points) autoPause_(generation, seconds);
}

GstPadProbeReturn CVcdSourceFilter::OnDownstream(GstPad* pad, GstPadProbeInfo* info, void* self) {
    auto* me = static_cast<CVcdSourceFilter*>(self);
    // The probed pads belong to the queues themselves, so the parent element tells the branch.
    Branch& branch = GST_PAD_PARENT(pad) == me->videoQueue_ ? *me->videoBranch_ : *me->audioBranch_;
    return me->OnBranchData(branch, pad, info);
}

// Follows the segment and the end of one branch and cuts it at the item's playing time. Decisions
// are made under mutex_; messages and events go out after it is released, because they can lead
// back into code that takes it.
GstPadProbeReturn CVcdSourceFilter::OnBranchData(Branch& branch, GstPad* pad,
                                                 GstPadProbeInfo* info) {
    bool endHere = false;
    bool lengthKnown = false;
    {
        std::lock_guard lock(mutex_);
        if (GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
            buffer && (info->type & GST_PAD_PROBE_TYPE_BUFFER)) {
            // True for the first buffer of an item on either branch, so the length is announced
            // once.
            lengthKnown = !std::exchange(lengthAnnounced_, true);
            if (branch.cut)
                return GST_PAD_PROBE_DROP;
            const GstClockTime pts = GST_BUFFER_PTS(buffer);
            if (!GST_CLOCK_TIME_IS_VALID(pts))
                return GST_PAD_PROBE_OK;
            // The end of the item's playing time.
            const GstClockTime stream =
                gst_segment_to_stream_time(&branch.segment, GST_FORMAT_TIME, pts);
            // With playSeconds 10, a buffer that starts at 9.99 s still passes whole and one at 10
            // s is cut; 0 means no limit.
            if (play_.playSeconds > 0.0 && GST_CLOCK_TIME_IS_VALID(stream) &&
                double(stream) >= play_.playSeconds * GST_SECOND) {
                branch.cut = true;
                endHere = !branch.ended;
                // Reading stops only when no branch needs more. Audio and video share the same
                // sectors, so stopping at the first cut would starve the other branch; without
                // audio the video alone decides.
                const bool noAudio = range_ && !range_->hasAudio;
                if (videoBranch_->cut && (audioBranch_->cut || noAudio))
                    stopReading_ = true;
            }
        } else if (GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info)) {
            switch (GST_EVENT_TYPE(event)) {
                // After a flush, as for a seek, the position may lie before the cut again, so data
                // passes and reading goes on.
                case GST_EVENT_FLUSH_STOP:
                    branch.cut = false;
                    branch.ended = false;
                    stopReading_ = false;
                    break;
                case GST_EVENT_SEGMENT: {
                    const GstSegment* segment = nullptr;
                    gst_event_parse_segment(event, &segment);
                    if (!segment || segment->format != GST_FORMAT_TIME)
                        break;
                    gst_segment_copy_into(segment, &branch.segment);
                    // An item that starts during a scan plays at the scan's rate.
                    if (chainRate_ != 1.0 && segment->rate == 1.0) {
                        branch.segment.rate = chainRate_;
                        // The probe's event is replaced, not edited: the new one takes over its
                        // sequence number and its slot in info, and the reference to the old one
                        // is released here.
                        GstEvent* faster = gst_event_new_segment(&branch.segment);
                        gst_event_set_seqnum(faster, gst_event_get_seqnum(event));
                        gst_event_unref(event);
                        GST_PAD_PROBE_INFO_DATA(info) = faster;
                    }
                    break;
                }
                case GST_EVENT_EOS:
                    // The end after a playing time's end is the demultiplexer's own.
                    if (branch.ended)
                        return GST_PAD_PROBE_DROP;
                    branch.ended = true;
                    break;
                default:
                    break;
            }
            return GST_PAD_PROBE_OK;
        }
    }
    // The item has a length of its own, known to its demultiplexer once data comes out:
    // whoever knew the last item's asks again.
    if (lengthKnown)
        gst_element_post_message(Element(),
                                 gst_message_new_duration_changed(GST_OBJECT(Element())));
    if (!endHere)
        return branch.cut ? GST_PAD_PROBE_DROP : GST_PAD_PROBE_OK;
    // What lies past the playing time is not played: the item ends here.
    gst_pad_push_event(pad, gst_event_new_eos());
    return GST_PAD_PROBE_DROP;
}

// Answers the appsrc's request with the next piece of the item. The state is copied under the lock
// and the disc is read without it, so a slow read does not block the probes.
void CVcdSourceFilter::OnNeedData(GstAppSrc* src, unsigned length, void* self) {
    auto* me = static_cast<CVcdSourceFilter*>(self);
    std::optional<SectorRange> range;
    std::uint64_t offset = 0;
    std::uint64_t generation = 0;
    bool stop = false;
    {
        std::lock_guard lock(me->mutex_);
        range = me->range_;
        offset = me->readOffset_;
        stop = me->stopReading_;
        generation = me->generation_;
    }
    // Called before the test for the end, so an item without audio gets its silence even if there
    // is nothing to read.
    me->FeedPendingSilence();
    if (!range || stop) {
        gst_app_src_end_of_stream(src);
        return;
    }
    std::vector<std::uint8_t> data;
    std::vector<TriggerSector> triggers;
    // The length is only a hint and may be far larger than is sensible: a request for 4096 bytes
    // stays as it is, one for 1 MiB is cut to 65536.
    const bool read =
        me->disc_->ReadItem(*range, offset, std::min(length, kMaxRead), &data, &triggers);
    // Pause points are passed on before the bytes that hold them are pushed, so they are known
    // ahead of the data.
    if (!triggers.empty())
        me->NoteTriggers(generation, *range, triggers);
    if (!read) {
        GError* error = g_error_new_literal(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_READ,
                                            "The VideoCD cannot be read");
        // The error goes to the bus first; the end of stream after it keeps the demultiplexer from
        // waiting for more.
        gst_element_post_message(
            GST_ELEMENT(src), gst_message_new_error(GST_OBJECT(src), error, "VideoCD sector read"));
        g_error_free(error);
        gst_app_src_end_of_stream(src);
        return;
    }
    // A successful read without data marks the end of the item.
    if (data.empty()) {
        gst_app_src_end_of_stream(src);
        return;
    }
    GstBuffer* buffer = gst_buffer_new_memdup(data.data(), data.size());
    // In byte format the offset tells downstream which part of the item the buffer holds.
    GST_BUFFER_OFFSET(buffer) = offset;
    {
        // The position moves on before the push, so the next request starts behind this piece:
        // 65536 bytes read at 0 lead to 65536.
        std::lock_guard lock(me->mutex_);
        me->readOffset_ = offset + data.size();
    }
    // The push takes ownership of the buffer, so it is not released here.
    gst_app_src_push_buffer(src, buffer);
}

// Only notes the new position; the next OnNeedData reads from there.
int CVcdSourceFilter::OnSeekData(GstAppSrc*, std::uint64_t offset, void* self) {
    auto* me = static_cast<CVcdSourceFilter*>(self);
    std::lock_guard lock(me->mutex_);
    me->readOffset_ = offset;
    return TRUE;
}

void CVcdSourceFilter::OnPadAdded(GstElement*, GstPad* pad, void* self) {
    auto* me = static_cast<CVcdSourceFilter*>(self);
    bmd::gst::StringHandle name = bmd::gst::StringHandle::Adopt(gst_pad_get_name(pad));
    GstElement* queue = nullptr;
    // The demultiplexer names its pads by kind, such as "video_" or "audio_" with a suffix. A pad
    // of any other kind finds no queue and stays unlinked.
    if (g_str_has_prefix(name.get(), "video_"))
        queue = me->videoQueue_;
    else if (g_str_has_prefix(name.get(), "audio_"))
        queue = me->audioQueue_;
    if (!queue)
        return;
    bmd::gst::PadHandle sink = StaticPad(queue, "sink");
    // The first stream of each kind plays; others are left unread.
    if (!gst_pad_is_linked(sink.get()))
        gst_pad_link(pad, sink.get());
}

// Finds out when the current item has played out of the filter. Each input records how far its
// data reached and whether its end arrived; the input whose end completes the set reports the
// drained item, on its own streaming thread.
GstPadProbeReturn CVcdSourceFilter::OnRendererData(GstPad* pad, GstPadProbeInfo* info, void* self) {
    auto* me = static_cast<CVcdSourceFilter*>(self);
    bool drained = false;
    std::uint64_t generation = 0;
    GstClockTime end = 0;
    {
        std::lock_guard lock(me->mutex_);
        const auto found = std::find_if(me->watches_.begin(), me->watches_.end(),
                                        [pad](const auto& w) { return w->pad.get() == pad; });
        if (found == me->watches_.end())
            return GST_PAD_PROBE_OK;
        Watch& watch = **found;
        if (GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
            buffer && (info->type & GST_PAD_PROBE_TYPE_BUFFER)) {
            // The end of a buffer counts, not its start: a picture at 9.96 s lasting 0.04 s
            // reaches 10.00 s. Without a duration the start has to do.
            GstClockTime at = GST_BUFFER_PTS(buffer);
            if (GST_CLOCK_TIME_IS_VALID(at)) {
                if (GST_BUFFER_DURATION_IS_VALID(buffer))
                    at += GST_BUFFER_DURATION(buffer);
                const GstClockTime stream =
                    gst_segment_to_stream_time(&watch.segment, GST_FORMAT_TIME, at);
                if (GST_CLOCK_TIME_IS_VALID(stream) &&
                    (!GST_CLOCK_TIME_IS_VALID(watch.end) || stream > watch.end))
                    watch.end = stream;
            }
            return GST_PAD_PROBE_OK;
        }
        GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
        if (!event)
            return GST_PAD_PROBE_OK;
        switch (GST_EVENT_TYPE(event)) {
            case GST_EVENT_FLUSH_STOP:
                watch.ended = false;
                watch.end = GST_CLOCK_TIME_NONE;
                return GST_PAD_PROBE_OK;
            case GST_EVENT_SEGMENT: {
                const GstSegment* segment = nullptr;
                gst_event_parse_segment(event, &segment);
                if (segment && segment->format == GST_FORMAT_TIME)
                    gst_segment_copy_into(segment, &watch.segment);
                return GST_PAD_PROBE_OK;
            }
            case GST_EVENT_EOS:
                break;
            default:
                return GST_PAD_PROBE_OK;
        }
        // The end of the disc passes through without a report.
        if (me->passEnd_)
            return GST_PAD_PROBE_OK;
        watch.ended = true;
        const bool all = std::all_of(me->watches_.begin(), me->watches_.end(),
                                     [](const auto& w) { return w->ended; });
        if (!all)
            return GST_PAD_PROBE_OK;
        // The longest input gives the item's end: video up to 10.00 s and audio up to 10.02 s give
        // 10.02. If no input had timed data, the result is 0.
        for (const auto& w : me->watches_)
            if (GST_CLOCK_TIME_IS_VALID(w->end))
                end = std::max(end, w->end);
        drained = true;
        generation = me->generation_;
    }
    if (drained) {
        // mutex_ is released by now, so the handler can ask this filter for its state, for example
        // through Generation.
        std::lock_guard handlers(me->handlersMutex_);
        if (me->drained_)
            me->drained_(generation, double(end) / GST_SECOND);
    }
    return GST_PAD_PROBE_OK;
}

// Seeks are the only events treated here. During an item they go on to the demultiplexer, except
// on an audio branch fed with silence; after the end of the disc they ask for a restart instead.
GstPadProbeReturn CVcdSourceFilter::OnUpstreamEvent(GstPad* pad, GstPadProbeInfo* info,
                                                    void* self) {
    auto* me = static_cast<CVcdSourceFilter*>(self);
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (!event || GST_EVENT_TYPE(event) != GST_EVENT_SEEK)
        return GST_PAD_PROBE_OK;
    std::function<void()> restart;
    bool silentBranch = false;
    {
        std::lock_guard lock(me->mutex_);
        if (me->ended_) {
            // One seek can arrive on both branches with the same sequence number. Only the first
            // arrival calls the restart handler; the second is taken without effect.
            const std::uint32_t seqnum = gst_event_get_seqnum(event);
            if (seqnum != me->lastRestartSeqnum_) {
                me->lastRestartSeqnum_ = seqnum;
                restart = me->restart_;
            }
        } else {
            // The audio branch of an item without audio has no demultiplexer behind it:
            // a seek there starts its silence again.
            silentBranch =
                me->range_ && !me->range_->hasAudio && GST_PAD_PARENT(pad) == me->audioQueue_;
            // A seek brings its own rate to the demultiplexer.
            me->chainRate_ = 1.0;
            if (GST_PAD_PARENT(pad) == me->videoQueue_)
                ++me->seeks_;
            if (!silentBranch)
                return GST_PAD_PROBE_OK;
        }
    }
    // Returning HANDLED makes the probe responsible for the event, so it is released and taken out
    // of info.
    gst_event_unref(event);
    GST_PAD_PROBE_INFO_DATA(info) = nullptr;
    if (restart) {
        restart();
    } else if (silentBranch) {
        bmd::gst::PadHandle sink = StaticPad(me->audioQueue_, "sink");
        // The silence has already put an end of stream into this queue, and only a flush makes it
        // accept data again. No lock is held, because the flush reaches OnDownstream, which takes
        // mutex_.
        gst_pad_send_event(sink.get(), gst_event_new_flush_start());
        gst_pad_send_event(sink.get(), gst_event_new_flush_stop(TRUE));
        me->FeedSilence();
    }
    return GST_PAD_PROBE_HANDLED;
}

}  // namespace vcd
