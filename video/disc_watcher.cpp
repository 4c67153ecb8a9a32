/*
 * Keeps the last known list of disc mounts and turns each new reading into signals. A notifier on
 * the kernel's mount table calls Rescan, which reads the drives again, compares the two lists and
 * emits what differs.
 */
#include "video/disc_watcher.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>

#include "app/platform/optical_drives.h"

MountChanges CompareMounts(const QStringList& before, const QStringList& after) {
    MountChanges changes;
    for (const QString& mount : after)
        if (!before.contains(mount))
            changes.arrived << mount;
    // Going from {/a, /b} to {/b, /c}, the first loop yields /c and this one /a.
    for (const QString& mount : before)
        if (!after.contains(mount))
            changes.removed << mount;
    return changes;
}

CDiscWatcher::CDiscWatcher(const IOpticalDrives& drives, QObject* parent)
    : QObject(parent), drives_(drives), mounts_(MountPoints()) {
    fd_ = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    // Without the file there is no notifier, and IsWatching() is false; Rescan still works when
    // called directly.
    if (fd_ < 0)
        return;
    // A change of the mount table shows as an exceptional condition (POLLPRI).
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Exception);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { Rescan(); });
}

CDiscWatcher::~CDiscWatcher() {
    // The notifier goes first, since it must not watch a closed descriptor.
    notifier_.reset();
    if (fd_ >= 0)
        ::close(fd_);
}

QStringList CDiscWatcher::MountPoints() const {
    QStringList mounts;
    for (const OpticalDrive& drive : drives_.Drives())
        if (!drive.mountPoint.isEmpty())
            mounts << drive.mountPoint;
    return mounts;
}

void CDiscWatcher::Rescan() {
    const QStringList now = MountPoints();
    const MountChanges changes = CompareMounts(mounts_, now);
    // Stored before the signals, so a slot that calls Rescan compares with the new list.
    mounts_ = now;
    for (const QString& mount : changes.removed) emit DiscRemoved(mount);
    for (const QString& mount : changes.arrived) emit DiscArrived(mount);
}
