#pragma once
// The active caption's colour gradient: from the lighter of the caption colour and its
// end colour (black, or the highlight colour when the caption colour is black) fading
// quadratically to black over five sixths of the width, in strips of a 64th of that span.

#include <QColor>
#include <QList>
#include <QRect>

class QPainter;

struct GradientStrip {
    int x = 0;
    int width = 0;
    QColor colour;
};

// The strips that cover a caption of `width`, left to right; the last strip (or the
// first, when the gradient runs from the right) is the plain rest in the other colour.
QList<GradientStrip> CaptionGradient(int width, const QColor& captionColour,
                                     const QColor& highlightColour);

void PaintCaptionGradient(QPainter& painter, const QRect& area, const QColor& captionColour,
                          const QColor& highlightColour);
