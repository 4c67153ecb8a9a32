#pragma once
// The pictures the generator makes. Jacket bitmaps are Format_RGB32 images whose
// bottom-right pixel is the key colour; the two splash pictures and the palette bitmap
// are 8-bit indexed, as the player loads them.

#include <QImage>
#include <QList>
#include <QMap>
#include <QString>

#include "jacket_layout.h"

struct Glyph {
    char character;
    QString label;  // the descriptive suffix of its jacket line ("play", "space"), or empty
    QRect rect;     // in TEXTCHARACTERS.BMP
};

struct TextCharacters {
    QImage bitmap;
    QList<Glyph> glyphs;
};

// Jacket bitmaps.
QImage MakeButtons();
QImage MakePanel(const layout::Jacket& jacket);
QImage MakeSliders(const QImage& advancedPanel);
QImage MakeNcBitmap();
// The glyph cells of a jacket text's "[Text Characters]" section; empty, with error set,
// when the file cannot be read or has none.
QList<Glyph> ReadGlyphCells(const QString& jacketText, QString* error);
// The text-characters bitmap for those cells.
TextCharacters MakeTextCharacters(const QList<Glyph>& cells);
QImage MakeWeavePattern();

// Other pictures, full colour; the splash pictures are reduced to 8 bits on writing.
QImage MakeSplash();           // 461, 352 x 239
QImage MakeHumongousSplash();  // 424, 400 x 300
QImage MakeBusyPicture();      // 356
QImage MakeAboutPicture();     // 502
QImage MakeAboutEmblem();      // 507

// Icons with alpha.
QImage MakeAppIcon(int size);                // 128
QMap<int, QImage> MakeLanguageFlags();       // 367 to 378
QMap<int, QImage> MakeParentalLevelIcons();  // 380 to 385

// Palette reduction: a 256-colour table that suits the given pictures, and a picture
// reduced to it with error diffusion.
QList<QRgb> MedianCutPalette(const QList<QImage>& pictures, int colours);
QImage ReduceToPalette(const QImage& picture, const QList<QRgb>& palette);
// The palette bitmap (479): a 16 x 16 grid of swatches, one per palette entry.
QImage MakePaletteBitmap(const QList<QRgb>& palette);
