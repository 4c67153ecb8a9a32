#pragma once
// The product's emblem, an optical disc with a faint rainbow sheen, drawn at any size.

#include <QPainter>
#include <QPointF>

// Draws the disc centred at c with outer radius r; the centre hole is left clear.
void DrawDisc(QPainter& p, QPointF c, double r);

// The play symbol of the emblem: an accent triangle centred at c, height h.
void DrawPlayMark(QPainter& p, QPointF c, double h);
