/*
 * Checks how several hooks share one window's events. A private event is sent to the window, and
 * each hook and the window itself write their name into a common list, so the list shows both who
 * was reached and in which order. The tests then change the chain by unhooking, destroying or
 * moving hooks and send the event again.
 */
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QWidget>
#include <string>
#include <vector>

#include "jacket/frame/wnd_subclasser2.h"

namespace {

// A registered type of its own, so events that Qt sends by itself are not noted.
const QEvent::Type kPing = static_cast<QEvent::Type>(QEvent::registerEventType());

// Shared by the windows and hooks of all tests; Ping empties it first, so nothing carries over.
std::vector<std::string> seen;

// A window that notes the pings its own handling gets.
struct Window : QWidget {
    bool event(QEvent* event) override {
        if (event->type() == kPing)
            seen.push_back("window");
        return QWidget::event(event);
    }
};

// A hook that notes each ping and passes it on, or swallows it.
struct Hook : CWndSubclasser2 {
    explicit Hook(std::string name, bool swallow = false)
        : name(std::move(name)), swallow(swallow) {}
    bool WindowProc(QEvent* event) override {
        // Other events take the base class's way, so that showing or closing the window works as
        // usual.
        if (event->type() != kPing)
            return CWndSubclasser2::WindowProc(event);
        seen.push_back(name);
        // Returning true without Default() ends the chain here: older hooks and the window do not
        // get the event.
        if (swallow)
            return true;
        // Hands the event to the next older hook, or to the window after the last one, and returns
        // their answer.
        return Default();
    }
    std::string name;
    bool swallow;
};

std::vector<std::string> Ping(QWidget& window) {
    seen.clear();
    QEvent ping(kPing);
    // sendEvent delivers before it returns, unlike postEvent, so the list is complete on the next
    // line.
    QCoreApplication::sendEvent(&window, &ping);
    return seen;
}

using Names = std::vector<std::string>;

}  // namespace

TEST(WndSubclasser2, theNewestHookSeesEventsFirstAndTheWindowLast) {
    Window window;
    Hook a("a");
    Hook b("b");
    a.HookWindow(&window);
    b.HookWindow(&window);
    EXPECT_EQ(CWndSubclasser2::HookCount(&window), 2);
    EXPECT_EQ(Ping(window), (Names{"b", "a", "window"}));
}

// For the removal {1, 2, 0}, b goes first and leaves c, a; then c goes and leaves a; then only the
// window is reached. The remaining hooks keep their order throughout.
TEST(WndSubclasser2, hooksComeOffInAnyOrder) {
    struct Case {
        const char* name;
        std::vector<int> removal;  // indexes of hooks a, b, c in the order they come off
        std::vector<Names> after;  // what a ping reaches after each removal
    };
    const Case cases[] = {
        {"first installed first", {0, 1, 2}, {{"c", "b", "window"}, {"c", "window"}, {"window"}}},
        {"middle first", {1, 2, 0}, {{"c", "a", "window"}, {"a", "window"}, {"window"}}},
        {"newest first", {2, 1, 0}, {{"b", "a", "window"}, {"a", "window"}, {"window"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window window;
        Hook hooks[] = {Hook("a"), Hook("b"), Hook("c")};
        for (Hook& hook : hooks) hook.HookWindow(&window);
        for (size_t i = 0; i < c.removal.size(); ++i) {
            // A null window takes the hook off.
            hooks[c.removal[i]].HookWindow(nullptr);
            EXPECT_FALSE(hooks[c.removal[i]].IsHooked());
            EXPECT_EQ(Ping(window), c.after[i]);
        }
        EXPECT_EQ(CWndSubclasser2::HookCount(&window), 0);
        window.show();  // the window's own handling works on without hooks
        EXPECT_TRUE(window.isVisible());
    }
}

TEST(WndSubclasser2, aHookThatHandlesAnEventKeepsItFromTheWindow) {
    Window window;
    Hook below("below");
    Hook swallower("swallower", true);
    below.HookWindow(&window);
    swallower.HookWindow(&window);
    EXPECT_EQ(Ping(window), (Names{"swallower"}));
}

TEST(WndSubclasser2, hooksLetGoWhenTheWindowOrTheHookGoes) {
    Hook a("a");
    {
        // Held by pointer so that the window can be destroyed while a and b are still hooked to
        // it.
        auto window = std::make_unique<Window>();
        Hook b("b");
        a.HookWindow(window.get());
        b.HookWindow(window.get());
        {
            // The newest hook is destroyed while hooked; the chain below it must stay whole.
            Hook c("c");
            c.HookWindow(window.get());
        }
        EXPECT_EQ(Ping(*window), (Names{"b", "a", "window"})) << "c went with its scope";
        window.reset();
        EXPECT_FALSE(a.IsHooked());
        EXPECT_FALSE(b.IsHooked());
    }
    Window other;
    // A hook whose window has gone can be used again on another one.
    a.HookWindow(&other);
    EXPECT_EQ(Ping(other), (Names{"a", "window"}));
}

TEST(WndSubclasser2, hookingAgainMovesTheHookToTheNewWindow) {
    Window first;
    Window second;
    Hook a("a");
    a.HookWindow(&first);
    // A hook serves one window at a time, so this also takes it off the first.
    a.HookWindow(&second);
    EXPECT_EQ(Ping(first), (Names{"window"}));
    EXPECT_EQ(Ping(second), (Names{"a", "window"}));
}
