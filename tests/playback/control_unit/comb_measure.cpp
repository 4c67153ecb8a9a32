/*
 * Unpacks a 24-bit bitmap into luma rows, top row first, then sums squared differences over
 * overlapping triples of rows and returns the two sums as one ratio.
 */
#include "tests/playback/control_unit/comb_measure.h"

#include <cstring>
#include <vector>

namespace comb_measure {

namespace {

int32_t ReadInt32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return static_cast<int32_t>(v);  // little-endian hosts only, as the bitmaps
}

}  // namespace

double CombOfDib(const uint8_t* dib, size_t size, int fromRow) {
    if (!dib || size < 40)
        return -1;
    const int32_t width = ReadInt32(dib + 4);
    const int32_t height = ReadInt32(dib + 8);
    const uint16_t bits = static_cast<uint16_t>(dib[14] | (dib[15] << 8));
    // Three rows have to remain from fromRow on: with fromRow 40, a height of 42 is refused and 43
    // gives a single triple.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192 || bits != 24 || fromRow < 0 ||
        fromRow + 3 > height)
        return -1;
    // Rows are padded to four bytes: a width of 30 has 90 bytes of pixels and a stride of 92.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t(3);
    if (size < 40 + stride * static_cast<size_t>(height))
        return -1;
    // Luma of each row, top-down.
    std::vector<int> luma(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = dib + 40 + stride * static_cast<size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const uint8_t* px = row + 3 * x;
            luma[static_cast<size_t>(y) * width + x] = (px[0] + 2 * px[1] + px[2]) / 4;
        }
    }
    double neighbours = 0, twoApart = 0, pairs = 0;
    for (int y = fromRow; y + 2 < height; ++y) {
        const int* r0 = &luma[static_cast<size_t>(y) * width];
        const int* r1 = r0 + width;
        const int* r2 = r1 + width;
        for (int x = 0; x < width; ++x) {
            const double d1 = r0[x] - r1[x], d2 = r0[x] - r2[x];
            neighbours += d1 * d1;
            twoApart += d2 * d2;
        }
        pairs += width;
    }
    // At least one triple was summed, so pairs is above zero and a flat picture gives 0 / n, not 0
    // / 0.
    return neighbours / (twoApart + pairs);
}

}  // namespace comb_measure
