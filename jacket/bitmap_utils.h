#pragma once
// Shared drawing services of the jacket engine: the application palette, reading DIBs
// from files and resources, copying bitmaps, compositing with a transparent key colour,
// tiling or stretching a bitmap over a region, and building a window region from the
// opaque pixels of a bitmap.
//
// A jacket bitmap is a QImage in Format_RGB32 (the screen's own true-colour format).
// Key colours are compared on red, green and blue only; the alpha byte of a QRgb is
// ignored everywhere.

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QtGlobal>
#include <optional>

class QIODevice;
class QPainter;

// The application palette for 8-bit palette displays. Displays here are true colour,
// so no palette is ever built; the interfaces stay so that drawing code reads the same
// on every display.
struct AppPalette {
    QList<QRgb> entries;
};

// True when the screen is a palette display. Always false on this platform.
bool IsPaletteDisplay();

// An empty object whose existence keeps the application palette alive: a process-wide
// count of instances; the palette is deleted when the last one goes.
class CSharedPalette {
public:
    CSharedPalette();
    CSharedPalette(const CSharedPalette&);
    CSharedPalette& operator=(const CSharedPalette&) = default;
    ~CSharedPalette();

    // The palette; null on a true-colour display.
    static const AppPalette* GetPalette();
    // How many CSharedPalette objects exist now.
    static int InstanceCount();
};

// On a true-colour display does nothing and returns 0. Otherwise replaces the palette
// with one from the system palette (resourceId 0) or from the colour table of bitmap
// resource resourceId; 1 on success.
int CreateAppPalette(int resourceId);

// On a palette display selects and realizes the palette for painter and returns the
// previous one; on other displays returns null and does nothing.
const AppPalette* SelectAppPalette(QPainter* painter, const AppPalette* palette,
                                   bool forceBackground);

// The Qt resource path of a bitmap named in a jacket text or by a resource id: only the
// part after the last "\" or "/" counts, upper-cased, under ":/bitmaps/"
// ("C:\Jackets\Buttons.bmp" -> ":/bitmaps/BUTTONS.BMP", 461 -> ":/bitmaps/461.BMP").
QString BitmapResourcePath(const QString& name);
QString BitmapResourcePath(int resourceId);

// Reads a DIB from stream into bitmap (Format_RGB32). With hasFileHeader the stream
// starts with the 14-byte file header and the pixels start where it says; without, it
// starts with the info header. An offset above 0 and below the stream's length is
// seeked to first. Headers of 40 bytes and larger (V4, V5) are read by their own size.
// 1, 4, 8, 16, 24 and 32 bits per pixel, bottom-up and top-down, RLE4 and RLE8, and
// bit-field masks are read; anything else is refused. Returns true when bitmap holds a
// bitmap afterwards; on a refusal bitmap is left as it was and, when failure is given,
// it receives a message for the user.
bool LoadBitmapFromStream(QImage& bitmap, QIODevice& stream, bool hasFileHeader, qint64 offset,
                          QString* failure = nullptr);

// Front end of LoadBitmapFromStream. With fromFile false the bitmap resource of that
// name (BitmapResourcePath) is read; when there is none, or with fromFile true, the named
// file is read with its file header. Returns false without a message when neither opens.
bool LoadJacketBitmap(const QString& name, QImage& bitmap, qint64 offset, bool fromFile,
                      QString* failure = nullptr);

// If bitmap is null, loads it from fileName when given, else from the bitmap resource.
// Returns false when nothing could be loaded.
bool LoadImageBitmap(const QString& resourceName, QImage& bitmap,
                     const QString& fileName = QString());
bool LoadImageBitmap(int resourceId, QImage& bitmap);

// Replaces destination by a deep copy of source. Returns false, leaving destination
// alone, when source is null.
bool CopyBitmap(QImage& destination, const QImage& source);

// Fills the key-coloured holes of destination from source, in place: where a
// destination pixel equals keyColour it takes the source pixel at the same place. Pixels
// outside source stay.
void DrawTransparent(QImage& destination, const QImage& source, QRgb keyColour);

// Cuts a piece as wide as destination and (destination height / divisor) rows high out
// of source at sourcePos (the origin when null) and lets destination's key-coloured
// pixels take the piece's pixels. Without a keyColour the key is destination's top-left
// pixel.
void DrawTransparentPiece(QImage& destination, const QImage& source, const QPoint* sourcePos,
                          int divisor, std::optional<QRgb> keyColour);

// Fills region of painter's device with bitmap, tiled or stretched. sourceRect, when
// given, is the part of bitmap to use; else all of it. The region stays painter's clip
// region afterwards. Returns true.
bool FillRegionWithBitmap(const QImage& bitmap, const QRegion& region, QPainter& painter,
                          bool stretchX, bool stretchY, const QRect* sourceRect);

// The region of all pixels whose colour lies outside the key range: per channel from
// keyColour's value to that value plus tolerance's, capped at 255. Null when bitmap is
// null; empty when every pixel is in the key range.
std::optional<QRegion> CreateRegionFromBitmap(const QImage& bitmap, QRgb keyColour, QRgb tolerance);
