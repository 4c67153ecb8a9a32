// The DVD graph builder on the graph layer: rendering volumes into a graph whose media
// control, event queue, video window and sound work for DVD playback, and failures of
// bad volumes.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/platform/optical_drives.h"
#include "playback/dvd/dvd_graph_builder.h"
#include "playback/dvd/dvd_time.h"
#include "tests/playback/dvd/dvd_harness.h"

namespace {

using namespace std::chrono_literals;

// What Render obtained. `builder` is the one owning handle; the raw pointers are not released by
// the tests and must not be used once it is reset. A pointer stays null when its interface could
// not be had.
struct Built {
    std::unique_ptr<IDvdGraphBuilder> builder;
    CFilterGraph* graph = nullptr;
    IDvdControl* control = nullptr;
    IDvdInfo* info = nullptr;
    dvd::RenderStatus status;
    HRESULT result = E_FAIL;
};

// Goes through all steps even when rendering failed and leaves the judgement to the caller,
// because the tests of bad volumes need the status and the missing interfaces. `drives` matters
// when the path is empty and a disc has to be searched for.
Built Render(const QString& path, std::shared_ptr<IOpticalDrives> drives = nullptr) {
    Built b;
    b.builder = CreateDvdGraphBuilder(std::move(drives));
    b.result = b.builder->RenderDvdVideoVolume(path, dvd::kRenderPreferSoftwareDecoders, &b.status);
    b.builder->GetFiltergraph(&b.graph);
    void* out = nullptr;
    // `out` is shared by both requests, so it is read only after a success.
    if (SUCCEEDED(b.builder->GetDvdInterface(DvdInterfaceId::kDvdControl, &out)))
        b.control = static_cast<IDvdControl*>(out);
    if (SUCCEEDED(b.builder->GetDvdInterface(DvdInterfaceId::kDvdInfo, &out)))
        b.info = static_cast<IDvdInfo*>(out);
    return b;
}

QString Fixture(const char* name) {
    return QString::fromStdString(dvdtest::FixturePath(name));
}

// Takes events from the graph's queue until one with the code (and first parameter,
// when given) arrives.
bool WaitForGraphEvent(CFilterGraph* graph, std::int32_t code,
                       std::optional<std::intptr_t> p1 = std::nullopt,
                       std::chrono::milliseconds timeout = 20s) {
    // The time is looked at between calls and GetEvent waits up to 100 ms, so the end can come
    // that much later than `timeout`.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        std::int32_t c = 0;
        std::intptr_t a = 0, b = 0;
        // Events that do not match are taken and dropped. Consecutive waits must therefore follow
        // the order in which the events come: waiting for a later one first loses the earlier one.
        if (graph->MediaEvent()->GetEvent(&c, &a, &b, 100) == S_OK) {
            // Each event taken has to have its parameters freed, matching or not. The comparison
            // below uses just the numbers in `c` and `a`.
            graph->MediaEvent()->FreeEventParams(c, a, b);
            if (std::getenv("BMD_DVD_TRACE"))
                std::fprintf(stderr, "graph event 0x%x %ld\n", c, static_cast<long>(a));
            if (c == code && (!p1 || a == *p1))
                return true;
        }
    }
    return false;
}

TEST(DvdGraphBuilder, rendersAVolumeIntoAGraphThatPlaysItsMenuAndTitles) {
    // The path names the information file inside VIDEO_TS; other tests pass the folder above it.
    Built b = Render(Fixture("main/DISC/VIDEO_TS/VIDEO_TS.IFO"));
    ASSERT_TRUE(SUCCEEDED(b.result)) << std::hex << b.result;
    ASSERT_NE(b.graph, nullptr);
    ASSERT_NE(b.control, nullptr);
    ASSERT_NE(b.info, nullptr);
    EXPECT_EQ(b.status.volumeInvalid, 0);
    EXPECT_EQ(b.status.volumeNotFound, 0);
    // Three streams, and all of them have to be rendered for the checks below to make sense.
    EXPECT_EQ(b.status.streams, 3);
    EXPECT_EQ(b.status.failedStreams, 0) << "flags " << b.status.failedStreamsFlags;
    // The caption decoder is in the graph even when the disc has no captions, which the
    // status tells.
    void* line21 = nullptr;
    EXPECT_EQ(b.builder->GetDvdInterface(DvdInterfaceId::kLine21Decoder, &line21), S_OK);
    EXPECT_NE(line21, nullptr);
    EXPECT_EQ(b.status.noClosedCaptionInput, 1);
    EXPECT_EQ(b.status.noClosedCaptionOutput, 0);
    void* none = nullptr;
    EXPECT_EQ(b.builder->GetDvdInterface(DvdInterfaceId::kMixerPinConfig, &none), E_NOINTERFACE);
    ASSERT_NE(b.graph->VideoWindow(), nullptr);
    ASSERT_NE(b.graph->BasicVideo(), nullptr);
    ASSERT_NE(b.graph->BasicAudio(), nullptr);

    std::uint32_t domain = 0;
    // The information interface must already answer before Run, when no disc program has started.
    EXPECT_EQ(b.info->GetCurrentDomain(&domain), 0);
    EXPECT_EQ(domain, dvd::kDomainStop) << "nothing plays before the graph runs";
    b.graph->VideoWindow()->SetWindowPosition(0, 0, 720, 540);
    b.graph->VideoWindow()->put_Visible(true);
    ASSERT_TRUE(SUCCEEDED(b.graph->MediaControl()->Run()));
    // The menu's domain is awaited before its still, as they are queued in that order. Once the
    // still is on, the menu's buttons can be counted.
    EXPECT_TRUE(WaitForGraphEvent(b.graph, dvd::kEcDvdDomainChange, dvd::kDomainVideoManagerMenu));
    EXPECT_TRUE(WaitForGraphEvent(b.graph, dvd::kEcDvdStillOn));
    std::uint32_t available = 0, current = 0;
    EXPECT_EQ(b.info->GetCurrentButton(&available, &current), 0);
    EXPECT_EQ(available, 3u);
    std::int32_t width = 0, height = 0;
    // This is the size of the picture on the disc, 720 x 480, and not that of the window, which
    // was set to 720 x 540.
    EXPECT_EQ(b.graph->BasicVideo()->GetVideoSize(&width, &height), S_OK);
    EXPECT_EQ(width, 720);
    EXPECT_EQ(height, 480);

    // Optional, for looking at the result by eye: with the variable set, the screen area the
    // window covers is saved after a second for the picture to settle.
    if (const char* dump = std::getenv("BMD_DVD_SCREENSHOT")) {
        std::this_thread::sleep_for(1s);
        const std::string command = "import -window root -crop 720x540+0+0 " + std::string(dump);
        EXPECT_EQ(std::system(command.c_str()), 0);
    }

    // The player also moves the graph's position and rate on a DVD (after a time search,
    // for slow motion); the navigator's pipeline goes on as before.
    b.graph->MediaPosition()->put_CurrentPosition(1.0);
    b.graph->MediaPosition()->put_Rate(0.5);
    b.graph->MediaPosition()->put_Rate(1.0);
    // Down and then up again; both must be accepted, which shows the navigator still takes
    // commands after the position and rate changes.
    EXPECT_EQ(b.control->LowerButtonSelect(), 0);
    EXPECT_EQ(b.control->UpperButtonSelect(), 0);

    // The renderer fills its window; in a 1440 x 540 window a click at (600, 281) is the
    // picture's (300, 250): the second button.
    b.graph->VideoWindow()->SetWindowPosition(0, 0, 1440, 540);
    // The window is twice as wide as the picture and 540/480 = 1.125 times as high. So (100, 281)
    // is the picture's (50, 250): the right height for a button, but too far left.
    EXPECT_EQ(b.control->MouseSelect({100, 281}), static_cast<int>(dvdresult::kNoButton))
        << "left of the buttons";
    // A click selects and starts in one call; the title change to 2 proves which button was hit.
    EXPECT_EQ(b.control->MouseActivate({600, 281}), 0);
    EXPECT_TRUE(WaitForGraphEvent(b.graph, dvd::kEcDvdTitleChange, 2));
    if (const char* dump = std::getenv("BMD_DVD_SCREENSHOT_TITLE")) {
        b.graph->VideoWindow()->SetWindowPosition(0, 0, 960, 540);
        std::this_thread::sleep_for(1500ms);
        const std::string command = "import -window root -crop 960x540+0+0 " + std::string(dump);
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
    EXPECT_TRUE(WaitForGraphEvent(b.graph, dvd::kEcDvdDomainChange, dvd::kDomainVideoManagerMenu))
        << "title 2 ends in the menu";

    ASSERT_TRUE(SUCCEEDED(b.graph->MediaControl()->Stop()));
    // Stopping reports the stop domain as an event too. It is taken here, before the second Run,
    // so that the next wait starts from the new playback.
    EXPECT_TRUE(WaitForGraphEvent(b.graph, dvd::kEcDvdDomainChange, dvd::kDomainStop, 5s));
    ASSERT_TRUE(SUCCEEDED(b.graph->MediaControl()->Run()));
    EXPECT_TRUE(WaitForGraphEvent(b.graph, dvd::kEcDvdDomainChange, dvd::kDomainFirstPlay))
        << "after a stop the disc starts again with first play";
}

// Rendering returns a success code for a bad volume as well; the reason is in the status. Each row
// expects one of the two flags: a missing volume is "not found", one that is there with a damaged
// information file is "invalid".
TEST(DvdGraphBuilder, badVolumesFailCleanly) {
    struct Row {
        const char* path;
        bool invalid;
        bool notFound;
    };
    for (const Row& row : {Row{"empty", false, true}, Row{"no-such-folder", false, true},
                           Row{"bad-ifo/DISC", true, false}}) {
        SCOPED_TRACE(row.path);
        Built b = Render(Fixture(row.path));
        EXPECT_TRUE(SUCCEEDED(b.result));
        EXPECT_EQ(b.status.volumeInvalid != 0, row.invalid);
        EXPECT_EQ(b.status.volumeNotFound != 0, row.notFound);
        // Without a usable volume the builder hands out no control interface, so callers have to
        // test for null.
        EXPECT_EQ(b.control, nullptr);
    }
}

TEST(DvdGraphBuilder, withoutAPathTheFirstOpticalDriveHoldingVideoTsIsPlayed) {
    // Two mounted drives in mountinfo form. /dev/sr0 comes first and its mount point is no DVD
    // volume, so the search has to pass over it and go on to /dev/sr1, mounted at the fixture.
    const QString mountinfo =
        "36 25 11:0 / /media/cdrom0 ro,relatime - iso9660 /dev/sr0 ro\n"
        "37 25 11:1 / " +
        Fixture("main/DISC") + " ro,relatime - udf /dev/sr1 ro\n";
    auto drives =
        std::make_shared<CFixedOpticalDrives>(QStringList{"/dev/sr0", "/dev/sr1"}, mountinfo);
    Built b = Render(QString(), drives);
    ASSERT_NE(b.info, nullptr) << "status not found " << b.status.volumeNotFound;
    std::string root;
    EXPECT_EQ(b.info->GetRoot(&root), 0);
    EXPECT_EQ(QString::fromStdString(root), Fixture("main/DISC"));

    // A drive without any mount line: there is a device but no root to look in, which counts as
    // "not found".
    auto none = std::make_shared<CFixedOpticalDrives>(QStringList{"/dev/sr0"}, QString());
    Built nothing = Render(QString(), none);
    EXPECT_EQ(nothing.status.volumeNotFound, 1);
}

// Goes from the manager menu through a title set menu into a title, then tears the graph down at
// once, when the change of menu and title has only just happened.
TEST(DvdGraphBuilder, stoppingAndDestroyingRightAfterATitleFromATitleSetMenuReturns) {
    Built b = Render(Fixture("palmenu/DISC"));
    ASSERT_TRUE(SUCCEEDED(b.result)) << std::hex << b.result;
    ASSERT_TRUE(SUCCEEDED(b.graph->MediaControl()->Run()));
    ASSERT_TRUE(WaitForGraphEvent(b.graph, dvd::kEcDvdDomainChange, dvd::kDomainVideoManagerMenu));
    // The button event is awaited before the press, so that the command meets a menu that already
    // has its buttons. The same is done for button 2 below.
    ASSERT_TRUE(WaitForGraphEvent(b.graph, dvd::kEcDvdButtonChange, 4));
    ASSERT_EQ(b.control->ButtonSelectAndActivate(4), 0);
    ASSERT_TRUE(WaitForGraphEvent(b.graph, dvd::kEcDvdDomainChange, dvd::kDomainVideoTitleSetMenu));
    ASSERT_TRUE(WaitForGraphEvent(b.graph, dvd::kEcDvdButtonChange, 2));
    ASSERT_EQ(b.control->ButtonSelectAndActivate(2), 0);
    ASSERT_TRUE(WaitForGraphEvent(b.graph, dvd::kEcDvdChapterStart, 2));
    std::atomic<bool> done{false};
    // A call that hangs does not return, so no assertion after it could fail. This thread aborts
    // the whole process after 30 seconds instead, which turns a hang into a visible failure.
    std::thread watchdog([&] {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (!done && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        if (!done) {
            std::fprintf(stderr, "stopping and destroying the DVD graph hangs\n");
            std::abort();
        }
    });
    b.graph->MediaControl()->Stop();
    // Destroys the graph; from here on b.graph, b.control and b.info dangle.
    b.builder.reset();
    // Set after both the stop and the destruction, so the watchdog covers the two together.
    done = true;
    // The thread refers to `done` by reference, and destroying a std::thread that was not joined
    // ends the process.
    watchdog.join();
}

}  // namespace

namespace {

// Takes events from the graph's queue for `span`; whether one with the code came.
bool GraphEventWithin(CFilterGraph* graph, std::int32_t code, std::chrono::milliseconds span) {
    const auto until = std::chrono::steady_clock::now() + span;
    bool seen = false;
    while (std::chrono::steady_clock::now() < until) {
        std::int32_t c = 0;
        std::intptr_t a = 0, b = 0;
        if (graph->MediaEvent()->GetEvent(&c, &a, &b, 50) == S_OK) {
            graph->MediaEvent()->FreeEventParams(c, a, b);
            seen = seen || c == code;
        }
    }
    return seen;
}

}  // namespace

// A button pressed as soon as the menu has it, while the graph is still on its way to
// running (its sinks change state one after the other), starts its title: the title's
// time runs, and no abort comes.
TEST(DvdGraphBuilder, aButtonPressedTheMomentTheMenuAppearsStartsItsTitle) {
    Built b = Render(Fixture("ntscmenu/DISC"));
    ASSERT_TRUE(SUCCEEDED(b.result)) << std::hex << b.result;
    b.graph->VideoWindow()->SetWindowPosition(0, 0, 360, 240);
    b.graph->VideoWindow()->put_Visible(true);
    ASSERT_TRUE(SUCCEEDED(b.graph->MediaControl()->Run()));
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    std::uint32_t available = 0, current = 0;
    // The button count is polled every millisecond instead of waiting for an event, to press at
    // the earliest possible moment. A failed query means there is no menu yet.
    while (std::chrono::steady_clock::now() < deadline &&
           (b.info->GetCurrentButton(&available, &current) != 0 || available != 3))
        std::this_thread::sleep_for(1ms);
    // The loop also ends at the deadline; this tells the two cases apart.
    ASSERT_EQ(available, 3u);
    ASSERT_EQ(b.control->ButtonSelectAndActivate(3), 0);
    ASSERT_TRUE(WaitForGraphEvent(b.graph, dvd::kEcDvdTitleChange, 2));
    // The title's time as shown (right at the change it is where the reader stands).
    dvd::PlaybackLocation start{}, later{};
    // Half a second passes here, which takes the first reading away from the title change itself.
    EXPECT_FALSE(GraphEventWithin(b.graph, EC_ERRORABORT, 500ms));
    ASSERT_EQ(b.info->GetCurrentLocation(&start), 0);
    EXPECT_FALSE(GraphEventWithin(b.graph, EC_ERRORABORT, 1000ms));
    ASSERT_EQ(b.info->GetCurrentLocation(&later), 0);
    // A second of playing lies between the two readings. Equal times would mean a title that was
    // entered but stands still, so the comparison is strict.
    EXPECT_GT(dvd::TicksFromTimeCode(later.timeCode), dvd::TicksFromTimeCode(start.timeCode))
        << "the title plays";
    b.graph->MediaControl()->Stop();
}
