// A still DVD menu is drawn again at the renderer window's new size: no new picture
// follows a still, so the last one has to fill the window after every resize.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "playback/dvd/dvd_graph_builder.h"
#include "tests/playback/dvd/dvd_harness.h"

// Last: Xlib defines macros (Bool, Status) that Qt's headers must not see.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace std::chrono_literals;

// Where the renderer's window is on the screen: away from the windows of the tests that
// run beside this one (what another window covers cannot be read back).
constexpr int kLeft = 650;
constexpr int kTop = 560;

// The menu's background colour (0x203060), as drawn: a blue well away from black.
bool IsMenuBlue(unsigned long pixel) {
    const int r = int((pixel >> 16) & 0xFF), g = int((pixel >> 8) & 0xFF), b = int(pixel & 0xFF);
    return b > 70 && b < 130 && r < 70 && g < 90 && b > r + 30;
}

class Screen {
public:
    Screen() : display_(XOpenDisplay(nullptr)) {}
    ~Screen() {
        if (display_)
            XCloseDisplay(display_);
    }
    explicit operator bool() const { return display_ != nullptr; }
    // The pixel at (x, y) of window w; 0 when it cannot be read.
    unsigned long PixelAt(Window w, int x, int y) {
        XSync(display_, False);
        XImage* image = XGetImage(display_, w, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return 0;
        const unsigned long p = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return p;
    }

private:
    Display* display_;
};

bool Eventually(const std::function<bool()>& condition, std::chrono::seconds bound = 20s) {
    const auto until = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < until) {
        if (condition())
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return condition();
}

bool WaitForGraphEvent(CFilterGraph* graph, std::int32_t code) {
    return Eventually([&] {
        std::int32_t c = 0;
        std::intptr_t a = 0, b = 0;
        if (graph->MediaEvent()->GetEvent(&c, &a, &b, 100) != S_OK)
            return false;
        graph->MediaEvent()->FreeEventParams(c, a, b);
        return c == code;
    });
}

TEST(DvdStillRedraw, aStillMenuFillsTheWindowAfterEveryResize) {
    Screen screen;
    ASSERT_TRUE(screen) << "needs an X server";
    std::unique_ptr<IDvdGraphBuilder> builder = CreateDvdGraphBuilder(nullptr);
    dvd::RenderStatus status;
    const QString volume =
        QString::fromStdString(dvdtest::FixturePath("main/DISC/VIDEO_TS/VIDEO_TS.IFO"));
    ASSERT_TRUE(SUCCEEDED(
        builder->RenderDvdVideoVolume(volume, dvd::kRenderPreferSoftwareDecoders, &status)));
    CFilterGraph* graph = nullptr;
    builder->GetFiltergraph(&graph);
    ASSERT_NE(graph, nullptr);
    CVideoWindow* window = graph->VideoWindow();
    ASSERT_NE(window, nullptr);
    const Window shown = static_cast<Window>(window->RendererWindow());
    window->SetWindowPosition(kLeft, kTop, 320, 240);
    window->put_Visible(true);
    ASSERT_TRUE(SUCCEEDED(graph->MediaControl()->Run()));
    ASSERT_TRUE(WaitForGraphEvent(graph, dvd::kEcDvdStillOn));
    ASSERT_TRUE(Eventually([&] { return IsMenuBlue(screen.PixelAt(shown, 310, 230)); }));

    // Larger, then smaller, then wide: the menu's blue reaches the far corner every time.
    for (auto [w, h] :
         {std::pair{720, 540}, std::pair{900, 640}, std::pair{400, 300}, std::pair{940, 400}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        window->SetWindowPosition(kLeft, kTop, w, h);
        EXPECT_TRUE(Eventually([&] {
            return IsMenuBlue(screen.PixelAt(shown, w - 6, h - 6)) &&
                   IsMenuBlue(screen.PixelAt(shown, 4, h - 6));
        })) << std::hex
            << screen.PixelAt(shown, w - 6, h - 6);
        if (const char* dump = std::getenv("BMD_DVD_STILL_SCREENSHOT"); dump && w == 900) {
            const std::string command =
                "import -window root -crop 900x640+650+560 " + std::string(dump);
            EXPECT_EQ(std::system(command.c_str()), 0);
        }
    }
    // A paused still as well.
    ASSERT_TRUE(SUCCEEDED(graph->MediaControl()->Pause()));
    window->SetWindowPosition(kLeft, kTop, 800, 600);
    EXPECT_TRUE(Eventually([&] { return IsMenuBlue(screen.PixelAt(shown, 794, 594)); }))
        << std::hex << screen.PixelAt(shown, 794, 594) << " " << screen.PixelAt(shown, 300, 200);
    graph->MediaControl()->Stop();
}

}  // namespace
