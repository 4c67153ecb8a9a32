/*
 * Turns a picture into the bytes of a BMP file, with the bit depth, compression and header size
 * that an Encoding asks for. Encode packs the rows first and builds the headers, masks and colour
 * table afterwards, because the sizes and the pixel offset depend on the finished parts. For
 * depths up to 8, TestPicture draws with the colours of TestPalette and Encode looks each pixel up
 * in the same table, so a picture should be made for the depth it is encoded at.
 */
#include "tests/jacket/core/bmp_writer.h"

#include <QFile>

namespace bmp_writer {

namespace {

// BMP numbers are stored low byte first: 0x1234 becomes 34 12.
void Put16(QByteArray& b, quint32 v) {
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

void Put32(QByteArray& b, quint32 v) {
    for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF));
}

int IndexOf(const QList<QRgb>& palette, QRgb colour) {
    for (int i = 0; i < palette.size(); ++i) {
        if ((palette[i] & 0xFFFFFF) == (colour & 0xFFFFFF))
            return i;
    }
    // A colour that is not in the table silently becomes entry 0.
    return 0;
}

quint32 PackChannel(int value, quint32 mask) {
    // A zero mask has no lowest set bit for the search below to find.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    int bits = 0;
    while (shift + bits < 32 && ((mask >> (shift + bits)) & 1)) ++bits;
    // The value is scaled to the width of the mask. With mask 0xF800, shift is 11 and bits is 5,
    // so 200 becomes 25 and is stored as 0xC800. A mask wider than 8 bits gets zeros in its extra
    // low bits.
    const quint32 v = bits >= 8 ? quint32(value) << (bits - 8) : quint32(value) >> (8 - bits);
    return (v << shift) & mask;
}

// RLE8 / RLE4 rows: runs of equal indexes as encoded runs, other stretches as absolute
// pieces, each row ended by 0 0, the bitmap by 0 1.
QByteArray EncodeRle(const QList<QList<int>>& rows, bool rle4) {
    QByteArray out;
    for (const QList<int>& row : rows) {
        int x = 0;
        const int width = row.size();
        while (x < width) {
            // An RLE4 data byte holds two indexes that alternate, so a run such as 3 5 3 5 counts
            // as one, and the comparison goes to the first or second pixel by parity. The count is
            // a single byte, hence the limit of 255.
            int run = 1;
            if (rle4) {
                while (x + run < width && run < 255 && row[x + run] == row[x + (run % 2)]) ++run;
            } else {
                while (x + run < width && run < 255 && row[x + run] == row[x]) ++run;
            }
            // A run that reaches the end of the row is written even when it is shorter than 3.
            if (run >= 3 || x + run == width) {
                out.append(char(run));
                const int hi = row[x];
                // A run of one pixel may be the last in its row, so there is no second index to
                // read.
                const int lo = run > 1 ? row[x + 1] : 0;
                out.append(char(rle4 ? (hi << 4 | lo) : hi));
                x += run;
                continue;
            }
            // An absolute piece of at least 3 pixels, up to the next long run.
            int n = 0;
            while (x + n < width && n < 255) {
                // Three equal indexes in a row end the piece, since they are shorter as an encoded
                // run.
                if (n >= 3 && x + n + 2 < width && row[x + n] == row[x + n + 1] &&
                    row[x + n] == row[x + n + 2])
                    break;
                ++n;
            }
            // This happens when fewer than 3 pixels are left in the row. After a zero byte, the
            // counts 0, 1 and 2 are escape codes for end of row, end of bitmap and a jump, so
            // these pixels go out as runs of one.
            if (n < 3) {
                for (int i = 0; i < n; ++i) {
                    out.append(char(1));
                    out.append(char(rle4 ? row[x + i] << 4 : row[x + i]));
                }
                x += n;
                continue;
            }
            out.append(char(0));
            out.append(char(n));
            QByteArray piece;
            for (int i = 0; i < n; ++i) {
                if (rle4) {
                    if (i % 2 == 0)
                        piece.append(char(row[x + i] << 4));
                    else
                        piece[piece.size() - 1] = char(piece.back() | row[x + i]);
                } else {
                    piece.append(char(row[x + i]));
                }
            }
            // Absolute pieces are padded to an even length: 5 pixels in RLE4 take 3 bytes and one
            // of padding.
            if (piece.size() % 2)
                piece.append(char(0));
            out.append(piece);
            x += n;
        }
        out.append(char(0));
        out.append(char(0));
    }
    out.append(char(0));
    out.append(char(1));
    return out;
}

}  // namespace

QList<QRgb> TestPalette(int bitCount) {
    QList<QRgb> palette;
    const int count = bitCount <= 8 ? 1 << bitCount : 0;
    // The factor 37 is odd, so red alone differs in all 256 entries and IndexOf finds the right
    // one. Depths above 8 get an empty palette.
    for (int i = 0; i < count; ++i) {
        if (bitCount == 1)
            palette.append(i ? qRgb(250, 240, 10) : qRgb(10, 20, 120));
        else
            palette.append(qRgb((i * 37 + 11) & 0xFF, (i * 91 + 3) & 0xFF, (i * 53 + 200) & 0xFF));
    }
    return palette;
}

QImage TestPicture(int width, int height, int bitCount, int colours) {
    QImage image(width, height, QImage::Format_RGB32);
    QList<QRgb> palette = TestPalette(bitCount);
    if (colours > 0 && colours < palette.size())
        palette.resize(colours);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            QRgb c;
            if (!palette.isEmpty()) {
                // Runs of equal colours and stretches of changing ones, for RLE.
                const int i = (x / 4 + y) % 3 == 0 ? (x * 7 + y * 3) : (y * 5 + x / 4);
                c = palette[i % palette.size()];
            } else {
                // The lower bound of 1 avoids a division by zero for pictures one pixel wide or
                // high.
                c = qRgb((x * 255) / std::max(1, width - 1), (y * 255) / std::max(1, height - 1),
                         (x * 31 + y * 17) & 0xFF);
            }
            image.setPixel(x, y, c);
        }
    }
    return image;
}

QByteArray Encode(const QImage& picture, const Encoding& e) {
    const int width = picture.width();
    const int height = picture.height();
    const QList<QRgb> palette = TestPalette(e.bitCount);
    // A tableEntries of 0 means a full table, and the header below then also says 0, which stands
    // for the full count in a BMP.
    const int entries = e.bitCount <= 8 ? (e.tableEntries ? e.tableEntries : 1 << e.bitCount) : 0;
    const bool bitFields = e.compression == 3;
    const quint32 masks[3] = {
        e.bitCount == 16 ? (e.rgb565 ? 0xF800u : 0x7C00u) : e.redMask,
        e.bitCount == 16 ? (e.rgb565 ? 0x07E0u : 0x03E0u) : e.greenMask,
        e.bitCount == 16 ? 0x001Fu : e.blueMask,
    };

    // File rows, first stored row first.
    QList<QList<int>> indexRows;
    QByteArray pixels;
    // Rows are rounded up to whole 32-bit units: 3 pixels of 24 bits are 72 bits and take 12
    // bytes.
    const int rowBytes = ((e.bitCount * width + 31) & ~31) / 8;
    for (int r = 0; r < height; ++r) {
        const int y = e.topDown ? r : height - 1 - r;
        QByteArray row(rowBytes, '\0');
        QList<int> indexes;
        for (int x = 0; x < width; ++x) {
            const QRgb c = picture.pixel(x, y);
            switch (e.bitCount) {
                case 1:
                case 4:
                case 8: {
                    const int i = IndexOf(palette, c);
                    indexes.append(i);
                    const int bitPos = x * e.bitCount;
                    // The leftmost pixel goes into the highest bits. At 4 bits, x = 0 is shifted
                    // by 4 and x = 1 by 0 within the same byte.
                    row[bitPos / 8] = char(row[bitPos / 8] | (i << (8 - e.bitCount - bitPos % 8)));
                    break;
                }
                case 16: {
                    const quint32 v = PackChannel(qRed(c), masks[0]) |
                                      PackChannel(qGreen(c), masks[1]) |
                                      PackChannel(qBlue(c), masks[2]);
                    row[2 * x] = char(v & 0xFF);
                    row[2 * x + 1] = char(v >> 8);
                    break;
                }
                case 24:
                    row[3 * x] = char(qBlue(c));
                    row[3 * x + 1] = char(qGreen(c));
                    row[3 * x + 2] = char(qRed(c));
                    break;
                case 32: {
                    const quint32 v = bitFields ? PackChannel(qRed(c), masks[0]) |
                                                      PackChannel(qGreen(c), masks[1]) |
                                                      PackChannel(qBlue(c), masks[2])
                                                : (c & 0xFFFFFF);
                    for (int i = 0; i < 4; ++i) row[4 * x + i] = char((v >> (8 * i)) & 0xFF);
                    break;
                }
            }
        }
        indexRows.append(indexes);
        pixels.append(row);
    }
    // The run-length data replaces the padded rows, and it must do so before the header records
    // the pixel size.
    if (e.compression == 1 || e.compression == 2)
        pixels = EncodeRle(indexRows, e.compression == 2);

    QByteArray info;
    Put32(info, e.headerSize);
    Put32(info, quint32(width));
    // A negative height marks a picture stored from the top row down.
    Put32(info, quint32(e.topDown ? -height : height));
    Put16(info, 1);
    Put16(info, quint32(e.bitCount));
    Put32(info, e.compression);
    Put32(info, quint32(pixels.size()));
    Put32(info, 2835);
    Put32(info, 2835);
    Put32(info, quint32(e.tableEntries));
    Put32(info, 0);
    QByteArray trailingMasks;
    if (e.headerSize >= 52) {
        for (quint32 m : masks) Put32(info, bitFields ? m : 0);
        if (e.headerSize >= 56)
            Put32(info, 0);
        if (e.headerSize >= 108) {
            Put32(info, 0x73524742);  // 'sRGB'
            while (info.size() < int(e.headerSize)) info.append(char(0));
        }
    } else if (bitFields) {
        // A header shorter than 52 bytes has no fields for the masks, so they follow it.
        for (quint32 m : masks) Put32(trailingMasks, m);
    }
    QByteArray table;
    for (int i = 0; i < entries; ++i) {
        const QRgb c = i < palette.size() ? palette[i] : 0;
        table.append(char(qBlue(c)));
        table.append(char(qGreen(c)));
        table.append(char(qRed(c)));
        table.append(char(0));
    }
    QByteArray out;
    // The pixel offset counts from the start of the file: 14 bytes of file header, then the parts
    // in the order they are appended below. A 4-bit file with a 40-byte header, a full table and
    // no gap gives 14 + 40 + 64 = 118.
    const quint32 offset = 14 + info.size() + trailingMasks.size() + table.size() + e.gap;
    if (e.fileHeader) {
        out.append("BM", 2);
        Put32(out, e.zeroFileSize ? 0 : offset + pixels.size());
        Put32(out, 0);
        Put32(out, offset);
    }
    out.append(info);
    out.append(trailingMasks);
    out.append(table);
    // The gap is filled with a nonzero byte, so a reader that ignores the offset would take these
    // bytes for pixels.
    out.append(QByteArray(e.gap, char(0x5A)));
    out.append(pixels);
    return out;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

}  // namespace bmp_writer
