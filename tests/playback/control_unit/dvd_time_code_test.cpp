/*
 * Checks the conversion between packed DVD time codes and milliseconds. From the lowest byte up, a
 * code holds hours, minutes, seconds and frames as two decimal digits each, with the frame rate in
 * the top two bits.
 */
#include "playback/control_unit/dvd_time_code.h"

#include <gtest/gtest.h>

namespace {

struct TimeCodeCase {
    uint32_t timeCode;
    int64_t milliseconds;
};

class DvdTimeCode : public ::testing::TestWithParam<TimeCodeCase> {};

// Only exact values fit here. One frame decodes to 33 ms, but 33 * 30 / 1000 truncates to frame 0.
TEST_P(DvdTimeCode, decodesAndEncodesBothWays) {
    const TimeCodeCase& c = GetParam();
    EXPECT_EQ(DvdTimeCodeToMilliseconds(c.timeCode), c.milliseconds);
    EXPECT_EQ(MillisecondsToDvdTimeCode(c.milliseconds), c.timeCode);
}

INSTANTIATE_TEST_SUITE_P(Codes, DvdTimeCode,
                         ::testing::Values(TimeCodeCase{0x00000000, 0},
                                           TimeCodeCase{0x15593001, 5459500},  // 1:30:59 f15
                                           TimeCodeCase{0x00010000, 1000},
                                           TimeCodeCase{0x03000000, 100},  // three frames
                                           TimeCodeCase{0x12595959, 215999400}));

TEST(DvdTimeCodeDecode, truncatesTheFramePart) {
    EXPECT_EQ(DvdTimeCodeToMilliseconds(0x01000000), 33);
    // 29 frames are 966.67 ms, cut to 966.
    EXPECT_EQ(DvdTimeCodeToMilliseconds(0x29595959), 215999966);
}

TEST(DvdTimeCodeDecode, ignoresTheFrameRateBitsAndCountsFramesAtThirty) {
    // Frame-rate code 3 (top bits), 25 frames: still 25/30 of a second.
    EXPECT_EQ(DvdTimeCodeToMilliseconds(0xE5000000u), 833);
    // 0xE5 is binary 11100101: the top bits give 3, the rest reads as 25 frames.
    EXPECT_EQ(DvdTimeCodeFrameRate(0xE5000000u), 3u);
    EXPECT_EQ(DvdTimeCodeFrameRate(0x15593001u), 0u);
}

TEST(DvdTimeCodeEncode, wrapsHoursAtSixtyAndTruncatesFrames) {
    // 61 hours: the hours field keeps 61 modulo 60.
    EXPECT_EQ(MillisecondsToDvdTimeCode(61LL * 3600000), 0x00000001u);
    // 999 ms is frame 29 (999 * 30 / 1000 = 29.97, truncated).
    EXPECT_EQ(MillisecondsToDvdTimeCode(999), 0x29000000u);
    // Negative times are clamped to zero.
    EXPECT_EQ(MillisecondsToDvdTimeCode(-5), 0u);
}

}  // namespace
