// The User Interface page: jacket lists from the jacket folder, the preview, the font,
// and what OK writes and announces.

#include <gtest/gtest.h>

#include <unistd.h>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <utility>
#include <vector>

#include "app/settings/settings_store.h"
#include "jacket/controls/log_font.h"
#include "jacket/controls/skin_static.h"
#include "settings_ui/sheet/gui_page.h"
#include "settings_ui/sheet/property_sheet.h"
#include "tests/settings_ui/sheet/sheet_test_support.h"
#include "tests/support/test_environment.h"

namespace {

using Notices = std::vector<std::pair<uint32_t, intptr_t>>;

// A plain function can be handed over as a callback pointer because the context argument carries
// the fixture's list. It appends in order of arrival, and the tests compare the whole list, so a
// missing, repeated or reordered notice fails them.
void Record(uint32_t code, intptr_t param, void* context) {
    static_cast<Notices*>(context)->emplace_back(code, param);
}

// Reads the rows from top to bottom, so comparing two results checks the order as well as the
// texts.
QStringList Entries(const QListWidget* list) {
    QStringList entries;
    for (int i = 0; i < list->count(); ++i) entries << list->item(i)->text();
    return entries;
}

// A built-in jacket is stored under this bracketed text itself: choosing the basic one and
// pressing OK puts exactly this string into sCurrentJacket.
const QString kBasic = QStringLiteral("[Default Basic Jacket]");
const QString kAdvanced = QStringLiteral("[Default Advanced Jacket]");

// Each test gets its own empty folder, sheet and notice list on cleared settings. A test writes
// the settings it needs first and calls Open afterwards, so that the page is built from them.
class GuiPage : public ::testing::Test {
protected:
    void SetUp() override { test_env::ClearSettings(); }
    void TearDown() override {
        // A test may end, or fail, with the sheet still open. It is closed here because the sheet
        // holds a pointer to notices_, which is declared later and so is destroyed before the
        // sheet.
        if (sheet_.IsOpen())
            sheet_.reject();
        // This flag is shared by the whole process. Pressing OK with the alternate font sets it to
        // 0, which would otherwise carry over into the next test.
        CSkinStatic::GetProcessFont().useBitmapFont = 1;
    }
    // A failing ASSERT returns only from this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop before they use a null page_.
    void Open() {
        // Connected before Create, so a notice sent by the opening itself would be recorded too;
        // the cancel test relies on this when it expects none.
        sheet_.SetNotify({&Record, &notices_});
        sheet_.Create();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet_));
        // Fetched after every Create, because a closed sheet lists no pages and a pointer from an
        // earlier opening must not be used again.
        page_ = sheet_.UserInterfacePage();
        sheet_.Tabs()->setCurrentWidget(page_);
    }
    // Creates empty files, which is enough because the lists are filled from file names. It also
    // stores the folder, so it has to run before Open for the page to find them.
    void MakeJackets(const QStringList& names) {
        for (const QString& name : names) {
            QFile file(folder_.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        WriteSettingString("sJacketDir", folder_.path());
    }
    // Clicks with the mouse instead of setting the current item, so the page's own reaction to a
    // user's choice is tested.
    void Select(QListWidget* list, const QString& entry) {
        const auto items = list->findItems(entry, Qt::MatchExactly);
        // Exactly one match is required: with none, items[0] below would read past the end of the
        // list.
        ASSERT_EQ(items.size(), 1) << entry.toStdString();
        // The item's rectangle is given in viewport coordinates and changes with scrolling, so the
        // scroll must come before the rectangle is read.
        list->scrollToItem(items[0]);
        const QRect place = list->visualItemRect(items[0]);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
    }
    QTemporaryDir folder_;
    CBmdPropertySheet sheet_;
    CBmdGuiPropPage* page_ = nullptr;
    Notices notices_;
};

}  // namespace

TEST_F(GuiPage, bothListsHoldTheTwoBuiltInJacketsAndTheFolderJacketFiles) {
    // The last two names are decoys: one has another ending, and the other contains .bji without
    // ending in it.
    ASSERT_NO_FATAL_FAILURE(MakeJackets({"Ocean.bji", "Night.bji", "notes.txt", "Ocean.bji.bak"}));
    ASSERT_NO_FATAL_FAILURE(Open());
    // Skips the two built-in entries and sorts the rest, so the test does not depend on the order
    // in which the folder's files are listed.
    QStringList files = Entries(page_->currentJackets).mid(2);
    files.sort();
    EXPECT_EQ(Entries(page_->currentJackets).mid(0, 2), (QStringList{kBasic, kAdvanced}));
    EXPECT_EQ(files, (QStringList{"Night.bji", "Ocean.bji"}));
    // Unsorted on both sides: whatever the file order is, the two lists must share it.
    EXPECT_EQ(Entries(page_->alternateJackets), Entries(page_->currentJackets));
    // Nothing stored: the advanced jacket is current, the basic one the alternate.
    EXPECT_EQ(page_->currentJackets->currentItem()->text(), kAdvanced);
    EXPECT_EQ(page_->alternateJackets->currentItem()->text(), kBasic);
    sheettest::Screenshot(&sheet_, QStringLiteral("user_interface_page"));
}

// Covers three useless settings: a path that does not exist, a path that names a file, and a
// folder without read permission.
TEST_F(GuiPage, aMissingOrUnreadableJacketFolderLeavesOnlyTheBuiltInJackets) {
    const QString unreadable = folder_.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(unreadable));
    // The temporary QFile creates the file and closes it at the end of the statement. This must
    // precede the permission change, after which nothing could be created in the folder.
    QFile(unreadable + QStringLiteral("/Hidden.bji")).open(QIODevice::WriteOnly);
    QFile::setPermissions(unreadable, QFileDevice::WriteOwner);
    const QString aFile = folder_.filePath(QStringLiteral("plain.bji"));
    QFile(aFile).open(QIODevice::WriteOnly);
    QStringList folders{folder_.filePath(QStringLiteral("missing")), aFile};
    if (geteuid() != 0)  // the superuser reads any folder
        folders << unreadable;
    for (const QString& folder : folders) {
        WriteSettingString("sJacketDir", folder);
        // Names a jacket that cannot be listed, so the selection has to fall back to the advanced
        // one.
        WriteSettingString("sCurrentJacket", QStringLiteral("Hidden.bji"));
        ASSERT_NO_FATAL_FAILURE(Open());
        EXPECT_EQ(Entries(page_->currentJackets), (QStringList{kBasic, kAdvanced}))
            << folder.toStdString();
        EXPECT_EQ(page_->currentJackets->currentItem()->text(), kAdvanced);
        // Closes the sheet so that the next pass builds its page afresh from the next folder
        // setting.
        sheet_.reject();
    }
    // Gives the permissions back so that the temporary folder can be emptied and removed at the
    // end.
    QFile::setPermissions(unreadable,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(GuiPage, aFolderOfTwoThousandJacketsListsThemAll) {
    QStringList names;
    // Numbers are padded with zeros to four digits: 7 gives "Jacket 0007.bji" and the last is
    // "Jacket 1999.bji".
    for (int i = 0; i < 2000; ++i)
        names << QStringLiteral("Jacket %1.bji").arg(i, 4, 10, QLatin1Char('0'));
    ASSERT_NO_FATAL_FAILURE(MakeJackets(names));
    // Stored without the file ending, yet it must still select the entry "Jacket 1999.bji".
    WriteSettingString("sCurrentJacket", QStringLiteral("Jacket 1999"));
    ASSERT_NO_FATAL_FAILURE(Open());
    // 2000 files plus the two built-in jackets.
    EXPECT_EQ(page_->currentJackets->count(), 2002);
    EXPECT_EQ(page_->alternateJackets->count(), 2002);
    EXPECT_EQ(page_->currentJackets->currentItem()->text(), QStringLiteral("Jacket 1999.bji"));
}

TEST_F(GuiPage, thePreviewShowsTheJacketChosenInTheCurrentList) {
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(page_->PreviewJacket(), QStringLiteral("IDR_ADVANCEDJACKET"));
    EXPECT_EQ(page_->preview->GetText(), QStringLiteral("SAMPLE TEXT"));
    const QImage advanced = page_->preview->Render();
    ASSERT_FALSE(advanced.isNull());
    ASSERT_NO_FATAL_FAILURE(Select(page_->currentJackets, kBasic));
    EXPECT_EQ(page_->PreviewJacket(), QStringLiteral("IDR_BASICJACKET"));
    // Rendered straight after the click, without Apply or OK, so the preview has to follow the
    // selection itself.
    const QImage basic = page_->preview->Render();
    ASSERT_FALSE(basic.isNull());
    EXPECT_NE(basic, advanced) << "the two built-in jackets draw differently";
    // Choosing the alternate font draws the sample in that font.
    sheettest::Click(page_->useAlternateFont);
    EXPECT_TRUE(page_->chooseFont->isEnabled());
    EXPECT_FALSE(page_->preview->DrawsWithGlyphs());
}

TEST_F(GuiPage, okWritesTheChangedValuesAndAnnouncesTheJacketOnceAndTheTimeMode) {
    ASSERT_NO_FATAL_FAILURE(MakeJackets({"Ocean.bji"}));
    ASSERT_NO_FATAL_FAILURE(Open());
    sheettest::Click(page_->systemBorders);
    sheettest::Click(page_->timeOfDay);
    ASSERT_NO_FATAL_FAILURE(Select(page_->alternateJackets, QStringLiteral("Ocean.bji")));
    sheettest::Click(sheet_.ApplyButton());
    // sJacketDir comes from MakeJackets, not from the sheet. The untouched sCurrentJacket is
    // missing, and so is the window position, which Apply does not store.
    EXPECT_EQ(sheettest::StoredNames(),
              (QStringList{"bUseSystemMetrics", "nTimeMode", "sAlternateJacket", "sJacketDir"}));
    EXPECT_EQ(ReadSettingString("sAlternateJacket", {}), QStringLiteral("Ocean.bji"));
    EXPECT_EQ(ReadSettingInt("nTimeMode", -1), 20);
    // The time mode notice carries the new mode, the same 20 that was stored, while the jacket
    // notice carries 0.
    EXPECT_EQ(notices_, (Notices{{EV_JACKET_CHANGED, 0}, {EV_TIME_MODE_CHANGED, 20}}));

    // Border sizes and the current jacket in one OK: one jacket notice.
    notices_.clear();
    // A second click on the same box takes back the first, so the stored value goes from 1 to 0.
    sheettest::Click(page_->systemBorders);
    ASSERT_NO_FATAL_FAILURE(Select(page_->currentJackets, kBasic));
    sheettest::Click(sheet_.OkButton());
    EXPECT_EQ(notices_, (Notices{{EV_JACKET_CHANGED, 0}}));
    EXPECT_EQ(ReadSettingString("sCurrentJacket", {}), kBasic);
    EXPECT_EQ(ReadSettingInt("bUseSystemMetrics", -1), 0);
}

TEST_F(GuiPage, cancelWritesNothing) {
    ASSERT_NO_FATAL_FAILURE(Open());
    sheettest::Click(page_->systemBorders);
    sheettest::Click(page_->remainingTime);
    sheettest::Click(page_->useAlternateFont);
    ASSERT_NO_FATAL_FAILURE(Select(page_->currentJackets, kBasic));
    sheettest::Click(sheet_.CancelButton());
    // The window position is stored even on Cancel; it is the one name left, since the settings
    // started out empty.
    EXPECT_EQ(sheettest::StoredNames(), QStringList{"oPropSheetPositionRect"});
    EXPECT_TRUE(notices_.empty());
}

TEST_F(GuiPage, theFontDialogsChoiceIsStoredAsAFontRecordAndSwitchesTheInfoControls) {
    ASSERT_NO_FATAL_FAILURE(Open());
    sheettest::Click(page_->useAlternateFont);
    QFont wanted(QStringLiteral("DejaVu Sans"));
    wanted.setPixelSize(17);
    wanted.setBold(true);
    // The watcher has to exist before the click below: the dialog is modal, so the click returns
    // only after this function has closed it.
    sheettest::CModalWatcher dialog("QFontDialog", [&](QDialog* shown) {
        auto* fonts = qobject_cast<QFontDialog*>(shown);
        ASSERT_NE(fonts, nullptr);
        fonts->setCurrentFont(wanted);
        fonts->accept();
    });
    sheettest::Click(page_->chooseFont);
    ASSERT_TRUE(dialog.Seen());
    sheettest::Click(sheet_.OkButton());
    const auto stored = ReadFontSetting("oSystemFont");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->family(), QStringLiteral("DejaVu Sans"));
    EXPECT_TRUE(stored->bold());
    EXPECT_EQ(ReadSettingInt("bUseSystemFont", -1), 1);
    // OK also switches the running process over, not just the stored setting.
    EXPECT_EQ(CSkinStatic::GetProcessFont().useBitmapFont, 0);
    EXPECT_EQ(notices_, (Notices{{EV_FONT_CHANGED, 0}}));
}

TEST_F(GuiPage, aStoredFontRecordOfTheWrongSizeIsKeptUntilAFontIsChosen) {
    const QByteArray odd("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a", 10);
    ASSERT_TRUE(WriteSettingBinary("oSystemFont", odd.constData(), int(odd.size())));
    ASSERT_NO_FATAL_FAILURE(Open());
    sheettest::Click(page_->useAlternateFont);
    EXPECT_FALSE(page_->preview->DrawsWithGlyphs());
    sheettest::Click(sheet_.OkButton());
    EXPECT_EQ(ReadSettingInt("bUseSystemFont", -1), 1);
    char buffer[64] = {};
    // Passes the buffer's capacity in and gets the number of bytes read back: 64 goes in, 10 comes
    // out.
    int count = sizeof buffer;
    ASSERT_TRUE(ReadSettingBinary("oSystemFont", buffer, &count));
    // All ten bytes are unchanged, so OK stored the use of the alternate font without writing a
    // font record of its own.
    EXPECT_EQ(QByteArray(buffer, count), odd);
}

TEST_F(GuiPage, browsingForAFolderStoresItAtOnceAndListsItsJackets) {
    ASSERT_NO_FATAL_FAILURE(Open());
    // Created after the page was filled and outside any stored folder, so the entry can only
    // appear through browsing.
    QFile(folder_.filePath(QStringLiteral("Found.bji"))).open(QIODevice::WriteOnly);
    sheettest::CModalWatcher dialog("QFileDialog", [&](QDialog* shown) {
        auto* files = qobject_cast<QFileDialog*>(shown);
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->windowTitle(), QStringLiteral("Select the Brenlo Jacket Folder"));
        // The dialog reads folders in the background: wait until it stands in ours.
        files->setDirectory(folder_.path());
        QElapsedTimer waited;
        waited.start();
        const QString wanted = QDir(folder_.path()).canonicalPath();
        // qWait runs the event loop, which lets the dialog finish reading, and ten seconds is the
        // limit. Canonical paths are compared because the temporary folder may be reached through
        // a symbolic link.
        while (QDir(files->selectedFiles().value(0)).canonicalPath() != wanted &&
               waited.elapsed() < 10000)
            QTest::qWait(20);
        EXPECT_EQ(QDir(files->selectedFiles().value(0)).canonicalPath(), wanted);
        // QFileDialog declares accept as protected, so it is called by name through the
        // meta-object.
        QMetaObject::invokeMethod(files, "accept");
    });
    sheettest::Click(page_->browseFolder);
    ASSERT_TRUE(dialog.Seen());
    EXPECT_EQ(QDir(ReadSettingString("sJacketDir", {})).canonicalPath(),
              QDir(folder_.path()).canonicalPath());
    EXPECT_TRUE(Entries(page_->currentJackets).contains(QStringLiteral("Found.bji")));
    sheettest::Click(sheet_.CancelButton());
    EXPECT_TRUE(sheettest::StoredNames().contains(QStringLiteral("sJacketDir")))
        << "the folder is written when chosen, not on OK";
}

TEST_F(GuiPage, doubleClickingABuiltInJacketOpensNothing) {
    ASSERT_NO_FATAL_FAILURE(Open());
    // Accepts a message if one appears, so that a failure ends in the check below instead of a
    // double click that never returns.
    sheettest::CModalWatcher message("QMessageBox", [](QDialog* box) { box->accept(); });
    for (const QString& entry : {kBasic, kAdvanced}) {
        const auto items = page_->currentJackets->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        QTest::mouseDClick(page_->currentJackets->viewport(), Qt::LeftButton, Qt::NoModifier,
                           page_->currentJackets->visualItemRect(items[0]).center());
    }
    // A message would be shown, modally, inside the double click.
    EXPECT_FALSE(message.Seen());
}
