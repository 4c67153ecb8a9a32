// The frame window's own duties on a real X server: keys and drops passed to the panel,
// and discs arriving in and leaving the optical drives.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/platform/optical_drives.h"
#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "tests/playback/control_unit/cu_test_support.h"
#include "tests/support/test_environment.h"
#include "tests/video/video_test_rig.h"
#include "video/disc_watcher.h"

using namespace video_test;
using cu_test::MediaFile;
using cu_test::PumpFor;

namespace {

// Drives whose mounts a test changes.
class ChangingDrives final : public IOpticalDrives {
public:
    // Returns the list as it stands, so a test edits drives between two scans to fake a mount or
    // an eject.
    std::vector<OpticalDrive> Drives() const override { return drives; }
    std::vector<OpticalDrive> drives;
};

class VideoFrame : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs before the rig is built, so its frame window does not start with settings left by
        // an earlier test.
        test_env::ClearSettings();
        rig = std::make_unique<VideoRig>();
    }
    std::unique_ptr<VideoRig> rig;
};

TEST_F(VideoFrame, altWithALetterGoesToThePanelAndAltSpaceOpensTheWindowMenu) {
    rig->frame.activateWindow();
    QTest::keyClick(&rig->frame, Qt::Key_P, Qt::AltModifier);
    ASSERT_FALSE(rig->panel.keys.empty());
    EXPECT_EQ(rig->panel.keys.back(), Qt::Key_P);
    rig->panel.keys.clear();

    bool menuOpened = false;
    // Queued before the key press, since a menu that runs its own event loop would hold keyClick
    // until something closes it. The timer fires inside that loop, notes the popup and closes it.
    QTimer::singleShot(100, &rig->frame, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            menuOpened = true;
            popup->close();
        }
    });
    QTest::keyClick(&rig->frame, Qt::Key_Space, Qt::AltModifier);
    PumpFor(150);  // the look-up runs while what it sets still exists
    EXPECT_TRUE(menuOpened);
    for (int key : rig->panel.keys) EXPECT_NE(key, Qt::Key_Space) << "Alt+Space is not the panel's";
}

TEST_F(VideoFrame, dropsOnTheVideoAreaReachThePanel) {
    // The events keep only a pointer to this data, so it has to outlive both. They go straight to
    // the frame without the window system's drag handling, which is why acceptance of the enter
    // event is checked by hand.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(MediaFile("video_only.mpg"))});
    const QPoint over(20, 20);
    QDragEnterEvent enter(over, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&rig->frame, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(over), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&rig->frame, &drop);
    EXPECT_EQ(rig->panel.drops, 1);
}

TEST_F(VideoFrame, theRemovalOfTheDiscOfTheOpenMediumClosesIt) {
    ASSERT_TRUE(rig->OpenAndBind(MediaFile("video_only.mpg"), VIEW_EMBEDDED));
    QSignalSpy removed(&rig->frame, &CVideoFrameWnd::MediumRemoved);
    // A mount point that does not hold the open file must leave the graph alone.
    rig->frame.OnDiscRemoved(QStringLiteral("/media/another-disc"));
    EXPECT_NE(rig->unit->Graph(), nullptr) << "another drive's disc";
    EXPECT_EQ(removed.count(), 0);
    // The folder of the media file plays the mount point, as absolutePath() drops the file name.
    rig->frame.OnDiscRemoved(QFileInfo(MediaFile("video_only.mpg")).absolutePath());
    EXPECT_EQ(rig->unit->Graph(), nullptr);
    EXPECT_EQ(removed.count(), 1);
}

TEST_F(VideoFrame, aDvdArrivingWithNothingOpenIsPlayedWhenTheUserAskedForIt) {
    QTemporaryDir disc;
    ASSERT_TRUE(QDir(disc.path()).mkdir(QStringLiteral("VIDEO_TS")));
    QTemporaryDir other;
    // The fifth field of a mountinfo row is the mount point: %1 puts the folder with VIDEO_TS on
    // sr0, %2 the empty folder on sr1.
    const QString mountinfo = QStringLiteral(
                                  "36 25 11:0 / %1 ro,relatime - udf /dev/sr0 ro\n"
                                  "37 25 11:1 / %2 ro,relatime - iso9660 /dev/sr1 ro\n")
                                  .arg(disc.path(), other.path());
    CFixedOpticalDrives drives({QStringLiteral("/dev/sr0"), QStringLiteral("/dev/sr1")}, mountinfo);
    rig->frame.SetOpticalDrives(&drives);
    QSignalSpy open(&rig->frame, &CVideoFrameWnd::PlayerOpenRequested);

    // The steps run through the conditions: setting clear, setting on but no VIDEO_TS, both met,
    // then both met while a medium is open. Only the third raises the count, so it is still 1 at
    // the end.
    rig->frame.OnDiscArrived(disc.path());
    EXPECT_EQ(open.count(), 0) << "bAutoPlayDvd is clear";
    WriteSettingInt(settings::kAutoPlayDvd.name, 1);
    rig->frame.OnDiscArrived(other.path());
    EXPECT_EQ(open.count(), 0) << "no VIDEO_TS on that disc";
    rig->frame.OnDiscArrived(disc.path());
    ASSERT_EQ(open.count(), 1);
    EXPECT_EQ(open[0][0].toString(), disc.path());

    ASSERT_TRUE(rig->OpenAndBind(MediaFile("video_only.mpg"), VIEW_EMBEDDED));
    rig->frame.OnDiscArrived(disc.path());
    EXPECT_EQ(open.count(), 1) << "something is open";
}

TEST_F(VideoFrame, aPanelOfAnotherSizeIsCentredAgainOrTheFrameRefits) {
    rig->frame.FitToContent(QSize(500, 200));
    PumpFor(0);
    ASSERT_EQ(rig->frame.GetVideoAreaSize(), QSize(500, 200));
    // Narrower: centred at the bottom, the frame keeps its size.
    rig->panel.setFixedSize(200, 50);
    EXPECT_EQ(rig->frame.PlacePanel(), 0);
    const QRect client = rig->frame.ClientRect();
    // The side margin is (500 - 200) / 2 = 150. QRect::bottom() is the last row inside, so a panel
    // 50 high starts 49 above it.
    EXPECT_EQ(rig->panel.geometry(), QRect(client.left() + 150, client.bottom() - 49, 200, 50));
    // Wider than the client area: the frame fits around it.
    rig->panel.setFixedSize(640, 70);
    // The result is 1 because 640 exceeds the 500 wide client and the frame is refitted; the 0
    // above meant that only the panel moved.
    EXPECT_EQ(rig->frame.PlacePanel(), 1);
    PumpFor(0);
    EXPECT_EQ(rig->frame.ClientRect().width(), 640);
    EXPECT_EQ(rig->panel.geometry().bottom(), rig->frame.ClientRect().bottom());
}

TEST(DiscWatcher, reportsEachMountThatCameOrWent) {
    const MountChanges changes =
        CompareMounts({"/media/a", "/media/b"}, {"/media/b", "/media/c", "/media/d"});
    // /media/b is in both lists and so in neither result.
    EXPECT_EQ(changes.arrived, (QStringList{"/media/c", "/media/d"}));
    EXPECT_EQ(changes.removed, (QStringList{"/media/a"}));
    EXPECT_TRUE(CompareMounts({"/media/a"}, {"/media/a"}).arrived.isEmpty());

    ChangingDrives drives;
    // An empty mount point means a drive with no disc mounted. The watcher starts from this state,
    // so the path set later counts as an arrival.
    drives.drives = {{"/dev/sr0", ""}};
    CDiscWatcher watcher(drives);
    EXPECT_TRUE(watcher.IsWatching()) << "the mount table can be watched";
    QSignalSpy arrived(&watcher, &CDiscWatcher::DiscArrived);
    QSignalSpy removed(&watcher, &CDiscWatcher::DiscRemoved);
    drives.drives = {{"/dev/sr0", "/media/cdrom"}};
    watcher.Rescan();
    ASSERT_EQ(arrived.count(), 1);
    EXPECT_EQ(arrived[0][0].toString(), QStringLiteral("/media/cdrom"));
    watcher.Rescan();
    EXPECT_EQ(arrived.count(), 1) << "nothing changed";
    // The drive no longer names a path, so the removal signal has to carry the one remembered from
    // the scan before.
    drives.drives = {{"/dev/sr0", ""}};
    watcher.Rescan();
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed[0][0].toString(), QStringLiteral("/media/cdrom"));
}

}  // namespace
