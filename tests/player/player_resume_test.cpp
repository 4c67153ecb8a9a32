// Continuing a file where it was left, through the real panel.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include "app/resume/resume_store.h"
#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "player/command_ids.h"
#include "settings_ui/dialogs/warning_dlg.h"
#include "tests/player/player_test_support.h"
#include "tests/support/media_fixtures.h"

using namespace player_test;

namespace {

class PlayerResume : public ::testing::Test {
protected:
    void SetUp() override {
        FreshSettings();
        // With play on open switched off the picture stays where a seek or a resume puts it, so
        // positions can be compared without a running clock. The test that needs playing calls
        // Play itself.
        WriteSettingInt(settings::kAutoPlayOnOpen.name, 0);
        file_ = media_fixtures::MpegPsMpeg2Ac3();  // 25 fps
    }

    // Opens the file, goes to `ms` and closes it as a user does.
    void LeaveAt(Panel& panel, int64_t ms) {
        ASSERT_TRUE(panel.Dialog().OpenMedia(file_));
        CBmdControlUnit& unit = *panel.Unit();
        // The seek waits for a first picture, so the file is really on show before the position is
        // changed.
        ASSERT_TRUE(PumpUntil([&] { return RendererFrame(unit) >= 0; }));
        unit.SeekTo(ms);
        // A seek may land beside the wanted time; less than 100 ms off, two and a half frames at
        // 25 fps, counts as arrived.
        ASSERT_TRUE(PumpUntil([&] { return std::llabs(unit.GetPosition() - ms) < 100; }));
        panel.Dialog().DispatchCommand(ID_CLOSE);
    }

    QString file_;
};

}  // namespace

TEST_F(PlayerResume, continueStartsWhereTheFileWasLeftAndStartOverAtItsBeginning) {
    Panel panel;
    LeaveAt(panel, 2000);
    // A store created here finds the place after the close, so it does not depend on the panel's
    // own objects.
    ASSERT_TRUE(CResumeStore().Lookup(ResumeKeyForFile(file_)).has_value());

    // The function answers in place of the user: true continues, false starts over.
    panel.Dialog().SetResumeQuestionAnswer([](CWarningDlg&) { return true; });
    ASSERT_TRUE(panel.Dialog().OpenMedia(file_));
    CBmdControlUnit& unit = *panel.Unit();
    // The picture shown is the one at 2 s (frame 50 at 25 fps), not the first.
    ASSERT_TRUE(PumpUntil([&] { return RendererFrame(unit) >= 45; }))
        << "frame shown " << RendererFrame(unit);
    // Frames 45 to 55 allow 200 ms on either side of the 2 seconds.
    EXPECT_LE(RendererFrame(unit), 55);

    panel.Dialog().DispatchCommand(ID_CLOSE);
    panel.Dialog().SetResumeQuestionAnswer([](CWarningDlg&) { return false; });
    ASSERT_TRUE(panel.Dialog().OpenMedia(file_));
    ASSERT_TRUE(PumpUntil([&] { return RendererFrame(unit) >= 0; }));
    // The wait above takes any picture, so these two limits tell the beginning from the old place:
    // under 200 ms and under frame 5.
    EXPECT_LT(unit.GetPosition(), 200);
    EXPECT_LT(RendererFrame(unit), 5);
}

TEST_F(PlayerResume, theQuestionNamesTheTimeAndItsBoxDecidesForTheFuture) {
    Panel panel;
    LeaveAt(panel, 2000);
    int asked = 0;
    panel.Dialog().SetResumeQuestionAnswer([&](CWarningDlg& question) {
        ++asked;
        question.CheckBox()->setChecked(true);
        EXPECT_TRUE(question.findChildren<QLabel*>().size() > 0);
        bool named = false;
        // The 2000 ms at which the file was left appear in the question as 0:00:02.
        for (QLabel* label : question.findChildren<QLabel*>())
            named = named || label->text().contains(QStringLiteral("Continue from 0:00:02?"));
        EXPECT_TRUE(named);
        return true;
    });
    ASSERT_TRUE(panel.Dialog().OpenMedia(file_));
    EXPECT_EQ(asked, 1);
    // The fallback of 1 differs from the expected 2, so a setting that was never written fails
    // here.
    EXPECT_EQ(ReadSettingInt(settings::kResumePlayback.name, 1), 2) << "always, from now on";
}

TEST_F(PlayerResume, playingToTheEndForgetsThePlaceAndNeverAsksAgain) {
    Panel panel;
    LeaveAt(panel, 2000);
    int asked = 0;
    panel.Dialog().SetResumeQuestionAnswer([&](CWarningDlg&) {
        ++asked;
        return true;
    });
    ASSERT_TRUE(panel.Dialog().OpenMedia(file_));
    EXPECT_EQ(asked, 1);
    // The file opens paused at 2 seconds, so it must be started to reach its end.
    panel.Unit()->Play();
    ASSERT_TRUE(panel.WaitForEvent(EV_COMPLETE, 20000));
    EXPECT_FALSE(CResumeStore().Lookup(ResumeKeyForFile(file_)).has_value());
    panel.Dialog().DispatchCommand(ID_CLOSE);
    ASSERT_TRUE(panel.Dialog().OpenMedia(file_));
    // The count stays at 1 although the file was opened again, because reaching the end removed
    // the place.
    EXPECT_EQ(asked, 1);

    // "Never" asks nothing, whatever was remembered.
    WriteSettingInt(settings::kResumePlayback.name, 0);
    // LeaveAt opens the file as well, so the unchanged count covers both this opening and the
    // next.
    LeaveAt(panel, 2000);
    ASSERT_TRUE(panel.Dialog().OpenMedia(file_));
    EXPECT_EQ(asked, 1);
}
