// Damaged and foreign discs through OpenVideoCd: each is refused with message 682 and
// EV_FAILED, and nothing of it is left running.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "playback/control_unit/control_unit.h"
#include "tests/playback/control_unit/cu_test_support.h"
#include "tests/playback/vcd/vcd_test_support.h"
#include "tests/support/test_environment.h"

using namespace cu_test;

namespace {

using vcd_test::BadDisc;

class VideoCdBadInput : public ::testing::TestWithParam<BadDisc> {
protected:
    void SetUp() override { test_env::ClearSettings(); }
    ControlUnitRig rig;
    QTemporaryDir dir;
};

TEST_P(VideoCdBadInput, isRefusedWithItsMessageAndNothingLeftRunning) {
    const QString image = GetParam().make(dir.path());
    ASSERT_FALSE(image.isEmpty());
    rig.Unit().OpenVideoCd(image);
    PumpUntil([&] { return !rig.events.empty(); }, 5000);
    EXPECT_EQ(rig.boxes.Ids(), std::vector<int>{682});
    EXPECT_EQ(rig.Codes(), std::vector<uint32_t>{EV_FAILED});
    EXPECT_EQ(rig.Unit().Graph(), nullptr);
    EXPECT_EQ(rig.Unit().VideoCdInfo(), nullptr);
    EXPECT_FALSE(rig.Unit().HasEventThread());
    // Transport commands on nothing do nothing.
    rig.Unit().Next();
    rig.Unit().FastForward();
}

INSTANTIATE_TEST_SUITE_P(Discs, VideoCdBadInput, ::testing::ValuesIn(vcd_test::BadDiscs()),
                         [](const ::testing::TestParamInfo<BadDisc>& info) {
                             return std::string(info.param.name);
                         });

TEST(VideoCdDamagedCopies, areMadeFromSoundImagesThatOpen) {
    // The damage above is made in sound copies: an untouched copy opens.
    QTemporaryDir dir;
    ControlUnitRig rig;
    rig.Unit().OpenVideoCd(vcd_test::CopyImage(dir.path(), "pbc.cue", "copy"));
    EXPECT_TRUE(rig.WaitForEvent(EV_VCD_OPENED, 0, 5000));
    EXPECT_TRUE(rig.boxes.shown.empty());
}

}  // namespace
