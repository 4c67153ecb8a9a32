#pragma once
// Packed device-independent bitmaps: a BITMAPINFOHEADER followed by the pixels.

#include <cstdint>
#include <vector>

namespace bmd::graph_internal {

inline constexpr int kBitmapInfoHeaderSize = 40;

// The bytes of a 24-bit, uncompressed, bottom-up packed DIB of a picture whose rows are
// top-down B, G, R triplets `stride` bytes apart.
std::vector<uint8_t> PackedDibFromBgr(const uint8_t* pixels, int stride, int width, int height);
// The size such a DIB of width x height takes.
int32_t PackedDibSize(int width, int height);

}  // namespace bmd::graph_internal
