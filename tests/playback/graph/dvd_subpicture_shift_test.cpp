// Moving the start of a subpicture unit to a seek target, keeping its end.

#include "playback/graph/dvd_subpicture_shift.h"

#include <gtest/gtest.h>

namespace {

using bmd::graph_internal::ShiftSubpictureStart;
using bmd::graph_internal::SubpictureTicks;

// A unit with two control sequences: start display (with colours and an area) after
// `start` ticks, stop display after `stop` ticks.
std::vector<uint8_t> Unit(uint16_t start, uint16_t stop) {
    std::vector<uint8_t> u = {0,    0,    0,    0,      // size, first sequence
                              0xAA, 0xBB, 0xCC, 0xDD};  // pixel data
    const size_t first = u.size();
    const size_t second = first + 4 + 1 + 3 + 7 + 1;
    u.insert(u.end(), {uint8_t(start >> 8), uint8_t(start), uint8_t(second >> 8), uint8_t(second),
                       0x01, 0x03, 0x32, 0x10, 0x05, 0, 0, 0, 0, 0, 0, 0xFF});
    u.insert(u.end(), {uint8_t(stop >> 8), uint8_t(stop), uint8_t(second >> 8), uint8_t(second),
                       0x02, 0xFF});
    u[0] = uint8_t(u.size() >> 8);
    u[1] = uint8_t(u.size());
    u[2] = uint8_t(first >> 8);
    u[3] = uint8_t(first);
    return u;
}

uint16_t Delay(const std::vector<uint8_t>& u, size_t at) {
    return uint16_t(u[at] << 8 | u[at + 1]);
}

TEST(SubpictureShift, delaysShrinkSoThatTheEndStaysPut) {
    std::vector<uint8_t> u = Unit(0, 176);  // shown from 0 to about 2 s
    ASSERT_TRUE(ShiftSubpictureStart(u, 88));
    EXPECT_EQ(Delay(u, 8), 0);
    EXPECT_EQ(Delay(u, 8 + 16), 88);
    // The pixel data and the commands are untouched.
    EXPECT_EQ(u[4], 0xAA);
    EXPECT_EQ(u[8 + 4], 0x01);
}

TEST(SubpictureShift, aUnitOverBeforeTheTargetIsRefused) {
    std::vector<uint8_t> u = Unit(0, 50);
    const std::vector<uint8_t> before = u;
    EXPECT_FALSE(ShiftSubpictureStart(u, 50));
    EXPECT_EQ(u, before);
    EXPECT_FALSE(ShiftSubpictureStart(u, 60));
}

TEST(SubpictureShift, malformedUnitsAreRefused) {
    std::vector<uint8_t> u = Unit(0, 176);
    for (size_t cut : {size_t(0), size_t(3), size_t(10), u.size() - 1}) {
        std::vector<uint8_t> part(u.begin(), u.begin() + cut);
        EXPECT_FALSE(ShiftSubpictureStart(part, 10)) << cut;
    }
    std::vector<uint8_t> looping = u;
    looping[8 + 16 + 3] = 8;  // the last sequence points back at the first
    EXPECT_FALSE(ShiftSubpictureStart(looping, 10));
    std::vector<uint8_t> unknown = u;
    unknown[8 + 4] = 0x42;  // no such command
    EXPECT_FALSE(ShiftSubpictureStart(unknown, 10));
}

TEST(SubpictureShift, ticksAre1024Over90000OfASecond) {
    EXPECT_EQ(SubpictureTicks(1'000'000'000), 87u);
    EXPECT_EQ(SubpictureTicks(2'000'000'000), 175u);
    EXPECT_EQ(SubpictureTicks(0), 0u);
}

}  // namespace
