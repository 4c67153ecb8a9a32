#pragma once
// Gives a skinned control its shape. A widget mask stands in for a window region; an
// empty shape hides the whole control (an empty QRegion would mean "no mask").

#include <QRegion>
#include <QWidget>

inline void ApplyWidgetShape(QWidget& widget, const QRegion& shape) {
    if (shape.isEmpty())
        widget.setMask(QRegion(-1, -1, 1, 1));
    else
        widget.setMask(shape);
}
