// The small dialogs: the warning's countdown and its box, the Open Stream preset, the
// performance note's box.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include "app/settings/settings_store.h"
#include "player/open_media_helpers.h"
#include "settings_ui/dialogs/busy_picture_wnd.h"
#include "settings_ui/dialogs/open_stream_dlg.h"
#include "settings_ui/dialogs/performance_note_dlg.h"
#include "settings_ui/dialogs/warning_dlg.h"
#include "tests/player/player_test_support.h"

namespace {

TEST(WarningDialog, aCountdownOfFiveNamesTheOkButtonAndPressesItOnTheFifthTick) {
    struct Case {
        int okCaption;  // 0: the dialog's own
        const char* quoted;
    };
    for (const Case c : {Case{0, "<OK>"}, Case{849, "<Yes>"}}) {
        CWarningDlg warning;
        warning.SetMessage(825);
        warning.SetCountdown(5);
        if (c.okCaption)
            warning.SetOkCaption(c.okCaption);
        std::vector<QString> texts;
        // exec() blocks in its own event loop, so the ticks are queued beforehand and run once the
        // dialog is up. Calling Tick by hand spares the test five seconds of waiting.
        QTimer::singleShot(0, &warning, [&] {
            for (int tick = 0; tick < 4; ++tick) {
                // The text is read after each tick: the first leaves 4 seconds, the fourth leaves
                // 1, and the fifth accepts the dialog instead of showing 0.
                warning.Tick();
                texts.push_back(warning.CountdownText());
            }
            warning.Tick();  // the fifth: OK
        });
        EXPECT_EQ(warning.exec(), QDialog::Accepted);
        ASSERT_EQ(texts.size(), 4u);
        EXPECT_EQ(texts[0], QStringLiteral("%1 will automatically be chosen in 4 seconds.")
                                .arg(QString::fromLatin1(c.quoted)));
        // The wording stays plural at one second; the space in front keeps a number such as 11
        // from matching.
        EXPECT_TRUE(texts[3].contains(QStringLiteral(" 1 seconds")));
    }
}

TEST(WarningDialog, theDoNotPromptBoxIsReadWhenTheDialogCloses) {
    // Both states are tried, so a fixed result could not pass. The dialog is left with its cancel
    // button, which shows that the box counts for a refusal too.
    for (bool ticked : {false, true}) {
        CWarningDlg warning;
        warning.SetMessage(703);
        warning.SetOkCaption(849);
        warning.SetCancelCaption(850);
        QTimer::singleShot(0, &warning, [&] {
            // A child widget is visible only while its dialog is shown, so this has to be asked
            // from inside exec().
            EXPECT_TRUE(warning.CheckBox()->isVisible());
            EXPECT_EQ(warning.CancelButton()->text(), QStringLiteral("No"));
            warning.CheckBox()->setChecked(ticked);
            warning.CancelButton()->click();
        });
        EXPECT_EQ(warning.exec(), QDialog::Rejected);
        EXPECT_EQ(warning.DoNotPrompt(), ticked);
    }
    CWarningDlg hidden;
    hidden.ShowCheckBox(false);
    QTimer::singleShot(0, &hidden, [&] {
        EXPECT_FALSE(hidden.CheckBox()->isVisible());
        hidden.OkButton()->click();
    });
    EXPECT_EQ(hidden.exec(), QDialog::Accepted);
}

TEST(OpenStreamDialog, itsPresetIsTheOwnSchemeWhichMapsToAMulticastAddress) {
    COpenStreamDlg dialog;
    EXPECT_EQ(dialog.AddressBox()->count(), 1);
    // The preset has to go through MapStreamScheme before it is a stream address, the same order
    // as for a typed one.
    const QString address = MapStreamScheme(dialog.Address());
    EXPECT_TRUE(address.startsWith(QStringLiteral("udp://239."))) << address.toStdString();
    EXPECT_TRUE(IsStreamAddress(address));
    // The dialog takes any text; it is IsStreamAddress that turns this one down.
    dialog.SetAddress(QStringLiteral("  not an address "));
    EXPECT_FALSE(IsStreamAddress(MapStreamScheme(dialog.Address())));
}

TEST(PerformanceNote, doNotShowAgainClearsItsSetting) {
    player_test::FreshSettings();
    // FreshSettings has just written 0, so without this 1 the check below would pass even if the
    // dialog changed nothing.
    WriteSettingInt("bDisplayHWWarning", 1);
    CPerformanceNoteDlg note;
    int helpContext = 0;
    // The replacement only notes the topic. It is called because the help box is ticked when the
    // dialog is accepted.
    note.openHelpTopic = [&](int context) { helpContext = context; };
    note.HelpBox()->setChecked(true);
    note.DoNotShowBox()->setChecked(true);
    note.accept();
    EXPECT_EQ(ReadSettingInt("bDisplayHWWarning", 1), 0);
    EXPECT_EQ(helpContext, 1147);
}

TEST(BusyPicture, showsItsBitmapAtItsSize) {
    CBusyPictureWnd busy;
    // Without a bitmap the size comparison below would say nothing, so the test stops here.
    ASSERT_FALSE(busy.Picture().isNull());
    busy.ShowNow();
    EXPECT_TRUE(busy.isVisible());
    EXPECT_EQ(busy.size(), busy.Picture().size());
}

}  // namespace
