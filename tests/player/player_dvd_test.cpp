// A DVD-Video volume through the real panel: its menu by the keys a user presses, the
// audio pop-up, the stream texts.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "jacket/controls/skin_static.h"
#include "playback/control_unit/control_unit.h"
#include "playback/dvd/dvd_info.h"
#include "playback/graph/filter_graph.h"
#include "playback/graph/video_window.h"
#include "player/command_ids.h"
#include "tests/player/player_test_support.h"

using namespace player_test;

namespace {

QString MainVolume() {
    return QStringLiteral(BMD_DVD_FIXTURES_DIR "/main/DISC/VIDEO_TS");
}

class PlayerDvd : public ::testing::Test {
protected:
    void SetUp() override { FreshSettings(); }

    // Opens the main volume and waits for its menu with buttons.
    bool OpenToMenu(Panel& panel) {
        if (!panel.Dialog().OpenMedia(MainVolume()))
            return false;
        CBmdControlUnit* unit = panel.Unit();
        // The menu domain can be reported before the buttons are there, and a key sent in between
        // would find nothing to select. The flag is atomic and is read with load().
        return unit && PumpUntil([&] {
                   return unit->GetDvdDomain() == DVD_DOMAIN_VIDEO_MANAGER_MENU &&
                          unit->stillWithButtons.load();
               });
    }
    // Gives 0 when there is no disc information or the query fails. Buttons are counted from 1, so
    // 0 matches none of the waits and the polling simply goes on.
    static uint32_t CurrentButton(CBmdControlUnit& unit) {
        uint32_t available = 0;
        uint32_t current = 0;
        if (!unit.DvdInfo() || unit.DvdInfo()->GetCurrentButton(&available, &current) < 0)
            return 0;
        return current;
    }
    // The renderer's window: where and how large the picture is drawn.
    static QSize PictureSize(CBmdControlUnit& unit) {
        // Without a video window, or when the query fails, the result is an invalid QSize. It
        // equals none of the expected sizes, so callers can poll before a picture exists.
        CVideoWindow* video = unit.Graph() ? unit.Graph()->VideoWindow() : nullptr;
        int32_t left = 0, top = 0, width = 0, height = 0;
        if (!video || video->GetWindowPosition(&left, &top, &width, &height) < 0)
            return {};
        return {width, height};
    }
    void Key(Panel& panel, Qt::Key key) {
        // The press and the release go to the dialog itself, whichever widget has the focus, so
        // the dialog has to pass them on to the disc.
        QTest::sendKeyEvent(QTest::Click, &panel.Dialog(), key, QString(), Qt::NoModifier);
    }
};

}  // namespace

TEST_F(PlayerDvd, theArrowKeysAndEnterWorkTheDiscMenu) {
    Panel panel;
    ASSERT_TRUE(OpenToMenu(panel));
    CBmdControlUnit& unit = *panel.Unit();
    EXPECT_EQ(panel.Dialog().MediaMode(), MEDIA_DVD);
    EXPECT_EQ(panel.Dialog().StateGlyph(), QStringLiteral("}"));
    // The highlight must stand on button 1 before Down is sent, otherwise the key might arrive
    // before the menu can react. Each later key waits in the same way for the result of the one
    // before.
    ASSERT_TRUE(PumpUntil([&] { return CurrentButton(unit) == 1; }));
    Key(panel, Qt::Key_Down);
    ASSERT_TRUE(PumpUntil([&] { return CurrentButton(unit) == 2; }))
        << "button " << CurrentButton(unit);
    Key(panel, Qt::Key_Up);
    ASSERT_TRUE(PumpUntil([&] { return CurrentButton(unit) == 1; }));
    // Button 1 plays title 1.
    Key(panel, Qt::Key_Return);
    ASSERT_TRUE(PumpUntil([&] { return unit.GetDvdDomain() == DVD_DOMAIN_TITLE; }));
    // The title field is filled by an event that may come after the change of domain, so it is
    // polled as well.
    EXPECT_TRUE(PumpUntil([&] {
        return panel.Dialog().Field(IDC_TITLE_TEXT)->GetText().contains(QStringLiteral("1"));
    }));
}

TEST_F(PlayerDvd, theAudioPopupListsTheStreamsAndTheChoiceReachesTheDisc) {
    Panel panel;
    ASSERT_TRUE(OpenToMenu(panel));
    CBmdControlUnit& unit = *panel.Unit();
    Key(panel, Qt::Key_Return);
    ASSERT_TRUE(PumpUntil([&] { return unit.GetDvdDomain() == DVD_DOMAIN_TITLE; }));
    // The field shows the language in capitals while the pop-up uses normal spelling. Waiting for
    // the text makes sure that the streams are known before the pop-up is opened.
    ASSERT_TRUE(PumpUntil([&] {
        return panel.Dialog().Field(IDC_AUDIO_TEXT)->GetText() == QStringLiteral("ENGLISH");
    })) << panel.Dialog().Field(IDC_AUDIO_TEXT)->GetText().toStdString();

    // The command has to return with the menu still open, since the test looks for the pop-up only
    // afterwards. The menu is found through the application, as the dialog does not hand it out.
    panel.Dialog().DispatchCommand(IDC_AUDIO_TRACK);
    QMenu* popup = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return popup != nullptr;
    }));
    QStringList entries;
    QString checked;
    for (QAction* action : popup->actions()) {
        entries << action->text();
        if (action->isChecked())
            checked = action->text();
    }
    EXPECT_EQ(entries, (QStringList{QStringLiteral("English"), QStringLiteral("French")}));
    EXPECT_EQ(checked, QStringLiteral("English"));
    // Closed without a choice, so that the change to French can come only from the command sent
    // next.
    popup->close();

    // Stream commands count from ID_AUDIO_STREAM_FIRST, so adding 1 picks the second entry,
    // French. The state cache counts from 0 too and must report 1; its starting value of -1 would
    // show a call that wrote nothing.
    panel.Dialog().DispatchCommand(ID_AUDIO_STREAM_FIRST + 1);
    EXPECT_TRUE(PumpUntil([&] {
        return panel.Dialog().Field(IDC_AUDIO_TEXT)->GetText() == QStringLiteral("FRENCH");
    })) << panel.Dialog().Field(IDC_AUDIO_TEXT)->GetText().toStdString();
    int32_t count = 0;
    int32_t current = -1;
    unit.DvdStateCache().GetAudio(&count, &current);
    EXPECT_EQ(current, 1);
}

// Title 2 of the main volume is 16:9 between 4:3 menus: the window widens to the title's
// shape while it plays and narrows again for the menu after it.
TEST_F(PlayerDvd, aWideTitleWidensTheWindowAndTheMenuAfterItNarrowsIt) {
    Panel panel;
    ASSERT_TRUE(OpenToMenu(panel));
    CBmdControlUnit& unit = *panel.Unit();
    // The frame is measured only after the 4:3 menu has been drawn at its full size, because this
    // width is the base for both later comparisons.
    ASSERT_TRUE(PumpUntil([&] { return PictureSize(unit) == QSize(720, 480); }))
        << PictureSize(unit).width() << "x" << PictureSize(unit).height();
    const int frameWidth = panel.Frame()->width();
    ASSERT_TRUE(PumpUntil([&] { return CurrentButton(unit) == 1; }));
    Key(panel, Qt::Key_Down);
    ASSERT_TRUE(PumpUntil([&] { return CurrentButton(unit) == 2; }));
    Key(panel, Qt::Key_Return);
    // NTSC 16:9: 480 lines shown 853 wide.
    EXPECT_TRUE(PumpUntil([&] { return PictureSize(unit) == QSize(853, 480); }))
        << PictureSize(unit).width() << "x" << PictureSize(unit).height();
    // The picture grows by 853 - 720 = 133, so a frame of 800 must reach at least 933.
    EXPECT_GE(panel.Frame()->width(), frameWidth + 853 - 720);
    // The unit's own idea of the video size must change with the window, or a later zoom would
    // work from the 4:3 width.
    VideoRect native;
    unit.GetVideoRect(&native);
    EXPECT_EQ(native.Width(), 853);
    // The title ends in the menu, 4:3 again.
    ASSERT_TRUE(PumpUntil([&] { return unit.GetDvdDomain() == DVD_DOMAIN_VIDEO_MANAGER_MENU; }));
    EXPECT_TRUE(PumpUntil([&] { return PictureSize(unit) == QSize(720, 480); }))
        << PictureSize(unit).width() << "x" << PictureSize(unit).height();
    // Here the width must match exactly: the frame returns to its former size and keeps nothing of
    // the wide title.
    EXPECT_TRUE(PumpUntil([&] { return panel.Frame()->width() == frameWidth; }))
        << panel.Frame()->width() << " not " << frameWidth;
}

// The same in the separate video window: its picture takes the title's shape.
TEST_F(PlayerDvd, aWideTitleWidensTheSeparateVideoWindowToo) {
    // The view mode is written before the panel is made, so the picture is in the separate window
    // from the beginning and the View button is not needed.
    WriteSettingInt(settings::kViewMode.name, VIEW_SEPARATE);
    Panel panel;
    ASSERT_TRUE(OpenToMenu(panel));
    CBmdControlUnit& unit = *panel.Unit();
    // The widget is found by its native window id. QWidget::find gives null if no widget of this
    // process owns that id, hence the assertion.
    QWidget* separate =
        QWidget::find(WId(panel.Dialog().Frame()->SeparateVideo()->NativeWindowId()));
    ASSERT_NE(separate, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return PictureSize(unit) == QSize(720, 480); }))
        << PictureSize(unit).width() << "x" << PictureSize(unit).height();
    EXPECT_TRUE(separate->isVisible());
    // Taken after the menu picture has its size, for the window is expected to grow by exactly the
    // 133 that the picture gains.
    const int width = separate->width();
    ASSERT_TRUE(PumpUntil([&] { return CurrentButton(unit) == 1; }));
    Key(panel, Qt::Key_Down);
    ASSERT_TRUE(PumpUntil([&] { return CurrentButton(unit) == 2; }));
    Key(panel, Qt::Key_Return);
    // Picture and window may change at different moments, so one wait asks for both at once and
    // cannot stop halfway.
    EXPECT_TRUE(PumpUntil([&] {
        return PictureSize(unit) == QSize(853, 480) && separate->width() == width + 853 - 720;
    })) << PictureSize(unit).width()
        << "x" << PictureSize(unit).height() << " in a window " << separate->width() << " wide, "
        << width << " before";
    // Title 2 ends by itself and the disc returns to its menu, so no key is needed for the picture
    // to become 4:3 again.
    EXPECT_TRUE(PumpUntil([&] { return PictureSize(unit) == QSize(720, 480); }))
        << PictureSize(unit).width() << "x" << PictureSize(unit).height();
}
