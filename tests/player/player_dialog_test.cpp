// The real panel on the X server with real media: playing, the transport buttons and the
// state glyph, the enable mask in each media mode, the position slider, the keys that
// must not end the panel and what shutdown keeps.

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>

#include "app/settings/settings_store.h"
#include "jacket/controls/skin_button.h"
#include "jacket/controls/skin_slider.h"
#include "jacket/controls/skin_static.h"
#include "playback/graph/filter_graph.h"
#include "player/command_ids.h"
#include "player/panel_controls.h"
#include "tests/player/player_test_support.h"
#include "tests/support/media_fixtures.h"

using namespace player_test;

namespace {

class PlayerDialog : public ::testing::Test {
protected:
    void SetUp() override { FreshSettings(); }
};

TEST_F(PlayerDialog, aFileOnTheCommandLinePlaysInTheFrameAndItsFramesChange) {
    Panel panel({media_fixtures::MpegPsMpeg2Ac3()});
    ASSERT_TRUE(PumpUntil([&] { return panel.Dialog().MediaMode() == MEDIA_FILE; }));
    CBmdControlUnit& unit = *panel.Unit();
    // RendererFrame is negative as long as there is no frame to read, so the first number is taken
    // only once a picture has been drawn.
    ASSERT_TRUE(PumpUntil([&] { return RendererFrame(unit) >= 0; }));
    const int first = RendererFrame(unit);
    // With a first frame of 0 the wait ends at frame 6 or later, which a still picture never
    // reaches.
    ASSERT_TRUE(PumpUntil([&] { return RendererFrame(unit) > first + 5; }))
        << "frames do not advance from " << first;

    // The frame hands out its video window through another type. The cast gives null if the object
    // behind it is no widget, hence the assertion before it is used.
    auto* video = dynamic_cast<QWidget*>(panel.Dialog().Frame()->EmbeddedVideo());
    ASSERT_NE(video, nullptr);
    EXPECT_TRUE(video->isVisible());
    EXPECT_GE(video->width(), 320);
    EXPECT_TRUE(panel.Frame()->windowTitle().endsWith(QStringLiteral("ps_mpeg2_ac3.mpg")));
    EXPECT_TRUE(panel.Dialog().IsTickRunning());
}

// Each step waits for a button to change its state and only then reads the glyph: "[" while
// playing, "]" when paused, "{" when stopped. The button of the current state is the disabled one,
// so Play is grey while playing and Pause is grey while paused.
TEST_F(PlayerDialog, pauseStopAndPlayChangeTheButtonsAndTheStateGlyph) {
    Panel panel({media_fixtures::MpegPsMpeg2Ac3()});
    CBrenloDVDDlg& dialog = panel.Dialog();
    ASSERT_TRUE(
        PumpUntil([&] { return dialog.MediaMode() == MEDIA_FILE && panel.Unit()->IsRunning(); }));
    EXPECT_EQ(dialog.StateGlyph(), QStringLiteral("["));
    EXPECT_FALSE(dialog.Button(IDC_PLAY)->isEnabled());

    panel.Click(IDC_PAUSE);
    ASSERT_TRUE(PumpUntil([&] { return dialog.Button(IDC_PLAY)->isEnabled(); }));
    EXPECT_EQ(dialog.StateGlyph(), QStringLiteral("]"));
    EXPECT_FALSE(dialog.Button(IDC_PAUSE)->isEnabled());
    EXPECT_EQ(panel.Unit()->playerState, PLAYER_PAUSED);

    panel.Click(IDC_PLAY);
    ASSERT_TRUE(PumpUntil([&] { return dialog.Button(IDC_PAUSE)->isEnabled(); }));
    EXPECT_EQ(dialog.StateGlyph(), QStringLiteral("["));

    panel.Click(IDC_STOP);
    // Stop greys its own button, which marks the end of the change. After it the slider must be
    // back at 0 and Play available again.
    ASSERT_TRUE(PumpUntil([&] { return !dialog.Button(IDC_STOP)->isEnabled(); }));
    EXPECT_EQ(dialog.StateGlyph(), QStringLiteral("{"));
    EXPECT_TRUE(dialog.Button(IDC_PLAY)->isEnabled());
    EXPECT_EQ(dialog.Slider(IDC_POSITION_SLIDER)->GetPos(), 0);
}

// The controls the panel enables, from the mask bits; the sound controls stay grey
// without a mixer.
EnableMask ShownMask(EnableMask mask) {
    // The mask is a copy, so the caller's expected value keeps its sound bits.
    mask.low &= ~MASK_SOUND_CONTROLS;
    return mask;
}

// Walks the panel's own tables of buttons and sliders and compares each control with its pair of
// bits in the mask. The sound bits are cleared first, so the comparison holds only for a panel
// made without a mixer; callers create NoSoundServer before the panel.
void ExpectControlsMatch(CBrenloDVDDlg& dialog, EnableMask expected, const char* what) {
    const EnableMask shown = ShownMask(expected);
    for (const PanelControl& control : kPanelButtons)
        EXPECT_EQ(dialog.Button(control.controlId)->isEnabled(),
                  IsEnabledInMask(shown, control.lowBit, control.highBit))
            << what << ": button " << control.controlId;
    for (const PanelControl& control : kPanelSliders)
        EXPECT_EQ(dialog.Slider(control.controlId)->isEnabled(),
                  IsEnabledInMask(shown, control.lowBit, control.highBit))
            << what << ": slider " << control.controlId;
}

// No sound server for the panels made while it lives: the panel has no mixer.
struct NoSoundServer {
    // The variable must be set before a panel looks for the sound server. Declared ahead of the
    // panels, the object is also destroyed after them, so it covers their whole life.
    NoSoundServer() { qputenv("PULSE_SERVER", "unix:/nonexistent/bmd-no-sound-server"); }
    ~NoSoundServer() { qunsetenv("PULSE_SERVER"); }
};

TEST_F(PlayerDialog, eachMediaModeEnablesTheControlsOfItsState) {
    const NoSoundServer noSound;
    struct Case {
        const char* what;
        QString file;
        int mediaMode;
        EnableMask expected;  // while playing
    };
    // Both cases start from the same preset for a playing file. The picture adds the View bits in
    // the first and their absence removes them in the second; the sound bits go in both, and the
    // high word stays as the preset has it.
    const Case cases[] = {
        {"a file with picture",
         media_fixtures::MpegPsMpeg2Mpa(),
         MEDIA_FILE,
         {(ENABLE_FILE_PLAYING.low | MASK_VIEW) & ~MASK_SOUND_CONTROLS, ENABLE_FILE_PLAYING.high}},
        {"a file without picture",
         media_fixtures::AudioOnlyMp3(),
         MEDIA_NO_VIDEO,
         {ENABLE_FILE_PLAYING.low & ~(MASK_VIEW | MASK_SOUND_CONTROLS), ENABLE_FILE_PLAYING.high}},
    };
    {
        // The idle panel has a block of its own, so it is gone before the panels of the cases are
        // made.
        Panel idle;
        EXPECT_EQ(idle.Dialog().MediaMode(), MEDIA_NONE);
        ExpectControlsMatch(idle.Dialog(), ENABLE_IDLE, "nothing open");
    }
    for (const Case& c : cases) {
        Panel panel({c.file});
        CBrenloDVDDlg& dialog = panel.Dialog();
        // The media mode alone does not say that playing has begun. Pause is enabled only by the
        // playing state, so waiting for both keeps the mask from being read in between.
        ASSERT_TRUE(PumpUntil([&] {
            return dialog.MediaMode() == c.mediaMode && dialog.Button(IDC_PAUSE)->isEnabled();
        })) << c.what;
        // Without a mixer the sound controls are off in every state.
        EXPECT_EQ(dialog.GetEnableMask(), c.expected)
            << c.what << std::hex << " mask " << dialog.GetEnableMask().low;
        ExpectControlsMatch(dialog, c.expected, c.what);
    }
}

TEST_F(PlayerDialog, theAudioOnlyFileShowsThePanelAloneWithItsNameInTheTitle) {
    Panel panel({media_fixtures::AudioOnlyMp3()});
    // The separate mode for files without a picture is awaited first, because only then has the
    // panel decided to leave the video window hidden.
    ASSERT_TRUE(PumpUntil([&] { return panel.Dialog().MediaMode() == MEDIA_NO_VIDEO; }));
    auto* video = dynamic_cast<QWidget*>(panel.Dialog().Frame()->EmbeddedVideo());
    EXPECT_FALSE(video->isVisible());
    EXPECT_TRUE(panel.Frame()->windowTitle().contains(QStringLiteral(" - ")));
}

TEST_F(PlayerDialog, thePositionSliderDraggedToTheMiddleSeeksThere) {
    Panel panel({media_fixtures::MpegPsMpeg2Ac3()});
    CBrenloDVDDlg& dialog = panel.Dialog();
    ASSERT_TRUE(
        PumpUntil([&] { return dialog.MediaMode() == MEDIA_FILE && panel.Unit()->IsRunning(); }));
    // Playback is paused first, so that the film does not run on between the release of the slider
    // and the checks of where it landed.
    panel.Click(IDC_PAUSE);
    ASSERT_TRUE(PumpUntil([&] { return panel.Unit()->playerState == PLAYER_PAUSED; }));
    CSkinSlider* slider = dialog.Slider(IDC_POSITION_SLIDER);
    const int64_t duration = panel.Unit()->GetDuration();
    // The tolerance below is a twentieth of the duration, so a film of at least 2000 ms leaves at
    // least 100 ms of play. The slider's range is in milliseconds too, which lets its position be
    // compared with the duration directly.
    ASSERT_GE(duration, 2000);
    ASSERT_EQ(slider->GetRangeMax(), duration);

    const TrackbarLayout layout = slider->Layout();
    const QPoint from = slider->DrawnThumb().center();
    // The target keeps the height of the thumb's centre, so the drag is purely horizontal.
    const QPoint middle(layout.channel.left() + layout.channel.width() / 2, from.y());
    QTest::mousePress(slider, Qt::LeftButton, {}, from);
    // The drag goes through a halfway point, so the slider sees movement under a held button
    // before it arrives.
    QTest::mouseMove(slider, (from + middle) / 2);
    QTest::mouseMove(slider, middle);
    EXPECT_FALSE(dialog.IsTickRunning()) << "no tick moves the slider under the hand";
    QTest::mouseRelease(slider, Qt::LeftButton, {}, middle);
    EXPECT_TRUE(dialog.IsTickRunning());

    // For a film of 4000 ms the target is 2000 ms and the slider may stand up to 200 ms to either
    // side, as the thumb moves in whole pixels.
    const int64_t wanted = duration / 2;
    EXPECT_NEAR(slider->GetPos(), wanted, duration / 20);
    // The control unit reports whole seconds; the graph says where it stands exactly.
    double seconds = -1;
    // The seek is finished some time after the release, so the graph's position is polled. It is
    // in seconds and is scaled to milliseconds; the starting value of -1 lies well outside the
    // tolerance.
    ASSERT_TRUE(PumpUntil([&] {
        panel.Unit()->Graph()->MediaPosition()->get_CurrentPosition(&seconds);
        return std::abs(seconds * 1000 - double(wanted)) < duration / 20;
    })) << "position "
        << seconds << " s of " << duration << " ms";
    // The time field shows where it landed.
    EXPECT_EQ(dialog.Field(IDC_TIME_TEXT)->GetText(),
              QString::asprintf("00:00:%.2d", int(panel.Unit()->GetPosition() / 1000)));
}

TEST_F(PlayerDialog, theViewButtonMovesThePictureToItsOwnWindowAndBackWhilePlaying) {
    Panel panel({media_fixtures::MpegPsMpeg2Ac3()});
    CBrenloDVDDlg& dialog = panel.Dialog();
    ASSERT_TRUE(
        PumpUntil([&] { return dialog.MediaMode() == MEDIA_FILE && panel.Unit()->IsRunning(); }));
    ASSERT_TRUE(PumpUntil([&] { return dialog.Button(IDC_VIEW)->isEnabled(); }));
    // Both video windows exist from the start and the same two objects are used throughout.
    // Changing the view only swaps which of them is visible.
    auto* separate = dynamic_cast<QWidget*>(dialog.Frame()->SeparateVideo());
    auto* embedded = dynamic_cast<QWidget*>(dialog.Frame()->EmbeddedVideo());

    panel.Click(IDC_VIEW);
    EXPECT_EQ(dialog.ViewMode(), VIEW_SEPARATE);
    // The choice is stored at the click and not when the panel ends; the default of 0 is returned
    // only if nothing was written.
    EXPECT_EQ(ReadSettingInt("nViewMode", 0), VIEW_SEPARATE);
    EXPECT_TRUE(PumpUntil([&] { return separate->isVisible() && !embedded->isVisible(); }));
    // The film is 4 s long, and a slow machine may have played it to its end by now: the
    // picture's advance is watched from the start.
    const auto fromTheStart = [&] {
        // A film that has ended is started again before the seek, because a seek alone would leave
        // it standing.
        if (!panel.Unit()->IsRunning())
            panel.Unit()->Play();
        panel.Unit()->SeekTo(0);
    };
    fromTheStart();
    int before = -1;
    // The upper bound of 25 proves that the rewind took effect, as a frame from before the seek
    // could be much later. The last value read stays in `before`, so from frame 10 the next wait
    // needs frame 14.
    ASSERT_TRUE(PumpUntil([&] {
        before = RendererFrame(*panel.Unit());
        return before >= 0 && before < 25;
    })) << "frame "
        << before;
    EXPECT_TRUE(PumpUntil([&] { return RendererFrame(*panel.Unit()) > before + 3; }))
        << "the picture goes on playing in its own window";

    // The second rewind gives the film its full length again, so that it is still running when the
    // last check asks.
    fromTheStart();
    panel.Click(IDC_VIEW);
    EXPECT_EQ(dialog.ViewMode(), VIEW_EMBEDDED);
    EXPECT_TRUE(PumpUntil([&] { return embedded->isVisible() && !separate->isVisible(); }));
    EXPECT_TRUE(panel.Unit()->IsRunning());
}

TEST_F(PlayerDialog, theZoomCommandsSizeTheVideoAreaToTheirShareOfThePicture) {
    Panel panel({media_fixtures::MpegPsMpeg2Ac3()});
    CBrenloDVDDlg& dialog = panel.Dialog();
    ASSERT_TRUE(
        PumpUntil([&] { return dialog.MediaMode() == MEDIA_FILE && panel.Unit()->IsRunning(); }));
    struct Case {
        int command;
        QSize area;
    };
    // The picture is 720 by 480, so 200 percent gives 1440 by 960 and 50 percent gives 360 by 240.
    // In this order each command has to change the size left by the one before.
    for (const Case& c : {Case{ID_ZOOM_200, {1440, 960}}, Case{ID_ZOOM_50, {360, 240}},
                          Case{ID_ZOOM_100, {720, 480}}}) {
        dialog.DispatchCommand(c.command);
        // The frame is never narrower than the panel.
        const QSize wanted(std::max(c.area.width(), dialog.width()), c.area.height());
        EXPECT_TRUE(PumpUntil([&] { return dialog.Frame()->GetVideoAreaSize() == wanted; }))
            << c.command << ": " << dialog.Frame()->GetVideoAreaSize().width() << "x"
            << dialog.Frame()->GetVideoAreaSize().height();
        EXPECT_TRUE(panel.Unit()->IsRunning());
    }
}

// The codes are handed straight to the dialog with no disc open, so only the translation from code
// to text is tested.
TEST_F(PlayerDialog, theDvdCodesFillTheTitleChapterAngleAndRatingFields) {
    Panel panel;
    CBrenloDVDDlg& dialog = panel.Dialog();
    struct Case {
        uint32_t code;
        intptr_t param;
        int field;
        const char* text;
    };
    // The order matters: each -1 follows a real value of the same field, so the empty text shows
    // that the field was cleared and not that it was never filled. The audio and subtitle codes
    // come twice because one code sets both a text and a glyph.
    const Case cases[] = {
        {EV_DVD_TITLE, 3, IDC_TITLE_TEXT, "TITLE:3"},
        {EV_DVD_TITLE, -1, IDC_TITLE_TEXT, ""},
        {EV_DVD_CHAPTER, 12, IDC_CHAPTER_TEXT, "CHAPTER:12"},
        {EV_DVD_CHAPTER, -1, IDC_CHAPTER_TEXT, ""},
        {EV_DVD_ANGLE, 2, IDC_ANGLE_TEXT, "ANGLE:2"},
        {EV_DVD_ANGLE, -1, IDC_ANGLE_TEXT, ""},
        {EV_DVD_PARENTAL_LEVEL, 0xFF00, IDC_PARENTAL_TEXT, "RATING:U"},
        {EV_DVD_PARENTAL_LEVEL, 0x2100, IDC_PARENTAL_TEXT, "RATING:G"},
        {EV_DVD_PARENTAL_LEVEL, 0x2000, IDC_PARENTAL_TEXT, "RATING:R"},
        {EV_DVD_PARENTAL_LEVEL, -1, IDC_PARENTAL_TEXT, ""},
        {EV_DVD_AUDIO, 0, IDC_AUDIO_TEXT, "DEFAULT AUDIO"},
        {EV_DVD_AUDIO, 0, IDC_AUDIO_GLYPH, "="},
        {EV_DVD_SUBPICTURE, 0, IDC_SUBTITLE_TEXT, "NO SUBTITLES"},
        {EV_DVD_SUBPICTURE, 0, IDC_SUBTITLE_GLYPH, "_"},
    };
    for (const Case& c : cases) {
        dialog.OnPlayerEvent(c.code, c.param);
        EXPECT_EQ(dialog.Field(c.field)->GetText(), QString::fromLatin1(c.text))
            << PlayerEventName(c.code) << " " << c.param;
    }
    // The last parental code in the table emptied the field, so the tooltip checked here has to
    // come from this new code.
    dialog.OnPlayerEvent(EV_DVD_PARENTAL_LEVEL, 0x8000);
    EXPECT_EQ(dialog.Field(IDC_PARENTAL_TEXT)->toolTip(),
              QStringLiteral("DVD Parental Level: Unrestricted"));
}

// The domain codes are sent by hand while no medium is open. A title and the first play domain
// share preset and glyph, and only the root menu command tells them apart: it is enabled for the
// title and disabled for first play.
TEST_F(PlayerDialog, theDomainCodesSetTheControlsAndTheGlyph) {
    const NoSoundServer noSound;
    Panel panel;
    CBrenloDVDDlg& dialog = panel.Dialog();
    struct Case {
        int32_t domain;
        EnableMask preset;
        const char* glyph;
    };
    const Case cases[] = {
        {DVD_DOMAIN_VIDEO_MANAGER_MENU, ENABLE_DVD_MENU, "}"},
        {DVD_DOMAIN_TITLE, ENABLE_DVD_TITLE, "["},
        {DVD_DOMAIN_FIRST_PLAY, ENABLE_DVD_TITLE, "["},
        {DVD_DOMAIN_STOP, ENABLE_IDLE, "{"},
    };
    for (const Case& c : cases) {
        // One dialog goes through all the domains in turn, so each code must also undo what the
        // previous one enabled.
        dialog.OnPlayerEvent(EV_DVD_DOMAIN, c.domain);
        EXPECT_EQ(dialog.StateGlyph(), QString::fromLatin1(c.glyph)) << c.domain;
        // Nothing is open, so no picture: View stays off; there is no mixer.
        EXPECT_EQ(dialog.GetEnableMask().low, c.preset.low & ~(MASK_VIEW | MASK_SOUND_CONTROLS))
            << c.domain;
        EXPECT_EQ(dialog.IsMenuCommandEnabled(ID_ROOT_MENU),
                  c.domain != DVD_DOMAIN_FIRST_PLAY && c.domain != DVD_DOMAIN_STOP)
            << c.domain;
    }
}

TEST_F(PlayerDialog, clicksOnTheTimeFieldStepThroughTheTimeModes) {
    Panel panel;
    CSkinStatic* time = panel.Dialog().Field(IDC_TIME_TEXT);
    ASSERT_TRUE(time->isVisible());
    // The three clicks step through the whole cycle in this order. The last mode is 21, and the
    // tooltip and description checked after the loop belong to it.
    const int expected[] = {20, 22, 21};
    for (int mode : expected) {
        QTest::mouseClick(time, Qt::LeftButton, {}, time->rect().center());
        // The default of 0 is none of the modes, so a click that stores nothing fails here.
        EXPECT_EQ(ReadSettingInt("nTimeMode", 0), mode);
    }
    EXPECT_EQ(time->toolTip(), QStringLiteral("Time Elapsed"));
    EXPECT_EQ(panel.Dialog().Field(IDC_TIME_DESCRIPTION)->GetText(), QStringLiteral("ELAPSED"));
}

TEST_F(PlayerDialog, enterAndEscapeKeepThePanelOpen) {
    Panel panel;
    // A plain QDialog closes on Escape, and Enter presses its default button. The panel has to
    // swallow these keys, or a stray press would end the player.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QTest::keyClick(&panel.Dialog(), key);
        EXPECT_TRUE(panel.Frame()->isVisible());
        EXPECT_TRUE(panel.Dialog().isVisible());
    }
    // The cancel command must be reported as handled and still leave the window open, since it can
    // arrive without a key press.
    EXPECT_TRUE(panel.Dialog().DispatchCommand(IDCANCEL_COMMAND));
    EXPECT_TRUE(panel.Frame()->isVisible());
}

TEST_F(PlayerDialog, endingThePanelKeepsItsPlaceAndViewMode) {
    // Written before the panel is made, so that the panel starts with it. The same number must
    // come back at the end, and the default of 0 used for reading cannot be mistaken for it.
    WriteSettingInt("nViewMode", 13);
    {
        Panel panel;
        panel.Frame()->move(120, 90);
        // The window system reports a move with a delay; without this pause the panel could end
        // while it still knows its former place.
        PumpFor(100);
        panel.Dialog().DispatchCommand(ID_EXIT);
        EXPECT_FALSE(panel.Frame()->isVisible());
    }
    const SettingRect saved = ReadSettingRect("oPositionRect");
    EXPECT_EQ(saved.left, 120);
    EXPECT_EQ(saved.top, 90);
    // Only the corner was set by the test. The size depends on the panel, so a width above zero is
    // all that is asked.
    EXPECT_GT(saved.right, saved.left);
    EXPECT_EQ(ReadSettingInt("nViewMode", 0), 13);
}

}  // namespace
