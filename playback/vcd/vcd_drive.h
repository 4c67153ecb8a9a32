#pragma once
// Where a VideoCD is: the optical drive whose mounted disc has a "VCD" folder (in any
// case), and the device node libcdio reads it through. Found by the drive discovery the
// control unit's drive lists use (playback/discs).

#include <QString>

class IOpticalDrives;

namespace vcd {

// The device node of the first optical drive holding a VideoCD; empty when none does.
QString FindFirstVideoCdDevice(const IOpticalDrives& drives);
// What to open for a source the user named: a drive's mount point becomes its device
// node; anything else (an image, a device node) stays as it is.
QString VideoCdSourceFor(const IOpticalDrives& drives, const QString& source);

}  // namespace vcd
