// The Preferred DVD page: the parental level behind its password, the password's
// storage, and what OK writes.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "app/settings/settings_store.h"
#include "settings_ui/sheet/change_password_dialog.h"
#include "settings_ui/sheet/parental_password.h"
#include "settings_ui/sheet/preferred_page.h"
#include "settings_ui/sheet/property_sheet.h"
#include "tests/settings_ui/sheet/sheet_test_support.h"
#include "tests/support/test_environment.h"

namespace {

// Drives the page through its own controls and checks what reaches the settings. A test stores
// what it needs, then Open builds the page from it. The password state decides what is usable:
// with none set the level list is open, and with one set it is open only while the typed text
// matches. Changing the password runs through a modal dialog, handled by a watcher that must exist
// before the click. The password and the level are written and read with a last argument of true,
// and "<missing>" tells an absent password from an empty one.
QString StoredPassword() {
    return ReadSettingString("sParentalPassword", QStringLiteral("<missing>"), true);
}

class PreferredPage : public ::testing::Test {
protected:
    void SetUp() override { test_env::ClearSettings(); }
    void TearDown() override {
        // Closes a sheet that a test, or a failed check, left open.
        if (sheet_.IsOpen())
            sheet_.reject();
    }
    void Open() {
        sheet_.Create();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet_));
        // Read anew after each Create, since storedLevelsSelectTheirEntry opens the same sheet
        // many times.
        page_ = sheet_.PreferredDvdPage();
        sheet_.Tabs()->setCurrentWidget(page_);
    }
    // Sends a real click to the row's place in the viewport, so the row has to be in view.
    void ClickRow(QListWidget* list, int row) {
        const QRect place = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
    }
    // Sets a new password through the Change Password dialog.
    void ChangePassword(const QString& text, const QString& confirm) {
        // With a password set, the caller must first have typed it into the page: on a wrong one
        // the button gives a message instead of this dialog, and the Seen check below fails.
        sheettest::CModalWatcher dialog("CChangePasswordDlg", [&](QDialog* shown) {
            auto* change = qobject_cast<CChangePasswordDlg*>(shown);
            ASSERT_NE(change, nullptr);
            EXPECT_EQ(change->newPassword->echoMode(), QLineEdit::Password);
            EXPECT_EQ(change->confirmPassword->echoMode(), QLineEdit::Password);
            change->newPassword->setText(text);
            change->confirmPassword->setText(confirm);
            sheettest::Screenshot(change, QStringLiteral("change_password"));
            // Return confirms the dialog and closes it, so the echo mode checks and the screenshot
            // come before it.
            QTest::keyClick(change->confirmPassword, Qt::Key_Return);
        });
        sheettest::Click(page_->changePassword);
        ASSERT_TRUE(dialog.Seen());
    }
    CBmdPropertySheet sheet_;
    CBmdDvdPreferredPage* page_ = nullptr;
};

}  // namespace

TEST_F(PreferredPage, withoutAPasswordTheLevelListIsOpenAndThePasswordBoxClosed) {
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_TRUE(page_->levels->isEnabled());
    EXPECT_FALSE(page_->password->isEnabled());
    EXPECT_EQ(page_->levels->currentRow(), 0) << "level 1 by default";
    // The disc default in row 0 and ten languages.
    EXPECT_EQ(page_->languages->count(), 11);
    EXPECT_EQ(page_->languages->currentItem()->text(), QStringLiteral("DVD Disc Default"));
    EXPECT_FALSE(page_->languages->item(3)->icon().isNull()) << "each language has its flag";
    sheettest::Screenshot(&sheet_, QStringLiteral("preferred_dvd_page"));
}

TEST_F(PreferredPage, theLevelListOpensExactlyWhenTheWholePasswordIsTyped) {
    ASSERT_TRUE(StoreParentalPassword(QStringLiteral("k3y")));
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_FALSE(page_->levels->isEnabled());
    EXPECT_TRUE(page_->password->isEnabled());
    EXPECT_EQ(page_->password->echoMode(), QLineEdit::Password);
    page_->password->setFocus();
    // QTest types lower-case letters when Shift is not given, so the three keys spell the stored
    // password. The list is checked after each one: closed after one and two characters, open
    // after three, closed again after a fourth.
    QTest::keyClick(page_->password, Qt::Key_K);
    EXPECT_FALSE(page_->levels->isEnabled());
    QTest::keyClick(page_->password, Qt::Key_3);
    EXPECT_FALSE(page_->levels->isEnabled());
    QTest::keyClick(page_->password, Qt::Key_Y);
    EXPECT_TRUE(page_->levels->isEnabled());
    QTest::keyClick(page_->password, Qt::Key_Y);
    EXPECT_FALSE(page_->levels->isEnabled()) << "one character too many";
    QTest::keyClick(page_->password, Qt::Key_Backspace);
    EXPECT_TRUE(page_->levels->isEnabled());
}

TEST_F(PreferredPage, aWrongPasswordGivesTheMessageAndClearsTheBox) {
    ASSERT_TRUE(StoreParentalPassword(QStringLiteral("right")));
    const QString before = StoredPassword();
    ASSERT_NO_FATAL_FAILURE(Open());
    page_->password->setFocus();
    QTest::keyClicks(page_->password, QStringLiteral("wrong"));
    // Armed before the click, because the button itself checks the typed text and shows the
    // message modally.
    sheettest::CModalWatcher message("QMessageBox", [](QDialog* box) { box->accept(); });
    sheettest::Click(page_->changePassword);
    ASSERT_TRUE(message.Seen());
    EXPECT_EQ(message.Text(), QStringLiteral("The password you have entered is incorrect. "
                                             "Please re-enter it and try again."));
    EXPECT_TRUE(page_->password->text().isEmpty());
    EXPECT_FALSE(page_->levels->isEnabled());
    // A failed attempt must leave the stored text untouched, down to its salt.
    EXPECT_EQ(StoredPassword(), before);
}

TEST_F(PreferredPage, aNewPasswordIsStoredAsASaltedHashNeverAsItself) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(ChangePassword(QStringLiteral("Sesame42"), QStringLiteral("Sesame42")));
    const QString stored = StoredPassword();
    EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2id$"))) << stored.toStdString();
    // Reads the file's raw bytes, because StoredPassword sees only what the settings functions
    // hand back. Both the plain text and its scrambled form must be absent.
    QFile file(test_env::SettingsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray raw = file.readAll();
    EXPECT_FALSE(raw.contains("Sesame42"));
    EXPECT_FALSE(raw.contains(ScrambleText("Sesame42")));
    // The same password again gets another salt.
    ASSERT_TRUE(StoreParentalPassword(QStringLiteral("Sesame42")));
    // Equal passwords give different stored texts, so they cannot be compared as strings;
    // ParentalPasswordMatches has to do it.
    EXPECT_NE(StoredPassword(), stored);
    EXPECT_TRUE(ParentalPasswordMatches(QStringLiteral("Sesame42")));
    EXPECT_FALSE(ParentalPasswordMatches(QStringLiteral("sesame42")));
    EXPECT_FALSE(page_->levels->isEnabled()) << "a password is set now";
}

TEST_F(PreferredPage, differentNewAndConfirmedPasswordsSayItAndChangeNothing) {
    ASSERT_NO_FATAL_FAILURE(Open());
    // Two watchers are needed because the message opens on top of the dialog, from inside the
    // Return key press below.
    sheettest::CModalWatcher mismatch("QMessageBox", [](QDialog* box) { box->accept(); });
    sheettest::CModalWatcher dialog("CChangePasswordDlg", [&](QDialog* shown) {
        auto* change = qobject_cast<CChangePasswordDlg*>(shown);
        ASSERT_NE(change, nullptr);
        change->newPassword->setText(QStringLiteral("one"));
        change->confirmPassword->setText(QStringLiteral("two"));
        QTest::keyClick(change->confirmPassword, Qt::Key_Return);
        // The key press returns only after the message was closed, so its watcher can be asked at
        // once.
        EXPECT_TRUE(mismatch.Seen());
        EXPECT_TRUE(change->isVisible()) << "the dialog stays open";
        // Closes the dialog; until then the click that opened it does not return.
        change->reject();
    });
    sheettest::Click(page_->changePassword);
    ASSERT_TRUE(dialog.Seen());
    EXPECT_EQ(mismatch.Text(), QStringLiteral("The new and confirmed passwords do not match. "
                                              "Please type them again."));
    // Not even the marker for an empty password was written.
    EXPECT_EQ(StoredPassword(), QStringLiteral("<missing>"));
}

TEST_F(PreferredPage, anEmptyPasswordStoresTheMarkerAndOpensTheControls) {
    ASSERT_TRUE(StoreParentalPassword(QStringLiteral("old")));
    ASSERT_NO_FATAL_FAILURE(Open());
    page_->password->setFocus();
    // The current password must be in the box before Change Password will open its dialog.
    QTest::keyClicks(page_->password, QStringLiteral("old"));
    ASSERT_NO_FATAL_FAILURE(ChangePassword(QString(), QString()));
    // No password is stored as a marker text, neither as an empty string nor by removing the
    // value.
    EXPECT_EQ(StoredPassword(), QStringLiteral("Kelp482"));
    EXPECT_TRUE(page_->levels->isEnabled());
    EXPECT_FALSE(page_->password->isEnabled());
}

TEST_F(PreferredPage, aPasswordStoredTheOldWayOpensOnceAndIsReplacedByAHash) {
    // Written directly instead of through StoreParentalPassword, which would make a hash of it.
    ASSERT_TRUE(WriteSettingString("sParentalPassword", QStringLiteral("legacy"), true));
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_FALSE(page_->levels->isEnabled());
    page_->password->setFocus();
    QTest::keyClicks(page_->password, QStringLiteral("legacy"));
    EXPECT_TRUE(page_->levels->isEnabled());
    // The old password is still in the box, so the change is let through and the new one is stored
    // as a hash.
    ASSERT_NO_FATAL_FAILURE(ChangePassword(QStringLiteral("fresh"), QStringLiteral("fresh")));
    EXPECT_TRUE(StoredPassword().startsWith(QStringLiteral("$argon2id$")));
    EXPECT_FALSE(ParentalPasswordMatches(QStringLiteral("legacy")));
    EXPECT_TRUE(ParentalPasswordMatches(QStringLiteral("fresh")));
}

TEST_F(PreferredPage, aTenThousandCharacterPasswordWorksWholeAndOnlyWhole) {
    const QString longPassword(10000, QLatin1Char('x'));
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(ChangePassword(longPassword, longPassword));
    EXPECT_TRUE(StoredPassword().startsWith(QStringLiteral("$argon2id$")));
    // One character short: it would match if the text were cut off anywhere on its way to the hash
    // or the comparison.
    page_->password->setText(longPassword.left(9999));
    EXPECT_FALSE(page_->levels->isEnabled());
    page_->password->setText(longPassword);
    EXPECT_TRUE(page_->levels->isEnabled());
}

TEST_F(PreferredPage, okWritesTheChosenLevelAndLanguagesAndNothingElse) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ClickRow(page_->levels, 5);  // Unrestricted
    // The index picks which preference the language list edits, so it has to be set before the row
    // is clicked: 2 is the menus, 0 the audio.
    page_->preference->setCurrentIndex(2);
    ClickRow(page_->languages, 0);  // DVD Disc Default for the menus
    page_->preference->setCurrentIndex(0);
    ClickRow(page_->languages, 4);  // French audio
    sheettest::Click(page_->subtitleHide);
    sheettest::Click(sheet_.OkButton());
    // The subtitle language was never visited and is not written. The window position comes from
    // closing the sheet.
    EXPECT_EQ(sheettest::StoredNames(),
              (QStringList{"nParentalLevel", "nSubtitleDisplay", "oPropSheetPositionRect",
                           "sAudioLanguage", "sMenuLanguage"}));
    // The list row is not the stored level: row 5 is stored as 8.
    EXPECT_EQ(ReadSettingInt("nParentalLevel", -1, true), 8);
    EXPECT_EQ(ReadSettingString("sMenuLanguage", {}), QStringLiteral("DVD Disc Default"));
    EXPECT_EQ(ReadSettingString("sAudioLanguage", {}), QStringLiteral("French"));
    EXPECT_EQ(ReadSettingInt("nSubtitleDisplay", -1), 1);
}

TEST_F(PreferredPage, storedLevelsSelectTheirEntry) {
    struct Case {
        int stored;
        int row;
    };
    // Levels share rows: 0 and 1 give row 0, 2 and 3 give row 1, 5 and 6 give row 3. Values
    // outside the range, here 9 and -1, also give row 3, whereas a missing value gives row 0.
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{3, 1}, Case{4, 2}, Case{5, 3},
                         Case{6, 3}, Case{7, 4}, Case{8, 5}, Case{9, 3}, Case{-1, 3}}) {
        WriteSettingInt("nParentalLevel", c.stored, true);
        ASSERT_NO_FATAL_FAILURE(Open());
        EXPECT_EQ(page_->levels->currentRow(), c.row) << c.stored;
        // Closed in each pass so that the next Open reads the newly stored level.
        sheet_.reject();
    }
}

TEST_F(PreferredPage, aPasswordEqualToTheMarkerIsNoPassword) {
    ASSERT_NO_FATAL_FAILURE(Open());
    // Typing the marker as a new password has the same effect as leaving both boxes empty: the
    // page treats it as no password at all.
    ASSERT_NO_FATAL_FAILURE(ChangePassword(QStringLiteral("Kelp482"), QStringLiteral("Kelp482")));
    EXPECT_EQ(StoredPassword(), QStringLiteral("Kelp482"));
    EXPECT_FALSE(ParentalPasswordIsSet());
    EXPECT_TRUE(page_->levels->isEnabled());
    EXPECT_FALSE(page_->password->isEnabled());
}
