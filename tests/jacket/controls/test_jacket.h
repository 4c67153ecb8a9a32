#pragma once
// A jacket written by a test: its text with CR LF line ends and its bitmaps as BMP files
// in a folder of its own, loaded through the real jacket loader.

#include <QColor>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class QWidget;

#include "jacket/jacket_info.h"

namespace test_jacket {

inline constexpr QRgb kKey = 0xFF00FF;  // magenta: the key colour of the test bitmaps

// Colour of the image of test button `index` in visual state `state`.
QRgb ButtonColour(int index, int state);

struct Builder {
    Builder();

    // The lines of each section after its bitmap-name line ("1\tPlay\t20, 10\t0, 0\t...").
    QStringList panelLines;
    QStringList buttonLines;
    QStringList infoLines;
    QStringList sliderLines;
    QStringList nonClientLines;
    QStringList glyphLines;

    QImage buttons;
    QImage panel;  // null: the jacket names a panel bitmap that does not exist
    QImage text;
    QImage sliders;
    QImage nonClient;
    QImage fill;

    int useSystemMetrics = 0;

    // Writes the jacket and loads it; fails the test when it does not load from the file.
    std::unique_ptr<CJacketInfo> Load();

private:
    std::shared_ptr<QTemporaryDir> dir_;
};

// Buttons bitmap: `count` buttons of w by h, four state rows each, in ButtonColour; the
// bottom-right pixel (one column and row beyond the images) is `key`.
QImage ButtonsBitmap(int count, int w, int h, QRgb key);

// Glyphs "A" (5 wide), "B" (4), "." (2), " " (3) and "N" (5), all 8 high, white on the key
// colour; their lines for the [Text Characters] section.
QImage GlyphBitmap();
QStringList GlyphLines();

// Slider bitmap: a 60 by 8 blue channel at 0, 0, its green filled image below it and a red
// thumb of thumbW by 8 at 0, 16, on key-coloured ground with key at the bottom right.
QImage SliderBitmap(int thumbW, QRgb key);

// Frame pieces 3 pixels thick and the four caption buttons, 16 by 14 each in four state rows
// (colours ButtonColour(10 + n, state)), with the key colour at the bottom right.
QImage NonClientBitmap(QRgb key);
QStringList NonClientLines();

// A double click at a point of widget as widgets receive it: press, release, double
// click, release.
void DoubleClick(QWidget* widget, QPoint pos);

// Counts the pixels of an image that have a colour.
int CountColour(const QImage& image, QRgb colour);
// Pixel colour without alpha.
inline QRgb Rgb(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}

}  // namespace test_jacket
