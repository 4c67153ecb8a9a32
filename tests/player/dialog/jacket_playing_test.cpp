/*
 * Plays a media file in the panel and switches the jacket to the basic one and back, checking that
 * playback goes on and that the frame window adapts each time. The panel changes size at once,
 * whereas the frame follows later through the event loop, so its checks poll with PumpUntil().
 */
#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "player/command_ids.h"
#include "tests/player/player_test_support.h"
#include "tests/support/media_fixtures.h"

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace {

using player_test::Panel;
using player_test::PumpUntil;

// BMD_PANEL_SCREENSHOTS=folder keeps pictures of the whole screen to look at.
void Screenshot(const QString& name) {
    const QString folder = qEnvironmentVariable("BMD_PANEL_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    // Events are handled for 300 ms first, so that pending layout and painting reach the screen
    // before the picture is taken.
    player_test::PumpFor(300);
    QGuiApplication::primaryScreen()->grabWindow(0).save(folder + "/" + name);
}

void ToggleJacket(CBrenloDVDDlg& dialog) {
    // The key goes straight to the dialog, so it does not depend on which window has the focus.
    QTest::sendKeyEvent(QTest::Click, &dialog, Qt::Key_J, QString(), Qt::ControlModifier);
}

TEST(JacketWhilePlaying, toggleJacketTwiceReturnsToTheSamePanelAndTheFrameFollows) {
    player_test::FreshSettings();
    Panel panel({media_fixtures::MpegPsMpeg2Ac3()});
    CBrenloDVDDlg& dialog = panel.Dialog();
    // Playback starts while events are pumped, so both the mode and the running state are awaited.
    ASSERT_TRUE(
        PumpUntil([&] { return dialog.MediaMode() == MEDIA_FILE && panel.Unit()->IsRunning(); }));
    QWidget* frame = panel.Frame();
    const QSize panelSize = dialog.size();
    const QPoint panelPlace = dialog.pos();
    const QSize frameMinimum = frame->minimumSize();
    Screenshot("playing-advanced.png");

    ToggleJacket(dialog);
    const QSize basicSize = dialog.size();
    EXPECT_NE(basicSize, panelSize);
    // The background bitmap is one pixel wider and higher than the panel that shows it.
    EXPECT_EQ(basicSize + QSize(1, 1), dialog.Jacket().GetBackgroundPanelBitmap().size());
    // The frame is laid out round the new panel: never narrower than it.
    EXPECT_TRUE(PumpUntil([&] { return frame->minimumWidth() >= basicSize.width(); }));
    EXPECT_TRUE(PumpUntil([&] { return frame->width() >= basicSize.width(); }));
    // The panel's rectangle is taken inside the frame and then moved by the frame's position, to
    // compare it with geometry().
    EXPECT_TRUE(frame->geometry().contains(
        QRect(dialog.mapTo(frame, QPoint(0, 0)), basicSize).translated(frame->pos())));
    Screenshot("playing-basic.png");

    ToggleJacket(dialog);
    EXPECT_EQ(dialog.size(), panelSize);
    EXPECT_TRUE(PumpUntil([&] { return dialog.pos() == panelPlace; })) << "panel moved";
    EXPECT_TRUE(PumpUntil([&] { return frame->minimumSize() == frameMinimum; }));
    // Each toggle swaps the two settings, so after two they are as at the start.
    EXPECT_EQ(ReadSettingString(settings::kCurrentJacket.name, ""), "[Default Advanced Jacket]");
    EXPECT_EQ(ReadSettingString(settings::kAlternateJacket.name, ""), "[Default Basic Jacket]");
    EXPECT_TRUE(panel.Unit()->IsRunning());
    EXPECT_TRUE(panel.boxes.shown.empty());
}

}  // namespace
