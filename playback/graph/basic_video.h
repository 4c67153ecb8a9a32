#pragma once
// The video of a graph: its native size and the picture on screen. A graph offers this
// only while a video renderer in it is connected.

#include "playback/graph/result_codes.h"

#include <cstdint>

class CBasicVideo {
public:
    virtual ~CBasicVideo() = default;
    // The decoded picture size in pixels; fails before the stream's format is known.
    virtual HRESULT GetVideoSize(int32_t* width, int32_t* height) = 0;
    // The display aspect of the picture the renderer was last given (its size times its
    // pixel aspect), x:y in lowest terms; fails before the stream's format is known.
    virtual HRESULT GetPictureAspectRatio(int32_t* x, int32_t* y) = 0;
    // The picture on screen at its native size as a packed device-independent bitmap: a
    // 40-byte BITMAPINFOHEADER (24 bits per pixel, uncompressed, rows bottom-up, each row
    // padded to 4 bytes) followed by the pixels. With a null buffer, *size receives the
    // bytes needed; with a buffer, *size says its capacity (E_OUTOFMEMORY when too small)
    // and receives the bytes written. E_UNEXPECTED when no picture has been shown yet.
    virtual HRESULT GetCurrentImage(int32_t* size, uint8_t* buffer) = 0;
};
