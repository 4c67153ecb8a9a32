// Closed captions through the real panel: the setting applied when a disc or a file
// opens, the caption glyph following the decoder, and a click on the glyph switching.

#include <gtest/gtest.h>

#include <QTest>

#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "jacket/controls/skin_static.h"
#include "playback/control_unit/control_unit.h"
#include "player/command_ids.h"
#include "tests/player/player_test_support.h"

using namespace player_test;

namespace {

QString CaptionedVolume() {
    return QStringLiteral(BMD_CC_FIXTURES_DIR "/cc/DISC/VIDEO_TS");
}

// A null unit counts as no answer, so this can be polled while the panel has no control unit yet.
// The value behind `on` means something only when the result is true.
bool CaptionsOn(CBmdControlUnit* unit, bool* on) {
    return unit && unit->GetClosedCaptionState(on, nullptr, nullptr) == S_OK;
}

// The field is looked up again on each pass, so a field that does not exist yet only prolongs the
// wait. In these tests "~" stands for captions on and "`" for captions off.
bool WaitForGlyph(Panel& panel, const char* glyph) {
    return PumpUntil([&] {
        CSkinStatic* field = panel.Dialog().Field(IDC_CC_GLYPH);
        return field && field->GetText() == QLatin1String(glyph);
    });
}

class PlayerCaptions : public ::testing::Test {
protected:
    void SetUp() override { FreshSettings(); }
};

}  // namespace

TEST_F(PlayerCaptions, theSettingTurnsADiscsCaptionsOnAndAClickOnTheGlyphSwitchesThem) {
    // The setting has to be in the store before the panel opens the volume, since it is applied at
    // opening.
    WriteSettingInt(settings::kCCEnable.name, 1);
    Panel panel;
    ASSERT_TRUE(panel.Dialog().OpenMedia(CaptionedVolume()));
    ASSERT_TRUE(PumpUntil([&] { return panel.Unit() && panel.Unit()->IsRunning(); }));
    bool on = false;
    // A successful query is not enough: the wait ends only when the unit also reports captions on.
    ASSERT_TRUE(PumpUntil([&] { return CaptionsOn(panel.Unit(), &on) && on; }));
    ASSERT_TRUE(WaitForGlyph(panel, "~"));

    CSkinStatic* glyph = panel.Dialog().Field(IDC_CC_GLYPH);
    ASSERT_NE(glyph, nullptr);
    // The click goes to the dialog and not to the glyph itself, so the glyph's centre is mapped
    // into dialog coordinates.
    const QPoint at = glyph->mapTo(&panel.Dialog(), glyph->rect().center());
    QTest::mouseClick(&panel.Dialog(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(PumpUntil([&] { return CaptionsOn(panel.Unit(), &on) && !on; }));
    EXPECT_TRUE(WaitForGlyph(panel, "`"));
    QTest::mouseClick(&panel.Dialog(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(PumpUntil([&] { return CaptionsOn(panel.Unit(), &on) && on; }));
    EXPECT_TRUE(WaitForGlyph(panel, "~"));
}

TEST_F(PlayerCaptions, aFileFollowsTheSameSetting) {
    WriteSettingInt(settings::kCCEnable.name, 1);
    Panel panel;
    ASSERT_TRUE(panel.Dialog().OpenMedia(QStringLiteral(BMD_CC_FIXTURES_DIR "/a53.mpg")));
    bool on = false;
    ASSERT_TRUE(PumpUntil([&] { return CaptionsOn(panel.Unit(), &on) && on; }));
    EXPECT_TRUE(WaitForGlyph(panel, "~"));
}

TEST_F(PlayerCaptions, captionsStayOffWhenTheSettingIsOff) {
    Panel panel;
    ASSERT_TRUE(panel.Dialog().OpenMedia(CaptionedVolume()));
    ASSERT_TRUE(PumpUntil([&] { return panel.Unit() && panel.Unit()->IsRunning(); }));
    // Starting from true keeps the final check honest: a query that never wrote the variable could
    // not pass as captions off.
    bool on = true;
    ASSERT_TRUE(PumpUntil([&] { return CaptionsOn(panel.Unit(), &on); }));
    // Captions that come on late would slip past the first answer, so the panel runs another 1.5 s
    // and the state is asked again.
    PumpFor(1500);
    ASSERT_TRUE(CaptionsOn(panel.Unit(), &on));
    EXPECT_FALSE(on);
    EXPECT_TRUE(WaitForGlyph(panel, "`"));
}
