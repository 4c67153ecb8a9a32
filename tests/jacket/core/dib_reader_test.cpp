// Reading DIBs: every depth and layout the jacket engine keeps, the two header forms,
// and clean refusals of everything else.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "jacket/bitmap_utils.h"
#include "tests/jacket/core/bmp_writer.h"

namespace {

using bmp_writer::Encoding;

// One encoding to write and read back. The name becomes the suffix of the generated test's name,
// so it must be unique within the suite and hold nothing but letters, digits and underscores.
struct DibCase {
    const char* name;
    Encoding encoding;
};

// Compares colours only; a test picture's pixels are all opaque. tolerance is the largest
// difference allowed per channel (16-bit pixels widen 5 or 6 bits to 8).
::testing::AssertionResult SamePixels(const QImage& expected, const QImage& actual,
                                      int tolerance = 0) {
    // The sizes must match before the loops run: they take their bounds from expected and use the
    // same coordinates on actual, so a smaller image would be read outside its rows.
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure()
               << "size " << actual.width() << "x" << actual.height() << ", expected "
               << expected.width() << "x" << expected.height();
    // The format is part of what is checked: an image with the right colours in another pixel
    // format still fails.
    if (actual.format() != QImage::Format_RGB32)
        return ::testing::AssertionFailure() << "format " << actual.format();
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb a = actual.pixel(x, y);
            const QRgb e = expected.pixel(x, y);
            // Each channel is compared on its own, so a small error in red can't hide behind a
            // larger value in blue. A 5-bit channel cut from 255 is 31; shifted back up it is 248,
            // a difference of 7 that a tolerance of 8 lets through.
            if (std::abs(qRed(a) - qRed(e)) > tolerance ||
                std::abs(qGreen(a) - qGreen(e)) > tolerance ||
                std::abs(qBlue(a) - qBlue(e)) > tolerance)
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << " is " << std::hex
                       << (actual.pixel(x, y) & 0xFFFFFF) << ", expected "
                       << (expected.pixel(x, y) & 0xFFFFFF);
        }
    }
    return ::testing::AssertionSuccess();
}

// Runs the loader over bytes held in memory. Callers that pass no failure string hand the loader a
// null pointer, and a nonzero offset asks it to look for the bitmap further into the stream.
bool Read(const QByteArray& bytes, QImage& image, bool fileHeader = true, qint64 offset = 0,
          QString* failure = nullptr) {
    // QBuffer takes a pointer to an array it could write to, so the const bytes are copied. The
    // copy is declared before the buffer and therefore outlives it.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return LoadBitmapFromStream(image, buffer, fileHeader, offset, failure);
}

// Fields without a parameter here keep the defaults of Encoding: a file header, no gap, a full
// colour table. The small functions further down change those one at a time.
Encoding Enc(int bits, quint32 compression = 0, bool topDown = false, quint32 header = 40) {
    Encoding e;
    e.bitCount = bits;
    e.compression = compression;
    e.topDown = topDown;
    e.headerSize = header;
    return e;
}

// GoogleTest finds this overload by argument type and prints the name; without it a failing case
// would be shown as the raw bytes of the struct.
void PrintTo(const DibCase& c, std::ostream* os) {
    *os << c.name;
}

class DibReadsBack : public ::testing::TestWithParam<DibCase> {};

// The same encoding goes through four sizes. At 24 bits a row of 13 pixels is 39 bytes, stored as
// 40; at 4 bits it is six and a half bytes, stored as 8.
TEST_P(DibReadsBack, aWrittenPictureReadsBackPixelForPixel) {
    const Encoding& e = GetParam().encoding;
    // Odd widths exercise row padding and partly filled bytes.
    for (const QSize size : {QSize(1, 1), QSize(13, 7), QSize(38, 20), QSize(67, 5)}) {
        // Passing tableEntries on keeps the picture to colours the shortened table really holds;
        // with the default 0 the whole palette may be used.
        const QImage picture =
            bmp_writer::TestPicture(size.width(), size.height(), e.bitCount, e.tableEntries);
        QImage image;
        QString failure;
        // ASSERT rather than EXPECT: once a read fails there is no image worth comparing, and the
        // remaining sizes are skipped as well.
        ASSERT_TRUE(Read(bmp_writer::Encode(picture, e), image, e.fileHeader, 0, &failure))
            << failure.toStdString() << " at " << size.width() << "x" << size.height();
        // Only the 16-bit encodings lose low bits on the way through the file. All other depths
        // must come back exactly.
        EXPECT_TRUE(SamePixels(picture, image, e.bitCount == 16 ? 8 : 0))
            << size.width() << "x" << size.height();
    }
}

// This and the next five functions take an Encoding by value, change it and return it, so they
// nest: Headerless(Rgb565(Enc(16, 3))) starts from a fresh description and leaves no shared state
// behind.
Encoding WithGap(Encoding e, int gap) {
    e.gap = gap;
    return e;
}
Encoding WithTable(Encoding e, int entries) {
    e.tableEntries = entries;
    return e;
}
Encoding Headerless(Encoding e) {
    e.fileHeader = false;
    return e;
}
Encoding Rgb565(Encoding e) {
    e.rgb565 = true;
    return e;
}
// The masks say where each channel sits in the 32-bit pixel. With 0xFF, 0xFF00 and 0xFF0000 red
// and blue trade places; with 0xFF000000, 0xFF0000 and 0xFF00 the unused byte is the lowest one.
Encoding Masks(Encoding e, quint32 r, quint32 g, quint32 b) {
    e.redMask = r;
    e.greenMask = g;
    e.blueMask = b;
    return e;
}
Encoding ZeroSize(Encoding e) {
    e.zeroFileSize = true;
    return e;
}

INSTANTIATE_TEST_SUITE_P(
    Dib, DibReadsBack,
    ::testing::Values(
        DibCase{"bits1", Enc(1)}, DibCase{"bits4", Enc(4)}, DibCase{"bits8", Enc(8)},
        DibCase{"bits16", Enc(16)}, DibCase{"bits24", Enc(24)}, DibCase{"bits32", Enc(32)},
        DibCase{"bits1TopDown", Enc(1, 0, true)}, DibCase{"bits4TopDown", Enc(4, 0, true)},
        DibCase{"bits8TopDown", Enc(8, 0, true)}, DibCase{"bits16TopDown", Enc(16, 0, true)},
        DibCase{"bits24TopDown", Enc(24, 0, true)}, DibCase{"bits32TopDown", Enc(32, 0, true)},
        DibCase{"rle8", Enc(8, 1)}, DibCase{"rle4", Enc(4, 2)},
        DibCase{"rle8WithoutFileSize", ZeroSize(Enc(8, 1))},
        DibCase{"bitFields16Rgb555", Enc(16, 3)}, DibCase{"bitFields16Rgb565", Rgb565(Enc(16, 3))},
        DibCase{"bitFields32", Enc(32, 3)},
        DibCase{"bitFields32Swapped", Masks(Enc(32, 3), 0xFF, 0xFF00, 0xFF0000)},
        DibCase{"bitFields32HighBits", Masks(Enc(32, 3), 0xFF000000, 0xFF0000, 0xFF00)},
        DibCase{"v4Header24", Enc(24, 0, false, 108)},
        DibCase{"v5Header24", Enc(24, 0, false, 124)}, DibCase{"v5Header8", Enc(8, 0, false, 124)},
        DibCase{"v5HeaderTopDown32", Enc(32, 0, true, 124)},
        DibCase{"v4BitFields16", Rgb565(Enc(16, 3, false, 108))},
        DibCase{"v5BitFields32", Enc(32, 3, true, 124)},
        DibCase{"v3Header52BitFields", Rgb565(Enc(16, 3, false, 52))},
        // The pixels start where the file header says, not behind the colour table.
        DibCase{"gapBeforePixels24", WithGap(Enc(24), 10)},
        DibCase{"gapBeforePixels8", WithGap(Enc(8), 6)},
        DibCase{"gapBeforePixelsV5", WithGap(Enc(24, 0, false, 124), 84)},
        // A short colour table (biClrUsed) with the pixels right behind it.
        DibCase{"shortTable8", WithTable(Enc(8), 16)}, DibCase{"shortTable4", WithTable(Enc(4), 5)},
        // Resource form: no file header, the full table assumed.
        DibCase{"headerless8", Headerless(Enc(8))}, DibCase{"headerless24", Headerless(Enc(24))},
        DibCase{"headerless1TopDown", Headerless(Enc(1, 0, true))},
        DibCase{"headerlessBitFields", Headerless(Rgb565(Enc(16, 3)))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DibReader, aResourceFormIgnoresClrUsedAndReadsTheWholeColourTable) {
    // Without a file header the pixels are taken to follow all 256 entries, whatever
    // biClrUsed says; the file writes the whole table but claims 16.
    Encoding e = Headerless(Enc(8));
    // No colour limit is given here, so indices above 15 may occur and need the table entries the
    // patched count leaves out.
    const QImage picture = bmp_writer::TestPicture(9, 4, 8);
    QByteArray bytes = bmp_writer::Encode(picture, e);
    // Offset 32 counts from the info header, which comes first in this form; behind a 14-byte file
    // header the field would be at 46. Following a count of 16 would put the pixels at 40 + 64 =
    // 104 instead of 40 + 1024 = 1064.
    bytes[32] = 16;  // biClrUsed
    QImage image;
    ASSERT_TRUE(Read(bytes, image, false));
    EXPECT_TRUE(SamePixels(picture, image));
}

TEST(DibReader, aColourIndexBeyondAShortTableIsBlack) {
    Encoding e = WithTable(Enc(8), 2);
    // Built by hand because TestPicture would be held to the two colours of the table. The four
    // pixels get the palette colours 0 to 3, so the last two need entries the file does not carry.
    QImage picture(4, 1, QImage::Format_RGB32);
    const auto palette = bmp_writer::TestPalette(8);
    for (int x = 0; x < 4; ++x) picture.setPixel(x, 0, palette[x]);
    QImage image;
    ASSERT_TRUE(Read(bmp_writer::Encode(picture, e), image));
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, palette[0] & 0xFFFFFF);
    EXPECT_EQ(image.pixel(1, 0) & 0xFFFFFF, palette[1] & 0xFFFFFF);
    EXPECT_EQ(image.pixel(2, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(image.pixel(3, 0) & 0xFFFFFF, 0u);
}

TEST(DibReader, anOffsetInsideTheStreamIsSeekedTo) {
    const QImage picture = bmp_writer::TestPicture(5, 3, 24);
    const QByteArray bmp = bmp_writer::Encode(picture, Enc(24));
    QImage image;
    // Starting at 0 would meet the letter x where the BM signature belongs. The encoded file's own
    // pixel offset is unchanged by the 100 bytes in front, so it has to be counted from the start
    // of the bitmap and not of the stream.
    ASSERT_TRUE(Read(QByteArray(100, 'x') + bmp, image, true, 100));
    EXPECT_TRUE(SamePixels(picture, image));
    // An offset at or past the end is not seeked to.
    QImage again;
    // An offset equal to the size leaves nothing to read behind it. The new buffer still stands at
    // 0, so the bitmap is found there and the call succeeds.
    EXPECT_TRUE(Read(bmp, again, true, bmp.size()));
    EXPECT_TRUE(SamePixels(picture, again));
}

TEST(DibReader, aPalettedStreamEndingWithinItsLastRowGivesTheMissingPixelsColourZero) {
    // Eight pixels at 8 bits fill a row of exactly 8 bytes, so there is no padding and the bytes
    // cut off below are all pixels.
    const QImage picture = bmp_writer::TestPicture(8, 6, 8);
    QByteArray bmp = bmp_writer::Encode(picture, Enc(8));
    bmp.chop(3);  // part of the last row stored (the top one)
    QImage image;
    ASSERT_TRUE(Read(bmp, image));
    const QRgb zero = bmp_writer::TestPalette(8)[0] & 0xFFFFFF;
    // Cutting 3 of 8 bytes leaves pixels 0 to 4 of the top row. Pixels 5 to 7 take index 0 and so
    // the palette's first colour, not plain black. Row 1 was stored earlier and must be whole.
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(image.pixel(x, 0) & 0xFFFFFF, x < 5 ? picture.pixel(x, 0) & 0xFFFFFF : zero) << x;
        EXPECT_EQ(image.pixel(x, 1) & 0xFFFFFF, picture.pixel(x, 1) & 0xFFFFFF) << x;
    }
}

TEST(DibReader, aStreamEndingWithinItsLastRowLeavesTheMissingPixelsBlack) {
    const QImage picture = bmp_writer::TestPicture(10, 10, 24);
    QByteArray bmp = bmp_writer::Encode(picture, Enc(24));
    // A row is 10 * 3 = 30 bytes plus 2 of padding. Taking 31 of these 32 leaves one byte, the
    // blue of the top left pixel, because BMP stores a pixel as blue, green, red.
    bmp.chop(31);  // all of the top row (stored last) but its first byte
    QImage image;
    ASSERT_TRUE(Read(bmp, image));
    ASSERT_EQ(image.size(), QSize(10, 10));
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const QRgb want = picture.pixel(x, y) & 0xFFFFFF;
            // Rows below the top one are complete. In the top row the first pixel keeps its blue
            // alone, hence the mask 0xFF, and the other nine are 0.
            const QRgb expected = y > 0 ? want : x == 0 ? want & 0xFF : 0;
            ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, expected) << x << "," << y;
        }
    }
}

struct Refusal {
    const char* name;
    // A plain function pointer, which lambdas without captures convert to. The bytes are therefore
    // built when the test runs, not while the case table is set up.
    QByteArray (*make)();
};

// The starting point for the damaged files: 54 bytes of headers and four rows of 12 bytes, 102 in
// all. A row of 4 pixels needs no padding, which keeps the arithmetic of the cuts simple.
QByteArray Valid24() {
    return bmp_writer::Encode(bmp_writer::TestPicture(4, 4, 24), Enc(24));
}
// Overwrites a little-endian field in a copy and returns it, so patches can be nested. All four
// bytes from at onwards must exist: 8192 is written as 00 20 00 00.
QByteArray Patch32(QByteArray b, int at, quint32 v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
    return b;
}
QByteArray Patch16(QByteArray b, int at, quint16 v) {
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
    return b;
}

void PrintTo(const Refusal& c, std::ostream* os) {
    *os << c.name;
}

class DibRefused : public ::testing::TestWithParam<Refusal> {};

// The image starts out with a size and colour no case produces, so a loader that resized or
// painted it before giving up would be noticed. A refusal also has to bring a message.
TEST_P(DibRefused, isRefusedWithAMessageAndLeavesTheBitmapAlone) {
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(0xFF123456u);
    QString failure;
    EXPECT_FALSE(Read(GetParam().make(), image, true, 0, &failure));
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(image.pixel(0, 0), 0xFF123456u);
}

// The patched offsets count from the file header: 10 is the pixel offset, 14 the header size, 18
// the width, 22 the height, 28 the bit count and 30 the compression. Each case spoils one property
// of a readable file, except those that cut it short or replace it.
INSTANTIATE_TEST_SUITE_P(
    Dib, DibRefused,
    ::testing::Values(
        Refusal{"empty", [] { return QByteArray(); }},
        Refusal{"fileHeaderOnly", [] { return Valid24().left(14); }},
        Refusal{"infoHeaderCut", [] { return Valid24().left(30); }},
        Refusal{"notABitmap", [] { return QByteArray("GIF89a and then some more bytes here"); }},
        Refusal{"coreHeader12", [] { return Patch32(Valid24(), 14, 12); }},
        Refusal{"hugeHeaderSize", [] { return Patch32(Valid24(), 14, 0x7FFFFFFF); }},
        Refusal{"zeroWidth", [] { return Patch32(Valid24(), 18, 0); }},
        Refusal{"negativeWidth", [] { return Patch32(Valid24(), 18, quint32(-4)); }},
        Refusal{"zeroHeight", [] { return Patch32(Valid24(), 22, 0); }},
        Refusal{"tooLarge", [] { return Patch32(Patch32(Valid24(), 18, 100000), 22, 100000); }},
        Refusal{"mostNegativeHeight", [] { return Patch32(Valid24(), 22, 0x80000000u); }},
        Refusal{"bits2", [] { return Patch16(Valid24(), 28, 2); }},
        Refusal{"bits0", [] { return Patch16(Valid24(), 28, 0); }},
        Refusal{"bits48", [] { return Patch16(Valid24(), 28, 48); }},
        Refusal{"jpegInside", [] { return Patch32(Valid24(), 30, 4); }},
        Refusal{"pngInside", [] { return Patch32(Valid24(), 30, 5); }},
        Refusal{"rle8On24Bits", [] { return Patch32(Valid24(), 30, 1); }},
        Refusal{"bitFieldsOn24Bits", [] { return Patch32(Valid24(), 30, 3); }},
        // The header declares more pixels than the file holds: nothing is made of them.
        Refusal{"rowsMissing", [] { return Valid24().chopped(12 + 1); }},
        Refusal{"hugeClaimWithoutPixels",
                [] { return Patch32(Patch32(Valid24().left(54), 18, 8192), 22, 8192); }},
        Refusal{"pixelOffsetPastTheEnd", [] { return Patch32(Valid24(), 10, 4096); }},
        Refusal{"rlePixelOffsetPastTheEnd",
                [] {
                    // Compressed rows have no length that follows from the width, so a size check
                    // made for plain rows does not cover this one; the pixel offset needs its own
                    // case.
                    return Patch32(bmp_writer::Encode(bmp_writer::TestPicture(4, 4, 8), Enc(8, 1)),
                                   10, 8192);
                }},
        Refusal{
            "rleTopDown",
            [] { return bmp_writer::Encode(bmp_writer::TestPicture(4, 4, 8), Enc(8, 1, true)); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DibReader, aGarbledRleStreamStillGivesABitmapOfTheStatedSize) {
    QByteArray bmp = bmp_writer::Encode(bmp_writer::TestPicture(20, 10, 8), Enc(8, 1));
    // File header, info header and 256 table entries of 4 bytes: 1078. Damage starts there, so the
    // header and palette stay valid and the run-length decoder is what meets the bad bytes.
    const int pixels = 14 + 40 + 1024;
    // Every third byte gets a value computed from its position, so the damage is the same on each
    // run and a failure can be repeated.
    for (int i = pixels; i < bmp.size(); i += 3) bmp[i] = char(i * 7);
    QImage image;
    ASSERT_TRUE(Read(bmp, image));
    // Which colours come out is left open; the size from the header is all that is promised.
    EXPECT_EQ(image.size(), QSize(20, 10));
}

TEST(DibReader, jacketBitmapsComeFromAFileWhenNoResourceHasTheName) {
    QTemporaryDir dir;
    const QImage picture = bmp_writer::TestPicture(6, 3, 24);
    const QString path = dir.filePath("NoSuchResource.bmp");
    ASSERT_TRUE(bmp_writer::WriteFile(path, bmp_writer::Encode(picture, Enc(24))));
    QImage fromFile;
    EXPECT_TRUE(LoadJacketBitmap(path, fromFile, 0, true));
    EXPECT_TRUE(SamePixels(picture, fromFile));
    QImage resourceFirst;
    // With false as the last argument the call still ends at the file, because no resource carries
    // this name.
    EXPECT_TRUE(LoadJacketBitmap(path, resourceFirst, 0, false));
    EXPECT_TRUE(SamePixels(picture, resourceFirst));
    QImage missing;
    QString failure;
    EXPECT_FALSE(LoadJacketBitmap(dir.filePath("missing.bmp"), missing, 0, true, &failure));
    EXPECT_TRUE(failure.isEmpty()) << "a file that does not open is not reported";
    EXPECT_TRUE(missing.isNull());
}

TEST(DibReader, aCorruptJacketBitmapIsReportedWithItsName) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Broken.bmp");
    // A bit count of 2 is one of the refused depths, so the file opens and then fails in decoding.
    // That is the difference from a missing file, which leaves the message empty.
    ASSERT_TRUE(bmp_writer::WriteFile(path, Patch16(Valid24(), 28, 2)));
    QImage image;
    QString failure;
    EXPECT_FALSE(LoadJacketBitmap(path, image, 0, true, &failure));
    EXPECT_TRUE(failure.contains(path)) << failure.toStdString();
}

// What a jacket's folder may hold in place of a bitmap file: each is refused at once
// with a reason of its own, and a named pipe is never waited on.
struct NotAFile {
    const char* name;
    // Creates the object at path and returns whether that worked, so a system that can't make it
    // fails the setup and not the loader. The folder is for cases that need a second name.
    bool (*make)(const QString& path, const QString& folder);
    // A part of the expected message; the test looks for it and for the path separately, leaving
    // the rest of the wording free.
    const char* reason;
};

void PrintTo(const NotAFile& c, std::ostream* os) {
    *os << c.name;
}

class JacketBitmapNotAFile : public ::testing::TestWithParam<NotAFile> {};

TEST_P(JacketBitmapNotAFile, isRefusedWithAReason) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Buttons.bmp");
    ASSERT_TRUE(GetParam().make(path, dir.path()));
    QImage image;
    QString failure;
    EXPECT_FALSE(LoadJacketBitmap(path, image, 0, true, &failure));
    EXPECT_TRUE(failure.contains(path)) << failure.toStdString();
    EXPECT_TRUE(failure.contains(GetParam().reason)) << failure.toStdString();
    EXPECT_TRUE(image.isNull());
}

INSTANTIATE_TEST_SUITE_P(
    Dib, JacketBitmapNotAFile,
    ::testing::Values(
        NotAFile{"namedPipe",
                 [](const QString& path, const QString&) {
                     // Opening a pipe for reading normally blocks until something opens it for
                     // writing, and nothing here does, so a loader that tried would hang the test.
                     return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
                 },
                 "not a regular file"},
        NotAFile{"folder", [](const QString& path, const QString&) { return QDir().mkdir(path); },
                 "not a regular file"},
        NotAFile{"danglingLink",
                 [](const QString& path, const QString& folder) {
                     // The link itself exists and its target doesn't. Unlike a name with nothing
                     // behind it, this must give a message.
                     return QFile::link(folder + "/gone.bmp", path);
                 },
                 "cannot be opened"},
        NotAFile{"linkLoop",
                 [](const QString& path, const QString& folder) {
                     // The two links point at each other, so following either one has no end and
                     // the system gives up with an error.
                     return QFile::link(folder + "/other.bmp", path) &&
                            QFile::link(path, folder + "/other.bmp");
                 },
                 "cannot be opened"}),
    [](const auto& info) { return std::string(info.param.name); });

// Both kinds of slash end a folder name, also on systems where a backslash is an ordinary
// character in a file name. A number becomes its decimal digits with .BMP behind it.
TEST(DibReader, resourceNamesAreTheUpperCasedLastComponent) {
    EXPECT_EQ(BitmapResourcePath("Buttons.bmp"), ":/bitmaps/BUTTONS.BMP");
    EXPECT_EQ(BitmapResourcePath("C:\\Program Files\\Brenlo\\Bitmaps\\WeavePattern.bmp"),
              ":/bitmaps/WEAVEPATTERN.BMP");
    EXPECT_EQ(BitmapResourcePath("bitmaps/Panel-Basic.bmp"), ":/bitmaps/PANEL-BASIC.BMP");
    EXPECT_EQ(BitmapResourcePath(461), ":/bitmaps/461.BMP");
}

}  // namespace

namespace {

TEST(LoadImageBitmap, loadsOnlyAnEmptyBitmapFromAResourceOrAFile) {
    QImage splash;
    ASSERT_TRUE(LoadImageBitmap(461, splash));
    EXPECT_EQ(splash.size(), QSize(352, 239));
    QImage alternate;
    ASSERT_TRUE(LoadImageBitmap("424.BMP", alternate));
    EXPECT_EQ(alternate.size(), QSize(400, 300));

    // A bitmap that already holds a picture is left alone.
    QImage held(3, 3, QImage::Format_RGB32);
    held.fill(0xFF010203u);
    // The result is true although nothing was loaded: it says that the image holds a picture, not
    // that this call read one.
    EXPECT_TRUE(LoadImageBitmap(461, held));
    EXPECT_EQ(held.size(), QSize(3, 3));

    // The file takes precedence over the resource name.
    QTemporaryDir dir;
    const QImage picture = bmp_writer::TestPicture(7, 2, 24);
    const QString path = dir.filePath("picture.bmp");
    ASSERT_TRUE(bmp_writer::WriteFile(path, bmp_writer::Encode(picture, Enc(24))));
    QImage fromFile;
    // 461.BMP is also a resource, of 352 by 239, so getting the 7 by 2 picture shows that the file
    // was tried first.
    ASSERT_TRUE(LoadImageBitmap("461.BMP", fromFile, path));
    EXPECT_TRUE(SamePixels(picture, fromFile));

    QImage missing;
    EXPECT_FALSE(LoadImageBitmap(99999, missing));
    // Neither the file nor the resource exists, so both steps fail and the image stays null.
    EXPECT_FALSE(LoadImageBitmap("NOSUCH.BMP", missing, dir.filePath("nosuch.bmp")));
    EXPECT_TRUE(missing.isNull());
}

}  // namespace

// A 52-byte bit-field header (room for three masks) with alpha bit-field compression: the
// alpha mask is not in the header and is not read from beyond it (found by the fuzzer).
TEST(DibReader, aBitFieldHeaderTooShortForTheAlphaMaskReadsNoFurther) {
    // Zero-filled, so every field not set below is 0. The array ends right behind the one pixel:
    // 14 + 52 + 4 = 70 bytes.
    QByteArray bmp(14 + 52 + 4, '\0');
    auto put16 = [&](int at, quint16 v) {
        bmp[at] = char(v & 0xFF);
        bmp[at + 1] = char(v >> 8);
    };
    auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i) bmp[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, quint32(bmp.size()));
    put32(10, 14 + 52);
    put32(14, 52);          // header size
    put32(18, 1);           // width
    put32(22, 1);           // height
    put16(26, 1);           // planes
    put16(28, 32);          // bits per pixel
    put32(30, 6);           // alpha bit fields
    // The masks start at 14 + 40 = 54 and end at 66, where the pixel begins. An alpha mask read
    // from the next four bytes would be the pixel itself.
    put32(54, 0x00FF0000);  // red, green and blue masks in the header
    put32(58, 0x0000FF00);
    put32(62, 0x000000FF);
    put32(66, 0x00123456);  // the one pixel
    QImage image;
    QString failure;
    // Reading and refusing are both accepted. If it reads, the colour must be right; if it
    // refuses, it must say why.
    if (Read(bmp, image, true, 0, &failure)) {
        ASSERT_EQ(image.size(), QSize(1, 1));
        EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0x123456u);
    } else {
        EXPECT_FALSE(failure.isEmpty());
    }
}
