// Copying bitmaps, compositing with a key colour and filling regions with a bitmap.

#include <QPainter>

#include "jacket/bitmap_utils.h"

namespace {

// Drops the top byte, which a 32-bit RGB image does not use for colour, so that it cannot spoil a
// comparison.
constexpr QRgb kColourMask = 0x00FFFFFFu;

QImage ScreenFormat(const QImage& image) {
    return image.format() == QImage::Format_RGB32 ? image
                                                  : image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

bool CopyBitmap(QImage& destination, const QImage& source) {
    if (source.isNull())
        return false;
    // CopyBitmap, DrawTransparent and FillRegionWithBitmap each hold one of these until they
    // return.
    CSharedPalette palette;
    // ScreenFormat may return an image that shares the source's pixels; copy() gives the
    // destination its own.
    destination = ScreenFormat(source).copy();
    return true;
}

// The key is looked for in the destination, not in the source: with key 0xFF00FF, every
// destination pixel of that colour takes the source pixel at the same place, and the others stay.
// Only the area common to both images, from the top left corner, is visited.
void DrawTransparent(QImage& destination, const QImage& source, QRgb keyColour) {
    if (destination.isNull() || source.isNull())
        return;
    CSharedPalette palette;
    if (destination.format() != QImage::Format_RGB32)
        destination = destination.convertToFormat(QImage::Format_RGB32);
    const QImage from = ScreenFormat(source);
    const QRgb key = keyColour & kColourMask;
    const int width = std::min(destination.width(), from.width());
    const int height = std::min(destination.height(), from.height());
    for (int y = 0; y < height; ++y) {
        auto* dst = reinterpret_cast<QRgb*>(destination.scanLine(y));
        const auto* src = reinterpret_cast<const QRgb*>(from.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if ((dst[x] & kColourMask) == key)
                dst[x] = src[x];
        }
    }
}

void DrawTransparentPiece(QImage& destination, const QImage& source, const QPoint* sourcePos,
                          int divisor, std::optional<QRgb> keyColour) {
    if (destination.isNull() || source.isNull())
        return;
    const QPoint at = sourcePos ? *sourcePos : QPoint(0, 0);
    // Only the top part is composited: a height of 90 with divisor 3 gives 30 rows, and the rows
    // below stay untouched. A divisor of zero or less counts as 1.
    const int rows = destination.height() / std::max(divisor, 1);
    // Beyond the source's edges the piece is black.
    QImage piece(destination.width(), rows, QImage::Format_RGB32);
    piece.fill(0xFF000000u);
    {
        QPainter painter(&piece);
        painter.drawImage(QPoint(0, 0), source, QRect(at, piece.size()));
    }
    // Without a given key, the destination's top left pixel decides which colour is replaced, so
    // it must be read before the compositing changes it.
    const QRgb key = keyColour ? *keyColour : destination.pixel(0, 0);
    DrawTransparent(destination, piece, key);
}

bool FillRegionWithBitmap(const QImage& bitmap, const QRegion& region, QPainter& painter,
                          bool stretchX, bool stretchY, const QRect* sourceRect) {
    CSharedPalette palette;
    // The clip trims tiles that overhang the region. It stays set on the painter after the return.
    painter.setClipRegion(region);
    const QRect box = region.boundingRect();
    const QRect source = sourceRect ? *sourceRect : bitmap.rect();
    if (source.width() <= 0 || source.height() <= 0 || bitmap.isNull())
        return true;
    // Rounds up so the box is fully covered: a box 250 wide and a source 100 wide need (250 + 99)
    // / 100 = 3 columns, the last overhanging by 50. A stretched direction needs one tile as long
    // as the box.
    const int columns = stretchX ? 1 : (box.width() + source.width() - 1) / source.width();
    const int rows = stretchY ? 1 : (box.height() + source.height() - 1) / source.height();
    const QSize tile(stretchX ? box.width() : source.width(),
                     stretchY ? box.height() : source.height());
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QPoint origin(box.left() + column * source.width(),
                                box.top() + row * source.height());
            if (stretchX || stretchY)
                painter.drawImage(QRect(origin, tile), bitmap, source);
            else
                painter.drawImage(origin, bitmap, source);
        }
    }
    return true;
}
