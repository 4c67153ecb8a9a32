// The General Playback page: what OK writes and sends, what Cancel leaves alone, and
// the limits of its values.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <cstdlib>
#include <utility>
#include <vector>

#include "app/desktop/screen_saver.h"
#include "app/settings/settings_store.h"
#include "settings_ui/sheet/general_page.h"
#include "settings_ui/sheet/property_sheet.h"
#include "tests/settings_ui/sheet/sheet_test_support.h"
#include "tests/support/test_environment.h"

namespace {

using Requests = std::vector<std::pair<int32_t, intptr_t>>;

// The context is the fixture's request list. Only the request and its first argument are kept, so
// the expectations below say nothing about the second.
intptr_t Record(void* context, int32_t request, intptr_t a, intptr_t) {
    static_cast<Requests*>(context)->emplace_back(request, a);
    return 0;
}

// One sheet object serves a whole test and may be opened several times, with settings and
// requests_ carrying over from one opening to the next. Stored values are written before Open(),
// so that the controls are filled from them.
class GeneralPage : public ::testing::Test {
protected:
    void SetUp() override { test_env::ClearSettings(); }
    // An ASSERT in here leaves only this function, which is why the callers wrap it in
    // ASSERT_NO_FATAL_FAILURE. The page pointer is fetched again on each opening.
    void Open() {
        sheet_.SetRequests({&Record, &requests_});
        sheet_.Create();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet_));
        page_ = sheet_.GeneralPage();
        // The page has to be the tab in front, because its controls are then worked with real
        // clicks and keys.
        ASSERT_EQ(sheet_.Tabs()->currentWidget(), page_);
    }
    void TearDown() override {
        // A failed ASSERT can end a test with the sheet still open; it is then closed as by
        // Cancel.
        if (sheet_.IsOpen())
            sheet_.reject();
    }
    CBmdPropertySheet sheet_;
    CDisplayProp* page_ = nullptr;
    Requests requests_;
};

}  // namespace

TEST_F(GeneralPage, okWritesExactlyTheChangedValuesAndTellsTheControlUnit) {
    ASSERT_NO_FATAL_FAILURE(Open());
    sheettest::Click(page_->alwaysOnTop);
    sheettest::Click(page_->maintainAspect);  // on by default: now off
    sheettest::Click(page_->sizeFullScreen);
    page_->scanRate->setFocus();
    // The slider counts in tenths, so one step to the right ends at 31, which is shown as 3.1x and
    // stored as 31.
    QTest::keyClick(page_->scanRate, Qt::Key_Right);
    EXPECT_EQ(page_->scanRateCaption->text(), QStringLiteral("3.1x"));
    sheettest::Click(sheet_.OkButton());

    // The last name is the sheet's own record of its place and not a value of the page.
    EXPECT_EQ(sheettest::StoredNames(),
              (QStringList{"bMaintainAspectRatio", "bVideoAlwaysOnTop", "nDefaultVideoSize",
                           "nScanRate", "oPropSheetPositionRect"}));
    EXPECT_EQ(ReadSettingInt("bVideoAlwaysOnTop", -1), 1);
    EXPECT_EQ(ReadSettingInt("bMaintainAspectRatio", -1), 0);
    EXPECT_EQ(ReadSettingInt("nDefaultVideoSize", -1), 2);
    EXPECT_EQ(ReadSettingInt("nScanRate", -1), 31);
    // The requests come in a fixed order and not in that of the clicks: always-on-top was clicked
    // first but follows the aspect. The changed video size is stored without a request, the scan
    // rate request carries 0 instead of 31, and the closed captions request comes although nothing
    // about captions was changed.
    EXPECT_EQ(requests_, (Requests{{VIDEO_REQ_ASPECT_MODE, 0},
                                   {VIDEO_REQ_ALWAYS_ON_TOP, 1},
                                   {VIDEO_REQ_SCAN_RATE_CHANGED, 0},
                                   {VIDEO_REQ_CLOSED_CAPTIONS, 0}}));
}

// Several boxes and the slider are changed first, so that there is something for Cancel to drop.
TEST_F(GeneralPage, cancelWritesNothingOfThePageAndSendsNothing) {
    ASSERT_NO_FATAL_FAILURE(Open());
    for (QCheckBox* box : {page_->alwaysOnTop, page_->autoRepeat, page_->autoPlayDvd,
                           page_->recentFileList, page_->overrideScreenSaver})
        sheettest::Click(box);
    QTest::keyClick(page_->scanRate, Qt::Key_End);
    sheettest::Click(sheet_.CancelButton());
    // Only the host's own record of its place.
    EXPECT_EQ(sheettest::StoredNames(), QStringList{"oPropSheetPositionRect"});
    EXPECT_TRUE(requests_.empty());
}

TEST_F(GeneralPage, clearingTheRecentFileListEmptiesTheFourRecentFiles) {
    for (const char* name : {"sRecentFile1", "sRecentFile2", "sRecentFile3", "sRecentFile4"})
        WriteSettingString(name, QStringLiteral("/media/%1.mpg").arg(name));
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(page_->recentFileList->isChecked());
    sheettest::Click(page_->recentFileList);
    sheettest::Click(sheet_.OkButton());
    EXPECT_EQ(ReadSettingInt("bDisplayRecentFileList", -1), 0);
    // The fallback text differs from an empty one, so this shows that the entries are still
    // stored, with nothing in them.
    for (const char* name : {"sRecentFile1", "sRecentFile2", "sRecentFile3", "sRecentFile4"})
        EXPECT_EQ(ReadSettingString(name, QStringLiteral("missing")), QString()) << name;
}

TEST_F(GeneralPage, theScreenSaverTimeOutStaysWithinOneToSixtyMinutes) {
    struct Case {
        int stored;
        int shown;
    };
    // The limits apply to what is read: 90 is shown as 60, and 0 and -5 as 1. Each turn closes the
    // sheet so that it can be created again with the next value.
    for (const Case c : {Case{0, 1}, Case{90, 60}, Case{-5, 1}, Case{25, 25}}) {
        WriteSettingInt("nScreenSaverTimeOut", c.stored);
        ASSERT_NO_FATAL_FAILURE(Open());
        EXPECT_EQ(page_->screenSaverTimeOut->value(), c.shown) << c.stored;
        sheet_.reject();
    }
    // Typed 0 with the override on: stored as 1.
    WriteSettingInt("bOverideSystemScreenSaver", 1);
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(page_->screenSaverTimeOut->isEnabled());
    page_->screenSaverTimeOut->setFocus();
    // Selecting everything first makes the typed digit replace the old value instead of being
    // added to it.
    QTest::keyClick(page_->screenSaverTimeOut, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(page_->screenSaverTimeOut, QStringLiteral("0"));
    // The box itself accepts 0 while the user types; the lower limit is applied to the typed value
    // only when OK stores it.
    EXPECT_EQ(page_->screenSaverTimeOut->value(), 0);
    sheettest::Click(sheet_.OkButton());
    EXPECT_EQ(ReadSettingInt("nScreenSaverTimeOut", -1), 1);
}

// The controls depend on each other in two steps: the override enables both, and disabling the
// screen saver greys the time-out, which then has no use. Without the override both are grey,
// whatever the disable box says.
TEST_F(GeneralPage, theOverrideEnablesTheScreenSaverControlsAndTurningItOffSaysSettingsComeBack) {
    WriteSettingInt("bOverideSystemScreenSaver", 1);
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_TRUE(page_->disableScreenSaver->isEnabled());
    EXPECT_TRUE(page_->screenSaverTimeOut->isEnabled());
    sheettest::Click(page_->disableScreenSaver);
    EXPECT_FALSE(page_->screenSaverTimeOut->isEnabled());
    sheettest::Click(page_->overrideScreenSaver);
    EXPECT_FALSE(page_->disableScreenSaver->isEnabled());
    EXPECT_FALSE(page_->screenSaverTimeOut->isEnabled());

    // The watcher must be in place before the click on OK, because the message is modal and has to
    // be accepted while that click is still being handled.
    sheettest::CModalWatcher message("QMessageBox", [](QDialog* box) { box->accept(); });
    sheettest::Click(sheet_.OkButton());
    EXPECT_TRUE(message.Seen());
    EXPECT_EQ(message.Text(), QStringLiteral("Your system screen saver settings will be restored "
                                             "after you exit the BrenloDVD Player."));
    // The disable box was ticked when OK was pressed. The -1 read for it below is the fallback, so
    // its tick was not stored.
    EXPECT_EQ(ReadSettingInt("bOverideSystemScreenSaver", -1), 0);
    EXPECT_EQ(ReadSettingInt("bDisableScreenSaver", -1), -1)
        << "without the override the page leaves the screen saver alone";
}

TEST_F(GeneralPage, scanRatesOutsideHalfToEightTimesAreHeldAtTheEnds) {
    struct Case {
        int stored;
        int shown;
        const char* caption;
    };
    // Rates are stored in tenths: 5 is half speed and 80 is eight times. 100000 is held at 80, and
    // both 0 and -7 at 5.
    for (const Case c : {Case{0, 5, "0.5x"}, Case{100000, 80, "8.0x"}, Case{-7, 5, "0.5x"}}) {
        WriteSettingInt("nScanRate", c.stored);
        ASSERT_NO_FATAL_FAILURE(Open());
        EXPECT_EQ(page_->scanRate->value(), c.shown) << c.stored;
        EXPECT_EQ(page_->scanRateCaption->text(), QString::fromLatin1(c.caption));
        sheet_.reject();
    }
    // Keys past the ends stop there; what is written is the slider's own value.
    ASSERT_NO_FATAL_FAILURE(Open());
    page_->scanRate->setFocus();
    // The slider starts at 5, since -7 is still stored from the last case. It has 75 steps to its
    // upper end, so 100 presses pass it whatever the page step is.
    for (int i = 0; i < 100; ++i) QTest::keyClick(page_->scanRate, Qt::Key_PageUp);
    EXPECT_EQ(page_->scanRateCaption->text(), QStringLiteral("8.0x"));
    sheettest::Click(sheet_.OkButton());
    EXPECT_EQ(ReadSettingInt("nScanRate", -1), 80);
}

// The fixture gives the sheet no graph. The list then holds one placeholder row and is disabled,
// so that the row cannot be picked as if it were a filter.
TEST_F(GeneralPage, withoutAGraphTheFilterListSaysNoneAndPropertiesStaysDisabled) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_EQ(page_->filterList->count(), 1);
    EXPECT_EQ(page_->filterList->item(0)->text(), QStringLiteral("<none>"));
    EXPECT_FALSE(page_->filterList->isEnabled());
    EXPECT_FALSE(page_->filterProperties->isEnabled());
}

TEST_F(GeneralPage, withTheOverrideOnOkChangesTheScreenSaverAtOnce) {
    CX11ScreenSaverParameters x11;
    // The user's own values are read before the override exists, to compare with at the end.
    const auto users = x11.Get();
    ASSERT_TRUE(users.has_value()) << "no X display";
    WriteSettingInt("bOverideSystemScreenSaver", 1);
    WriteSettingInt("nScreenSaverTimeOut", 30);
    {
        // The inner block sets the lifetime of the override: leaving it destroys the object, and
        // the last check expects the user's values back from that. The sheet's callback refers to
        // this local object, so OK must not be pressed after the block.
        CScreenSaverOverride override(x11);
        sheet_.SetScreenSaverApply([&override] { override.Apply(); });
        ASSERT_NO_FATAL_FAILURE(Open());
        page_->screenSaverTimeOut->setFocus();
        QTest::keyClick(page_->screenSaverTimeOut, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(page_->screenSaverTimeOut, QStringLiteral("7"));
        sheettest::Click(sheet_.OkButton());
        // The page counts in minutes and the X server in seconds, so 7 becomes 420.
        EXPECT_EQ(x11.Get()->timeoutSeconds, 7 * 60);

        ASSERT_NO_FATAL_FAILURE(Open());
        sheettest::Click(page_->disableScreenSaver);
        sheettest::Click(sheet_.OkButton());
        // A time-out of 0 is how the X server is told not to start its screen saver at all.
        EXPECT_EQ(x11.Get()->timeoutSeconds, 0) << "switched off";
    }
    EXPECT_EQ(x11.Get()->timeoutSeconds, users->timeoutSeconds) << "the user's own afterwards";
}

TEST_F(GeneralPage, theDeinterlaceBoxShowsTheSettingAndOkSwitchesThePictureAtOnce) {
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(page_->deinterlace->text(), QStringLiteral("Deinterlace Interlaced Video"));
    EXPECT_TRUE(page_->deinterlace->isChecked()) << "on by default";
    // Saves a picture of the page only when the variable names a file; the test's result does not
    // depend on it.
    if (const char* shot = std::getenv("BMD_GENERAL_PAGE_SCREENSHOT"))
        sheet_.grab().save(QString::fromLocal8Bit(shot));
    sheettest::Click(page_->deinterlace);
    sheettest::Click(sheet_.OkButton());
    EXPECT_EQ(ReadSettingInt("bDeinterlace", -1), 0);
    // The request carries the new state of the box, here 0 for off. The closed captions request
    // follows here too, as it does after OK in the other tests that check the list.
    EXPECT_EQ(requests_, (Requests{{VIDEO_REQ_DEINTERLACE, 0}, {VIDEO_REQ_CLOSED_CAPTIONS, 0}}));
}

// The opposite direction to the test before: starting from a stored 0, the same click must store
// and send 1.
TEST_F(GeneralPage, theDeinterlaceBoxFollowsAStoredOffAndBackOn) {
    WriteSettingInt("bDeinterlace", 0);
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_FALSE(page_->deinterlace->isChecked());
    sheettest::Click(page_->deinterlace);
    sheettest::Click(sheet_.OkButton());
    EXPECT_EQ(ReadSettingInt("bDeinterlace", -1), 1);
    EXPECT_EQ(requests_, (Requests{{VIDEO_REQ_DEINTERLACE, 1}, {VIDEO_REQ_CLOSED_CAPTIONS, 0}}));
}
