/*
 * Checks the layout and file header needed to turn a bitmap held in memory into a BMP file.
 * Headers are built byte by byte and padded with filler for colour table and pixels, and the
 * expected sizes are written as sums of their parts. The texts for file errors are checked as
 * well.
 */
#include "playback/control_unit/bmp_file.h"

#include <gtest/gtest.h>
#include <QtEndian>

#include "playback/control_unit/file_error_text.h"
#include "tests/support/test_environment.h"

#include <cerrno>

namespace {

// Fields that are not written stay zero, among them the image size at offset 20. headerSize must
// be at least 36, because the last field is written at offsets 32 to 35.
QByteArray InfoHeader(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                      uint32_t coloursUsed, uint32_t headerSize = 40) {
    QByteArray h(int(headerSize), '\0');
    char* p = h.data();
    qToLittleEndian<uint32_t>(headerSize, p);
    qToLittleEndian<int32_t>(width, p + 4);
    qToLittleEndian<int32_t>(height, p + 8);
    qToLittleEndian<uint16_t>(1, p + 12);
    qToLittleEndian<uint16_t>(bits, p + 14);
    qToLittleEndian<uint32_t>(compression, p + 16);
    qToLittleEndian<uint32_t>(coloursUsed, p + 32);
    return h;
}

struct LayoutCase {
    const char* what;
    uint16_t bits;
    uint32_t compression;
    uint32_t coloursUsed;
    int extraBytes;  // colour table and pixels after the header
    uint32_t fileSize;
    uint32_t pixelOffset;
};

class BmpLayout : public ::testing::TestWithParam<LayoutCase> {};

// The file size follows the real length of the data, not width and height: several cases carry
// only a few bytes for a 720x480 picture.
TEST_P(BmpLayout, sizeAndOffsetFollowTheHeader) {
    const LayoutCase& c = GetParam();
    QByteArray dib = InfoHeader(720, 480, c.bits, c.compression, c.coloursUsed);
    dib.append(QByteArray(c.extraBytes, '\x7f'));
    const auto layout = BmpLayoutFor(dib);
    ASSERT_TRUE(layout) << c.what;
    EXPECT_EQ(layout->fileSize, c.fileSize) << c.what;
    EXPECT_EQ(layout->pixelOffset, c.pixelOffset) << c.what;
}

// The pixel offset is 14 + 40 plus the table at 4 bytes an entry. An 8-bit header with count 0
// means 256 entries, 54 + 1024 = 1078, and a 1-bit one means 2. Bit fields (compression 3) put
// three 4-byte masks, 12 bytes, before the pixels.
INSTANTIATE_TEST_SUITE_P(
    Headers, BmpLayout,
    ::testing::Values(
        LayoutCase{"24-bit 720x480", 24, 0, 0, 1036800, 14 + 40 + 1036800, 54},
        LayoutCase{"8-bit, full table", 8, 0, 0, 1024 + 345600, 14 + 40 + 1024 + 345600, 1078},
        LayoutCase{"8-bit, 16 colours used", 8, 0, 16, 64 + 10, 14 + 40 + 64 + 10, 14 + 40 + 64},
        LayoutCase{"1-bit, no count", 1, 0, 0, 8, 14 + 40 + 8, 14 + 40 + 8},
        LayoutCase{"16-bit bit fields", 16, 3, 0, 12 + 20, 14 + 40 + 32, 14 + 40 + 12},
        LayoutCase{"32-bit with a table", 32, 0, 2, 8, 14 + 40 + 8, 14 + 40 + 8}));

TEST(BmpLayoutBadInput, aBitmapTooShortForItsHeaderHasNoLayout) {
    EXPECT_FALSE(BmpLayoutFor(QByteArray()));
    // One byte short of the 40-byte header.
    EXPECT_FALSE(BmpLayoutFor(QByteArray(39, '\0')));
    // A header that claims to be larger than the whole bitmap.
    EXPECT_FALSE(BmpLayoutFor(InfoHeader(2, 2, 24, 0, 0, 40).replace(0, 1, "\xff")));
}

TEST(BmpFileHeader, isFourteenLittleEndianBytes) {
    // The bytes of the size differ from each other, so a wrong byte order would show.
    const QByteArray h = BmpFileHeader({0x0010FD36u, 54});
    ASSERT_EQ(h.size(), 14);
    EXPECT_EQ(h.left(2), QByteArray("BM"));
    EXPECT_EQ(qFromLittleEndian<uint32_t>(h.constData() + 2), 0x0010FD36u);
    EXPECT_EQ(qFromLittleEndian<uint32_t>(h.constData() + 6), 0u);
    EXPECT_EQ(qFromLittleEndian<uint32_t>(h.constData() + 10), 54u);
}

// Only denied access and a missing file have their exact wording checked; for another error it is
// enough that the path appears.
TEST(FileErrorText, namesTheFileAndTheCause) {
    EXPECT_EQ(FileErrorText("/srv/a.bmp", EACCES), QString("Access to /srv/a.bmp was denied."));
    EXPECT_EQ(FileErrorText("/no/b.bmp", ENOENT), QString("/no/b.bmp was not found."));
    EXPECT_TRUE(FileErrorText("/x/c.bmp", EXDEV).contains("/x/c.bmp"));
}

}  // namespace
