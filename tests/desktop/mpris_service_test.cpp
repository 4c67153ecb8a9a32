/*
 * Drives the media-player service from outside, over a private session bus, and checks what
 * reaches the player behind it. The fixture starts the bus first, then the service on a recording
 * remote, then a second connection that plays the client. A method call travels from that client
 * through the daemon to the service and ends as a string in the remote's call list. Tests write
 * the player's state straight into the remote, and StateChanged tells the service to announce what
 * differs.
 */
#include "app/desktop/mpris_service.h"

#include "tests/desktop/private_session_bus.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

namespace {

// Records the commands the bus sends; its state is what the panel would show.
class RecordingRemote : public IMediaPlayerRemote {
public:
    // Hands out the field as it is now, so a test can change the state between two calls and the
    // service sees it at its next query.
    State CurrentState() override { return state; }
    void Play() override { calls << "Play"; }
    void Pause() override { calls << "Pause"; }
    void Stop() override { calls << "Stop"; }
    void Next() override { calls << "Next"; }
    void Previous() override { calls << "Previous"; }
    // Times are whole microseconds: a seek to 15 s is recorded as "SeekTo 15000000".
    void SeekTo(int64_t us) override { calls << QStringLiteral("SeekTo %1").arg(us); }
    void SetVolume(double v) override { calls << QStringLiteral("Volume %1").arg(v); }
    void OpenUri(const QString& uri) override { calls << "OpenUri " + uri; }
    void Raise() override { calls << "Raise"; }
    void Quit() override { calls << "Quit"; }

    State state;
    QStringList calls;
};

// Hears PropertiesChanged as a media widget on the desktop does.
class PropertiesListener : public QObject {
    Q_OBJECT
public slots:
    // The parameters must match the signal's D-Bus signature, sa{sv}as, or the string-based
    // connect finds no fitting slot. The third one, the list of invalidated names, is not used.
    void Changed(const QString& interface, const QVariantMap& changedProperties,
                 const QStringList&) {
        // Sent on as a Qt signal so that QSignalSpy can record it: argument 0 is the interface,
        // argument 1 the map of changed values.
        emit changed(interface, changedProperties);
    }
signals:
    void changed(const QString& interface, const QVariantMap& changedProperties);
};

const QString kService = QStringLiteral("org.mpris.MediaPlayer2.brenlodvd");
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");

// Members are destroyed in reverse order of declaration, so the service goes before the remote it
// was built on, and the bus goes last. Keep that order when adding members.
class Mpris : public ::testing::Test {
protected:
    void SetUp() override {
        // The member's constructor has already pointed DBUS_SESSION_BUS_ADDRESS at the private
        // daemon, so the service created below registers there and not on the user's desktop.
        ASSERT_TRUE(bus_.IsRunning());
        remote_.state.title = QStringLiteral("holiday.mpg");
        // Microseconds: a 90 s file standing at 10 s, from which the seek results are reckoned.
        remote_.state.lengthUs = 90'000'000;
        remote_.state.positionUs = 10'000'000;
        remote_.state.canPlay = remote_.state.canPause = remote_.state.canSeek = true;
        service_ = std::make_unique<CMprisService>(remote_);
        ASSERT_TRUE(service_->IsRegistered());
        // A second, named connection is a peer of its own on the bus, so its calls pass through
        // the daemon.
        client_ = QDBusConnection::connectToBus(bus_.Address(), QStringLiteral("client"));
        ASSERT_TRUE(client_.isConnected());
    }
    // Qt keeps connections by name. Without this, the next test's connectToBus would get the old
    // connection back, which leads to a daemon that has ended.
    void TearDown() override { QDBusConnection::disconnectFromBus(QStringLiteral("client")); }

    // Calls a method as another program on the bus would, and lets the service answer.
    void Call(const QString& interface, const QString& method, const QVariantList& args = {}) {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, interface, method);
        call.setArguments(args);
        // Sent asynchronously and waited for with events running: the service lives in this same
        // process, and a call that blocked the event loop could keep it from answering.
        QDBusPendingCall pending = client_.asyncCall(call, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(pending.isFinished(), 5000);
        EXPECT_FALSE(pending.isError())
            << method.toStdString() << ": " << pending.error().message().toStdString();
    }
    // Reads one player property through the standard Properties.Get, letting events run while it
    // waits. An error reply gives an invalid QVariant.
    QVariant Property(const QString& name) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"));
        call << kPlayer << name;
        QDBusPendingReply<QDBusVariant> reply = client_.asyncCall(call, 5000);
        QDeadlineTimer deadline(5000);
        while (!reply.isFinished() && !deadline.hasExpired()) QTest::qWait(10);
        return reply.isError() ? QVariant() : reply.value().variant();
    }

    PrivateSessionBus bus_;
    RecordingRemote remote_;
    std::unique_ptr<CMprisService> service_;
    // QDBusConnection has no default constructor, so this value only holds the place until SetUp
    // assigns the client's connection.
    QDBusConnection client_{QString()};
};

}  // namespace

// The remote only records, so its position stays at 10 s throughout and each relative seek starts
// from there.
TEST_F(Mpris, everyCommandReachesThePlayerOnlyWhenThePanelAllowsIt) {
    Call(kPlayer, QStringLiteral("Play"));
    Call(kPlayer, QStringLiteral("Pause"));
    Call(kPlayer, QStringLiteral("Next"));  // the panel has no next entry: nothing
    // Relative: 10 s + 5 s is recorded as SeekTo 15000000.
    Call(kPlayer, QStringLiteral("Seek"), {qlonglong(5'000'000)});
    // 10 s - 60 s would be -50 s; the target is held at 0.
    Call(kPlayer, QStringLiteral("Seek"), {qlonglong(-60'000'000)});
    // Absolute, and only valid for the track it names. This path is the current medium's, so the
    // 30 s go through unchanged.
    Call(kPlayer, QStringLiteral("SetPosition"),
         {QVariant::fromValue(
              QDBusObjectPath(QStringLiteral("/com/brenlo/BrenloDVD/CurrentMedium"))),
          qlonglong(30'000'000)});
    // Another track's path: the request is dropped, yet Call still expects an ordinary reply and
    // not an error.
    Call(kPlayer, QStringLiteral("SetPosition"),
         {QVariant::fromValue(QDBusObjectPath(QStringLiteral("/some/other/track"))), qlonglong(1)});
    Call(kPlayer, QStringLiteral("OpenUri"), {QStringLiteral("file:///tmp/a b.mpg")});
    Call(kPlayer, QStringLiteral("Stop"));
    Call(QStringLiteral("org.mpris.MediaPlayer2"), QStringLiteral("Raise"));
    remote_.state.status = IMediaPlayerRemote::Status::Playing;
    // While the state is Playing, PlayPause turns into Pause.
    Call(kPlayer, QStringLiteral("PlayPause"));
    remote_.state.canPause = false;
    Call(kPlayer, QStringLiteral("PlayPause"));  // playing, but pausing is not allowed
    // Twelve calls leave nine entries: Next, the foreign track and the last PlayPause add nothing.
    EXPECT_EQ(remote_.calls,
              (QStringList{"Play", "Pause", "SeekTo 15000000", "SeekTo 0", "SeekTo 30000000",
                           "OpenUri file:///tmp/a b.mpg", "Stop", "Raise", "Pause"}));
}

TEST_F(Mpris, propertiesFollowThePanelAndChangesAreAnnounced) {
    EXPECT_EQ(Property(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Stopped"));
    EXPECT_EQ(Property(QStringLiteral("Position")).toLongLong(), 10'000'000);
    EXPECT_TRUE(Property(QStringLiteral("CanSeek")).toBool());
    EXPECT_FALSE(Property(QStringLiteral("CanGoNext")).toBool());

    PropertiesListener listener;
    // Subscribed before the state changes, or the first signal could be missed. The empty service
    // name leaves the sender open, so path, interface and signal name do the matching.
    ASSERT_TRUE(client_.connect(QString(), kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                QStringLiteral("PropertiesChanged"), &listener,
                                SLOT(Changed(QString, QVariantMap, QStringList))));
    QSignalSpy spy(&listener, &PropertiesListener::changed);
    remote_.state.status = IMediaPlayerRemote::Status::Playing;
    remote_.state.canGoNext = true;
    remote_.state.positionUs = 11'000'000;  // runs on: not a property change
    // Both new values go out in one signal. Title and length are as before, so Metadata is not
    // among them.
    service_->StateChanged();
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 5000);
    const QVariantMap changed = spy.at(0).at(1).toMap();
    EXPECT_EQ(changed.value(QStringLiteral("PlaybackStatus")).toString(),
              QStringLiteral("Playing"));
    EXPECT_TRUE(changed.value(QStringLiteral("CanGoNext")).toBool());
    EXPECT_FALSE(changed.contains(QStringLiteral("Position")));
    EXPECT_FALSE(changed.contains(QStringLiteral("Metadata")));

    // Nothing changed: nothing announced.
    service_->StateChanged();
    // Signals arrive in order, so anything announced by the call above would sit at index 1 and
    // fail the Metadata checks below.
    remote_.state.title = QStringLiteral("second.mpg");
    service_->StateChanged();
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, 5000);
    // The nested map arrives still packed as a QDBusArgument; qdbus_cast unpacks it, which toMap()
    // alone would not do.
    const QVariantMap metadata =
        qdbus_cast<QVariantMap>(spy.at(1).at(1).toMap().value(QStringLiteral("Metadata")));
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:title")).toString(),
              QStringLiteral("second.mpg"));
    // Metadata is sent whole: the length is in it although only the title changed.
    EXPECT_EQ(metadata.value(QStringLiteral("mpris:length")).toLongLong(), 90'000'000);
}

// The tools users have (dbus-send, playerctl) speak to the player the same way.
TEST_F(Mpris, anotherProgramOnTheBusPausesThePlayer) {
    QProcess send;
    // With --print-reply the tool waits for an answer from this very process, so its end is
    // awaited below with the event loop running.
    send.start(QStringLiteral("dbus-send"),
               {QStringLiteral("--bus=") + bus_.Address(), QStringLiteral("--print-reply"),
                QStringLiteral("--dest=") + kService, kPath, kPlayer + QStringLiteral(".Pause")});
    ASSERT_TRUE(send.waitForStarted(5000));
    QTRY_COMPARE_WITH_TIMEOUT(send.state(), QProcess::NotRunning, 10000);
    EXPECT_EQ(send.exitCode(), 0) << send.readAllStandardError().toStdString();
    EXPECT_EQ(remote_.calls, QStringList{"Pause"});
}

TEST(MprisWithoutBus, thePlayerRunsOnWithoutRemoteControl) {
    // Set before the service is constructed, since its registration has already been decided when
    // IsRegistered is asked.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    RecordingRemote remote;
    CMprisService service(remote);
    EXPECT_FALSE(service.IsRegistered());
    // Neither notification has a bus to go to; both must simply return.
    service.StateChanged();
    service.Seeked();
}

#include "mpris_service_test.moc"
