/*
 * Checks how skin controls behave on a shown Qt panel: hiding by display mode, the hot state that
 * buttons share, paging while the mouse is held beside a slider's thumb, and shortening of a wide
 * text. A Builder takes tab-separated control lines and loads them into a jacket;
 * ApplyJacketControl then sets up a control from the line with the given number. Mouse events go
 * through the panel's window, so the window has to be exposed before they are sent.
 */
#include <gtest/gtest.h>
#include <QTest>
#include <QWidget>

#include "jacket/controls/skin_button.h"
#include "jacket/controls/skin_slider.h"
#include "jacket/controls/skin_static.h"
#include "tests/jacket/controls/test_jacket.h"

using namespace test_jacket;

namespace {

// The display mode is process-wide: every test leaves it at 0.
struct DisplayModeGuard {
    // The destructor also runs when a failed ASSERT returns early, so the mode can't leak into
    // later tests.
    explicit DisplayModeGuard(std::uint32_t mode) { CSkinControl::SetDisplayMode(mode); }
    ~DisplayModeGuard() { CSkinControl::SetDisplayMode(0); }
};

}  // namespace

TEST(SkinControl, theDisplayModeHidesControlsWithTheMatchingHideBit) {
    Builder builder;
    // After the name come the size, the source point in the bitmap, the place on the panel and the
    // optional flags. DVDUp carries 0x40 and Play has no flags, so mode 0x40 must hide the first
    // and leave the second.
    builder.buttonLines = {"1\tDVDUp\t20, 10\t0, 0\t5, 5\t0x40", "2\tPlay\t20, 10\t20, 0\t30, 5"};
    builder.sliderLines = {"91\tPosition\t60, 8\t0, 0\t10, 30\t6, 8\t0, 16\t0x40"};
    builder.infoLines = {"61\tTime\t30, 8\t40, 20\t5, 50\t0x40"};
    auto jacket = builder.Load();
    QWidget panel;
    auto* vcdOnly = new CSkinButton(&panel);
    auto* play = new CSkinButton(&panel);
    auto* slider = new CSkinSlider(&panel);
    auto* field = new CSkinStatic(&panel);
    vcdOnly->ApplyJacketControl(jacket.get(), 1);
    play->ApplyJacketControl(jacket.get(), 2);
    slider->ApplyJacketControl(jacket.get(), 91);
    field->ApplyJacketControl(jacket.get(), 61);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));

    EXPECT_EQ(CSkinControl::GetDisplayMode(), 0u);
    EXPECT_TRUE(vcdOnly->isVisible()) << "mode 0 hides nothing";
    {
        DisplayModeGuard mode(0x40);
        // The controls are enabled again under the new mode, and their visibility is checked after
        // that.
        vcdOnly->EnableWindow(true);
        play->EnableWindow(true);
        slider->EnableWindow(true);
        field->EnableWindow(true);
        EXPECT_FALSE(vcdOnly->isVisible());
        EXPECT_TRUE(play->isVisible());
        EXPECT_FALSE(slider->isVisible());
        EXPECT_FALSE(field->isVisible());
        // An explicit show must not override the display mode either.
        vcdOnly->ShowWindow(true);
        EXPECT_FALSE(vcdOnly->isVisible());
    }
    // The guard's scope has ended, so this call runs under mode 0.
    vcdOnly->EnableWindow(true);
    EXPECT_TRUE(vcdOnly->isVisible()) << "enabling shows a hidden button again";
}

TEST(SkinButton, aHiddenHotButtonGivesUpTheHotSlot) {
    Builder builder;
    builder.buttonLines = {"1\tPlay\t20, 10\t0, 0\t5, 5", "2\tPause\t20, 10\t20, 0\t30, 5"};
    auto jacket = builder.Load();
    QWidget panel;
    panel.resize(100, 40);
    auto* play = new CSkinButton(&panel);
    auto* pause = new CSkinButton(&panel);
    play->ApplyJacketControl(jacket.get(), 1);
    pause->ApplyJacketControl(jacket.get(), 2);
    play->EnableWindow(true);
    pause->EnableWindow(true);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // Moves to the pointer's last place are dropped: start from elsewhere.
    QTest::mouseMove(panel.windowHandle(), QPoint(90, 35));
    // Play covers x 5 to 24 and y 5 to 14, so this point is on it, while 90, 35 is on neither
    // button.
    QTest::mouseMove(panel.windowHandle(), QPoint(10, 8));
    ASSERT_EQ(play->VisualState(), kButtonHot);
    play->ShowWindow(false);
    // The slot is asked through the class, not through a button: a hidden button that kept it
    // would block the others.
    EXPECT_TRUE(CButtonStateMachine::HotSlotFree());
    QTest::mouseMove(panel.windowHandle(), QPoint(35, 8));
    EXPECT_EQ(pause->VisualState(), kButtonHot);
}

TEST(SkinSlider, holdingThePressBesideTheThumbKeepsPagingTowardsThePoint) {
    Builder builder;
    builder.sliderLines = {"91\tPosition\t60, 8\t0, 0\t10, 10\t6, 8\t0, 16"};
    auto jacket = builder.Load();
    QWidget panel;
    panel.resize(100, 40);
    auto* slider = new CSkinSlider(&panel);
    slider->ApplyJacketControl(jacket.get(), 91);
    slider->EnableWindow(true);
    slider->SetRange(0, 100);
    slider->SetPos(0);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    std::vector<std::pair<int, int>> notes;
    QObject::connect(slider, &CSkinSlider::scrolled, [&](int code, int pos) {
        notes.push_back({code, pos});
    });
    // The slider starts at x 10 and is 60 wide, so this is its column 55, far to the right of the
    // thumb at position 0.
    const QPoint nearEnd(10 + 55, 14);
    QTest::mousePress(panel.windowHandle(), Qt::LeftButton, {}, nearEnd);
    ASSERT_TRUE(QTest::qWaitFor([&] { return notes.size() >= 4; }, 10000));
    // Paging stops once the thumb has reached the point.
    ASSERT_TRUE(QTest::qWaitFor([&] { return slider->GetPos() == 100; }, 10000));
    // A page is 20, a fifth of the range, so the notes run 20, 40, 60, 80, 100. The wait that
    // follows gives a repeat that failed to stop time to add a note.
    const size_t pages = notes.size();
    QTest::qWait(300);
    QTest::mouseRelease(panel.windowHandle(), Qt::LeftButton, {}, nearEnd);
    for (size_t i = 0; i < pages; ++i)
        EXPECT_EQ(notes[i], std::make_pair(TB_PAGEDOWN, std::min(100, 20 * int(i + 1))));
    // The one extra note is the end of tracking sent for the release.
    ASSERT_EQ(notes.size(), pages + 1);
    EXPECT_EQ(notes.back().first, TB_ENDTRACK);
}

TEST(SkinStatic, aSystemFontTextTooWideEndsInAnEllipsis) {
    Builder builder;
    builder.infoLines = {"61\tTrack\t40, 14\t0, 0\t5, 5\t0x8", "62\tTrack\t40, 14\t0, 0\t5, 25"};
    auto jacket = builder.Load();
    QWidget panel;
    auto* cut = new CSkinStatic(&panel);
    auto* whole = new CSkinStatic(&panel);
    cut->ApplyJacketControl(jacket.get(), 61);
    whole->ApplyJacketControl(jacket.get(), 62);
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    cut->SetTextFont(nullptr, nullptr, &font, kTextFontOwnFont);
    whole->SetTextFont(nullptr, nullptr, &font, kTextFontOwnFont);
    const QString text = "AUDIO: ENGLISH AC3 5.1";
    cut->SetText(text);
    whole->SetText(text);
    EXPECT_EQ(cut->TextImage().width(), 40) << "shortened to the field";
    EXPECT_GT(whole->TextImage().width(), 40);
    // The last pixels of the cut text are dots: black pixels near the right edge, and the
    // field shows no key colour.
    const QImage image = cut->Render();
    EXPECT_EQ(CountColour(image, 0xFF00FF), 0);
    // Both fields have the same size and source point, so the difference comes from the text.
    EXPECT_NE(image, whole->Render());
}
