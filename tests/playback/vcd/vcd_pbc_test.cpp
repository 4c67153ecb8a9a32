// The playback control tables read from hand-made bytes, and the engine walking them:
// the order of items, waits and jumps a VideoCD player keeps.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "playback/vcd/vcd_pbc.h"
#include "playback/vcd/vcd_psd.h"

namespace {

using vcd::ItemKind;
using vcd::PbcStep;
using Bytes = std::vector<std::uint8_t>;

// In a link field this value means there is no such list: the engine tests below expect Next() to
// be refused, or play to end, where a list carries it.
constexpr std::uint16_t kNone = 0xFFFF;

// High byte first, so 1000 goes in as 0x03, 0xE8. The damage cases rely on this order when they
// patch the low byte of a field.
void Put16(Bytes& b, std::uint16_t v) {
    b.push_back(std::uint8_t(v >> 8));
    b.push_back(std::uint8_t(v));
}

// Offsets are in units of 8 bytes; every list is padded to a multiple of 8.
void Pad(Bytes& b) {
    while (b.size() % 8) b.push_back(0);
}

void PlayList(Bytes& b, int lid, std::uint16_t prev, std::uint16_t next, std::uint16_t ret,
              std::uint8_t wait, std::vector<std::uint16_t> items, std::uint16_t playingTime15 = 0,
              std::uint8_t autoWait = 0) {
    b.push_back(0x10);
    b.push_back(std::uint8_t(items.size()));
    Put16(b, std::uint16_t(lid));
    Put16(b, prev);
    Put16(b, next);
    Put16(b, ret);
    Put16(b, playingTime15);
    b.push_back(wait);
    b.push_back(autoWait);
    for (std::uint16_t item : items) Put16(b, item);
    Pad(b);
}

// The fixed part is 20 bytes, with the selection count at byte 2, the lowest selection number at
// byte 3, the item at bytes 18 and 19 and the selections from byte 20. Two selections make 24
// bytes, so the next list starts at offset 3.
void Selection(Bytes& b, int lid, std::uint16_t ret, std::uint16_t def, std::uint16_t timeout,
               std::uint8_t wait, std::uint8_t loop, std::uint16_t item,
               std::vector<std::uint16_t> selections) {
    b.push_back(0x18);
    b.push_back(0);
    b.push_back(std::uint8_t(selections.size()));
    b.push_back(1);
    Put16(b, std::uint16_t(lid));
    Put16(b, kNone);
    Put16(b, kNone);
    Put16(b, ret);
    Put16(b, def);
    Put16(b, timeout);
    b.push_back(wait);
    b.push_back(loop);
    Put16(b, item);
    for (std::uint16_t s : selections) Put16(b, s);
    Pad(b);
}

void EndList(Bytes& b) {
    b.push_back(0x1F);
    for (int i = 0; i < 7; ++i) b.push_back(0);
}

// Two leading bytes come before the entries, so the offset of list id n sits at byte 2n: id 1 at
// byte 2, id 2 at byte 4.
Bytes Lot(std::vector<std::uint16_t> offsets) {
    Bytes lot{0, 0};
    for (std::uint16_t o : offsets) Put16(lot, o);
    return lot;
}

// A menu (segment 0, selections 1 -> list at 3, 2 -> list at 5, timeout 5 s to the first,
// loop 2), two play lists of one track each with return to the menu, and an end list.
struct Disc {
    Bytes lot, psd;
    vcd::DiscCounts counts{2, 2, 1};
};

// The offsets are written by hand and must match the sizes of the lists before them: 24 / 8 = 3,
// 40 / 8 = 5, 56 / 8 = 7, with 64 bytes in all. The damage cases also patch bytes by their
// position in this layout, so a change here means new indexes there.
Disc MenuDisc() {
    Disc d;
    Selection(d.psd, 1, 7, 3, 3, 5, 2, 1000, {3, 5});  // bytes 0..23
    PlayList(d.psd, 2, kNone, 5, 0, 0, {2});           // at 3: bytes 24..39
    PlayList(d.psd, 3, 3, kNone, 0, 3, {3});           // at 5: bytes 40..55
    EndList(d.psd);                                    // at 7
    d.lot = Lot({0, 3, 5, 7});
    return d;
}

// The 8 is the number of bytes in one offset unit, the same that Pad() rounds to.
std::optional<vcd::PbcTable> Parse(const Disc& d, std::string* error = nullptr) {
    return vcd::ParsePbc(d.lot.data(), d.lot.size(), d.psd.data(), d.psd.size(), 8, d.counts,
                         error);
}

// Tracks are numbered from 1 and segments from 0 here, while the lists store item 2 for track 1
// and item 1000 for segment 0.
PbcStep Play(ItemKind kind, int number) {
    return {PbcStep::Kind::kPlay, {kind, number}, 0};
}
PbcStep Wait(int seconds) {
    return {PbcStep::Kind::kWait, {}, seconds};
}
// A step built with no values equals the one the engine returns when play is over.
const PbcStep kEnd{};

// The links come out of the parser as indexes into table->lists, no longer as byte offsets, so the
// test can follow selections[1] and ret directly.
TEST(VideoCdPbcTables, readTheListsTheirLinksAndTimes) {
    const auto table = Parse(MenuDisc());
    ASSERT_TRUE(table);
    ASSERT_EQ(table->lists.size(), 4u);
    const vcd::PbcList& menu = table->lists[table->firstList];
    EXPECT_EQ(menu.kind, vcd::PbcList::Kind::kSelection);
    EXPECT_EQ(menu.timeoutSeconds, 5);
    EXPECT_EQ(menu.loopCount, 2);
    EXPECT_EQ(table->lists[menu.selections[1]].waitSeconds, 3);
    EXPECT_EQ(table->lists[menu.ret].kind, vcd::PbcList::Kind::kEnd);
}

// Up to 60 the byte is the number of seconds; above that each step adds ten: 61 gives 60 + 1 * 10
// = 70 and 254 gives 60 + 194 * 10 = 2000.
TEST(VideoCdPbcTables, waitBytesCountSecondsThenTensOfSecondsThenForever) {
    EXPECT_EQ(vcd::WaitSeconds(0), 0);
    EXPECT_EQ(vcd::WaitSeconds(60), 60);
    EXPECT_EQ(vcd::WaitSeconds(61), 70);
    EXPECT_EQ(vcd::WaitSeconds(254), 2000);
    EXPECT_EQ(vcd::WaitSeconds(255), vcd::kWaitForever);
}

struct Damage {
    const char* name;
    void (*apply)(Disc&);
    const char* reason;
};

class VideoCdPbcDamage : public ::testing::TestWithParam<Damage> {};

// Each case damages a fresh copy of the menu disc, and the error must contain the given piece of
// text, so a refusal for another reason fails too.
TEST_P(VideoCdPbcDamage, refusesTheTable) {
    Disc d = MenuDisc();
    GetParam().apply(d);
    std::string error;
    EXPECT_FALSE(Parse(d, &error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// Offsets 0x70 and 0x60 are bytes 896 and 768 of a 64-byte table, while 4 is byte 32, in the
// middle of the list at 24. Two selections numbered from 99 would reach 100. Cutting at 36 leaves
// 12 of the 14 fixed bytes of that same list. Item 0x03E9 is 1001, one past the single segment.
INSTANTIATE_TEST_SUITE_P(
    Tables, VideoCdPbcDamage,
    ::testing::Values(
        Damage{"lotOffsetPastTheEnd", [](Disc& d) { d.lot[5] = 0x70; }, "past the end"},
        Damage{"selectionPointsNowhere", [](Disc& d) { d.psd[21] = 0x60; }, "past the end"},
        Damage{"selectionPointsInsideAList", [](Disc& d) { d.psd[21] = 4; }, "no list descriptor"},
        Damage{"ninetyNineSelections", [](Disc& d) { d.psd[2] = 99; }, "past the end"},
        Damage{"selectionsBeyondNinetyNine", [](Disc& d) { d.psd[3] = 99; }, "outside 1 to 99"},
        Damage{"listCutShort", [](Disc& d) { d.psd.resize(36); }, "past the end"},
        Damage{"trackTheDiscLacks", [](Disc& d) { d.psd[55] = 9; }, "track the disc does not"},
        Damage{"segmentTheDiscLacks", [](Disc& d) { d.psd[19] = 0xE9; }, "segment the disc"},
        Damage{"emptyLot",
               [](Disc& d) {
                   d.lot = Lot({kNone, kNone});
               },
               "lists no list"}),
    [](const auto& info) { return std::string(info.param.name); });

// The list at offset 3 loses its entry in the LOT, yet the menu's first selection still points to
// it, and the table must be accepted all the same.
TEST(VideoCdPbcTables, markersInTheLotCountAsUnusedListIds) {
    Disc d = MenuDisc();
    d.lot = Lot({0, 0xFFFE, 5, 7});
    const auto table = Parse(d);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->lists[table->firstList].lid, 1);
}

// The menu's item plays twice before its 5 second wait. A wait of 0 yields no wait step, so track
// 1 leads straight to track 2.
TEST(VideoCdPbcEngine, walksTheMenuItsLoopTimeoutAndPlayLists) {
    const auto table = Parse(MenuDisc());
    ASSERT_TRUE(table);
    vcd::CPbcEngine engine(&*table, 2);
    EXPECT_EQ(engine.Start(), Play(ItemKind::kSegment, 0));
    EXPECT_EQ(engine.ItemEnded(), Play(ItemKind::kSegment, 0));  // loop count 2
    EXPECT_EQ(engine.ItemEnded(), Wait(5));
    EXPECT_EQ(engine.WaitElapsed(), Play(ItemKind::kTrack, 1));  // the timeout's jump
    EXPECT_EQ(engine.ItemEnded(), Play(ItemKind::kTrack, 2));    // wait 0, next list
    EXPECT_EQ(engine.ItemEnded(), Wait(3));
    EXPECT_EQ(engine.WaitElapsed(), kEnd);  // no next list
}

// A refused call must leave the engine where it was: Select(2) still works from the menu after
// Next() and Select(3) have failed.
TEST(VideoCdPbcEngine, selectionsReturnAndNextFollowTheLinks) {
    const auto table = Parse(MenuDisc());
    ASSERT_TRUE(table);
    vcd::CPbcEngine engine(&*table, 2);
    engine.Start();
    EXPECT_FALSE(engine.Next());  // the menu has no next list
    EXPECT_FALSE(engine.Select(3));
    EXPECT_EQ(engine.Select(2), Play(ItemKind::kTrack, 2));
    EXPECT_FALSE(engine.Select(1));  // a play list has no selections
    EXPECT_EQ(engine.Previous(), Play(ItemKind::kTrack, 1));
    EXPECT_EQ(engine.Return(), Play(ItemKind::kSegment, 0));
    EXPECT_EQ(engine.Default(), Play(ItemKind::kTrack, 1));
    EXPECT_EQ(engine.Return(), Play(ItemKind::kSegment, 0));
    EXPECT_EQ(engine.Return(), kEnd);  // the menu returns to the end list
}

// With no table the engine counts through the 3 tracks without waits between them. Previous() at
// the first and Next() at the last are refused, and play ends after track 3.
TEST(VideoCdPbcEngine, withoutPlaybackControlTracksPlayInOrder) {
    vcd::CPbcEngine engine(nullptr, 3);
    EXPECT_EQ(engine.Start(), Play(ItemKind::kTrack, 1));
    EXPECT_FALSE(engine.Previous());
    EXPECT_EQ(engine.Next(), Play(ItemKind::kTrack, 2));
    EXPECT_EQ(engine.ItemEnded(), Play(ItemKind::kTrack, 3));
    EXPECT_FALSE(engine.Next());
    EXPECT_EQ(engine.Previous(), Play(ItemKind::kTrack, 2));
    EXPECT_EQ(engine.ItemEnded(), Play(ItemKind::kTrack, 3));
    EXPECT_EQ(engine.ItemEnded(), kEnd);
}

TEST(VideoCdPbcEngine, aPlayListWaitsAfterEveryItemAndPassesOnItsTimes) {
    Disc d;
    // Tracks 1, nothing, 2; 2 s after each; 1.5 s of each (22/15 s); pausing 5 s at
    // auto-pause points; then an empty list without a next list.
    PlayList(d.psd, 1, kNone, 3, kNone, 2, {2, 0, 3}, 22, 5);  // at 0: 20 bytes -> 24
    PlayList(d.psd, 2, kNone, kNone, kNone, 0, {});            // at 3
    d.lot = Lot({0, 3});
    const auto table = Parse(d);
    ASSERT_TRUE(table);
    vcd::CPbcEngine engine(&*table, 2);
    PbcStep first = Play(ItemKind::kTrack, 1);
    first.playingTime15 = 22;
    first.autoPauseSeconds = 5;
    PbcStep second = first;
    second.item.number = 2;
    EXPECT_EQ(engine.Start(), first);
    EXPECT_EQ(engine.ItemEnded(), Wait(2));
    EXPECT_EQ(engine.WaitElapsed(), second);  // "play nothing" is passed over
    EXPECT_EQ(engine.ItemEnded(), Wait(2));
    // The empty list that follows plays nothing, waits nothing and has no next: the end.
    EXPECT_EQ(engine.WaitElapsed(), kEnd);
}

TEST(VideoCdPbcEngine, anEndlessWaitAfterAnItemHoldsUntilTheUserMovesOn) {
    Disc d;
    PlayList(d.psd, 1, kNone, 3, kNone, 255, {2, 3});  // at 0
    PlayList(d.psd, 2, 0, kNone, kNone, 0, {3});       // at 3
    d.lot = Lot({0, 3});
    const auto table = Parse(d);
    ASSERT_TRUE(table);
    vcd::CPbcEngine engine(&*table, 2);
    engine.Start();
    EXPECT_EQ(engine.ItemEnded(), Wait(vcd::kWaitForever));
    // Next follows the list's link, not its second item.
    EXPECT_EQ(engine.Next(), Play(ItemKind::kTrack, 2));
    EXPECT_EQ(engine.CurrentList(), table->lists[table->firstList].next);
}

// A menu on track 1 whose default follows the entry playing; `rawDefault` 0xFFFE, or
// 0xFFFD with the number keys disabled.
Disc MultiDefaultDisc(std::uint16_t rawDefault) {
    Disc d;
    Selection(d.psd, 1, kNone, rawDefault, kNone, 255, 1, 2, {3, 5});  // at 0
    PlayList(d.psd, 2, kNone, kNone, 0, 0, {2});                       // at 3
    PlayList(d.psd, 3, kNone, kNone, 0, 0, {3});                       // at 5
    d.lot = Lot({0, 3, 5});
    return d;
}

TEST(VideoCdPbcEngine, aMultiDefaultTakesTheSelectionOfTheEntryPlaying) {
    const auto table = Parse(MultiDefaultDisc(0xFFFE));
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->lists[table->firstList].multiDefault);
    vcd::CPbcEngine engine(&*table, 2);
    EXPECT_EQ(engine.Start(), Play(ItemKind::kTrack, 1));
    EXPECT_TRUE(engine.DefaultFollowsEntry());
    EXPECT_FALSE(engine.Default(2));  // the track has no third entry here
    EXPECT_EQ(engine.Default(1), Play(ItemKind::kTrack, 2));
    EXPECT_FALSE(engine.DefaultFollowsEntry());  // a play list
    EXPECT_EQ(engine.Return(), Play(ItemKind::kTrack, 1));
    EXPECT_EQ(engine.Default(0), Play(ItemKind::kTrack, 1));  // list at 3 plays track 1
    EXPECT_EQ(engine.Return(), Play(ItemKind::kTrack, 1));
    EXPECT_EQ(engine.Select(2), Play(ItemKind::kTrack, 2));  // numbers work
}

TEST(VideoCdPbcEngine, aMultiDefaultMayDisableTheNumberKeysButNotTheAreas) {
    const auto table = Parse(MultiDefaultDisc(0xFFFD));
    ASSERT_TRUE(table);
    vcd::CPbcEngine engine(&*table, 2);
    engine.Start();
    EXPECT_FALSE(engine.Select(2));
    EXPECT_EQ(engine.Select(2, true), Play(ItemKind::kTrack, 2));
}

TEST(VideoCdPbcTables, aCommandListIsReadAndEndsTheDisc) {
    Disc d;
    PlayList(d.psd, 1, kNone, 2, kNone, 0, {2});  // at 0, next the command list at 2
    d.psd.insert(d.psd.end(), {0x20, 0, 2, 0, 2, 0x12, 0x34, 0x56, 0x78});  // at 2
    Pad(d.psd);
    d.lot = Lot({0, 2});
    const auto table = Parse(d);
    ASSERT_TRUE(table);
    const vcd::PbcList& commands = table->lists[table->lists[table->firstList].next];
    EXPECT_EQ(commands.kind, vcd::PbcList::Kind::kCommand);
    EXPECT_EQ(commands.lid, 2);
    EXPECT_EQ(commands.commands, (std::vector<std::uint16_t>{0x1234, 0x5678}));
    vcd::CPbcEngine engine(&*table, 2);
    EXPECT_EQ(engine.Start(), Play(ItemKind::kTrack, 1));
    EXPECT_EQ(engine.ItemEnded(), kEnd);
    // A command list that claims more commands than the table holds is damage.
    d.psd[18] = 0x40;
    std::string error;
    EXPECT_FALSE(Parse(d, &error));
    EXPECT_NE(error.find("past the end"), std::string::npos) << error;
}

// Both lists are empty with wait 0 and name each other as next. Start() has to notice that going
// round yields nothing to play, or it would not return.
TEST(VideoCdPbcEngine, listsThatPlayNothingInALoopEnd) {
    Disc d;
    PlayList(d.psd, 1, kNone, 2, kNone, 0, {});  // at 0, next at 2
    PlayList(d.psd, 2, kNone, 0, kNone, 0, {});  // at 2, next at 0
    d.lot = Lot({0, 2});
    const auto table = Parse(d);
    ASSERT_TRUE(table);
    vcd::CPbcEngine engine(&*table, 2);
    EXPECT_EQ(engine.Start(), kEnd);
}

}  // namespace
