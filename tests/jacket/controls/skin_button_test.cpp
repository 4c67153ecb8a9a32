/*
 * Drives skinned buttons with synthetic mouse and key events and checks their state, their pixels
 * and the clicks they emit. Panel loads a test jacket, places the buttons on a shown window and
 * reads pixels back from a grab of it; TwoButtons supplies the usual jacket records. All button
 * state machines share one hot slot, so several tests also check that it is free again at the end.
 * Mouse positions are in panel coordinates and go to the window, which leaves it to Qt to find the
 * button under the pointer.
 */
#include <gtest/gtest.h>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "jacket/controls/button_state.h"
#include "jacket/controls/key_repeat.h"
#include "jacket/controls/skin_button.h"
#include "tests/jacket/controls/test_jacket.h"

using namespace test_jacket;

namespace {

// A shown panel with the buttons of a test jacket.
struct Panel {
    // Control numbers start at 1, so button i takes the jacket record numbered i + 1; `count`
    // should match the records in the builder. The checks here are EXPECT because a constructor
    // cannot use the fatal ASSERT forms, which return from the function.
    explicit Panel(Builder builder, int count = 2) {
        jacket = builder.Load();
        // The X server's own pointer, where another test may have left it, would send
        // real crossings and moves into the panel beside the synthetic ones: it waits in
        // the screen's far corner.
        QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());
        widget.resize(200, 100);
        for (int i = 0; i < count; ++i) {
            auto* button = new CSkinButton(&widget);
            button->ApplyJacketControl(jacket.get(), i + 1);
            buttons.push_back(button);
        }
        widget.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
        // Moves to the pointer's last place are dropped: start from a corner no button has.
        QTest::mouseMove(widget.windowHandle(), QPoint(199, 99));
    }
    QWindow* Window() { return widget.windowHandle(); }
    // Renders the panel with its child buttons into an image, so windows of other programs lying
    // over it do not matter. The point is used directly as an image pixel, which holds at a device
    // pixel ratio of 1.
    QRgb PixelAt(QPoint point) {
        const QImage image = widget.grab().toImage();
        return Rgb(image, point.x(), point.y());
    }
    // Declared before the widget so that it is destroyed after it: the buttons, children of the
    // widget, were given a raw pointer to this jacket.
    std::unique_ptr<CJacketInfo> jacket;
    QWidget widget;
    // Owned by the widget, not by this vector.
    std::vector<CSkinButton*> buttons;
};

// A record holds number, name, size, place in the button bitmap, place on the panel and flags,
// separated by tabs. By default Play covers x 5 to 24 and Pause x 40 to 59, both y 5 to 14, so
// there is bare panel between and below them. `second` moves Pause, for instance onto Play.
Builder TwoButtons(const QString& flags1 = "0", const QString& flags2 = "0",
                   QPoint second = QPoint(40, 5)) {
    Builder builder;
    builder.buttonLines = {
        "1\tPlay\t20, 10\t0, 0\t5, 5\t" + flags1,
        QString("2\tPause\t20, 10\t20, 0\t%1, %2\t").arg(second.x()).arg(second.y()) + flags2};
    return builder;
}

}  // namespace

// Each Go method is told whether the window is enabled and returns whether the change was made. A
// refused change leaves the state as it was, as b shows by staying normal while a holds the slot.
TEST(ButtonStateMachine, transitionsFollowTheWindowAndTheOneHotSlot) {
    CButtonStateMachine a;
    CButtonStateMachine b;
    EXPECT_EQ(a.State(), kButtonDisabled);
    EXPECT_FALSE(a.GoNormal(false)) << "a disabled window stays disabled";
    EXPECT_TRUE(a.GoNormal(true));
    EXPECT_TRUE(b.GoNormal(true));
    EXPECT_TRUE(a.GoHot(true));
    EXPECT_EQ(CButtonStateMachine::HotOwner(), &a);
    EXPECT_FALSE(b.GoHot(true)) << "the hot slot is taken";
    EXPECT_EQ(b.State(), kButtonNormal);
    EXPECT_TRUE(a.GoPressed(true));
    EXPECT_TRUE(CButtonStateMachine::HotSlotFree()) << "pressing frees the slot";
    // Button a is still pressed here; only the hot state is limited to one machine at a time.
    EXPECT_TRUE(b.GoHot(true));
    EXPECT_FALSE(b.GoDisabled(true)) << "only a disabled window goes disabled";
    EXPECT_TRUE(b.GoDisabled(false));
    EXPECT_TRUE(CButtonStateMachine::HotSlotFree());
    // b was disabled just above, and a press cannot bring it out of that state.
    EXPECT_FALSE(b.GoPressed(false));
}

TEST(SkinButton, showsTheImageOfEachOfItsFourStates) {
    Panel panel(TwoButtons());
    CSkinButton* play = panel.buttons[0];
    ASSERT_EQ(play->geometry(), QRect(5, 5, 20, 10));
    // Four images of 20 x 10 stacked on each other, in the order normal, hot, pressed, disabled;
    // the second argument of ButtonColour counts in the same order.
    ASSERT_EQ(play->ImageStrip().size(), QSize(20, 40));
    play->EnableWindow(true);
    const QPoint inside(15, 10);
    EXPECT_EQ(play->VisualState(), kButtonNormal);
    EXPECT_EQ(panel.PixelAt(inside), ButtonColour(0, 0));

    QTest::mouseMove(panel.Window(), inside);
    EXPECT_EQ(play->VisualState(), kButtonHot);
    EXPECT_EQ(panel.PixelAt(inside), ButtonColour(0, 1));
    play->EnableWindow(true);
    EXPECT_EQ(play->VisualState(), kButtonHot) << "enabling an enabled button changes nothing";

    QTest::mousePress(panel.Window(), Qt::LeftButton, {}, inside);
    EXPECT_EQ(play->VisualState(), kButtonPressed);
    EXPECT_EQ(panel.PixelAt(inside), ButtonColour(0, 2));

    QSignalSpy clicks(play, &QAbstractButton::clicked);
    QTest::mouseRelease(panel.Window(), Qt::LeftButton, {}, inside);
    EXPECT_EQ(clicks.count(), 1);
    // The pointer is still over the button after the release, so it returns to hot and not to
    // normal.
    EXPECT_EQ(play->VisualState(), kButtonHot);

    // Disabled while hot: the slot must be given up here, or no other button could become hot
    // afterwards.
    play->EnableWindow(false);
    EXPECT_EQ(play->VisualState(), kButtonDisabled);
    EXPECT_EQ(panel.PixelAt(inside), ButtonColour(0, 3));
    EXPECT_TRUE(CButtonStateMachine::HotSlotFree());
}

TEST(SkinButton, isShapedByTheKeyColourUnlessTheKeyIsBlack) {
    struct Case {
        QRgb key;
        bool shaped;
    };
    for (const Case& c : {Case{kKey, true}, Case{0x000000, false}}) {
        SCOPED_TRACE(c.key);
        Builder builder = TwoButtons();
        builder.buttons = ButtonsBitmap(2, 20, 10, c.key);
        // The normal image of Play has a key-coloured 4 by 4 top-left corner.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) builder.buttons.setPixel(x, y, c.key);
        Panel panel(builder);
        CSkinButton* play = panel.buttons[0];
        play->EnableWindow(true);
        // Point (1, 1) lies in the key-coloured corner and (10, 5) outside it. With a black key
        // nothing is cut away, so the mask holds both.
        EXPECT_EQ(play->mask().contains(QPoint(1, 1)), !c.shaped);
        EXPECT_TRUE(play->mask().contains(QPoint(10, 5)));
        // Where the button is cut away the panel shows, and the pointer finds the panel.
        const QRgb corner = panel.PixelAt(QPoint(6, 6));
        if (c.shaped) {
            EXPECT_NE(corner, c.key);
        } else {
            EXPECT_EQ(corner, c.key);
        }
        // Panel point (6, 6) is the button's own (1, 1), as the button sits at (5, 5).
        EXPECT_EQ(panel.widget.childAt(6, 6) == play, !c.shaped);
    }
}

TEST(SkinButton, recordsWithoutSizeOrWithNeverShowStayHiddenAndDisabled) {
    Builder builder;
    // The first record has size 0, 0 and no flags field at all; the second has a proper size but
    // carries the never-show flag 0x1.
    builder.buttonLines = {"1\tPlay\t0, 0\t0, 0\t5, 5", "2\tPause\t20, 10\t20, 0\t40, 5\t0x1"};
    Panel panel(builder);
    EXPECT_FALSE(panel.buttons[0]->isEnabled());
    EXPECT_FALSE(panel.buttons[0]->isVisible());
    EXPECT_FALSE(panel.buttons[1]->isEnabled());
    EXPECT_TRUE(panel.buttons[1]->NeverShow());
    panel.buttons[1]->EnableWindow(true);
    panel.buttons[1]->ShowWindow(true);
    EXPECT_FALSE(panel.buttons[1]->isVisible()) << "never shown, whatever the owner asks";
}

TEST(SkinButton, hoverMovesFromOneButtonToTheOtherWithOneHotButtonAtATime) {
    Panel panel(TwoButtons());
    CSkinButton* play = panel.buttons[0];
    CSkinButton* pause = panel.buttons[1];
    play->EnableWindow(true);
    pause->EnableWindow(true);

    QTest::mouseMove(panel.Window(), QPoint(10, 8));
    EXPECT_EQ(play->VisualState(), kButtonHot);
    // A move within the same button must not drop the hot state.
    QTest::mouseMove(panel.Window(), QPoint(12, 9));
    EXPECT_EQ(play->VisualState(), kButtonHot);
    // Goes straight from Play to Pause. A machine is refused the hot state while another holds the
    // slot, so Play has to leave it before Pause can take it.
    QTest::mouseMove(panel.Window(), QPoint(50, 9));
    EXPECT_EQ(play->VisualState(), kButtonNormal);
    EXPECT_EQ(pause->VisualState(), kButtonHot);
    QTest::mouseMove(panel.Window(), QPoint(100, 60));
    EXPECT_EQ(pause->VisualState(), kButtonNormal);
    EXPECT_TRUE(CButtonStateMachine::HotSlotFree());
}

TEST(SkinButton, draggingOutShowsItNormalAndDraggingBackPressesItAgain) {
    Panel panel(TwoButtons());
    CSkinButton* play = panel.buttons[0];
    play->EnableWindow(true);
    QSignalSpy clicks(play, &QAbstractButton::clicked);

    QTest::mousePress(panel.Window(), Qt::LeftButton, {}, QPoint(10, 8));
    EXPECT_EQ(play->VisualState(), kButtonPressed);
    // Qt keeps sending moves to the button that took the press, so Play learns that the pointer
    // has left it and later that it is back.
    QTest::mouseMove(panel.Window(), QPoint(120, 60));
    EXPECT_EQ(play->VisualState(), kButtonNormal);
    QTest::mouseMove(panel.Window(), QPoint(12, 9));
    EXPECT_EQ(play->VisualState(), kButtonPressed);
    QTest::mouseRelease(panel.Window(), Qt::LeftButton, {}, QPoint(12, 9));
    EXPECT_EQ(clicks.count(), 1);

    // Released outside: no click.
    QTest::mousePress(panel.Window(), Qt::LeftButton, {}, QPoint(10, 8));
    QTest::mouseMove(panel.Window(), QPoint(120, 60));
    QTest::mouseRelease(panel.Window(), Qt::LeftButton, {}, QPoint(120, 60));
    // The spy counts from the start of the test, so 1 is still the click from the first press.
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(play->VisualState(), kButtonNormal);
}

// By default a widget treats the second press of a double-click like any other press, which would
// give a second click here.
TEST(SkinButton, aDoubleClickGivesOneClick) {
    Panel panel(TwoButtons());
    CSkinButton* play = panel.buttons[0];
    play->EnableWindow(true);
    QSignalSpy clicks(play, &QAbstractButton::clicked);
    DoubleClick(play, QPoint(5, 3));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_NE(play->VisualState(), kButtonPressed);
}

TEST(SkinButton, heldAutoRepeatButtonRepeatsAfterTheDesktopDelayAndOnceMoreAtRelease) {
    Panel panel(TwoButtons());
    CSkinButton* seek = panel.buttons[0];
    seek->EnableWindow(true);
    seek->SetAutoRepeat(true);
    std::vector<CSkinButton::RepeatPhase> phases;
    // Notes the phase at the moment of each click, which tells clicks made by the repeat from the
    // one made by the release.
    QObject::connect(seek, &QAbstractButton::clicked,
                     [&] { phases.push_back(seek->GetRepeatPhase()); });

    QTest::mousePress(panel.Window(), Qt::LeftButton, {}, QPoint(10, 8));
    const KeyRepeatTiming desktop = DesktopKeyRepeat();
    EXPECT_EQ(seek->GetRepeatPhase(), CSkinButton::kRepeatWaiting);
    EXPECT_EQ(seek->RepeatDelayMs(), desktop.delayMs);
    EXPECT_EQ(seek->RepeatIntervalMs(), desktop.intervalMs);
    // The press alone gives no click; the first one comes when the delay is over.
    EXPECT_TRUE(phases.empty());

    // The limit is generous because the delay and interval come from the desktop's own settings.
    ASSERT_TRUE(QTest::qWaitFor([&] { return phases.size() >= 3; }, 20000));
    // Every repeat came once the delay was over, from the repeating interval.
    for (auto phase : phases) EXPECT_EQ(phase, CSkinButton::kRepeating);
    const size_t repeats = phases.size();
    QTest::mouseRelease(panel.Window(), Qt::LeftButton, {}, QPoint(10, 8));
    // Fatal on a mismatch. The last click must already see the idle phase, so the repeat has ended
    // before the release emits it.
    ASSERT_EQ(phases.size(), repeats + 1) << "the release is one more click";
    EXPECT_EQ(phases.back(), CSkinButton::kRepeatIdle);
    // Long enough for three more repeats: with an interval of 30 ms it waits 140 ms.
    QTest::qWait(3 * desktop.intervalMs + 50);
    EXPECT_EQ(phases.size(), repeats + 1) << "no repeat after the release";
}

TEST(SkinButton, aDisabledOverlappedButtonDoesNotPaintOverAnEnabledSibling) {
    struct Case {
        const char* flags;
        bool overlapped;
    };
    // Flag 0x8000 marks the buttons as overlapped. With it the disabled Pause on top leaves Play's
    // normal image visible; without it Pause's disabled image covers Play. The click reaches Play
    // in both cases.
    for (const Case& c : {Case{"0x8000", true}, Case{"0", false}}) {
        SCOPED_TRACE(c.flags);
        // Play and Pause share their place; Pause lies on top.
        Panel panel(TwoButtons(c.flags, c.flags, QPoint(5, 5)));
        CSkinButton* play = panel.buttons[0];
        CSkinButton* pause = panel.buttons[1];
        play->EnableWindow(true);
        pause->EnableWindow(false);
        pause->raise();
        QApplication::processEvents();
        const QRgb shown = panel.PixelAt(QPoint(15, 10));
        EXPECT_EQ(shown, c.overlapped ? ButtonColour(0, 0) : ButtonColour(1, 3));

        // The pointer reaches the enabled button beneath the disabled one.
        QSignalSpy clicks(play, &QAbstractButton::clicked);
        QTest::mouseClick(panel.Window(), Qt::LeftButton, {}, QPoint(15, 10));
        EXPECT_EQ(clicks.count(), 1);
    }
}

TEST(SkinButton, keysGoToTheParent) {
    Panel panel(TwoButtons());
    CSkinButton* play = panel.buttons[0];
    play->EnableWindow(true);
    // Records key presses and releases arriving at the panel. Returning false lets each event
    // carry on to the panel as usual.
    struct KeyLog : QObject {
        std::vector<std::pair<QEvent::Type, int>> keys;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
                keys.push_back({event->type(), static_cast<QKeyEvent*>(event)->key()});
            return false;
        }
    } log;
    panel.widget.installEventFilter(&log);
    QSignalSpy clicks(play, &QAbstractButton::clicked);
    // Sent to the button itself; Space would normally click a QAbstractButton, so an empty click
    // count shows that the key was passed on.
    QTest::keyClick(play, Qt::Key_Space);
    QApplication::processEvents();
    // Fatal, since the next lines index both entries.
    ASSERT_EQ(log.keys.size(), 2u);
    EXPECT_EQ(log.keys[0], std::make_pair(QEvent::KeyPress, int(Qt::Key_Space)));
    EXPECT_EQ(log.keys[1], std::make_pair(QEvent::KeyRelease, int(Qt::Key_Space)));
    EXPECT_EQ(clicks.count(), 0) << "the button itself does nothing with the key";
}

TEST(SkinButton, aHeldButtonStopsRepeatingWhenItIsDisabledOrHidden) {
    for (bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "hidden" : "disabled");
        Panel panel(TwoButtons());
        CSkinButton* seek = panel.buttons[0];
        seek->EnableWindow(true);
        seek->SetAutoRepeat(true);
        int clicks = 0;
        QObject::connect(seek, &QAbstractButton::clicked, [&] { ++clicks; });
        QTest::mousePress(panel.Window(), Qt::LeftButton, {}, QPoint(10, 8));
        // Waits for a first repeat, so that the button is stopped in the middle of repeating and
        // not during the delay.
        ASSERT_TRUE(QTest::qWaitFor([&] { return clicks >= 1; }, 20000));
        if (hide)
            seek->ShowWindow(false);
        else
            seek->EnableWindow(false);
        EXPECT_EQ(seek->GetRepeatPhase(), CSkinButton::kRepeatIdle);
        // Taken after the stop and compared before the release, so a click from the release itself
        // cannot disturb the count.
        const int held = clicks;
        QTest::qWait(3 * seek->RepeatIntervalMs() + 50);
        EXPECT_EQ(clicks, held);
        // Ends the press, so the next round does not start with the mouse button still held.
        QTest::mouseRelease(panel.Window(), Qt::LeftButton, {}, QPoint(10, 8));
    }
}
