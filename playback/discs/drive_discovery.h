#pragma once
// Which optical drives hold a DVD-Video volume or a VideoCD, as multi-strings of their
// mount points (each ended by a NUL, the whole ended by one more NUL).

#include <QByteArray>
#include <QString>

class IOpticalDrives;

namespace discs {

// True when `path` + "/VIDEO_TS" (any case) is a folder that can be entered.
bool HasFolder(const QString& path, const QString& folder);
// True for an optical drive's mount point holding the folder.
bool IsDriveRootWithFolder(const IOpticalDrives& drives, const QString& root,
                           const QString& folder);
// The mount points that hold the folder, as a multi-string; empty when none does.
QByteArray DrivesWithFolder(const IOpticalDrives& drives, const QString& folder);
// Copies a multi-string into a buffer of `size` bytes: every root that fits whole
// while the running total stays below the size, then the final NUL when it fits.
// Returns the size the whole list needs (0 for an empty list).
int CopyDriveList(const QByteArray& list, int size, char* buffer);
// The first root of a multi-string, empty when it is empty.
QString FirstRoot(const QByteArray& list);

}  // namespace discs
