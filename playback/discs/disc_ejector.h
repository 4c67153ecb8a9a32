#pragma once
// Opening the tray of an optical drive. The control unit decides which drive; an
// ejector unmounts its disc and ejects it.

#include <QDBusConnection>
#include <QString>
#include <functional>

struct EjectTarget {
    QString device;      // "/dev/sr0"
    QString mountPoint;  // empty when the disc is not mounted
};

class IDiscEjector {
public:
    virtual ~IDiscEjector() = default;
    // 1 when the tray opened, 0 otherwise.
    virtual int Eject(const EjectTarget& target) = 0;
};

// How often and how long a busy volume is tried again.
struct EjectRetry {
    int attempts = 20;
    int pauseMs = 500;
};

// udisks2 on a D-Bus connection (the system bus in the player): the block device's
// Filesystem.Unmount, then its drive's Drive.Eject. A volume another program holds busy
// is tried again. Where the service is absent, the fallback does the work.
class CUdisksEjector final : public IDiscEjector {
public:
    CUdisksEjector(QDBusConnection bus, IDiscEjector* fallback, EjectRetry retry = {});
    int Eject(const EjectTarget& target) override;

private:
    QDBusConnection bus_;
    IDiscEjector* fallback_;
    EjectRetry retry_;
};

// Without udisks2: unmount the volume, then the device's own eject call
// (O_RDONLY | O_NONBLOCK, CDROMEJECT).
class CDeviceEjector final : public IDiscEjector {
public:
    explicit CDeviceEjector(EjectRetry retry = {}) : retry_(retry) {}
    int Eject(const EjectTarget& target) override;

private:
    EjectRetry retry_;
};

// The player's ejector: udisks2 on the system bus, the device call where it is absent.
class CSystemDiscEjector final : public IDiscEjector {
public:
    CSystemDiscEjector();
    int Eject(const EjectTarget& target) override;

private:
    CDeviceEjector device_;
    CUdisksEjector udisks_;
};
