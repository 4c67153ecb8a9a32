// Feeds arbitrary bytes to the DIB reader, with and without a file header and at an
// offset, as files and resources reach it.

#include <QBuffer>
#include <QImage>
#include <cstddef>
#include <cstdint>

#include "jacket/bitmap_utils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    // The first byte chooses the form: bit 0 file header or not, bits 1-3 an offset.
    const bool fileHeader = !(data[0] & 1);
    const qint64 offset = (data[0] >> 1) & 7;
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImage image;
    QString failure;
    if (LoadBitmapFromStream(image, buffer, fileHeader, offset, &failure)) {
        if (image.isNull() || image.format() != QImage::Format_RGB32)
            __builtin_trap();
        // Touch every pixel so that a short buffer shows up under the sanitizer.
        quint32 sum = 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) sum += line[x];
        }
        (void)sum;
    } else if (failure.isEmpty() || !image.isNull()) {
        __builtin_trap();
    }
    return 0;
}
