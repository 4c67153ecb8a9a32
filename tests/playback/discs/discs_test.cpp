// Finding DVD-Video and VideoCD discs in fed drives, and ejecting through a fake udisks2
// service on a private message bus.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <mutex>

#include "app/platform/optical_drives.h"
#include "playback/control_unit/control_unit.h"
#include "playback/discs/disc_ejector.h"
#include "playback/discs/drive_discovery.h"

namespace {

// Two mounted drives with DVD-Video volumes, one hard-disk folder holding VIDEO_TS, and a
// VideoCD.
class FedDrives : public ::testing::Test {
protected:
    // Folder case differs on purpose: "d" has VIDEO_TS, "e" has video_ts and "vcd" has vcd, so the
    // lookups must match names without regard to case.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        for (const char* d : {"d/VIDEO_TS", "e/video_ts", "disk/VIDEO_TS", "vcd/vcd"})
            ASSERT_TRUE(QDir(dir.path()).mkpath(QString::fromLatin1(d)));
        // All four folders are mounted, "disk" included, so what sets that one apart is its device
        // alone.
        const QString mountinfo = Line(21, "d", "/dev/sr0") + Line(22, "e", "/dev/sr1") +
                                  Line(23, "disk", "/dev/sda1") + Line(24, "vcd", "/dev/sr2");
        // The device list leaves out /dev/sda1. That makes "disk" a mounted root with a VIDEO_TS
        // folder that is still not an optical drive.
        drives = std::make_unique<CFixedOpticalDrives>(
            QStringList{"/dev/sr0", "/dev/sr1", "/dev/sr2"}, mountinfo);
        // The unit gets a plain pointer and the fixture keeps ownership. `drives` is declared
        // before `unit`, so the unit is destroyed first and the drives outlive it.
        unit.SetOpticalDrives(drives.get());
    }
    // Builds one line in the format of Linux's mountinfo. Line(21, "d", "/dev/sr0") gives "21 1
    // 11:0 / <dir>/d ro - iso9660 /dev/sr0 ro": the mount point is the fifth field and the device
    // is the second after the dash. The id fills %1 first, then one call fills %2 to %4 in a
    // single pass, so a percent sign in the temporary path is not taken for a marker.
    QString Line(int id, const char* folder, const char* device) const {
        return QStringLiteral("%1 1 11:0 / %2/%3 ro - iso9660 %4 ro\n")
            .arg(id)
            .arg(dir.path(), QString::fromLatin1(folder), QString::fromLatin1(device));
    }
    QString Root(const char* folder) const { return dir.path() + "/" + folder; }

    QTemporaryDir dir;
    std::unique_ptr<CFixedOpticalDrives> drives;
    CBmdControlUnit unit;
};

// HasVideoTsFolder looks at the folder alone, while IsDvdVolumeRoot also wants the root to belong
// to an optical drive. "disk" passes the first and fails the second.
TEST_F(FedDrives, onlyOpticalDriveRootsWithTheFolderQualify) {
    EXPECT_TRUE(unit.IsDvdVolumeRoot(Root("d")));
    EXPECT_TRUE(unit.IsDvdVolumeRoot(Root("e")));      // any case
    EXPECT_FALSE(unit.IsDvdVolumeRoot(Root("disk")));  // not optical
    EXPECT_FALSE(unit.IsDvdVolumeRoot(Root("vcd")));
    EXPECT_TRUE(CBmdControlUnit::HasVideoTsFolder(Root("disk")));
    EXPECT_FALSE(CBmdControlUnit::HasVideoTsFolder(Root("vcd")));
    EXPECT_TRUE(unit.IsVideoCdRoot(Root("vcd")));
    EXPECT_FALSE(unit.IsVideoCdRoot(Root("d")));
    // Two roots qualify, "d" and "e"; the one on /dev/sr0, first in the drive list, wins.
    EXPECT_EQ(unit.FindFirstDvdDrive(), Root("d"));
    EXPECT_EQ(unit.FindFirstVideoCdDrive(), Root("vcd"));
}

// The root shown to the user and the device opened must come from the same search, or a list could
// name one disc while another plays. Each lookup is therefore checked against the same four
// mounts.
TEST_F(FedDrives, oneDiscoveryGivesTheRootsListedAndTheDevicesOpened) {
    const std::vector<OpticalDrive> dvd = discs::FindDrivesWithFolder(*drives, "VIDEO_TS");
    ASSERT_EQ(dvd.size(), 2u);
    EXPECT_EQ(dvd[0].device, QStringLiteral("/dev/sr0"));
    EXPECT_EQ(dvd[1].mountPoint, Root("e"));
    // The VideoCD component opens the device of the root the control unit lists first.
    EXPECT_EQ(discs::FirstDeviceWithFolder(*drives, "VCD"), QStringLiteral("/dev/sr2"));
    EXPECT_EQ(discs::FirstRoot(discs::DrivesWithFolder(*drives, "VCD")), Root("vcd"));
    // A root is accepted with a trailing slash as well.
    EXPECT_EQ(discs::DeviceOfDriveRoot(*drives, Root("vcd") + "/"), QStringLiteral("/dev/sr2"));
    EXPECT_TRUE(discs::DeviceOfDriveRoot(*drives, Root("disk")).isEmpty());  // not optical
    EXPECT_TRUE(discs::DeviceOfDriveRoot(*drives, Root("nowhere")).isEmpty());
    // No drive holds an SVCD folder, and the answer is an empty string, not the first drive.
    EXPECT_TRUE(discs::FirstDeviceWithFolder(*drives, "SVCD").isEmpty());
}

TEST_F(FedDrives, theDriveListIsAMultiStringWithItsSize) {
    const QByteArray d = Root("d").toLocal8Bit(), e = Root("e").toLocal8Bit();
    // Each root has its own NUL and one more ends the list, hence the three ones in the sum.
    const int whole = int(d.size() + 1 + e.size() + 1 + 1);
    char buffer[512];
    // The 'x' filling makes bytes that the call left alone recognizable afterwards.
    std::fill(std::begin(buffer), std::end(buffer), 'x');
    EXPECT_EQ(unit.ListDvdDrives(sizeof buffer, buffer), whole);
    EXPECT_EQ(QByteArray(buffer, whole), d + '\0' + e + '\0' + '\0');

    // Too small for the second root: the first alone, no final NUL, the whole size.
    std::fill(std::begin(buffer), std::end(buffer), 'x');
    // This size is one byte short of the second root's NUL. A root is copied whole or not at all,
    // and the return value is still the size needed for the full list.
    EXPECT_EQ(unit.ListDvdDrives(int(d.size() + 1 + e.size()), buffer), whole);
    EXPECT_EQ(QByteArray(buffer, d.size() + 1), d + '\0');
    // The byte after the first root's NUL keeps its 'x', so neither a part of the second root nor
    // a closing NUL was written.
    EXPECT_EQ(buffer[d.size() + 1], 'x');
    // With size 0 and no buffer the call just tells the size, so a caller can ask first and
    // allocate then.
    EXPECT_EQ(unit.ListDvdDrives(0, nullptr), whole);
}

TEST(DriveList, twoDrivesOfThreeLettersTakeNineBytes) {
    // The length is given because the text has NULs inside; without it the QByteArray would end
    // after "D:\". Each entry takes 3 characters and a NUL, 8 bytes in all, and CopyDriveList adds
    // the closing NUL to make 9.
    const QByteArray list("D:\\\0E:\\\0", 8);
    char buffer[64];
    EXPECT_EQ(discs::CopyDriveList(list, sizeof buffer, buffer), 9);
    EXPECT_EQ(QByteArray(buffer, 9), QByteArray("D:\\\0E:\\\0\0", 9));
    // An empty list yields 0, not 1: no lone closing NUL is counted.
    EXPECT_EQ(discs::CopyDriveList({}, sizeof buffer, buffer), 0);
}

// ---- Eject

// A private message bus for the test's own services.
class PrivateBus {
public:
    // The daemon prints its address on standard output, where it is read back. With --nofork it
    // stays the direct child of this process, so the destructor can kill it. If it does not start
    // or prints nothing within 5 seconds, `address` stays empty, which UdisksEject::SetUp checks.
    PrivateBus() {
        daemon.start(QStringLiteral("dbus-daemon"),
                     {"--session", "--nofork", "--nopidfile", "--print-address=1"});
        if (daemon.waitForStarted(5000) && daemon.waitForReadyRead(5000))
            address = QString::fromUtf8(daemon.readLine()).trimmed();
    }
    ~PrivateBus() {
        daemon.kill();
        daemon.waitForFinished(5000);
    }
    QProcess daemon;
    QString address;
};

// udisks2 as far as ejecting needs it: the block object's Drive property, its
// Filesystem.Unmount, the drive's Eject. Busy answers to Unmount as many times as told.
class FakeUdisks final : public QDBusVirtualObject {
public:
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        // Guards `calls`, which this method extends on the service thread while Calls() copies it
        // on the test's thread.
        std::lock_guard lock(mutex);
        // Recorded before the answer is chosen, so refused calls count too. An entry reads
        // "interface.member path", the form the tests compare with.
        calls << message.interface() + "." + message.member() + " " + message.path();
        QDBusMessage reply;
        if (message.member() == "Get" && message.path().endsWith("/block_devices/sr0")) {
            // A property Get answers with a variant, so the object path is wrapped in a
            // QDBusVariant inside the QVariant.
            reply = message.createReply(QVariant::fromValue(QDBusVariant(QVariant::fromValue(
                QDBusObjectPath("/org/freedesktop/UDisks2/drives/Test_Drive")))));
        } else if (message.member() == "Unmount") {
            // Each busy answer uses up one of the count: with 3, three Unmount calls fail and the
            // fourth succeeds.
            if (busyAnswers > 0) {
                --busyAnswers;
                reply = message.createErrorReply("org.freedesktop.UDisks2.Error.DeviceBusy",
                                                 "target is busy");
            } else {
                reply = message.createReply();
            }
        } else if (message.member() == "Eject" && message.path().endsWith("/drives/Test_Drive")) {
            reply = message.createReply();
        } else {
            // Anything else gets an error at once, so the caller does not have to wait for a
            // time-out.
            reply = message.createErrorReply(QDBusError::UnknownObject, "no such object");
        }
        connection.send(reply);
        // Returning true tells Qt that the message was handled, so that it sends no error reply of
        // its own.
        return true;
    }
    QString introspect(const QString&) const override { return {}; }

    std::mutex mutex;
    QStringList calls;
    int busyAnswers = 0;
};

class UdisksEject : public ::testing::Test {
protected:
    // The object is registered before the service name is claimed, so a client that sees the name
    // finds the object behind it. SubPath lets the one object answer for the block device and
    // drive paths below it.
    void SetUp() override {
        ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon did not start";
        service = QDBusConnection::connectToBus(bus.address, "udisks-service");
        client = QDBusConnection::connectToBus(bus.address, "udisks-client");
        ASSERT_TRUE(service.isConnected());
        ASSERT_TRUE(service.registerVirtualObject("/org/freedesktop/UDisks2", &fake,
                                                  QDBusConnection::SubPath));
        ASSERT_TRUE(service.registerService("org.freedesktop.UDisks2"));
        // The service answers on a thread of its own while the ejector's calls block.
        fake.moveToThread(&serviceThread);
        // The move comes before the start, while the object still belongs to the calling thread.
        // From then on its messages are handled in this thread's event loop.
        serviceThread.start();
    }
    // The object leaves the bus before its thread ends, so no new message is meant for a loop that
    // has gone. The connection names are process-wide and are given up so the next test can
    // connect under them again. The wait is needed because a QThread must not be destroyed while
    // it runs.
    void TearDown() override {
        service.unregisterObject("/org/freedesktop/UDisks2", QDBusConnection::UnregisterTree);
        QDBusConnection::disconnectFromBus("udisks-service");
        QDBusConnection::disconnectFromBus("udisks-client");
        serviceThread.quit();
        serviceThread.wait();
    }
    QStringList Calls() {
        std::lock_guard lock(fake.mutex);
        return fake.calls;
    }

    // Members are destroyed from the last to the first: the connections go before `fake` and its
    // thread, and the bus daemon goes last.
    PrivateBus bus;
    QThread serviceThread;
    FakeUdisks fake;
    QDBusConnection service{QString()};
    QDBusConnection client{QString()};
};

// Counts the fallback's use.
class CountingEjector final : public IDiscEjector {
public:
    // The comma expression counts the call and then reports success with 1.
    int Eject(const EjectTarget&) override { return ++calls, 1; }
    int calls = 0;
};

// Three calls are expected in this order: Get for the block object's drive, Unmount, Drive.Eject.
// The fallback stays unused when the service does the work.
TEST_F(UdisksEject, unmountsTheVolumeThenEjectsItsDrive) {
    CountingEjector fallback;
    CUdisksEjector ejector(client, &fallback, {20, 10});
    EXPECT_EQ(ejector.Eject({"/dev/sr0", "/media/cdrom"}), 1);
    const QStringList calls = Calls();
    ASSERT_EQ(calls.size(), 3) << calls.join("; ").toStdString();
    EXPECT_TRUE(calls[1].startsWith("org.freedesktop.UDisks2.Filesystem.Unmount"));
    EXPECT_EQ(
        calls[2],
        QString("org.freedesktop.UDisks2.Drive.Eject /org/freedesktop/UDisks2/drives/Test_Drive"));
    EXPECT_EQ(fallback.calls, 0);
}

TEST_F(UdisksEject, aVolumeHeldBusyIsTriedTwentyTimesThenGivesUp) {
    // Far more busy answers than attempts, so the ejector's own limit of 20 ends the loop and not
    // the service giving in.
    fake.busyAnswers = 1000;
    CUdisksEjector ejector(client, nullptr, {20, 10});
    EXPECT_EQ(ejector.Eject({"/dev/sr0", "/media/cdrom"}), 0);
    // `calls` keeps growing over both ejections, so the count is taken before the second one
    // starts.
    EXPECT_EQ(Calls().filter("Unmount").size(), 20);
    EXPECT_TRUE(Calls().filter("Drive.Eject").isEmpty());

    // Busy a few times only: the retries get it out.
    fake.busyAnswers = 3;
    EXPECT_EQ(ejector.Eject({"/dev/sr0", "/media/cdrom"}), 1);
}

TEST_F(UdisksEject, withoutTheServiceTheFallbackEjects) {
    // Just the name is released; the bus and both connections stay up. The ejector therefore meets
    // a live bus on which nobody owns the service.
    service.unregisterService("org.freedesktop.UDisks2");
    CountingEjector fallback;
    CUdisksEjector ejector(client, &fallback, {20, 10});
    EXPECT_EQ(ejector.Eject({"/dev/sr0", ""}), 1);
    EXPECT_EQ(fallback.calls, 1);
}

// EjectDrive accepts a root, a path below a root or a device name. The first two arguments lead to
// /dev/sda1, so the answer is 0 and the ejector is not called.
TEST_F(FedDrives, ejectingADriveThatIsNotOpticalTouchesNothing) {
    CountingEjector ejector;
    unit.SetDiscEjector(&ejector);
    EXPECT_EQ(unit.EjectDrive(Root("disk")), 0);
    EXPECT_EQ(unit.EjectDrive("/dev/sda1"), 0);
    EXPECT_EQ(ejector.calls, 0);
    EXPECT_EQ(unit.EjectDrive(Root("d") + "/VIDEO_TS"), 1);
    EXPECT_EQ(unit.EjectDrive("/dev/sr1"), 1);
    // Eject with no DVD open ejects the first DVD drive.
    unit.EjectDisc();
    // One call each for the path below "d", for /dev/sr1 and for EjectDisc.
    EXPECT_EQ(ejector.calls, 3);
}

}  // namespace
