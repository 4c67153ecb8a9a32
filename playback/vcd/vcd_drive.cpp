/*
 * Finds the device node of a mounted VideoCD, either by searching the drives for the disc's folder
 * or by matching a directory the user named to a drive's mount point.
 */
#include "playback/vcd/vcd_drive.h"

#include <QDir>
#include <QFileInfo>

#include "app/platform/optical_drives.h"

namespace vcd {

namespace {

const QString kVideoCdFolder = QStringLiteral("VCD");

}  // namespace

QString FindFirstVideoCdDevice(const IOpticalDrives& drives) {
    for (const OpticalDrive& drive : drives.Drives())
        if (!drive.mountPoint.isEmpty() &&
            IsDriveRootWithFolder(drives, drive.mountPoint, kVideoCdFolder))
            return drive.device;
    return {};
}

QString VideoCdSourceFor(const IOpticalDrives& drives, const QString& source) {
    if (!QFileInfo(source).isDir())
        return source;
    // Canonical paths on both sides let a symbolic link or trailing slash still match.
    const QString wanted = QDir(source).canonicalPath();
    for (const OpticalDrive& drive : drives.Drives())
        if (!drive.mountPoint.isEmpty() && QDir(drive.mountPoint).canonicalPath() == wanted)
            return drive.device;
    return source;
}

}  // namespace vcd
