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

// Checks, against fixed expected values, the navigator code that needs no running graph:
// conversions of times, language codes and window points, and the reading of volumes from disk.
// The conversion tests compare inputs with expected results and share no state. The volume tests
// work on fixtures: LocateVolume turns a path into a root folder, and CDiscTables::Read takes such
// a folder and returns its tables, or null with a failure code and a message.
TEST(DvdTimeCode, isBinaryCodedDecimalWithTheFrameRateInTheTopBits) {
    // From the top byte down: frames, seconds, minutes, hours, two decimal digits in each.
    EXPECT_EQ(dvd::MakeTimeCode(1, 30, 59, 15, 0), 0x15593001u);
    // The rate shares the top byte with the frames: frame 12 is 0x12, the rate adds 0x40, together
    // 0x52.
    EXPECT_EQ(dvd::MakeTimeCode(0, 0, 5, 12, dvd::kFrameRate25), 0x52050000u);
    // 1:30:59 is 5459 seconds of 90000 ticks; without rate bits the code counts 30 frames to the
    // second, so frame 15 adds 45000.
    EXPECT_EQ(dvd::TicksFromTimeCode(0x15593001u), (5459LL) * 90000 + 15 * 90000 / 30);
    // 61.5 seconds is one minute, one second and frame 15; 0x15 with the rate bits 0xC0 gives
    // 0xD5.
    EXPECT_EQ(dvd::TimeCodeFromTicks(90000LL * 61 + 45000, dvd::kFrameRate30), 0xD5010100u);
    EXPECT_EQ(dvd::TimeCodeFromDiscTime(0x00, 0x00, 0x06, 0xC0 | 0x02), 0xC2060000u);
    EXPECT_EQ(dvd::RateCodeOfDiscFrame(0x40), dvd::kFrameRate25);
}

}  // namespace

namespace {

// Letter case does not matter, as the EN row shows. An unknown code gives id 0, and id 0 has an
// empty name.
TEST(DvdLanguage, discCodesMapToThePlayersLanguageIdsWithEnglishNames) {
    struct Row {
        const char* code;
        std::uint32_t id;
        const char* name;
    };
    for (const Row& row :
         {Row{"en", 1033, "English"}, Row{"fr", 1036, "French"}, Row{"de", 1031, "German"},
          Row{"zh", 1028, "Chinese"}, Row{"nl", 1043, "Dutch"}, Row{"ja", 1041, "Japanese"},
          Row{"ko", 1042, "Korean"}, Row{"pt", 1046, "Portuguese"}, Row{"es", 1034, "Spanish"},
          Row{"sv", 1053, "Swedish"}, Row{"EN", 1033, "English"}}) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(dvd::LanguageIdForCode(row.code), row.id);
        EXPECT_EQ(dvd::EnglishLanguageName(row.id), row.name);
    }
    // Two letters packed in 16 bits, the first in the high byte: 0x66 is 'f' and 0x72 is 'r'.
    EXPECT_EQ(dvd::LanguageIdForDiscCode(0x6672), 1036u);
    EXPECT_EQ(dvd::CodeForLanguageId(1036), "fr");
    EXPECT_EQ(dvd::LanguageIdForCode("xx"), 0u);
    EXPECT_EQ(dvd::LanguageIdForCode(""), 0u);
    EXPECT_EQ(dvd::EnglishLanguageName(0), "");
}

// A geometry holds the window size, the picture size, the display aspect and whether that aspect
// is kept. A point on a bar has no picture position, and neither has any point of a default
// geometry.
TEST(DvdMouseMap, windowPointsGoThroughScalingAndBars) {
    struct Row {
        dvd::PictureGeometry g;
        int x, y;
        std::optional<std::pair<int, int>> expected;
    };
    const dvd::PictureGeometry same{720, 540, 720, 480, 4, 3, true};
    const dvd::PictureGeometry doubled{1440, 1080, 720, 480, 4, 3, true};
    // At 900 high a 4:3 picture is 1200 wide, leaving 200 on each side: x 199 misses, 200 is
    // column 0 and 1400 is already past the right edge.
    const dvd::PictureGeometry wideWindow{1600, 900, 720, 480, 4, 3, true};  // bars left and right
    const dvd::PictureGeometry tallWindow{800, 1000, 720, 480, 4, 3, true};  // bars above and below
    // With the aspect not kept there are no bars, so each axis scales alone: 800 * 720 / 1600 =
    // 360.
    const dvd::PictureGeometry stretched{1600, 900, 720, 480, 4, 3, false};
    const dvd::PictureGeometry wide{1600, 900, 720, 480, 16, 9, true};
    for (const Row& row :
         {Row{same, 0, 0, std::pair{0, 0}}, Row{same, 719, 539, std::pair{719, 479}},
          Row{doubled, 720, 540, std::pair{360, 240}}, Row{wideWindow, 199, 450, std::nullopt},
          Row{wideWindow, 200, 0, std::pair{0, 0}}, Row{wideWindow, 1400, 450, std::nullopt},
          Row{tallWindow, 400, 199, std::nullopt}, Row{tallWindow, 400, 200, std::pair{360, 0}},
          Row{stretched, 800, 450, std::pair{360, 240}}, Row{wide, 800, 450, std::pair{360, 240}},
          Row{dvd::PictureGeometry{}, 1, 1, std::nullopt}}) {
        SCOPED_TRACE(testing::Message() << row.x << "," << row.y);
        const auto point = dvd::MapWindowPointToPicture(row.g, row.x, row.y);
        // Must stop the test on a mismatch, or the lines below could read an empty expected value.
        ASSERT_EQ(point.has_value(), row.expected.has_value());
        if (point) {
            EXPECT_EQ(point->x, row.expected->first);
            EXPECT_EQ(point->y, row.expected->second);
        }
    }
}

// The root comes back without a trailing slash and in the folder's real spelling, even when the
// path differs in letter case or uses a backslash.
TEST(DvdVolumePath, everySpellingOfAVolumeFindsItsRoot) {
    CFixedOpticalDrives noDrives({}, {});
    const std::string disc = dvdtest::FixturePath("main/DISC");
    for (const std::string& path :
         {disc, disc + "/", disc + "/VIDEO_TS", disc + "/VIDEO_TS/VIDEO_TS.IFO",
          disc + "/video_ts/video_ts.ifo", disc + "/VIDEO_TS\\Video_ts.ifo"}) {
        SCOPED_TRACE(path);
        const auto volume = dvd::LocateVolume(path, noDrives);
        EXPECT_EQ(volume.kind, dvd::VolumeLocation::Kind::kFolder);
        EXPECT_EQ(volume.root, disc);
    }
    const auto image = dvd::LocateVolume(dvdtest::FixturePath("main.iso"), noDrives);
    EXPECT_EQ(image.kind, dvd::VolumeLocation::Kind::kImage);
    EXPECT_FALSE(dvd::LocateVolume(dvdtest::FixturePath("empty"), noDrives).found());
    EXPECT_FALSE(dvd::LocateVolume(dvdtest::FixturePath("nothing-here"), noDrives).found());
    EXPECT_FALSE(dvd::LocateVolume("", noDrives).found());
}

TEST(DvdDiscTables, theAuthoredVolumesTablesAreRead) {
    dvd::CDiscTables::Failure failure;
    std::string error;
    auto tables = dvd::CDiscTables::Read(dvdtest::FixturePath("main/DISC"), &failure, &error);
    ASSERT_TRUE(tables) << error;
    ASSERT_EQ(tables->titles.size(), 2u);
    EXPECT_EQ(tables->titles[0].chapters, 3);
    EXPECT_EQ(tables->titles[1].titleSet, 2);
    const auto* set1 = tables->TitleSet(1);
    ASSERT_TRUE(set1);
    ASSERT_EQ(set1->titles.audio.size(), 2u);
    // Bytes 2 and 3 of a track's attributes hold the two letters of its language code.
    EXPECT_EQ(set1->titles.audio[1][2], 'f');
    EXPECT_EQ(set1->titles.audio[1][3], 'r');
    ASSERT_EQ(set1->titles.subpicture.size(), 2u);
    EXPECT_EQ(set1->titles.subpicture[0][2], 'd');
    // The shift binds tighter than the mask, so this takes bits 2 and 3, the aspect ratio: 0 is
    // 4:3 and 3 is 16:9.
    EXPECT_EQ(set1->titles.video[0] >> 2 & 3, 0);
    const auto* set2 = tables->TitleSet(2);
    ASSERT_TRUE(set2);
    EXPECT_EQ(set2->titles.video[0] >> 2 & 3, 3) << "16:9";
    EXPECT_TRUE(tables->parental.empty());
    EXPECT_TRUE(tables->TitleAllowed(2, 1, 0x5553)) << "no table, no restriction";

    auto parental = dvd::CDiscTables::Read(dvdtest::FixturePath("parental/DISC"), &failure, &error);
    ASSERT_TRUE(parental) << error;
    ASSERT_EQ(parental->parental.size(), 1u);
    EXPECT_EQ(parental->parental[0].country, 0x5553);
    // Title 2 opens from level 7 up, so 1 to 6 are refused and 7 and 8 allowed; title 1 is open at
    // every level.
    for (int level = 1; level <= 8; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(parental->TitleAllowed(2, level, 0x5553), level >= 7);
        EXPECT_TRUE(parental->TitleAllowed(1, level, 0x5553));
    }
    EXPECT_TRUE(parental->TitleAllowed(2, dvd::kNoParentalLimit, 0x5553));

    auto bad = dvd::CDiscTables::Read(dvdtest::FixturePath("bad-ifo/DISC"), &failure, &error);
    EXPECT_FALSE(bad);
    EXPECT_EQ(failure, dvd::CDiscTables::Failure::kInvalid);
    EXPECT_FALSE(error.empty());
}

}  // namespace
