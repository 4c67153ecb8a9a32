/*
 * Matches optical devices against a mountinfo text to learn where their discs are mounted, then
 * answers questions about paths from the result. Both drive classes end in ParseOpticalMounts and
 * differ only in where the device names and the text come from. Nothing is cached: each path check
 * asks for the drives again, so a disc mounted since the last check is seen.
 */
#include "app/platform/optical_drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// mountinfo escapes blanks and a few other bytes as \ooo.
QString UnescapeMountField(const QString& field) {
    QByteArray in = field.toUtf8(), out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        // A first digit of at most 3 keeps the value within one byte, as \377 is 255. For example
        // "My\040Disc" becomes "My Disc", since octal 40 is 32, a blank. A backslash that starts
        // no such sequence is copied as it is.
        if (in[i] == '\\' && i + 3 < in.size() && in[i + 1] >= '0' && in[i + 1] <= '3') {
            bool ok = false;
            const int code = in.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(char(code));
                i += 3;
                continue;
            }
        }
        out.append(in[i]);
    }
    return QString::fromUtf8(out);
}

QString CleanDir(const QString& path) {
    return QDir::cleanPath(path);
}

}  // namespace

std::vector<OpticalDrive> ParseOpticalMounts(const QStringList& devices, const QString& mountinfo) {
    std::vector<OpticalDrive> drives;
    for (const QString& device : devices) drives.push_back({device, {}});
    // Each line: id parent major:minor root mount-point options [optional...] - fstype source ...
    for (const QString& line : mountinfo.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The number of optional fields varies, so the source is counted from the dash. In "36 25
        // 11:0 / /media/cdrom ro - iso9660 /dev/sr0 ro" the dash is field 6, the mount point field
        // 4 and the source field 8.
        const qsizetype dash = fields.indexOf(QStringLiteral("-"));
        if (fields.size() < 5 || dash < 0 || dash + 2 >= fields.size())
            continue;
        const QString mountPoint = UnescapeMountField(fields[4]);
        const QString source = UnescapeMountField(fields[dash + 2]);
        for (OpticalDrive& drive : drives) {
            // The first mount listed for a device wins; later ones are ignored.
            if (drive.mountPoint.isEmpty() && source == drive.device)
                drive.mountPoint = mountPoint;
        }
    }
    return drives;
}

std::vector<OpticalDrive> CSystemOpticalDrives::Drives() const {
    QStringList devices;
    const QDir block(blockFolder_);
    for (const QString& name : block.entryList({QStringLiteral("sr*")}, QDir::Dirs | QDir::System))
        devices << QStringLiteral("/dev/") + name;
    if (devices.isEmpty())
        return {};
    QFile file(mountinfoFile_);
    QString mountinfo;
    // If the file cannot be opened the text stays empty, and the drives are still returned,
    // without mount points.
    if (file.open(QIODevice::ReadOnly))
        mountinfo = QString::fromUtf8(file.readAll());
    return ParseOpticalMounts(devices, mountinfo);
}

std::vector<OpticalDrive> CFixedOpticalDrives::Drives() const {
    return ParseOpticalMounts(devices_, mountinfo_);
}

bool IsOpticalDriveRoot(const IOpticalDrives& drives, const QString& path) {
    if (path.isEmpty())
        return false;
    const QString wanted = CleanDir(path);
    for (const OpticalDrive& drive : drives.Drives()) {
        if (!drive.mountPoint.isEmpty() && CleanDir(drive.mountPoint) == wanted)
            return true;
    }
    return false;
}

bool IsDriveRootWithFolder(const IOpticalDrives& drives, const QString& path,
                           const QString& folder) {
    if (!IsOpticalDriveRoot(drives, path))
        return false;
    // Disc file systems are often mounted case-insensitively, but not always.
    const QDir root(path);
    for (const QString& entry : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // For a folder, executable means that it may be entered.
        if (entry.compare(folder, Qt::CaseInsensitive) == 0 &&
            QFileInfo(root.filePath(entry)).isExecutable())
            return true;
    }
    return false;
}

bool IsDvdVolumeRoot(const IOpticalDrives& drives, const QString& path) {
    return IsDriveRootWithFolder(drives, path, QStringLiteral("VIDEO_TS"));
}
