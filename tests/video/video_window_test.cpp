// The video windows on a real X server around a real control unit playing generated
// media: zoom sizes, full screen and back, the view-mode switch, and the picture filling
// its window after a resize while paused. These look at the display, so they run alone.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "tests/playback/control_unit/cu_test_support.h"
#include "tests/support/test_environment.h"
#include "tests/video/video_test_rig.h"

using namespace video_test;
using cu_test::FrameNumberOf;
using cu_test::MediaFile;
using cu_test::PumpFor;
using cu_test::PumpUntil;

namespace {

// A video background no test picture has, to tell the picture from the window behind it.
constexpr QRgb kBackground = qRgb(83, 17, 151);

// Each channel may differ from the background by up to 11, since the comparison is strict. Red 83
// therefore matches 72 to 94, green 17 matches 6 to 28 and blue 151 matches 140 to 162. All three
// must match for the pixel to count.
bool IsBackground(QRgb pixel) {
    return std::abs(qRed(pixel) - qRed(kBackground)) < 12 &&
           std::abs(qGreen(pixel) - qGreen(kBackground)) < 12 &&
           std::abs(qBlue(pixel) - qBlue(kBackground)) < 12;
}

// With BMD_VIDEO_SCREENSHOTS set to a folder, the whole screen goes there as NAME.png.
void SaveScreen(const char* name) {
    const QString folder = qEnvironmentVariable("BMD_VIDEO_SCREENSHOTS");
    QScreen* screen = QGuiApplication::primaryScreen();
    if (folder.isEmpty() || !screen)
        return;
    // Events run for a moment first, so that repaints still under way reach the screen before it
    // is grabbed.
    PumpFor(200);
    screen->grabWindow(0).save(QDir(folder).filePath(QString::fromLatin1(name) + ".png"));
}

QImage Grab(QWidget& window) {
    QScreen* screen = QGuiApplication::primaryScreen();
    // The picture is read back from the display, so it holds what was really drawn there, not what
    // a widget believes it painted. Without a screen it is a null image.
    return screen ? screen->grabWindow(window.winId()).toImage() : QImage();
}

// The share of a picture's pixels (on a sparse grid) that show the background.
double BackgroundShare(const QImage& image, QRect area) {
    // The grid takes every seventh pixel both ways and stays two pixels inside the edges, so a
    // blended border line does not count. The area must lie within the image, because pixel() is
    // called with its coordinates unchecked.
    int all = 0, background = 0;
    for (int y = area.top() + 2; y < area.bottom() - 1; y += 7)
        for (int x = area.left() + 2; x < area.right() - 1; x += 7) {
            ++all;
            background += IsBackground(image.pixel(x, y));
        }
    // An area too small to hold a grid point counts as all background, so an empty picture fails
    // an upper limit on the share instead of passing it.
    return all ? double(background) / all : 1.0;
}

// Every test gets a rig of its own, built on cleared settings. The helpers compare two views of
// the video: the position a window reports for its picture, and the pixels on the display.
class VideoWindows : public ::testing::Test {
protected:
    void SetUp() override {
        // Clearing comes first, since it would also remove the colour written next. The rig is
        // built last, so its windows start with both steps done.
        test_env::ClearSettings();
        // 0x00BBGGRR
        WriteSettingInt(settings::kVideoBackgroundColor.name,
                        qBlue(kBackground) << 16 | qGreen(kBackground) << 8 | qRed(kBackground));
        rig = std::make_unique<VideoRig>();
    }
    void TearDown() override { rig.reset(); }

    CEmbeddedVideoWnd& Embedded() { return rig->frame.EmbeddedVideo(); }
    // Waits until the window shows frame `number` of a picture `nativeHeight` high,
    // stretched over `area` (window coordinates).
    // True as soon as one look finds it: right after a resize the sink's picture of the old
    // size is on screen for a moment before the scaled one covers it.
    bool Shows(QWidget& window, QRect area, int number, int nativeHeight) {
        // The flag latches the first match. The result comes from it, so a later look at a changed
        // picture cannot undo a match. If no look matches before the wait runs out, the answer is
        // false.
        bool seen = false;
        PumpUntil([&] {
            seen = seen || FrameNumberOf(Grab(window).copy(area), nativeHeight) == number;
            return seen;
        });
        return seen;
    }
    // The media run at 25 frames a second, so a position of 1000 ms is frame 25, the number the
    // tests then look for on screen.
    void PausedAt(int64_t ms) {
        rig->unit->Pause();
        rig->unit->SeekTo(ms);
    }
    QRect PictureIn(CVideoWnd& window) {
        const VideoPosition p = window.LastPicturePosition();
        return {p.left, p.top, p.width, p.height};
    }

    std::unique_ptr<VideoRig> rig;
};

TEST_F(VideoWindows, zoomGivesTheVideoAreaTheZoomedPictureSize) {
    ASSERT_TRUE(rig->OpenAndBind(MediaFile("video_only.mpg"), VIEW_EMBEDDED));
    struct Case {
        int32_t command;
        QSize picture;
    } cases[] = {
        {WINDOW_CMD_ZOOM_100, {352, 288}},   {WINDOW_CMD_ZOOM_50, {176, 144}},
        {WINDOW_CMD_ZOOM_200, {704, 576}},   {WINDOW_CMD_ASPECT_16_9, {512, 288}},
        {WINDOW_CMD_ASPECT_4_3, {384, 288}},
    };
    // The cases run in order on one rig, and the checks after the loop rely on 4:3 being last. The
    // aspect commands keep the height of 288 and change the width: 288 * 16 / 9 = 512 and 288 * 4
    // / 3 = 384.
    for (const Case& c : cases) {
        rig->unit->SendViewCommand(c.command);
        PumpFor(0);
        // The frame wraps the picture (never narrower than the panel) above the panel.
        const QSize area(std::max(c.picture.width(), kPanelWidth), c.picture.height());
        EXPECT_EQ(rig->frame.GetVideoAreaSize(), area) << "command " << c.command;
        EXPECT_EQ(PictureIn(Embedded()).size(), c.picture) << "command " << c.command;
        EXPECT_EQ(Embedded().CurrentState(), VIDEO_SIZE_WINDOWED);
        EXPECT_EQ(rig->panel.geometry().bottom(), rig->frame.ClientRect().bottom());
    }
    // The windowed size is what the next start begins with.
    const SettingRect saved = ReadSettingRect(settings::kDefaultVideoRect.name);
    // The right and bottom of the stored rectangle are read as width and height here.
    EXPECT_EQ(QSize(saved.right, saved.bottom), QSize(384, 288));
    EXPECT_EQ(ReadSettingInt(settings::kPrevVideoSize.name, 0), VIDEO_SIZE_WINDOWED);
}

TEST_F(VideoWindows, theSeparateWindowTakesTheZoomedPictureSizeAsItsClientArea) {
    ASSERT_TRUE(rig->OpenAndBind(MediaFile("video_only.mpg"), VIEW_SEPARATE));
    for (auto [command, size] : {std::pair{WINDOW_CMD_ZOOM_100, QSize(352, 288)},
                                 std::pair{WINDOW_CMD_ZOOM_200, QSize(704, 576)},
                                 std::pair{WINDOW_CMD_ZOOM_50, QSize(176, 144)}}) {
        rig->unit->SendViewCommand(command);
        PumpFor(0);
        // No panel sits in this window, so its client area has no minimum of 300: at 50% it is
        // exactly 176 wide.
        EXPECT_EQ(rig->separate.ClientRect().size(), size) << "command " << command;
        EXPECT_EQ(PictureIn(rig->separate).size(), size) << "command " << command;
    }
    // The frame holds the panel alone.
    EXPECT_EQ(rig->frame.GetVideoAreaSize().height(), 0);
}

TEST_F(VideoWindows, fullScreenCoversTheScreenAndEveryWayBackRestoresTheRectangle) {
    ASSERT_TRUE(rig->OpenAndBind(MediaFile("video_only.mpg"), VIEW_EMBEDDED));
    rig->unit->SendViewCommand(WINDOW_CMD_ZOOM_100);
    PausedAt(1000);
    PumpFor(0);
    // Taken after the zoom and before the first switch, so every way back is measured against the
    // same rectangle.
    const QRect before = rig->frame.geometry();
    const QRect screen = rig->frame.screen()->geometry();
    SaveScreen("windowed");
    const std::function<void()> ways[] = {
        [&] { QTest::keyClick(&Embedded(), Qt::Key_Escape); },
        [&] { QTest::mouseDClick(&Embedded(), Qt::LeftButton, {}, QPoint(50, 50)); },
        [&] { rig->unit->SendViewCommand(WINDOW_CMD_FULL_SCREEN); },
    };
    int way = 0;
    for (const auto& back : ways) {
        // The counter goes up here already, so inside the loop body it is one ahead of the traced
        // number: the first round is traced as 0 but sees 1 below.
        SCOPED_TRACE(way++);
        // Codes from the previous round would otherwise satisfy both event checks of this one.
        rig->codes.clear();
        rig->unit->SendViewCommand(WINDOW_CMD_FULL_SCREEN);
        // In the frame the video window is a child; for full screen it becomes a top-level window,
        // which is what isWindow() tells apart.
        ASSERT_TRUE(PumpUntil([&] { return Embedded().isWindow() && Embedded().isVisible(); }));
        EXPECT_EQ(Embedded().geometry(), screen);
        EXPECT_EQ(PictureIn(Embedded()), QRect(QPoint(0, 0), screen.size()));
        EXPECT_TRUE(rig->Saw(EV_FULLSCREEN_ON));
        EXPECT_TRUE(rig->unit->IsFullScreen());
        (void)QTest::qWaitForWindowExposed(&Embedded());
        // The renderer came along out of the frame and fills the screen, every time.
        EXPECT_TRUE(Shows(Embedded(), QRect(QPoint(0, 0), screen.size()), 25, 288))
            << "no paused picture on the screen";
        if (way == 1)
            SaveScreen("full-screen");
        back();
        PumpFor(0);
        EXPECT_FALSE(Embedded().isWindow());
        EXPECT_TRUE(rig->Saw(EV_FULLSCREEN_OFF));
        EXPECT_FALSE(rig->unit->IsFullScreen());
        EXPECT_EQ(rig->frame.geometry(), before);
        EXPECT_EQ(PictureIn(Embedded()).size(), QSize(352, 288));
        EXPECT_TRUE(Shows(Embedded(), PictureIn(Embedded()), 25, 288))
            << "no paused picture back in the frame";
    }
    SaveScreen("back-from-full-screen");
}

TEST_F(VideoWindows, thePointerHidesOverAFullScreenPictureUntilItMoves) {
    ASSERT_TRUE(rig->OpenAndBind(MediaFile("video_only.mpg"), VIEW_EMBEDDED));
    rig->unit->SendViewCommand(WINDOW_CMD_FULL_SCREEN);
    // The pointer disappears only after a delay, hence the longer wait.
    ASSERT_TRUE(PumpUntil([&] { return Embedded().cursor().shape() == Qt::BlankCursor; }, 8000));
    QTest::mouseMove(&Embedded(), QPoint(200, 200));
    PumpFor(50);
    EXPECT_NE(Embedded().cursor().shape(), Qt::BlankCursor);
    // Leaving full screen must not bring back the blank pointer either.
    rig->unit->SendViewCommand(WINDOW_CMD_FULL_SCREEN);
    PumpFor(0);
    EXPECT_NE(Embedded().cursor().shape(), Qt::BlankCursor);
}

TEST_F(VideoWindows, switchingTheViewModeKeepsTheVideoPlayingInTheOtherWindow) {
    ASSERT_TRUE(rig->OpenAndBind(MediaFile("ps_mpeg2_ac3.mpg"), VIEW_EMBEDDED));
    rig->unit->Play();
    // Waiting for a few frames makes sure that playback is under way before the switch.
    ASSERT_TRUE(PumpUntil([&] { return cu_test::RendererFrame(*rig->unit) > 5; }));

    // The frame's layout and the unit's view mode are set separately, and both must name the new
    // mode before the unit is told to move the video.
    rig->frame.SetFrameMode(VIEW_SEPARATE);
    rig->unit->viewMode = VIEW_SEPARATE;
    rig->unit->SwitchVideoWindow(false);
    PumpFor(0);
    EXPECT_TRUE(rig->separate.isVisible());
    EXPECT_FALSE(Embedded().isVisible());
    const int atSwitch = cu_test::RendererFrame(*rig->unit);
    // Progress is counted from the frame at the switch, so a renderer that stopped there fails,
    // however many frames it had shown before.
    ASSERT_TRUE(PumpUntil([&] { return cu_test::RendererFrame(*rig->unit) > atSwitch + 5; }));
    EXPECT_TRUE(rig->unit->IsRunning());
    const QRect inSeparate = PictureIn(rig->separate);
    ASSERT_FALSE(inSeparate.isEmpty());
    EXPECT_TRUE(PumpUntil([&] {
        // The renderer's count alone would not prove that anything is visible, so the frame number
        // is also read from the window's pixels. This medium is 480 lines high, unlike the 288 of
        // the others.
        return FrameNumberOf(Grab(rig->separate).copy(inSeparate), 480) > atSwitch;
    })) << "the separate window shows no playing picture";

    rig->frame.SetFrameMode(VIEW_EMBEDDED);
    rig->unit->viewMode = VIEW_EMBEDDED;
    rig->unit->SwitchVideoWindow(true);
    PumpFor(0);
    EXPECT_TRUE(Embedded().isVisible());
    const int back = cu_test::RendererFrame(*rig->unit);
    EXPECT_TRUE(PumpUntil([&] { return cu_test::RendererFrame(*rig->unit) > back + 5; }));
    EXPECT_EQ(PictureIn(Embedded()).size(), inSeparate.size());
}

TEST_F(VideoWindows, aPausedPictureFillsTheWindowAfterAResize) {
    ASSERT_TRUE(rig->OpenAndBind(MediaFile("video_only.mpg"), VIEW_EMBEDDED));
    PausedAt(1000);
    ASSERT_TRUE(Shows(Embedded(), PictureIn(Embedded()), 25, 288));

    // The user makes the frame larger: the picture follows the new video area.
    const QRect start = rig->frame.geometry();
    rig->frame.resize(start.width() + 420, start.height() + 260);
    PumpFor(0);
    const QRect picture = PictureIn(Embedded());
    // The picture takes the whole video area, even where the new shape differs from the medium's
    // own.
    EXPECT_EQ(picture.size(), rig->frame.GetVideoAreaSize());
    ASSERT_TRUE(Shows(Embedded(), picture, 25, 288))
        << "the paused picture was not drawn again at its new size";
    const QImage shown = Grab(Embedded());
    shown.save(QDir::temp().filePath("bmd-video-paused-resized.png"));
    EXPECT_LT(BackgroundShare(shown, picture), 0.02);
    // The corner that was outside the old picture shows the picture now.
    EXPECT_FALSE(IsBackground(shown.pixel(picture.right() - 4, picture.bottom() - 4)));

    // And smaller again.
    rig->frame.resize(start.size());
    PumpFor(0);
    ASSERT_TRUE(Shows(Embedded(), PictureIn(Embedded()), 25, 288));
}

TEST_F(VideoWindows, maximiseGivesTheVideoTheWorkAreaAndRestoreComesBack) {
    ASSERT_TRUE(rig->OpenAndBind(MediaFile("video_only.mpg"), VIEW_EMBEDDED));
    rig->unit->SendViewCommand(WINDOW_CMD_ZOOM_100);
    PumpFor(0);
    const QRect before = rig->frame.geometry();
    rig->unit->SendViewCommand(WINDOW_CMD_FULL_WINDOW);
    PumpFor(0);
    const QRect work = rig->frame.screen()->availableGeometry();
    EXPECT_TRUE(rig->frame.IsMaximizedForVideo());
    EXPECT_EQ(rig->frame.geometry(), work);
    EXPECT_EQ(Embedded().CurrentState(), VIDEO_SIZE_FULL_WINDOW);
    const QRect client = rig->frame.ClientRect();
    // The panel keeps its width in the maximised frame and is centred along the bottom edge.
    EXPECT_EQ(rig->panel.geometry().center().x(), client.center().x());
    EXPECT_EQ(rig->panel.geometry().bottom(), client.bottom());
    EXPECT_EQ(Embedded().geometry().size(), rig->frame.GetVideoAreaSize());
    EXPECT_EQ(PictureIn(Embedded()).size(), rig->frame.GetVideoAreaSize());

    SendSysCommand(&rig->frame, SC_RESTORE);
    PumpFor(0);
    EXPECT_FALSE(rig->frame.IsMaximizedForVideo());
    EXPECT_EQ(rig->frame.geometry(), before);
}

TEST_F(VideoWindows, theFrameIsNeverNarrowerOrLowerThanItsPanel) {
    rig->frame.resize(100, 20);
    PumpFor(0);
    // The minimum applies to the client area, so the frame's border and title are added to the
    // panel's 300 x 60.
    const QSize nonClient = rig->frame.size() - rig->frame.ClientRect().size();
    EXPECT_EQ(rig->frame.size(), QSize(kPanelWidth, kPanelHeight) + nonClient);
    // No medium is open, so no video area pushes the panel down from the top of the client area.
    EXPECT_EQ(rig->panel.pos(), rig->frame.ClientRect().topLeft());
}

TEST_F(VideoWindows, theContextMenuOffersWhatTheWindowCanDo) {
    ASSERT_TRUE(rig->OpenAndBind(MediaFile("video_only.mpg"), VIEW_EMBEDDED));
    std::map<int, bool> enabled;
    auto look = [&] {
        // The look is scheduled before the request is sent, so it still runs if the menu holds up
        // the sender in an event loop of its own. Closing the menu then lets the test go on.
        QTimer::singleShot(50, &rig->frame, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions())
                enabled[action->data().toInt()] = action->isEnabled();
            menu->close();
        });
    };
    look();
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(10, 10),
                              Embedded().mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(&Embedded(), &request);
    EXPECT_FALSE(enabled[32776]) << "Bring Player to Top in the docked window";
    EXPECT_TRUE(enabled[32790]) << "Zoom 50%";
    // Looking up an absent id with [] adds it, so a menu lacking one of the two entries above
    // would also change this count.
    EXPECT_EQ(enabled.size(), 9u);
    enabled.clear();
    look();
    QCoreApplication::sendEvent(&rig->separate, &request);
    PumpFor(150);  // the look-up runs while what it fills still exists
    EXPECT_TRUE(enabled.empty()) << "a hidden window shows no menu";
}

TEST_F(VideoWindows, closingTheSeparateWindowClosesTheMediumAndKeepsTheWindow) {
    ASSERT_TRUE(rig->OpenAndBind(MediaFile("video_only.mpg"), VIEW_SEPARATE));
    rig->separate.close();
    PumpFor(0);
    // Closing the window releases the graph, but the window object stays usable for the next
    // medium.
    EXPECT_EQ(rig->unit->Graph(), nullptr);
    EXPECT_TRUE(rig->separate.IsWindow());
}

}  // namespace
