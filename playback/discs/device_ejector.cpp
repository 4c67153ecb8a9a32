// Ejecting without udisks2: unmount, then the CD-ROM eject call on the device node.

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QThread>
#include <cerrno>

#include "playback/discs/disc_ejector.h"

int CDeviceEjector::Eject(const EjectTarget& target) {
    if (!target.mountPoint.isEmpty()) {
        const QByteArray mountPoint = target.mountPoint.toLocal8Bit();
        for (int attempt = 0;; ++attempt) {
            if (umount2(mountPoint.constData(), 0) == 0 || errno == EINVAL)
                break;  // unmounted, or it was not mounted
            if (errno != EBUSY || attempt + 1 >= retry_.attempts)
                return 0;
            QThread::msleep(ulong(retry_.pauseMs));
        }
    }
    const int fd = open(target.device.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return 0;
    const bool ejected = ioctl(fd, CDROMEJECT, 0) == 0;
    close(fd);
    return ejected ? 1 : 0;
}
