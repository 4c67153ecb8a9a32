// Icons with alpha: the application icon (128) at every size a desktop asks for, the
// language flags of the DVD pages (367 to 378) and the parental level badges (380 to 385).

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "artwork.h"
#include "disc.h"
#include "look.h"

namespace {

// The fill is needed because a new QImage starts with uninitialised pixels.
QImage Blank(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// Ten points 36 degrees apart, alternately on the outer and the inner radius. Since y grows
// downwards, the -90 makes the first tip point straight up: c = (4, 6) with outer 2.8 starts at
// (4, 3.2).
QPolygonF Star(QPointF c, double outer, double inner, double rotationDeg) {
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const double a = (rotationDeg - 90 + i * 36) * M_PI / 180;
        const double r = i % 2 ? inner : outer;
        star << QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    }
    return star;
}

// The flag area of a 16 x 16 flag icon.
const QRect kFlag(0, 2, 16, 12);

// Lays stripes side by side across kFlag, with one size in pixels per colour. The sizes must add
// up to 16 for vertical stripes (5 + 6 + 5) and 12 for horizontal ones (3 + 6 + 3); a smaller sum
// leaves part of the flag transparent.
void Bands(QPainter& p, const QList<QColor>& colours, bool vertical, const QList<int>& sizes) {
    int at = 0;
    for (int i = 0; i < colours.size(); ++i) {
        const QRect r = vertical ? QRect(kFlag.left() + at, kFlag.top(), sizes[i], kFlag.height())
                                 : QRect(kFlag.left(), kFlag.top() + at, kFlag.width(), sizes[i]);
        p.fillRect(r, colours[i]);
        at += sizes[i];
    }
}

// Each case paints the flag's area and then falls out to the common outline, except 378, which
// returns early. An id with no case gets the outline alone.
QImage Flag(int id) {
    QImage img = Blank(16, 16);
    QPainter p(&img);
    // Keeps diagonal strokes and smoothed edges out of the two transparent rows above and below
    // the flag.
    p.setClipRect(kFlag);
    switch (id) {
        case 367: {  // Chinese
            p.fillRect(kFlag, QColor(0xDE, 0x29, 0x10));
            look::Smooth(p);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xFF, 0xDE, 0x00));
            p.drawPolygon(Star({4, 6}, 2.8, 1.15, 0));
            // At 1.2 pixels across, dots take the place of the small stars.
            for (QPointF s :
                 {QPointF(7.5, 3.6), QPointF(8.6, 5.2), QPointF(8.6, 7.2), QPointF(7.5, 8.6)})
                p.drawEllipse(s, 0.6, 0.6);
            break;
        }
        case 369:  // French
            Bands(p, {QColor(0x00, 0x55, 0xA4), Qt::white, QColor(0xEF, 0x41, 0x35)}, true,
                  {5, 6, 5});
            break;
        case 370:  // Spanish
            Bands(p, {QColor(0xC6, 0x0B, 0x1E), QColor(0xFF, 0xC4, 0x00), QColor(0xC6, 0x0B, 0x1E)},
                  false, {3, 6, 3});
            break;
        case 371: {  // Portuguese (Brazil)
            p.fillRect(kFlag, QColor(0x00, 0x9C, 0x3B));
            look::Smooth(p);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xFF, 0xDF, 0x00));
            p.drawPolygon(QPolygonF({{8, 3}, {14.5, 8}, {8, 13}, {1.5, 8}}));
            p.setBrush(QColor(0x00, 0x27, 0x76));
            p.drawEllipse(QPointF(8, 8), 2.8, 2.8);
            break;
        }
        case 372:  // Dutch
            Bands(p, {QColor(0xAE, 0x1C, 0x28), Qt::white, QColor(0x21, 0x46, 0x8B)}, false,
                  {4, 4, 4});
            break;
        case 373: {  // Korean
            p.fillRect(kFlag, Qt::white);
            look::Smooth(p);
            p.setPen(Qt::NoPen);
            const QPointF c(8, 8);
            p.setBrush(QColor(0xCD, 0x2E, 0x3A));
            // Qt counts pie angles in sixteenths of a degree, counter-clockwise from three
            // o'clock. Red covers 20 to 200 degrees, the upper half with a slight tilt, and blue
            // the remaining 180.
            p.drawPie(QRectF(c.x() - 3, c.y() - 3, 6, 6), 20 * 16, 180 * 16);
            p.setBrush(QColor(0x00, 0x47, 0xA0));
            p.drawPie(QRectF(c.x() - 3, c.y() - 3, 6, 6), 200 * 16, 180 * 16);
            // The corner marks are two pixels each and would fade if smoothed.
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(QColor(0x10, 0x10, 0x10));
            p.drawLine(2, 4, 3, 3);
            p.drawLine(13, 3, 14, 4);
            p.drawLine(2, 12, 3, 13);
            p.drawLine(13, 13, 14, 12);
            break;
        }
        case 374: {  // Japanese
            p.fillRect(kFlag, Qt::white);
            look::Smooth(p);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xBC, 0x00, 0x2D));
            p.drawEllipse(QPointF(8, 8), 3.4, 3.4);
            break;
        }
        case 375:  // German
            Bands(p, {QColor(0x10, 0x10, 0x10), QColor(0xDD, 0x00, 0x00), QColor(0xFF, 0xCE, 0x00)},
                  false, {4, 4, 4});
            break;
        case 376:  // Swedish
            p.fillRect(kFlag, QColor(0x00, 0x6A, 0xA7));
            // The upright bar sits left of the middle at x 5 and 6; the level one takes y 7 and 8,
            // the middle of rows 2 to 13.
            p.fillRect(QRect(5, kFlag.top(), 2, kFlag.height()), QColor(0xFE, 0xCC, 0x00));
            p.fillRect(QRect(0, 7, 16, 2), QColor(0xFE, 0xCC, 0x00));
            break;
        case 377: {  // English
            const QColor blue(0x01, 0x21, 0x69), red(0xC8, 0x10, 0x2E);
            p.fillRect(kFlag, blue);
            look::Smooth(p);
            // The red diagonals go over wider white ones, leaving a white margin on both sides.
            // The upright cross comes last, to cover the point where they meet.
            p.setPen(QPen(Qt::white, 3));
            p.drawLine(QPointF(0, 2), QPointF(16, 14));
            p.drawLine(QPointF(16, 2), QPointF(0, 14));
            p.setPen(QPen(red, 1));
            p.drawLine(QPointF(0, 2), QPointF(16, 14));
            p.drawLine(QPointF(16, 2), QPointF(0, 14));
            p.setRenderHint(QPainter::Antialiasing, false);
            // Both white bars must precede both red ones, or the level white bar would cut the
            // upright red one. Red is two pixels inside four, so one white pixel remains on each
            // side.
            p.fillRect(QRect(6, 2, 4, 12), Qt::white);
            p.fillRect(QRect(0, 6, 16, 4), Qt::white);
            p.fillRect(QRect(7, 2, 2, 12), red);
            p.fillRect(QRect(0, 7, 16, 2), red);
            break;
        }
        case 378: {  // the disc's own default
            // The disc reaches from 0.8 to 15.2, beyond the flag's rows, so the clip has to go.
            // Returning here also skips the rectangular outline.
            p.setClipping(false);
            DrawDisc(p, QPointF(8, 8), 7.2);
            return img;
        }
    }
    // A fine dark outline holds the flag together on any background.
    p.setClipping(false);
    p.setPen(QColor(0, 0, 0, 90));
    p.setBrush(Qt::NoBrush);
    // One less each way, because the one-pixel pen adds a pixel: the outline then falls on the
    // flag's own outermost pixels.
    p.drawRect(kFlag.adjusted(0, 0, -1, -1));
    return img;
}

// One base colour gives the whole badge: Lift derives the top, the bottom and the outline from it.
QImage RatingBadge(const QString& text, const QColor& colour) {
    QImage img = Blank(16, 16);
    QPainter p(&img);
    look::Smooth(p);
    QLinearGradient g(0, 0, 0, 16);
    g.setColorAt(0, look::Lift(colour, 30));
    g.setColorAt(1, look::Lift(colour, -20));
    p.setPen(QPen(look::Lift(colour, -70), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    QFont f(look::FontFamily(true));
    f.setBold(true);
    // Two characters such as PG need the smaller size to fit into 16 pixels.
    f.setPixelSize(text.size() > 1 ? 8 : 11);
    f.setHintingPreference(QFont::PreferFullHinting);
    p.setFont(f);
    // The shadow is drawn first and one pixel lower, so the white text ends up on top.
    p.setPen(QColor(0, 0, 0, 90));
    p.drawText(QRect(0, 1, 16, 16), Qt::AlignCenter, text);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, text);
    return img;
}

}  // namespace

// Layers the tile, the disc and the play mark in that order, all placed as fractions of size.
QImage MakeAppIcon(int size) {
    QImage img = Blank(size, size);
    QPainter p(&img);
    look::Smooth(p);
    const double s = size;
    // A graphite tile behind the disc from 32 pixels up; small icons are the disc alone.
    if (size >= 32) {
        // At 128 the margin is 5.12 and the disc's radius 48.64, which leaves about 10 pixels of
        // tile around the disc.
        const double m = s * 0.04;
        QLinearGradient g(0, 0, 0, s);
        g.setColorAt(0, QColor(0x45, 0x4B, 0x54));
        g.setColorAt(1, QColor(0x1C, 0x1F, 0x23));
        p.setPen(QPen(QColor(0x26, 0x2A, 0x2F), std::max(1.0, s / 128)));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(m, m, s - 2 * m, s - 2 * m), s * 0.18, s * 0.18);
        DrawDisc(p, QPointF(s / 2, s / 2), s * 0.38);
    } else {
        // Leaves half a pixel free at the border so that the smoothed rim is not cut off; 16 gives
        // a radius of 7.5.
        DrawDisc(p, QPointF(s / 2, s / 2), s / 2 - 0.5);
    }
    // The triangle's centroid lies w / 15 left of the point passed, about 0.018 s in the large
    // icons, so the shift of 0.02 s brings its weight back to the middle. Small icons get a
    // relatively larger mark to stay readable.
    DrawPlayMark(p, QPointF(s / 2 + s * 0.02, s / 2), size >= 32 ? s * 0.3 : s * 0.5);
    return img;
}

// Keyed by the ids Flag() switches on, so a new id needs a case there too. 368 has no entry: the
// keys are not an unbroken run.
QMap<int, QImage> MakeLanguageFlags() {
    QMap<int, QImage> flags;
    for (int id : {367, 369, 370, 371, 372, 373, 374, 375, 376, 377, 378}) flags[id] = Flag(id);
    return flags;
}

// Texts are one or two characters; a longer one would still get the 8 pixel font and could outgrow
// the badge.
QMap<int, QImage> MakeParentalLevelIcons() {
    return {
        {380, RatingBadge("G", QColor(0x3C, 0x9B, 0x4A))},
        {381, RatingBadge("PG", QColor(0x2F, 0x8F, 0xB5))},
        {382, RatingBadge("13", QColor(0xC9, 0x92, 0x12))},
        {383, RatingBadge("R", QColor(0xD0, 0x62, 0x1C))},
        {384, RatingBadge("17", QColor(0xB8, 0x34, 0x34))},
        {385, RatingBadge("U", QColor(0x6E, 0x77, 0x82))},
    };
}
