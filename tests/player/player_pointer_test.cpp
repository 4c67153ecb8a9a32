// The pointer over a DVD menu in the real panel's video window, moved and clicked through
// the X server as a user's mouse would be: the highlight follows the pointer and a click
// plays the button's title. The pointer is the whole server's, so these tests run alone.

#include <gtest/gtest.h>

#include <QPoint>
#include <QSize>

#include "app/settings/settings_store.h"
#include "jacket/controls/skin_static.h"
#include "playback/control_unit/control_unit.h"
#include "playback/dvd/dvd_info.h"
#include "playback/graph/filter_graph.h"
#include "playback/graph/video_window.h"
#include "player/command_ids.h"
#include "tests/player/player_test_support.h"

// Xlib last: its macros (Bool, Status, None) clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

using namespace player_test;

namespace {

// The menu's buttons in the 720x480 picture (tests/fixtures/make-dvd.sh): three rows of
// text at x 240, y 158, 238 and 318, 28 points high.
constexpr QPoint kButtonCentre[] = {{360, 172}, {360, 252}, {360, 332}};
constexpr QSize kPicture{720, 480};

QString MainVolume() {
    return QStringLiteral(BMD_DVD_FIXTURES_DIR "/main/DISC/VIDEO_TS");
}

// A connection of its own to the X server for the pointer.
class Pointer {
public:
    Pointer() : display_(XOpenDisplay(nullptr)) {}
    ~Pointer() {
        if (!display_)
            return;
        // Out of the way of the next test's windows.
        XTestFakeMotionEvent(display_, -1, WidthOfScreen(DefaultScreenOfDisplay(display_)) - 1,
                             HeightOfScreen(DefaultScreenOfDisplay(display_)) - 1, 0);
        XSync(display_, False);
        XCloseDisplay(display_);
    }
    bool Usable() const {
        int event = 0, error = 0, major = 0, minor = 0;
        return display_ && XTestQueryExtension(display_, &event, &error, &major, &minor);
    }
    // The point of the picture shown in `window` (its picture fills the window) on the
    // screen; false when the window is not on it.
    bool OnScreen(unsigned long window, QPoint picturePoint, QPoint* screen) const {
        Window root = 0;
        Window child = 0;
        int x = 0, y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        if (!XGetGeometry(display_, window, &root, &x, &y, &width, &height, &border, &depth) ||
            width == 0 || height == 0)
            return false;
        if (!XTranslateCoordinates(display_, window, root, 0, 0, &x, &y, &child))
            return false;
        *screen = QPoint(x + picturePoint.x() * int(width) / kPicture.width(),
                         y + picturePoint.y() * int(height) / kPicture.height());
        return true;
    }
    void MoveTo(QPoint screen) {
        XTestFakeMotionEvent(display_, -1, screen.x(), screen.y(), 0);
        XSync(display_, False);
    }
    void Click() {
        XTestFakeButtonEvent(display_, 1, True, 0);
        XTestFakeButtonEvent(display_, 1, False, 0);
        XSync(display_, False);
    }

private:
    Display* display_;
};

class PlayerPointer : public ::testing::Test {
protected:
    void SetUp() override { FreshSettings(); }

    bool OpenToMenu(Panel& panel) {
        if (!panel.Dialog().OpenMedia(MainVolume()))
            return false;
        CBmdControlUnit* unit = panel.Unit();
        return unit && PumpUntil([&] {
                   return unit->GetDvdDomain() == DVD_DOMAIN_VIDEO_MANAGER_MENU &&
                          unit->stillWithButtons.load() && unit->IsRunning();
               });
    }
    static uint32_t CurrentButton(CBmdControlUnit& unit) {
        uint32_t available = 0;
        uint32_t current = 0;
        if (!unit.DvdInfo() || unit.DvdInfo()->GetCurrentButton(&available, &current) < 0)
            return 0;
        return current;
    }
    static unsigned long RendererWindow(CBmdControlUnit& unit) {
        CVideoWindow* video = unit.Graph() ? unit.Graph()->VideoWindow() : nullptr;
        return video ? static_cast<unsigned long>(video->RendererWindow()) : 0;
    }
    static QSize PictureSize(CBmdControlUnit& unit) {
        CVideoWindow* video = unit.Graph() ? unit.Graph()->VideoWindow() : nullptr;
        int32_t left = 0, top = 0, width = 0, height = 0;
        if (!video || video->GetWindowPosition(&left, &top, &width, &height) < 0)
            return {};
        return {width, height};
    }
    static QPoint PictureOrigin(CBmdControlUnit& unit) {
        CVideoWindow* video = unit.Graph() ? unit.Graph()->VideoWindow() : nullptr;
        int32_t left = 0, top = 0, width = 0, height = 0;
        if (!video || video->GetWindowPosition(&left, &top, &width, &height) < 0)
            return {};
        return {left, top};
    }
    // Where button `index` (0 based) of the menu is on the screen now.
    static bool ButtonOnScreen(Pointer& pointer, CBmdControlUnit& unit, int index, QPoint* screen) {
        const unsigned long window = RendererWindow(unit);
        return window && pointer.OnScreen(window, kButtonCentre[index], screen);
    }
};

TEST_F(PlayerPointer, theHighlightFollowsThePointerAndAClickPlaysTheButtonsTitle) {
    Pointer pointer;
    ASSERT_TRUE(pointer.Usable()) << "no XTEST on this X server";
    Panel panel;
    ASSERT_TRUE(OpenToMenu(panel));
    CBmdControlUnit& unit = *panel.Unit();
    panel.Frame()->raise();
    ASSERT_TRUE(PumpUntil([&] { return CurrentButton(unit) == 1; }));

    // Over the third button, then the second: the highlight moves with the pointer.
    for (const uint32_t button : {3u, 2u}) {
        QPoint screen;
        ASSERT_TRUE(ButtonOnScreen(pointer, unit, int(button) - 1, &screen));
        pointer.MoveTo(screen);
        EXPECT_TRUE(PumpUntil([&] { return CurrentButton(unit) == button; }))
            << "the pointer at " << screen.x() << "," << screen.y() << " left button "
            << CurrentButton(unit) << " highlighted, not " << button;
    }

    // A click on the second button plays title 2.
    QPoint screen;
    ASSERT_TRUE(ButtonOnScreen(pointer, unit, 1, &screen));
    pointer.MoveTo(screen);
    pointer.Click();
    EXPECT_TRUE(PumpUntil([&] { return unit.GetDvdDomain() == DVD_DOMAIN_TITLE; }))
        << "domain " << unit.GetDvdDomain();
    EXPECT_TRUE(PumpUntil([&] {
        return panel.Dialog().Field(IDC_TITLE_TEXT)->GetText().contains(QStringLiteral("2"));
    })) << panel.Dialog().Field(IDC_TITLE_TEXT)->GetText().toStdString();
}

// The picture scaled up, and placed inside a larger window with room beside it: the point
// still lands on the button under it.
TEST_F(PlayerPointer, theHighlightFollowsThePointerOverAZoomedOrPlacedPicture) {
    // With the aspect kept, the full window's picture stands centred with room beside it.
    WriteSettingInt("bMaintainAspectRatio", 1);
    Pointer pointer;
    ASSERT_TRUE(pointer.Usable()) << "no XTEST on this X server";
    Panel panel;
    ASSERT_TRUE(OpenToMenu(panel));
    CBmdControlUnit& unit = *panel.Unit();
    const unsigned long renderer = RendererWindow(unit);
    for (const int zoom : {ID_ZOOM_200, ID_ZOOM_FULL_WINDOW}) {
        SCOPED_TRACE(zoom);
        panel.Dialog().DispatchCommand(zoom);
        ASSERT_TRUE(PumpUntil([&] { return PictureSize(unit).width() > 720; }));
        if (zoom == ID_ZOOM_FULL_WINDOW) {
            EXPECT_GT(PictureOrigin(unit).x() + PictureOrigin(unit).y(), 0);
        }
        panel.Frame()->raise();
        for (const uint32_t button : {3u, 1u, 2u}) {
            QPoint screen;
            ASSERT_TRUE(pointer.OnScreen(renderer, kButtonCentre[button - 1], &screen));
            pointer.MoveTo(screen);
            EXPECT_TRUE(PumpUntil([&] { return CurrentButton(unit) == button; }))
                << "the pointer at " << screen.x() << "," << screen.y() << " left button "
                << CurrentButton(unit) << " highlighted, not " << button;
        }
        panel.Dialog().DispatchCommand(ID_ZOOM_100);
        ASSERT_TRUE(PumpUntil([&] { return PictureSize(unit).width() == 720; }));
    }
}

TEST_F(PlayerPointer, aClickBesideTheButtonsStaysInTheMenu) {
    Pointer pointer;
    ASSERT_TRUE(pointer.Usable()) << "no XTEST on this X server";
    Panel panel;
    ASSERT_TRUE(OpenToMenu(panel));
    CBmdControlUnit& unit = *panel.Unit();
    panel.Frame()->raise();
    ASSERT_TRUE(PumpUntil([&] { return CurrentButton(unit) == 1; }));
    // Over the menu's title text, above every button, and clicked: still the menu.
    QPoint screen;
    const unsigned long window = RendererWindow(unit);
    ASSERT_TRUE(window && pointer.OnScreen(window, QPoint(360, 60), &screen));
    pointer.MoveTo(screen);
    pointer.Click();
    PumpFor(1500);
    EXPECT_EQ(unit.GetDvdDomain(), DVD_DOMAIN_VIDEO_MANAGER_MENU);
    EXPECT_EQ(CurrentButton(unit), 1u);
}

}  // namespace
