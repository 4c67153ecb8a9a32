#pragma once
// Position, duration and rate of a graph, in seconds. Rate 1.0 is normal speed. A
// position set while the graph is stopped is where Run or Pause begins.

#include "playback/graph/result_codes.h"

class CMediaPosition {
public:
    virtual ~CMediaPosition() = default;
    // Fails when the medium has no known length (a live stream).
    virtual HRESULT get_Duration(double* seconds) = 0;
    virtual HRESULT get_CurrentPosition(double* seconds) = 0;
    // Moves to the position; the picture shown afterwards is the one at that time.
    virtual HRESULT put_CurrentPosition(double seconds) = 0;
    virtual HRESULT get_Rate(double* rate) = 0;
    // A rate of 0 or below is refused (E_INVALIDARG) for media files.
    virtual HRESULT put_Rate(double rate) = 0;
};
