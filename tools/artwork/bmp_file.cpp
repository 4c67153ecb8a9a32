/*
 * Builds a whole bitmap file in memory and writes it out at once. Both writers first work out the
 * padded row length, since the headers state the total size before any row is added; then they
 * append the colour table, if there is one, and the rows from the last to the first.
 */
#include "bmp_file.h"

#include <QByteArray>
#include <QFile>
#include <QtEndian>

namespace {

// Shifting puts the low byte first whatever the host's byte order: 0x0102 becomes 02 01.
void Put16(QByteArray& b, quint16 v) {
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

void Put32(QByteArray& b, quint32 v) {
    for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF));
}

QByteArray Headers(int width, int height, int bitCount, int colours, quint32 pixelBytes) {
    // Where the pixels start: 54 without a colour table, 54 + 4 * 256 = 1078 with a full one.
    const quint32 offset = 14 + 40 + 4 * colours;
    QByteArray b;
    b.append("BM", 2);
    Put32(b, offset + pixelBytes);
    Put16(b, 0);
    Put16(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    Put32(b, quint32(width));
    Put32(b, quint32(height));  // positive: bottom-up
    Put16(b, 1);
    Put16(b, quint16(bitCount));
    Put32(b, 0);  // BI_RGB
    Put32(b, pixelBytes);
    Put32(b, 2835);  // 72 dpi
    Put32(b, 2835);
    Put32(b, quint32(colours));
    Put32(b, 0);
    return b;
}

bool Save(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write counts as failure, though the truncated file stays on disk.
    return f.write(bytes) == bytes.size();
}

}  // namespace

bool WriteBmp24(const QImage& image, const QString& path) {
    const QImage src = image.convertToFormat(QImage::Format_RGB32);
    // Rounds up to a multiple of four: 5 pixels take 15 bytes and are stored in 16.
    const int stride = (src.width() * 3 + 3) & ~3;
    QByteArray bytes = Headers(src.width(), src.height(), 24, 0, quint32(stride * src.height()));
    for (int y = src.height() - 1; y >= 0; --y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        QByteArray row(stride, '\0');
        for (int x = 0; x < src.width(); ++x) {
            row[3 * x] = char(qBlue(line[x]));
            row[3 * x + 1] = char(qGreen(line[x]));
            row[3 * x + 2] = char(qRed(line[x]));
        }
        bytes.append(row);
    }
    return Save(path, bytes);
}

bool WriteBmp8(const QImage& image, const QString& path) {
    if (image.format() != QImage::Format_Indexed8)
        return false;
    const int stride = (image.width() + 3) & ~3;
    QByteArray bytes =
        Headers(image.width(), image.height(), 8, 256, quint32(stride * image.height()));
    const QList<QRgb> table = image.colorTable();
    for (int i = 0; i < 256; ++i) {
        // Missing entries become black, because the headers already promise 256.
        const QRgb c = i < table.size() ? table[i] : 0;
        bytes.append(char(qBlue(c)));
        bytes.append(char(qGreen(c)));
        bytes.append(char(qRed(c)));
        bytes.append('\0');
    }
    for (int y = image.height() - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        // Copies only the pixels, so the padding stays zero.
        memcpy(row.data(), image.constScanLine(y), size_t(image.width()));
        bytes.append(row);
    }
    return Save(path, bytes);
}
