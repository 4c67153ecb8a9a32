#pragma once
// The symbols on the panel's buttons and the four faces a button shows.

#include <QColor>
#include <QImage>

#include "jacket_layout.h"

enum class ButtonState { Normal = 0, Hot = 1, Pressed = 2, Disabled = 3 };

// A symbol's coverage as a white shape on transparent, the size of one button image,
// shifted down by dy pixels.
QImage SymbolMask(layout::Symbol symbol, int dy);

// One finished button image (38 x 20, key colour outside its rounded shape).
QImage MakeButtonFace(layout::Symbol symbol, ButtonState state);

// Coverage helpers shared with the other pictures.
QImage TintMask(const QImage& mask, const QColor& colour, double opacity);
QImage BlurMask(const QImage& mask, int radius);
