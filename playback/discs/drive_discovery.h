#pragma once
// Which optical drives hold a DVD-Video volume or a VideoCD, as multi-strings of their
// mount points (each ended by a NUL, the whole ended by one more NUL).

#include <QByteArray>
#include <QString>
#include <vector>

#include "app/platform/optical_drives.h"

namespace discs {

// True when `path` + "/VIDEO_TS" (any case) is a folder that can be entered.
bool HasFolder(const QString& path, const QString& folder);
// True for an optical drive's mount point holding the folder.
bool IsDriveRootWithFolder(const IOpticalDrives& drives, const QString& root,
                           const QString& folder);
// The drives (device node and mount point) whose mounted disc holds the folder, in the
// order the system lists them. The one discovery both the control unit's drive lists
// and the VideoCD component's device search are made from.
std::vector<OpticalDrive> FindDrivesWithFolder(const IOpticalDrives& drives, const QString& folder);
// The mount points that hold the folder, as a multi-string; empty when none does.
QByteArray DrivesWithFolder(const IOpticalDrives& drives, const QString& folder);
// The device node of the first drive holding the folder; empty when none does.
QString FirstDeviceWithFolder(const IOpticalDrives& drives, const QString& folder);
// The device node of the drive mounted at `root` (any spelling of the mount point);
// empty when `root` is no drive's mount point.
QString DeviceOfDriveRoot(const IOpticalDrives& drives, const QString& root);
// Copies a multi-string into a buffer of `size` bytes: every root that fits whole
// while the running total stays below the size, then the final NUL when it fits.
// Returns the size the whole list needs (0 for an empty list).
int CopyDriveList(const QByteArray& list, int size, char* buffer);
// The first root of a multi-string, empty when it is empty.
QString FirstRoot(const QByteArray& list);

}  // namespace discs
