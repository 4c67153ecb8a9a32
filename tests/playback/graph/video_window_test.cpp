// The renderer's window inside a real X window: placement, visibility, what is drawn in
// it, and a user closing it.

#include "playback/graph/filter_graph.h"
#include "playback/graph/filter_registry.h"
#include "tests/playback/graph/graph_test_support.h"
#include "tests/support/media_fixtures.h"

#include <gtest/gtest.h>

#include <QThread>
#include <array>
#include <chrono>
#include <functional>

// Last: Xlib defines macros (Bool, Status) that Qt's headers must not see.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// A plain top-level X window standing for the player's video window.
class OwnerWindow {
public:
    // At (x, y) on the screen: tests that run side by side keep their windows apart, since
    // what another window covers cannot be read back.
    explicit OwnerWindow(int x = 0, int y = 0) : display_(XOpenDisplay(nullptr)) {
        if (!display_)
            return;
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), x, y, 640, 480, 0, 0,
                                      WhitePixel(display_, DefaultScreen(display_)));
        XMapWindow(display_, window_);
        XSync(display_, False);
    }
    ~OwnerWindow() {
        if (!display_)
            return;
        XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }
    explicit operator bool() const { return display_ != nullptr; }
    Display* display() const { return display_; }
    Window id() const { return window_; }

    bool IsChild(Window child) const {
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        XSync(display_, False);
        if (!XQueryTree(display_, window_, &root, &parent, &children, &count))
            return false;
        bool found = false;
        for (unsigned i = 0; i < count; ++i) found = found || children[i] == child;
        if (children)
            XFree(children);
        return found;
    }
    XWindowAttributes Attributes(Window w) const {
        XSync(display_, False);
        XWindowAttributes a{};
        XGetWindowAttributes(display_, w, &a);
        return a;
    }
    // The frame number drawn in the renderer's window (the band of its top rows).
    int FrameNumberShown(Window w, int width) const {
        XSync(display_, False);
        XImage* image =
            XGetImage(display_, w, 0, 0, static_cast<unsigned>(width), 8, AllPlanes, ZPixmap);
        if (!image)
            return -1;
        int number = 0;
        for (int bit = 0; bit < 16 && number >= 0; ++bit) {
            const unsigned long p = XGetPixel(image, (2 * bit + 1) * width / 32, 4);
            const int level = int(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
            if (level > 170)
                number |= 1 << bit;
            else if (level > 85)
                number = -1;
        }
        XDestroyImage(image);
        return number;
    }

    // The mean of the three colours of pixel (x, y) of window w, -1 outside it.
    int LevelAt(Window w, int x, int y) const {
        XSync(display_, False);
        XImage* image = XGetImage(display_, w, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return -1;
        const unsigned long p = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return int(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
    }

private:
    Display* display_ = nullptr;
    Window window_ = 0;
};

bool Eventually(const std::function<bool()>& condition) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
        if (condition())
            return true;
        QThread::msleep(20);
    }
    return condition();
}

TEST(VideoWindow, theVideoIsDrawnInAChildOfTheOwnerWhereThePlayerPutsIt) {
    OwnerWindow owner;
    ASSERT_TRUE(owner) << "needs an X server";
    auto graph = graph_test::Rendered(media_fixtures::MpegPsMpeg2Ac3());
    ASSERT_TRUE(graph);
    CVideoWindow* window = graph->VideoWindow();
    ASSERT_TRUE(window);
    const Window renderer = static_cast<Window>(window->RendererWindow());
    ASSERT_NE(renderer, 0u);

    ASSERT_EQ(window->put_AutoShow(false), S_OK);
    ASSERT_EQ(window->put_Visible(false), S_OK);
    ASSERT_EQ(window->put_Owner(owner.id()), S_OK);
    ASSERT_EQ(window->put_MessageDrain(owner.id()), S_OK);
    ASSERT_EQ(window->put_WindowStyle(WS_CHILD), S_OK);
    ASSERT_EQ(window->SetWindowPosition(10, 20, 360, 240), S_OK);
    ASSERT_EQ(window->put_Visible(true), S_OK);
    EXPECT_TRUE(owner.IsChild(renderer));

    const XWindowAttributes a = owner.Attributes(renderer);
    EXPECT_EQ(a.x, 10);
    EXPECT_EQ(a.y, 20);
    EXPECT_EQ(a.width, 360);
    EXPECT_EQ(a.height, 240);
    EXPECT_EQ(a.map_state, IsViewable);
    int32_t l, t, w, h;
    ASSERT_EQ(window->GetWindowPosition(&l, &t, &w, &h), S_OK);
    EXPECT_EQ((std::array{l, t, w, h}), (std::array{10, 20, 360, 240}));
    NativeWindow got = 0;
    ASSERT_EQ(window->get_Owner(&got), S_OK);
    EXPECT_EQ(got, owner.id());
    int32_t style = 0;
    ASSERT_EQ(window->get_WindowStyle(&style), S_OK);
    EXPECT_EQ(style, WS_CHILD);

    // The picture at 1.48 s (frame 37), scaled to the window, is what the window shows.
    ASSERT_TRUE(graph_test::PauseAt(*graph, 1.48));
    EXPECT_TRUE(Eventually([&] { return owner.FrameNumberShown(renderer, 360) == 37; }))
        << owner.FrameNumberShown(renderer, 360);
    ASSERT_TRUE(graph_test::PauseAt(*graph, 2.0));
    EXPECT_TRUE(Eventually([&] { return owner.FrameNumberShown(renderer, 360) == 50; }));

    // Resized while paused, the picture is drawn again at the new size.
    ASSERT_EQ(window->put_Width(480), S_OK);
    EXPECT_EQ(owner.Attributes(renderer).width, 480);
    EXPECT_TRUE(Eventually([&] { return owner.FrameNumberShown(renderer, 480) == 50; }));

    ASSERT_EQ(window->put_WindowState(SW_HIDE), S_OK);
    EXPECT_EQ(owner.Attributes(renderer).map_state, IsUnmapped);
    ASSERT_EQ(window->put_WindowState(SW_SHOW), S_OK);
    EXPECT_EQ(owner.Attributes(renderer).map_state, IsViewable);
    ASSERT_EQ(window->put_Visible(false), S_OK);
    bool visible = true;
    ASSERT_EQ(window->get_Visible(&visible), S_OK);
    EXPECT_FALSE(visible);
    ASSERT_EQ(window->put_Owner(0), S_OK);
    EXPECT_FALSE(owner.IsChild(renderer));
    EXPECT_EQ(window->put_BackgroundPalette(true), S_OK);
}

// A picture no new frame follows (a still menu, a paused stream that cannot seek) is drawn
// again at the window's new size, running or paused.
TEST(VideoWindow, aStillPictureIsDrawnAgainAtTheNewSizeRunningOrPaused) {
    OwnerWindow owner(0, 700);
    ASSERT_TRUE(owner) << "needs an X server";
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        auto graph = CFilterGraph::Create();
        auto source = graph_test::AppSource();
        ASSERT_EQ(graph->AddFilter(source), S_OK);
        std::shared_ptr<CGraphFilter> renderer;
        ASSERT_EQ(
            graph->AddRegisteredFilter(QString::fromLatin1(kVideoRendererFilterName), &renderer),
            S_OK);
        ASSERT_EQ(graph->Connect(source->FindPin("src"), renderer->FindPin("Input")), S_OK);
        CVideoWindow* window = graph->VideoWindow();
        ASSERT_TRUE(window);
        const Window shown = static_cast<Window>(window->RendererWindow());
        ASSERT_EQ(window->put_Owner(owner.id()), S_OK);
        ASSERT_EQ(window->put_WindowStyle(WS_CHILD), S_OK);
        ASSERT_EQ(window->SetWindowPosition(0, 0, 160, 120), S_OK);
        ASSERT_EQ(window->put_Visible(true), S_OK);
        // One picture, and no other after it (pushed while paused: a running sink would
        // drop it as late on a busy machine).
        ASSERT_EQ(graph->MediaControl()->Pause(), S_OK);
        ASSERT_TRUE(graph_test::PushRgbFrame(*source, 64, 48, 0.0, 200));
        auto grey = [&](int x, int y) {
            const int level = owner.LevelAt(shown, x, y);
            return level > 170 && level < 230;
        };
        ASSERT_TRUE(Eventually([&] { return grey(80, 60) && grey(150, 110); }));
        if (!paused) {
            ASSERT_EQ(graph->MediaControl()->Run(), S_OK);
            ASSERT_TRUE(graph_test::Settle(*graph));
        }

        ASSERT_EQ(window->SetWindowPosition(0, 0, 480, 360), S_OK);
        EXPECT_TRUE(Eventually([&] { return grey(470, 350) && grey(10, 10); }))
            << "the picture kept its old size: " << owner.LevelAt(shown, 470, 350);
        ASSERT_EQ(window->SetWindowPosition(0, 0, 200, 100), S_OK);
        EXPECT_TRUE(Eventually([&] { return grey(190, 90); }));
        graph->MediaControl()->Stop();
    }
}

TEST(VideoWindow, autoShowShowsTheWindowWhenTheGraphPauses) {
    OwnerWindow owner;
    ASSERT_TRUE(owner);
    for (bool auto_show : {true, false}) {
        auto graph = graph_test::Rendered(media_fixtures::MpegPsMpeg2Mpa());
        ASSERT_TRUE(graph);
        CVideoWindow* window = graph->VideoWindow();
        bool flag = !auto_show;
        ASSERT_EQ(window->get_AutoShow(&flag), S_OK);
        EXPECT_TRUE(flag) << "on by default";
        ASSERT_EQ(window->put_AutoShow(auto_show), S_OK);
        ASSERT_EQ(window->put_Owner(owner.id()), S_OK);
        ASSERT_EQ(graph->MediaControl()->Pause(), S_OK);
        ASSERT_TRUE(graph_test::Settle(*graph));
        const Window renderer = static_cast<Window>(window->RendererWindow());
        EXPECT_EQ(owner.Attributes(renderer).map_state == IsViewable, auto_show);
        // Before the player places it, the window has the picture's own size.
        EXPECT_EQ(owner.Attributes(renderer).width, 352);
        EXPECT_EQ(owner.Attributes(renderer).height, 288);
    }
}

TEST(VideoWindow, closingAWindowWithoutOwnerIsAUserAbort) {
    OwnerWindow x;
    ASSERT_TRUE(x);
    auto graph = graph_test::Rendered(media_fixtures::MpegPsMpeg2Mpa());
    ASSERT_TRUE(graph);
    CVideoWindow* window = graph->VideoWindow();
    ASSERT_EQ(window->put_Visible(true), S_OK);
    const Window renderer = static_cast<Window>(window->RendererWindow());
    // What a window manager sends when the user closes the window.
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = renderer;
    close.xclient.message_type = XInternAtom(x.display(), "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] =
        static_cast<long>(XInternAtom(x.display(), "WM_DELETE_WINDOW", False));
    XSendEvent(x.display(), renderer, False, NoEventMask, &close);
    XSync(x.display(), False);
    EXPECT_TRUE(graph_test::WaitForEvent(*graph, EC_USERABORT));
    EXPECT_TRUE(Eventually([&] { return x.Attributes(renderer).map_state == IsUnmapped; }));
}

TEST(VideoWindow, theOwnerGoingFirstDoesNotHurtTheGraph) {
    auto graph = graph_test::Rendered(media_fixtures::MpegPsMpeg2Mpa());
    ASSERT_TRUE(graph);
    {
        OwnerWindow owner;
        ASSERT_TRUE(owner);
        ASSERT_EQ(graph->VideoWindow()->put_Owner(owner.id()), S_OK);
        ASSERT_EQ(graph->VideoWindow()->put_Visible(true), S_OK);
        ASSERT_TRUE(graph_test::PauseAt(*graph, 1.0));
    }
    // The renderer's window went with its owner; playing on and closing are still fine.
    ASSERT_EQ(graph->MediaControl()->Run(), S_OK);
    EXPECT_TRUE(graph_test::WaitForEvent(*graph, EC_COMPLETE));
    EXPECT_EQ(graph->VideoWindow()->put_Owner(0), S_OK);
}

}  // namespace
