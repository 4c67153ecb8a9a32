// Reading DIBs (the BMP format) from files and resources into screen-format images.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QIODevice>
#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>

#include "jacket/bitmap_utils.h"
#include "jacket/jacket_messages.h"
#include "res/string_table.h"

namespace {

// Holds the letters "BM" in bytes 0 and 1, the file size at byte 2 and the offset of the pixels at
// byte 10, which is all that is read from it.
constexpr qint64 kFileHeaderSize = 14;
constexpr quint32 kInfoHeaderSize = 40;
// Headers up to this size are read by their own size (the V4 and V5 headers are 108 and
// 124 bytes); anything larger is taken as damage.
constexpr quint32 kMaxHeaderSize = 4096;
constexpr qint64 kMaxSide = 32768;
#ifndef BMD_DIB_MAX_PIXELS
// A build may define its own limit. The default of 67108864 pixels comes to 256 MiB once decoded,
// since the image takes four bytes a pixel.
#define BMD_DIB_MAX_PIXELS (64LL * 1024 * 1024)
#endif
constexpr qint64 kMaxPixels = BMD_DIB_MAX_PIXELS;
// An RLE bitmap without a stated size is read at most this far.
constexpr qint64 kMaxRleBytes = 256LL * 1024 * 1024;

enum Compression : quint32 {
    kRgb = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitFields = 3,
    kAlphaBitFields = 6,
};

// Little-endian reads made byte by byte, so they need no alignment and give the same result on a
// machine of either byte order.
quint16 U16(const uchar* p) {
    return static_cast<quint16>(p[0] | p[1] << 8);
}
// Each byte is widened before it is shifted: a plain int shifted left by 24 could run into the
// sign bit.
quint32 U32(const uchar* p) {
    return static_cast<quint32>(p[0]) | static_cast<quint32>(p[1]) << 8 |
           static_cast<quint32>(p[2]) << 16 | static_cast<quint32>(p[3]) << 24;
}

// One colour channel of a bit-field mask: where it lies and how to widen it to 8 bits.
struct Channel {
    int shift = 0;
    int bits = 0;

    // Takes the lowest unbroken run of ones: 0x07E0 has five zeros below six ones, which gives
    // shift 5 and bits 6. A zero mask must return early, because its 32 trailing zeros would make
    // the next shift undefined; its zero bits then make Value() return 0.
    static Channel FromMask(quint32 mask) {
        Channel c;
        if (mask == 0)
            return c;
        c.shift = std::countr_zero(mask);
        c.bits = std::min(std::countr_one(mask >> c.shift), 32);
        return c;
    }

    int Value(quint32 pixel) const {
        if (bits == 0)
            return 0;
        // Shifting a 32-bit number by 32 is undefined, so a channel that fills the whole pixel
        // gets its mask spelled out.
        const quint32 v = (pixel >> shift) & (bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1);
        if (bits >= 8)
            return static_cast<int>(v >> (bits - 8));
        // Scales so that the largest value becomes 255: with 5 bits, 31 gives 255 and 16 gives 16
        // * 255 / 31 = 131. Channels of 8 bits or more drop their low bits instead, as 1023 >> 2 =
        // 255 for 10 bits.
        return static_cast<int>(v * 255 / ((1u << bits) - 1));
    }
};

struct Dib {
    qint64 width = 0;
    qint64 height = 0;  // rows, always positive
    bool topDown = false;
    int bitCount = 0;
    quint32 compression = kRgb;
    quint32 sizeImage = 0;
    std::array<quint32, 4> masks{};  // red, green, blue, alpha
    std::array<QRgb, 256> colours{};

    // Rows are padded to whole 32-bit words: 3 pixels of 24 bits are 72 bits, rounded up to 96, so
    // 12 bytes. The sum is 64-bit, as width is.
    qint64 RowBytes() const { return ((bitCount * width + 31) & ~31LL) / 8; }
};

// Stores the reason, if the caller asked for one, and returns false, so that a check can report
// and leave in one return statement.
class Refusal {
public:
    explicit Refusal(QString* failure) : failure_(failure) {}
    bool operator()(const QString& reason) const {
        if (failure_)
            *failure_ = reason;
        return false;
    }

private:
    QString* failure_;
};

QString Damaged() {
    return LoadString(IDS_BITMAP_HEADER_DAMAGED);
}

// pixels holds `present` bytes; rows beyond them decode as zero bytes.
void DecodeRows(const Dib& dib, const uchar* pixels, qint64 present, QImage& image) {
    const qint64 rowBytes = dib.RowBytes();
    QByteArray partial;
    const int width = static_cast<int>(dib.width);
    const Channel r = Channel::FromMask(dib.masks[0]);
    const Channel g = Channel::FromMask(dib.masks[1]);
    const Channel b = Channel::FromMask(dib.masks[2]);
    for (qint64 row = 0; row < dib.height; ++row) {
        const uchar* src;
        // A row that is wholly there is decoded in place. Otherwise it is copied into a zeroed
        // buffer, so the loops below can read a full row without passing the end of the data. With
        // 12-byte rows and 30 bytes present, row 2 starts at 24 and gets 6 real bytes and 6 zeros.
        if ((row + 1) * rowBytes <= present) {
            src = pixels + row * rowBytes;
        } else {
            // Also sets the buffer's size, and wipes what an earlier short row left in it.
            partial.fill('\0', rowBytes);
            const qint64 have = std::clamp<qint64>(present - row * rowBytes, 0, rowBytes);
            if (have > 0)
                std::memcpy(partial.data(), pixels + row * rowBytes, have);
            src = reinterpret_cast<const uchar*>(partial.constData());
        }
        const int line = static_cast<int>(dib.topDown ? row : dib.height - 1 - row);
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(line));
        switch (dib.bitCount) {
            case 1:
                // The leftmost pixel is the highest bit of its byte: x = 10 lies in byte 1,
                // shifted down by 5.
                for (int x = 0; x < width; ++x)
                    dst[x] = dib.colours[(src[x >> 3] >> (7 - (x & 7))) & 1];
                break;
            case 4:
                for (int x = 0; x < width; ++x)
                    dst[x] = dib.colours[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
                break;
            case 8:
                for (int x = 0; x < width; ++x) dst[x] = dib.colours[src[x]];
                break;
            case 16:
                for (int x = 0; x < width; ++x) {
                    const quint32 v = U16(src + 2 * x);
                    // qRgb makes the pixel opaque; the alpha mask plays no part in decoding.
                    dst[x] = qRgb(r.Value(v), g.Value(v), b.Value(v));
                }
                break;
            case 24:
                for (int x = 0; x < width; ++x, src += 3)
                    dst[x] = 0xFF000000u | src[2] << 16 | src[1] << 8 | src[0];
                break;
            case 32:
                // The usual masks put blue, green and red in bytes 0, 1 and 2, so the bytes can be
                // taken directly. Other masks go through the channels pixel by pixel.
                if (dib.masks[0] == 0xFF0000 && dib.masks[1] == 0xFF00 && dib.masks[2] == 0xFF) {
                    for (int x = 0; x < width; ++x, src += 4)
                        dst[x] = 0xFF000000u | src[2] << 16 | src[1] << 8 | src[0];
                } else {
                    for (int x = 0; x < width; ++x) {
                        const quint32 v = U32(src + 4 * x);
                        dst[x] = qRgb(r.Value(v), g.Value(v), b.Value(v));
                    }
                }
                break;
        }
    }
}

// RLE8 and RLE4: runs and absolute pieces of colour indexes, bottom-up. Pixels that no
// run reaches stay black.
void DecodeRle(const Dib& dib, const uchar* data, qint64 size, QImage& image) {
    image.fill(0xFF000000u);
    const bool rle4 = dib.compression == kRle4;
    qint64 x = 0;
    qint64 y = 0;
    // Pixels outside the picture are dropped but x still advances, so an overlong row is cut off
    // at the right edge and does not wrap into the next one. The table has 256 entries, so
    // whatever index a byte can hold is within it.
    const auto put = [&](int index) {
        if (x < dib.width && y < dib.height) {
            auto* line =
                reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(dib.height - 1 - y)));
            line[x] = dib.colours[index];
        }
        ++x;
    };
    qint64 p = 0;
    // Each step starts with a pair of bytes, so a single byte left at the end is ignored.
    while (p + 1 < size && y < dib.height) {
        const int count = data[p];
        const int code = data[p + 1];
        p += 2;
        if (count > 0) {
            // An RLE4 run alternates the two halves of its code, the high one first: count 5 with
            // code 0x12 gives 1, 2, 1, 2, 1.
            for (int i = 0; i < count && x < dib.width; ++i)
                put(rle4 ? ((i & 1) ? code & 15 : code >> 4) : code);
        } else if (code == 0) {
            x = 0;
            ++y;
        } else if (code == 1) {
            // Marks the end of the bitmap and leaves the while loop, whatever data follows.
            break;
        } else if (code == 2) {
            if (p + 1 >= size)
                break;
            // A jump moves right and on to later rows from the current place; x is not reset. If y
            // passes the height, the loop condition ends the decoding.
            x += data[p];
            y += data[p + 1];
            p += 2;
        } else {
            // Here code is at least 3 and counts the pixels that follow literally. RLE4 packs two
            // in a byte, so 5 pixels take 3 bytes.
            const qint64 bytes = rle4 ? (code + 1) / 2 : code;
            // A piece cut short by the end of the data is not drawn; what was decoded before it
            // stays.
            if (p + bytes > size)
                break;
            for (int i = 0; i < code; ++i)
                put(rle4 ? ((data[p + i / 2] >> ((i & 1) ? 0 : 4)) & 15) : data[p + i]);
            // Pieces are padded to an even length, so 3 bytes advance by 4. This may step past the
            // end, which the loop condition catches.
            p += (bytes + 1) & ~1LL;
        }
    }
}

}  // namespace

// Checks the headers, then reads the masks, colour table and pixels in one block, and makes the
// image only once enough pixel data is known to be there. The caller's bitmap is assigned at the
// very end, so a refusal leaves it as it was.
bool LoadBitmapFromStream(QImage& bitmap, QIODevice& stream, bool hasFileHeader, qint64 offset,
                          QString* failure) {
    CSharedPalette palette;
    const Refusal refuse(failure);
    // An offset of zero or one at or beyond the stream's size is ignored, and reading starts at
    // the current position.
    if (offset > 0 && offset < stream.size())
        stream.seek(offset);

    quint32 pixelOffset = 0;  // from the file header, counted from its start
    quint32 fileSize = 0;
    if (hasFileHeader) {
        uchar header[kFileHeaderSize];
        if (stream.read(reinterpret_cast<char*>(header), kFileHeaderSize) != kFileHeaderSize ||
            header[0] != 'B' || header[1] != 'M')
            return refuse(Damaged());
        fileSize = U32(header + 2);
        pixelOffset = U32(header + 10);
    }

    uchar sizeBytes[4];
    if (stream.read(reinterpret_cast<char*>(sizeBytes), 4) != 4)
        return refuse(Damaged());
    // The header states its own length in its first four bytes. Sizes below 40 are refused because
    // the fields up to byte 23 are read from it without further checks.
    const quint32 headerSize = U32(sizeBytes);
    if (headerSize < kInfoHeaderSize || headerSize > kMaxHeaderSize)
        return refuse(Damaged());
    // The size field is copied back in front, so that the field offsets below count from the start
    // of the header.
    QByteArray headerData(headerSize, '\0');
    std::memcpy(headerData.data(), sizeBytes, 4);
    if (stream.read(headerData.data() + 4, headerSize - 4) != headerSize - 4)
        return refuse(Damaged());
    const auto* h = reinterpret_cast<const uchar*>(headerData.constData());

    Dib dib;
    dib.width = static_cast<qint32>(U32(h + 4));
    // Held in 64 bits because negating the lowest 32-bit value would overflow. A negative height
    // means that the rows are stored from the top down.
    const qint64 height = static_cast<qint32>(U32(h + 8));
    dib.topDown = height < 0;
    dib.height = height < 0 ? -height : height;
    dib.bitCount = U16(h + 14);
    dib.compression = U32(h + 16);
    dib.sizeImage = U32(h + 20);
    if (dib.width <= 0 || dib.height == 0)
        return refuse(Damaged());

    const auto unsupported = [&] {
        return refuse(
            LoadString(IDS_BITMAP_KIND_UNSUPPORTED).arg(dib.bitCount).arg(dib.compression));
    };
    switch (dib.compression) {
        case kRgb:
            if (dib.bitCount != 1 && dib.bitCount != 4 && dib.bitCount != 8 && dib.bitCount != 16 &&
                dib.bitCount != 24 && dib.bitCount != 32)
                return unsupported();
            break;
        case kRle8:
        case kRle4:
            // Each RLE kind goes with one bit depth, and DecodeRle places rows from the bottom up,
            // so a top-down one is refused.
            if (dib.bitCount != (dib.compression == kRle8 ? 8 : 4) || dib.topDown)
                return unsupported();
            break;
        case kBitFields:
        case kAlphaBitFields:
            if (dib.bitCount != 16 && dib.bitCount != 32)
                return unsupported();
            break;
        default:
            return unsupported();
    }
    // The sides are tested before their product, and together these limits keep the later size
    // sums and the casts to int within range.
    if (dib.width > kMaxSide || dib.height > kMaxSide || dib.width * dib.height > kMaxPixels)
        return refuse(LoadString(IDS_BITMAP_TOO_LARGE).arg(dib.width).arg(dib.height));

    // What follows the header: the masks of a 40-byte header with bit fields, the colour
    // table, the pixels.
    const bool bitFields = dib.compression == kBitFields || dib.compression == kAlphaBitFields;
    qint64 maskBytes = 0;
    // A header of 52 bytes or more has room for three masks after its first 40. A shorter one is
    // followed by them: 12 bytes, or 16 with the alpha mask.
    if (bitFields && headerSize < 52)
        maskBytes = dib.compression == kAlphaBitFields ? 16 : 12;
    // Assumes a full table, such as 256 entries of 4 bytes for 8 bits; the header's own colour
    // count is not read.
    const qint64 colourCount = dib.bitCount <= 8 ? (1LL << dib.bitCount) : 0;
    const qint64 consumed = (hasFileHeader ? kFileHeaderSize : 0) + headerSize;
    qint64 pixelStart = maskBytes + 4 * colourCount;  // from the end of the header
    // The file header's offset wins unless it points before the end of the masks. An 8-bit file
    // with a 40-byte header and offset 1078 gives 1078 - 54 = 1024, exactly a full table.
    if (hasFileHeader && pixelOffset >= consumed + maskBytes)
        pixelStart = pixelOffset - consumed;
    // The table ends where the pixels start: offset 118 in such an 8-bit file leaves 64 bytes, so
    // 16 colours are read and the others stay black.
    const qint64 tableBytes = std::min(4 * colourCount, pixelStart - maskBytes);

    qint64 pixelBytes = dib.RowBytes() * dib.height;
    const bool rle = dib.compression == kRle8 || dib.compression == kRle4;
    // Compressed data has no size that follows from width and height. The header's figure is used
    // first, then the distance from the pixels to the file's end, then the cap, which also limits
    // the first two.
    if (rle) {
        if (dib.sizeImage > 0)
            pixelBytes = dib.sizeImage;
        else if (hasFileHeader && fileSize > pixelOffset && pixelOffset > 0)
            pixelBytes = fileSize - pixelOffset;
        else
            pixelBytes = kMaxRleBytes;
        pixelBytes = std::min(pixelBytes, kMaxRleBytes);
    }
    qint64 wanted = pixelStart + pixelBytes;
    // A damaged header can ask for far more than the stream holds, so the request is cut to what
    // remains where the size is known.
    if (!stream.isSequential())
        wanted = std::min(wanted, std::max<qint64>(0, stream.size() - stream.pos()));
    const QByteArray rest = stream.read(wanted);
    const auto* data = reinterpret_cast<const uchar*>(rest.constData());
    // Reads as zero beyond the data, so a mask or colour that is cut off counts as 0 and does not
    // read out of bounds.
    const auto word = [&](qint64 at) { return at + 4 <= rest.size() ? U32(data + at) : 0u; };

    if (bitFields) {
        const bool hasAlpha = headerSize >= 56 || dib.compression == kAlphaBitFields;
        for (int i = 0; i < (hasAlpha ? 4 : 3); ++i) {
            // Masks the header has room for are in it; a bit-field header too short for
            // the alpha mask has none (a 52-byte header with alpha compression).
            const qint64 inHeader = 40 + 4 * i;
            if (headerSize >= 52)
                dib.masks[i] = headerSize >= inHeader + 4 ? U32(h + inHeader) : 0u;
            else
                dib.masks[i] = word(4 * i);
        }
    } else if (dib.bitCount == 16) {
        // The default for 16 bits is five bits a channel, with red in bits 10 to 14 and the top
        // bit unused.
        dib.masks = {0x7C00, 0x03E0, 0x001F, 0};
    } else {
        dib.masks = {0xFF0000, 0x00FF00, 0x0000FF, 0};
    }
    // Indexes beyond the colour table are black.
    dib.colours.fill(0xFF000000u);
    // An entry is stored as blue, green, red and a spare byte, so its little-endian word already
    // has the QRgb layout. The spare byte is replaced by full opacity.
    for (qint64 i = 0; i < tableBytes / 4; ++i)
        dib.colours[i] = 0xFF000000u | (word(maskBytes + 4 * i) & 0xFFFFFFu);

    // The pixels. A file must hold what its header declares before a picture of that size
    // is made; only the last row may fall short (its missing bytes read as zero).
    const qint64 present = std::clamp<qint64>(rest.size() - pixelStart, 0, pixelBytes);
    // For ten rows of 12 bytes this asks for 109 of 120 bytes: nine whole rows and one byte of the
    // last. RLE data may be of any length, so one byte will do.
    const qint64 required = rle ? 1 : pixelBytes - dib.RowBytes() + 1;
    if (present < required)
        return refuse(LoadString(IDS_BITMAP_PIXELS_MISSING).arg(present).arg(pixelBytes));
    // The RLE decoder takes this as its end of data, so it must not exceed what was really read.
    if (rle)
        pixelBytes = present;
    const uchar* pixels = data + std::min<qint64>(pixelStart, rest.size());

    QImage image(static_cast<int>(dib.width), static_cast<int>(dib.height), QImage::Format_RGB32);
    // QImage is null when its memory could not be allocated.
    if (image.isNull())
        return refuse(LoadString(IDS_BITMAP_TOO_LARGE).arg(dib.width).arg(dib.height));
    if (rle)
        DecodeRle(dib, pixels, pixelBytes, image);
    else
        DecodeRows(dib, pixels, present, image);
    bitmap = std::move(image);
    return true;
}

// Looks among the built-in resources first, unless fromFile is set, and then on disk. A resource
// that opens but cannot be decoded is final: the disk is not tried after it. An empty name returns
// false without setting failure.
bool LoadJacketBitmap(const QString& name, QImage& bitmap, qint64 offset, bool fromFile,
                      QString* failure) {
    if (name.isEmpty())
        return false;
    QString reason;
    bool ok = false;
    bool opened = false;
    if (!fromFile) {
        QFile resource(BitmapResourcePath(name));
        if (resource.open(QIODevice::ReadOnly)) {
            opened = true;
            // Bitmap resources are kept as BMP files, with their file header; a bare DIB
            // (no "BM" in front) is read from its info header.
            const bool withHeader = offset != 0 || resource.peek(2) == "BM";
            ok = LoadBitmapFromStream(bitmap, resource, withHeader, offset, &reason);
        }
    }
    if (!opened) {
        // A jacket's folder is the user's: only a regular file is read (a named pipe would
        // wait for a writer for good). A name with no entry at all stays unreported.
        const QByteArray path = QFile::encodeName(name);
        const int fd = open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        struct stat entry {};
        if (fd < 0) {
            // Saved at once, because the lstat call below may overwrite errno.
            const int error = errno;
            // If lstat still finds an entry, the name is a link whose target is missing, and that
            // is reported.
            if (error == ENOENT && lstat(path.constData(), &entry) != 0)
                return false;
            reason = LoadString(IDS_BITMAP_NOT_OPENED).arg(QString::fromLocal8Bit(strerror(error)));
        } else if (fstat(fd, &entry) != 0 || !S_ISREG(entry.st_mode)) {
            // The check used the open descriptor and not the path, so the entry that was tested is
            // the one that would be read.
            close(fd);
            reason = LoadString(IDS_BITMAP_NOT_A_FILE);
        } else {
            QFile file;
            // With AutoCloseHandle the QFile closes the descriptor once it has opened it; if
            // opening fails, it must be closed here.
            if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
                ok = LoadBitmapFromStream(bitmap, file, true, offset, &reason);
            else
                close(fd);
        }
    }
    if (!ok && failure)
        *failure = LoadString(IDS_BITMAP_CREATE_FAILED).arg(name, reason);
    return ok;
}

namespace {

// A bitmap that is not null counts as loaded already and is kept, so callers may ask again before
// each use at no cost.
bool LoadResourceBitmap(const QString& path, QImage& bitmap) {
    if (!bitmap.isNull())
        return true;
    QFile resource(path);
    if (!resource.open(QIODevice::ReadOnly))
        return false;
    return LoadBitmapFromStream(bitmap, resource, resource.peek(2) == "BM", 0);
}

}  // namespace

// A file name takes full precedence: if that file fails to load, the resource is not used in its
// place.
bool LoadImageBitmap(const QString& resourceName, QImage& bitmap, const QString& fileName) {
    if (!bitmap.isNull())
        return true;
    if (!fileName.isEmpty())
        return LoadJacketBitmap(fileName, bitmap, 0, true);
    return LoadResourceBitmap(BitmapResourcePath(resourceName), bitmap);
}

bool LoadImageBitmap(int resourceId, QImage& bitmap) {
    return LoadResourceBitmap(BitmapResourcePath(resourceId), bitmap);
}

QString BitmapResourcePath(const QString& name) {
    // Without a separator both searches give -1, so cut + 1 is 0 and the whole name is kept.
    // "skin\close.bmp" becomes ":/bitmaps/CLOSE.BMP".
    const qsizetype cut = std::max(name.lastIndexOf('\\'), name.lastIndexOf('/'));
    return QStringLiteral(":/bitmaps/") + name.mid(cut + 1).toUpper();
}

QString BitmapResourcePath(int resourceId) {
    return QStringLiteral(":/bitmaps/%1.BMP").arg(resourceId);
}
