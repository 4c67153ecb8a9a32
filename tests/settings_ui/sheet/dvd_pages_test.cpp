// The Current DVD and DVD Debug pages on a real navigator playing the authored volume:
// the debug page follows the domain from menu to title, and the current-settings page
// switches the audio track (the tone changes) and the subtitles.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "settings_ui/sheet/debug_page.h"
#include "settings_ui/sheet/dvd_sheet_source.h"
#include "settings_ui/sheet/nav_page.h"
#include "settings_ui/sheet/property_sheet.h"
#include "tests/playback/dvd/dvd_harness.h"
#include "tests/settings_ui/sheet/sheet_test_support.h"
#include "tests/support/test_environment.h"

namespace {

// Every test starts with the disc open, playing and resting in its menu, and with the sheet
// connected to the disc's navigator. The sheet itself is still closed, so a test can move on to
// the title before or after opening it.
class DvdPages : public ::testing::Test {
protected:
    void SetUp() override {
        test_env::ClearSettings();
        std::string error;
        ASSERT_TRUE(dvd_.Open(dvdtest::FixturePath("main/DISC"), &error)) << error;
        dvd_.Play();
        // Play does not wait for the menu, so the fixture does. The debug page test depends on
        // this state: it first reads the still mode as "On" and the domain as the menu's.
        ASSERT_TRUE(dvd_.Events().WaitFor(dvd::kEcDvdStillOn, 0));
        ASSERT_TRUE(dvd_.WaitForDomain(dvd::kDomainVideoManagerMenu));
        // The navigator exists once the volume is open.
        source_ = std::make_unique<CNavigatorSheetSource>(&dvd_.Nav(), &dvd_.Nav(),
                                                          [] { return QSize(720, 576); });
        sheet_.SetDvdSource(source_.get());
    }
    // An open sheet is closed before playback stops, so that no page is left showing a navigator
    // that has been stopped.
    void TearDown() override {
        if (sheet_.IsOpen())
            sheet_.reject();
        dvd_.Stop();
    }
    // Activates the menu's selected button and waits until title 1 is reported, since the jump
    // need not be finished when the call returns. A failed ASSERT leaves only this helper, which
    // is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void StartTitle() {
        ASSERT_EQ(dvd_.Nav().ButtonActivate(), 0);
        ASSERT_TRUE(
            dvd_.WaitForLocation([](const dvd::PlaybackLocation& l) { return l.title == 1; }));
    }
    // The debug page test passes true for ctrl, the tests of the current settings page pass false.
    void Open(bool ctrl) {
        sheet_.OnPropertiesCommand(ctrl, true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet_));
    }
    // Chooses an entry of a drop-down with the keyboard.
    static void Choose(QComboBox* combo, int index) {
        ASSERT_TRUE(combo->isEnabled());
        ASSERT_LT(index, combo->count());
        combo->setFocus();
        // Each key press moves one entry towards the wanted one. The limit of 20 presses keeps a
        // drop-down that does not react from looping for ever, and the check after the loop then
        // reports it.
        for (int tries = 0; tries < 20 && combo->currentIndex() != index; ++tries)
            QTest::keyClick(combo, combo->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(combo->currentIndex(), index);
    }
    // Members are destroyed in reverse order: the sheet goes before the source it points to, and
    // the source before the disc whose navigator it uses.
    dvdtest::CDvdHarness dvd_;
    std::unique_ptr<CNavigatorSheetSource> source_;
    CBmdPropertySheet sheet_;
};

}  // namespace

TEST_F(DvdPages, theDebugPageShowsTheDomainChangingFromMenuToTitle) {
    ASSERT_NO_FATAL_FAILURE(Open(true));
    CBmdDvdDebug* debug = sheet_.DebugPage();
    // The page has to be the current tab, because isVisible further down is true only for a widget
    // whose parents are shown as well.
    sheet_.Tabs()->setCurrentWidget(debug);
    EXPECT_EQ(debug->domain->text(), QStringLiteral("eDvdVideoManagerMenuDomain"));
    EXPECT_EQ(debug->stillMode->text(), QStringLiteral("On"));
    // This is the size returned by the fixture's lambda, not that of the disc's video, which
    // appears below as 720x480.
    EXPECT_EQ(debug->currentResolution->text(), QStringLiteral("720x576"));

    ASSERT_NO_FATAL_FAILURE(StartTitle());
    // A null status refreshes the page without adding a message: after the later call with a text
    // the message list holds exactly one entry.
    EXPECT_EQ(sheet_.OnPlayerStatus(nullptr), 1);
    EXPECT_EQ(debug->domain->text(), QStringLiteral("eDvdTitleDomain"));
    EXPECT_EQ(debug->titleNumber->text(), QStringLiteral("1"));
    EXPECT_TRUE(debug->audioStream->text().endsWith(QStringLiteral("out of 2")))
        << debug->audioStream->text().toStdString();
    EXPECT_EQ(debug->audioMode->text(), QStringLiteral("Dolby AC-3"));
    EXPECT_EQ(debug->videoMode->text(), QStringLiteral("4x3 - 525/60 (30fps)"))
        << "the volume is NTSC";
    EXPECT_EQ(debug->sourceResolution->text(), QStringLiteral("720x480"));

    // System registers: the known ones with their value, the others as unknown.
    const QStringList registers = debug->SystemParameterTexts();
    ASSERT_EQ(registers.size(), 24);
    EXPECT_TRUE(registers[4].startsWith(QStringLiteral("System Parameter 4 = 0x"))) << "the title";
    EXPECT_TRUE(registers.filter(QStringLiteral("unknown")).size() > 0);
    debug->systemParams->showPopup();
    EXPECT_EQ(debug->systemParams->count(), 24);
    debug->systemParams->hidePopup();
    // General registers cannot be read: the page says why.
    debug->generalParams->showPopup();
    EXPECT_EQ(debug->generalParams->count(), 0);
    debug->generalParams->hidePopup();
    EXPECT_TRUE(debug->generalParamsNote->isVisible());
    EXPECT_TRUE(debug->generalParamsNote->text().contains(QStringLiteral("not available")));

    const QString status = QStringLiteral("Title 1 started");
    sheet_.OnPlayerStatus(&status);
    ASSERT_EQ(debug->statusMessages->count(), 1);
    EXPECT_EQ(debug->statusMessages->item(0)->text(), status);
    sheettest::Screenshot(&sheet_, QStringLiteral("dvd_debug_page"));
}

TEST_F(DvdPages, theCurrentSettingsPageSwitchesTheAudioTrackOfTheRunningDisc) {
    ASSERT_NO_FATAL_FAILURE(StartTitle());
    // Hearing the first track before the change proves that the later tone comes from the switch.
    // The accepted ranges, 410 to 470 and 840 to 920, do not overlap, so the old tone cannot pass
    // for the new one.
    EXPECT_NEAR(dvd_.WaitForTone(440.0, 30.0), 440.0, 30.0);
    ASSERT_NO_FATAL_FAILURE(Open(false));
    CBmdDvdNavPage* page = sheet_.CurrentDvdPage();
    sheet_.Tabs()->setCurrentWidget(page);
    EXPECT_EQ(page->currentTitle->text(), QStringLiteral("1"));
    EXPECT_EQ(page->discSide->text(), QStringLiteral("Side A"));
    ASSERT_EQ(page->audio->count(), 2);
    EXPECT_EQ(page->audio->itemText(0), QStringLiteral("English"));
    EXPECT_EQ(page->audio->itemText(1), QStringLiteral("French"));
    EXPECT_EQ(page->audio->currentIndex(), 0);
    sheettest::Screenshot(&sheet_, QStringLiteral("current_dvd_page"));
    ASSERT_NO_FATAL_FAILURE(Choose(page->audio, 1));
    sheettest::Click(sheet_.OkButton());
    EXPECT_NEAR(dvd_.WaitForTone(880.0, 40.0), 880.0, 40.0);
}

TEST_F(DvdPages, theCurrentSettingsPageShowsAndHidesSubtitles) {
    ASSERT_NO_FATAL_FAILURE(StartTitle());
    ASSERT_NO_FATAL_FAILURE(Open(false));
    CBmdDvdNavPage* page = sheet_.CurrentDvdPage();
    sheet_.Tabs()->setCurrentWidget(page);
    // Entry 0 stands for no subtitles, so an entry's index is one more than its stream number:
    // choosing entry 1 must make stream 0 current.
    ASSERT_EQ(page->subtitleTracks->count(), 3);
    EXPECT_EQ(page->subtitleTracks->itemText(0), QStringLiteral("No Subtitles"));
    EXPECT_EQ(page->subtitleTracks->itemText(1), QStringLiteral("German"));
    ASSERT_NO_FATAL_FAILURE(Choose(page->subtitleTracks, 1));
    sheettest::Click(sheet_.OkButton());
    // The starting values differ from the expected ones, so a call that left them untouched would
    // fail the checks.
    std::uint32_t available = 0, current = 9;
    bool disabled = true;
    ASSERT_EQ(dvd_.Nav().GetCurrentSubpicture(&available, &current, &disabled), 0);
    EXPECT_EQ(current, 0u);
    EXPECT_FALSE(disabled);

    ASSERT_NO_FATAL_FAILURE(Open(false));
    // The page pointer from the first opening is used again, so the sheet has to keep its page
    // object when it is closed and reopened.
    sheet_.Tabs()->setCurrentWidget(page);
    EXPECT_EQ(page->subtitles->text(), QStringLiteral("Visible"));
    EXPECT_EQ(page->subtitleTracks->currentIndex(), 1);
    ASSERT_NO_FATAL_FAILURE(Choose(page->subtitleTracks, 0));
    sheettest::Click(sheet_.OkButton());
    // The variable disabled still holds false from the first reading, so only a fresh answer can
    // make it true.
    ASSERT_EQ(dvd_.Nav().GetCurrentSubpicture(&available, &current, &disabled), 0);
    EXPECT_TRUE(disabled);
}
