// Ejecting through udisks2: the block object of the device is
// /org/freedesktop/UDisks2/block_devices/<name>; its Block.Drive property names the
// drive object.

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QFileInfo>
#include <QThread>
#include <QVariantMap>

#include "playback/discs/disc_ejector.h"

namespace {

constexpr char kService[] = "org.freedesktop.UDisks2";
constexpr char kBlockInterface[] = "org.freedesktop.UDisks2.Block";
constexpr char kFilesystemInterface[] = "org.freedesktop.UDisks2.Filesystem";
constexpr char kDriveInterface[] = "org.freedesktop.UDisks2.Drive";
constexpr char kPropertiesInterface[] = "org.freedesktop.DBus.Properties";
constexpr int kCallTimeoutMs = 25000;

// Tells a missing service or bus from a request that udisks2 refused: on the first call of Eject()
// the former leads to the fallback, the latter to 0.
bool ServiceAbsent(const QDBusError& error) {
    return error.type() == QDBusError::ServiceUnknown || error.type() == QDBusError::Disconnected ||
           error.type() == QDBusError::NoServer;
}

QDBusMessage Call(const QDBusConnection& bus, const QString& path, const char* interface,
                  const char* method, const QVariantList& arguments) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(QString::fromLatin1(kService), path,
                                       QString::fromLatin1(interface), QString::fromLatin1(method));
    message.setArguments(arguments);
    // Blocks the calling thread for up to 25 seconds; a failure comes back as a reply of type
    // ErrorMessage.
    return bus.call(message, QDBus::Block, kCallTimeoutMs);
}

}  // namespace

CUdisksEjector::CUdisksEjector(QDBusConnection bus, IDiscEjector* fallback, EjectRetry retry)
    : bus_(std::move(bus)), fallback_(fallback), retry_(retry) {}

int CUdisksEjector::Eject(const EjectTarget& target) {
    if (!bus_.isConnected())
        return fallback_ ? fallback_->Eject(target) : 0;
    // "/dev/sr0" gives "sr0", the last part of the block object's path.
    const QString name = QFileInfo(target.device).fileName();
    if (name.isEmpty())
        return 0;
    const QString blockPath = QStringLiteral("/org/freedesktop/UDisks2/block_devices/") + name;

    const QDBusMessage drive =
        Call(bus_, blockPath, kPropertiesInterface, "Get",
             {QString::fromLatin1(kBlockInterface), QStringLiteral("Drive")});
    if (drive.type() == QDBusMessage::ErrorMessage) {
        // This first call also shows whether the service is there. Once it has answered, a later
        // failure returns 0 and the fallback is not tried.
        if (ServiceAbsent(QDBusError(drive)))
            return fallback_ ? fallback_->Eject(target) : 0;
        return 0;
    }
    // Get wraps the object path in a variant. A reply without arguments ends up as an empty path,
    // which the next check turns into 0; "/" stands for a block device without a drive.
    const QString drivePath =
        drive.arguments().value(0).value<QDBusVariant>().variant().value<QDBusObjectPath>().path();
    if (drivePath.isEmpty() || drivePath == QLatin1String("/"))
        return 0;

    if (!target.mountPoint.isEmpty()) {
        // With the default 20 attempts and 500 ms, a disc that stays busy is given up after 19
        // pauses, 9.5 seconds plus the calls themselves. A disc that is already unmounted counts
        // as done.
        for (int attempt = 0;; ++attempt) {
            const QDBusMessage reply =
                Call(bus_, blockPath, kFilesystemInterface, "Unmount", {QVariantMap()});
            if (reply.type() != QDBusMessage::ErrorMessage)
                break;
            const QString error = reply.errorName();
            if (error == QLatin1String("org.freedesktop.UDisks2.Error.NotMounted"))
                break;
            if (error != QLatin1String("org.freedesktop.UDisks2.Error.DeviceBusy") ||
                attempt + 1 >= retry_.attempts)
                return 0;
            QThread::msleep(ulong(retry_.pauseMs));
        }
    }
    const QDBusMessage ejected = Call(bus_, drivePath, kDriveInterface, "Eject", {QVariantMap()});
    return ejected.type() == QDBusMessage::ErrorMessage ? 0 : 1;
}

// device_ is declared before udisks_, so the fallback that udisks_ points to is destroyed after
// it.
CSystemDiscEjector::CSystemDiscEjector() : udisks_(QDBusConnection::systemBus(), &device_) {}

int CSystemDiscEjector::Eject(const EjectTarget& target) {
    return udisks_.Eject(target);
}
