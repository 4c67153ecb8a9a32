/*
 * Draws strings by copying glyph rectangles out of one bitmap and builds the frames of a scrolling
 * text. Measuring and rendering find their glyphs through the same lookup. Scroll frames are cut
 * from an image that is already rendered, so a scroll step needs no glyph work.
 */
#include "jacket/controls/bitmap_text.h"

#include <QPainter>
#include <algorithm>

const GlyphInfo* FindGlyph(const GlyphTable& glyphs, char character) {
    // Refused up front, so that a zero byte in the text cannot match a table entry whose character
    // is 0.
    if (character == 0)
        return nullptr;
    for (int i = 1; i < static_cast<int>(glyphs.size()); ++i) {
        if (glyphs[i].character == character)
            return &glyphs[i];
    }
    return nullptr;
}

QSize MeasureGlyphText(const GlyphTable& glyphs, const QByteArray& text) {
    QSize size(0, 0);
    for (char c : text) {
        if (const GlyphInfo* glyph = FindGlyph(glyphs, c)) {
            size.rwidth() += glyph->width;
            size.rheight() = std::max(size.height(), glyph->height);
        }
    }
    return size;
}

QImage RenderGlyphText(const GlyphTable& glyphs, const QImage& glyphBitmap, const QByteArray& text,
                       QSize size, QRgb keyColour, int clientWidth, bool endEllipsis) {
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(keyColour);
    QPainter painter(&image);
    auto draw = [&](const GlyphInfo& glyph, int x) {
        painter.drawImage(QPoint(x, 0), glyphBitmap,
                          QRect(glyph.x, glyph.y, glyph.width, glyph.height));
    };
    int x = 0;
    for (char c : text) {
        if (c == '\n') {
            if (const GlyphInfo* n = FindGlyph(glyphs, 'N'))
                x += n->width;
            continue;
        }
        if (const GlyphInfo* glyph = FindGlyph(glyphs, c)) {
            draw(*glyph, x);
            x += glyph->width;
        }
    }
    if (endEllipsis && size.width() > clientWidth) {
        if (const GlyphInfo* dot = FindGlyph(glyphs, '.')) {
            // With clientWidth 50 and a dot 4 wide, the dots land at 38, 42 and 46.
            for (int i = 3; i >= 1; --i) draw(*dot, clientWidth - i * dot->width);
        }
    }
    return image;
}

void ComposeScrollingText(QImage& target, const QImage& text, int offset, int gap, int y) {
    const int w = text.width();
    const int c = target.width();
    QPainter painter(&target);
    if (offset + c > w) {
        const int remaining = w - offset;
        if (remaining > 0)
            painter.drawImage(QPoint(0, y), text, QRect(offset, 0, remaining, text.height()));
        // For a text 100 wide, a target 60 wide, offset 70 and gap 20, the last 30 columns go to x
        // = 0 and the second copy starts at x = 50.
        painter.drawImage(QPoint(gap + w - offset, y), text);
    } else {
        painter.drawImage(QPoint(0, y), text, QRect(offset, 0, c, text.height()));
    }
}

// Both ends of the range are kept: with cycle 120, -5 becomes 115 and 125 becomes 5, while 120
// stays 120.
int WrapScrollOffset(int offset, int cycle) {
    if (cycle <= 0)
        return 0;
    while (offset < 0) offset += cycle;
    while (offset > cycle) offset -= cycle;
    return offset;
}
