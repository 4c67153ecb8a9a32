// VideoCDs through the control unit's public operations, on real pipelines under the
// X server with the generated images: the open, tracks in order, next and previous,
// playback control menus with their selections, return and timeout, scan, stop and
// capture.

#include <gtest/gtest.h>

#include <QProcess>
#include <cstdlib>

#include "playback/graph/filter_graph.h"
#include "tests/playback/vcd/vcd_playback_fixture.h"

using namespace cu_test;
using vcd_test::Difference;
using vcd_test::kPictureHeight;
using vcd_test::kPictureWidth;
using vcd_test::VideoCdPlayback;

namespace {

TEST_F(VideoCdPlayback, opensWithThePictureSizeAndPlaysBothTracksToTheEnd) {
    ASSERT_TRUE(Open("simple.cue"));
    EXPECT_TRUE(rig.boxes.shown.empty());
    // Reads the last event recorded, so it must stay ahead of Bind and Play, which may add others.
    EXPECT_EQ(rig.events.back().size[0], kPictureWidth);
    EXPECT_EQ(rig.events.back().size[1], kPictureHeight);
    EXPECT_TRUE(rig.Unit().HasEventThread());
    ASSERT_NE(Info(), nullptr);
    EXPECT_EQ(Info()->TrackCount(), 2);
    EXPECT_FALSE(Info()->HasPlaybackControl());
    rig.Bind();

    const size_t from = rig.events.size();
    rig.Unit().Play();
    ASSERT_TRUE(rig.WaitForEvent(EV_PLAYING, from));
    ASSERT_TRUE(WaitForTrack(1));
    const QImage first = Capture();
    ASSERT_FALSE(first.isNull());
    // Nothing calls Next here: track 1 has to run to its end and lead into track 2 by itself.
    ASSERT_TRUE(WaitForTrack(2)) << DescribeGraph(rig.Unit());
    const QImage second = WaitForPicture(first, true);
    EXPECT_GT(Difference(first, second), 20);
    // The index dates from before Play, so the completion is found even if it came during the
    // picture comparison above.
    ASSERT_TRUE(rig.WaitForEvent(EV_COMPLETE, from)) << DescribeGraph(rig.Unit());
}

TEST_F(VideoCdPlayback, nextAndPreviousStepThroughTheTracks) {
    ASSERT_TRUE(Open("simple.cue"));
    rig.Bind();
    rig.Unit().Play();
    ASSERT_TRUE(WaitForTrack(1));
    const QImage first =
        WaitForPicture(QImage(kPictureWidth, kPictureHeight, QImage::Format_RGB32), true);
    rig.Unit().Next();
    ASSERT_TRUE(WaitForTrack(2));
    const QImage second = WaitForPicture(first, true);
    // The picture can show while the graph is still on its way back to running.
    EXPECT_TRUE(PumpUntil([&] { return rig.Unit().IsRunning(); }));
    // There is no track after the last: Next leaves it playing.
    rig.Unit().Next();
    EXPECT_EQ(Info()->CurrentTrack(), 2);
    rig.Unit().Previous();
    ASSERT_TRUE(WaitForTrack(1));
    const QImage again = WaitForPicture(second, true);
    EXPECT_LT(Difference(again, first), Difference(again, second));
    rig.Unit().Previous();
    EXPECT_EQ(Info()->CurrentTrack(), 1);
}

TEST_F(VideoCdPlayback, aPbcDiscStartsAtItsStillMenuAndItsSelectionsPlayTheirTracks) {
    // The menu without its timeout: it stays however long the steps take.
    ASSERT_TRUE(Open("menu.cue"));
    ASSERT_TRUE(Info()->HasPlaybackControl());
    EXPECT_EQ(Info()->CurrentListId(), 1);
    EXPECT_EQ(Info()->CurrentTrack(), 0);
    rig.Bind();
    rig.Unit().Play();
    const QImage menu = Capture();
    ASSERT_FALSE(menu.isNull());
    // A look at the menu as it is on screen, when asked for (the renderer draws into a
    // native window of its own: the X server's picture of the screen shows it).
    if (const char* shot = std::getenv("BMD_VCD_SCREENSHOT")) {
        PumpFor(300);
        QProcess::execute(
            QStringLiteral("import"),
            {QStringLiteral("-window"), QStringLiteral("root"), QString::fromLocal8Bit(shot)});
    }
    // The menu is a dark blue picture.
    const QRgb middle =
        menu.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixel(0, 0);
    EXPECT_GT(qBlue(middle), qRed(middle) + 40);

    ASSERT_EQ(rig.Unit().VideoCdSelectNumber(1), S_OK);
    ASSERT_TRUE(WaitForTrack(1));
    const QImage track1 = WaitForPicture(menu, true);
    ASSERT_EQ(rig.Unit().VideoCdReturn(), S_OK);
    ASSERT_TRUE(WaitForList(1));
    EXPECT_EQ(Info()->CurrentTrack(), 0);
    const QImage menuAgain = WaitForPicture(menu, false);
    EXPECT_LT(Difference(menuAgain, menu), 20);

    ASSERT_EQ(rig.Unit().VideoCdSelectNumber(2), S_OK);
    ASSERT_TRUE(WaitForTrack(2));
    const QImage track2 = WaitForPicture(menu, true);
    EXPECT_GT(Difference(track1, track2), 20);
    // A number the menu does not have changes nothing.
    ASSERT_EQ(rig.Unit().VideoCdReturn(), S_OK);
    ASSERT_TRUE(WaitForList(1));
    EXPECT_TRUE(FAILED(rig.Unit().VideoCdSelectNumber(3)));
    EXPECT_EQ(Info()->CurrentListId(), 1);
}

TEST_F(VideoCdPlayback, theMenuTimesOutToItsJumpAndThePlayListsGoOn) {
    ASSERT_TRUE(Open("pbc.cue"));
    rig.Bind();
    // Taken before Play, because the waits for lists 2 and 3 may take up most of the disc before
    // the end is awaited.
    const size_t from = rig.events.size();
    rig.Unit().Play();
    // The menu waits 2 s, then plays list 2 (track 1), whose next list plays track 2;
    // the last list has no next list: the disc ends.
    ASSERT_TRUE(WaitForList(2));
    EXPECT_EQ(Info()->CurrentTrack(), 1);
    ASSERT_TRUE(WaitForList(3));
    EXPECT_EQ(Info()->CurrentTrack(), 2);
    ASSERT_TRUE(rig.WaitForEvent(EV_COMPLETE, from)) << DescribeGraph(rig.Unit());
    // Play at the end starts the disc over at its menu.
    rig.Unit().Play();
    ASSERT_TRUE(WaitForList(1));
    EXPECT_TRUE(PumpUntil([&] { return rig.Unit().IsRunning(); }));
    // Selection 2 goes straight to track 2, whereas the timeout would go through track 1 first;
    // the menu is thus answering again after the restart.
    EXPECT_EQ(rig.Unit().VideoCdSelectNumber(2), S_OK);
    EXPECT_TRUE(WaitForTrack(2));
}

TEST_F(VideoCdPlayback, stopOnTheStillMenuKeepsItAndPlayGoesOnThere) {
    // The menu without its timeout: it stays however long the steps take.
    ASSERT_TRUE(Open("menu.cue"));
    rig.Bind();
    rig.Unit().Play();
    ASSERT_TRUE(PumpUntil([&] { return rig.Unit().IsRunning(); }));
    rig.Unit().Stop();
    EXPECT_EQ(rig.Unit().playerState, PLAYER_STOPPED);
    EXPECT_EQ(Info()->CurrentListId(), 1);
    const size_t from = rig.events.size();
    rig.Unit().Play();
    ASSERT_TRUE(rig.WaitForEvent(EV_PLAYING, from));
    EXPECT_TRUE(PumpUntil([&] { return rig.Unit().IsRunning(); })) << DescribeGraph(rig.Unit());
    EXPECT_EQ(rig.Unit().VideoCdSelectNumber(1), S_OK);
    EXPECT_TRUE(WaitForTrack(1));
}

TEST_F(VideoCdPlayback, pointsInsideTheMenuAreasSelectAndOutsideDoNothing) {
    // The menu without its timeout: it stays however long the steps take.
    ASSERT_TRUE(Open("menu.cue"));
    rig.Bind();
    // Points count only while the disc plays.
    const int w = rig.mainWindow.Widget()->width(), h = rig.mainWindow.Widget()->height();
    EXPECT_EQ(rig.Unit().VideoCdActivateAt(w / 4, h / 2), S_FALSE);
    rig.Unit().Play();
    ASSERT_TRUE(PumpUntil([&] { return rig.Unit().IsRunning(); }));
    EXPECT_EQ(rig.Unit().VideoCdSelectAt(w * 3 / 4, h / 2), S_OK);
    EXPECT_EQ(Info()->HighlightedSelection(), 2);
    EXPECT_EQ(rig.Unit().VideoCdSelectAt(w + 10, h / 2), S_FALSE);
    EXPECT_EQ(Info()->HighlightedSelection(), 0);
    EXPECT_EQ(rig.Unit().VideoCdActivateAt(w * 3 / 4, h / 2), S_OK);
    ASSERT_TRUE(WaitForTrack(2));
    // A play list has no areas: points do nothing there.
    ASSERT_TRUE(PumpUntil([&] { return rig.Unit().IsRunning(); }));
    EXPECT_EQ(rig.Unit().VideoCdActivateAt(w / 4, h / 2), S_FALSE);
    EXPECT_EQ(Info()->CurrentTrack(), 2);
    // The video windows' mouse requests reach the menu through the pointer commands.
    ASSERT_EQ(rig.Unit().VideoCdReturn(), S_OK);
    ASSERT_TRUE(WaitForList(1));
    ASSERT_TRUE(PumpUntil([&] { return rig.Unit().IsRunning(); }));
    rig.Unit().SelectButtonAt(w / 4, h / 2);
    EXPECT_EQ(Info()->HighlightedSelection(), 1);
    rig.Unit().ActivateButtonAt(w / 4, h / 2);
    EXPECT_TRUE(WaitForTrack(1));
}

TEST_F(VideoCdPlayback, scanGoesFasterAndBackToNormalSpeed) {
    ASSERT_TRUE(Open("simple.cue"));
    rig.Bind();
    rig.Unit().Play();
    ASSERT_TRUE(WaitForTrack(1));
    size_t from = rig.events.size();
    rig.Unit().FastForward();
    ASSERT_TRUE(rig.WaitForEvent(EV_SCAN_STATE, from));
    EXPECT_EQ(rig.events.back().param, 1);
    EXPECT_TRUE(rig.Unit().scanning.load());
    double rate = 0;
    // The rate is read from the graph, so it shows the speed in the pipeline and not just the
    // unit's own flag.
    ASSERT_EQ(rig.Unit().Graph()->MediaPosition()->get_Rate(&rate), S_OK);
    EXPECT_EQ(rate, 3.0);
    from = rig.events.size();
    // A second FastForward ends the scan; it does not raise the speed further.
    rig.Unit().FastForward();
    ASSERT_TRUE(rig.WaitForEvent(EV_SCAN_STATE, from));
    EXPECT_EQ(rig.events.back().param, 0);
    ASSERT_EQ(rig.Unit().Graph()->MediaPosition()->get_Rate(&rate), S_OK);
    EXPECT_EQ(rate, 1.0);
    rig.Unit().SlowForward();
    ASSERT_EQ(rig.Unit().Graph()->MediaPosition()->get_Rate(&rate), S_OK);
    // One third has no exact binary form, so a tolerance is used, while 3.0 and 1.0 are compared
    // exactly.
    EXPECT_NEAR(rate, 1.0 / 3.0, 1e-9);
    // Play also ends slow motion, without a second SlowForward.
    rig.Unit().Play();
    ASSERT_EQ(rig.Unit().Graph()->MediaPosition()->get_Rate(&rate), S_OK);
    EXPECT_EQ(rate, 1.0);
    EXPECT_FALSE(rig.Unit().scanning.load());
    EXPECT_TRUE(PumpUntil([&] { return rig.Unit().IsRunning(); }));
}

TEST_F(VideoCdPlayback, stopLeavesTheTrackAtItsStartAndPlayGoesOn) {
    ASSERT_TRUE(Open("simple.cue"));
    rig.Bind();
    rig.Unit().Play();
    ASSERT_TRUE(WaitForTrack(1));
    // A full second has to pass first, otherwise the position 0 after Stop would prove no return
    // to the start.
    ASSERT_TRUE(WaitPosition(1000));
    rig.Unit().Stop();
    EXPECT_EQ(rig.Unit().playerState, PLAYER_STOPPED);
    EXPECT_FALSE(rig.Unit().IsRunning());
    EXPECT_EQ(rig.Unit().GetPosition(), 0);
    const size_t from = rig.events.size();
    rig.Unit().Play();
    ASSERT_TRUE(rig.WaitForEvent(EV_PLAYING, from));
    EXPECT_TRUE(rig.Unit().IsRunning());
    ASSERT_TRUE(WaitForTrack(2)) << DescribeGraph(rig.Unit());
}

TEST_F(VideoCdPlayback, aFrameOfATrackIsCaptured) {
    ASSERT_TRUE(Open("simple.cue"));
    rig.Bind();
    rig.Unit().Play();
    ASSERT_TRUE(WaitPosition(1000));
    const QString path = dir.filePath(QStringLiteral("capture.bmp"));
    ASSERT_TRUE(rig.Unit().CaptureFrame(path));
    const QImage picture(path);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width(), kPictureWidth);
    EXPECT_EQ(picture.height(), kPictureHeight);
}

TEST_F(VideoCdPlayback, closingReleasesEverything) {
    ASSERT_TRUE(Open("pbc.cue"));
    rig.Bind();
    rig.Unit().Play();
    // Closing has to meet a running pipeline, not one still starting.
    ASSERT_TRUE(PumpUntil([&] { return rig.Unit().IsRunning(); }));
    rig.Unit().Close(true);
    EXPECT_EQ(rig.Unit().Graph(), nullptr);
    EXPECT_EQ(Info(), nullptr);
    EXPECT_FALSE(rig.Unit().HasEventThread());
}

}  // namespace
