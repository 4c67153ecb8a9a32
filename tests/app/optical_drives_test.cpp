/*
 * Checks the parsing of mount data, the recognition of DVD roots and the listing of optical
 * devices. The data comes from strings and temporary folders, so no real drive is needed.
 */
#include "app/platform/optical_drives.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(OpticalDrives, mountPointsComeFromMountinfoForOpticalDevicesOnly) {
    // The octal escape \040 stands for a space in a mount point. The lines also vary in their
    // optional fields before the dash, and the last one ends right after the device name.
    const QString mountinfo = QStringLiteral(
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "36 22 11:0 / /media/user/MY\\040DISC rw,nosuid,nodev shared:20 master:3 - udf /dev/sr0 "
        "ro,uid=1000\n"
        "40 22 8:17 / /mnt/usb rw - vfat /dev/sdb1 rw\n"
        "broken line\n"
        "41 22 11:1 / /mnt/cd2 ro - iso9660 /dev/sr1\n");
    // The result follows the device list, not the mount lines: sr2 has no line yet keeps an entry
    // with an empty mount point, while the hard disk, the USB stick and the broken line add none.
    const std::vector<OpticalDrive> drives =
        ParseOpticalMounts({"/dev/sr0", "/dev/sr1", "/dev/sr2"}, mountinfo);
    ASSERT_EQ(drives.size(), 3u);
    EXPECT_EQ(drives[0].mountPoint, QStringLiteral("/media/user/MY DISC"));
    EXPECT_EQ(drives[1].mountPoint, QStringLiteral("/mnt/cd2"));
    EXPECT_EQ(drives[2].mountPoint, QString());
}

TEST(OpticalDrives, aDvdVolumeRootIsADriveRootWithAVideoTsFolderInAnyCase) {
    QTemporaryDir dvd, empty;
    // Lower case on purpose: the lookup of VIDEO_TS further down must still find it.
    QDir(dvd.path()).mkdir(QStringLiteral("video_ts"));
    const CFixedOpticalDrives drives(
        {"/dev/sr0", "/dev/sr1"},
        QStringLiteral("1 0 1:1 / %1 ro - udf /dev/sr0 ro\n2 0 1:2 / %2 ro - udf /dev/sr1 ro\n")
            .arg(dvd.path(), empty.path()));
    EXPECT_TRUE(IsDvdVolumeRoot(drives, dvd.path()));
    EXPECT_TRUE(IsDvdVolumeRoot(drives, dvd.path() + QStringLiteral("/")));
    EXPECT_FALSE(IsDvdVolumeRoot(drives, dvd.path() + QStringLiteral("/video_ts")));
    EXPECT_FALSE(IsDvdVolumeRoot(drives, empty.path()));
    EXPECT_FALSE(IsDvdVolumeRoot(drives, QString()));
    // An optical root without the folder is still a drive root, just not a DVD volume.
    EXPECT_TRUE(IsOpticalDriveRoot(drives, empty.path()));
    EXPECT_TRUE(IsDriveRootWithFolder(drives, dvd.path(), QStringLiteral("VIDEO_TS")));
    EXPECT_FALSE(IsDriveRootWithFolder(drives, dvd.path(), QStringLiteral("VCD")));
}

TEST(OpticalDrives, theSystemListHasTheSrDevicesOfTheBlockFolderWithTheirMounts) {
    QTemporaryDir root;
    for (const char* name : {"sda", "sr0", "sr1", "loop0"})
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("block/") + name));
    const QString mountinfo = root.filePath("mountinfo");
    {
        // The inner scope closes the file, which flushes the text to disk before the drive list
        // reads it.
        QFile file(mountinfo);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
            "40 22 11:1 / /media/my\\040disc ro - iso9660 /dev/sr1 ro\n");
    }
    const std::vector<OpticalDrive> drives =
        CSystemOpticalDrives(root.filePath("block"), mountinfo).Drives();
    // sda and loop0 are left out, and sr0 is listed although nothing is mounted on it.
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[0].device, QStringLiteral("/dev/sr0"));
    EXPECT_EQ(drives[0].mountPoint, QString());
    EXPECT_EQ(drives[1].device, QStringLiteral("/dev/sr1"));
    EXPECT_EQ(drives[1].mountPoint, QStringLiteral("/media/my disc"));
    // No sr device at all: no drives, and the mountinfo file is not needed.
    EXPECT_TRUE(CSystemOpticalDrives(root.filePath("missing"), mountinfo).Drives().empty());
}

}  // namespace
