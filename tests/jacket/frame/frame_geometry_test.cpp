/*
 * Checks the arithmetic behind a drawn window frame and caption with plain numbers, so no window
 * is created. Tables pair points or style bits with the expected result, and a trace tells which
 * row failed. The sizes fit together: the client rectangle is what the margins leave of the
 * window, the caption lies directly above it, and the button squares are counted from the
 * caption's right end. The gradient tests look at where the colour strips start and end.
 */
#include <gtest/gtest.h>

#include "jacket/frame/caption_gradient.h"
#include "jacket/frame/frame_geometry.h"
#include "jacket/frame/system_metrics.h"

// WS_CAPTION includes the WS_BORDER bit, and the border bit is what brings margins: WS_THICKFRAME
// alone gives none. The caption height is added to the top margin only, 4 + 18 = 22.
TEST(FrameGeometry, marginsFollowTheFrameStyle) {
    const FrameMetrics m{3, 4, 18, 18, 18};
    struct Case {
        std::uint32_t style;
        QMargins margins;
    };
    const Case cases[] = {
        {WS_OVERLAPPEDWINDOW, QMargins(3, 4 + 18, 3, 4)},
        {WS_BORDER | WS_THICKFRAME, QMargins(3, 4, 3, 4)},
        {WS_CAPTION, QMargins(3, 22, 3, 4)},
        {WS_THICKFRAME, QMargins()},
        {0, QMargins()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(NonClientMargins(c.style, m), c.margins);
    }
    // The caption sits right below the top frame, as wide as the client area.
    EXPECT_EQ(CaptionRect(QSize(206, 100), QRect(3, 22, 200, 74), 18), QRect(3, 4, 200, 18));
}

// Each button takes an 18-pixel square counted leftwards from x = 203: close 185 to 202, maximize
// 167 to 184, minimize 149 to 166. Row 21, just below the caption's last row, still hits, while
// row 22 does not. Without its box a button's square answers HTCAPTION, but a point left of the
// three squares gives HTNOWHERE.
TEST(FrameGeometry, captionButtonsAreHitAtTheCaptionsRightEnd) {
    const QRect caption(3, 3, 200, 18);  // right end at x = 203
    struct Case {
        QPoint point;
        std::uint32_t style;
        int hit;
    };
    const std::uint32_t all = WS_OVERLAPPEDWINDOW;
    const std::uint32_t noBoxes = WS_CAPTION | WS_THICKFRAME;
    const Case cases[] = {
        {{202, 10}, all, HTCLOSE},       {{185, 3}, all, HTCLOSE},
        {{184, 10}, all, HTMAXBUTTON},   {{167, 21}, all, HTMAXBUTTON},
        {{166, 10}, all, HTMINBUTTON},   {{149, 10}, all, HTMINBUTTON},
        {{148, 10}, all, HTNOWHERE},     {{190, 22}, all, HTNOWHERE},
        {{190, 10}, noBoxes, HTCLOSE},   {{170, 10}, noBoxes, HTCAPTION},
        {{150, 10}, noBoxes, HTCAPTION}, {{20, 10}, noBoxes, HTNOWHERE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x() << "," << c.point.y());
        EXPECT_EQ(CaptionButtonHitTest(c.point, caption, c.style, 18, 18), c.hit);
    }
}

// The corners reach along the caption: (1, 10) is HTTOPLEFT although it lies well below the
// 3-pixel top frame. Without WS_THICKFRAME the same top edge point gives HTBORDER.
TEST(FrameGeometry, edgesResizeOnlyAResizableWindow) {
    const FrameMetrics m{3, 3, 18, 18, 18};
    const QSize window(206, 124);
    const QRect client(3, 21, 200, 100);
    struct Case {
        QPoint point;
        std::uint32_t style;
        int hit;
    };
    const std::uint32_t all = WS_OVERLAPPEDWINDOW;
    const Case cases[] = {
        {{100, 60}, all, HTCLIENT},       {{50, 10}, all, HTCAPTION},
        {{200, 10}, all, HTCLOSE},        {{1, 60}, all, HTLEFT},
        {{204, 60}, all, HTRIGHT},        {{100, 1}, all, HTTOP},
        {{100, 122}, all, HTBOTTOM},      {{1, 1}, all, HTTOPLEFT},
        {{1, 10}, all, HTTOPLEFT},        {{205, 123}, all, HTBOTTOMRIGHT},
        {{100, 1}, WS_CAPTION, HTBORDER}, {{300, 60}, all, HTNOWHERE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x() << "," << c.point.y());
        EXPECT_EQ(NonClientHitTest(c.point, window, client, c.style, m), c.hit);
    }
}

// The rectangles are relative to the caption's own left end. Close and maximize images start at
// the left of their squares (200 - 18 = 182, 200 - 36 = 164), but minimize is shifted by 2 from
// 146 to 148, so it touches maximize.
TEST(FrameGeometry, captionButtonImagesSitInsideTheirSquares) {
    EXPECT_EQ(CaptionButtonImageRect(HTCLOSE, 200, 18, 18), QRect(182, 2, 16, 14));
    EXPECT_EQ(CaptionButtonImageRect(HTMAXBUTTON, 200, 18, 18), QRect(164, 2, 16, 14));
    EXPECT_EQ(CaptionButtonImageRect(HTMINBUTTON, 200, 18, 18), QRect(148, 2, 16, 14));
    EXPECT_TRUE(CaptionButtonImageRect(HTCAPTION, 200, 18, 18).isNull());
}

// Five sixths of 384 is 320, which gives strips 5 pixels wide. One black strip takes the remaining
// 64 pixels.
TEST(CaptionGradient, fadesFromTheCaptionColourToBlackAcrossFiveSixths) {
    const QColor caption(40, 80, 200);
    const QList<GradientStrip> strips = CaptionGradient(384, caption, QColor(0, 120, 215));
    ASSERT_FALSE(strips.isEmpty());
    EXPECT_EQ(strips.front().x, 0);
    EXPECT_EQ(strips.front().colour, caption);
    EXPECT_EQ(strips.front().width, 320 / 64);
    int covered = 0;
    for (int i = 0; i < strips.size(); ++i) {
        // Each strip must start where the previous one ended, without gap or overlap.
        EXPECT_EQ(strips[i].x, covered);
        covered += strips[i].width;
        if (i > 0) {
            EXPECT_LE(strips[i].colour.blue(), strips[i - 1].colour.blue());
        }
    }
    EXPECT_EQ(covered, 384);
    EXPECT_EQ(strips.back().colour, QColor(Qt::black)) << "the rest beyond the span";
    EXPECT_EQ(strips.back().x, 320);
}

// Here the fade is mirrored: the span of 100 pixels ends at the right edge, and the plain 20
// pixels come first.
TEST(CaptionGradient, aBlackCaptionFadesFromTheHighlightOnTheRight) {
    const QColor highlight(0, 120, 215);
    const QList<GradientStrip> strips = CaptionGradient(120, QColor(Qt::black), highlight);
    ASSERT_FALSE(strips.isEmpty());
    EXPECT_EQ(strips.back().colour, highlight);
    EXPECT_EQ(strips.back().x + strips.back().width, 120);
    EXPECT_EQ(strips.front().colour, QColor(Qt::black));
    EXPECT_EQ(strips.front().x, 0);
    EXPECT_EQ(strips.front().width, 120 - 100) << "left of the 5/6 span: the caption colour";
}

TEST(SystemColours, captionTextLightnessIsOnTheHlsScale) {
    EXPECT_EQ(HlsLightness(Qt::white), 240);
    EXPECT_EQ(HlsLightness(Qt::black), 0);
    EXPECT_LT(HlsLightness(QColor(0, 0, 128)), 90);
}
