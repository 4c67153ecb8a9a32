// Video output binding with two real native video windows: the renderer's window moves
// between them, the video windows' requests reach the control unit, and the picture is
// drawn in the window of the view mode.

#include <gtest/gtest.h>

#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "playback/control_unit/control_unit.h"
#include "playback/graph/filter_graph.h"
#include "tests/playback/control_unit/cu_test_support.h"
#include "tests/support/test_environment.h"

using namespace cu_test;

namespace {

// Exercises how the control unit spreads its work over two video windows according to the view
// mode, and how it answers requests coming back from them. Before each test the fixture clears the
// settings and opens a medium with video, so a graph is there from the first line. Tests then call
// the unit and read the effect from three places: the widgets' visibility, the commands recorded
// by the test windows, and the codes collected in the rig's events. These records only grow, so a
// test clears them before checking a step by index or count.
class ControlUnitVideo : public ::testing::Test {
protected:
    void SetUp() override {
        test_env::ClearSettings();
        ASSERT_TRUE(rig.OpenAndWait(MediaFile("ps_mpeg2_mpa.mpg"), true));
    }
    NativeWindow Owner() {
        NativeWindow owner = 0;
        rig.Unit().Graph()->VideoWindow()->get_Owner(&owner);
        return owner;
    }
    ControlUnitRig rig;
};

TEST_F(ControlUnitVideo, showVideoTouchesTheWindowsOfTheViewMode) {
    CBmdControlUnit& unit = rig.Unit();
    struct Case {
        int32_t viewMode;
        bool mainChanges, separateChanges;
    };
    // The two single-window modes hide just their own window; with no video or no mode set,
    // neither window is singled out and both are hidden.
    for (const Case& c : {Case{VIEW_EMBEDDED, true, false}, Case{VIEW_SEPARATE, false, true},
                          Case{VIEW_NO_VIDEO, true, true}, Case{VIEW_NOT_SET, true, true}}) {
        // The previous pass hid at least one window, so both are shown again; otherwise a leftover
        // hidden window would count as a change.
        rig.mainWindow.Widget()->show();
        rig.separateWindow.Widget()->show();
        unit.viewMode = c.viewMode;
        unit.ShowVideo(false);
        EXPECT_EQ(!rig.mainWindow.Widget()->isVisible(), c.mainChanges) << c.viewMode;
        EXPECT_EQ(!rig.separateWindow.Widget()->isVisible(), c.separateChanges) << c.viewMode;
    }
}

TEST_F(ControlUnitVideo, windowCommandsGoToTheWindowOfTheViewMode) {
    CBmdControlUnit& unit = rig.Unit();
    unit.viewMode = VIEW_SEPARATE;
    unit.SendViewCommand(WINDOW_CMD_ZOOM_200);
    unit.SendViewCommand(3);  // not a view command
    unit.viewMode = VIEW_EMBEDDED;
    unit.SendWindowCommand(WINDOW_CMD_RAISE, 0, 0);
    // A size of one proves that command 3 was dropped, and guards the index in the next line.
    ASSERT_EQ(rig.separateWindow.commands.size(), 1u);
    EXPECT_EQ(rig.separateWindow.commands[0].command, WINDOW_CMD_ZOOM_200);
    ASSERT_EQ(rig.mainWindow.commands.size(), 1u);
    EXPECT_EQ(rig.mainWindow.commands[0].command, WINDOW_CMD_RAISE);
    unit.viewMode = VIEW_NO_VIDEO;
    unit.SendViewCommand(WINDOW_CMD_ZOOM_100);
    // Still one, the earlier raise command: without video, the zoom does not reach the main
    // window.
    EXPECT_EQ(rig.mainWindow.commands.size(), 1u);
}

TEST_F(ControlUnitVideo, requestsOfTheVideoWindowsAreAnswered) {
    CBmdControlUnit& unit = rig.Unit();
    unit.SetViewMode(VIEW_EMBEDDED, 1);
    rig.events.clear();

    int32_t rect[4] = {0, 0, 704, 576};
    // Goes through the static entry point, which takes the unit as its context; the later requests
    // call the member directly.
    CBmdControlUnit::VideoWindowRequest(&unit, VIDEO_REQ_VIDEO_RECT,
                                        reinterpret_cast<intptr_t>(rect), 0);
    ASSERT_EQ(rig.Codes(), (std::vector<uint32_t>{EV_VIDEO_RECT, EV_REFRESH_FRAME_SIZE}));
    // The event carries the caller's own pointer, so whoever handles it can write straight into
    // this array.
    EXPECT_EQ(rig.events[0].param, reinterpret_cast<intptr_t>(rect));

    // Starts at a value that is neither yes nor no, so a request that writes nothing fails the
    // check.
    int32_t canShrink = -1;
    unit.OnVideoWindowRequest(VIDEO_REQ_CAN_SHRINK, reinterpret_cast<intptr_t>(&canShrink), 0);
    EXPECT_EQ(canShrink, 1);

    VideoRect native{1, 1, 1, 1};
    unit.OnVideoWindowRequest(VIDEO_REQ_NATIVE_RECT, reinterpret_cast<intptr_t>(&native), 0);
    EXPECT_EQ(native, (VideoRect{0, 0, 352, 288}));

    // A placement for the other view mode is ignored; one for this mode moves the renderer.
    VideoPosition place{10, 20, 176, 144};
    // The last argument names the view mode the placement is meant for; the unit is in the
    // embedded mode, so this one must have no effect.
    unit.OnVideoWindowRequest(VIDEO_REQ_SET_WINDOW_POSITION, reinterpret_cast<intptr_t>(&place),
                              VIEW_SEPARATE);
    VideoPosition now;
    unit.OnVideoWindowRequest(VIDEO_REQ_GET_WINDOW_POSITION, reinterpret_cast<intptr_t>(&now), 0);
    EXPECT_NE(now, place);
    unit.OnVideoWindowRequest(VIDEO_REQ_SET_WINDOW_POSITION, reinterpret_cast<intptr_t>(&place),
                              VIEW_EMBEDDED);
    unit.OnVideoWindowRequest(VIDEO_REQ_GET_WINDOW_POSITION, reinterpret_cast<intptr_t>(&now), 0);
    EXPECT_EQ(now, place);

    rig.events.clear();
    unit.OnVideoWindowRequest(VIDEO_REQ_FULLSCREEN_ON, 0, 0);
    EXPECT_TRUE(unit.IsFullScreen());
    unit.OnVideoWindowRequest(VIDEO_REQ_FULLSCREEN_OFF, 0, 0);
    EXPECT_FALSE(unit.IsFullScreen());
    int32_t area[2] = {};
    unit.OnVideoWindowRequest(VIDEO_REQ_VIDEO_AREA, reinterpret_cast<intptr_t>(area), 0);
    unit.OnVideoWindowRequest(VIDEO_REQ_MAXIMIZE, 0, 0);
    unit.OnVideoWindowRequest(VIDEO_REQ_ACTIVATED, 0, 0);
    // Five requests give four codes, because the activation request raises none.
    EXPECT_EQ(rig.Codes(), (std::vector<uint32_t>{EV_FULLSCREEN_ON, EV_FULLSCREEN_OFF,
                                                  EV_VIDEO_AREA_WANTED, EV_MAXIMIZE_FOR_VIDEO}));
    EXPECT_EQ(rig.events[2].param, reinterpret_cast<intptr_t>(area));

    rig.mainWindow.commands.clear();
    unit.OnVideoWindowRequest(VIDEO_REQ_ALWAYS_ON_TOP, 1, 0);
    ASSERT_EQ(rig.mainWindow.commands.size(), 1u);
    EXPECT_EQ(rig.mainWindow.commands[0].command, WINDOW_CMD_ALWAYS_ON_TOP);
    EXPECT_EQ(rig.mainWindow.commands[0].a, 1);
    // The command reaches both windows although the mode is embedded. This window's list was not
    // cleared, hence the look at its last entry.
    EXPECT_EQ(rig.separateWindow.commands.back().command, WINDOW_CMD_ALWAYS_ON_TOP);

    // Closing a video window closes the medium.
    rig.events.clear();
    unit.OnVideoWindowRequest(VIDEO_REQ_CLOSE, 0, 0);
    EXPECT_EQ(rig.Codes(), (std::vector<uint32_t>{EV_STOPPED, EV_CLOSING, EV_CLOSED}));
    EXPECT_EQ(unit.Graph(), nullptr);
}

// With no rectangle passed in, the event must still carry a readable one. It is read here after
// the request has returned, so its storage has to outlive the call.
TEST_F(ControlUnitVideo, anEmptyVideoRectRequestRaisesAnEmptyRectangle) {
    rig.events.clear();
    rig.Unit().OnVideoWindowRequest(VIDEO_REQ_VIDEO_RECT, 0, 0);
    ASSERT_EQ(rig.Codes().front(), EV_VIDEO_RECT);
    const auto* rect = reinterpret_cast<const int32_t*>(rig.events[0].param);
    ASSERT_NE(rect, nullptr);
    // The bitwise OR is zero only if all four values are zero.
    EXPECT_EQ(rect[0] | rect[1] | rect[2] | rect[3], 0);
}

TEST_F(ControlUnitVideo, aMediumWithoutVideoHasAnEmptyVideoRect) {
    ASSERT_TRUE(rig.OpenAndWait(MediaFile("audio_only.mp3"), false));
    // Nonzero on purpose: the rectangle must be overwritten with an empty one, not merely left
    // alone.
    VideoRect rect{1, 2, 3, 4};
    rig.Unit().GetVideoRect(&rect);
    EXPECT_EQ(rect, VideoRect{});
    EXPECT_FALSE(rig.Unit().SetAspectRatioMode(true));  // no overlay mixer here
}

// Uses a bare unit with no medium opened; the answer is yes both before and after the setting is
// written.
TEST(ControlUnitShrink, theSettingAllowsShrinkingAndTheRendererAlwaysCan) {
    test_env::ClearSettings();
    CBmdControlUnit unit;
    EXPECT_TRUE(unit.CanShrinkVideo());
    WriteSettingInt(settings::kAlwaysAllowSub1xVideo.name, 1);
    EXPECT_TRUE(unit.CanShrinkVideo());
}

}  // namespace
