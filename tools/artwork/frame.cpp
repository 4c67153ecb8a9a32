// The non-client bitmap: a three-pixel graphite frame (edges and corners) and the four
// caption buttons, each with its normal, hot, pressed and disabled image stacked.

#include <QLinearGradient>
#include <QPainter>

#include "artwork.h"
#include "button_icons.h"
#include "look.h"

namespace {

using look::Mix;

// Frame colours from the outside in.
const QColor kOuter{0x0C, 0x0D, 0x0F};
const QColor kMid{0x3C, 0x41, 0x48};
const QColor kLit{0x66, 0x6D, 0x77};
const QColor kInner{0x17, 0x19, 0x1C};

// Sets pixels directly, with no blending: rgb() drops any alpha in c. QRect's bottom() and right()
// are inclusive, hence the <=. The rectangle must lie inside img, because setPixel does not clip.
void Fill(QImage& img, QRect r, const QColor& c) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) img.setPixel(x, y, c.rgb());
}

// The order carries no position; MakeNcBitmap pairs each value with its own x.
enum class Caption { Minimize, Restore, Maximize, Close };

// Draws one symbol in the coordinates of a 16 x 14 button, moved down by dy. CaptionButton may
// call it twice, for a shadow and then for the ink.
void CaptionGlyph(QPainter& p, Caption c, const QColor& ink, int dy) {
    p.save();
    p.translate(0, dy);
    // Only the diagonal strokes of the cross are smoothed; the other symbols are whole-pixel lines
    // that smoothing would blur.
    p.setRenderHint(QPainter::Antialiasing, c == Caption::Close);
    switch (c) {
        case Caption::Minimize:
            p.fillRect(QRect(5, 9, 6, 2), ink);
            break;
        case Caption::Maximize:
            p.setPen(ink);
            p.setBrush(Qt::NoBrush);
            // With a one-pixel pen drawRect covers one pixel more than the size given: x 4 to 11,
            // y 3 to 10. The line below it doubles the top edge into a title bar.
            p.drawRect(QRect(4, 3, 7, 7));
            p.drawLine(4, 4, 11, 4);
            break;
        case Caption::Restore:
            p.setPen(ink);
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRect(6, 2, 6, 5));
            p.fillRect(QRect(3, 5, 7, 6), QColor(0, 0, 0, 0));
            p.drawRect(QRect(3, 5, 6, 5));
            p.drawLine(3, 6, 9, 6);
            break;
        case Caption::Close: {
            QPen pen(ink, 1.8, Qt::SolidLine, Qt::FlatCap);
            p.setPen(pen);
            p.drawLine(QPointF(4.5, 3.5), QPointF(11.5, 10.5));
            p.drawLine(QPointF(11.5, 3.5), QPointF(4.5, 10.5));
            break;
        }
    }
    p.restore();
}

// Builds the button on a transparent layer of its own, so that the glyph can be confined to the
// face already painted there.
QImage CaptionButton(Caption c, ButtonState state) {
    using namespace look;
    QImage layer(16, 14, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter p(&layer);
    Smooth(p);
    // These are the Normal colours; the other states override what differs. Pressed, for instance,
    // keeps this edge.
    QColor top = kFaceTop, bottom = kFaceBottom, edge = kFaceEdge, ink = kInk;
    const bool close = c == Caption::Close;
    switch (state) {
        case ButtonState::Normal:
            break;
        case ButtonState::Hot:
            top = close ? Lift(kWarm, 10) : Lift(kFaceTop, 14);
            bottom = close ? Lift(kWarm, -30) : Lift(kFaceBottom, 10);
            edge = close ? Lift(kWarm, -90) : Mix(kFaceEdge, kAccentDeep, 0.85);
            ink = close ? Qt::white : kAccentPale;
            break;
        case ButtonState::Pressed:
            // Except on Close, the top is now darker than the bottom (0x22 against 0x31), which
            // makes the face look sunk.
            top = close ? Lift(kWarm, -60) : QColor(0x22, 0x25, 0x29);
            bottom = close ? Lift(kWarm, -25) : QColor(0x31, 0x35, 0x3B);
            ink = close ? QColor(0xFF, 0xD8, 0xD4) : kAccent;
            break;
        case ButtonState::Disabled:
            top = QColor(0x34, 0x37, 0x3C);
            bottom = QColor(0x2C, 0x2F, 0x34);
            edge = QColor(0x16, 0x18, 0x1B);
            ink = kInkDisabled;
            break;
    }
    QLinearGradient g(0, 0, 0, 14);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(QPen(edge, 1.0));
    p.setBrush(g);
    // The half-pixel offset puts the outline on pixel centres, so it fills the outermost pixels of
    // the 16 x 14 image without blurring.
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 13), 3, 3);
    p.setRenderHint(QPainter::Antialiasing, false);
    // The light line below the top edge suggests a raised face, so the pressed and disabled ones
    // go without. It stops short of the rounded corners.
    if (state != ButtonState::Pressed && state != ButtonState::Disabled) {
        p.setPen(Mix(top, Qt::white, 0.25));
        p.drawLine(3, 1, 12, 1);
    }
    // From here on paint lands only where the layer already has coverage, so a glyph cannot spill
    // into the transparent corners.
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    const int dy = state == ButtonState::Pressed ? 1 : 0;
    // The translucent shadow lies one pixel below the symbol and must come first, so that the ink
    // covers it.
    if (state == ButtonState::Normal || state == ButtonState::Hot)
        CaptionGlyph(p, c, QColor(0x10, 0x12, 0x14, 180), dy + 1);
    CaptionGlyph(p, c, ink, dy);
    p.end();
    return FlattenOnKey(layer, QColor(0x22, 0x2C, 0x34));
}

}  // namespace

// The coordinates here are repeated in layout::FramePieces(), so the two must change together. The
// caption images reach x 75 and y 61, so kNcBitmap has to be at least 76 x 62.
QImage MakeNcBitmap() {
    QImage img = look::KeyImage(layout::kNcBitmap.width(), layout::kNcBitmap.height());
    // Top edge (0,0)-(49,2): lit outside, dark towards the caption.
    Fill(img, QRect(0, 0, 50, 1), kLit);
    Fill(img, QRect(0, 1, 50, 1), kMid);
    Fill(img, QRect(0, 2, 50, 1), kInner);
    // Bottom edge (0,3)-(49,5): dark inside, then metal, then the dark outline.
    Fill(img, QRect(0, 3, 50, 1), kInner);
    Fill(img, QRect(0, 4, 50, 1), kMid);
    Fill(img, QRect(0, 5, 50, 1), kOuter);
    // Left edge (0,6)-(2,55) and right edge (3,6)-(5,55).
    Fill(img, QRect(0, 6, 1, 50), Mix(kLit, kMid, 0.35));
    Fill(img, QRect(1, 6, 1, 50), kMid);
    Fill(img, QRect(2, 6, 1, 50), kInner);
    Fill(img, QRect(3, 6, 1, 50), kInner);
    Fill(img, QRect(4, 6, 1, 50), kMid);
    Fill(img, QRect(5, 6, 1, 50), kOuter);
    // Corners, 3 x 3 each: where the edges meet.
    auto corner = [&](QPoint at, const QColor rows[3][3]) {
        // Indexed row first, so the tables below read like the picture.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) img.setPixel(at.x() + x, at.y() + y, rows[y][x].rgb());
    };
    // The same mix as the outermost column of the left edge, so the corners join it without a
    // step.
    const QColor lit2 = Mix(kLit, kMid, 0.35);
    // Each corner repeats the colours of the edges it touches. Here the right column (kLit, kMid,
    // kInner) continues the top edge and the bottom row (lit2, kMid, kInner) the left edge.
    const QColor topLeft[3][3] = {{kLit, kLit, kLit}, {lit2, kMid, kMid}, {lit2, kMid, kInner}};
    const QColor topRight[3][3] = {
        {kLit, kLit, kOuter}, {kMid, kMid, kOuter}, {kInner, kMid, kOuter}};
    const QColor bottomLeft[3][3] = {
        {lit2, kMid, kInner}, {lit2, kMid, kMid}, {kOuter, kOuter, kOuter}};
    const QColor bottomRight[3][3] = {
        {kInner, kMid, kOuter}, {kMid, kMid, kOuter}, {kOuter, kOuter, kOuter}};
    corner({6, 6}, topLeft);
    corner({9, 6}, topRight);
    corner({6, 9}, bottomLeft);
    corner({9, 9}, bottomRight);
    // Caption buttons, four states stacked 14 pixels apart.
    QPainter p(&img);
    const std::pair<int, Caption> buttons[] = {{12, Caption::Minimize},
                                               {28, Caption::Restore},
                                               {44, Caption::Maximize},
                                               {60, Caption::Close}};
    // The cast makes the rows follow the ButtonState values: Close in its Hot state is drawn at x
    // 60, y 6 + 14 = 20.
    for (const auto& [x, c] : buttons)
        for (int s = 0; s < 4; ++s) p.drawImage(x, 6 + 14 * s, CaptionButton(c, ButtonState(s)));
    return img;
}
