#pragma once
// A 3 x 5 pixel font for the tiny engraved labels of the artwork (capitals and digits).

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>

namespace pixelfont {

// Draws text with its top-left at origin, one blank column between letters. Returns the
// width drawn.
int Draw(QImage& image, QPoint origin, const QString& text, const QColor& colour);

// The width text takes.
int Width(const QString& text);

}  // namespace pixelfont
