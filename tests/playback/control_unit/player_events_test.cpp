/*
 * Checks the table of player events against fixed numbers: how codes are delivered, which name and
 * payload they have, and what a lookup gives for a code without a row. The delivery test walks the
 * whole table, while the parameterized cases look up single codes by both name and row.
 */
#include "playback/control_unit/player_events.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(EventCodes, onlyFailureCompletionStatusTextAndParentalMismatchArePosted) {
    std::set<uint32_t> posted, held;
    for (const auto& info : kPlayerEvents) {
        if (info.delivery == PlayerEventDelivery::Posted)
            posted.insert(info.code);
        if (info.delivery == PlayerEventDelivery::DelayedPost)
            held.insert(info.code);
    }
    // The sets are compared whole, so a table row newly marked as posted or held fails here until
    // its number is added.
    EXPECT_EQ(posted, (std::set<uint32_t>{0, 6, 35, 41}));
    EXPECT_EQ(held, (std::set<uint32_t>{44, 45}));
    EXPECT_EQ(DeliveryOfPlayerEvent(EV_FILE_OPENED), PlayerEventDelivery::Sent);
    EXPECT_EQ(DeliveryOfPlayerEvent(999), PlayerEventDelivery::Sent);
}

struct NameCase {
    uint32_t code;
    const char* name;
    PlayerEventPayload payload;
};

class EventCodeNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(EventCodeNames, nameAndPayloadFollowTheCode) {
    const NameCase& c = GetParam();
    EXPECT_EQ(PlayerEventName(c.code), c.name);
    const PlayerEventInfo* info = FindPlayerEvent(c.code);
    // Stops the case here when there is no row, since the next line reads through the pointer.
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->payload, c.payload);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, EventCodeNames,
    ::testing::Values(NameCase{0, "EV_FAILED", PlayerEventPayload::Number},
                      NameCase{6, "EV_COMPLETE", PlayerEventPayload::None},
                      NameCase{13, "EV_FILE_OPENED", PlayerEventPayload::VideoSize},
                      NameCase{27, "EV_VIDEO_RECT", PlayerEventPayload::Rect},
                      NameCase{35, "EV_STATUS_TEXT", PlayerEventPayload::Text},
                      NameCase{52, "EV_DVD_TIME", PlayerEventPayload::Number},
                      NameCase{60, "EV_VCD_OPENED", PlayerEventPayload::VideoSize}));

TEST(EventCodes, unknownCodesHaveNoRow) {
    // Codes 1 and 56 lie between codes that do have rows (0 and 6, 52 and 60), so being within the
    // range is not enough to be known.
    EXPECT_EQ(FindPlayerEvent(1), nullptr);
    EXPECT_EQ(FindPlayerEvent(56), nullptr);
    EXPECT_EQ(PlayerEventName(56), "EV_UNKNOWN");
}

}  // namespace
