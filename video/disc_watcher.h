#pragma once
// Watches the optical drives' mounts: the kernel marks /proc/self/mountinfo with POLLPRI
// whenever a mount comes or goes; the watcher then reads the drives again and reports each
// disc mount that appeared or went away.

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class IOpticalDrives;
class QSocketNotifier;

// The mount points in `after` that are not in `before`, and those in `before` not in
// `after`.
struct MountChanges {
    QStringList arrived;
    QStringList removed;
};
MountChanges CompareMounts(const QStringList& before, const QStringList& after);

class CDiscWatcher final : public QObject {
    Q_OBJECT
public:
    explicit CDiscWatcher(const IOpticalDrives& drives, QObject* parent = nullptr);
    ~CDiscWatcher() override;

    // Reads the drives again and reports what changed since the last reading.
    void Rescan();
    bool IsWatching() const { return notifier_ != nullptr; }

signals:
    void DiscArrived(const QString& mountPoint);
    void DiscRemoved(const QString& mountPoint);

private:
    QStringList MountPoints() const;

    const IOpticalDrives& drives_;
    QStringList mounts_;
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};
