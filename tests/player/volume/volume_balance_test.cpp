/*
 * Checks the arithmetic between a pair of channel volumes and the positions of the volume and
 * balance sliders, first on free functions fed from tables, then through CMixerSliders. The
 * sliders read and write through the IMixer they are given, so a scroll is judged by the volumes
 * left in an in-memory mixer. The choice of a volume program is tested with a lookup in a map, and
 * its failure text with made-up program names.
 */
#include "player/volume/volume_balance.h"
#include "jacket/controls/trackbar.h"
#include "player/volume/mixer_sliders.h"
#include "player/volume/volume_program.h"

#include <gtest/gtest.h>
#include <QMap>

namespace {

using volume::BalancePosition;
using volume::ChannelsForBalance;
using volume::ChannelsForVolume;

// A mixer in memory: what the sliders write is what they read next.
class MemoryMixer : public IMixer {
public:
    bool available = true;
    ChannelVolumes channels;
    int writes = 0;

    bool IsAvailable() const override { return available; }
    // No mixer reads as nullopt, which differs from a silent mixer that reads as 0/0.
    std::optional<ChannelVolumes> ReadChannels() const override {
        if (!available)
            return std::nullopt;
        return channels;
    }
    bool WriteChannels(const ChannelVolumes& volumes) override {
        if (!available)
            return false;
        channels = volumes;
        ++writes;
        return true;
    }
};

// The position comes from the quieter side divided by the louder one. For 30000/60000 that is (1 -
// 0.5) x 10000 + 0.5 = 5000.5, cut to 5000. The 0.5 is added on the left side too, so each left
// position here is one nearer the centre than its mirror image.
TEST(VolumeBalance, balancePositionFollowsTheRatioOfTheSides) {
    struct Case {
        ChannelVolumes channels;
        std::optional<int> position;
    } cases[] = {
        {{30000, 60000}, 5000},   // towards the right
        {{60000, 30000}, -4999},  // towards the left: -4999.5, truncated towards zero
        {{0, 65535}, 10000},     {{65535, 0}, -9999},     // -9999.5 likewise
        {{40000, 40000}, 0},     {{0, 0}, std::nullopt},  // silent: the slider keeps its place
        {{20000, 30000}, 3333},                           // (1 - 2/3) x 10000 + 0.5 = 3333.8
        {{30000, 20000}, -3332},  // (2/3 - 1) x 10000 + 0.5 = -3332.8, towards zero
    };
    for (const Case& c : cases)
        EXPECT_EQ(BalancePosition(c.channels), c.position)
            << c.channels.left << "/" << c.channels.right;
}

// The slider's value goes to the louder side and the other side is scaled by the present ratio:
// 30000/60000 at 40000 gives 20000/40000. Silence has no ratio, so only then does the balance
// count: -5000 takes half off the right side.
TEST(VolumeBalance, aVolumeChangeKeepsTheRatioOrTakesItFromTheBalanceSlider) {
    struct Case {
        ChannelVolumes present;
        int value;
        int balance;
        ChannelVolumes written;
    } cases[] = {
        {{30000, 60000}, 40000, 0, {20000, 40000}},
        {{60000, 30000}, 40000, 0, {40000, 20000}},
        {{0, 0}, 40000, -5000, {40000, 20000}},
        {{0, 0}, 40000, 5000, {20000, 40000}},
        {{0, 0}, 40000, 0, {40000, 40000}},
        {{50000, 50000}, 100, 9000, {100, 100}},  // equal sides stay equal
        {{30000, 60000}, 0, 0, {0, 0}},           // Home mutes
        {{1, 3}, 10, 0, {3, 10}},                 // 10 x 1/3 + 0.5 truncated
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChannelsForVolume(c.present, c.value, c.balance), c.written)
            << c.present.left << "/" << c.present.right << " to " << c.value;
}

// The louder of the two volumes becomes the level of the side the slider points to, whichever side
// held it before. With 40000/20000 at 2500 the right gets 40000 and the left 40000 x (1 - 0.25) =
// 30000. Silence stays silence, as there is no level to share out.
TEST(VolumeBalance, aBalanceChangeKeepsTheLouderSide) {
    struct Case {
        ChannelVolumes present;
        int position;
        ChannelVolumes written;
    } cases[] = {
        {{30000, 60000}, 10000, {0, 60000}},  // the left is silenced
        {{30000, 60000}, -10000, {60000, 0}},
        {{30000, 60000}, 0, {60000, 60000}},
        {{40000, 20000}, 2500, {30000, 40000}},
        {{40000, 20000}, -2500, {40000, 30000}},
        {{0, 0}, 5000, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChannelsForBalance(c.present, c.position), c.written) << c.position;
}

TEST(MixerSliders, scrollCodesWriteAsTheSlidersTableSays) {
    MemoryMixer mixer;
    CMixerSliders sliders(&mixer);
    // The right side is the louder one here, so a volume of 40000 gives 20000/40000 and a balance
    // of 10000 silences the left. The Home and End rows of the table ignore the slider's position
    // where they set a fixed result.
    const ChannelVolumes unchanged{30000, 60000};
    struct Case {
        int code;
        ChannelVolumes afterVolume;   // volume slider at 40000
        ChannelVolumes afterBalance;  // balance slider at 10000
    } cases[] = {
        {TB_LINEUP, {20000, 40000}, {0, 60000}},
        {TB_LINEDOWN, {20000, 40000}, {0, 60000}},
        {TB_PAGEUP, {20000, 40000}, {0, 60000}},
        {TB_PAGEDOWN, {20000, 40000}, {0, 60000}},
        {TB_THUMBPOSITION, {20000, 40000}, unchanged},
        {TB_THUMBTRACK, {20000, 40000}, {0, 60000}},
        {TB_TOP, {0, 0}, {60000, 60000}},  // Home: the volume mutes, the balance centres
        {TB_BOTTOM, {20000, 40000}, {60000, 60000}},
        {TB_ENDTRACK, unchanged, unchanged},
    };
    for (const Case& c : cases) {
        mixer.channels = unchanged;
        sliders.OnVolumeScroll(c.code, 40000, 0);
        EXPECT_EQ(mixer.channels, c.afterVolume) << "volume, code " << c.code;
        // Both sliders work on the same mixer, so the pair is put back before the balance scroll;
        // otherwise it would start from what the volume scroll wrote.
        mixer.channels = unchanged;
        sliders.OnBalanceScroll(c.code, 10000);
        EXPECT_EQ(mixer.channels, c.afterBalance) << "balance, code " << c.code;
    }
}

TEST(MixerSliders, withoutAMixerTheVolumeSliderIsDisabledAndMovesWriteNothing) {
    MemoryMixer mixer;
    mixer.available = false;
    CMixerSliders sliders(&mixer);
    EXPECT_FALSE(sliders.SyncVolume());
    EXPECT_FALSE(sliders.SyncBalance());
    sliders.SetMixerVolume(40000, 0);
    sliders.SetMixerBalance(5000);
    EXPECT_EQ(mixer.writes, 0);

    CMixerSliders none(nullptr);
    EXPECT_FALSE(none.SyncVolume());
    none.SetMixerVolume(40000, 0);  // no crash
}

TEST(MixerSliders, theVolumeSliderShowsTheLouderSide) {
    MemoryMixer mixer;
    mixer.channels = {30000, 60000};
    CMixerSliders sliders(&mixer);
    // Both positions come from the same pair: 60000 is the larger side, and 30000/60000 puts the
    // balance halfway to the right.
    EXPECT_EQ(sliders.SyncVolume(), 60000);
    EXPECT_EQ(sliders.SyncBalance(), 5000);
}

TEST(VolumeProgram, theFirstKnownProgramFoundIsChosen) {
    const QMap<QString, QString> installed{{"kmix", "/usr/bin/kmix"},
                                           {"pwvucontrol", "/opt/bin/pwvucontrol"}};
    // QMap::value gives an empty string for a name it lacks, which is how the lookup says "not
    // found".
    const auto find = [&](const QString& name) { return installed.value(name); };
    // The order of the name list decides, not that of the map: kmix sorts first in the map and
    // still loses to pwvucontrol.
    EXPECT_EQ(FindVolumeProgram(KnownVolumePrograms(), find), "/opt/bin/pwvucontrol");
    EXPECT_EQ(FindVolumeProgram({"pavucontrol", "kmix"}, find), "/usr/bin/kmix");
    EXPECT_EQ(FindVolumeProgram({"pavucontrol"}, find), "");
    EXPECT_EQ(KnownVolumePrograms().first(), "pavucontrol");
}

TEST(VolumeProgram, noProgramFoundNamesWhatWasTried) {
    QString failure;
    EXPECT_FALSE(LaunchVolumeControl(&failure, {"bmd-no-such-mixer", "bmd-nor-this-one"}));
    EXPECT_TRUE(failure.contains("bmd-no-such-mixer, bmd-nor-this-one")) << failure.toStdString();
    // A remaining %1 would mean that the list of names was never put into the message.
    EXPECT_FALSE(failure.contains("%1"));
}

}  // namespace
