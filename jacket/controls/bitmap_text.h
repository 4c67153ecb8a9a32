#pragma once
// Text drawn with the jacket's bitmap font: each character is a glyph cut from the
// text-characters bitmap; glyph images are copied side by side from the left. Characters
// without a glyph are skipped. Also the composition of a scrolling text that wraps
// around with a gap.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <array>

#include "jacket/jacket_info.h"

using GlyphTable = std::array<GlyphInfo, 128>;

// The glyph of a character: the first of entries 1 to 127 defined for it, or null.
const GlyphInfo* FindGlyph(const GlyphTable& glyphs, char character);

// The width is the sum of the glyph widths, the height the largest glyph height;
// characters without a glyph count 0.
QSize MeasureGlyphText(const GlyphTable& glyphs, const QByteArray& text);

// An image of `size` filled with keyColour, with the glyphs of text drawn from x = 0 at
// y = 0. A newline advances by the width of the glyph of "N" without drawing. With
// endEllipsis and an image wider than clientWidth, three "." glyphs are drawn over the
// text so that they end at clientWidth.
QImage RenderGlyphText(const GlyphTable& glyphs, const QImage& glyphBitmap, const QByteArray& text,
                       QSize size, QRgb keyColour, int clientWidth, bool endEllipsis);

// Draws one frame of a scrolling text into target (client-sized, at row y): the text
// from x = offset at the left edge and, when that leaves room, the text again from its
// start after the gap, so that it wraps around.
void ComposeScrollingText(QImage& target, const QImage& text, int offset, int gap, int y);

// An offset moved by delta, wrapped into 0 to cycle.
int WrapScrollOffset(int offset, int cycle);
