#pragma once
// The VideoCD component's three interfaces: the builder renders a disc into a graph of
// the graph layer; the control moves through the disc (tracks, playback control lists,
// selections, scan); the info describes it. The builder owns the other two; they live
// as long as it does, and it has to go before the graph it handed over.

#include <QString>
#include <cstdint>
#include <memory>

#include "playback/graph/filter_graph.h"
#include "playback/graph/result_codes.h"

class IOpticalDrives;

class IVideoCdControl {
public:
    virtual ~IVideoCdControl() = default;
    // Starts the disc over: list id 1, or the first track.
    virtual HRESULT PlayFromStart() = 0;
    // The next or previous track, or the current list's next or previous list. Fails
    // when there is none (the current item goes on).
    virtual HRESULT NextTrack() = 0;
    virtual HRESULT PreviousTrack() = 0;
    // The current list's return list.
    virtual HRESULT ReturnToList() = 0;
    // A selection of the current selection list by its number (the number keys).
    virtual HRESULT SelectNumber(int number) = 0;
    // The selection list's default selection.
    virtual HRESULT SelectDefault() = 0;
    // A point in the video window's client area: the selection whose area holds it is
    // highlighted (select) or taken (activate). Lists without areas ignore points.
    virtual HRESULT SelectAt(int32_t x, int32_t y) = 0;
    virtual HRESULT ActivateAt(int32_t x, int32_t y) = 0;
    // Plays at a forward rate; 1.0 ends a scan.
    virtual HRESULT Scan(double rate) = 0;
};

class IVideoCdInfo {
public:
    virtual ~IVideoCdInfo() = default;
    // "VCD 2.0", "SVCD", ...
    virtual QString FormatName() const = 0;
    virtual int TrackCount() const = 0;
    virtual bool HasPlaybackControl() const = 0;
    // The list id playing now (0 without playback control), and the track playing (0
    // when a segment or nothing plays).
    virtual int CurrentListId() const = 0;
    virtual int CurrentTrack() const = 0;
    // The selection last highlighted with SelectAt (0 none).
    virtual int HighlightedSelection() const = 0;
    // Waiting after an item (a play list's wait time, a selection list's timeout).
    virtual bool IsWaiting() const = 0;
    // Paused at an auto-pause point of the item (the graph still reports running).
    virtual bool IsAutoPaused() const = 0;
};

class IVideoCdBuilder {
public:
    virtual ~IVideoCdBuilder() = default;
    // The disc to open: a .cue image, a device node or a drive's mount point; empty (the
    // default) finds the first optical drive holding a VideoCD.
    virtual void SetSource(const QString& source) = 0;
    // Renders the disc. `drive`, `flags` and `status` are for compatibility and must be
    // zero. S_OK when the graph is built and cued at its first item.
    virtual HRESULT RenderVideoCd(const char* drive, uint32_t flags, int32_t* status) = 0;
    // Hands the graph over (once): the caller owns it from then on and releases the
    // builder before the graph. E_UNEXPECTED before a disc was rendered or when the
    // graph was handed over already.
    virtual HRESULT GetFiltergraph(std::unique_ptr<CFilterGraph>* graph) = 0;
    // The other two interfaces (borrowed); E_NOINTERFACE before a disc was rendered.
    virtual HRESULT QueryControl(IVideoCdControl** control) = 0;
    virtual HRESULT QueryInfo(IVideoCdInfo** info) = 0;
};

// Makes the builder; `drives` are asked when no source was set (the system's when null).
std::unique_ptr<IVideoCdBuilder> CreateVideoCdBuilder(
    std::shared_ptr<const IOpticalDrives> drives = nullptr);
