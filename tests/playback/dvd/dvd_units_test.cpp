// Pure parts of the navigator: time codes, language ids, mouse mapping, volume paths,
// and the disc tables read from the authored volumes.

#include <gtest/gtest.h>

#include "app/platform/optical_drives.h"
#include "playback/dvd/dvd_disc_tables.h"
#include "playback/dvd/dvd_language.h"
#include "playback/dvd/dvd_mouse_map.h"
#include "playback/dvd/dvd_time.h"
#include "playback/dvd/dvd_volume_path.h"
#include "tests/playback/dvd/dvd_harness.h"

namespace {

TEST(DvdTimeCode, isBinaryCodedDecimalWithTheFrameRateInTheTopBits) {
    EXPECT_EQ(dvd::MakeTimeCode(1, 30, 59, 15, 0), 0x15593001u);
    EXPECT_EQ(dvd::MakeTimeCode(0, 0, 5, 12, dvd::kFrameRate25), 0x52050000u);
    EXPECT_EQ(dvd::TicksFromTimeCode(0x15593001u), (5459LL) * 90000 + 15 * 90000 / 30);
    EXPECT_EQ(dvd::TimeCodeFromTicks(90000LL * 61 + 45000, dvd::kFrameRate30), 0xD5010100u);
    EXPECT_EQ(dvd::TimeCodeFromDiscTime(0x00, 0x00, 0x06, 0xC0 | 0x02), 0xC2060000u);
    EXPECT_EQ(dvd::RateCodeOfDiscFrame(0x40), dvd::kFrameRate25);
}

}  // namespace
