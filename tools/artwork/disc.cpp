/*
 * Paints an optical disc and a play triangle from gradients and outlines sized by the caller's
 * radius or height, so both scale to any icon size. Each function saves the painter's state on
 * entry and restores it before returning, so pens, brushes and hints do not leak out. Neither
 * calls the other: a caller that wants the mark on the disc draws the disc first.
 */
#include "disc.h"

#include <algorithm>

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include "look.h"

void DrawDisc(QPainter& p, QPointF c, double r) {
    p.save();
    look::Smooth(p);
    QPainterPath ring;
    ring.addEllipse(c, r, r);
    ring.addEllipse(c, r * 0.16, r * 0.16);
    // A point inside the small ellipse lies in both, so odd-even filling leaves it unpainted and
    // the background shows through the hole.
    ring.setFillRule(Qt::OddEvenFill);
    QConicalGradient sheen(c, 35);
    const QColor silver(0xA9, 0xB2, 0xBC), light(0xE4, 0xEA, 0xF0), dark(0x6A, 0x74, 0x80);
    sheen.setColorAt(0.00, light);
    sheen.setColorAt(0.08, look::Mix(look::kAccentPale, light, 0.3));
    sheen.setColorAt(0.16, silver);
    sheen.setColorAt(0.30, dark);
    sheen.setColorAt(0.42, look::Mix(silver, QColor(0xC9, 0xB6, 0xE8), 0.45));
    sheen.setColorAt(0.50, light);
    sheen.setColorAt(0.58, look::Mix(look::kAccent, silver, 0.4));
    sheen.setColorAt(0.66, silver);
    sheen.setColorAt(0.80, dark);
    sheen.setColorAt(0.92, look::Mix(silver, QColor(0xF0, 0xD9, 0xA8), 0.35));
    // Same colour as at 0.00, so no seam shows where the sweep closes.
    sheen.setColorAt(1.00, light);
    p.setPen(Qt::NoPen);
    p.setBrush(sheen);
    p.drawPath(ring);
    // Depth: darker towards the rim, a clear band around the hub.
    QRadialGradient shade(c, r);
    shade.setColorAt(0.0, QColor(0, 0, 0, 0));
    shade.setColorAt(0.85, QColor(0, 0, 0, 0));
    shade.setColorAt(1.0, QColor(0, 0, 0, 90));
    p.setBrush(shade);
    p.drawPath(ring);
    QPainterPath hub;
    hub.addEllipse(c, r * 0.36, r * 0.36);
    hub.addEllipse(c, r * 0.16, r * 0.16);
    hub.setFillRule(Qt::OddEvenFill);
    p.setBrush(QColor(0xD8, 0xDE, 0xE4, 170));
    p.drawPath(hub);
    p.setBrush(Qt::NoBrush);
    // Follows the radius but never drops below 1: r = 7.2 gives 1, r = 48.64 about 1.2.
    const double line = std::max(1.0, r / 40.0);
    p.setPen(QPen(QColor(0x50, 0x58, 0x62, 200), line));
    p.drawEllipse(c, r * 0.36, r * 0.36);
    p.drawEllipse(c, r * 0.16, r * 0.16);
    p.setPen(QPen(QColor(0x20, 0x24, 0x28, 220), line));
    // Drawn half a line further in, so the stroke's outer side ends exactly at r.
    p.drawEllipse(c, r - line / 2, r - line / 2);
    p.restore();
}

void DrawPlayMark(QPainter& p, QPointF c, double h) {
    p.save();
    look::Smooth(p);
    const double w = h * 0.9;
    // For h = 10, w is 9: the base lies 3.6 left of c and the tip 5.4 right of it.
    QPolygonF tri({{c.x() - w * 0.4, c.y() - h / 2},
                   {c.x() - w * 0.4, c.y() + h / 2},
                   {c.x() + w * 0.6, c.y()}});
    p.setPen(QPen(look::Mix(look::kAccentDeep, Qt::black, 0.4), std::max(1.0, h / 14)));
    QLinearGradient g(0, c.y() - h / 2, 0, c.y() + h / 2);
    g.setColorAt(0, look::kAccentPale);
    g.setColorAt(1, look::kAccent);
    p.setBrush(g);
    p.drawPolygon(tri);
    p.restore();
}
