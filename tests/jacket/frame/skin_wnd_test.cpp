/*
 * Drives a real jacketed window with simulated mouse input and compares single pixels with the
 * colours of a generated test jacket. A shared fixture loads the jacket, shows the window at a
 * fixed size and translates between window and caption bitmap coordinates. A paint has to run
 * before the cached caption is read, which is why several tests grab the window and drop the
 * picture. Commands are recorded instead of carried out, so one window can serve several clicks.
 */
#include <gtest/gtest.h>
#include <QPainter>
#include <QTest>
#include <QWindow>

#include "jacket/frame/caption_messages.h"
#include "jacket/frame/frame_geometry.h"
#include "jacket/frame/skin_wnd.h"
#include "jacket/frame/system_metrics.h"
#include "jacket/frame/wnd_subclasser2.h"
#include "tests/jacket/controls/test_jacket.h"

using namespace test_jacket;

namespace {

constexpr int kClose = 10;  // ButtonColour index of each caption button piece
constexpr int kMinimize = 11;
constexpr int kMaximize = 12;
constexpr int kRestore = 13;

// A jacketed window that notes the system commands its caption buttons send.
struct Window : CSkinWnd {
    // The base class is not called, so a click on close leaves the window open for the checks that
    // follow.
    void OnSysCommand(int command) override { commands.push_back(command); }
    std::vector<int> commands;
};

// Counts the paint requests of the caption that reach the window.
struct PaintCounter : CWndSubclasser2 {
    bool WindowProc(QEvent* event) override {
        if (event->type() == RegisterCaptionMessage(WM_SKIN_PAINTCAPTION))
            ++captions;
        // The request must go on down the chain, or the caption would not be painted while it is
        // counted.
        return CWndSubclasser2::WindowProc(event);
    }
    int captions = 0;
};

struct Shown {
    // The style is set before the jacket and the geometry, and the window is shown before any
    // mouse input, because windowHandle() is null until the native window exists. The expected
    // coordinates in the tests rest on the size 300x200.
    explicit Shown(int useSystemMetrics = 0, std::uint32_t style = WS_OVERLAPPEDWINDOW) {
        Builder builder;
        builder.useSystemMetrics = useSystemMetrics;
        jacket = builder.Load();
        window.SetFrameStyle(style);
        window.ApplyJacket(jacket.get());
        window.setWindowTitle("Caption");
        window.setGeometry(100, 100, 300, 200);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Moves to the pointer's last place are dropped: start from the client area.
        QTest::mouseMove(window.windowHandle(), QPoint(150, 100));
    }
    // Grabbing renders the widget, so it also brings the caption cache up to date. RGB32 gives
    // pixels a known layout.
    QImage Grab() { return window.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // The middle of a caption button in window coordinates.
    QPoint Button(int code) const {
        // The caption rectangle is in window coordinates, so the result can go straight to QTest.
        // It is read at each call and therefore follows a maximized window.
        const QRect caption = window.CaptionRect();
        return CaptionButtonSquare(caption, code, 18, 18).center();
    }
    // Where a caption button's image lies in the caption bitmap.
    QPoint ButtonImage(int code) const {
        // Only the caption's width goes in, so the result is relative to the caption. For width
        // 294 the close image is 16x14 at (276, 2), with its middle at (283, 8); add the caption's
        // top left corner to find it in the window.
        return CaptionButtonImageRect(code, window.CaptionRect().width(), 18, 18).center();
    }
    // Reads the cache for the current activation state, so the checks hold whether or not the
    // window manager made the window active.
    QRgb CacheAt(QPoint p) const {
        return Rgb(window.Caption().Cache(window.Caption().IsActive()), p.x(), p.y());
    }
    QWindow* Handle() { return window.windowHandle(); }
    // Declared before the window, which holds on to it by plain pointer: members are destroyed in
    // reverse order, so the jacket outlives the window.
    std::unique_ptr<CJacketInfo> jacket;
    Window window;
};

}  // namespace

TEST(SkinWnd, frameSizesComeFromTheJacketOrFromTheDesktop) {
    {
        // With 0 the jacket's own sizes count: 300 - 3 - 3 = 294 wide and 200 - 21 - 3 = 176 high,
        // where 21 is the top frame plus the caption.
        Shown shown(0);
        EXPECT_EQ(shown.window.GetMetric(SM_CXFRAME), 3);
        EXPECT_EQ(shown.window.GetMetric(SM_CYFRAME), 3);
        EXPECT_EQ(shown.window.GetMetric(SM_CYCAPTION), 18);
        EXPECT_EQ(shown.window.ClientRect(), QRect(3, 21, 294, 176));
        EXPECT_EQ(shown.window.CaptionRect(), QRect(3, 3, 294, 18));
    }
    {
        // With 1 the expected values are asked from the desktop, as they differ between machines.
        Shown shown(1);
        const int frame = GetSystemMetrics(SM_CXFRAME);
        const int caption = GetSystemMetrics(SM_CYCAPTION);
        EXPECT_EQ(shown.window.GetMetric(SM_CXFRAME), frame);
        EXPECT_EQ(shown.window.ClientRect(),
                  QRect(QPoint(0, 0), QSize(300, 200))
                      .adjusted(frame, GetSystemMetrics(SM_CYFRAME) + caption, -frame,
                                -GetSystemMetrics(SM_CYFRAME)));
    }
    {
        // Without a resizable frame the dialog frame sizes count: from the jacket the same.
        Shown shown(0, WS_CAPTION);
        EXPECT_EQ(shown.window.ClientRect(), QRect(3, 21, 294, 176));
    }
}

// The frame is 3 pixels thick, so the points lie inside it: 298 is in the right columns 297 to
// 299, and 198 in the bottom rows 197 to 199. The mask removes the alpha byte that qRgb sets.
TEST(SkinWnd, paintsEdgesCornersAndTheFillPatternFromTheJacket) {
    Shown shown;
    const QImage image = shown.Grab();
    EXPECT_EQ(Rgb(image, 0, 0), 0x00C0C0u) << "corner";
    EXPECT_EQ(Rgb(image, 150, 1), 0xC00000u) << "top edge";
    EXPECT_EQ(Rgb(image, 1, 100), 0x0000C0u) << "left edge";
    EXPECT_EQ(Rgb(image, 298, 100), 0xC0C000u) << "right edge";
    EXPECT_EQ(Rgb(image, 150, 198), 0x00C000u) << "bottom edge";
    EXPECT_EQ(Rgb(image, 150, 100), qRgb(200, 180, 40) & 0xFFFFFF) << "fill pattern";

    shown.window.SetClassBackground(QColor(10, 20, 30));
    EXPECT_EQ(Rgb(shown.Grab(), 150, 100), qRgb(10, 20, 30) & 0xFFFFFF)
        << "a class background replaces the pattern";
}

TEST(SkinWnd, theCaptionShowsItsButtonsAndADisabledMaximizeWithoutTheBox) {
    {
        Shown shown;
        const QImage image = shown.Grab();
        const QPoint origin = shown.window.CaptionRect().topLeft();
        // Checks the window itself, to show that the cached caption lands at the caption's origin;
        // row 8 is the middle of the button image. The second argument of ButtonColour is the
        // state: 0 normal, 1 hot, 2 pressed, 3 disabled.
        EXPECT_EQ(Rgb(image, origin.x() + shown.ButtonImage(HTCLOSE).x(), origin.y() + 8),
                  ButtonColour(kClose, 0));
        EXPECT_EQ(shown.CacheAt(shown.ButtonImage(HTMAXBUTTON)), ButtonColour(kMaximize, 0));
        EXPECT_EQ(shown.CacheAt(shown.ButtonImage(HTMINBUTTON)), ButtonColour(kMinimize, 0));
    }
    {
        Shown shown(0, WS_OVERLAPPEDWINDOW & ~WS_MAXIMIZEBOX);
        shown.Grab();
        EXPECT_EQ(shown.CacheAt(shown.ButtonImage(HTMAXBUTTON)), ButtonColour(kMaximize, 3));
        // Its square acts as caption: a press there is swallowed and sends nothing.
        QTest::mouseClick(shown.Handle(), Qt::LeftButton, {}, shown.Button(HTMAXBUTTON));
        EXPECT_TRUE(shown.window.commands.empty());
        // The press did not start a drag of the window either.
        EXPECT_EQ(shown.window.pos(), QPoint(100, 100));
    }
}

TEST(SkinWnd, captionButtonsLightUpPressAndSendTheirCommandWhenReleasedOnThem) {
    Shown shown;
    shown.Grab();
    const QPoint close = shown.Button(HTCLOSE);
    QTest::mouseMove(shown.Handle(), close);
    EXPECT_EQ(shown.window.Caption().CurrentButton(), HTCLOSE);
    EXPECT_EQ(shown.CacheAt(shown.ButtonImage(HTCLOSE)), ButtonColour(kClose, 1)) << "hot";

    QTest::mousePress(shown.Handle(), Qt::LeftButton, {}, close);
    EXPECT_EQ(shown.CacheAt(shown.ButtonImage(HTCLOSE)), ButtonColour(kClose, 2)) << "pressed";
    QTest::mouseRelease(shown.Handle(), Qt::LeftButton, {}, close);
    EXPECT_EQ(shown.window.commands, std::vector<int>{SC_CLOSE});
    // The pointer is still on the button, yet after the command its look is normal, not hot.
    EXPECT_EQ(shown.CacheAt(shown.ButtonImage(HTCLOSE)), ButtonColour(kClose, 0));

    struct Case {
        int button;
        int command;
    };
    // The window is not maximized here, so the middle button sends SC_MAXIMIZE and not SC_RESTORE.
    for (const Case& c : {Case{HTMINBUTTON, SC_MINIMIZE}, Case{HTMAXBUTTON, SC_MAXIMIZE}}) {
        shown.window.commands.clear();
        QTest::mouseClick(shown.Handle(), Qt::LeftButton, {}, shown.Button(c.button));
        EXPECT_EQ(shown.window.commands, std::vector<int>{c.command});
    }

    // Pressed on close, released elsewhere: nothing; dragged off and back: nothing either.
    shown.window.commands.clear();
    QTest::mousePress(shown.Handle(), Qt::LeftButton, {}, close);
    QTest::mouseRelease(shown.Handle(), Qt::LeftButton, {}, QPoint(150, 100));
    EXPECT_TRUE(shown.window.commands.empty());
    EXPECT_EQ(shown.window.Caption().CurrentButton(), -1);
    QTest::mousePress(shown.Handle(), Qt::LeftButton, {}, close);
    QTest::mouseMove(shown.Handle(), QPoint(150, 100));
    // Leaving the pressed button already cancels the press, so coming back with the button held
    // and releasing there sends no command.
    EXPECT_EQ(shown.CacheAt(shown.ButtonImage(HTCLOSE)), ButtonColour(kClose, 0));
    QTest::mouseMove(shown.Handle(), close);
    QTest::mouseRelease(shown.Handle(), Qt::LeftButton, {}, close);
    EXPECT_TRUE(shown.window.commands.empty());

    // The pointer leaving the window ends the hot look.
    QTest::mouseMove(shown.Handle(), shown.Button(HTMINBUTTON));
    EXPECT_EQ(shown.window.Caption().CurrentButton(), HTMINBUTTON);
    // Sent by hand, since a simulated pointer does not reliably leave the window.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&shown.window, &leave);
    EXPECT_EQ(shown.window.Caption().CurrentButton(), -1);
}

TEST(SkinWnd, aMaximizedWindowShowsRestoreAndItsButtonRestores) {
    Shown shown;
    shown.window.showMaximized();
    // Maximizing goes through the window system and may finish later, so the test waits, and stops
    // here if it does not happen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.window.isMaximized(); }, 5000));
    shown.Grab();
    EXPECT_EQ(shown.CacheAt(shown.ButtonImage(HTMAXBUTTON)), ButtonColour(kRestore, 0));
    QTest::mouseClick(shown.Handle(), Qt::LeftButton, {}, shown.Button(HTMAXBUTTON));
    EXPECT_EQ(shown.window.commands, std::vector<int>{SC_RESTORE});
}

TEST(SkinWnd, activationSwitchesBetweenTheCachedCaptions) {
    Shown shown;
    // Declared after the window, so the hook comes off while the window still lives.
    PaintCounter counter;
    counter.HookWindow(&shown.window);
    // The events are sent directly, so the test does not depend on who has the focus. repaint()
    // paints at once, which makes the counter valid when the call returns.
    auto activate = [&](bool active) {
        QEvent change(active ? QEvent::WindowActivate : QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(&shown.window, &change);
        shown.window.repaint();
    };
    activate(true);
    activate(false);
    const int built = counter.captions;
    // Not two: the caption of one state may have been painted while the window was shown, before
    // the counter was hooked.
    EXPECT_GE(built, 1);
    // The caption covers (3, 3) to (296, 20), so this point is one pixel in from its left end,
    // where the gradient begins.
    const QRgb inactive = Rgb(shown.Grab(), 4, 20);
    activate(true);
    const QRgb active = Rgb(shown.Grab(), 4, 20);
    activate(false);
    activate(true);
    EXPECT_EQ(counter.captions, built) << "no new paint request: both caches were there";
    EXPECT_NE(active, inactive);
    EXPECT_EQ(active, GetSysColor(COLOR_ACTIVECAPTION, shown.window.palette()).rgb() & 0xFFFFFF)
        << "the gradient starts with the caption colour";

    shown.window.setWindowTitle("Another caption");
    shown.window.repaint();
    EXPECT_EQ(counter.captions, built + 1) << "a new title paints the caption again";
}

TEST(SkinWnd, draggingTheCaptionMovesAndAnEdgeResizesTheWindow) {
    Shown shown;
    const QPoint start = shown.window.pos();
    // Row 10 is in the caption and x = 60 is far left of the buttons, so the press starts a move.
    QTest::mousePress(shown.Handle(), Qt::LeftButton, {}, QPoint(60, 10));
    QTest::mouseMove(shown.Handle(), QPoint(90, 30));
    // The window has moved under the pointer: the same place is now 30, 20 further left.
    QTest::mouseRelease(shown.Handle(), Qt::LeftButton, {}, QPoint(60, 10));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.window.pos() == start + QPoint(30, 20); }, 5000))
        << shown.window.pos().x() << "," << shown.window.pos().y();

    const int width = shown.window.width();
    // Column 299 is the window's last one and belongs to the right frame. The left edge stays put,
    // so after moving to 279 the window is 280 wide.
    QTest::mousePress(shown.Handle(), Qt::LeftButton, {}, QPoint(299, 100));
    QTest::mouseMove(shown.Handle(), QPoint(279, 100));
    QTest::mouseRelease(shown.Handle(), Qt::LeftButton, {}, QPoint(279, 100));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.window.width() == width - 20; }, 5000))
        << shown.window.width();
}

TEST(SkinWnd, anotherJacketRedrawsTheCachedCaption) {
    Shown shown;
    shown.Grab();
    EXPECT_EQ(shown.CacheAt(shown.ButtonImage(HTCLOSE)), ButtonColour(kClose, 0));
    Builder other;
    const QRgb closeColour = 0x123456;
    QPainter painter(&other.nonClient);
    // Recolours the close button in all its states: 16 pixels is the width of an image, and 56
    // rows hold four images of 14.
    painter.fillRect(12, 6, 16, 56, QColor(closeColour));
    // The painter has to finish before the image is used by Load.
    painter.end();
    auto jacket = other.Load();
    shown.window.ApplyJacket(jacket.get());
    shown.Grab();
    EXPECT_EQ(shown.CacheAt(shown.ButtonImage(HTCLOSE)), closeColour);
}

TEST(SkinWnd, aChildWindowIsAllClientAreaFilledWithThePattern) {
    Builder builder;
    // Created before the parent, so it is still there when the parent destroys the child.
    auto jacket = builder.Load();
    QWidget parent;
    parent.resize(200, 100);
    auto* child = new CSkinWnd(&parent);
    child->ApplyJacket(jacket.get());
    child->setGeometry(10, 10, 80, 50);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    EXPECT_EQ(child->FrameStyle(), 0u);
    EXPECT_EQ(child->ClientRect(), QRect(0, 0, 80, 50));
    EXPECT_TRUE(child->CaptionRect().isEmpty());
    const QImage image = child->grab().toImage();
    // All 4000 pixels have the pattern's colour, so no frame or caption pixel was drawn.
    EXPECT_EQ(CountColour(image, qRgb(200, 180, 40)), 80 * 50);
}
