/*
 * Runs the mixer and its sliders against a sound server started for each fixture test, with pactl
 * as a second client. Volumes set with pactl must reach the mixer, and volumes written through the
 * sliders must be readable with pactl. Both ways take time, so SetSink and ServerReads serve the
 * event loop until the two sides agree. PULSE_SERVER names the server and has to be set before a
 * mixer is created.
 */
#include "player/volume/pulse_mixer.h"
#include "jacket/controls/trackbar.h"
#include "player/volume/mixer_sliders.h"
#include "tests/player/volume/pulse_server.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <functional>

namespace {

// Serves the event loop until the condition holds or ten seconds pass.
bool WaitFor(const std::function<bool()>& condition, int ms = 10000) {
    const QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

class PulseMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here also keeps the test body from running, so machines without the program
        // report a skip and no failure.
        if (!PrivateSoundServer::Installed())
            GTEST_SKIP() << "no sound server program installed";
        ASSERT_TRUE(server_.Start());
        // The address is asked for only after the server has started.
        qputenv("PULSE_SERVER", server_.Address().toLocal8Bit());
    }
    void TearDown() override { qunsetenv("PULSE_SERVER"); }

    // Sets the default sink's channels with pactl and waits until the mixer has them.
    void SetSink(CPulseMixer& mixer, unsigned left, unsigned right) {
        bool ok = false;
        server_.Pactl(
            {"set-sink-volume", "@DEFAULT_SINK@", QString::number(left), QString::number(right)},
            &ok);
        ASSERT_TRUE(ok);
        const ChannelVolumes wanted{left, right};
        // The sliders calculate from the channels the mixer holds, so a test may go on only when
        // the mixer has caught up with pactl.
        ASSERT_TRUE(WaitFor([&] { return mixer.ReadChannels() == wanted; }))
            << "the mixer did not follow pactl to " << left << "/" << right;
    }

    // Waits until pactl reads the channels back from the server.
    bool ServerReads(QList<unsigned> wanted) {
        // The last reading lives outside the condition so that a timeout can report what the
        // server really had.
        QList<unsigned> last;
        const bool reached = WaitFor([&] {
            last = server_.SinkVolumes();
            return last == wanted;
        });
        if (!reached)
            ADD_FAILURE() << "pactl reads " << last.size() << " channels, first "
                          << (last.isEmpty() ? 0 : last.first());
        return reached;
    }

    PrivateSoundServer server_;
};

TEST_F(PulseMixerTest, theSlidersExamplesReadBackFromTheServer) {
    CPulseMixer mixer;
    ASSERT_TRUE(mixer.IsAvailable());
    CMixerSliders sliders(&mixer);

    // Left 30000 and right 60000 show balance 5000 and volume 60000.
    SetSink(mixer, 30000, 60000);
    // The left has half the level of the right, so the balance is (1 - 30000 / 60000) * 10000 =
    // 5000, positive towards the right. The volume is that of the louder channel.
    EXPECT_EQ(sliders.SyncBalance(), 5000);
    EXPECT_EQ(sliders.SyncVolume(), 60000);

    // Volume 40000 keeps the ratio.
    sliders.SetMixerVolume(40000, 5000);
    EXPECT_TRUE(ServerReads({20000, 40000}));

    // Both silent: the balance slider gives the ratio.
    SetSink(mixer, 0, 0);
    // Two zeros have no ratio to keep. A balance of -5000 leaves the left at 40000 and halves the
    // right to 20000.
    sliders.SetMixerVolume(40000, -5000);
    EXPECT_TRUE(ServerReads({40000, 20000}));

    // Balance 10000 silences the left and keeps the right at the louder level.
    SetSink(mixer, 30000, 60000);
    sliders.SetMixerBalance(10000);
    EXPECT_TRUE(ServerReads({0, 60000}));

    // Home on the balance slider centres; on the volume slider it mutes.
    sliders.OnBalanceScroll(TB_TOP, -10000);
    EXPECT_TRUE(ServerReads({60000, 60000}));
    sliders.OnVolumeScroll(TB_TOP, 30000, 0);
    EXPECT_TRUE(ServerReads({0, 0}));
}

TEST_F(PulseMixerTest, aChangeMadeElsewhereArrivesAsASignal) {
    CPulseMixer mixer;
    ASSERT_TRUE(mixer.IsAvailable());
    // The spy must listen before pactl runs, or the signal could be missed. The two unequal
    // volumes would show swapped sides.
    QSignalSpy changed(&mixer, &IMixer::VolumeChanged);
    bool ok = false;
    server_.Pactl({"set-sink-volume", "@DEFAULT_SINK@", "12345", "23456"}, &ok);
    ASSERT_TRUE(ok);
    ASSERT_TRUE(WaitFor([&] { return changed.count() > 0; }));
    EXPECT_EQ(mixer.ReadChannels(), (ChannelVolumes{12345, 23456}));
    EXPECT_EQ(CMixerSliders(&mixer).SyncVolume(), 23456);
}

TEST_F(PulseMixerTest, aMonoOutputIsBothSides) {
    bool ok = false;
    // A null sink with one channel becomes the default before the mixer is created, so the mixer
    // meets a mono output from the start.
    server_.Pactl({"load-module", "module-null-sink", "sink_name=bmd_mono", "channels=1"}, &ok);
    ASSERT_TRUE(ok);
    server_.Pactl({"set-default-sink", "bmd_mono"}, &ok);
    ASSERT_TRUE(ok);
    server_.Pactl({"set-sink-volume", "bmd_mono", "30000"}, &ok);
    ASSERT_TRUE(ok);
    CPulseMixer mixer;
    ASSERT_TRUE(WaitFor([&] { return mixer.ReadChannels() == ChannelVolumes{30000, 30000}; }));
    EXPECT_EQ(CMixerSliders(&mixer).SyncBalance(), 0);
    // One channel reads as two equal sides, hence the balance of 0, and writing both sides at
    // 50000 leaves the server a single value.
    CMixerSliders(&mixer).SetMixerVolume(50000, 0);
    EXPECT_TRUE(ServerReads({50000}));
}

TEST_F(PulseMixerTest, theServerGoingAwayDisablesAndComingBackEnables) {
    CPulseMixer mixer;
    ASSERT_TRUE(mixer.IsAvailable());
    // The spy starts once the mixer is available, so it counts only the loss and the return.
    QSignalSpy availability(&mixer, &IMixer::AvailabilityChanged);

    server_.Stop();
    ASSERT_TRUE(WaitFor([&] { return !mixer.IsAvailable(); }));
    ASSERT_TRUE(WaitFor([&] { return availability.count() == 1; }));
    // takeFirst also empties the spy, so the count for the return starts again at 0.
    EXPECT_FALSE(availability.takeFirst().at(0).toBool());
    // Without a server a read gives no value, which is different from a volume of 0, and a write
    // reports failure.
    EXPECT_FALSE(mixer.ReadChannels());
    EXPECT_FALSE(mixer.WriteChannels({1000, 1000}));
    EXPECT_FALSE(CMixerSliders(&mixer).SyncVolume());

    ASSERT_TRUE(server_.Start());
    // The same mixer object must find the restarted server by itself; no new one is created.
    ASSERT_TRUE(WaitFor([&] { return mixer.IsAvailable(); }));
    ASSERT_TRUE(WaitFor([&] { return availability.count() > 0; }));
    ASSERT_EQ(availability.count(), 1);
    EXPECT_TRUE(availability.takeFirst().at(0).toBool());
    // Being available is not enough: the mixer must also follow volume changes of the new server.
    SetSink(mixer, 20000, 40000);
}

TEST(PulseMixerNoServer, noServerMeansNoMixer) {
    // The socket path does not exist, so the connection fails even on a machine with a running
    // sound server.
    qputenv("PULSE_SERVER", "unix:/nonexistent/bmd-no-sound-server");
    CPulseMixer mixer;
    EXPECT_FALSE(mixer.IsAvailable());
    EXPECT_FALSE(mixer.ReadChannels());
    EXPECT_FALSE(mixer.WriteChannels({1000, 1000}));
    CMixerSliders sliders(&mixer);
    EXPECT_FALSE(sliders.SyncVolume());
    sliders.SetMixerVolume(40000, 0);  // changes nothing, does not hang
    // This test has no fixture to clear the variable, so it does so itself, or later tests would
    // inherit the dead address.
    qunsetenv("PULSE_SERVER");
}

}  // namespace
