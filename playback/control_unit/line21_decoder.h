#pragma once
// The closed-caption (line 21) decoder of a graph, as the DVD graph builder hands it out
// for DvdInterfaceId::kLine21Decoder, or the filter "Line21 Decoder" of a file's graph
// (playback/captions/). While a graph has none, the control unit's caption calls answer
// 1 (not available).

#include <cstdint>

#include "playback/graph/result_codes.h"

class ILine21Decoder {
public:
    virtual ~ILine21Decoder() = default;
    virtual HRESULT SetServiceState(bool on) = 0;
    virtual HRESULT GetServiceState(bool* on) = 0;
    // 0 opaque, 1 transparent.
    virtual HRESULT GetDrawBackgroundMode(int32_t* mode) = 0;
    virtual HRESULT GetBackgroundColor(uint32_t* color) = 0;
};
