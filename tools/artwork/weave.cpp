// The fill pattern of client areas outside the panel: a dark basket weave of graphite
// strands, 96 x 96 and seamless when tiled.

#include <cmath>

#include "artwork.h"
#include "look.h"

QImage MakeWeavePattern() {
    constexpr int kSize = 96;
    constexpr int kStrand = 8;  // 12 strands each way, an even count so it tiles
    QImage img(kSize, kSize, QImage::Format_RGB32);
    const QColor base(0x1E, 0x21, 0x25);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const int cx = x / kStrand, cy = y / kStrand;
            const int u = x % kStrand, v = y % kStrand;
            // Over-under: in a cell the horizontal strand lies on top when the cell's
            // parity is even.
            const bool horizontal = ((cx + cy) & 1) == 0;
            const int across = horizontal ? v : u;  // position across the strand
            const int along = horizontal ? u : v;   // position along it
            // Round the strand across its width, darken it where it dives under.
            const double t = (across + 0.5) / kStrand;
            const double bulge = std::sin(t * M_PI);
            const double dive = std::sin((along + 0.5) / kStrand * M_PI);
            double light = -8 + 12 * bulge * (0.6 + 0.4 * dive);
            if (across == 0 || across == kStrand - 1)
                light -= 5;  // the gap between strands
            // Fibres along the strand.
            light += (look::Hash01(horizontal ? y : x, (horizontal ? x : y) / 3, 7) - 0.5) * 3;
            QColor c = look::Lift(base, light);
            if (!horizontal)
                c = look::Lift(c, -2);
            img.setPixel(x, y, c.rgb());
        }
    }
    return img;
}
