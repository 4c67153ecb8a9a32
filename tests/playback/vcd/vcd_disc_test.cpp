// The disc reader on the generated images: what it reads of a sound disc, and why it
// refuses damaged and foreign ones.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "app/platform/optical_drives.h"

#include "playback/vcd/vcd_disc.h"
#include "playback/vcd/vcd_drive.h"
#include "tests/playback/vcd/vcd_test_support.h"

namespace {

// Opens small generated disc images and checks what the reader reports about tracks, playback
// control lists, auto-pause points and entry points, then checks how the drive holding a Video CD
// is found. The disc tests go through this helper, which drops the failure code, so they judge by
// the returned pointer and, where they pass a string, by the error text. Ranges from RangeOf feed
// ReadItem. The lists are read by reference out of the disc's own table, so the disc has to
// outlive them.
std::unique_ptr<vcd::CVcdDisc> Open(const QString& path, std::string* error = nullptr) {
    vcd::CVcdDisc::Failure failure;
    return vcd::CVcdDisc::Open(path.toStdString(), &failure, error);
}

TEST(VideoCdDisc, readsTheTracksOfADiscWithoutPlaybackControl) {
    auto disc = Open(vcd_test::Image("simple.cue"));
    ASSERT_TRUE(disc);
    EXPECT_EQ(disc->TrackCount(), 2);
    EXPECT_EQ(disc->EntryCount(), 2);
    EXPECT_EQ(disc->Pbc(), nullptr);
    // Each track starts with an MPEG pack in the user bytes of its sectors.
    for (int track : {1, 2}) {
        auto range = disc->RangeOf({vcd::ItemKind::kTrack, track});
        ASSERT_TRUE(range);
        std::vector<std::uint8_t> data;
        // Offsets and sizes within an item count user bytes, 2324 to a Mode 2 Form 2 sector, not
        // raw sectors of 2352.
        ASSERT_TRUE(disc->ReadItem(*range, 0, std::size_t(range->sectors) * 2324, &data));
        ASSERT_EQ(data.size(), std::size_t(range->sectors) * 2324);
        const std::uint8_t pack[] = {0, 0, 1, 0xBA};
        EXPECT_NE(std::search(data.begin(), data.end(), std::begin(pack), std::end(pack)),
                  data.end());
    }
    // Tracks number from 1, so on a disc of two tracks number 3 yields no range.
    EXPECT_FALSE(disc->RangeOf({vcd::ItemKind::kTrack, 3}));
}

TEST(VideoCdDisc, readsThePlaybackControlListsWithTheirLinksAndAreas) {
    auto disc = Open(vcd_test::Image("pbc.cue"));
    ASSERT_TRUE(disc);
    ASSERT_NE(disc->Pbc(), nullptr);
    const vcd::PbcTable& table = *disc->Pbc();
    ASSERT_EQ(table.lists.size(), 4u);
    // Links between lists (firstList, selections, next, ret, timeoutList) are indices into
    // table.lists, not list ids; an id such as lid 1 must not be used to index.
    const vcd::PbcList& menu = table.lists[table.firstList];
    EXPECT_EQ(menu.kind, vcd::PbcList::Kind::kSelection);
    EXPECT_EQ(menu.lid, 1);
    EXPECT_EQ(menu.item, (vcd::PlayItem{vcd::ItemKind::kSegment, 0}));
    EXPECT_EQ(menu.timeoutSeconds, 2);
    ASSERT_EQ(menu.selections.size(), 2u);
    ASSERT_EQ(menu.areas.size(), 2u);
    // An area is optional, so it is asserted before it is dereferenced. On the 0 to 255 scale, 128
    // to 254 is the right half of the picture.
    ASSERT_TRUE(menu.areas[1]);
    EXPECT_EQ(menu.areas[1]->x1, 128);
    EXPECT_EQ(menu.areas[1]->x2, 254);
    const vcd::PbcList& first = table.lists[menu.selections[0]];
    EXPECT_EQ(first.kind, vcd::PbcList::Kind::kPlayList);
    EXPECT_EQ(first.items, (std::vector<vcd::PlayItem>{{vcd::ItemKind::kTrack, 1}}));
    EXPECT_EQ(first.ret, table.firstList);
    EXPECT_EQ(first.next, menu.selections[1]);
    EXPECT_EQ(menu.timeoutList, menu.selections[0]);
    EXPECT_EQ(table.lists[menu.ret].kind, vcd::PbcList::Kind::kEnd);
    auto still = disc->RangeOf(menu.item);
    ASSERT_TRUE(still);
    EXPECT_FALSE(still->hasAudio);
}

TEST(VideoCdDisc, readsSuperVideoCdsAndTheirMenu) {
    std::string error;
    auto plain = Open(vcd_test::Image("svcd.cue"), &error);
    ASSERT_TRUE(plain) << error;
    EXPECT_TRUE(plain->IsSuperVideoCd());
    EXPECT_EQ(plain->TrackCount(), 2);
    auto menu = Open(vcd_test::Image("svcd-pbc.cue"), &error);
    ASSERT_TRUE(menu) << error;
    EXPECT_TRUE(menu->IsSuperVideoCd());
    ASSERT_NE(menu->Pbc(), nullptr);
    const vcd::PbcList& first = menu->Pbc()->lists[menu->Pbc()->firstList];
    EXPECT_EQ(first.kind, vcd::PbcList::Kind::kSelection);
    ASSERT_EQ(first.areas.size(), 2u);
    ASSERT_TRUE(first.areas[0]);
    EXPECT_EQ(first.areas[0]->x2, 127);
}

TEST(VideoCdDisc, findsTheAutoPausePointsOfAnItemAsItIsRead) {
    auto disc = Open(vcd_test::Image("timing.cue"));
    ASSERT_TRUE(disc);
    ASSERT_NE(disc->Pbc(), nullptr);
    const vcd::PbcList& first = disc->Pbc()->lists[disc->Pbc()->firstList];
    // Counted in fifteenths of a second: 15 is one second of play.
    EXPECT_EQ(first.playingTime15, 15);
    const vcd::PbcList& hold = disc->Pbc()->lists[first.next];
    // Two separate waits: waitSeconds applies after an item has ended, autoWaitSeconds at an
    // auto-pause point inside it.
    EXPECT_EQ(hold.waitSeconds, vcd::kWaitForever);
    EXPECT_EQ(hold.autoWaitSeconds, vcd::kWaitForever);
    EXPECT_EQ(disc->Pbc()->lists[hold.next].autoWaitSeconds, 2);
    // Track 3 has one point, 1 s into it; tracks 1 and 2 none.
    for (int track : {1, 2, 3}) {
        auto range = disc->RangeOf({vcd::ItemKind::kTrack, track});
        ASSERT_TRUE(range);
        std::vector<std::uint8_t> data;
        std::vector<vcd::TriggerSector> triggers;
        // Read in pieces that cut sectors in two, as the source reads.
        const std::size_t size = std::size_t(range->sectors) * 2324;
        // The first piece holds sector 0 and 1772 bytes of sector 1. The last piece may ask for
        // more than is left and must still succeed. Triggers are checked only after the loop, so
        // one found in an early piece has to survive the later calls.
        for (std::size_t at = 0; at < size; at += 4096)
            ASSERT_TRUE(disc->ReadItem(*range, at, 4096, &data, &triggers));
        if (track != 3) {
            EXPECT_TRUE(triggers.empty()) << "track " << track;
            continue;
        }
        ASSERT_FALSE(triggers.empty());
        // A sector cut by a piece boundary may be reported by both reads, so the test asks for one
        // distinct sector rather than one report.
        for (const auto& t : triggers) EXPECT_EQ(t.sector, triggers.front().sector);
        ASSERT_TRUE(triggers.front().time);
        // On the stream's own clock, whose start lies a little past 0.
        const double seconds = double(*triggers.front().time) / 90000.0;
        EXPECT_GT(seconds, 1.0);
        EXPECT_LT(seconds, 2.5);
    }
}

TEST(VideoCdDisc, placesASectorAmongItsTracksEntryPoints) {
    auto disc = Open(vcd_test::Image("timing.cue"));
    ASSERT_TRUE(disc);
    // Track 1 has a second entry 1 s in (114 sectors after its start); track 2 only its
    // first.
    EXPECT_EQ(disc->EntryInTrack(1, 0), 0);
    // Sector 40 lies before the second entry at 114 and sector 130 after it, so the zero-based
    // index goes from 0 to 1.
    EXPECT_EQ(disc->EntryInTrack(1, 40), 0);
    EXPECT_EQ(disc->EntryInTrack(1, 130), 1);
    EXPECT_EQ(disc->EntryInTrack(2, 110), 0);
    // A track the disc lacks gives entry 0, not an error.
    EXPECT_EQ(disc->EntryInTrack(9, 0), 0);
    const vcd::PbcList& multi = disc->Pbc()->lists[disc->Pbc()->lists[disc->Pbc()->firstList].prev];
    EXPECT_TRUE(multi.multiDefault);
    EXPECT_FALSE(multi.numbersEnabled);
}

class VideoCdDiscRefuses : public ::testing::TestWithParam<vcd_test::BadDisc> {};

// Each case builds its image in a fresh temporary directory. A null disc alone is not enough: the
// error must contain the case's reason, so a refusal on other grounds fails.
TEST_P(VideoCdDiscRefuses, withAReason) {
    QTemporaryDir dir;
    std::string error;
    EXPECT_FALSE(Open(GetParam().make(dir.path()), &error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Discs, VideoCdDiscRefuses, ::testing::ValuesIn(vcd_test::BadDiscs()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VideoCdDrive, isTheFirstDriveWhoseDiscHasAVcdFolderInAnyCase) {
    QTemporaryDir data, videoCd;
    QDir(data.path()).mkdir(QStringLiteral("VIDEO_TS"));
    QDir(videoCd.path()).mkdir(QStringLiteral("vcd"));
    // The temporary directories act as mount points in mountinfo lines, so no real drive is
    // needed.
    const QString mountinfo = QStringLiteral(
                                  "36 25 11:0 / %1 ro,nosuid - udf /dev/sr0 ro\n"
                                  "37 25 11:1 / %2 ro,nosuid - iso9660 /dev/sr1 ro\n")
                                  .arg(data.path(), videoCd.path());
    const CFixedOpticalDrives drives({"/dev/sr0", "/dev/sr1"}, mountinfo);
    // sr0 comes first but holds only VIDEO_TS, so it is passed over; the lower-case "vcd" on sr1
    // counts.
    EXPECT_EQ(vcd::FindFirstVideoCdDevice(drives), QStringLiteral("/dev/sr1"));
    // A mount point opens through its device; images and devices stay as they are.
    EXPECT_EQ(vcd::VideoCdSourceFor(drives, videoCd.path() + "/"), QStringLiteral("/dev/sr1"));
    EXPECT_EQ(vcd::VideoCdSourceFor(drives, vcd_test::Image("pbc.cue")),
              vcd_test::Image("pbc.cue"));
    // With no mount entry there is no folder to look into, and the result is empty.
    const CFixedOpticalDrives none({"/dev/sr0"}, QString());
    EXPECT_TRUE(vcd::FindFirstVideoCdDevice(none).isEmpty());
}

}  // namespace
