/*
 * Checks the recent list, which has four slots with the newest name first and empty names filling
 * up the end. The first tests hand lists straight to the functions that reorder them; those with
 * the fixture go through the settings, where one switch affects both what is recorded and what the
 * menu offers.
 */
#include "player/recent_files.h"

#include <gtest/gtest.h>

#include "app/settings/settings_store.h"
#include "tests/support/test_environment.h"

namespace {

QStringList L(std::initializer_list<const char*> names) {
    QStringList list;
    for (const char* name : names) list << QString::fromUtf8(name);
    return list;
}

TEST(RecentFiles, aNameMovesToTheFrontOnceAndTheOldestFallsOut) {
    struct Case {
        const char* what;
        QStringList before;
        const char* opened;
        QStringList after;
    };
    // An opened name is taken out of its old slot and put in front, so only the names before that
    // slot shift: a, b, c, d with c opened gives c, a, b, d. Names are compared without regard to
    // letter case and the newly opened spelling stays, so /C becomes /c.
    const Case cases[] = {
        {"into an empty list", L({"", "", "", ""}), "/a", L({"/a", "", "", ""})},
        {"a new name pushes the others down", L({"/a", "/b", "", ""}), "/c",
         L({"/c", "/a", "/b", ""})},
        {"the fifth name drops the oldest", L({"/a", "/b", "/c", "/d"}), "/e",
         L({"/e", "/a", "/b", "/c"})},
        {"the third moves up, the first two shift down", L({"/a", "/b", "/c", "/d"}), "/c",
         L({"/c", "/a", "/b", "/d"})},
        {"another letter case keeps one entry", L({"/a", "/b", "/C", ""}), "/c",
         L({"/c", "/a", "/b", ""})},
        {"the first stays first", L({"/a", "/b", "", ""}), "/a", L({"/a", "/b", "", ""})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithRecentFile(c.before, QString::fromUtf8(c.opened)), c.after) << c.what;
}

TEST(RecentFiles, aRemovedEntryClosesTheListUp) {
    EXPECT_EQ(WithoutRecentFile(L({"/a", "/b", "/c", "/d"}), 1), L({"/a", "/c", "/d", ""}));
    EXPECT_EQ(WithoutRecentFile(L({"/a", "", "", ""}), 0), L({"", "", "", ""}));
    // An index outside the list changes nothing.
    EXPECT_EQ(WithoutRecentFile(L({"/a", "/b", "", ""}), 9), L({"/a", "/b", "", ""}));
}

class RecentFileSettings : public ::testing::Test {
protected:
    // Cleared settings leave the switch for the list unset, which behaves differently from both 0
    // and 1.
    void SetUp() override { test_env::ClearSettings(); }
};

TEST_F(RecentFileSettings, openedFilesAreRecordedButTheMenuListsNoneUntilAskedTo) {
    // While the switch is unset, files are recorded but the menu stays empty. A 1 shows what was
    // recorded before, and a 0 stops the recording as well.
    AddToRecentFiles(QStringLiteral("/films/a.mpg"));
    AddToRecentFiles(QStringLiteral("/films/b.mpg"));
    EXPECT_EQ(ReadRecentFiles(), L({"/films/b.mpg", "/films/a.mpg", "", ""}));
    EXPECT_TRUE(RecentFilesForMenu().isEmpty());
    WriteSettingInt("bDisplayRecentFileList", 1);
    // The menu gets the two names without the empty slots that the stored list carries.
    EXPECT_EQ(RecentFilesForMenu(), L({"/films/b.mpg", "/films/a.mpg"}));
    EXPECT_EQ(RecentStartFolder(), QStringLiteral("/films"));
    WriteSettingInt("bDisplayRecentFileList", 0);
    AddToRecentFiles(QStringLiteral("/films/c.mpg"));
    EXPECT_EQ(ReadRecentFiles().front(), QStringLiteral("/films/b.mpg"))
        << "switched off: nothing recorded";
}

TEST_F(RecentFileSettings, theOpenDialogStartsInNoFolderWithoutARecentFile) {
    // With no entry there is no folder to take, and the result is an empty name.
    EXPECT_EQ(RecentStartFolder(), QString());
}

}  // namespace
