// The real executable started as a user starts it: the panel plays the file on the
// command line and the picture on the screen changes.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include "app/settings/settings_store.h"
#include "tests/player/player_test_support.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/test_environment.h"

using namespace player_test;

namespace {

TEST(PlayerExecutable, startsWithAFileAndShowsItsMovingPicture) {
    FreshSettings();
    QProcess player;
    player.setProcessChannelMode(QProcess::ForwardedChannels);
    player.start(test_env::PlayerExecutable(), {media_fixtures::MpegPsMpeg2Ac3()});
    ASSERT_TRUE(player.waitForStarted(10000));
    QScreen* screen = QGuiApplication::primaryScreen();
    // The picture's top-left band carries the frame number; the frame sits at the
    // screen's top-left corner on an X server without a window manager.
    auto shown = [&] {
        const QImage shot =
            screen->grabWindow(0, 0, 0, 800, 600).toImage().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 20; ++x) {
                const int number = FrameNumberOnScreen(shot, QRect(x, y, 720, 480), 480);
                if (number > 0)
                    return number;
            }
        return -1;
    };
    int first = -1;
    ASSERT_TRUE(PumpUntil([&] { return (first = shown()) > 0; })) << "no picture on the screen";
    EXPECT_TRUE(PumpUntil([&] { return shown() > first + 5; }))
        << "the picture stands at " << first;
    player.terminate();
    player.waitForFinished(10000);
}

}  // namespace
