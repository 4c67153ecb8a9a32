#pragma once
// Writes real BMP files of every kind the jacket engine reads (and some it refuses), from
// a picture and a description of the encoding, so tests can check what comes back.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace bmp_writer {

struct Encoding {
    int bitCount = 24;
    bool topDown = false;
    quint32 compression = 0;  // 0 RGB, 1 RLE8, 2 RLE4, 3 bit fields
    quint32 headerSize = 40;  // 40, 52, 56, 108 (V4) or 124 (V5)
    bool fileHeader = true;
    // Bytes of padding between the colour table and the pixels (the file header's pixel
    // offset says where they start).
    int gap = 0;
    // Colour table entries written (0: all 2^bitCount); biClrUsed says the same.
    int tableEntries = 0;
    // 16-bit: 5-6-5 masks instead of 5-5-5 (needs compression 3).
    bool rgb565 = false;
    // 32-bit with bit fields: the channel order of the masks.
    quint32 redMask = 0x00FF0000, greenMask = 0x0000FF00, blueMask = 0x000000FF;
    // bfSize written as 0, as some editors do.
    bool zeroFileSize = false;
};

// The colours a picture may use for a paletted encoding: the palette the file gets.
QList<QRgb> TestPalette(int bitCount);

// A picture of the given size using only colours of TestPalette(bitCount), or of its first
// `colours` entries when given.
QImage TestPicture(int width, int height, int bitCount, int colours = 0);

// The BMP bytes of picture (Format_RGB32) in the given encoding. Pixels of a paletted
// encoding are matched to the palette exactly.
QByteArray Encode(const QImage& picture, const Encoding& encoding);

bool WriteFile(const QString& path, const QByteArray& bytes);

}  // namespace bmp_writer
