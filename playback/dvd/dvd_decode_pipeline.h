#pragma once
// The navigator's decode pipeline: blocks of the disc go in through an appsrc and are
// demultiplexed (mpegpsdemux); the video goes through mpegvideoparse and the MPEG video
// decoder into the subpicture overlay (dvdspu, which also draws the menu highlights);
// each audio stream gets its decoder (AC-3, MPEG, LPCM, DTS where one is installed)
// and one of them is chosen; one subpicture stream is chosen for the overlay.
//
// Methods may be called from any thread; the streaming threads build the stream
// branches as the demultiplexer finds them.

#include <gst/gst.h>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "playback/dvd/playback_rate.h"
#include "playback/graph/gst_handles.h"

namespace dvd {

struct HighlightArea {
    int sx = 0, sy = 0, ex = 0, ey = 0;
    std::uint32_t palette = 0;  // four colour indexes (high 16 bits) and alphas
};

class CDvdDecodePipeline {
public:
    CDvdDecodePipeline() = default;
    ~CDvdDecodePipeline();
    CDvdDecodePipeline(const CDvdDecodePipeline&) = delete;
    CDvdDecodePipeline& operator=(const CDvdDecodePipeline&) = delete;

    // Builds the pipeline into `bin` (a pipeline of its own when null) with the given
    // sinks (floating references are taken; null: an automatic sink).
    bool Build(GstElement* bin, GstElement* videoSink, GstElement* audioSink, std::string* error);
    GstElement* Bin() const { return bin_.get(); }

    // Takes the buffer.
    bool Push(GstBuffer* buffer);
    std::uint64_t QueuedBytes() const;
    // True when nothing waits in the source or the stream queues.
    bool IsDrained() const;
    // Drops everything queued; the next data starts a new running time, at the
    // presentation time (90 kHz) the first unit after the flush gives.
    void Flush();
    void SetTimeBase(std::uint32_t startPtm);
    // Shows the last picture and holds it (still on), or lets pictures flow (off).
    void StillFrame(bool on);
    // Gives the still's picture again, and a gap to the sound, for sinks that lost it.
    void RefreshStill();
    // Slow motion: 0 < rate < 1 plays slowly without sound; 1.0 plays normally.
    void SetPlaybackRate(double rate) { rate_.Set(rate); }
    double PlaybackRate() const { return rate_.Get(); }

    // Tells the demultiplexer which streams the coming data holds, so it makes their
    // branches now: audio as (coding mode, physical number) pairs (coding modes as the
    // disc's attributes give them), subpictures as physical numbers.
    void DeclareStreams(const std::vector<std::pair<int, int>>& audio,
                        const std::vector<int>& subpictures);
    // Audio by MPEG stream id (0x80.. AC-3, 0x88.. DTS, 0xA0.. LPCM, 0xC0.. MPEG),
    // subpicture by physical stream number (0..31); -1 none.
    // `immediately`: now (a user's choice); otherwise where the stream stands in the
    // data fed so far (the disc's own choice at a title change).
    void SelectAudio(int streamId, bool immediately);
    void SelectSubpicture(int physical, bool forcedOnly, bool immediately);
    int SelectedAudio() const;
    void SetClut(const std::uint32_t clut[16]);
    void SetHighlight(const HighlightArea& area);
    void ClearHighlight();

    // Puts a mark into the data; `onShown` gets its three values when the pictures
    // before it have been decoded and go to the screen. Called on a streaming thread:
    // it must not block.
    void SetMarkHandler(std::function<void(int, int, std::uint32_t)> onShown);
    void Mark(int a, int b, std::uint32_t c);

    // Streams whose decoder could not be made (bit 1 audio, bit 2 subpicture).
    int FailedStreamFlags() const;
    // Audio streams the demultiplexer found.
    int AudioStreamsSeen() const;

private:
    static void OnPadAdded(GstElement* demux, GstPad* pad, gpointer self);
    void AddStream(GstPad* pad);
    bool AddAudioBranch(GstPad* pad, int streamId);
    void AddSubpictureBranch(GstPad* pad, int physical);
    void Discard(GstPad* pad);
    void SendToOverlay(GstStructure* structure);
    void ApplyAudioSelection();
    static GstPadProbeReturn OnSelectorEvent(GstPad* pad, GstPadProbeInfo* info, gpointer self);
    void ApplySubpictureSelection();
    static GstPadProbeReturn OnSubpictureUnit(GstPad* pad, GstPadProbeInfo* info, gpointer self);
    void ReplaySubpicture();
    static GstPadProbeReturn OnDemuxedData(GstPad* pad, GstPadProbeInfo* info, gpointer self);
    static GstPadProbeReturn OnVideoMark(GstPad* pad, GstPadProbeInfo* info, gpointer self);
    static GstPadProbeReturn OnSubpictureData(GstPad* pad, GstPadProbeInfo* info, gpointer self);
    void SendClut();
    void SendHighlight();

    bmd::gst::ElementHandle bin_;
    GstElement* source_ = nullptr;  // owned by the bin
    GstElement* demux_ = nullptr;
    GstElement* videoQueue_ = nullptr;
    GstElement* overlay_ = nullptr;
    GstElement* audioSelector_ = nullptr;
    GstElement* subpictureSelector_ = nullptr;
    bool ownsBin_ = false;
    std::vector<bmd::gst::PadHandle> demuxPads_;  // the demultiplexer's stream pads
    bool timeBasePending_ = true;                 // the next unit's start becomes running time 0
    bool awaitingPicture_ = false;                // the first picture after that start is to come
    GstClockTime timeBase_ = 0;
    std::map<GstPad*, bmd::gst::BufferHandle> lastSubpictureUnits_;  // by selector pad

    CPlaybackRate rate_;
    mutable std::mutex mutex_;
    std::map<int, GstPad*> audioPads_;  // selector sink pads by stream id
    std::map<int, GstPad*> subpicturePads_;
    std::map<int, GstElement*> audioQueues_;
    int audio_ = 0x80;
    int subpicture_ = 0;
    bool forcedOnly_ = false;
    bool audioChosen_ = false;
    bool subpictureChosen_ = false;
    int failed_ = 0;
    // The overlay forgets colours and highlights given before it knows its subpicture
    // format; they are given again with the first subpicture data after that.
    std::uint32_t clut_[16] = {};
    bool haveClut_ = false;
    bool formatPending_ = true;
    bool subpictureStarted_ = false;  // the overlay's subpicture input had its stream start
    std::optional<HighlightArea> highlight_;
    std::function<void(int, int, std::uint32_t)> onMark_;
};

}  // namespace dvd
