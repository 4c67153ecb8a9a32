// The disc reader process: its messages, a reader that misbehaves (a stand-in program),
// and the real reader ended or stopped while a disc plays.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "playback/dvd/dvd_reader_machine.h"
#include "playback/dvd/dvd_reader_process.h"
#include "playback/dvd/reader/dvd_reader_protocol.h"
#include "tests/playback/dvd/dvd_harness.h"

namespace {

using namespace std::chrono_literals;
using dvdtest::CDvdHarness;
using dvdtest::Event;

// ---- messages ----

TEST(DvdReaderWire, aCountIsHeldToWhatIsLeftOfTheMessage) {
    dvdwire::CWriter out;
    out.Put(std::uint32_t{5});
    out.PutBytes("abcdefghij", 10);
    // Four of the fourteen bytes written are the count, so ten are left: 5 items of 2 bytes fit
    // exactly, and 5 items of 1 byte would fit too, but the last reader's maximum of 4 refuses
    // that count anyway.
    dvdwire::CReader fits(out.Bytes().data(), out.Bytes().size());
    std::uint32_t count = 0;
    EXPECT_TRUE(fits.GetCount(&count, 100, 2));
    dvdwire::CReader tooMany(out.Bytes().data(), out.Bytes().size());
    EXPECT_FALSE(tooMany.GetCount(&count, 100, 3)) << "5 items of 3 bytes need 15";
    dvdwire::CReader overMax(out.Bytes().data(), out.Bytes().size());
    EXPECT_FALSE(overMax.GetCount(&count, 4, 1));
    EXPECT_FALSE(overMax.Ok()) << "a refused read fails the rest";
}

TEST(DvdReaderWire, aReadPastTheEndFailsAndLeavesTheValue) {
    const std::uint8_t bytes[3] = {1, 2, 3};
    dvdwire::CReader in(bytes, sizeof bytes);
    // A 32-bit read needs four bytes and three are there. The 77 shows that the refused read did
    // not write part of a value.
    std::uint32_t value = 77;
    EXPECT_FALSE(in.Get(&value));
    EXPECT_EQ(value, 77u);
    std::string text;
    // A second reader is needed: after the refused read above, `in` would turn the string down
    // whatever its bytes were.
    dvdwire::CReader strings(bytes, sizeof bytes);
    EXPECT_FALSE(strings.GetString(&text, 100));
}

TEST(DvdReaderWire, framesAboveTheLimitOrCutShortAreRefused) {
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    const auto soon = std::chrono::steady_clock::now() + 5s;
    // One above the limit is the smallest length to refuse. No payload follows it, so the refusal
    // has to come from the length alone; a receiver that first waited for the payload would run
    // into the deadline and give kTimedOut instead.
    const std::uint32_t huge = dvdwire::kMaxFrame + 1;
    ASSERT_EQ(write(fds[1], &huge, sizeof huge), static_cast<ssize_t>(sizeof huge));
    std::vector<std::uint8_t> payload;
    EXPECT_EQ(dvdwire::ReceiveFrame(fds[0], &payload, soon), dvdwire::IoResult::kBadFrame);

    // The refused length has been taken off the socket, so the next four bytes are read as a new
    // length. It promises 10 bytes and 3 arrive.
    const std::uint32_t ten = 10;
    ASSERT_EQ(write(fds[1], &ten, sizeof ten), static_cast<ssize_t>(sizeof ten));
    ASSERT_EQ(write(fds[1], "abc", 3), 3);
    // Closing the writing end is what makes this kClosed: the bytes already sent are still
    // delivered, then the stream ends. Left open, the receiver would wait for the other seven
    // bytes until the deadline.
    close(fds[1]);
    EXPECT_EQ(dvdwire::ReceiveFrame(fds[0], &payload, soon), dvdwire::IoResult::kClosed);
    close(fds[0]);
}

TEST(DvdReaderWire, noAnswerWithinTheDeadlineTimesOut) {
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    std::vector<std::uint8_t> payload;
    // Both ends are open and nothing is written, so the deadline is the only way out of this call.
    EXPECT_EQ(dvdwire::ReceiveFrame(fds[0], &payload, std::chrono::steady_clock::now() + 50ms),
              dvdwire::IoResult::kTimedOut);
    close(fds[0]);
    close(fds[1]);
}

TEST(DvdReaderWire, tablesComeBackAsTheyWent) {
    dvd::CDiscTables tables;
    tables.volumes = 2;
    tables.thisVolume = 1;
    tables.side = 2;
    dvd::TitleEntry title;
    title.titleSet = 1;
    title.titleInSet = 1;
    title.chapters = 3;
    title.parentalId = 4;
    title.titleUops = 7;
    tables.titles = {title, title};
    tables.managerMenus.audio.resize(1);
    tables.managerMenus.audio[0][0] = 0x40;
    dvd::TitleSetEntry set;
    set.titles.subpicture.resize(2);
    set.titles.video = {0x4D, 0x01};
    set.titlePgc = {1, 2};
    set.pgcs.resize(2);
    // The vector counts from 0 and Pgc() from 1, so pgcs[1] of title set 1 is the one read back
    // below as Pgc(1, 2). pgcs[0] keeps its defaults, so a mix-up of the two would show.
    set.pgcs[1].audioControl[0] = 0x8000;
    set.pgcs[1].playbackTime = 0x00123456;
    tables.titleSets[1] = set;
    dvd::ParentalCountry country;
    country.country = 0x5553;
    country.masks.resize(2);
    country.masks[1][3] = 0x0F;
    tables.parental = {country};

    dvdwire::CWriter out;
    dvdreader::WriteTables(out, tables);
    dvdwire::CReader in(out.Bytes().data(), out.Bytes().size());
    dvd::CDiscTables back;
    ASSERT_TRUE(dvdreader::ReadTables(in, &back));
    // The reader has to use up exactly what the writer produced; a field written but not read
    // would leave bytes over here even if the values checked below were right.
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(back.side, 2);
    ASSERT_EQ(back.titles.size(), 2u);
    EXPECT_EQ(back.titles[1].chapters, 3);
    EXPECT_EQ(back.titles[1].titleUops, 7u);
    ASSERT_NE(back.Pgc(1, 2), nullptr);
    EXPECT_EQ(back.Pgc(1, 2)->audioControl[0], 0x8000);
    EXPECT_EQ(back.Pgc(1, 2)->playbackTime, 0x00123456u);
    EXPECT_EQ(back.TitleSet(1)->titles.video[0], 0x4D);
    EXPECT_EQ(back.TitleSet(1)->titles.subpicture.size(), 2u);
    ASSERT_EQ(back.parental.size(), 1u);
    EXPECT_EQ(back.parental[0].masks[1][3], 0x0F);

    // Every message cut short is refused, never read past.
    for (std::size_t size = 0; size < out.Bytes().size(); ++size) {
        dvdwire::CReader cut(out.Bytes().data(), size);
        dvd::CDiscTables partial;
        EXPECT_FALSE(dvdreader::ReadTables(cut, &partial)) << size;
    }
}

// The read succeeds and the count is cut from 63 to 36, the number of entries in the button table
// of pci_t, so a loop up to btn_ns stays inside that table.
TEST(DvdReaderWire, aNavPackClaimingMoreButtonsThanItHoldsIsHeldToThirtySix) {
    pci_t pci{};
    pci.hli.hl_gi.btn_ns = 63;
    dvdwire::CWriter out;
    dvdreader::WritePci(out, pci);
    dvdwire::CReader in(out.Bytes().data(), out.Bytes().size());
    pci_t back{};
    ASSERT_TRUE(dvdreader::ReadPci(in, &back));
    EXPECT_EQ(back.hli.hl_gi.btn_ns, 36);
}

TEST(DvdReaderWire, aStateWithUnknownDomainBitsIsRefusedAndAWildButtonMeansNone) {
    dvdreader::MachineState state;
    // An out-of-range button is put right and the state accepted, unlike the domain bits below,
    // which refuse the whole state.
    state.highlight = 200;
    dvdwire::CWriter out;
    dvdreader::WriteState(out, state);
    dvdwire::CReader in(out.Bytes().data(), out.Bytes().size());
    dvdreader::MachineState back;
    ASSERT_TRUE(dvdreader::ReadState(in, &back));
    EXPECT_EQ(back.highlight, 0);

    std::vector<std::uint8_t> bytes = out.Bytes();
    // Seven 32-bit values come before the domain, which puts it at byte 28. A field added or moved
    // ahead of it in WriteState shifts this offset, and the test would then spoil some other
    // value.
    bytes[7 * sizeof(std::int32_t)] = 0x30;  // the domain bits
    dvdwire::CReader bad(bytes.data(), bytes.size());
    EXPECT_FALSE(dvdreader::ReadState(bad, &back));
}

// ---- a reader that misbehaves ----

std::unique_ptr<dvd::CDvdReaderProcess> StartFake(const std::string& mode, std::string* error) {
    return dvd::CDvdReaderProcess::Start(mode, error, BMD_DVD_FAKE_READER);
}

// Signal 0 delivers nothing and only asks whether the process exists. A process that has ended but
// has not been waited for still exists, so ESRCH means it was reaped as well.
bool Gone(pid_t pid) {
    return kill(pid, 0) != 0 && errno == ESRCH;
}

// This mode fails inside Start, which returns null with a reason; with the modes of the tests
// below, Start succeeds and the trouble comes with a later request.
TEST(DvdReaderMisbehaving, aReaderOfAnotherBuildIsRefusedAtTheStart) {
    std::string error;
    EXPECT_EQ(StartFake("wrong-version", &error), nullptr);
    EXPECT_NE(error.find("not the one"), std::string::npos) << error;
}

TEST(DvdReaderMisbehaving, anAnswerThatDoesNotParseLosesTheReaderAndEndsIt) {
    for (const char* mode : {"garbage:1", "garbage:2", "garbage:3", "wrong-type", "oversized"}) {
        std::string error;
        auto reader = StartFake(mode, &error);
        ASSERT_NE(reader, nullptr) << mode << ": " << error;
        // The id is taken while the reader is running, so that the check after the loss asks about
        // this very process.
        const pid_t pid = reader->Pid();
        dvd::CDiscTables::Failure failure = dvd::CDiscTables::Failure::kNone;
        EXPECT_EQ(reader->ReadTables(&failure, &error), nullptr) << mode;
        EXPECT_EQ(failure, dvd::CDiscTables::Failure::kInvalid) << mode;
        EXPECT_TRUE(reader->Lost()) << mode;
        EXPECT_FALSE(error.empty()) << mode;
        EXPECT_TRUE(Gone(pid)) << mode << ": a lost reader is ended and reaped";
    }
}

TEST(DvdReaderMisbehaving, aReaderThatEndsOrAbortsIsLostWithItsReason) {
    for (const char* mode : {"exit", "abort"}) {
        std::string error;
        auto reader = StartFake(mode, &error);
        ASSERT_NE(reader, nullptr) << error;
        dvd::CDiscTables::Failure failure = dvd::CDiscTables::Failure::kNone;
        EXPECT_EQ(reader->ReadTables(&failure, &error), nullptr);
        EXPECT_NE(error.find("ended"), std::string::npos) << mode << ": " << error;
        EXPECT_TRUE(reader->Lost());
    }
}

TEST(DvdReaderMisbehaving, garbageForBlocksAndCallsFailsThemAndQueriesKeepWhatWasKnown) {
    // Odd seeds meet the garbage in a block read and even ones in a call, twenty of each.
    for (int seed = 1; seed <= 40; ++seed) {
        std::string error;
        std::shared_ptr<dvd::CDvdReaderProcess> reader =
            StartFake("garbage-after-open:" + std::to_string(seed), &error);
        ASSERT_NE(reader, nullptr) << error;
        dvd::CDvdReaderMachine machine(reader);
        ASSERT_TRUE(machine.Open(&error)) << error;
        std::uint8_t block[DVD_VIDEO_LB_LEN];
        std::int32_t event = -1, length = -1;
        if (seed % 2)
            EXPECT_EQ(machine.GetNextBlock(block, &event, &length), DVDNAV_STATUS_ERR) << seed;
        else
            EXPECT_EQ(machine.TitlePlay(1), DVDNAV_STATUS_ERR) << seed;
        EXPECT_TRUE(machine.Lost()) << seed;
        // The reader is already lost, so this call has to fail without an answer from it.
        EXPECT_EQ(machine.PartPlay(1, 1), DVDNAV_STATUS_ERR);
        // Starting from -1 shows that the query really wrote the 0: it succeeds from the state
        // last known, in which no button is highlighted.
        std::int32_t button = -1;
        EXPECT_EQ(machine.GetCurrentHighlight(&button), DVDNAV_STATUS_OK);
        EXPECT_EQ(button, 0);
        EXPECT_EQ(machine.GetCurrentNavPci(), nullptr);
    }
}

// ---- the real reader ended while a disc plays ----

class DvdReaderEnds : public ::testing::Test {
protected:
    // The main volume's menu, then title 1 playing with pictures coming.
    void PlayTitleOne(CDvdHarness& dvd) {
        // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop as well.
        std::string error;
        ASSERT_TRUE(dvd.Open(dvdtest::FixturePath("main/DISC"), &error)) << error;
        dvd.Play();
        ASSERT_TRUE(dvd.Events().WaitFor(dvd::kEcDvdStillOn, 0, {}, 60s));
        ASSERT_EQ(dvd.Nav().TitlePlay(1), 0);
        ASSERT_TRUE(dvd.WaitForLocation(
            [](const dvd::PlaybackLocation& l) { return l.title == 1 && l.chapter >= 1; }, 60s));
        int shown = 0;  // pictures shown from here on
        ASSERT_TRUE(dvd.WaitForPicture([&](const dvdtest::Picture&) { return ++shown >= 3; }, 60s));
    }
    static bool IsUnexpectedError(const Event& e) { return e.p1 == dvd::kErrorUnexpected; }

    // After the reader is gone the next disc starts a new one and reaches its menu.
    void NextOpenWorks() {
        // The caller's harness with the lost reader still exists here, so the new disc opens
        // beside it.
        CDvdHarness next;
        std::string error;
        ASSERT_TRUE(next.Open(dvdtest::FixturePath("main/DISC"), &error)) << error;
        next.Play();
        EXPECT_TRUE(next.Events().WaitFor(dvd::kEcDvdStillOn, 0, {}, 60s));
        EXPECT_TRUE(next.WaitForDomain(dvd::kDomainVideoManagerMenu, 60s));
    }
};

TEST_F(DvdReaderEnds, aReaderKilledWhileATitlePlaysGivesTheDvdErrorAndTheNextOpenWorks) {
    CDvdHarness dvd;
    ASSERT_NO_FATAL_FAILURE(PlayTitleOne(dvd));
    const pid_t pid = dvd.Reader()->Pid();
    // Marked before the kill, so that an error raised at once is still found and earlier events do
    // not count.
    const auto mark = dvd.Events().Mark();
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    EXPECT_TRUE(dvd.Events().WaitFor(dvd::kEcDvdError, mark, IsUnexpectedError, 60s));
    EXPECT_TRUE(dvd.Reader()->Lost());
    EXPECT_TRUE(Gone(pid)) << "the ended reader is reaped";
    // Commands fail without waiting for anything.
    EXPECT_LT(dvd.Nav().ChapterPlay(1, 2), 0);
    EXPECT_LT(dvd.Nav().MenuCall(dvd::kMenuTitle), 0);
    ASSERT_NO_FATAL_FAILURE(NextOpenWorks());
}

TEST_F(DvdReaderEnds, aStoppedReaderGivesTheDvdErrorWithinItsBoundAndIsEnded) {
    CDvdHarness dvd;
    ASSERT_NO_FATAL_FAILURE(PlayTitleOne(dvd));
    const pid_t pid = dvd.Reader()->Pid();
    const auto mark = dvd.Events().Mark();
    // A stopped process keeps its socket open, so no end of stream gives it away; only the bound
    // on the answer does, and the wait below allows for that bound plus a margin.
    ASSERT_EQ(kill(pid, SIGSTOP), 0);
    EXPECT_TRUE(dvd.Events().WaitFor(dvd::kEcDvdError, mark, IsUnexpectedError,
                                     dvd::CDvdReaderProcess::kAnswerBound + 60s));
    EXPECT_TRUE(dvd.Reader()->Lost());
    EXPECT_NE(dvd.Reader()->LostReason().find("did not answer"), std::string::npos)
        << dvd.Reader()->LostReason();
    EXPECT_TRUE(Gone(pid)) << "the hung reader is killed and reaped";
    ASSERT_NO_FATAL_FAILURE(NextOpenWorks());
}

TEST_F(DvdReaderEnds, aReaderKilledWhileTheMenuStandsStillGivesTheDvdError) {
    CDvdHarness dvd;
    std::string error;
    ASSERT_TRUE(dvd.Open(dvdtest::FixturePath("main/DISC"), &error)) << error;
    dvd.Play();
    ASSERT_TRUE(dvd.Events().WaitFor(dvd::kEcDvdStillOn, 0, {}, 60s));
    const auto mark = dvd.Events().Mark();
    ASSERT_EQ(kill(dvd.Reader()->Pid(), SIGKILL), 0);
    // Nothing is read in an endless still; the navigator notices the end by itself.
    EXPECT_TRUE(dvd.Events().WaitFor(dvd::kEcDvdError, mark, IsUnexpectedError, 60s));
    EXPECT_LT(dvd.Nav().LowerButtonSelect(), 0);
}

TEST(DvdReaderTables, theTablesOfTheAuthoredVolumeComeThroughTheReader) {
    std::string error;
    // Starts as kInvalid so that kNone must come from the successful read; the second read in turn
    // has to replace that kNone with kCannotOpen.
    dvd::CDiscTables::Failure failure = dvd::CDiscTables::Failure::kInvalid;
    auto tables = dvd::CDiscTables::Read(dvdtest::FixturePath("main/DISC"), &failure, &error);
    ASSERT_NE(tables, nullptr) << error;
    EXPECT_EQ(failure, dvd::CDiscTables::Failure::kNone);
    EXPECT_GE(tables->titles.size(), 1u);
    EXPECT_NE(tables->TitleSet(1), nullptr);

    auto missing = dvd::CDiscTables::Read("/nonexistent/volume", &failure, &error);
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(failure, dvd::CDiscTables::Failure::kCannotOpen) << error;
}

}  // namespace
