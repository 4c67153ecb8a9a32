/*
 * Checks the table of event codes: how each code is delivered, what it is called and what its
 * parameter carries. One test walks the whole table, the others look up single codes, including
 * some that have no row.
 */
#include "playback/control_unit/event_codes.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(EventCodes, onlyFailureCompletionStatusTextAndParentalMismatchArePosted) {
    std::set<uint32_t> posted, held;
    for (const auto& info : kEventCodes) {
        if (info.delivery == EventDelivery::Posted)
            posted.insert(info.code);
        if (info.delivery == EventDelivery::DelayedPost)
            held.insert(info.code);
    }
    // Whole sets are compared, so a code that newly becomes posted fails here just like one that
    // stops being posted.
    EXPECT_EQ(posted, (std::set<uint32_t>{0, 6, 35, 41}));
    EXPECT_EQ(held, (std::set<uint32_t>{44, 45}));
    EXPECT_EQ(DeliveryOf(EV_FILE_OPENED), EventDelivery::Sent);
    // A code without a row falls back to being sent.
    EXPECT_EQ(DeliveryOf(999), EventDelivery::Sent);
}

struct NameCase {
    uint32_t code;
    const char* name;
    EventPayload payload;
};

class EventCodeNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(EventCodeNames, nameAndPayloadFollowTheCode) {
    const NameCase& c = GetParam();
    EXPECT_EQ(EventCodeName(c.code), c.name);
    const EventCodeInfo* info = FindEventCode(c.code);
    // Stops the test before a missing row is dereferenced.
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->payload, c.payload);
}

INSTANTIATE_TEST_SUITE_P(Codes, EventCodeNames,
                         ::testing::Values(NameCase{0, "EV_FAILED", EventPayload::Number},
                                           NameCase{6, "EV_COMPLETE", EventPayload::None},
                                           NameCase{13, "EV_FILE_OPENED", EventPayload::VideoSize},
                                           NameCase{27, "EV_VIDEO_RECT", EventPayload::Rect},
                                           NameCase{35, "EV_STATUS_TEXT", EventPayload::Text},
                                           NameCase{52, "EV_DVD_TIME", EventPayload::Number},
                                           NameCase{60, "EV_VCD_OPENED", EventPayload::VideoSize}));

TEST(EventCodes, unknownCodesHaveNoRow) {
    EXPECT_EQ(FindEventCode(1), nullptr);
    // A gap inside the range, between the known codes 52 and 60: the lookup gives null, while the
    // name function still returns a usable text.
    EXPECT_EQ(FindEventCode(56), nullptr);
    EXPECT_EQ(EventCodeName(56), "EV_UNKNOWN");
}

}  // namespace
