// Copying, key-colour compositing, filling regions with bitmaps, window regions from
// bitmaps, and the palette functions on a true-colour display.

#include <gtest/gtest.h>

#include <QPainter>
#include <QRandomGenerator>

#include "jacket/bitmap_utils.h"

namespace {

constexpr QRgb kKey = 0xFFFF00FFu;  // magenta

QImage Filled(int w, int h, QRgb c) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(c);
    return image;
}

// The region of the pixels outside the key range, built one pixel at a time.
QRegion PixelRegion(const QImage& image, QRgb key, QRgb tolerance) {
    // This is the slow reference that the results of CreateRegionFromBitmap are compared with.
    QRegion region;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // The range starts at the key and goes upward: key 100 with tolerance 20 takes in 100
            // to 120, while 99 is outside. The cap makes key 250 with tolerance 30 end at 255.
            const bool inRed =
                qRed(p) >= qRed(key) && qRed(p) <= std::min(255, qRed(key) + qRed(tolerance));
            const bool inGreen = qGreen(p) >= qGreen(key) &&
                                 qGreen(p) <= std::min(255, qGreen(key) + qGreen(tolerance));
            const bool inBlue =
                qBlue(p) >= qBlue(key) && qBlue(p) <= std::min(255, qBlue(key) + qBlue(tolerance));
            // One channel out of range is enough to make the pixel part of the region.
            if (!(inRed && inGreen && inBlue))
                region += QRect(x, y, 1, 1);
        }
    }
    return region;
}

// The exclusive-or keeps points that lie in just one region, so an empty result means equal areas,
// however each region is split into rectangles.
bool SameArea(const QRegion& a, const QRegion& b) {
    return a.xored(b).isEmpty();
}

TEST(Palette, aTrueColourDisplayHasNoPaletteAndThePaletteFunctionsDoNothing) {
    EXPECT_FALSE(IsPaletteDisplay());
    EXPECT_EQ(CreateAppPalette(0), 0);
    EXPECT_EQ(CreateAppPalette(479), 0);
    QImage image = Filled(4, 4, 0xFF102030u);
    QPainter painter(&image);
    EXPECT_EQ(SelectAppPalette(&painter, CSharedPalette::GetPalette(), true), nullptr);
    EXPECT_EQ(SelectAppPalette(&painter, nullptr, false), nullptr);
    // The fill comes after both palette calls to show that they leave the painter usable.
    painter.fillRect(0, 0, 2, 2, QColor(0x40, 0x50, 0x60));
    painter.end();
    EXPECT_EQ(image.pixel(0, 0), 0xFF405060u) << "drawing still works";
}

TEST(Palette, everySharedPaletteCountsWhileItLives) {
    // Other shared palettes may already be alive, so the counts are checked relative to this one.
    const int before = CSharedPalette::InstanceCount();
    {
        CSharedPalette a;
        EXPECT_EQ(CSharedPalette::InstanceCount(), before + 1);
        {
            // A copy counts as an instance of its own, which makes three with a and c. Both b and
            // c are gone at the closing brace, so the count drops back by two.
            CSharedPalette b(a);
            CSharedPalette c;
            EXPECT_EQ(CSharedPalette::InstanceCount(), before + 3);
        }
        EXPECT_EQ(CSharedPalette::InstanceCount(), before + 1);
        EXPECT_EQ(CSharedPalette::GetPalette(), nullptr);
    }
    EXPECT_EQ(CSharedPalette::InstanceCount(), before);
}

TEST(CopyBitmap, makesAnIndependentCopyInTheScreenFormat) {
    // The source format differs from the expected one, so the format check below proves a
    // conversion and not just a copy.
    QImage source(5, 3, QImage::Format_ARGB32);
    source.fill(0xFF336699u);
    QImage destination = Filled(1, 1, 0xFF000000u);
    ASSERT_TRUE(CopyBitmap(destination, source));
    EXPECT_EQ(destination.size(), QSize(5, 3));
    EXPECT_EQ(destination.format(), QImage::Format_RGB32);
    // Changing the source after the copy shows that the destination does not follow it.
    source.setPixel(0, 0, 0xFF000000u);
    EXPECT_EQ(destination.pixel(0, 0), 0xFF336699u);

    // With a null source the call reports failure and the destination keeps its old size.
    QImage untouched = Filled(2, 2, 0xFF010203u);
    EXPECT_FALSE(CopyBitmap(untouched, QImage()));
    EXPECT_EQ(untouched.size(), QSize(2, 2));
}

TEST(DrawTransparent, keyColouredPixelsTakeTheSourceAndOthersStay) {
    struct Case {
        const char* name;
        QRgb destinationPixel;
        QRgb key;
        bool replaced;
    } cases[] = {
        {"exactKey", kKey, kKey, true},
        {"alphaIgnored", 0x00FF00FFu, kKey, true},
        {"nearKeyStays", 0xFFFE00FFu, kKey, false},
        {"blackKey", 0xFF000000u, 0xFF000000u, true},
        {"other", 0xFF123456u, kKey, false},
    };
    for (const Case& c : cases) {
        // The ground colour is not a key in any case, so pixel 0, 0 must come through unchanged
        // each time.
        QImage destination = Filled(3, 2, 0xFFABCDEFu);
        destination.setPixel(1, 1, c.destinationPixel);
        QImage source(3, 2, QImage::Format_RGB32);
        // Each source pixel encodes its own position, so a replaced pixel at 1, 1 must read 10,
        // 10, 99.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) source.setPixel(x, y, qRgb(x * 10, y * 10, 99));
        DrawTransparent(destination, source, c.key);
        // Alpha is masked because one case stores a destination pixel with alpha 0, and the match
        // is on colour alone.
        EXPECT_EQ(destination.pixel(1, 1) & 0xFFFFFF,
                  (c.replaced ? qRgb(10, 10, 99) : c.destinationPixel) & 0xFFFFFF)
            << c.name;
        EXPECT_EQ(destination.pixel(0, 0), 0xFFABCDEFu) << c.name;
    }
}

TEST(DrawTransparent, aSmallerSourceLeavesTheRestAlone) {
    QImage destination = Filled(4, 4, kKey);
    // The source reaches only to 1, 1. The key pixel at 3, 3 has no source pixel over it and so
    // stays as it is.
    DrawTransparent(destination, Filled(2, 2, 0xFF0000FFu), kKey);
    EXPECT_EQ(destination.pixel(1, 1), 0xFF0000FFu);
    EXPECT_EQ(destination.pixel(3, 3) & 0xFFFFFF, kKey & 0xFFFFFF);
}

TEST(DrawTransparentPiece, fillsHolesFromThePieceAtTheSourcePosition) {
    QImage source(20, 20, QImage::Format_RGB32);
    // Red and green hold the source coordinates, so a result names the pixel it was read from. A
    // hole at 2, 3 with the piece at 5, 6 must show 7, 9.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) source.setPixel(x, y, qRgb(x, y, 7));
    struct Case {
        const char* name;
        // No value here becomes a null pointer in the call, and the piece then starts at the
        // source's origin.
        std::optional<QPoint> at;
        // The destination is 8 rows high, so divisor 2 covers rows 0 to 3: the hole in row 3 is
        // filled and the one in row 5 keeps the key.
        int divisor;
        std::optional<QRgb> key;
        QPoint hole;
        QRgb expected;
    } cases[] = {
        {"origin", std::nullopt, 1, kKey, {2, 3}, qRgb(2, 3, 7)},
        {"position", QPoint(5, 6), 1, kKey, {2, 3}, qRgb(7, 9, 7)},
        {"keyFromTopLeft", QPoint(5, 6), 1, std::nullopt, {2, 3}, qRgb(7, 9, 7)},
        // Divisor 2: the piece is half as high; holes below it stay.
        {"divisorTwo", QPoint(1, 1), 2, kKey, {2, 5}, kKey},
        {"divisorTwoInside", QPoint(1, 1), 2, kKey, {2, 3}, qRgb(3, 4, 7)},
        {"beyondTheSourceIsBlack", QPoint(18, 18), 1, kKey, {3, 3}, qRgb(0, 0, 0)},
    };
    for (const Case& c : cases) {
        QImage destination = Filled(6, 8, 0xFF445566u);
        // The top-left pixel holds the key because the case that passes no key expects it to be
        // taken from there.
        destination.setPixel(0, 0, kKey);
        destination.setPixel(c.hole, kKey);
        const QPoint at = c.at.value_or(QPoint());
        DrawTransparentPiece(destination, source, c.at ? &at : nullptr, c.divisor, c.key);
        EXPECT_EQ(destination.pixel(c.hole) & 0xFFFFFF, c.expected & 0xFFFFFF) << c.name;
        EXPECT_EQ(destination.pixel(5, 7), 0xFF445566u) << c.name;
    }
}

TEST(FillRegionWithBitmap, tilesOrStretchesTheSourceOverTheRegion) {
    // A 4 x 3 tile with a distinct colour per pixel.
    QImage tile(4, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) tile.setPixel(x, y, qRgb(40 * x + 10, 60 * y + 10, 200));
    struct Case {
        const char* name;
        bool stretchX, stretchY;
        QPoint probe;
        QRgb expected;
    } cases[] = {
        {"tiledWraps", false, false, {2 + 5, 1 + 4}, tile.pixel(1, 1)},
        {"tiledOrigin", false, false, {2, 1}, tile.pixel(0, 0)},
        {"stretchedAcross", true, false, {2 + 11, 1 + 4}, tile.pixel(3, 1)},
        {"stretchedDown", false, true, {2 + 1, 1 + 8}, tile.pixel(1, 2)},
        {"stretchedBoth", true, true, {2, 1}, tile.pixel(0, 0)},
    };
    for (const Case& c : cases) {
        QImage canvas = Filled(20, 12, 0xFF000000u);
        // The region's box is 12 by 9, three tiles each way, and tiling starts at its corner 2, 1.
        // The probe at offset 5, 4 wraps to tile pixel 1, 1. Stretched, offset 11 of 12 falls in
        // tile column 3, and offset 8 of 9 in tile row 2.
        const QRegion region(QRect(2, 1, 12, 9));
        {
            // The inner scope ends the painter before the canvas pixels are read.
            QPainter painter(&canvas);
            EXPECT_TRUE(
                FillRegionWithBitmap(tile, region, painter, c.stretchX, c.stretchY, nullptr));
            EXPECT_EQ(painter.clipRegion(), region) << "the region stays the clip";
        }
        EXPECT_EQ(canvas.pixel(c.probe), c.expected) << c.name;
        EXPECT_EQ(canvas.pixel(0, 0), 0xFF000000u) << c.name << ": outside the region";
        // The region ends at 13, 9, so this is the first pixel diagonally past its far corner.
        EXPECT_EQ(canvas.pixel(14, 10), 0xFF000000u) << c.name;
    }
}

TEST(FillRegionWithBitmap, aSourceRectangleAndANarrowBoxDrawOneClippedTile) {
    QImage bitmap(10, 10, QImage::Format_RGB32);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) bitmap.setPixel(x, y, qRgb(x * 20, y * 20, 1));
    QImage canvas = Filled(10, 10, 0xFF000000u);
    const QRect source(4, 5, 6, 3);
    {
        QPainter painter(&canvas);
        // The region is 3 by 2 and the source rectangle 6 by 3, so a single tile more than covers
        // it. Canvas pixel 3, 2 lies at offset 2, 1 and must show bitmap pixel 4 + 2, 5 + 1.
        FillRegionWithBitmap(bitmap, QRegion(1, 1, 3, 2), painter, false, false, &source);
    }
    EXPECT_EQ(canvas.pixel(1, 1), bitmap.pixel(4, 5));
    EXPECT_EQ(canvas.pixel(3, 2), bitmap.pixel(6, 6));
    EXPECT_EQ(canvas.pixel(4, 1), 0xFF000000u) << "clipped by the region";
    // A source of zero width draws nothing.
    const QRect empty(0, 0, 0, 5);
    QImage untouched = Filled(5, 5, 0xFF000000u);
    {
        QPainter painter(&untouched);
        // Having nothing to draw still counts as success, so true is expected here.
        EXPECT_TRUE(
            FillRegionWithBitmap(bitmap, QRegion(0, 0, 5, 5), painter, false, false, &empty));
    }
    EXPECT_EQ(untouched.pixel(2, 2), 0xFF000000u);
}

TEST(CreateRegionFromBitmap, coversExactlyThePixelsOutsideTheKeyRange) {
    // The fixed seed gives the same pictures on each run, so a failure can be repeated.
    QRandomGenerator random(42);
    struct Case {
        const char* name;
        QSize size;
        QRgb key;
        QRgb tolerance;
        int keyShare;  // percent of pixels near the key
    } cases[] = {
        {"exactKey", {37, 23}, kKey, 0, 50},
        {"tolerance", {40, 20}, qRgb(100, 100, 100), qRgb(20, 5, 0), 60},
        {"toleranceCappedAt255", {16, 16}, qRgb(250, 250, 250), qRgb(30, 30, 30), 70},
        {"noKeyPixels", {9, 4}, kKey, 0, 0},
        {"onePixel", {1, 1}, kKey, 0, 0},
    };
    for (const Case& c : cases) {
        QImage image(c.size, QImage::Format_RGB32);
        for (int y = 0; y < c.size.height(); ++y) {
            for (int x = 0; x < c.size.width(); ++x) {
                // A share of 0 makes this false for each pixel, since the random number is at
                // least 0.
                const bool nearKey = int(random.bounded(100)) < c.keyShare;
                const int jitter = int(random.bounded(30));
                // Near-key pixels fall on both sides of the limit. In the tolerance case red rises
                // by up to 24 where 20 is allowed, and green by up to 6 where 5 is allowed. The
                // other pixels have red of at most 29, below the red of each key in the table, so
                // they belong to the region.
                image.setPixel(x, y,
                               nearKey
                                   ? qRgb(std::min(255, qRed(c.key) + jitter % 25),
                                          std::min(255, qGreen(c.key) + jitter % 7), qBlue(c.key))
                                   : qRgb(jitter, 200, jitter * 3));
            }
        }
        const auto region = CreateRegionFromBitmap(image, c.key, c.tolerance);
        // ASSERT stops the test here, because the next line dereferences the optional.
        ASSERT_TRUE(region.has_value()) << c.name;
        EXPECT_TRUE(SameArea(*region, PixelRegion(image, c.key, c.tolerance))) << c.name;
    }
}

TEST(CreateRegionFromBitmap, anAllKeyBitmapIsEmptyAndANullBitmapHasNoRegion) {
    // The two outcomes are kept apart: a bitmap that is all key gives a region with no area, while
    // a null bitmap gives no region at all.
    const auto empty = CreateRegionFromBitmap(Filled(30, 10, kKey), kKey, 0);
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_FALSE(CreateRegionFromBitmap(QImage(), kKey, 0).has_value());
}

TEST(CreateRegionFromBitmap, manyRunsAreMergedAcrossBatches) {
    // A checkerboard of 120 x 120 has 7,200 one-pixel runs: several batches.
    QImage image(120, 120, QImage::Format_RGB32);
    // Pixels with an odd x + y are key. No two of the others share an edge, so none can join into
    // a larger rectangle.
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) image.setPixel(x, y, (x + y) % 2 ? kKey : 0xFF000000u);
    const auto region = CreateRegionFromBitmap(image, kKey, 0);
    ASSERT_TRUE(region.has_value());
    // The exact rectangle count, 120 * 120 / 2, would show a run lost or doubled between batches.
    EXPECT_EQ(region->rectCount(), 7200);
    EXPECT_TRUE(SameArea(*region, PixelRegion(image, kKey, 0)));
}

TEST(CreateRegionFromBitmap, aButtonShapeWithRoundedCornersKeepsItsShape) {
    QImage image = Filled(38, 20, kKey);
    {
        QPainter painter(&image);
        // Smoothed edges would blend the brush with the key into colours that match neither, and
        // those pixels would count as part of the shape.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setBrush(QColor(90, 120, 160));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRect(0, 0, 38, 20), 6, 6);
    }
    const auto region = CreateRegionFromBitmap(image, kKey, 0);
    ASSERT_TRUE(region.has_value());
    // The corner lies outside the rounding and the point 19, 10 is the middle of the shape, which
    // checks that the region is not inverted.
    EXPECT_FALSE(region->contains(QPoint(0, 0)));
    EXPECT_TRUE(region->contains(QPoint(19, 10)));
    EXPECT_TRUE(SameArea(*region, PixelRegion(image, kKey, 0)));
    // Other formats are read through a screen-format copy.
    const auto fromIndexed =
        CreateRegionFromBitmap(image.convertToFormat(QImage::Format_Indexed8), kKey, 0);
    // The picture has just two colours, so the indexed format can hold it without loss and the
    // same region is expected.
    ASSERT_TRUE(fromIndexed.has_value());
    EXPECT_TRUE(SameArea(*fromIndexed, *region));
}

}  // namespace
