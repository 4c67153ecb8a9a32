// The splash window on a real X server: it closes by itself, at a key or a click, and the
// alternate form stays until the user acts.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include "jacket/splash_wnd.h"

namespace {

// Runs splash.exec() and, once the window is shown, calls act(splash). Returns exec's
// result; fails the test if the dialog is still open after the bound.
int RunSplash(CSplashWnd& splash, std::function<void(CSplashWnd&)> act, bool* timerSeenRunning) {
    QTimer watch;
    bool acted = false;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!splash.isVisible() || acted)
            return;
        acted = true;
        if (timerSeenRunning)
            *timerSeenRunning = splash.IsCloseTimerRunning();
        if (act)
            act(splash);
    });
    watch.start(20);
    // The generous bound only stops a hung test.
    QTimer::singleShot(20000, &splash, [&] {
        ADD_FAILURE() << "the splash did not close";
        splash.done(99);
    });
    return splash.exec();
}

TEST(Splash, theNormalSplashClosesByItselfWithResultOne) {
    CSplashWnd splash;
    bool timerRunning = false;
    EXPECT_EQ(RunSplash(splash, nullptr, &timerRunning), 1);
    EXPECT_TRUE(timerRunning);
    EXPECT_FALSE(splash.IsCloseTimerRunning());
    EXPECT_EQ(splash.windowTitle(), "Splash");
    if (!splash.Picture().isNull()) {
        EXPECT_EQ(splash.size(), splash.Picture().size());
    }
}

TEST(Splash, aKeyPressClosesItAndTheTimerNeverFires) {
    CSplashWnd splash;
    int timerEvents = 0;
    const int result = RunSplash(
        splash,
        [&](CSplashWnd& s) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
            QApplication::sendEvent(&s, &press);
            timerEvents = s.IsCloseTimerRunning() ? 1 : 0;
        },
        nullptr);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(timerEvents, 0) << "the key press killed the timer";
    EXPECT_FALSE(splash.isVisible());
}

TEST(Splash, theAlternateSplashHasNoTimerAndClosesOnAClick) {
    CSplashWnd splash;
    splash.alternate = true;
    bool timerRunning = true;
    QElapsedTimer shown;
    const int result = RunSplash(
        splash,
        [&](CSplashWnd& s) {
            // Still open well after the normal splash would have closed.
            QTimer::singleShot(CSplashWnd::kCloseDelayMs + 800, &s, [&s] {
                EXPECT_TRUE(s.isVisible());
                QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(&s, &click);
            });
        },
        &timerRunning);
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(timerRunning);
    if (!splash.Picture().isNull()) {
        EXPECT_EQ(splash.Picture().size(), QSize(400, 300));
    }
}

}  // namespace
