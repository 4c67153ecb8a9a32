#include "app/desktop/screen_saver.h"

#include "app/settings/settings_store.h"

#include <gtest/gtest.h>

// The override on the real X server: the player's settings while it runs, the user's
// own parameters back afterwards.
class ScreenSaverOverride : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x11_.Get().has_value()) << "no X display";
        ASSERT_TRUE(x11_.Set(kUsers));
        ASSERT_EQ(*x11_.Get(), kUsers);
    }
    void TearDown() override { x11_.Set(kUsers); }

    static constexpr ScreenSaverParameters kUsers{600, 30, 1, 1};
    CX11ScreenSaverParameters x11_;
};

TEST_F(ScreenSaverOverride, theSettingsApplyWhileThePlayerRunsAndTheUsersComeBack) {
    struct Case {
        int override;
        int disable;
        int minutes;
        int expectedTimeout;
    };
    const Case cases[] = {
        {0, 1, 5, 600},    // no override: the user's own
        {1, 0, 5, 300},    // five minutes
        {1, 1, 5, 0},      // switched off
        {1, 0, 60, 3600},  // the longest the page allows
        {1, 0, 0, 60},     // a hand-edited 0 is held to one minute, not "off"
    };
    for (const Case& c : cases) {
        WriteSettingInt("bOverideSystemScreenSaver", c.override);
        WriteSettingInt("bDisableScreenSaver", c.disable);
        WriteSettingInt("nScreenSaverTimeOut", c.minutes);
        {
            CScreenSaverOverride override(x11_);
            const auto during = x11_.Get();
            ASSERT_TRUE(during.has_value());
            EXPECT_EQ(during->timeoutSeconds, c.expectedTimeout)
                << c.override << c.disable << " " << c.minutes;
            EXPECT_EQ(during->intervalSeconds, kUsers.intervalSeconds);
        }
        EXPECT_EQ(*x11_.Get(), kUsers) << "not restored after " << c.minutes;
    }
}

// The settings page switches the override off while the player runs: the user's own
// parameters return at once.
TEST_F(ScreenSaverOverride, applyingAfterTheOverrideWasSwitchedOffRestoresAtOnce) {
    WriteSettingInt("bOverideSystemScreenSaver", 1);
    WriteSettingInt("bDisableScreenSaver", 1);
    CScreenSaverOverride override(x11_);
    EXPECT_EQ(x11_.Get()->timeoutSeconds, 0);
    WriteSettingInt("bOverideSystemScreenSaver", 0);
    override.Apply();
    EXPECT_EQ(*x11_.Get(), kUsers);
}
