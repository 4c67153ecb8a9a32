#pragma once
// The DVD graph builder: renders a DVD-Video volume into a filter graph of the graph
// layer (the navigator's filter "DVD Navigator" with its outputs "Video" and "Audio"
// connected to the registered "Video Renderer" and "Default DirectSound Device"), and
// hands out the navigator's control and information interfaces. The graph's media
// control, position, events, video window and basic audio work as for any graph; the
// navigator's EC_DVD_* events go into the graph's event queue.

#include <QString>
#include <memory>

#include "playback/dvd/dvd_control.h"
#include "playback/dvd/dvd_info.h"
#include "playback/dvd/dvd_types.h"
#include "playback/graph/filter_graph.h"

class IOpticalDrives;

// What GetDvdInterface can be asked for.
enum class DvdInterfaceId { kDvdControl, kDvdInfo, kLine21Decoder, kMixerPinConfig };

class IDvdGraphBuilder {
public:
    virtual ~IDvdGraphBuilder() = default;
    // The graph (borrowed; it lives as long as the builder). E_UNEXPECTED before a
    // volume was rendered.
    virtual HRESULT GetFiltergraph(CFilterGraph** graph) = 0;
    // The navigator's interfaces (borrowed, living as long as the builder);
    // E_NOINTERFACE for what this graph does not have.
    virtual HRESULT GetDvdInterface(DvdInterfaceId id, void** out) = 0;
    // Renders the volume at `path` (a VIDEO_TS.IFO file, a VIDEO_TS folder or its
    // parent, an ISO image, an optical device node), or, for an empty path, the first
    // optical drive whose disc holds VIDEO_TS. S_OK when everything rendered; S_FALSE
    // when some part did not (the status says which, including a volume that is
    // invalid or not found); a failure when no graph could be made.
    virtual HRESULT RenderDvdVideoVolume(const QString& path, std::uint32_t flags,
                                         dvd::RenderStatus* status) = 0;
};

// Makes the builder; the drives are asked when a volume is rendered without a path.
std::unique_ptr<IDvdGraphBuilder> CreateDvdGraphBuilder(
    std::shared_ptr<IOpticalDrives> drives = nullptr);
