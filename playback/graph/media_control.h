#pragma once
// Running, pausing and stopping a graph. A stopped graph keeps its position and the last
// picture; Run after Stop continues where it stood. Calls return at once; the change
// completes in the background and GetState tells when it has.

#include "playback/graph/graph_types.h"
#include "playback/graph/result_codes.h"

#include <QString>
#include <vector>

class CRegFilterInfo;

class CMediaControl {
public:
    virtual ~CMediaControl() = default;
    virtual HRESULT Run() = 0;
    virtual HRESULT Pause() = 0;
    virtual HRESULT Stop() = 0;
    // Pauses, waits until the first picture of the current position is on screen (at most
    // a second: S_FALSE when it is not there yet and comes later), then stops.
    virtual HRESULT StopWhenReady() = 0;
    // The state the graph is in, or is going to: S_OK when it is there,
    // VFW_S_STATE_INTERMEDIATE when it is still changing after `timeout_ms` (0 asks
    // without waiting; negative waits without bound), a failure when it cannot get there.
    virtual HRESULT GetState(int32_t timeout_ms, OAFilterState* state) = 0;
    // The registered filters, in registration order (hidden ones left out).
    virtual std::vector<CRegFilterInfo> GetRegFilterCollection() = 0;
};
