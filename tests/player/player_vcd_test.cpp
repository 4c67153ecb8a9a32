// A VideoCD image through the real panel: opened like a file, its menu chosen with the
// number keys as on a VideoCD player.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "playback/control_unit/control_unit.h"
#include "playback/vcd/vcd_interfaces.h"
#include "tests/player/player_test_support.h"

using namespace player_test;

namespace {

QString Image(const char* name) {
    return QStringLiteral(BMD_VCD_FIXTURES_DIR "/") + QString::fromLatin1(name);
}

}  // namespace

TEST(PlayerVcd, aCueSheetOpensAsAVideoCdAndTheNumberKeysChooseInItsMenu) {
    FreshSettings();
    Panel panel;
    ASSERT_TRUE(panel.Dialog().OpenMedia(Image("pbc.cue")));
    CBmdControlUnit& unit = *panel.Unit();
    ASSERT_TRUE(PumpUntil([&] { return panel.Dialog().MediaMode() == MEDIA_VCD; }));
    IVideoCdInfo* info = unit.VideoCdInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->HasPlaybackControl());
    // The disc starts at its still menu; the key 2 plays track 2.
    ASSERT_TRUE(PumpUntil([&] { return unit.IsRunning(); }));
    QTest::sendKeyEvent(QTest::Click, &panel.Dialog(), Qt::Key_2, QString(), Qt::NoModifier);
    EXPECT_TRUE(PumpUntil([&] { return info->CurrentTrack() == 2; }))
        << "track " << info->CurrentTrack();
}

TEST(PlayerVcd, aCueSheetWhoseImageIsMissingIsRefusedWithTheVideoCdMessage) {
    FreshSettings();
    QTemporaryDir dir;
    const QString cue = dir.filePath(QStringLiteral("gone.cue"));
    QFile file(cue);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("FILE \"gone.bin\" BINARY\r\n  TRACK 01 MODE2/2352\r\n    INDEX 01 00:00:00\r\n");
    file.close();
    Panel panel;
    EXPECT_FALSE(panel.Dialog().OpenMedia(cue));
    ASSERT_FALSE(panel.boxes.shown.empty());
    EXPECT_EQ(panel.boxes.shown.back().stringId, 682);
    EXPECT_EQ(panel.Dialog().MediaMode(), MEDIA_NONE);
    EXPECT_EQ(panel.Unit()->Graph(), nullptr);
}
