#pragma once
// The one palette of the built-in artwork and the small pixel helpers every picture
// shares. Everything is deterministic: noise comes from a hash of the pixel position, so
// two panels show the same brushed metal wherever they overlap.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QtGlobal>

namespace look {

// The transparent key of every jacket bitmap (its bottom-right pixel).
inline constexpr QRgb kKey = 0xFFFF00FF;

// Graphite panel.
inline const QColor kPanelTop{0x3A, 0x3E, 0x45};
inline const QColor kPanelBottom{0x2A, 0x2D, 0x32};
inline const QColor kBevelLight{0x6A, 0x71, 0x7B};
inline const QColor kBevelDark{0x0E, 0x10, 0x12};
// Recessed plates the buttons sit on.
inline const QColor kPlate{0x1A, 0x1C, 0x20};
inline const QColor kPlateShadow{0x0B, 0x0C, 0x0E};
inline const QColor kPlateLip{0x4E, 0x54, 0x5C};
// Button faces.
inline const QColor kFaceTop{0x55, 0x5B, 0x64};
inline const QColor kFaceBottom{0x38, 0x3C, 0x42};
inline const QColor kFaceEdge{0x0F, 0x11, 0x13};
inline const QColor kFaceShine{0x80, 0x87, 0x91};
// Symbols on the faces.
inline const QColor kInk{0xE4, 0xE8, 0xEC};
inline const QColor kInkShadow{0x12, 0x14, 0x17};
inline const QColor kInkDisabled{0x5C, 0x62, 0x6A};
// The accent: a soft ice blue.
inline const QColor kAccent{0x4F, 0xC8, 0xE6};
inline const QColor kAccentDeep{0x1F, 0x86, 0xA6};
inline const QColor kAccentPale{0xB4, 0xEE, 0xFA};
// The display.
inline const QColor kLcd{0x08, 0x15, 0x1A};
inline const QColor kLcdText{0xA8, 0xEC, 0xF8};
inline const QColor kLcdDim{0x2E, 0x58, 0x66};
inline const QColor kLcdGrid{0x0D, 0x1E, 0x24};
// Close button warning colour.
inline const QColor kWarm{0xE0, 0x5A, 0x4E};

// A stable pseudo-random value in [0, 1) for a position and a channel of noise.
double Hash01(int x, int y, int salt);

// Smooth value noise along x with the given period, varying by row: brushed metal.
double BrushedNoise(int x, int y);

// Linear mix of two colours, t = 0 gives a.
QColor Mix(const QColor& a, const QColor& b, double t);

// Adds delta (in 0..255 units) to every channel, clamped.
QColor Lift(const QColor& c, double delta);

// An ARGB image as a jacket bitmap piece: fully transparent pixels become the key
// colour, partly covered pixels are blended over `behind`, opaque pixels stay.
QImage FlattenOnKey(const QImage& argb, const QColor& behind);

// A new image of the given size filled with the key colour.
QImage KeyImage(int width, int height);

// A painter with antialiasing on, for drawing art.
void Smooth(QPainter& p);

// The DejaVu family name for the given style ("DejaVu Sans", "DejaVu Sans Condensed").
QString FontFamily(bool condensed);

}  // namespace look
