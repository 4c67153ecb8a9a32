// Super VideoCDs (MPEG-2 480x480, MPEG audio) through the control unit on real
// pipelines: the picture size, both tracks, and the playback control menu.

#include <gtest/gtest.h>

#include "tests/playback/vcd/vcd_playback_fixture.h"

using namespace cu_test;
using vcd_test::Difference;
using vcd_test::VideoCdPlayback;

namespace {

constexpr int kSvcdWidth = 480;
constexpr int kSvcdHeight = 480;

TEST_F(VideoCdPlayback, aSuperVideoCdOpensAtItsSizeAndPlaysBothTracks) {
    ASSERT_TRUE(Open("svcd.cue"));
    EXPECT_EQ(rig.events.back().size[0], kSvcdWidth);
    EXPECT_EQ(rig.events.back().size[1], kSvcdHeight);
    ASSERT_NE(Info(), nullptr);
    EXPECT_TRUE(Info()->FormatName().contains(QStringLiteral("SVCD")))
        << Info()->FormatName().toStdString();
    EXPECT_EQ(Info()->TrackCount(), 2);
    rig.Bind();
    // Taken before Play, so the wait for EV_COMPLETE below skips what opening recorded, yet still
    // finds a completion that comes in while the pictures are being compared.
    const size_t from = rig.events.size();
    rig.Unit().Play();
    ASSERT_TRUE(WaitForTrack(1));
    const QImage first =
        WaitForPicture(QImage(kSvcdWidth, kSvcdHeight, QImage::Format_RGB32), true);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.width(), kSvcdWidth);
    EXPECT_EQ(first.height(), kSvcdHeight);
    ASSERT_TRUE(WaitForTrack(2)) << DescribeGraph(rig.Unit());
    // WaitForPicture hands back its last capture even when its time runs out, so the difference is
    // checked again on the next line.
    const QImage second = WaitForPicture(first, true);
    EXPECT_GT(Difference(first, second), 20);
    EXPECT_TRUE(rig.WaitForEvent(EV_COMPLETE, from)) << DescribeGraph(rig.Unit());
}

TEST_F(VideoCdPlayback, aSuperVideoCdMenuSelectsItsTracksAndReturns) {
    ASSERT_TRUE(Open("svcd-pbc.cue"));
    ASSERT_TRUE(Info()->HasPlaybackControl());
    EXPECT_EQ(Info()->CurrentListId(), 1);
    EXPECT_EQ(rig.events.back().size[0], kSvcdWidth);
    rig.Bind();
    rig.Unit().Play();
    ASSERT_TRUE(PumpUntil([&] { return rig.Unit().IsRunning(); }));
    // The still menu is dark blue.
    QImage menu;
    // The last capture taken here stays in `menu` and serves as the reference for the comparisons
    // below.
    ASSERT_TRUE(PumpUntil([&] {
        menu = Capture();
        if (menu.isNull())
            return false;
        const QRgb middle =
            menu.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixel(0, 0);
        // Scaling to one pixel averages the picture. An average of red 10 and blue 60 passes (60 >
        // 50), while a black frame fails (0 > 40).
        return qBlue(middle) > qRed(middle) + 40;
    }));
    ASSERT_EQ(rig.Unit().VideoCdSelectNumber(2), S_OK);
    ASSERT_TRUE(WaitForTrack(2));
    // The menu has to leave the screen first; otherwise the comparison after the return could be
    // met by a menu frame that never went away.
    WaitForPicture(menu, true);
    ASSERT_EQ(rig.Unit().VideoCdReturn(), S_OK);
    ASSERT_TRUE(WaitForList(1));
    EXPECT_LT(Difference(WaitForPicture(menu, false), menu), 20);
    // The menu's areas take points as on a VideoCD 2.0.
    ASSERT_TRUE(PumpUntil([&] { return rig.Unit().IsRunning(); }));
    const int w = rig.mainWindow.Widget()->width(), h = rig.mainWindow.Widget()->height();
    // The middle of the left half lies in the area of selection 1. Selecting only highlights it;
    // activating the same point starts track 1.
    EXPECT_EQ(rig.Unit().VideoCdSelectAt(w / 4, h / 2), S_OK);
    EXPECT_EQ(Info()->HighlightedSelection(), 1);
    EXPECT_EQ(rig.Unit().VideoCdActivateAt(w / 4, h / 2), S_OK);
    EXPECT_TRUE(WaitForTrack(1));
}

}  // namespace
