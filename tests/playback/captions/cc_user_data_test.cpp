// The caption user-data parser: DVD "CC" and A/53 payloads as byte tables, the forms of
// the caption meta, and the collector that gives each picture of a reordered stream its
// own pairs.

#include <gtest/gtest.h>

#include <vector>

#include "playback/captions/cc_user_data.h"

namespace {

using captions::CcPair;
using captions::PicturePairs;
using Bytes = std::vector<std::uint8_t>;

Bytes Dvd(std::uint8_t flags, const Bytes& blocks) {
    Bytes b{'C', 'C', 0x01, 0xF8, flags};
    b.insert(b.end(), blocks.begin(), blocks.end());
    return b;
}

struct DvdCase {
    const char* name;
    Bytes payload;
    std::vector<PicturePairs> expected;
};

class DvdUserData : public ::testing::TestWithParam<DvdCase> {};

TEST_P(DvdUserData, givesEachPictureItsPairs) {
    const DvdCase& c = GetParam();
    EXPECT_EQ(captions::ParseDvdCaptionUserData(c.payload), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DvdUserData,
    ::testing::Values(
        // Two pictures, odd field first: field 1 then field 2 of each.
        DvdCase{"oddFirst",
                Dvd(0x80 | (2 << 1),
                    {0xFF, 0x94, 0x20, 0xFE, 0x15, 0x2C, 0xFF, 0xC8, 0x45, 0xFE, 0x80, 0x80}),
                {{{1, 0x94, 0x20}, {2, 0x15, 0x2C}}, {{1, 0xC8, 0x45}}}},
        // Even field first: the first block is field 2, whatever its own mark says.
        DvdCase{
            "evenFirst",
            Dvd(2 << 1, {0xFF, 0x15, 0x2C, 0xFF, 0x94, 0x20, 0xFF, 0x80, 0x80, 0xFF, 0x4C, 0x4C}),
            {{{2, 0x15, 0x2C}, {1, 0x94, 0x20}}, {{1, 0x4C, 0x4C}}}},
        // An odd count: one extra field makes a picture of its own.
        DvdCase{"extraField",
                Dvd(0x80 | (1 << 1) | 1, {0xFF, 0x94, 0x20, 0xFE, 0x80, 0x80, 0xFF, 0x94, 0x2F}),
                {{{1, 0x94, 0x20}}, {{1, 0x94, 0x2F}}}},
        // Filler only: the pictures are there, with nothing on them.
        DvdCase{"padding",
                Dvd(0x80 | (2 << 1),
                    {0xFF, 0x80, 0x80, 0xFE, 0x80, 0x80, 0xFF, 0x00, 0x00, 0xFE, 0x80, 0x80}),
                {{}, {}}},
        // Parity errors are the decoder's business: the bytes pass unchanged.
        DvdCase{"parityErrors",
                Dvd(0x80 | (1 << 1), {0xFF, 0x14, 0x20, 0xFE, 0x48, 0x45}),
                {{{1, 0x14, 0x20}, {2, 0x48, 0x45}}}},
        // Extra bytes after the blocks are ignored.
        DvdCase{"trailingBytes",
                Dvd(0x80 | (1 << 1), {0xFF, 0xC8, 0x45, 0xFE, 0x80, 0x80, 0x00, 0x12}),
                {{{1, 0xC8, 0x45}}}},
        // Damaged: a count past the end, a wrong marker, no blocks, wrong header, all 0xFF.
        DvdCase{"countPastTheEnd", Dvd(0x80 | (3 << 1), {0xFF, 0x94, 0x20, 0xFE, 0x80, 0x80}), {}},
        DvdCase{"truncatedBlock", Dvd(0x80 | (1 << 1), {0xFF, 0x94, 0x20, 0xFE, 0x80}), {}},
        DvdCase{"wrongMarker", Dvd(0x80 | (1 << 1), {0xFF, 0x94, 0x20, 0x7E, 0x80, 0x80}), {}},
        DvdCase{"noBlocks", Dvd(0x80, {}), {}},
        DvdCase{"headerOnly", Bytes{'C', 'C', 0x01, 0xF8}, {}},
        DvdCase{"otherUserData", Bytes{'C', 'C', 0x02, 0xF8, 0x82, 0xFF, 0x94, 0x20}, {}},
        DvdCase{"allFF", Bytes(64, 0xFF), {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(A53UserData, givesThe608PairsOfBothFieldsAndLeaves708DataAndFillerOut) {
    const Bytes payload{'G',  'A',  '9',  '4',  0x03, 0x40 | 4, 0xFF, 0xFC, 0x94, 0x20,
                        0xFD, 0x15, 0x2C, 0xFE, 0x01, 0x02,     0xFC, 0x80, 0x80, 0xFF};
    const auto pairs = captions::ParseA53UserData(payload);
    ASSERT_TRUE(pairs);
    EXPECT_EQ(*pairs, (PicturePairs{{1, 0x94, 0x20}, {2, 0x15, 0x2C}}));
}

TEST(A53UserData, invalidTripletsAndAnUnsetProcessFlagGiveNothing) {
    const Bytes invalid{'G', 'A', '9', '4', 0x03, 0x40 | 1, 0xFF, 0xF8, 0x94, 0x20};
    EXPECT_EQ(captions::ParseA53UserData(invalid), PicturePairs{});
    const Bytes notProcessed{'G', 'A', '9', '4', 0x03, 0x01, 0xFF, 0xFC, 0x94, 0x20};
    EXPECT_EQ(captions::ParseA53UserData(notProcessed), PicturePairs{});
}

TEST(A53UserData, damagedPayloadsAreIgnored) {
    for (const Bytes& bad : {Bytes{'G', 'A', '9', '4', 0x03, 0x40 | 5, 0xFF, 0xFC, 0x94, 0x20},
                             Bytes{'G', 'A', '9', '4', 0x03}, Bytes{'G', 'A', '9', '4', 0x04, 0x41},
                             Bytes(40, 0xFF), Bytes{}}) {
        EXPECT_FALSE(captions::ParseA53UserData(bad)) << bad.size();
    }
}

TEST(CaptionData, everyMetaFormReadsToTheSamePairs) {
    const PicturePairs pairs{{1, 0x94, 0x20}, {2, 0x15, 0x2C}};
    EXPECT_EQ(captions::PairsFromCaptionData(captions::CaptionDataType::kCea708Raw,
                                             captions::ToCea708Raw(pairs)),
              pairs);
    const Bytes s334{0x80 | 9, 0x94, 0x20, 0x00 | 9, 0x15, 0x2C};
    EXPECT_EQ(captions::PairsFromCaptionData(captions::CaptionDataType::kCea608S334_1A, s334),
              pairs);
    const Bytes raw608{0x94, 0x20, 0x80, 0x80};
    EXPECT_EQ(captions::PairsFromCaptionData(captions::CaptionDataType::kCea608Raw, raw608),
              (PicturePairs{{1, 0x94, 0x20}}));
    const Bytes cdp{0x96, 0x69, 16,   0x4F, 0x43, 0x00, 0x01, 0x72,
                    0xE2, 0xFC, 0x94, 0x20, 0xFD, 0x15, 0x2C, 0x74};
    EXPECT_EQ(captions::PairsFromCaptionData(captions::CaptionDataType::kCea708Cdp, cdp), pairs);
    // A cdp whose count runs past its length, odd sizes: nothing, no overrun.
    const Bytes badCdp{0x96, 0x69, 12, 0x4F, 0x43, 0x00, 0x01, 0x72, 0xE9, 0xFC, 0x94, 0x20};
    EXPECT_TRUE(
        captions::PairsFromCaptionData(captions::CaptionDataType::kCea708Cdp, badCdp).empty());
    EXPECT_TRUE(
        captions::PairsFromCaptionData(captions::CaptionDataType::kCea708Raw, Bytes{0xFC, 0x94})
            .empty());
}

TEST(CaptionData, aPictureTagIsSkippedByEveryReaderAndFoundAgain) {
    std::vector<std::uint8_t> bytes = captions::ToCea708Raw({{1, 0x94, 0x20}});
    EXPECT_FALSE(captions::HasPictureTag(bytes));
    captions::AppendPictureTag(&bytes, 7);
    EXPECT_TRUE(captions::HasPictureTag(bytes));
    EXPECT_EQ(captions::PairsFromCaptionData(captions::CaptionDataType::kCea708Raw, bytes),
              (PicturePairs{{1, 0x94, 0x20}}));
    std::vector<std::uint8_t> other = captions::ToCea708Raw({{1, 0x94, 0x20}});
    captions::AppendPictureTag(&other, 8);
    EXPECT_NE(bytes, other) << "pictures with the same pairs differ by their number";
    EXPECT_FALSE(captions::HasPictureTag(Bytes{0xF8, 0x42}));
    EXPECT_FALSE(captions::HasPictureTag(Bytes{0xFA, 0x00, 0x00}));
}

// One picture of an elementary stream: optional GOP header with DVD data, the picture
// header with its temporal reference, optional A/53 data, then a slice.
Bytes Picture(int temporalReference, const Bytes& gopUserData = {}, const Bytes& a53 = {}) {
    Bytes b;
    if (!gopUserData.empty()) {
        b.insert(b.end(), {0x00, 0x00, 0x01, 0xB8, 0x00, 0x08, 0x00, 0x40});
        b.insert(b.end(), {0x00, 0x00, 0x01, 0xB2});
        b.insert(b.end(), gopUserData.begin(), gopUserData.end());
    }
    b.insert(b.end(), {0x00, 0x00, 0x01, 0x00, static_cast<std::uint8_t>(temporalReference >> 2),
                       static_cast<std::uint8_t>((temporalReference & 3) << 6 | 0x08), 0xFF, 0xF8});
    if (!a53.empty()) {
        b.insert(b.end(), {0x00, 0x00, 0x01, 0xB2});
        b.insert(b.end(), a53.begin(), a53.end());
    }
    // A slice whose data looks like user data: never read.
    b.insert(b.end(), {0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0xB2, 'G', 'A', '9', '4', 0x03,
                       0x41, 0xFF, 0xFC, 0x11, 0x11});
    return b;
}

TEST(CaptionDataCollector, givesEachPictureOfAReorderedGopItsPairInDisplayOrder) {
    // Display order A B C; coded I(2) B(0) B(1): the GOP's data comes with the I picture.
    const Bytes gop = Dvd(0x80 | (3 << 1), {0xFF, 0xC1, 0x80, 0xFE, 0x80, 0x80, 0xFF, 0xC2, 0x80,
                                            0xFE, 0x80, 0x80, 0xFF, 0x43, 0x80, 0xFE, 0x80, 0x80});
    captions::CCaptionDataCollector collector;
    EXPECT_EQ(collector.OnPicture(Picture(2, gop)), (PicturePairs{{1, 0x43, 0x80}}));
    EXPECT_EQ(collector.OnPicture(Picture(0)), (PicturePairs{{1, 0xC1, 0x80}}));
    EXPECT_EQ(collector.OnPicture(Picture(1)), (PicturePairs{{1, 0xC2, 0x80}}));
    // A picture past the GOP's data gets nothing; after a reset the GOP is forgotten.
    EXPECT_FALSE(collector.OnPicture(Picture(5)));
    collector.Reset();
    EXPECT_FALSE(collector.OnPicture(Picture(0)));
}

TEST(CaptionDataCollector, aPictureOfACaptionedGopWithOnlyFillerIsKnownAndEmpty) {
    const Bytes gop = Dvd(0x80 | (2 << 1),
                          {0xFF, 0x80, 0x80, 0xFE, 0x80, 0x80, 0xFF, 0xC1, 0x80, 0xFE, 0x80, 0x80});
    captions::CCaptionDataCollector collector;
    const auto first = collector.OnPicture(Picture(0, gop));
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->empty());
    EXPECT_EQ(collector.OnPicture(Picture(1)), (PicturePairs{{1, 0xC1, 0x80}}));
    // The next GOP without caption data: nothing known any more.
    EXPECT_FALSE(collector.OnPicture(Picture(0, Bytes{'X', 'Y'})));
}

TEST(CaptionDataCollector, aPictureWithItsOwnA53DataTakesThat) {
    const Bytes a53{'G', 'A', '9', '4', 0x03, 0x40 | 1, 0xFF, 0xFC, 0xC8, 0x45, 0xFF};
    captions::CCaptionDataCollector collector;
    EXPECT_EQ(collector.OnPicture(Picture(0, {}, a53)), (PicturePairs{{1, 0xC8, 0x45}}));
    EXPECT_FALSE(collector.OnPicture(Picture(1)));
}

TEST(CaptionDataCollector, damagedStreamsGiveNothingAndNeverReadPastTheEnd) {
    captions::CCaptionDataCollector collector;
    const std::vector<Bytes> bad{Bytes{},
                                 Bytes{0x00, 0x00, 0x01},
                                 Bytes{0x00, 0x00, 0x01, 0x00},
                                 Bytes{0x00, 0x00, 0x01, 0xB2, 'C', 'C', 0x01, 0xF8, 0xBE},
                                 Bytes(300, 0xFF),
                                 Bytes(300, 0x00)};
    for (const Bytes& b : bad) EXPECT_FALSE(collector.OnPicture(b)) << b.size();
}

}  // namespace
