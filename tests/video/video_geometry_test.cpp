// The frame's and the video windows' arithmetic, case by case.

#include "video/video_geometry.h"

#include <gtest/gtest.h>

using namespace video_geometry;

// Readable positions in failure messages.
inline void PrintTo(const VideoPosition& p, std::ostream* os) {
    *os << "(" << p.left << ", " << p.top << ", " << p.width << " x " << p.height << ")";
}

namespace {

// The panel goes to x = (client - panel) / 2 and y = client height - panel height, so a 400 x 100
// panel in 600 x 400 lands at (100, 300). That position may turn negative, while the height of the
// video area stops at 0.
TEST(FrameLayout, thePanelSitsCentredOnTheBottomAndTheVideoAreaAboveIt) {
    struct Case {
        QSize client, panel;
        QPoint place;
        QRect area;
    } cases[] = {
        {{600, 400}, {400, 100}, {100, 300}, {0, 0, 600, 300}},
        {{400, 100}, {400, 100}, {0, 0}, {0, 0, 400, 0}},
        {{401, 150}, {400, 100}, {0, 50}, {0, 0, 401, 50}},    // (1 / 2) truncates
        {{300, 150}, {400, 100}, {-50, 50}, {0, 0, 300, 50}},  // wider panel: negative
        {{500, 80}, {400, 100}, {50, -20}, {0, 0, 500, 0}},    // lower than the panel
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PanelPosition(c.client, c.panel), c.place) << c.client.width();
        EXPECT_EQ(VideoArea(c.client, c.panel.height()), c.area) << c.client.width();
    }
}

TEST(FrameLayout, sizingStopsAtThePanelFromEitherSideAndAtTheWorkArea) {
    const QSize nonClient(8, 30), panel(400, 100), work(1024, 768);
    // The least window is 400 + 8 = 408 by 100 + 30 = 130. The side opposite the dragged one stays
    // put: for HTLEFT the right side is at 300 + 200 = 500, so the left goes to 500 - 408 = 92.
    // HTTOPLEFT also holds the bottom at 150 and puts the top at 150 - 130 = 20.
    struct Case {
        int edge;
        QRect proposed, limited;
    } cases[] = {
        // Narrower than panel + borders: the dragged side gives way.
        {HTLEFT, {300, 50, 200, 300}, {92, 50, 408, 300}},
        {HTRIGHT, {300, 50, 200, 300}, {300, 50, 408, 300}},
        {HTTOPLEFT, {300, 50, 200, 100}, {92, 20, 408, 130}},
        {HTBOTTOMRIGHT, {300, 50, 200, 100}, {300, 50, 408, 130}},
        {HTBOTTOM, {0, 0, 500, 10}, {0, 0, 500, 130}},
        {HTTOP, {0, 100, 500, 10}, {0, -20, 500, 130}},
        // Larger than the work area: right and bottom edges stop there.
        {HTRIGHT, {100, 0, 1000, 300}, {100, 0, 924, 300}},
        {HTBOTTOM, {0, 100, 500, 800}, {0, 100, 500, 668}},
        {HTBOTTOMRIGHT, {100, 100, 1200, 900}, {100, 100, 924, 668}},
        {HTLEFT, {-100, 0, 1200, 300}, {-100, 0, 1200, 300}},  // other edges are free
        {HTRIGHT, {0, 0, 500, 300}, {0, 0, 500, 300}},         // nothing to do
    };
    // The upper limit depends on where the window starts: from x = 100 the width stops at 1024 -
    // 100 = 924, and from y = 100 the height at 768 - 100 = 668.
    for (const Case& c : cases)
        EXPECT_EQ(LimitSizing(c.edge, c.proposed, nonClient, panel, work), c.limited)
            << "edge " << c.edge;
}

TEST(FrameLayout, theMinimumSizeHoldsThePanelAndAPictureThatCannotShrink) {
    // A default QSize is -1 x -1, yet it has to count as no picture: 100 + 2 * 4 + 18 = 126.
    EXPECT_EQ(MinTrackSize({400, 100}, {}, {4, 4}, 18), QSize(408, 126));
    // The wider of panel and picture sets the width, 720 + 8 = 728, while the heights add up: 480
    // + 100 + 8 + 18 = 606.
    EXPECT_EQ(MinTrackSize({400, 100}, {720, 480}, {4, 4}, 18), QSize(728, 606));
    EXPECT_EQ(MinTrackSize({400, 100}, {352, 240}, {3, 3}, 18), QSize(406, 364));
}

TEST(FrameLayout, theFrameFitsAroundItsVideoAreaInsideTheWorkArea) {
    const QSize panel(400, 100), nonClient(8, 30);
    const QRect work(0, 0, 1024, 768);
    // The frame needs the wider of video and panel plus 8, by video height + 100 + 30, so 352 x
    // 288 becomes 408 x 418. One that sticks out of the work area is put against the right or
    // bottom edge, at 1024 - 728 = 296 and 768 - 610 = 158. A negative start goes there too, not
    // to 0.
    struct Case {
        QSize video;
        QRect restored, fitted;
    } cases[] = {
        {{352, 288}, {100, 100, 10, 10}, {100, 100, 408, 418}},  // narrower than the panel
        {{720, 480}, {100, 100, 10, 10}, {100, 100, 728, 610}},
        {{}, {100, 100, 10, 10}, {100, 100, 408, 130}},          // the panel alone
        {{720, 480}, {500, 300, 10, 10}, {296, 158, 728, 610}},  // moved back inside
        {{1440, 960}, {100, 100, 10, 10}, {0, 0, 1024, 768}},    // cut to the work area
        {{720, 480}, {-20, -5, 10, 10}, {296, 158, 728, 610}},   // negative: moved in
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitFrameRect(c.video, panel, nonClient, c.restored, work), c.fitted)
            << c.video.width() << " x " << c.video.height();
    // A work area that does not start at the origin.
    EXPECT_EQ(FitFrameRect({720, 480}, panel, nonClient, {0, 0, 10, 10}, {0, 40, 1024, 728}),
              QRect(0, 158, 728, 610));
}

TEST(VideoSizes, zoomAndForcedAspectGiveTheWindowedSize) {
    EXPECT_EQ(ZoomSize({352, 240}, 50), QSize(176, 120));
    EXPECT_EQ(ZoomSize({352, 240}, 100), QSize(352, 240));
    EXPECT_EQ(ZoomSize({352, 240}, 200), QSize(704, 480));
    // Half of 853 is 426.5, and the fraction is dropped.
    EXPECT_EQ(ZoomSize({853, 480}, 50), QSize(426, 240));
    EXPECT_EQ(ZoomSize({}, 200), QSize(0, 0));
    // The height is kept and the width follows from it: 480 * 4 / 3 = 640, and below 480 * 16 / 9
    // = 853.3, cut to 853.
    EXPECT_EQ(ForcedAspectSize({853, 480}, 4, 3), QSize(640, 480));
    EXPECT_EQ(ForcedAspectSize({720, 480}, 16, 9), QSize(853, 480));
    EXPECT_EQ(ForcedAspectSize({352, 288}, 4, 3), QSize(384, 288));
}

TEST(VideoSizes, theNativeRectangleOfAWideScreenTitleIsWidened) {
    EXPECT_EQ(NativeRectFor(720, 480, true), (VideoRect{0, 0, 853, 480}));
    EXPECT_EQ(NativeRectFor(720, 480, false), (VideoRect{0, 0, 720, 480}));
    EXPECT_EQ(NativeRectFor(0, 0, true), (VideoRect{}));
}

TEST(VideoSizes, aWantedSizeIsRaisedToTheNativeOneWhereVideoCannotShrinkAndCutToTheAvailable) {
    EXPECT_EQ(LimitToAvailable({176, 144}, {352, 288}, true, {1000, 700}), QSize(176, 144));
    // The native size is a lower limit only when the flag is false.
    EXPECT_EQ(LimitToAvailable({176, 144}, {352, 288}, false, {1000, 700}), QSize(352, 288));
    // Zoom 200% on a small work area: cut to the work area less the borders.
    const FrameMetrics m{4, 4, 18, 18, 18};
    // 640 - 2 * 4 = 632 and 480 - 2 * 4 - 18 = 454. Width and height are then cut separately, so
    // the result does not keep the shape of 704 x 480.
    const QSize available = EmbeddedAvailableSize({0, 0, 640, 480}, m, false);
    EXPECT_EQ(available, QSize(632, 454));
    EXPECT_EQ(LimitToAvailable({704, 480}, {352, 240}, true, available), QSize(632, 454));
    // With the flag set no border is taken off: the width is the full 640, and 480 equals the
    // rectangle's top plus its height, 30 + 450.
    EXPECT_EQ(EmbeddedAvailableSize({0, 30, 640, 450}, m, true), QSize(640, 480));
}

TEST(PictureFit, thePictureIsPlacedInItsWindowCaseByCase) {
    // Pillar-boxing at height 500 gives a width of 500 * 640 / 480 = 666 and a left margin of
    // (1000 - 666) / 2 = 167. With a forced aspect the picture fills 640 x 480, where keeping the
    // shape of 853 x 480 would leave it 360 high. The picture that cannot shrink takes 352 x 288
    // instead of 176 x 144, at (400 - 352) / 2 = 24.
    struct Case {
        const char* what;
        FitInput in;
        VideoPosition placed;
    } cases[] = {
        {"separate, aspect kept: pillar-boxed",
         {{1000, 500}, {1000, 500}, {1000, 500}, {640, 480}, true, false, true, false, 0},
         {167, 0, 666, 500}},
        {"separate, aspect kept: letter-boxed",
         {{640, 600}, {640, 600}, {640, 600}, {640, 480}, true, false, true, false, 0},
         {0, 60, 640, 480}},
        {"separate, stretched",
         {{1000, 500}, {1000, 500}, {1000, 500}, {640, 480}, false, false, true, false, 0},
         {0, 0, 1000, 500}},
        {"forcing an aspect ignores the aspect setting",
         {{640, 480}, {640, 480}, {640, 480}, {853, 480}, true, true, true, false, 0},
         {0, 0, 640, 480}},
        {"embedded: centred in the video area",
         {{352, 288}, {400, 288}, {400, 288}, {352, 288}, false, false, true, true, 0},
         {24, 0, 352, 288}},
        {"embedded: a picture that cannot shrink keeps its native size",
         {{176, 144}, {400, 288}, {400, 288}, {352, 288}, false, false, false, true, 0},
         {24, 0, 352, 288}},
        {"embedded: the rectangle is cut to the client",
         {{704, 576}, {600, 400}, {600, 400}, {352, 288}, false, false, true, true, 0},
         {0, 0, 600, 400}},
        {"separate: narrower than the smallest window is centred",
         {{80, 60}, {100, 60}, {100, 60}, {352, 288}, false, false, true, false, 90},
         {10, 0, 80, 60}},
    };
    // In the last case the width 80 is below the limit of 90, so the picture sits at (100 - 80) /
    // 2 = 10.
    for (const Case& c : cases) {
        const VideoPosition placed = FitPicture(c.in);
        EXPECT_EQ(placed, c.placed) << c.what;
    }
}

TEST(SeparateWindow, theWindowRectangleWrapsTheClientAndStaysInTheWorkArea) {
    const FrameMetrics m{4, 4, 18, 18, 18};
    const QRect work(0, 0, 1024, 768);
    // The corner moves out by border and caption, to 100 - 4 = 96 and 100 - 4 - 18 = 78, and the
    // size grows to 352 + 8 by 288 + 8 + 18.
    EXPECT_EQ(SeparateWindowRect({100, 100, 352, 288}, m, work), QRect(96, 78, 360, 314));
    // The corner would be at (-4, -22) and is moved to 0, unlike in FitFrameRect, which sends a
    // negative start to the far edge.
    EXPECT_EQ(SeparateWindowRect({0, 0, 352, 288}, m, work), QRect(0, 0, 360, 314));
    // Too far right and down, it ends against those edges: 1024 - 360 = 664 and 768 - 314 = 454.
    EXPECT_EQ(SeparateWindowRect({900, 700, 352, 288}, m, work), QRect(664, 454, 360, 314));
    EXPECT_EQ(SeparateWindowRect({10, 10, 2000, 2000}, m, work), QRect(0, 0, 1024, 768));
}

}  // namespace
