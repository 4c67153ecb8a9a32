/*
 * Checks how playing video keeps the screen saver away: through the desktop's D-Bus service where
 * there is one, otherwise by reporting activity through the parameters interface. Each test first
 * arranges the bus, with a fake service, without one, or with an address that leads nowhere, and
 * only then constructs the inhibitor and tells it that video plays. The service's answer comes in
 * through the event loop, so cookies and releases are awaited with a timeout.
 */
#include "app/desktop/screen_saver.h"

#include "tests/desktop/private_session_bus.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QTest>

namespace {

// Stands in for the window system: counts the activity the fallback reports.
class CountingParameters : public IScreenSaverParameters {
public:
    std::optional<ScreenSaverParameters> Get() override { return ScreenSaverParameters{}; }
    bool Set(const ScreenSaverParameters&) override { return true; }
    // The count tells the two ways apart: it must stay 0 while the service holds the inhibition.
    void Reset() override { ++resets; }
    int resets = 0;
};

// The desktop's screen-saver service, as a session bus peer sees it.
class FakeScreenSaverService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QStringList applications;
    QList<uint> released;
    // Inhibit increments before it returns, so the first cookie is 42 and the second 43.
    uint next = 41;

public slots:
    // The slot's name and types become the D-Bus method, two strings in and one unsigned integer
    // out, so changing them changes what callers find on the bus.
    uint Inhibit(const QString& application, const QString&) {
        applications << application;
        return ++next;
    }
    void UnInhibit(uint cookie) { released << cookie; }
};

}  // namespace

TEST(ScreenSaverInhibitor, aPlayingVideoHoldsTheServicesInhibitionUntilItStops) {
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.IsRunning());
    // The fake service has a connection of its own, apart from the one the inhibitor uses.
    QDBusConnection serviceSide = QDBusConnection::connectToBus(bus.Address(), "service");
    ASSERT_TRUE(serviceSide.isConnected());
    FakeScreenSaverService service;
    // The object is registered before the name is claimed, so whoever finds the name also finds an
    // object behind it.
    ASSERT_TRUE(serviceSide.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &service,
                                           QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(serviceSide.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));

    CountingParameters fallback;
    CScreenSaverInhibitor inhibitor(fallback);
    inhibitor.SetVideoPlaying(true);
    QTRY_VERIFY_WITH_TIMEOUT(inhibitor.HoldsServiceCookie(), 5000);
    EXPECT_EQ(service.applications, QStringList{QStringLiteral("BrenloDVD Player")});
    EXPECT_FALSE(inhibitor.UsesFallback());

    inhibitor.SetVideoPlaying(false);
    // The release must carry the very cookie that Inhibit returned, 42.
    QTRY_COMPARE_WITH_TIMEOUT(service.released, QList<uint>{42}, 5000);
    EXPECT_FALSE(inhibitor.HoldsServiceCookie());

    // Pause and play again: a new inhibition, released when the player ends.
    {
        // The inhibitor goes out of scope with the video still playing, so its destructor has to
        // release cookie 43.
        CScreenSaverInhibitor again(fallback);
        again.SetVideoPlaying(true);
        QTRY_VERIFY_WITH_TIMEOUT(again.HoldsServiceCookie(), 5000);
    }
    QTRY_COMPARE_WITH_TIMEOUT(service.released, (QList<uint>{42, 43}), 5000);
    EXPECT_EQ(fallback.resets, 0);
}

// Without the service, and without any session bus, the player counts as activity
// instead, and asking never holds up the user-interface thread.
TEST(ScreenSaverInhibitor, withoutTheServiceTheFallbackKeepsTheScreenSaverAway) {
    // The bus runs, but no fake service is registered on it.
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.IsRunning());
    CountingParameters fallback;
    CScreenSaverInhibitor inhibitor(fallback);
    QElapsedTimer timer;
    timer.start();
    inhibitor.SetVideoPlaying(true);
    // Only the call itself is timed. The fallback may come later, once the event loop has run,
    // hence the wait below.
    EXPECT_LT(timer.elapsed(), 1000);
    QTRY_VERIFY_WITH_TIMEOUT(inhibitor.UsesFallback(), 5000);
    inhibitor.SetVideoPlaying(false);
    EXPECT_FALSE(inhibitor.UsesFallback());
}

TEST(ScreenSaverInhibitor, withoutASessionBusTheFallbackStartsAtOnce) {
    // Has to be in place before the inhibitor is constructed. With no bus to wait for, the
    // fallback must be in use as soon as SetVideoPlaying returns, so it is checked without a
    // timeout.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    CountingParameters fallback;
    CScreenSaverInhibitor inhibitor(fallback);
    QElapsedTimer timer;
    timer.start();
    inhibitor.SetVideoPlaying(true);
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_TRUE(inhibitor.UsesFallback());
    // Holding the screen saver off by the fallback counts as inhibiting too.
    EXPECT_TRUE(inhibitor.IsInhibiting());
}

#include "screen_saver_inhibitor_test.moc"
