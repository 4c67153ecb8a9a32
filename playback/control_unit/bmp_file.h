#pragma once
// The layout of a captured frame's BMP file: a 14-byte file header followed by the
// packed device-independent bitmap exactly as the renderer returns it (its
// BITMAPINFOHEADER, its colour table, its pixels).

#include <QByteArray>
#include <cstdint>
#include <optional>

struct BmpFileLayout {
    uint32_t fileSize = 0;     // 14 + size of the packed bitmap
    uint32_t pixelOffset = 0;  // 14 + header size + colour table size
};

// The colour table's size in bytes for a bitmap info header: for 8 bits per pixel or
// fewer the colours-used count (2 to the bit count when 0) times 4; for BI_BITFIELDS
// three masks; otherwise the colours-used count times 4.
uint32_t BmpColourTableSize(uint16_t bitCount, uint32_t compression, uint32_t coloursUsed);

// The layout for a packed bitmap; nothing when it is too short to hold its own header.
std::optional<BmpFileLayout> BmpLayoutFor(const QByteArray& packedDib);

// The 14-byte file header ("BM", size, two reserved zeros, pixel offset).
QByteArray BmpFileHeader(const BmpFileLayout& layout);
