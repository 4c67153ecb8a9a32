/*
 * Works out and writes the file header that turns a packed bitmap into a BMP file. BmpLayoutFor
 * reads the needed fields from the bitmap's own header and computes the sizes, and BmpFileHeader
 * then serialises that layout byte by byte in little-endian order.
 */
#include "playback/control_unit/bmp_file.h"

#include <QtEndian>

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kBiBitFields = 3;
constexpr int kInfoHeaderMinSize = 40;

template <typename T>
T ReadLittle(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<T>(bytes.constData() + offset);
}

template <typename T>
void AppendLittle(QByteArray* bytes, T value) {
    char buffer[sizeof(T)];
    qToLittleEndian(value, buffer);
    bytes->append(buffer, sizeof(T));
}

}  // namespace

uint32_t BmpColourTableSize(uint16_t bitCount, uint32_t compression, uint32_t coloursUsed) {
    if (bitCount <= 8)
        return (coloursUsed ? coloursUsed : 1u << bitCount) * 4;
    if (compression == kBiBitFields)
        return 12;
    return coloursUsed * 4;
}

std::optional<BmpFileLayout> BmpLayoutFor(const QByteArray& packedDib) {
    if (packedDib.size() < kInfoHeaderMinSize)
        return std::nullopt;
    const uint32_t headerSize = ReadLittle<uint32_t>(packedDib, 0);
    // The header's own size field must cover the fields read below and must not exceed the data.
    if (headerSize < uint32_t(kInfoHeaderMinSize) || headerSize > uint32_t(packedDib.size()))
        return std::nullopt;
    const uint16_t bitCount = ReadLittle<uint16_t>(packedDib, 14);
    const uint32_t compression = ReadLittle<uint32_t>(packedDib, 16);
    const uint32_t coloursUsed = ReadLittle<uint32_t>(packedDib, 32);
    BmpFileLayout layout;
    layout.fileSize = kFileHeaderSize + uint32_t(packedDib.size());
    // With a 40-byte header, 8 bits per pixel and a colours-used count of 0, this is 14 + 40 + 256
    // * 4 = 1078; at 24 bits it is 54.
    layout.pixelOffset =
        kFileHeaderSize + headerSize + BmpColourTableSize(bitCount, compression, coloursUsed);
    return layout;
}

QByteArray BmpFileHeader(const BmpFileLayout& layout) {
    QByteArray header;
    header.reserve(kFileHeaderSize);
    // The explicit types fix the field widths; a plain 0 would be written as a four-byte int.
    AppendLittle<uint16_t>(&header, 0x4D42);
    AppendLittle<uint32_t>(&header, layout.fileSize);
    AppendLittle<uint16_t>(&header, 0);
    AppendLittle<uint16_t>(&header, 0);
    AppendLittle<uint32_t>(&header, layout.pixelOffset);
    return header;
}
