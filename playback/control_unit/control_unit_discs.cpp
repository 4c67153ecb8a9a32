// Discs in the optical drives: which hold a DVD-Video volume or a VideoCD, and the
// Eject command. Drive roots are the mount points of the drives' discs.

#include <QDir>

#include "app/platform/optical_drives.h"
#include "playback/control_unit/control_unit.h"
#include "playback/discs/disc_ejector.h"
#include "playback/discs/drive_discovery.h"
#include "res/string_table.h"

namespace {

// Finds optical drives whose disc holds a given folder, and ejects discs. DVD-Video and VideoCD
// share one route through the `discs` helpers and differ just in the folder name passed. The lists
// are text copied into a caller's buffer, and the first-drive lookups read their answer back from
// such a buffer. Ejecting starts from the open DVD's root, else from the first DVD drive, and goes
// on only when FindDrive ties that path to a known drive.
constexpr int kFirstDriveBufferSize = 129;

QString VideoTsFolder() {
    return QStringLiteral("VIDEO_TS");
}

QString VideoCdFolder() {
    return LoadString(827);
}

QString FirstOfList(int (CBmdControlUnit::*list)(int, char*) const, const CBmdControlUnit& unit) {
    char buffer[kFirstDriveBufferSize] = {};
    if ((unit.*list)(kFirstDriveBufferSize, buffer) == 0)
        return {};
    // Conversion stops at the first NUL, so text after it in the buffer is not returned.
    return QString::fromLocal8Bit(buffer);
}

// The drive holding `path`: its device node, its mount point, or a path on its disc.
bool FindDrive(const IOpticalDrives& drives, const QString& path, OpticalDrive* found) {
    if (path.isEmpty())
        return false;
    const QString wanted = QDir::cleanPath(path);
    for (const OpticalDrive& drive : drives.Drives()) {
        const QString mount = QDir::cleanPath(drive.mountPoint);
        // Whole path components must match: a mount of /media/dvd takes /media/dvd/VIDEO_TS but
        // not /media/dvd2. An empty mount point is ruled out first, because with the slash added
        // it would be a prefix of every absolute path.
        if (wanted == QDir::cleanPath(drive.device) ||
            (!drive.mountPoint.isEmpty() &&
             (wanted == mount ||
              wanted.startsWith(mount == QLatin1String("/") ? mount : mount + QLatin1Char('/'))))) {
            *found = drive;
            return true;
        }
    }
    return false;
}

}  // namespace

// The pointer is kept but not owned, so the ejector must outlive its use here. After null is
// passed, the next EjectDrive that finds a drive falls back to the system ejector.
void CBmdControlUnit::SetDiscEjector(IDiscEjector* ejector) {
    discEjector_ = ejector;
}

bool CBmdControlUnit::IsDvdVolumeRoot(const QString& root) const {
    return discs::IsDriveRootWithFolder(*opticalDrives_, root, VideoTsFolder());
}

bool CBmdControlUnit::HasVideoTsFolder(const QString& path) {
    return discs::HasFolder(path, VideoTsFolder());
}

bool CBmdControlUnit::IsVideoCdRoot(const QString& root) const {
    return discs::IsDriveRootWithFolder(*opticalDrives_, root, VideoCdFolder());
}

int CBmdControlUnit::ListDvdDrives(int size, char* buffer) const {
    return discs::CopyDriveList(discs::DrivesWithFolder(*opticalDrives_, VideoTsFolder()), size,
                                buffer);
}

int CBmdControlUnit::ListVideoCdDrives(int size, char* buffer) const {
    return discs::CopyDriveList(discs::DrivesWithFolder(*opticalDrives_, VideoCdFolder()), size,
                                buffer);
}

QString CBmdControlUnit::FindFirstDvdDrive() const {
    return FirstOfList(&CBmdControlUnit::ListDvdDrives, *this);
}

QString CBmdControlUnit::FindFirstVideoCdDrive() const {
    return FirstOfList(&CBmdControlUnit::ListVideoCdDrives, *this);
}

void CBmdControlUnit::EjectDisc() {
    std::string root;
    IDvdInfo* info = dvdInfo_;
    if (info && dvdresult::Succeeded(info->GetRoot(&root)) && !root.empty()) {
        // The root is already in a local string, so EjectDrive needs nothing from the navigator
        // after Close.
        Close(true);
        EjectDrive(QString::fromStdString(root));
        return;
    }
    const QString drive = FindFirstDvdDrive();
    if (!drive.isEmpty())
        EjectDrive(drive);
}

int CBmdControlUnit::EjectDrive(const QString& drive) {
    OpticalDrive found;
    if (!FindDrive(*opticalDrives_, drive, &found))
        return 0;  // not an optical drive: left untouched
    if (!discEjector_) {
        if (!systemEjector_)
            systemEjector_ = std::make_shared<CSystemDiscEjector>();
        discEjector_ = systemEjector_.get();
    }
    return discEjector_->Eject({found.device, found.mountPoint});
}
