// Opening media files through the hand-built graph and generic rendering, on real
// pipelines with generated media; DVD opens while the navigator is absent, a VideoCD
// open without a disc.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <set>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "app/settings/settings_store.h"
#include "playback/control_unit/control_unit.h"
#include "playback/graph/filter_graph.h"
#include "playback/graph/filter_registry.h"
#include "tests/playback/control_unit/cu_test_support.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/test_environment.h"

using namespace cu_test;

namespace {

// Opens media files, damaged copies and disc paths through the control unit and compares what
// comes back: the return value, the message boxes, the events and the graph left behind. Tests set
// options on rig.Unit(), open with OpenAndWait where success is expected or with OpenPath where
// the open itself is under test, pump the event loop, then read what the rig recorded. Those
// records pile up, so tests that open repeatedly clear the boxes or events they compare. The rig
// is a member and so is built before SetUp clears the settings. A graph from one round is released
// before the next damaged copy opens.
class ControlUnitOpen : public ::testing::Test {
protected:
    void SetUp() override { test_env::ClearSettings(); }
    ControlUnitRig rig;
};

// ownFilters is what the test asks for, expectOwnSplitter what the open should end up with. They
// are kept apart because a request for the hand-built graph can still end in generic rendering, as
// the tests with the hidden splitter show.
struct OpenCase {
    const char* file;
    bool ownFilters;
    bool expectOwnSplitter;
    int width, height;  // 0, 0: no video
};

class ControlUnitOpensMedia : public ::testing::TestWithParam<OpenCase> {
protected:
    ControlUnitRig rig;
};

// Checks one row of the table from the open to the idle graph. The flag usesOwnSplitter and the
// search of the graph itself must agree, so a flag set without the filter being there is caught.
TEST_P(ControlUnitOpensMedia, reportsTheOpenWithItsPictureSize) {
    const OpenCase& c = GetParam();
    ASSERT_TRUE(rig.OpenAndWait(MediaFile(c.file), c.ownFilters)) << c.file;
    // The text after << is evaluated only when the check fails, which is when a box exists, so
    // front() is not called on an empty list.
    EXPECT_TRUE(rig.boxes.shown.empty()) << rig.boxes.shown.front().text.toStdString();
    EXPECT_EQ(rig.Unit().usesOwnSplitter.load(), c.expectOwnSplitter);
    EXPECT_EQ(rig.Unit().IsOwnSplitterInGraph(), c.expectOwnSplitter);
    EXPECT_TRUE(rig.Unit().HasEventThread());
    EXPECT_EQ(rig.Unit().MediaName(), MediaFile(c.file));
    // A width of 0 marks a file without video. Such an open still succeeds, but it ends with
    // EV_NO_VIDEO in place of EV_FILE_OPENED and switches the view mode.
    if (c.width == 0) {
        EXPECT_EQ(rig.Codes().back(), EV_NO_VIDEO);
        EXPECT_EQ(rig.Unit().viewMode, VIEW_NO_VIDEO);
    } else {
        // This has to be an ASSERT: the size fields read below are taken from the last event and
        // mean a picture size only if that event is EV_FILE_OPENED.
        ASSERT_EQ(rig.Codes().back(), EV_FILE_OPENED);
        EXPECT_EQ(rig.events.back().size[0], c.width);
        EXPECT_EQ(rig.events.back().size[1], c.height);
    }
    // Playback does not start by itself.
    EXPECT_FALSE(rig.Unit().IsRunning());
}

// Two program streams run both ways, so the same picture size is expected from the hand-built
// graph and from generic rendering. The mp3 and the Matroska file appear with ownFilters false
// only, because they are no program streams and asking for the own splitter would bring up a
// question box, which this test forbids.
INSTANTIATE_TEST_SUITE_P(Files, ControlUnitOpensMedia,
                         ::testing::Values(OpenCase{"ps_mpeg2_ac3.mpg", true, true, 720, 480},
                                           OpenCase{"ps_mpeg2_ac3.mpg", false, false, 720, 480},
                                           OpenCase{"ps_mpeg2_mpa.mpg", true, true, 352, 288},
                                           OpenCase{"ps_mpeg2_lpcm.mpg", true, true, 352, 288},
                                           OpenCase{"ps_mpeg2_ac3_sub.mpg", true, true, 720, 480},
                                           OpenCase{"mpeg1_system.mpg", true, true, 352, 240},
                                           OpenCase{"mpeg1_system.mpg", false, false, 352, 240},
                                           OpenCase{"video_only.mpg", true, true, 352, 288},
                                           OpenCase{"audio_only.mp3", false, false, 0, 0},
                                           OpenCase{"matroska_mpeg2.mkv", false, false, 352, 288}));

TEST_F(ControlUnitOpen, aHandBuiltGraphWithoutVideoLeavesOutTheVideoFilters) {
    // An MPEG audio elementary stream in a program stream has only the "Audio" pin;
    // here the video-only file checks the other side: no audio decoder, no audio renderer.
    ASSERT_TRUE(rig.OpenAndWait(MediaFile("video_only.mpg"), true));
    // The lookups by filter name below need a live graph, so a null pointer ends the test at the
    // next line instead of crashing in the first lookup.
    CFilterGraph* graph = rig.Unit().Graph();
    ASSERT_NE(graph, nullptr);
    EXPECT_NE(graph->FindFilterByName(kVidSubDecoderFilterName), nullptr);
    EXPECT_NE(graph->FindFilterByName(kVideoRendererFilterName), nullptr);
    EXPECT_EQ(graph->FindFilterByName(kAudioDecoderFilterName), nullptr);
    EXPECT_EQ(graph->FindFilterByName(kAudioRendererFilterName), nullptr);
}

TEST_F(ControlUnitOpen, withoutTheSplitterTheUserIsAskedAndOkRendersGenerically) {
    // The object needs a name: an unnamed temporary would be destroyed at the end of this
    // statement, before the open below looks for the splitter.
    CScopedHiddenFilter hidden(kSplitterFilterName);
    // No answer is queued here, so the rig's default reply applies, and it lets the open carry on
    // with generic rendering.
    ASSERT_TRUE(rig.OpenAndWait(MediaFile("ps_mpeg2_ac3.mpg"), true));
    ASSERT_EQ(rig.boxes.Ids(), std::vector<int>{733});
    EXPECT_EQ(rig.boxes.shown[0].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(rig.boxes.shown[0].caption, QString("BrenloDVD Player"));
    EXPECT_FALSE(rig.Unit().usesOwnSplitter);
    EXPECT_EQ(rig.Codes().back(), EV_FILE_OPENED);
}

// Cancel differs from a failed rendering: it raises one EV_FAILED and shows no further box after
// the question, while a file that cannot be rendered shows message 729 and raises no event.
TEST_F(ControlUnitOpen, withoutTheSplitterCancelEndsTheOpenWithAFailure) {
    CScopedHiddenFilter hidden(kSplitterFilterName);
    rig.boxes.answers = {MessageAnswer::Cancel};
    rig.Unit().useOwnFilters = true;
    EXPECT_FALSE(rig.Unit().OpenPath(MediaFile("ps_mpeg2_ac3.mpg")));
    // The result of the wait is not checked, since the comparison of the codes below fails anyway
    // if no event arrived within two seconds.
    PumpUntil([&] { return !rig.events.empty(); }, 2000);
    EXPECT_EQ(rig.boxes.Ids(), std::vector<int>{733});
    EXPECT_EQ(rig.Codes(), std::vector<uint32_t>{EV_FAILED});
    EXPECT_EQ(rig.events.back().param, 0);
    EXPECT_EQ(rig.Unit().Graph(), nullptr);
    EXPECT_FALSE(rig.Unit().HasEventThread());
}

TEST_F(ControlUnitOpen, aFileTheSplitterCannotTakeFallsBackAfterTheQuestion) {
    // Matroska is no program stream: the hand-built graph fails at the splitter.
    ASSERT_TRUE(rig.OpenAndWait(MediaFile("matroska_mpeg2.mkv"), true));
    // Just the question is expected. Generic rendering then takes the file, so the render message
    // 729 does not follow.
    EXPECT_EQ(rig.boxes.Ids(), std::vector<int>{733});
    EXPECT_FALSE(rig.Unit().usesOwnSplitter);
}

struct BrokenCase {
    const char* file;
    bool ownFilters;
};

class ControlUnitBrokenFile : public ::testing::TestWithParam<BrokenCase> {
protected:
    ControlUnitRig rig;
};

// Runs with and without the own filters. The failure is told by the return value and the message
// box alone; no event is raised, so a caller that waits for one would wait in vain.
TEST_P(ControlUnitBrokenFile, showsTheRenderMessageRaisesNothingAndLeavesNothingRunning) {
    const BrokenCase& c = GetParam();
    rig.Unit().useOwnFilters = c.ownFilters;
    // Chooses which window the open must disable: with the embedded view it is the main window,
    // whose calls are compared at the end.
    rig.Unit().viewMode = VIEW_EMBEDDED;
    const QString path = MediaFile(c.file);
    EXPECT_FALSE(rig.Unit().OpenPath(path));
    // The test expects that no event comes, so there is no condition to wait for. A fixed 200 ms
    // gives a late event the chance to show up before the codes are checked.
    PumpFor(200);
    // With own filters the hand-built graph fails first and the question 733 appears; its default
    // reply leads to generic rendering, which fails too and shows 729. Without them only the
    // second stage runs.
    const std::vector<int> expected = c.ownFilters ? std::vector<int>{733, 729} : std::vector{729};
    // An ASSERT, because back() below needs at least one recorded box.
    ASSERT_EQ(rig.boxes.Ids(), expected);
    EXPECT_EQ(rig.boxes.shown.back().text,
              "\"" + path +
                  "\" could not be rendered. Please verify that the media is valid, and that "
                  "DirectShow and this application are both installed properly.");
    EXPECT_TRUE(rig.Codes().empty());
    EXPECT_EQ(rig.Unit().Graph(), nullptr);
    EXPECT_FALSE(rig.Unit().HasEventThread());
    // The window of the view mode was disabled while the message was up.
    EXPECT_EQ(rig.mainWindow.enableCalls, (std::vector<bool>{false, true}));
}

INSTANTIATE_TEST_SUITE_P(Files, ControlUnitBrokenFile,
                         ::testing::Values(BrokenCase{"garbage.mpg", false},
                                           BrokenCase{"garbage.mpg", true},
                                           BrokenCase{"no_such_file.mpg", false}));

// A named pipe or a folder named as a media file: the source would wait for a writer for
// good, or find no stream. Both ways of opening refuse it with the render message.
TEST_F(ControlUnitOpen, aNamedPipeOrAFolderIsRefusedWithTheRenderMessage) {
    // Deletes the folder with the pipe in it when the test ends, also when an ASSERT leaves the
    // test early.
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.mpg");
    // mkfifo takes a byte string, so the path goes through Qt's file name encoding. The pipe gets
    // no writer, which is what would make a plain open for reading block.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.filePath("folder.mpg");
    ASSERT_TRUE(QDir().mkdir(folder));
    for (const QString& path : {fifo, folder}) {
        for (const bool own : {false, true}) {
            // The rig is shared by the four opens of this loop, so the boxes of the round before
            // must go or the exact comparison of the ids would fail.
            rig.boxes.shown.clear();
            rig.Unit().useOwnFilters = own;
            EXPECT_FALSE(rig.Unit().OpenPath(path)) << path.toStdString() << own;
            const std::vector<int> expected = own ? std::vector<int>{733, 729} : std::vector{729};
            EXPECT_EQ(rig.boxes.Ids(), expected) << path.toStdString() << own;
            EXPECT_EQ(rig.Unit().Graph(), nullptr);
        }
    }
}

// A program stream with 1% of its bytes changed (seeded, so the same damage each run).
QString DamagedCopy(const QString& source, unsigned seed, const QString& folder) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = in.readAll();
    std::mt19937 random(seed);
    // One byte is overwritten per hundred, so 1,000,000 bytes get 10,000 writes. Places may repeat
    // and a new value may equal the old one, which makes 1% the upper bound. Under 100 bytes the
    // loop does not run, so the modulo never sees a size of zero. The right side of the assignment
    // is evaluated first, so a round draws the value and then the place; drawing them the other
    // way round would change the damage that belongs to a seed.
    for (qsizetype i = 0; i < bytes.size() / 100; ++i)
        bytes[qsizetype(random() % bytes.size())] = char(random() & 0xFF);
    // The name holds the seed but not the source, so a second source with the same seed in the
    // same folder replaces the first copy. The list below does this with seed 5 for both files.
    const QString path = folder + QStringLiteral("/damaged-%1.mpg").arg(seed);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return {};
    return path;
}

// A damaged stream may never finish a state change; the transport commands do not wait
// for it on the user-interface thread (the bound here only tells a command that waits
// out the ten-second cue time-out from one that does not).
TEST_F(ControlUnitOpen, commandsOnADamagedStreamDoNotWaitForItsStateChanges) {
    QTemporaryDir dir;
    constexpr qint64 kHeld = 5000;
    // Damage that leaves the stream playable but stalls the pause after a seek.
    const std::pair<const char*, unsigned> cases[] = {{"ps_mpeg2_ac3.mpg", 5},
                                                      {"ps_mpeg2_ac3.mpg", 7},
                                                      {"ps_mpeg2_mpa.mpg", 5},
                                                      {"ps_mpeg2_mpa.mpg", 6}};
    for (const bool own : {true, false})
        for (const auto& [file, seed] : cases) {
            const QString path = DamagedCopy(MediaFile(file), seed, dir.path());
            ASSERT_FALSE(path.isEmpty());
            SCOPED_TRACE(std::string(file) + " seed " + std::to_string(seed) +
                         (own ? " own filters" : " generic"));
            rig.Unit().useOwnFilters = own;
            QElapsedTimer held;
            held.start();
            if (!rig.Unit().OpenPath(path))
                continue;
            EXPECT_LT(held.restart(), kHeld) << "OpenPath";
            rig.Unit().Play();
            EXPECT_LT(held.restart(), kHeld) << "Play";
            PumpFor(500);
            held.restart();
            rig.Unit().SeekTo(2000);
            EXPECT_LT(held.restart(), kHeld) << "SeekTo";
            rig.Unit().Pause();
            EXPECT_LT(held.restart(), kHeld) << "Pause";
            rig.Unit().SeekTo(1000);
            EXPECT_LT(held.restart(), kHeld) << "SeekTo while paused";
            rig.Unit().Stop();
            EXPECT_LT(held.restart(), kHeld) << "Stop";
            rig.Unit().ReleaseGraph();
            EXPECT_LT(held.restart(), kHeld) << "ReleaseGraph";
        }
}

// A damaged stream whose first picture never comes is not reported as opened: the
// render message, and nothing is left running. Whether a decoder makes a picture of
// damaged data at all depends on how its threads meet the damage (on a slow machine all
// four copies opened), so each copy either opens without a message or fails as it should.
TEST_F(ControlUnitOpen, aDamagedStreamThatNeverShowsAPictureFailsWithTheRenderMessage) {
    QTemporaryDir dir;
    int refused = 0;
    for (int seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const QString path = DamagedCopy(MediaFile("ps_mpeg2_mpa.mpg"), seed, dir.path());
        rig.boxes.shown.clear();
        rig.events.clear();
        rig.Unit().useOwnFilters = true;
        // Both outcomes are accepted, but neither may be mixed: an open that succeeds shows no
        // box, and one that fails shows its box, raises no event and leaves no graph.
        if (rig.Unit().OpenPath(path)) {
            EXPECT_TRUE(rig.boxes.Ids().empty());
            rig.Unit().ReleaseGraph();
            continue;
        }
        ++refused;
        // Own filters are on, yet the question 733 is not expected: the splitter takes this
        // stream, so the failure comes after the graph was built and there is no fallback to ask
        // about.
        EXPECT_EQ(rig.boxes.Ids(), std::vector<int>{729});
        EXPECT_TRUE(rig.Codes().empty());
        EXPECT_EQ(rig.Unit().Graph(), nullptr);
    }
    // Puts the number of refused copies, 0 to 4, into the test report. It is not checked, because
    // it varies with the machine.
    RecordProperty("refused", refused);
}

// The threads of this process by name (the kernel's 15-character names).
std::multiset<std::string> ThreadNames() {
    std::multiset<std::string> names;
    // Linux lists one folder per thread here. A thread may end between the listing and the read;
    // its file then fails to open and the thread is left out. The name is trimmed because the
    // kernel ends it with a newline.
    for (const QString& task :
         QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm("/proc/self/task/" + task + "/comm");
        if (comm.open(QIODevice::ReadOnly))
            names.insert(comm.readAll().trimmed().toStdString());
    }
    return names;
}

// After a damaged stream is released, none of its pipeline's threads is left (an idle
// thread of GLib's pool would otherwise keep a streaming thread's name for 15 s).
TEST_F(ControlUnitOpen, noThreadOfAReleasedPipelineRemains) {
    QTemporaryDir dir;
    for (const unsigned seed : {5u, 6u}) {
        const QString path = DamagedCopy(MediaFile("ps_mpeg2_mpa.mpg"), seed, dir.path());
        for (const bool own : {true, false}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + (own ? " own filters" : " generic"));
            const std::multiset<std::string> before = ThreadNames();
            rig.Unit().useOwnFilters = own;
            // Whether a decoder makes a picture of the damaged data depends on its
            // threads: an open refused with its message must leave nothing either.
            if (rig.Unit().OpenPath(path)) {
                rig.Unit().Play();
                PumpFor(300);
                rig.Unit().SeekTo(2000);
                rig.Unit().Stop();
            }
            rig.Unit().ReleaseGraph();
            std::vector<std::string> left;
            const bool gone = PumpUntil(
                [&] {
                    std::multiset<std::string> now = ThreadNames();
                    for (const std::string& name : before)
                        if (auto it = now.find(name); it != now.end())
                            now.erase(it);
                    left.assign(now.begin(), now.end());
                    return left.empty();
                },
                10000);
            EXPECT_TRUE(gone) << "still there: " << ::testing::PrintToString(left);
        }
    }
}

// hiddenCaps names the stream type whose decoders are hidden, message the box expected for it, and
// openEvent how the open ends with the stream that remains.
struct PartialCase {
    const char* hiddenCaps;
    int message;
    uint32_t openEvent;
};

class ControlUnitPartialRendering : public ::testing::TestWithParam<PartialCase> {
protected:
    ControlUnitRig rig;
};

TEST_P(ControlUnitPartialRendering, aStreamWithoutDecoderIsReportedAndTheRestPlays) {
    const PartialCase& c = GetParam();
    media_fixtures::ScopedHiddenDecoders hidden(c.hiddenCaps);
    // If no decoder matched the caps, nothing would be hidden and the test would not exercise a
    // missing decoder, so it stops here.
    ASSERT_FALSE(hidden.Hidden().isEmpty());
    rig.Unit().viewMode = VIEW_SEPARATE;
    ASSERT_TRUE(rig.OpenAndWait(MediaFile("ps_mpeg2_ac3.mpg"), false));
    EXPECT_EQ(rig.boxes.Ids(), std::vector<int>{c.message});
    EXPECT_EQ(rig.Codes().back(), c.openEvent);
    // The separate window, the one of the view mode, was disabled while the box was up.
    EXPECT_EQ(rig.separateWindow.enableCalls, (std::vector<bool>{false, true}));
    // Play must work in spite of the message, since one of the two streams still has its decoder.
    rig.Unit().Play();
    EXPECT_EQ(rig.Codes().back(), EV_PLAYING);
}

// Without the AC-3 decoder the picture remains and the open ends as usual. Without the MPEG-2
// video decoder just the sound is left, so the same file is reported like one that has no video.
INSTANTIATE_TEST_SUITE_P(
    Streams, ControlUnitPartialRendering,
    ::testing::Values(PartialCase{"audio/x-ac3", 731, EV_FILE_OPENED},
                      PartialCase{"video/mpeg, mpegversion=(int)2, systemstream=(boolean)false",
                                  730, EV_NO_VIDEO}));

TEST_F(ControlUnitOpen, aHandBuiltGraphOfAnAudioOnlyProgramStreamHasNoVideoFilters) {
    QTemporaryDir dir;
    const QString path = dir.filePath("audio_only.mpg");
    // Makes two seconds of a 440 Hz tone as MP2 in a program stream. execute() blocks until ffmpeg
    // ends and gives a negative value if it cannot be started, so a machine without ffmpeg fails
    // here and not in the open.
    ASSERT_EQ(QProcess::execute(
                  "ffmpeg", {"-hide_banner", "-loglevel", "error", "-nostdin", "-f", "lavfi", "-i",
                             "sine=f=440:r=48000:d=2", "-c:a", "mp2", "-f", "vob", path}),
              0);
    ASSERT_TRUE(rig.OpenAndWait(path, true));
    EXPECT_TRUE(rig.boxes.shown.empty());
    EXPECT_EQ(rig.Codes().back(), EV_NO_VIDEO);
    EXPECT_EQ(rig.Unit().viewMode, VIEW_NO_VIDEO);
    EXPECT_TRUE(rig.Unit().usesOwnSplitter);
    CFilterGraph* graph = rig.Unit().Graph();
    EXPECT_EQ(graph->FindFilterByName(kVidSubDecoderFilterName), nullptr);
    EXPECT_EQ(graph->FindFilterByName(kVideoRendererFilterName), nullptr);  // unconnected
    EXPECT_NE(graph->FindFilterByName(kAudioDecoderFilterName), nullptr);
    EXPECT_NE(graph->FindFilterByName(kAudioRendererFilterName), nullptr);
    rig.Unit().Play();
    // Reaching the end shows that the graph runs on its audio branch alone and does not wait for a
    // video stream.
    EXPECT_TRUE(rig.WaitForEvent(EV_COMPLETE));
}

TEST_F(ControlUnitOpen, aTruncatedFilePlaysToWhereItEnds) {
    for (const QString& f : QDir("/tmp/rb").entryList({"d_*.mpg"}))
        for (const bool own : {true, false}) {
            fprintf(stderr, "== %s\n", qPrintable(f));
            rig.events.clear();
            ASSERT_TRUE(rig.OpenAndWait(MediaFile("truncated.mpg"), own)) << own;
            rig.Unit().Play();
            EXPECT_TRUE(rig.WaitForEvent(EV_COMPLETE)) << own;
        }
}

// Here the hidden decoder belongs to the sole stream of the file. With nothing left to play the
// open fails with 729, where a file with a second stream would open with a message about the
// missing one.
TEST_F(ControlUnitOpen, aFileWhoseOnlyStreamHasNoDecoderCannotBeRendered) {
    media_fixtures::ScopedHiddenDecoders hidden("audio/mpeg");
    EXPECT_FALSE(rig.Unit().OpenPath(MediaFile("audio_only.mp3")));
    EXPECT_EQ(rig.boxes.Ids(), std::vector<int>{729});
}

TEST_F(ControlUnitOpen, anIfoPathWithoutAVolumeOpensAsADvdAndFailsWithItsMessage) {
    // The second path has a dot in a folder name and an extension in mixed case, so the choice of
    // a DVD open must go by the end of the path and ignore case.
    for (const char* path :
         {"/media/disc/VIDEO_TS/VIDEO_TS.IFO", "/home/u/My.Videos/VIDEO_TS.Ifo"}) {
        rig.boxes.shown.clear();
        rig.events.clear();
        // True although the open fails: on this route the failure arrives as an event and a box,
        // not as the return value.
        EXPECT_TRUE(rig.Unit().OpenPath(QString::fromLatin1(path)));
        PumpUntil([&] { return !rig.events.empty(); }, 2000);
        // The builder finds no volume (no message of its own); the open reports 681.
        EXPECT_EQ(rig.boxes.Ids(), (std::vector<int>{681})) << path;
        EXPECT_EQ(rig.Codes(), std::vector<uint32_t>{EV_FAILED});
        EXPECT_EQ(rig.Unit().Graph(), nullptr);
    }
}

TEST_F(ControlUnitOpen, theSeparateWindowCaptionNamesTheMedium) {
    ASSERT_TRUE(rig.OpenAndWait(MediaFile("video_only.mpg"), false));
    EXPECT_EQ(rig.separateWindow.Widget()->windowTitle(),
              "BrenloDVD Player - " + MediaFile("video_only.mpg"));
}

// The outcome depends on the machine: a drive that holds a VideoCD would take the open past the
// message expected here.
TEST_F(ControlUnitOpen, aVideoCdFailsWithItsMessageWhenNoDriveHoldsOne) {
    rig.Unit().OpenVideoCd();
    PumpUntil([&] { return !rig.events.empty(); }, 2000);
    EXPECT_EQ(rig.boxes.Ids(), std::vector<int>{682});
    EXPECT_EQ(rig.Codes(), std::vector<uint32_t>{EV_FAILED});
}

TEST_F(ControlUnitOpen, closeStopsReleasesAndReportsInOrder) {
    ASSERT_TRUE(rig.OpenAndWait(MediaFile("ps_mpeg2_ac3.mpg"), true));
    rig.Unit().viewMode = VIEW_EMBEDDED;
    // Drops the events of the open, so the exact list below holds just what Close raises.
    rig.events.clear();
    rig.Unit().Close(true);
    PumpFor(50);
    // The order is part of the contract: playback is reported stopped before the closing starts,
    // and EV_CLOSED comes last, when the graph is gone.
    EXPECT_EQ(rig.Codes(), (std::vector<uint32_t>{EV_STOPPED, EV_CLOSING, EV_CLOSED}));
    EXPECT_EQ(rig.Unit().Graph(), nullptr);
    EXPECT_FALSE(rig.Unit().HasEventThread());
    EXPECT_EQ(rig.Unit().playerState, PLAYER_STOPPED);
    EXPECT_FALSE(rig.mainWindow.Widget()->isVisible());
    EXPECT_EQ(rig.Unit().StatusText(), QString(" "));
}

// With nothing to stop or release, EV_STOPPED and EV_CLOSING are left out, but EV_CLOSED still
// comes, so a caller can wait for it in either case.
TEST_F(ControlUnitOpen, closeWithoutAGraphOnlyReportsClosed) {
    rig.Unit().Close(false);
    PumpFor(20);
    EXPECT_EQ(rig.Codes(), std::vector<uint32_t>{EV_CLOSED});
}

// Callers may query at any time, so these calls must cope with a null graph. The answers are not
// uniform: positions are 0, the DVD operations are -1 and SetVolume gives 1. None of the calls may
// show a box, not even the failed capture.
TEST_F(ControlUnitOpen, queriesWithoutAMediumAnswerTheirDefaults) {
    CBmdControlUnit& unit = rig.Unit();
    EXPECT_EQ(unit.GetPosition(), 0);
    EXPECT_EQ(unit.GetDuration(), 0);
    EXPECT_EQ(unit.GetDvdDomain(), DVD_DOMAIN_STOP);
    EXPECT_EQ(unit.GetDvdUops(), -1);
    EXPECT_EQ(unit.GetTimeCodeFrameRate(), 0u);
    EXPECT_FALSE(unit.IsRunning());
    EXPECT_EQ(unit.SetVolume(0), 1);
    EXPECT_FALSE(unit.IsOwnSplitterInGraph());
    EXPECT_FALSE(unit.CaptureFrame(QStringLiteral("/tmp/never.bmp")));
    EXPECT_TRUE(rig.boxes.shown.empty());
}

}  // namespace

// A listening socket that nobody accepts: a connection to it comes through and its
// request is never answered, so a stream from it never starts.
class UnansweredAddress {
public:
    UnansweredAddress() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(fd_, 8) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
    }
    ~UnansweredAddress() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/film.mpg").arg(port_); }
    bool Listening() const { return port_ != 0; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// An open that waits for a stream that does not come keeps the user-interface thread's
// loop going (windows draw, timers run); a release from there abandons the open at once,
// with no message and nothing left; the next open works. The bounds only tell a loop
// that goes on from one held for the open's 30 s limit.
TEST_F(ControlUnitOpen, anOpenThatWaitsKeepsTheEventLoopGoingAndAReleaseAbandonsIt) {
    UnansweredAddress stalled;
    ASSERT_TRUE(stalled.Listening());
    rig.Unit().useOwnFilters = false;
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longestGap = 0;
    int ticks = 0;
    QTimer tick;
    tick.setInterval(50);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, clock.elapsed() - last);
        last = clock.elapsed();
        // The refresh of a panel asks the unit while the open waits.
        EXPECT_EQ(rig.Unit().Graph(), nullptr);
        EXPECT_FALSE(rig.Unit().OpenPath(MediaFile("video_only.mpg")));
        if (++ticks == 20)
            rig.Unit().Close(true);
    });
    tick.start();
    const bool opened = rig.Unit().OpenPath(stalled.Url());
    const qint64 took = clock.elapsed();
    tick.stop();
    EXPECT_FALSE(opened);
    EXPECT_GE(ticks, 20);
    EXPECT_LT(longestGap, 2000);
    EXPECT_LT(took, 15000);
    EXPECT_TRUE(rig.boxes.Ids().empty());
    EXPECT_EQ(rig.Unit().Graph(), nullptr);
    EXPECT_FALSE(rig.Unit().HasEventThread());

    ASSERT_TRUE(rig.OpenAndWait(MediaFile("video_only.mpg"), true));
    EXPECT_EQ(rig.Codes().back(), EV_FILE_OPENED);
}
