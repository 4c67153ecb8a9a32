// Reduction of full-colour pictures to 256 colours: a median-cut palette and
// Floyd-Steinberg error diffusion onto it.

#include <algorithm>
#include <array>
#include <cmath>

#include "artwork.h"

namespace {

using Rgb = std::array<int, 3>;

// A group of pixels with its longest side in colour space. Measure has to run again whenever the
// pixels change, since the split loop picks boxes by the stored range and widest.
struct Box {
    std::vector<Rgb> pixels;
    int widest = 0;
    int range = 0;
    void Measure() {
        range = -1;
        for (int c = 0; c < 3; ++c) {
            int lo = 255, hi = 0;
            for (const Rgb& p : pixels) {
                lo = std::min(lo, p[c]);
                hi = std::max(hi, p[c]);
            }
            if (hi - lo > range) {
                range = hi - lo;
                widest = c;
            }
        }
    }
};

}  // namespace

QList<QRgb> MedianCutPalette(const QList<QImage>& pictures, int colours) {
    Box all;
    for (const QImage& picture : pictures) {
        const QImage img = picture.convertToFormat(QImage::Format_RGB32);
        // Every second pixel each way is plenty for the statistics.
        for (int y = 0; y < img.height(); y += 2)
            for (int x = 0; x < img.width(); x += 2) {
                const QRgb p = img.pixel(x, y);
                if (p == 0xFFFF00FF)
                    continue;  // key colour: added below on its own
                all.pixels.push_back({qRed(p), qGreen(p), qBlue(p)});
            }
    }
    std::vector<Box> boxes;
    all.Measure();
    boxes.push_back(std::move(all));
    // Keep one entry for the key colour and one each for black and white.
    const int wanted = colours - 3;
    while (int(boxes.size()) < wanted) {
        // Spread is weighted by the root of the pixel count: range 40 over 10000 pixels scores
        // 4000 and is split before range 100 over 400 pixels, which scores 2000.
        auto it = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
            return double(a.range) * std::sqrt(double(a.pixels.size())) <
                   double(b.range) * std::sqrt(double(b.pixels.size()));
        });
        // When the best box cannot be split, none can. This also ends the loop at once if no pixel
        // was sampled.
        if (it->pixels.size() < 2 || it->range == 0)
            break;
        Box& box = *it;
        const int c = box.widest;
        auto mid = box.pixels.begin() + box.pixels.size() / 2;
        // Only the median has to be in place, so a partial sort is enough. Both halves get pixels:
        // 5 split into 2 and 3.
        std::nth_element(box.pixels.begin(), mid, box.pixels.end(),
                         [c](const Rgb& a, const Rgb& b) { return a[c] < b[c]; });
        Box upper;
        upper.pixels.assign(mid, box.pixels.end());
        box.pixels.erase(mid, box.pixels.end());
        box.Measure();
        upper.Measure();
        // This comes last because push_back may move the boxes in memory, which leaves `it` and
        // `box` dangling.
        boxes.push_back(std::move(upper));
    }
    QList<QRgb> palette = {qRgb(0, 0, 0), qRgb(255, 255, 255), 0xFFFF00FF};
    for (const Box& box : boxes) {
        long long sum[3] = {0, 0, 0};
        for (const Rgb& p : box.pixels)
            for (int c = 0; c < 3; ++c) sum[c] += p[c];
        const long long n = std::max<long long>(1, box.pixels.size());
        palette.append(qRgb(int(sum[0] / n), int(sum[1] / n), int(sum[2] / n)));
    }
    while (palette.size() < colours) palette.append(qRgb(0, 0, 0));
    return palette;
}

QImage ReduceToPalette(const QImage& picture, const QList<QRgb>& palette) {
    const QImage src = picture.convertToFormat(QImage::Format_RGB32);
    const int w = src.width(), h = src.height();
    QImage out(w, h, QImage::Format_Indexed8);
    out.setColorTable(palette);
    // Two rows of carried error used in turn, with a spare cell at both ends. Pixel x reads cell x
    // + 1, so the spreading below can write to cells x and x + 2 at the picture's edges without a
    // test.
    std::vector<std::array<double, 3>> err(size_t(w + 2) * 2, {0, 0, 0});
    auto row = [&](int r) { return err.data() + size_t(r & 1) * size_t(w + 2); };
    for (int y = 0; y < h; ++y) {
        auto* cur = row(y);
        auto* next = row(y + 1);
        // This buffer was the current row one step earlier and must be emptied before it collects
        // errors for the row below.
        std::fill(next, next + w + 2, std::array<double, 3>{0, 0, 0});
        for (int x = 0; x < w; ++x) {
            const QRgb p = src.pixel(x, y);
            double want[3] = {qRed(p) + cur[x + 1][0], qGreen(p) + cur[x + 1][1],
                              qBlue(p) + cur[x + 1][2]};
            for (double& v : want) v = std::clamp(v, 0.0, 255.0);
            int best = 0;
            double bestD = 1e18;
            for (int i = 0; i < palette.size(); ++i) {
                const double dr = want[0] - qRed(palette[i]), dg = want[1] - qGreen(palette[i]),
                             db = want[2] - qBlue(palette[i]);
                const double d = dr * dr * 0.30 + dg * dg * 0.59 + db * db * 0.11;
                // Strictly less keeps the first of equal entries, so black padding at the end of a
                // palette from MedianCutPalette loses to entry 0.
                if (d < bestD) {
                    bestD = d;
                    best = i;
                }
            }
            out.setPixel(x, y, uint(best));
            const double e[3] = {want[0] - qRed(palette[best]), want[1] - qGreen(palette[best]),
                                 want[2] - qBlue(palette[best])};
            for (int c = 0; c < 3; ++c) {
                // The four shares add up to 16/16: an error of 16 passes 7 to the right and 3, 5
                // and 1 to the row below.
                cur[x + 2][c] += e[c] * 7 / 16;
                next[x][c] += e[c] * 3 / 16;
                next[x + 1][c] += e[c] * 5 / 16;
                next[x + 2][c] += e[c] * 1 / 16;
            }
        }
    }
    return out;
}

QImage MakePaletteBitmap(const QList<QRgb>& palette) {
    QImage img(128, 128, QImage::Format_Indexed8);
    img.setColorTable(palette);
    // Squares of 8 pixels, 16 in a row: pixel (20, 9) gives 1 * 16 + 2 = 18. The index reaches
    // 255, so the palette needs 256 entries.
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) img.setPixel(x, y, uint((y / 8) * 16 + x / 8));
    return img;
}
