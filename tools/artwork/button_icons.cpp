/*
 * Draws the face of a jacket button for one symbol in one state. The symbol is first painted in
 * white as a mask on a transparent image, and only the mask's alpha matters afterwards: it is
 * tinted, and for a glow also blurred, before being laid over a rounded, shaded plate. The drawing
 * helpers set pen and brush on the shared painter and do not put them back, so the code that draws
 * next must set what it needs. The finished layer is flattened onto the plate colour at the end.
 */
#include "button_icons.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

#include "look.h"

using layout::Symbol;

namespace {

constexpr int W = layout::kButtonWidth;
constexpr int H = layout::kButtonHeight;
constexpr double kCy = 10.0;  // the vertical centre of a face, between rows 9 and 10

QPolygonF Triangle(QPointF a, QPointF b, QPointF c) {
    return QPolygonF({a, b, c});
}

// A filled triangle pointing right (dir 1) or left (dir -1) with its base at x.
QPolygonF Arrowhead(double baseX, double tipX, double halfHeight) {
    // The direction follows from the side of the base on which the tip lies: 15 to 25 points
    // right, 19.5 to 11.5 points left.
    return Triangle({baseX, kCy - halfHeight}, {baseX, kCy + halfHeight}, {tipX, kCy});
}

void Chevron(QPainter& p, QPointF tip, double dx, double dy, double width) {
    QPen pen(Qt::white, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({{tip.x() - dx, tip.y() - dy}, tip, {tip.x() - dx, tip.y() + dy}}));
}

// The upright counterpart of Chevron, where the sign of dy decides. As y grows downwards, Up's tip
// at 6.5 with dy -5 has its arm ends at 11.5, below the tip.
void VChevron(QPainter& p, QPointF tip, double dx, double dy, double width) {
    QPen pen(Qt::white, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({{tip.x() - dx, tip.y() - dy}, tip, {tip.x() + dx, tip.y() - dy}}));
}

// The small drop-down caret that marks buttons opening a pop-up menu.
void Caret(QPainter& p, double x) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(Triangle({x, 11}, {x + 5, 11}, {x + 2.5, 13.5}));
}

// The size is given in pixels, not points, so the lettering fits the fixed face at any screen
// resolution. The text is centred in the whole face, not on kCy.
void Text(QPainter& p, const QString& text, int pixelSize, bool condensed, double letterSpacing) {
    QFont font(look::FontFamily(condensed));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, W, H), Qt::AlignCenter, text);
}

// The outline is 7 wide and symmetrical about kCy. Volume places it at 12, so it ends at 19, just
// left of the centre of its waves at 20.5.
void Speaker(QPainter& p, double x) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    QPolygonF body({{x, 8}, {x + 3, 8}, {x + 7, 4.5}, {x + 7, 15.5}, {x + 3, 12}, {x, 12}});
    p.drawPolygon(body);
}

void Waves(QPainter& p, double x, int count) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i < count; ++i) {
        const double r = 3.0 + 3.0 * i;
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
        // Starting at -50 and spanning 100 degrees gives an arc that bulges to the right; two
        // waves have radii 3 and 6.
        p.drawArc(QRectF(x - r, kCy - r, 2 * r, 2 * r), -50 * 16, 100 * 16);
    }
}

void Gear(QPainter& p, QPointF c) {
    QPainterPath gear;
    const int teeth = 8;
    const double outer = 6.2, inner = 4.4;
    // Four points make one tooth: phases 1 and 2 lie on the outer radius, 0 and 3 on the inner
    // one. With 8 teeth that is 32 points, 11.25 degrees apart.
    for (int i = 0; i < teeth * 4; ++i) {
        const double a = (i / double(teeth * 4)) * 2 * M_PI;
        const int phase = i % 4;
        const double r = (phase == 1 || phase == 2) ? outer : inner;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            gear.moveTo(pt);
        else
            gear.lineTo(pt);
    }
    gear.closeSubpath();
    gear.addEllipse(c, 1.9, 1.9);
    // With the odd-even rule the circle added inside the outline becomes a hole instead of being
    // filled over.
    gear.setFillRule(Qt::OddEvenFill);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(gear);
}

void DrawSymbol(QPainter& p, Symbol s) {
    // Solid white without an outline is the starting point for every symbol. Cases that draw
    // strokes change it, and set it again before they fill further shapes.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    switch (s) {
        case Symbol::Play:
            p.drawPolygon(Arrowhead(15, 25, 5.5));
            break;
        case Symbol::Pause:
            p.drawRect(QRectF(14, 5, 4, 10));
            p.drawRect(QRectF(21, 5, 4, 10));
            break;
        case Symbol::Stop:
            p.drawRect(QRectF(14.5, 5, 10, 10));
            break;
        case Symbol::Rewind:
            // The second triangle's tip touches the first one's base at 19.5, so the pair reads as
            // one symbol. FastForward is its mirror image about that line.
            p.drawPolygon(Arrowhead(19.5, 11.5, 5));
            p.drawPolygon(Arrowhead(27.5, 19.5, 5));
            break;
        case Symbol::FastForward:
            p.drawPolygon(Arrowhead(11.5, 19.5, 5));
            p.drawPolygon(Arrowhead(19.5, 27.5, 5));
            break;
        case Symbol::Previous:
            // The bar ends at 13, exactly where the first tip lies. Next mirrors this about x =
            // 19, with its tip and bar meeting at 25.
            p.drawRect(QRectF(11, 5, 2, 10));
            p.drawPolygon(Arrowhead(20, 13, 5));
            p.drawPolygon(Arrowhead(27, 20, 5));
            break;
        case Symbol::Next:
            p.drawPolygon(Arrowhead(11, 18, 5));
            p.drawPolygon(Arrowhead(18, 25, 5));
            p.drawRect(QRectF(25, 5, 2, 10));
            break;
        case Symbol::SeekBack:
            // Stepping back by a second: open chevrons, lighter than Rewind's triangles.
            Chevron(p, {14.5, kCy}, -4.5, 4.5, 2.0);
            Chevron(p, {20.5, kCy}, -4.5, 4.5, 2.0);
            break;
        case Symbol::SeekForward:
            Chevron(p, {18.5, kCy}, 4.5, 4.5, 2.0);
            Chevron(p, {24.5, kCy}, 4.5, 4.5, 2.0);
            break;
        case Symbol::SlowForward: {
            // A hollow play symbol after a bar: playing, gently.
            p.drawRect(QRectF(12, 5, 2, 10));
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            p.drawPolygon(Triangle({17.8, 5.8}, {17.8, 14.2}, {25.2, kCy}));
            break;
        }
        case Symbol::Up:
            VChevron(p, {19, 6.5}, 5, -5, 2.2);
            break;
        case Symbol::Down:
            VChevron(p, {19, 13.5}, 5, 5, 2.2);
            break;
        case Symbol::Left:
            Chevron(p, {16.5, kCy}, -5, 5, 2.2);
            break;
        case Symbol::Right:
            Chevron(p, {21.5, kCy}, 5, 5, 2.2);
            break;
        case Symbol::Select:
            Text(p, "OK", 10, false, 0.5);
            break;
        case Symbol::RootMenu:
            Text(p, "MENU", 8, true, 0.6);
            break;
        case Symbol::Resume: {
            // A return arrow: down from the top, then back to the left.
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            QPainterPath hook;
            hook.moveTo(24, 4.5);
            hook.lineTo(24, 11);
            hook.lineTo(16, 11);
            p.drawPath(hook);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            // The head spans 17 to 12 and so covers the flat end of the hook at 16, leaving no gap
            // between line and arrow.
            p.drawPolygon(Triangle({17, 6.5}, {17, 15.5}, {12, 11}));
            break;
        }
        case Symbol::AudioTrack: {
            // A pair of quavers.
            p.drawEllipse(QRectF(11.5, 11.5, 4.2, 3.4));
            p.drawEllipse(QRectF(18.5, 10.5, 4.2, 3.4));
            p.drawRect(QRectF(14.4, 5.5, 1.3, 8));
            p.drawRect(QRectF(21.4, 4.5, 1.3, 8));
            // The beam slopes with the stems, whose tops are at 5.5 and 4.5, and runs to 22.7, the
            // right edge of the second stem (21.4 + 1.3).
            p.drawPolygon(QPolygonF({{14.4, 5.5}, {22.7, 4.5}, {22.7, 6.8}, {14.4, 7.8}}));
            Caret(p, 26);
            break;
        }
        case Symbol::SubtitleTrack: {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Qt::white, 1.2));
            p.drawRoundedRect(QRectF(10.6, 4.6, 13.8, 10.8), 1.5, 1.5);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawRect(QRectF(13, 10, 9, 1.5));
            p.drawRect(QRectF(14.5, 12.5, 6, 1.5));
            Caret(p, 26);
            break;
        }
        case Symbol::Properties:
            Gear(p, {19, kCy});
            break;
        case Symbol::Help:
            Text(p, "?", 15, false, 0);
            break;
        case Symbol::ViewMode: {
            // A video window and the panel below it: where the picture goes.
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Qt::white, 1.2));
            p.drawRect(QRectF(11.6, 4.6, 15.8, 10.8));
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            // The filled panel is drawn last so that it covers the lower right corner of the
            // window's outline.
            p.drawRect(QRectF(19, 9, 9, 7));
            break;
        }
        case Symbol::Volume:
            Speaker(p, 12);
            Waves(p, 20.5, 2);
            break;
        case Symbol::Menu:
            p.drawRect(QRectF(11, 5, 11, 2));
            p.drawRect(QRectF(11, 9, 11, 2));
            p.drawRect(QRectF(11, 13, 11, 2));
            Caret(p, 24.5);
            break;
        case Symbol::ToggleJacket: {
            // Two arrows trading places: swap the jacket for the other one.
            p.drawRect(QRectF(12, 6, 10, 1.8));
            // The tip's height of 6.9 is the middle of the 1.8 high bar at 6, and the base at 21
            // overlaps the bar's end at 22. The lower arrow is built the same way, with its tip at
            // 13.1.
            p.drawPolygon(Triangle({21, 3.4}, {21, 10.4}, {26, 6.9}));
            p.drawRect(QRectF(16, 12.2, 10, 1.8));
            p.drawPolygon(Triangle({17, 9.6}, {17, 16.6}, {12, 13.1}));
            break;
        }
        case Symbol::Eject:
            p.drawPolygon(Triangle({13.5, 11}, {24.5, 11}, {19, 4.5}));
            p.drawRect(QRectF(13.5, 13, 11, 2.5));
            break;
    }
}

// Top and bottom are the ends of the face's gradient and edge is its outline. Shine and shade
// colour the single rows just inside the upper and lower edge, and are drawn only when hasShine is
// set.
struct FaceStyle {
    QColor top, bottom, edge, shine, shade;
    bool hasShine;
};

FaceStyle StyleFor(ButtonState state) {
    using namespace look;
    switch (state) {
        case ButtonState::Normal:
            return {kFaceTop, kFaceBottom, kFaceEdge, kFaceShine, Lift(kFaceBottom, -10), true};
        case ButtonState::Hot:
            return {Lift(kFaceTop, 12),
                    Lift(kFaceBottom, 8),
                    Mix(kFaceEdge, kAccentDeep, 0.85),
                    Mix(kFaceShine, kAccentPale, 0.35),
                    Lift(kFaceBottom, -2),
                    true};
        // Turns the light round: the gradient runs from dark to lighter, the upper row is dark and
        // the lower one light, so the face looks sunk in.
        case ButtonState::Pressed:
            return {QColor(0x22, 0x25, 0x29), QColor(0x31, 0x35, 0x3B), kFaceEdge,
                    QColor(0x14, 0x16, 0x19), QColor(0x3C, 0x41, 0x48), true};
        case ButtonState::Disabled:
            return {QColor(0x34, 0x37, 0x3C), QColor(0x2C, 0x2F, 0x34), QColor(0x16, 0x18, 0x1B),
                    QColor(0x3E, 0x42, 0x48), QColor(0x28, 0x2B, 0x2F), true};
    }
    // Reached only by a value outside the enumeration; the style then has invalid colours and no
    // shine.
    return {};
}

}  // namespace

QImage SymbolMask(Symbol symbol, int dy) {
    QImage mask(W, H, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter p(&mask);
    look::Smooth(p);
    // Moves the whole symbol, so a pressed button can lower it without any symbol knowing about
    // states.
    p.translate(0, dy);
    DrawSymbol(p, symbol);
    return mask;
}

QImage TintMask(const QImage& mask, const QColor& colour, double opacity) {
    QImage out(mask.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.drawImage(0, 0, mask);
    // SourceIn keeps the alpha already in the image and replaces the colour, so the fill shows
    // only where the mask is, with its smooth edges intact.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(out.rect(), colour);
    p.end();
    // Opacity is applied in a second pass onto an empty image, which scales the alpha of the
    // tinted picture evenly.
    if (opacity < 1.0) {
        QImage faded(out.size(), QImage::Format_ARGB32_Premultiplied);
        faded.fill(Qt::transparent);
        QPainter q(&faded);
        q.setOpacity(opacity);
        q.drawImage(0, 0, out);
        return faded;
    }
    return out;
}

// A box blur of the alpha alone, with the colour left white for a later tint. It reads (2 * radius
// + 1) squared pixels for each result, which is fine for images as small as a button.
QImage BlurMask(const QImage& mask, int radius) {
    const QImage src = mask.convertToFormat(QImage::Format_ARGB32);
    QImage out(src.size(), QImage::Format_ARGB32);
    const int w = src.width(), h = src.height();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int sum = 0, n = 0;
            for (int j = -radius; j <= radius; ++j) {
                for (int i = -radius; i <= radius; ++i) {
                    const int xx = x + i, yy = y + j;
                    // Positions outside the image are counted too, as transparent, so a glow fades
                    // towards the border. In a fully opaque mask with radius 2, a corner pixel has
                    // 9 of 25 positions inside and gets 9 * 255 / 25 = 91.
                    ++n;
                    if (xx >= 0 && yy >= 0 && xx < w && yy < h)
                        sum += qAlpha(src.pixel(xx, yy));
                }
            }
            out.setPixel(x, y, qRgba(255, 255, 255, sum / n));
        }
    }
    return out;
}

QImage MakeButtonFace(Symbol symbol, ButtonState state) {
    using namespace look;
    const FaceStyle st = StyleFor(state);
    QImage layer(W, H, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        // The inner block ends this painter before another is opened on the same image, since an
        // image can have only one active painter at a time.
        QPainter p(&layer);
        Smooth(p);
        // The half-pixel inset centres the 1-pixel outline on the outermost pixels, so it stays
        // sharp and is not cut off.
        const QRectF outer(0.5, 0.5, W - 1, H - 1);
        QLinearGradient g(0, 1, 0, H - 1);
        g.setColorAt(0, st.top);
        g.setColorAt(1, st.bottom);
        p.setPen(QPen(st.edge, 1.0));
        p.setBrush(g);
        p.drawRoundedRect(outer, 3.5, 3.5);
        // With smoothing off, the lines below each fill exactly one pixel row instead of being
        // spread over two.
        p.setRenderHint(QPainter::Antialiasing, false);
        if (st.hasShine) {
            // One bright (or, pressed, dark) row under the top edge; a soft one above the
            // bottom edge.
            p.setPen(st.shine);
            // Stops three pixels short of each side to stay clear of the rounded corners.
            p.drawLine(3, 1, W - 4, 1);
            p.setPen(st.shade);
            p.drawLine(3, H - 2, W - 4, H - 2);
        }
        if (state == ButtonState::Hot) {
            QColor rim = kAccent;
            rim.setAlpha(70);
            p.setPen(rim);
            p.drawLine(3, H - 3, W - 4, H - 3);
        }
    }
    // A pressed symbol sits one pixel lower, as if it moved with the face. The shift is in the
    // mask, so its glow moves along.
    const int dy = state == ButtonState::Pressed ? 1 : 0;
    const QImage mask = SymbolMask(symbol, dy);
    QPainter p(&layer);
    // Symbols and their glow stay inside the face: atop keeps the face's own outline.
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    // Layers go from back to front: glow, then a shadow one pixel down, then the symbol itself.
    // Each state uses the layers it needs; Pressed has no shadow and a tighter glow of radius 1.
    switch (state) {
        case ButtonState::Normal:
            p.drawImage(0, 1, TintMask(mask, kInkShadow, 0.75));
            p.drawImage(0, 0, TintMask(mask, kInk, 1.0));
            break;
        case ButtonState::Hot:
            p.drawImage(0, 0, TintMask(BlurMask(mask, 2), kAccent, 0.55));
            p.drawImage(0, 1, TintMask(mask, kInkShadow, 0.6));
            p.drawImage(0, 0, TintMask(mask, kAccentPale, 1.0));
            break;
        case ButtonState::Pressed:
            p.drawImage(0, 0, TintMask(BlurMask(mask, 1), kAccentDeep, 0.5));
            p.drawImage(0, 0, TintMask(mask, kAccent, 1.0));
            break;
        case ButtonState::Disabled:
            p.drawImage(0, 1, TintMask(mask, QColor(0x48, 0x4D, 0x54), 0.5));
            p.drawImage(0, 0, TintMask(mask, kInkDisabled, 1.0));
            break;
    }
    // Painting has to be finished before the layer is handed on.
    p.end();
    return FlattenOnKey(layer, kPlate);
}
