#pragma once
// How combed a picture is: the energy of the differences between neighbouring lines
// against that of lines two apart. The two fields of a combed frame show moving edges in
// different places, so neighbouring lines (of different fields) differ where lines two
// apart (of the same field) agree. A frame whose lines belong together measures about 1
// or less; a combed one far more.

#include <cstddef>
#include <cstdint>

namespace comb_measure {

// The rows of the frame-number band at the top of the test pictures, left out.
inline constexpr int kBandRows = 40;

// Over the luma of a packed 24-bit bottom-up DIB (as CBasicVideo hands out), from row
// `fromRow` (top-down) on: E1 / (E2 + n), E1 and E2 the sums of squared differences of
// neighbouring lines and lines two apart over n pixel pairs (the n keeps pictures without
// vertical detail near 0). -1 when the bitmap cannot be read.
double CombOfDib(const uint8_t* dib, size_t size, int fromRow);

}  // namespace comb_measure
