#pragma once
// The optical drives of this machine and where their discs are mounted. A "drive
// root" is the mount point of an optical drive's disc.

#include <QString>
#include <QStringList>
#include <vector>

struct OpticalDrive {
    QString device;      // "/dev/sr0"
    QString mountPoint;  // empty when no disc is mounted
};

class IOpticalDrives {
public:
    virtual ~IOpticalDrives() = default;
    virtual std::vector<OpticalDrive> Drives() const = 0;
};

// The real drives: /sys/block/sr* for the devices, /proc/self/mountinfo for where
// their discs are mounted. Tests name another block folder and mountinfo file.
class CSystemOpticalDrives final : public IOpticalDrives {
public:
    explicit CSystemOpticalDrives(QString blockFolder = QStringLiteral("/sys/block"),
                                  QString mountinfoFile = QStringLiteral("/proc/self/mountinfo"))
        : blockFolder_(std::move(blockFolder)), mountinfoFile_(std::move(mountinfoFile)) {}
    std::vector<OpticalDrive> Drives() const override;

private:
    QString blockFolder_;
    QString mountinfoFile_;
};

// Drives read from given texts; tests feed it a mountinfo text.
class CFixedOpticalDrives final : public IOpticalDrives {
public:
    CFixedOpticalDrives(QStringList devices, QString mountinfo)
        : devices_(std::move(devices)), mountinfo_(std::move(mountinfo)) {}
    std::vector<OpticalDrive> Drives() const override;

private:
    QStringList devices_;
    QString mountinfo_;
};

// The optical drives among `devices` with their mount points from a mountinfo text.
std::vector<OpticalDrive> ParseOpticalMounts(const QStringList& devices, const QString& mountinfo);

// The mount point of an optical drive, given any spelling of it ("/media/cdrom/").
bool IsOpticalDriveRoot(const IOpticalDrives& drives, const QString& path);

// True when `path` is an optical drive root holding a VIDEO_TS folder.
bool IsDvdVolumeRoot(const IOpticalDrives& drives, const QString& path);
// The same for a folder of another name ("VCD" for VideoCDs).
bool IsDriveRootWithFolder(const IOpticalDrives& drives, const QString& path,
                           const QString& folder);
