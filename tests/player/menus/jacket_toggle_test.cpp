/*
 * Checks which jacket gets loaded from the settings and what happens when it cannot be. The tests
 * write the folder and the current or alternate name, call LoadCurrentJacket through Load, and
 * look at the result, the reported messages, the settings afterwards and the size of the
 * background panel. That size is how the tests tell one loaded jacket from another. Swapping the
 * current and alternate names is tested on the same path.
 */
#include "player/menus/jacket_toggle.h"
#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "jacket/jacket_info.h"
#include "tests/jacket/core/jacket_fixture.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

namespace {

// Built-in jackets are stored in the settings under these names, brackets included, and not as
// files.
constexpr char kAdvanced[] = "[Default Advanced Jacket]";
constexpr char kBasic[] = "[Default Basic Jacket]";

// The panel bitmap of the test jacket.
const QSize kUserPanel(61, 31);

// One report from the loading code: the id of the message and its finished text.
struct Message {
    int id;
    QString text;
};

class JacketToggle : public ::testing::Test {
protected:
    // Settings outlive a single test, so they are cleared before and after each one. A test that
    // writes none therefore starts from the defaults.
    void SetUp() override {
        test_env::ClearSettings();
        ASSERT_TRUE(folder_.isValid());
        // Loader messages (a bitmap that failed) are recorded, never shown.
        jacket_.SetMessageSink([this](const QString& text) { loaderMessages_.append(text); });
    }
    void TearDown() override { test_env::ClearSettings(); }

    // Loads what the settings name at this moment. The old messages are dropped first, so
    // messages_ holds those of the latest load only, while loaderMessages_ keeps growing through a
    // test.
    JacketLoadResult Load() {
        messages_.clear();
        return LoadCurrentJacket(jacket_, [this](int id, const QString& text) {
            messages_.push_back({id, text});
        });
    }

    // The background panel's size of a built-in jacket.
    static QSize BuiltInPanel(const char* resource) {
        // A separate object is used so that measuring a built-in jacket leaves jacket_ as the test
        // loaded it.
        CJacketInfo built;
        // LoadJacket returns the name of what it loaded. Getting the requested resource back shows
        // that no other jacket took its place.
        EXPECT_EQ(built.LoadJacket(nullptr, QString(), resource), resource);
        return built.GetBackgroundPanelBitmap().size();
    }

    QSize Panel() const { return jacket_.GetBackgroundPanelBitmap().size(); }

    // A working user jacket file in the jacket folder.
    void WriteUserJacket(const QString& name) {
        // The jacket file refers to bitmaps in the same folder, so both have to be there. A failed
        // ASSERT in a helper like this leaves only the helper, and the calling test goes on.
        jacket_fixture::WriteJacketBitmaps(folder_.path());
        ASSERT_TRUE(
            jacket_fixture::WriteJacket(folder_.filePath(name), jacket_fixture::JacketLines()));
    }

    // Leaves the alternate jacket's setting as it was.
    void UseJacket(const QString& folder, const QString& name) {
        WriteSettingString(settings::kJacketDir.name, folder);
        WriteSettingString(settings::kCurrentJacket.name, name);
    }

    // The jacket fell back to the advanced one, said so with the path, and the setting
    // names the advanced jacket now.
    void ExpectFellBack(const QString& path) {
        // The count is asserted first because the lines below read the first message.
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].id, 747);
        EXPECT_EQ(messages_[0].text, QString("The BrenloJacket %1 could not be loaded. A default "
                                             "BrenloJacket is being used instead.")
                                         .arg(path));
        // The setting is rewritten, so the next load asks for the advanced jacket directly and no
        // longer for the one that failed.
        EXPECT_EQ(ReadSettingString(settings::kCurrentJacket.name, ""), kAdvanced);
        EXPECT_EQ(Panel(), BuiltInPanel(kAdvancedJacketResource));
    }

    // Deleted from the disk with all its files when the fixture goes.
    QTemporaryDir folder_;
    CJacketInfo jacket_;
    std::vector<Message> messages_;
    QStringList loaderMessages_;
};

TEST_F(JacketToggle, withNoSettingsTheAdvancedJacketIsWornWithoutAMessage) {
    EXPECT_EQ(Load(), JacketLoadResult::kLoaded);
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(Panel(), BuiltInPanel(kAdvancedJacketResource));
}

// The resource name IDR_BASICJACKET is accepted as well as the display name, and a load that
// succeeds leaves the setting as it was written.
TEST_F(JacketToggle, theBuiltInJacketsGoByTheirDisplayNames) {
    struct Case {
        QString name;
        const char* resource;
    } cases[] = {
        {kBasic, kBasicJacketResource},
        {kAdvanced, kAdvancedJacketResource},
        {"IDR_BASICJACKET", kBasicJacketResource},
    };
    // If both built-in panels had the same size, the size checks in this fixture could not tell
    // the jackets apart.
    ASSERT_NE(BuiltInPanel(kBasicJacketResource), BuiltInPanel(kAdvancedJacketResource));
    for (const Case& c : cases) {
        UseJacket(folder_.path(), c.name);
        EXPECT_EQ(Load(), JacketLoadResult::kLoaded) << c.name.toStdString();
        EXPECT_TRUE(messages_.empty());
        EXPECT_EQ(Panel(), BuiltInPanel(c.resource)) << c.name.toStdString();
        EXPECT_EQ(ReadSettingString(settings::kCurrentJacket.name, ""), c.name);
    }
    // The comparison is exact.
    UseJacket(folder_.path(), "[default basic jacket]");
    // In lower case the name is not recognised as built-in, and the load ends in the fallback.
    EXPECT_EQ(Load(), JacketLoadResult::kFellBack);
}

TEST_F(JacketToggle, aUserJacketFromTheJacketFolderLoads) {
    WriteUserJacket("Mine.bji");
    UseJacket(folder_.path(), "Mine.bji");
    EXPECT_EQ(Load(), JacketLoadResult::kLoaded);
    EXPECT_TRUE(messages_.empty());
    // The size of 61 by 31 belongs to the bitmap of the test jacket, so it shows that the file was
    // loaded and not a built-in jacket.
    EXPECT_EQ(Panel(), kUserPanel);
    EXPECT_EQ(jacket_.GetControl(1).Name(), "Play");
    EXPECT_EQ(ReadSettingString(settings::kCurrentJacket.name, ""), "Mine.bji");
}

TEST_F(JacketToggle, aBrokenUserJacketFallsBackAndSaysWhichFileFailed) {
    WriteUserJacket("Broken.bji");
    // The jacket file itself stays in place. Only a bitmap it needs is gone, so the failure comes
    // while the jacket is being loaded and not while it is being looked for.
    ASSERT_TRUE(QFile::remove(folder_.filePath("Bitmaps/Buttons.bmp")));
    UseJacket(folder_.path(), "Broken.bji");
    EXPECT_EQ(Load(), JacketLoadResult::kFellBack);
    ExpectFellBack(folder_.path() + "/Broken.bji");
    EXPECT_FALSE(loaderMessages_.isEmpty());  // the loader said what was missing
}

TEST_F(JacketToggle, aJacketFolderThatDoesNotExistFallsBack) {
    const QString missing = folder_.filePath("no-such-folder");
    UseJacket(missing, "Mine.bji");
    EXPECT_EQ(Load(), JacketLoadResult::kFellBack);
    ExpectFellBack(missing + "/Mine.bji");
}

// A directory carrying the jacket's name exists as a path but cannot be read as a file, so finding
// the path is not enough to count as loaded.
TEST_F(JacketToggle, aJacketFileThatIsAFolderFallsBack) {
    ASSERT_TRUE(QDir(folder_.path()).mkdir("Folder.bji"));
    UseJacket(folder_.path(), "Folder.bji");
    EXPECT_EQ(Load(), JacketLoadResult::kFellBack);
    ExpectFellBack(folder_.path() + "/Folder.bji");
}

TEST_F(JacketToggle, theBasicJacketIsTheFallbackOnlyByItsDisplayName) {
    // A failed file falls back to the advanced jacket whatever the alternate is.
    WriteSettingString(settings::kAlternateJacket.name, kBasic);
    UseJacket(folder_.path(), "Gone.bji");
    EXPECT_EQ(Load(), JacketLoadResult::kFellBack);
    // The fallback rewrites the current name only. The alternate is neither used nor changed, so a
    // later swap can still reach the basic jacket.
    EXPECT_EQ(ReadSettingString(settings::kAlternateJacket.name, ""), kBasic);
}

// Calls LoadJacketChoice with a choice made by hand, because the fallback resource has to be
// missing too. When both the file and the resource fail, the result is kNothing, with message 748
// in place of 747.
TEST_F(JacketToggle, nothingLoadableSaysSoAndLoadsNothing) {
    CurrentJacket none{"Gone.bji", "IDR_NO_SUCH_JACKET", folder_.filePath("Gone.bji")};
    std::vector<Message> messages;
    EXPECT_EQ(LoadJacketChoice(jacket_, none,
                               [&](int id, const QString& text) {
                                   messages.push_back({id, text});
                               }),
              JacketLoadResult::kNothing);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].id, 748);
    EXPECT_EQ(messages[0].text,
              "An error ocurred and no BrenloJackets could be loaded. Contact Technical Support.");
}

TEST_F(JacketToggle, toggleSwapsCurrentAndAlternateAndTwiceComesBack) {
    // With nothing stored, the swap works from the defaults, advanced as current and basic as
    // alternate, and writes both names out exchanged.
    SwapCurrentAndAlternateJacket();
    EXPECT_EQ(ReadSettingString(settings::kCurrentJacket.name, ""), kBasic);
    EXPECT_EQ(ReadSettingString(settings::kAlternateJacket.name, ""), kAdvanced);
    EXPECT_EQ(Load(), JacketLoadResult::kLoaded);
    EXPECT_EQ(Panel(), BuiltInPanel(kBasicJacketResource));

    SwapCurrentAndAlternateJacket();
    EXPECT_EQ(ReadSettingString(settings::kCurrentJacket.name, ""), kAdvanced);
    EXPECT_EQ(ReadSettingString(settings::kAlternateJacket.name, ""), kBasic);
    EXPECT_EQ(Load(), JacketLoadResult::kLoaded);
    EXPECT_EQ(Panel(), BuiltInPanel(kAdvancedJacketResource));
    EXPECT_TRUE(messages_.empty());
}

// The file name waits in the alternate setting while the basic jacket is worn, so the second swap
// brings the user's jacket back, with its 61 by 31 panel, from the same folder.
TEST_F(JacketToggle, aUserJacketTakesItsTurnInTheToggle) {
    WriteUserJacket("Mine.bji");
    UseJacket(folder_.path(), "Mine.bji");
    WriteSettingString(settings::kAlternateJacket.name, kBasic);
    EXPECT_EQ(Load(), JacketLoadResult::kLoaded);
    EXPECT_EQ(Panel(), kUserPanel);
    SwapCurrentAndAlternateJacket();
    EXPECT_EQ(Load(), JacketLoadResult::kLoaded);
    EXPECT_EQ(Panel(), BuiltInPanel(kBasicJacketResource));
    SwapCurrentAndAlternateJacket();
    EXPECT_EQ(Load(), JacketLoadResult::kLoaded);
    EXPECT_EQ(Panel(), kUserPanel);
}

}  // namespace
