/*
 * Scans the mounted optical drives for a disc holding a named folder and gives the matches as
 * drives, mount points or a device node. FindDrivesWithFolder does the search through HasFolder;
 * the list and first-device calls only reshape its result. Nothing is cached, so each call looks
 * at the drives anew.
 */
#include "playback/discs/drive_discovery.h"

#include <QDir>
#include <QFileInfo>

#include "app/platform/optical_drives.h"

namespace discs {

bool HasFolder(const QString& path, const QString& folder) {
    // An empty path would make QDir look in the process's working directory.
    if (path.isEmpty())
        return false;
    const QDir root(path);
    if (QFileInfo(root.filePath(folder)).isDir() && QFileInfo(root.filePath(folder)).isExecutable())
        return true;
    // Disc file systems are not always mounted case-insensitively.
    for (const QString& entry : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.compare(folder, Qt::CaseInsensitive) == 0 &&
            QFileInfo(root.filePath(entry)).isExecutable())
            return true;
    }
    return false;
}

bool IsDriveRootWithFolder(const IOpticalDrives& drives, const QString& root,
                           const QString& folder) {
    return IsOpticalDriveRoot(drives, root) && HasFolder(root, folder);
}

std::vector<OpticalDrive> FindDrivesWithFolder(const IOpticalDrives& drives,
                                               const QString& folder) {
    std::vector<OpticalDrive> found;
    for (const OpticalDrive& drive : drives.Drives())
        if (!drive.mountPoint.isEmpty() && HasFolder(drive.mountPoint, folder))
            found.push_back(drive);
    return found;
}

QByteArray DrivesWithFolder(const IOpticalDrives& drives, const QString& folder) {
    QByteArray list;
    for (const OpticalDrive& drive : FindDrivesWithFolder(drives, folder)) {
        list += drive.mountPoint.toLocal8Bit();
        // Only each root's own NUL is stored; CopyDriveList adds the one that ends the whole list.
        list += '\0';
    }
    return list;
}

QString FirstDeviceWithFolder(const IOpticalDrives& drives, const QString& folder) {
    const std::vector<OpticalDrive> found = FindDrivesWithFolder(drives, folder);
    return found.empty() ? QString() : found.front().device;
}

QString DeviceOfDriveRoot(const IOpticalDrives& drives, const QString& root) {
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return {};
    // Resolves links and dots on both sides. It is empty for a missing path, so the folder check
    // above keeps a vanished mount point from matching.
    const QString wanted = QDir(root).canonicalPath();
    for (const OpticalDrive& drive : drives.Drives())
        if (!drive.mountPoint.isEmpty() && QDir(drive.mountPoint).canonicalPath() == wanted)
            return drive.device;
    return {};
}

// Every root in the list must end in NUL, since the loop advances by the position found. For "/a"
// and "/bc" the total runs 3, 7, then 8 with the final NUL. A size of 8 takes everything; a size
// of 7 gets only "/a" and no final NUL, yet 8 is still returned.
int CopyDriveList(const QByteArray& list, int size, char* buffer) {
    int total = 0;
    qsizetype start = 0;
    while (start < list.size()) {
        const qsizetype end = list.indexOf('\0', start);
        const int length = int(end - start);
        total += length + 1;
        if (buffer && total < size)
            std::copy(list.constData() + start, list.constData() + end + 1,
                      buffer + (total - length - 1));
        start = end + 1;
    }
    if (total != 0) {
        if (buffer && total < size)
            buffer[total] = '\0';
        ++total;
    }
    return total;
}

QString FirstRoot(const QByteArray& list) {
    if (list.isEmpty())
        return {};
    return QString::fromLocal8Bit(list.constData());
}

}  // namespace discs
