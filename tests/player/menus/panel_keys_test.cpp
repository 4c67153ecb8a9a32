/*
 * Sends keys to a control inside a panel that CPanelKeyFilter watches, and checks where each one
 * ends up. The filter may turn a key into a command, ask for the panel menu, swallow it, or let it
 * through to the control. The fixture records these in commands_, menus_ and the control's pressed
 * list, and a key that appears in none of them was swallowed.
 */
#include "player/menus/panel_keys.h"
#include "player/menus/accelerators.h"
#include "player/menus/command_ids.h"

#include <gtest/gtest.h>
#include <QKeySequence>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// A focusable control that counts the keys that reach it.
class KeyCounter : public QWidget {
public:
    explicit KeyCounter(QWidget* parent = nullptr) : QWidget(parent) {
        // Lets the fixture give this widget the focus and lets a mouse click do the same.
        setFocusPolicy(Qt::StrongFocus);
        setMinimumSize(40, 20);
    }
    QList<int> pressed;

protected:
    // The base class is not called, so the event stays accepted and does not travel on to the
    // panel.
    void keyPressEvent(QKeyEvent* event) override {
        // The modifier keys' own presses are not counted.
        const int key = event->key();
        // QTest sends presses of the modifier keys themselves when a click has modifiers, and
        // these would add entries to the list.
        if (key != Qt::Key_Control && key != Qt::Key_Shift && key != Qt::Key_Alt)
            pressed.append(key);
    }
};

class PanelKeys : public ::testing::Test {
protected:
    void SetUp() override {
        panel_.resize(200, 100);
        auto* layout = new QVBoxLayout(&panel_);
        control_ = new KeyCounter(&panel_);
        layout->addWidget(control_);
        // The two callbacks only record: the first takes the command id, the second counts
        // requests for the panel menu.
        filter_ = new CPanelKeyFilter(
            &panel_, {[this](int command) { commands_.append(command); }, [this] { ++menus_; }});
        // Keys are sent to the control itself: other test windows on the same display may
        // take the activation, which the filter does not depend on.
        panel_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel_));
        control_->setFocus();
    }

    QWidget panel_;
    KeyCounter* control_ = nullptr;
    CPanelKeyFilter* filter_ = nullptr;
    QList<int> commands_;
    int menus_ = 0;
};

TEST_F(PanelKeys, everyAcceleratorReachesItsCommandBeforeTheFocusedControl) {
    // Goes through the table in use, so an accelerator added later is covered without a change
    // here. Both lists are emptied for each key, so that a failure belongs to the key it names.
    for (const Accelerator& a : AcceleratorTable()) {
        commands_.clear();
        control_->pressed.clear();
        // With a text of its own, so that keys without a character (Cancel) go too.
        QTest::sendKeyEvent(QTest::Click, control_, Qt::Key(a.key), QString(), a.modifiers);
        const std::string name =
            QKeySequence(QKeyCombination(a.modifiers, Qt::Key(a.key))).toString().toStdString();
        EXPECT_EQ(commands_, QList<int>{a.command}) << name;
        EXPECT_TRUE(control_->pressed.isEmpty()) << name << " reached the control";
    }
    EXPECT_EQ(menus_, 0);
}

// None of these is an accelerator: P lacks its Ctrl, and Ctrl+Left has no entry although
// Ctrl+Right does. The control records key codes without modifiers, so Ctrl+Left appears as plain
// Left.
TEST_F(PanelKeys, otherKeysGoToTheFocusedControl) {
    QTest::keyClick(control_, Qt::Key_Space);
    QTest::keyClick(control_, Qt::Key_P);
    QTest::keyClick(control_, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(control_->pressed, (QList<int>{Qt::Key_Space, Qt::Key_P, Qt::Key_Left}));
    EXPECT_TRUE(commands_.isEmpty());
}

// The menu opens on the release of Alt, and only if nothing else happened while it was held.
// Return in between runs its own command, and a mouse click cancels the menu too, so the count
// stays at 1 after both.
TEST_F(PanelKeys, altPressedAndReleasedAloneOpensThePanelMenu) {
    QTest::keyClick(control_, Qt::Key_Alt);
    EXPECT_EQ(menus_, 1);

    // Alt used with another key is no menu key.
    QTest::keyPress(control_, Qt::Key_Alt);
    QTest::keyClick(control_, Qt::Key_Return, Qt::AltModifier);
    QTest::keyRelease(control_, Qt::Key_Alt);
    EXPECT_EQ(menus_, 1);
    EXPECT_EQ(commands_, QList<int>{cmd::kProperties});

    QTest::keyPress(control_, Qt::Key_Alt);
    QTest::mouseClick(control_, Qt::LeftButton);
    QTest::keyRelease(control_, Qt::Key_Alt);
    EXPECT_EQ(menus_, 1);
}

// Each key opens the menu once, with no wait for another key, and neither gets through to the
// control.
TEST_F(PanelKeys, theMenuKeyAndF10OpenThePanelMenu) {
    QTest::keyClick(control_, Qt::Key_Menu);
    QTest::keyClick(control_, Qt::Key_F10);
    EXPECT_EQ(menus_, 2);
    EXPECT_TRUE(control_->pressed.isEmpty());
}

// Escape is swallowed, whether it is sent to the control or to the panel itself. With Alt held it
// also counts as another key, so no menu follows, and the panel stays open.
TEST_F(PanelKeys, escapeDoesNothingAnywhereOnThePanel) {
    QTest::keyClick(control_, Qt::Key_Escape);
    QTest::keyClick(&panel_, Qt::Key_Escape);
    QTest::keyClick(control_, Qt::Key_Escape, Qt::AltModifier);
    EXPECT_TRUE(control_->pressed.isEmpty());
    EXPECT_TRUE(commands_.isEmpty());
    EXPECT_EQ(menus_, 0);
    EXPECT_TRUE(panel_.isVisible());
}

// The filter has to look at which window a key belongs to. Ctrl+P, a command on the panel, arrives
// here as an ordinary key. Alt is missing from the list only because KeyCounter leaves modifier
// keys out.
TEST_F(PanelKeys, keysOfAnotherWindowAreLeftAlone) {
    KeyCounter other;
    other.show();
    QTest::keyClick(&other, Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(&other, Qt::Key_Alt);
    QTest::keyClick(&other, Qt::Key_Escape);
    EXPECT_TRUE(commands_.isEmpty());
    EXPECT_EQ(menus_, 0);
    EXPECT_EQ(other.pressed, (QList<int>{Qt::Key_P, Qt::Key_Escape}));
}

TEST_F(PanelKeys, theFilterEndsWithThePanel) {
    // Qt stops calling an event filter once its object is destroyed, so from here on Ctrl+P goes
    // straight to the control.
    delete filter_;
    QTest::keyClick(control_, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(commands_.isEmpty());
    EXPECT_EQ(control_->pressed, QList<int>{Qt::Key_P});
}

}  // namespace
