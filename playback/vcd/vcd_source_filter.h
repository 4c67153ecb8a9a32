#pragma once
// "VideoCD Source": the filter that feeds a VideoCD's play items into the graph. Its bin
// holds an appsrc serving the current item's user bytes as a seekable byte stream
// (random access, so the demultiplexer works on it as on a file: durations, exact
// seeks, rates) and an mpegpsdemux, made afresh for every item; the item's video and
// audio leave through queues as the pins "Video" (MPEG-1/2 video) and "Audio" (MPEG
// audio), which the builder connects to the registered decoders and renderers.
//
// Item changes happen while the graph runs: the queues are flushed, the old appsrc and
// demultiplexer go, new ones start, and the renderers start a new running time, as after
// a seek. An item's own end reaches the renderers (so they can pause without waiting
// for data) and is reported, so the player decides what comes next (a wait, another
// item, the end of the disc); the graph completes only at the end of the disc, when a
// sink of the source's own that gets no data has its end too. An item without audio (a
// still) gives the audio branch a moment of silence so the renderers can show its
// picture.
//
// An item may play only its first part (a play list's playing time): past it, data is
// dropped and the item ends there. An item started while the graph plays at another
// rate (a scan) plays at that rate too. The auto-pause points of the item (sectors with
// the trigger bit) are reported as they are read.
//
// Threads: PlayRange and EndStream from any one thread at a time; the handlers are
// called on streaming threads (the state handler on the graph's thread) and must not
// block.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "playback/graph/graph_filter.h"
#include "playback/vcd/vcd_disc.h"

typedef struct _GstAppSrc GstAppSrc;

namespace vcd {

inline constexpr const char* kSourceFilterName = "VideoCD Source";

// How an item plays.
struct ItemPlay {
    double rate = 1.0;         // the graph's rate when the item starts
    double playSeconds = 0.0;  // how much of it plays; 0 all of it
};

class CVcdSourceFilter final : public CGraphFilter {
public:
    static std::shared_ptr<CVcdSourceFilter> Make(std::shared_ptr<CVcdDisc> disc);
    ~CVcdSourceFilter() override;

    // Watches a connected renderer's input for the ends of items.
    void WatchRenderer(const CGraphPin& rendererInput);
    // Starts delivering `range` from its beginning, at once when the graph streams.
    void PlayRange(const SectorRange& range, const ItemPlay& play = {});
    // The disc is over: what still flows is dropped and the renderers get the end of
    // the stream, so the graph completes.
    void EndStream();
    bool Ended() const;
    // Gives an item without audio its silence once the audio branch runs; called from
    // the streaming thread and, a few times a second, by the player's thread.
    void FeedPendingSilence();
    // Counts PlayRange and EndStream calls; a drained report names the one it is for.
    std::uint64_t Generation() const;
    // Counts the seeks that reached an item (a jump within it, not playback).
    std::uint64_t SeekCount() const;

    // Every watched renderer had the end of the item numbered `generation`; `endSeconds`
    // is where its last picture ends on the item's timeline.
    using DrainedHandler = std::function<void(std::uint64_t generation, double endSeconds)>;
    void SetDrainedHandler(DrainedHandler handler);
    // A seek arrived after the end of the disc (Play at the end): the disc starts over.
    // Called on the seeking thread; the seek itself is dropped.
    void SetRestartHandler(std::function<void()> handler);
    // An auto-pause point of item `generation` was read: its picture is shown at
    // `seconds` on the item's timeline (from the item's first presentation time).
    using AutoPauseHandler = std::function<void(std::uint64_t generation, double seconds)>;
    void SetAutoPauseHandler(AutoPauseHandler handler);
    // The graph is asked to run, pause or stop (on the graph's thread, before it does).
    void SetStateRequestHandler(std::function<void(OAFilterState)> handler);

private:
    struct Watch;
    struct Branch;

    CVcdSourceFilter(bmd::gst::ElementHandle bin, std::shared_ptr<CVcdDisc> disc);
    bool BuildOutputs();
    void BuildChain();
    void RemoveChain();
    void SyncChain();
    bool OnBusMessage(GstMessage* message) override;
    void OnStateChanging(OAFilterState state) override;
    void NoteTriggers(std::uint64_t generation, const SectorRange& range,
                      const std::vector<TriggerSector>& triggers);
    GstPadProbeReturn OnBranchData(Branch& branch, GstPad* pad, GstPadProbeInfo* info);
    void FeedSilence();
    bool Streaming() const;
    static void OnNeedData(GstAppSrc* src, unsigned length, void* self);
    static int OnSeekData(GstAppSrc* src, std::uint64_t offset, void* self);
    static void OnPadAdded(GstElement* demux, GstPad* pad, void* self);
    static GstPadProbeReturn OnRendererData(GstPad* pad, GstPadProbeInfo* info, void* self);
    static GstPadProbeReturn OnUpstreamEvent(GstPad* pad, GstPadProbeInfo* info, void* self);
    static GstPadProbeReturn OnDownstream(GstPad* pad, GstPadProbeInfo* info, void* self);

    std::shared_ptr<CVcdDisc> disc_;
    GstElement* videoQueue_ = nullptr;  // owned by the bin
    GstElement* audioQueue_ = nullptr;
    GstElement* endQueue_ = nullptr;  // in front of the sink that holds the graph's end
    GstElement* source_ = nullptr;    // the current chain, owned by the bin
    GstElement* demux_ = nullptr;
    gulong padAdded_ = 0;
    std::vector<gulong> upstreamProbes_;
    std::vector<gulong> downstreamProbes_;

    mutable std::mutex mutex_;  // what follows
    std::optional<SectorRange> range_;
    std::uint64_t readOffset_ = 0;
    std::uint64_t generation_ = 0;
    bool ended_ = false;
    bool passEnd_ = false;
    bool silencePending_ = false;
    std::uint32_t lastRestartSeqnum_ = 0;
    std::vector<std::unique_ptr<Watch>> watches_;
    std::unique_ptr<Branch> videoBranch_, audioBranch_;
    ItemPlay play_;
    double chainRate_ = 1.0;  // the rate the item's segments are given; 1 once a seek set it
    std::uint64_t seeks_ = 0;
    bool stopReading_ = false;
    bool lengthAnnounced_ = false;            // the item's length was announced
    std::set<std::uint32_t> triggers_;        // the current item's points reported, by sector
    std::optional<std::uint64_t> itemStart_;  // its first presentation time (90 kHz)
    std::function<void()> restart_;
    // The streaming threads' reports are made under this: once a handler is replaced,
    // the old one is not running and never runs again.
    std::mutex handlersMutex_;
    DrainedHandler drained_;
    AutoPauseHandler autoPause_;
    std::function<void(OAFilterState)> stateRequest_;
    std::mutex switchMutex_;  // one item change at a time
};

}  // namespace vcd
