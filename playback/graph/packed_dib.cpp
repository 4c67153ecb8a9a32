/*
 * Builds a bitmap in memory by writing the header fields byte by byte in little-endian order and
 * copying the rows in reverse.
 */
#include "playback/graph/packed_dib.h"

#include <cstring>

namespace bmd::graph_internal {

namespace {

// Rows are padded to a multiple of 4 bytes: a width of 5 needs 15 and takes 16.
int RowBytes(int width) {
    return (width * 3 + 3) & ~3;
}

void Put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

}  // namespace

int32_t PackedDibSize(int width, int height) {
    return kBitmapInfoHeaderSize + RowBytes(width) * height;
}

std::vector<uint8_t> PackedDibFromBgr(const uint8_t* pixels, int stride, int width, int height) {
    // The zero fill also supplies the row padding and the header fields that are not written.
    std::vector<uint8_t> dib(static_cast<size_t>(PackedDibSize(width, height)), 0);
    uint8_t* h = dib.data();
    Put32(h + 0, kBitmapInfoHeaderSize);                             // biSize
    Put32(h + 4, static_cast<uint32_t>(width));                      // biWidth
    Put32(h + 8, static_cast<uint32_t>(height));                     // biHeight: bottom-up
    Put16(h + 12, 1);                                                // biPlanes
    Put16(h + 14, 24);                                               // biBitCount
    Put32(h + 16, 0);                                                // biCompression: BI_RGB
    Put32(h + 20, static_cast<uint32_t>(RowBytes(width) * height));  // biSizeImage
    // biXPelsPerMeter, biYPelsPerMeter, biClrUsed, biClrImportant stay 0.
    uint8_t* out = h + kBitmapInfoHeaderSize;
    // Row 0 of the source lands in the last row of the bitmap. Only width * 3 bytes are copied, so
    // padding in the source is not carried over.
    for (int y = 0; y < height; ++y)
        std::memcpy(out + size_t(RowBytes(width)) * (height - 1 - y), pixels + size_t(stride) * y,
                    size_t(width) * 3);
    return dib;
}

}  // namespace bmd::graph_internal
