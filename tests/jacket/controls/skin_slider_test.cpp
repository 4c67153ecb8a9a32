/*
 * Checks the slider at two levels: the pure trackbar geometry, and the control drawn and operated
 * on a shown panel. The geometry tests cover how positions map to thumb places and back, how a
 * press is moved so that the trackbar agrees with the thumb image, and how vertical positions are
 * mirrored. The control tests build a jacket, wrap it in a SliderPanel, then compare rendered
 * pixel colours or the recorded scrolled notifications. Channel, filled part and thumb have one
 * plain colour each, so counting pixels of a colour measures the part.
 */
#include <gtest/gtest.h>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "jacket/controls/skin_slider.h"
#include "jacket/controls/trackbar.h"
#include "tests/jacket/controls/test_jacket.h"

using namespace test_jacket;

namespace {

// Written without alpha, the form in which Rgb and CountColour results are compared here.
constexpr QRgb kChannel = 0x0000FF;
constexpr QRgb kFilled = 0x00FF00;
constexpr QRgb kThumb = 0xFF0000;

// A shown panel with slider 91 of a test jacket, range 0 to 100.
struct SliderPanel {
    // The range is set and the window shown before the signal is connected, so notes holds nothing
    // from the setup.
    explicit SliderPanel(Builder builder, bool enable = true) {
        jacket = builder.Load();
        widget.resize(200, 100);
        slider = new CSkinSlider(&widget);
        applied = slider->ApplyJacketControl(jacket.get(), 91);
        if (enable)
            slider->EnableWindow(true);
        slider->SetRange(0, 100);
        widget.show();
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and can't be
        // used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
        QObject::connect(slider, &CSkinSlider::scrolled, [this](int code, int pos) {
            notes.push_back({code, pos});
        });
    }
    QWindow* Window() { return widget.windowHandle(); }
    // Mouse events are sent to the window, so slider coordinates have to be mapped to the panel
    // first.
    QPoint InPanel(QPoint p) const { return slider->mapTo(&widget, p); }
    // Declared before widget and therefore destroyed after it, so the jacket outlives the slider
    // that was set up from it.
    std::unique_ptr<CJacketInfo> jacket;
    QWidget widget;
    // Owned by widget as its child.
    CSkinSlider* slider = nullptr;
    // The result of ApplyJacketControl, which is false for a slider line without a size.
    bool applied = false;
    std::vector<std::pair<int, int>> notes;
};

// The thumb width goes into both the bitmap and the control line, which must agree. The last two
// fields of the line are the thumb's size and its source point, here 8 rows starting at row 16.
Builder HorizontalSlider(int thumbW = 6, QRgb key = kKey) {
    Builder builder;
    builder.sliders = SliderBitmap(thumbW, key);
    builder.sliderLines = {QString("91\tPosition\t60, 8\t0, 0\t10, 10\t%1, 8\t0, 16").arg(thumbW)};
    return builder;
}

// Channel, filled part and thumb lie side by side at x 0, 8 and 16, matching the source points in
// the control line. Flag 0x4 makes the slider vertical.
Builder VerticalSlider() {
    Builder builder;
    QImage bitmap(31, 61, QImage::Format_RGB32);
    bitmap.fill(kKey);
    QPainter painter(&bitmap);
    painter.fillRect(0, 0, 8, 60, QColor(kChannel));
    painter.fillRect(8, 0, 8, 60, QColor(kFilled));
    painter.fillRect(16, 0, 8, 6, QColor(kThumb));
    painter.end();
    builder.sliders = bitmap;
    builder.sliderLines = {"91\tVolume\t8, 60\t0, 0\t10, 10\t8, 6\t16, 0\t0x4"};
    return builder;
}

}  // namespace

TEST(TrackbarGeometry, theThumbTravelsTheChannelAndPositionsMapBack) {
    TrackbarGeometry g{QSize(60, 8), false, 8, 0, 100};
    const QRect channel = g.ChannelRect();
    EXPECT_EQ(g.ThumbWidth(), 5);
    EXPECT_EQ(g.ThumbRect(0).center().x(), channel.left());
    EXPECT_EQ(g.ThumbRect(100).center().x(), channel.right());
    // More positions than pixels: every pixel of the channel maps to a position whose
    // thumb is centred on that pixel.
    for (int x = channel.left(); x <= channel.right(); ++x)
        EXPECT_EQ(g.ThumbRect(g.PositionAt(QPoint(x, 4))).center().x(), x) << x;
    // Points beyond either end of the channel are clamped to the range.
    EXPECT_EQ(g.PositionAt(QPoint(-50, 4)), 0);
    EXPECT_EQ(g.PositionAt(QPoint(500, 4)), 100);
    // The geometry itself counts from the top, so position 0 is the upper end; the control does
    // the mirroring.
    TrackbarGeometry v{QSize(8, 60), true, 8, 0, 100};
    EXPECT_EQ(v.ThumbRect(0).center().y(), v.ChannelRect().top());
    EXPECT_EQ(v.ThumbRect(0).width(), 8);
}

TEST(TrackbarGeometry, pressPointsAgreeWithTheDrawnThumb) {
    // The trackbar's thumb is 5 wide at 20..24; the drawn thumb is the image centred on it.
    const TrackbarLayout layout{QRect(3, 2, 54, 4), QRect(20, 0, 5, 8)};
    struct Case {
        QSize image;
        QPoint press;
        QPoint expected;
    };
    // The 11-wide image is centred on column 22 and covers 17 to 27, so presses at 18 and 26 hit
    // the image but miss the trackbar's thumb, and 40 misses both.
    const Case cases[] = {
        // A wide image: a press on it beside the trackbar's thumb is pulled into the thumb.
        {QSize(11, 8), QPoint(18, 4), QPoint(20, 4)},
        {QSize(11, 8), QPoint(26, 7), QPoint(24, 7)},
        {QSize(11, 8), QPoint(22, 4), QPoint(22, 4)},
        // Off the image: untouched.
        {QSize(11, 8), QPoint(40, 4), QPoint(40, 4)},
        // A narrow image (21..22): a press inside the trackbar's thumb beside it goes just
        // outside the trackbar's thumb, on its side.
        {QSize(2, 8), QPoint(20, 4), QPoint(19, 4)},
        {QSize(2, 8), QPoint(24, 4), QPoint(25, 4)},
        {QSize(2, 8), QPoint(21, 4), QPoint(21, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.image.width() << " at " << c.press.x());
        EXPECT_EQ(CorrectPressPoint(c.press, layout, c.image, false, QSize(60, 8)), c.expected);
    }
}

TEST(TrackbarGeometry, verticalPressPointsMoveOntoTheChannel) {
    const TrackbarLayout layout{QRect(2, 3, 4, 54), QRect(0, 30, 8, 5)};
    const QSize image(8, 3);  // drawn at 0, 31, 8 by 3
    // The image covers rows 31 to 33, so this press is on it and goes to its centre, 3, 32.
    EXPECT_EQ(CorrectPressPoint(QPoint(1, 32), layout, image, true, QSize(8, 60)),
              QRect(0, 31, 8, 3).center());
    EXPECT_EQ(CorrectPressPoint(QPoint(1, 30), layout, image, true, QSize(8, 60)), QPoint(6, 32));
    // A press away from the thumb keeps its row and moves to column 4, the middle of the 8-wide
    // slider.
    EXPECT_EQ(CorrectPressPoint(QPoint(7, 10), layout, image, true, QSize(8, 60)), QPoint(4, 10));
}

// The expected values follow min + max - pos: for 23 in 10 to 50 that gives 37, and mirroring 37
// gives 23 again. Because it is its own inverse, one function serves both directions.
TEST(TrackbarGeometry, verticalPositionsAreMirroredOntoTheirOwnRange) {
    EXPECT_EQ(MirrorVerticalPosition(100, 0, 100), 0);
    EXPECT_EQ(MirrorVerticalPosition(-30, -100, 100), 30);
    EXPECT_EQ(MirrorVerticalPosition(50, 10, 50), 10);
    EXPECT_EQ(MirrorVerticalPosition(MirrorVerticalPosition(23, 10, 50), 10, 50), 23);
}

TEST(SkinSlider, drawsChannelFilledPartAndThumbByPosition) {
    SliderPanel panel(HorizontalSlider());
    ASSERT_TRUE(panel.applied);
    CSkinSlider* slider = panel.slider;
    EXPECT_EQ(slider->geometry(), QRect(10, 10, 60, 8));

    slider->SetPos(0);
    QImage image = slider->Render();
    EXPECT_EQ(CountColour(image, kFilled), 0) << "no filled part at the minimum";
    EXPECT_EQ(CountColour(image, kThumb), 6 * 8);

    slider->SetPos(100);
    image = slider->Render();
    const QRect drawn = slider->DrawnThumb();
    // The filled part starts at column 0 and stops where the thumb image begins, over the full
    // height of 8.
    EXPECT_EQ(CountColour(image, kFilled), drawn.left() * 8) << "filled up to the thumb";
    EXPECT_EQ(Rgb(image, drawn.center().x(), 4), kThumb);

    slider->SetPos(50);
    slider->EnableWindow(false);
    image = slider->Render();
    EXPECT_EQ(CountColour(image, kThumb), 0) << "a disabled slider shows no thumb";
    // With no thumb drawn to cover the joint, the filled part runs on to the centre. DrawnThumb
    // still reports the place while the slider is disabled.
    EXPECT_EQ(CountColour(image, kFilled), slider->DrawnThumb().center().x() * 8)
        << "filled to the thumb's centre";

    // What the window shows is what it renders.
    const QImage shown = panel.widget.grab().toImage().copy(slider->geometry());
    // QImage's comparison also looks at the format, so the grabbed image is converted first.
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), image);
}

TEST(SkinSlider, keyColouredThumbPixelsShowTheChannelAndABlackKeyDrawsItOpaque) {
    struct Case {
        QRgb key;
        bool see_through;
    };
    for (const Case& c : {Case{kKey, true}, Case{0x000000, false}}) {
        SCOPED_TRACE(c.key);
        // The bitmap is changed before the builder goes to SliderPanel, whose constructor loads
        // the jacket.
        Builder builder = HorizontalSlider(6, c.key);
        builder.panel = QImage();  // no panel bitmap
        // The thumb has a key-coloured column; the channel starts with two key columns.
        for (int y = 16; y < 24; ++y) builder.sliders.setPixel(2, y, c.key);
        for (int y = 0; y < 8; ++y) {
            builder.sliders.setPixel(0, y, c.key);
            builder.sliders.setPixel(1, y, c.key);
        }
        SliderPanel panel(builder);
        panel.slider->SetPos(50);
        const QImage image = panel.slider->Render();
        const QRect drawn = panel.slider->DrawnThumb();
        // The filled part ends at the thumb's left edge, so two columns further in a see-through
        // pixel shows the channel colour; with the black key the same pixel is painted black.
        EXPECT_EQ(Rgb(image, drawn.left() + 2, 4), c.see_through ? kChannel : 0u);
        EXPECT_EQ(panel.slider->mask().contains(QPoint(0, 4)), !c.see_through)
            << "a black key without a panel bitmap leaves the slider rectangular";
    }
}

TEST(SkinSlider, pressOnTheDrawnThumbDragsAndBesideItPages) {
    {
        SliderPanel panel(HorizontalSlider(11));
        panel.slider->SetPos(50);
        const TrackbarLayout layout = panel.slider->Layout();
        const QRect drawn = panel.slider->DrawnThumb();
        const QPoint onImageOnly(drawn.left() + 1, 4);
        // The case needs a point that is on the wide image but outside the trackbar's own thumb.
        // CorrectPressPoint pulls such a press into the thumb, so it must start a drag.
        ASSERT_FALSE(layout.thumb.contains(onImageOnly));
        QTest::mousePress(panel.Window(), Qt::LeftButton, {}, panel.InPanel(onImageOnly));
        QTest::mouseMove(panel.Window(), panel.InPanel(QPoint(layout.thumb.center().x() + 10, 4)));
        QTest::mouseRelease(panel.Window(), Qt::LeftButton, {},
                            panel.InPanel(QPoint(layout.thumb.center().x() + 10, 4)));
        // SetPos added no note: the list holds only the tracking, the final position and the end
        // of tracking.
        ASSERT_EQ(panel.notes.size(), 3u);
        EXPECT_EQ(panel.notes[0].first, TB_THUMBTRACK);
        EXPECT_GT(panel.notes[0].second, 50);
        EXPECT_EQ(panel.notes[1], std::make_pair(TB_THUMBPOSITION, panel.slider->GetPos()));
        EXPECT_EQ(panel.notes[2].first, TB_ENDTRACK);
    }
    {
        SliderPanel panel(HorizontalSlider(1));
        panel.slider->SetPos(50);
        const TrackbarLayout layout = panel.slider->Layout();
        // With a 1-wide image the edge of the trackbar's thumb lies beside the image, so the press
        // must page: 50 + 20 = 70.
        const QPoint besideImage(layout.thumb.right(), 4);
        ASSERT_FALSE(panel.slider->DrawnThumb().contains(besideImage));
        QTest::mousePress(panel.Window(), Qt::LeftButton, {}, panel.InPanel(besideImage));
        QTest::mouseRelease(panel.Window(), Qt::LeftButton, {}, panel.InPanel(besideImage));
        ASSERT_EQ(panel.notes.size(), 2u);
        EXPECT_EQ(panel.notes[0], std::make_pair(TB_PAGEDOWN, 70));
        EXPECT_EQ(panel.notes[1].first, TB_ENDTRACK);
    }
}

TEST(SkinSlider, keysSendLinePageTopAndBottomNotifications) {
    SliderPanel panel(HorizontalSlider());
    panel.slider->SetPos(50);
    panel.slider->setFocus();
    struct Case {
        Qt::Key key;
        int code;
        int pos;
    };
    // The order matters, since each key starts from the position the previous one left: 50, 51,
    // 50, 70, 50, 100, 0.
    const Case cases[] = {{Qt::Key_Right, TB_LINEDOWN, 51},    {Qt::Key_Left, TB_LINEUP, 50},
                          {Qt::Key_PageDown, TB_PAGEDOWN, 70}, {Qt::Key_PageUp, TB_PAGEUP, 50},
                          {Qt::Key_End, TB_BOTTOM, 100},       {Qt::Key_Home, TB_TOP, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        panel.notes.clear();
        QTest::keyClick(panel.slider, c.key);
        ASSERT_EQ(panel.notes.size(), 2u);
        EXPECT_EQ(panel.notes[0], std::make_pair(c.code, c.pos));
        EXPECT_EQ(panel.notes[1].first, TB_ENDTRACK);
    }
}

TEST(SkinSlider, aVerticalSliderHasItsMaximumAtTheTop) {
    SliderPanel panel(VerticalSlider());
    CSkinSlider* slider = panel.slider;
    ASSERT_TRUE(slider->IsVertical());
    slider->SetPos(100);
    EXPECT_EQ(slider->GetPos(), 100);
    // The trackbar's value runs downwards from the top, while SetPos and GetPos use the mirrored
    // position: 0 + 100 - 100 = 0.
    EXPECT_EQ(slider->value(), 0) << "the raw trackbar position";
    const QRect top = slider->DrawnThumb();
    EXPECT_LT(top.top(), 5);
    QImage image = slider->Render();
    EXPECT_EQ(CountColour(image, kFilled), 0) << "at its start: nothing filled";
    EXPECT_EQ(Rgb(image, 4, top.center().y()), kThumb);

    slider->SetPos(0);
    EXPECT_EQ(slider->GetPos(), 0);
    image = slider->Render();
    EXPECT_GT(slider->DrawnThumb().top(), 50);
    // The filled part is the stretch above the thumb, so it is largest at position 0.
    EXPECT_EQ(CountColour(image, kFilled), slider->DrawnThumb().top() * 8);

    // A minimum other than 0 shows that the mirror uses both ends: max - pos would turn 50 into 0,
    // outside the range.
    slider->SetRange(10, 50);
    slider->SetPos(50);
    EXPECT_EQ(slider->GetPos(), 50);
    slider->SetPos(10);
    EXPECT_EQ(slider->GetPos(), 10);
}

TEST(SkinSlider, staysHiddenAndDisabledWithoutASize) {
    Builder builder;
    builder.sliderLines = {"91\tPosition\t0, 0\t0, 0\t10, 10\t6, 8\t0, 16"};
    // The slider is not enabled here, so its state is what ApplyJacketControl left.
    SliderPanel panel(builder, false);
    EXPECT_FALSE(panel.applied);
    EXPECT_FALSE(panel.slider->isEnabled() && panel.slider->isVisible());
}
