// What is on screen in the video windows: the renderer's picture drawn inside the window
// of the view mode, moving with the binding, the first frame kept after Stop, the target
// frame after a seek and the captured picture. These look at the display itself, so they
// run alone (no other test's windows may cover theirs).

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include "playback/control_unit/control_unit.h"
#include "playback/graph/filter_graph.h"
#include "tests/playback/control_unit/cu_test_support.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/test_environment.h"

using namespace cu_test;

namespace {

class ControlUnitWindows : public ::testing::Test {
protected:
    void SetUp() override {
        test_env::ClearSettings();
        rig.mainFrame.move(0, 0);
        rig.separateWindow.Widget()->move(800, 0);
    }
    NativeWindow Owner() {
        NativeWindow owner = 0;
        rig.Unit().Graph()->VideoWindow()->get_Owner(&owner);
        return owner;
    }
    // The frame the window shows, read from the display.
    int InWindow(TestVideoWindow& window, int nativeHeight) {
        return FrameNumberOf(window.Grab(), nativeHeight);
    }
    ControlUnitRig rig;
};

TEST_F(ControlUnitWindows, thePictureIsDrawnInTheWindowOfTheViewModeAndFollowsTheBinding) {
    ASSERT_TRUE(rig.OpenAndWait(MediaFile("video_only.mpg"), true));
    CBmdControlUnit& unit = rig.Unit();
    unit.SetViewMode(VIEW_EMBEDDED, 1);
    EXPECT_EQ(unit.viewMode, VIEW_EMBEDDED);
    EXPECT_EQ(Owner(), rig.mainWindow.NativeWindowId());
    EXPECT_EQ(rig.mainWindow.nativeRect, (VideoRect{0, 0, 352, 288}));
    EXPECT_EQ(rig.separateWindow.nativeRect, (VideoRect{0, 0, 352, 288}));
    ASSERT_FALSE(rig.mainWindow.commands.empty());
    const WindowCommandCall show = rig.mainWindow.commands.back();
    EXPECT_EQ(show.command, WINDOW_CMD_SHOW_FOR_PLAYBACK);
    EXPECT_EQ(show.a, VIEW_EMBEDDED);
    EXPECT_EQ(show.b, 1);
    EXPECT_TRUE(rig.separateWindow.commands.empty());

    unit.SetVideoWindowPosition({0, 0, 720, 480});  // the picture fills the window
    unit.Pause();
    unit.SeekTo(1000);
    ASSERT_TRUE(PumpUntil([&] { return InWindow(rig.mainWindow, 288) == 25; }))
        << "frame " << InWindow(rig.mainWindow, 288) << " in the main window";

    // To the separate window: the renderer follows and draws there.
    rig.separateWindow.Widget()->show();
    unit.viewMode = VIEW_SEPARATE;
    unit.SwitchVideoWindow(false);
    EXPECT_EQ(Owner(), rig.separateWindow.NativeWindowId());
    EXPECT_FALSE(rig.mainWindow.Widget()->isVisible());
    EXPECT_TRUE(rig.separateWindow.Widget()->isVisible());
    ASSERT_FALSE(rig.separateWindow.commands.empty());
    EXPECT_EQ(rig.separateWindow.commands.back().command, WINDOW_CMD_RESTORE_STATE);
    unit.SeekTo(2000);
    ASSERT_TRUE(PumpUntil([&] { return InWindow(rig.separateWindow, 288) == 50; }))
        << "frame " << InWindow(rig.separateWindow, 288) << " in the separate window";

    // Back to the main window.
    unit.viewMode = VIEW_EMBEDDED;
    unit.SwitchVideoWindow(true);
    EXPECT_EQ(Owner(), rig.mainWindow.NativeWindowId());
    EXPECT_FALSE(rig.separateWindow.Widget()->isVisible());
    unit.SeekTo(500);
    ASSERT_TRUE(PumpUntil([&] { return InWindow(rig.mainWindow, 288) == 12; }))
        << "frame " << InWindow(rig.mainWindow, 288) << " in the main window";
}

class ControlUnitWindowsBothGraphs : public ControlUnitWindows,
                                     public ::testing::WithParamInterface<bool> {};

TEST_P(ControlUnitWindowsBothGraphs, stopKeepsTheFirstFrameAndASeekShowsItsTarget) {
    ASSERT_TRUE(rig.OpenAndWait(MediaFile("ps_mpeg2_ac3.mpg"), GetParam()));
    rig.Bind();
    CBmdControlUnit& unit = rig.Unit();
    unit.Play();
    ASSERT_TRUE(PumpUntil([&] { return InWindow(rig.mainWindow, 480) >= 25; }));
    unit.Stop();
    ASSERT_TRUE(PumpUntil([&] { return InWindow(rig.mainWindow, 480) == 0; }))
        << "frame " << InWindow(rig.mainWindow, 480) << " after Stop";
    unit.Pause();
    for (const int64_t ms : {3240, 1280}) {
        unit.SeekTo(ms);
        const int expected = int(ms * 25 / 1000);
        ASSERT_TRUE(PumpUntil([&] { return InWindow(rig.mainWindow, 480) == expected; }))
            << "frame " << InWindow(rig.mainWindow, 480) << ", " << expected << " wanted";
    }
    // The captured picture is the one in the window.
    QTemporaryDir dir;
    const QString path = dir.filePath("shown.bmp");
    ASSERT_TRUE(unit.CaptureFrame(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_GT(bytes.size(), 14);
    EXPECT_EQ(
        media_fixtures::FrameNumberInDib(reinterpret_cast<const uint8_t*>(bytes.constData()) + 14,
                                         size_t(bytes.size() - 14)),
        InWindow(rig.mainWindow, 480));
}

INSTANTIATE_TEST_SUITE_P(Graphs, ControlUnitWindowsBothGraphs, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "HandBuilt" : "Generic"; });

}  // namespace
