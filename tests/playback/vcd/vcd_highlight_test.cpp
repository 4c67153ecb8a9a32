// The outline of the selection area the pointer is on, drawn on a still menu (the PBC
// disc's, without its timeout) on a real pipeline and read back through the unit's
// frame capture.

#include <gtest/gtest.h>

#include <cstdlib>

#include "playback/vcd/vcd_highlight_filter.h"
#include "tests/playback/vcd/vcd_playback_fixture.h"

using namespace cu_test;
using vcd_test::kPictureHeight;
using vcd_test::kPictureWidth;
using vcd_test::VideoCdPlayback;

namespace {

TEST(VideoCdHighlightArea, coversItsShareOfThePicture) {
    EXPECT_EQ(vcd::AreaOnPicture({0, 0, 255, 255}, 352, 240), (vcd::PixelRect{0, 0, 352, 240}));
    EXPECT_EQ(vcd::AreaOnPicture({128, 1, 254, 254}, 352, 240), (vcd::PixelRect{176, 0, 174, 239}));
    EXPECT_EQ(vcd::AreaOnPicture({0, 0, 127, 127}, 480, 480), (vcd::PixelRect{0, 0, 240, 240}));
    // Out-of-range and reversed corners stay on the picture.
    EXPECT_EQ(vcd::AreaOnPicture({300, 0, 400, 10}, 352, 240).width, 0);
    EXPECT_EQ(vcd::AreaOnPicture({200, 0, 100, 10}, 352, 240).width, 0);
}

// How much of a horizontal band of the picture has the outline's yellow.
double YellowShare(const QImage& picture, int fromX, int toX, int y) {
    int yellow = 0, all = 0;
    for (int x = fromX; x < toX; ++x, ++all) {
        const QRgb p = picture.pixel(x, y);
        if (qRed(p) > 170 && qGreen(p) > 150 && qBlue(p) < 110)
            ++yellow;
    }
    return all ? double(yellow) / all : 0;
}

class VideoCdHighlight : public VideoCdPlayback {
protected:
    // The top edges of the menu's two areas (left half 1, right half 2), just inside.
    double Left(const QImage& p) { return YellowShare(p, 20, kPictureWidth / 2 - 20, 2); }
    double Right(const QImage& p) {
        return YellowShare(p, kPictureWidth / 2 + 20, kPictureWidth - 20, 2);
    }
    QImage WaitUntil(const std::function<bool(const QImage&)>& shown) {
        QImage now;
        PumpUntil([&] {
            now = Capture();
            return !now.isNull() && shown(now);
        });
        return now;
    }
};

TEST_F(VideoCdHighlight, theAreaUnderThePointerIsOutlinedOnTheStillMenu) {
    ASSERT_TRUE(Open("menu.cue"));
    rig.Bind();
    rig.Unit().Play();
    ASSERT_TRUE(PumpUntil([&] { return rig.Unit().IsRunning(); }));
    const int w = rig.mainWindow.Widget()->width(), h = rig.mainWindow.Widget()->height();
    // No outline before the pointer is on an area.
    const QImage plain = WaitUntil([](const QImage&) { return true; });
    ASSERT_FALSE(plain.isNull());
    EXPECT_LT(Left(plain), 0.1);
    EXPECT_LT(Right(plain), 0.1);

    ASSERT_EQ(rig.Unit().VideoCdSelectAt(w * 3 / 4, h / 2), S_OK);
    QImage right = WaitUntil([&](const QImage& p) { return Right(p) > 0.8; });
    EXPECT_GT(Right(right), 0.8);
    EXPECT_LT(Left(right), 0.1);
    // A look at the outlined menu as it is on screen, when asked for.
    if (const char* shot = std::getenv("BMD_VCD_HIGHLIGHT_SCREENSHOT")) {
        PumpFor(500);
        rig.mainWindow.Grab().save(QString::fromLocal8Bit(shot));
    }

    // Moving to the other area moves the outline.
    ASSERT_EQ(rig.Unit().VideoCdSelectAt(w / 4, h / 2), S_OK);
    QImage left = WaitUntil([&](const QImage& p) { return Left(p) > 0.8; });
    EXPECT_GT(Left(left), 0.8);
    EXPECT_LT(Right(left), 0.1);

    // Off every area, no outline.
    EXPECT_EQ(rig.Unit().VideoCdSelectAt(w + 10, h / 2), S_FALSE);
    QImage none = WaitUntil([&](const QImage& p) { return Left(p) < 0.1 && Right(p) < 0.1; });
    EXPECT_LT(Left(none), 0.1);

    // The redraws were no ends of the menu: it still waits there, for the user.
    EXPECT_EQ(Info()->CurrentListId(), 1);
    EXPECT_TRUE(PumpUntil([&] { return Info()->IsWaiting(); }));
    EXPECT_TRUE(PumpUntil([&] { return rig.Unit().IsRunning(); }))
        << rig.Unit().Graph()->LastErrorText().toStdString();
}

TEST_F(VideoCdHighlight, aSelectionTakenLeavesNoOutlineOnItsTrack) {
    ASSERT_TRUE(Open("menu.cue"));
    rig.Bind();
    rig.Unit().Play();
    ASSERT_TRUE(PumpUntil([&] { return rig.Unit().IsRunning(); }));
    const int w = rig.mainWindow.Widget()->width(), h = rig.mainWindow.Widget()->height();
    ASSERT_EQ(rig.Unit().VideoCdSelectAt(w * 3 / 4, h / 2), S_OK);
    WaitUntil([&](const QImage& p) { return Right(p) > 0.8; });
    // The picture sent again runs from a new start, as after a seek: points count again
    // once the graph runs.
    ASSERT_TRUE(PumpUntil([&] { return rig.Unit().IsRunning(); })) << DescribeGraph(rig.Unit());
    ASSERT_EQ(rig.Unit().VideoCdActivateAt(w * 3 / 4, h / 2), S_OK);
    ASSERT_TRUE(WaitForTrack(2));
    // Colour bars: their top row has yellow on the left; the right half has none of the
    // outline's band.
    ASSERT_TRUE(PumpUntil([&] { return rig.Unit().GetPosition() >= 1000; }));
    const QImage track = Capture();
    ASSERT_FALSE(track.isNull());
    EXPECT_EQ(Info()->HighlightedSelection(), 0);
    EXPECT_LT(YellowShare(track, kPictureWidth * 3 / 4, kPictureWidth - 20, 2), 0.5);
}

}  // namespace
