/*
 * Looks drives up through the shared discovery: one function asks for the first disc with the
 * folder, the other swaps a drive root for its device node.
 */
#include "playback/vcd/vcd_drive.h"

#include "app/platform/optical_drives.h"
#include "playback/discs/drive_discovery.h"

namespace vcd {

namespace {

const QString kVideoCdFolder = QStringLiteral("VCD");

}  // namespace

QString FindFirstVideoCdDevice(const IOpticalDrives& drives) {
    return discs::FirstDeviceWithFolder(drives, kVideoCdFolder);
}

QString VideoCdSourceFor(const IOpticalDrives& drives, const QString& source) {
    const QString device = discs::DeviceOfDriveRoot(drives, source);
    return device.isEmpty() ? source : device;
}

}  // namespace vcd
