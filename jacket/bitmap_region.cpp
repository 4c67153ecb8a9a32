// A window region from the opaque pixels of a bitmap: whole horizontal runs of pixels
// outside the key range, merged into the region in batches.

#include <QList>
#include <bit>

#include "jacket/bitmap_utils.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr QRgb kColourMask = 0x00FFFFFFu;

// The first x from `from` on whose colour equals key (wantKey) or differs from it
// (!wantKey); width when there is none. Four pixels at a time where the processor can.
int FindPixel(const QRgb* line, int from, int width, QRgb key, bool wantKey) {
    int x = from;
#if defined(__SSE2__)
    const __m128i keys = _mm_set1_epi32(static_cast<int>(key));
    const __m128i colour = _mm_set1_epi32(static_cast<int>(kColourMask));
    const int flip = wantKey ? 0 : 0xF;
    for (; x + 8 <= width; x += 8) {
        const __m128i a =
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + x)), colour);
        const __m128i b =
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + x + 4)), colour);
        const int low = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(a, keys))) ^ flip;
        const int high = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(b, keys))) ^ flip;
        const int bits = low | high << 4;
        if (bits)
            return x + std::countr_zero(static_cast<unsigned>(bits));
    }
#endif
    for (; x < width; ++x) {
        if (((line[x] & kColourMask) == key) == wantKey)
            return x;
    }
    return width;
}

// Rectangles handed to the region at once.
constexpr qsizetype kBatchSize = 2000;

struct KeyRange {
    int low[3];
    int high[3];

    bool Contains(QRgb pixel) const {
        const int channel[3] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
        for (int i = 0; i < 3; ++i) {
            if (channel[i] < low[i] || channel[i] > high[i])
                return false;
        }
        return true;
    }
};

// Collects the runs of one batch as y-x banded rectangles: a row whose runs equal those
// of the row above grows that band instead of adding rectangles.
class RunCollector {
public:
    void AddRow(int y, const QList<QRect>& runs) {
        if (runs.isEmpty()) {
            lastBandStart_ = -1;
            return;
        }
        if (lastBandStart_ >= 0 && SameRuns(runs) && rects_[lastBandStart_].bottom() == y - 1) {
            for (qsizetype i = lastBandStart_; i < rects_.size(); ++i) rects_[i].setBottom(y);
            return;
        }
        if (rects_.size() + runs.size() > kBatchSize)
            Flush();
        lastBandStart_ = rects_.size();
        rects_.append(runs);
    }

    void Flush() {
        if (!rects_.isEmpty()) {
            QRegion batch;
            batch.setRects(rects_.constData(), static_cast<int>(rects_.size()));
            region_ = region_.isEmpty() ? batch : region_.united(batch);
        }
        rects_.clear();
        lastBandStart_ = -1;
    }

    QRegion Take() {
        Flush();
        return region_;
    }

private:
    bool SameRuns(const QList<QRect>& runs) const {
        if (rects_.size() - lastBandStart_ != runs.size())
            return false;
        for (qsizetype i = 0; i < runs.size(); ++i) {
            const QRect& band = rects_[lastBandStart_ + i];
            if (band.left() != runs[i].left() || band.right() != runs[i].right())
                return false;
        }
        return true;
    }

    QList<QRect> rects_;
    qsizetype lastBandStart_ = -1;
    QRegion region_;
};

}  // namespace

std::optional<QRegion> CreateRegionFromBitmap(const QImage& bitmap, QRgb keyColour,
                                              QRgb tolerance) {
    if (bitmap.isNull())
        return std::nullopt;
    const QImage image = bitmap.format() == QImage::Format_RGB32
                             ? bitmap
                             : bitmap.convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return std::nullopt;
    const int key[3] = {qRed(keyColour), qGreen(keyColour), qBlue(keyColour)};
    const int extra[3] = {qRed(tolerance), qGreen(tolerance), qBlue(tolerance)};
    KeyRange range{};
    for (int i = 0; i < 3; ++i) {
        range.low[i] = key[i];
        range.high[i] = std::min(key[i] + extra[i], 255);
    }
    const bool exact = extra[0] == 0 && extra[1] == 0 && extra[2] == 0;
    const QRgb exactKey = keyColour & kColourMask;

    RunCollector collector;
    QList<QRect> runs;
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        runs.clear();
        if (exact) {
            // Runs are the stretches between key pixels.
            int x = FindPixel(line, 0, width, exactKey, false);
            while (x < width) {
                const int end = FindPixel(line, x, width, exactKey, true);
                runs.append(QRect(x, y, end - x, 1));
                x = FindPixel(line, end, width, exactKey, false);
            }
        } else {
            int x = 0;
            while (x < width) {
                const int start = x;
                while (x < width && !range.Contains(line[x])) ++x;
                if (x > start)
                    runs.append(QRect(start, y, x - start, 1));
                ++x;  // the pixel in the key range
            }
        }
        collector.AddRow(y, runs);
    }
    return collector.Take();
}
