#pragma once
// The audio of a graph. A graph offers this only while an audio renderer in it is
// connected.

#include "playback/graph/result_codes.h"

#include <cstdint>

class CBasicAudio {
public:
    virtual ~CBasicAudio() = default;
    // Volume in hundredths of a decibel: 0 full, -10000 silent (E_INVALIDARG outside).
    virtual HRESULT put_Volume(int32_t volume) = 0;
    virtual HRESULT get_Volume(int32_t* volume) = 0;
};
