#include "player/menus/context_help.h"

#include <gtest/gtest.h>
#include <set>

namespace {

TEST(ContextHelp, eachControlHasTheTopicOfItsPage) {
    struct Case {
        int controlId;
        std::uint32_t helpId;
    } cases[] = {
        {1144, 0x80660478},  // audio track text, panel page 102
        {1023, 0x806603FF},  // Volume button
        {1054, 0x8066041E},  // Menu button
        {1016, 0x80CF03F8},  // Play, page 207
        {1017, 0x80CF03F9},
        {2101, 0x806D0835},  // page 109
        {1106, 0x806D0452},
        {1151, 0},  // the Capture button has no topic
        {0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(HelpContextOf(c.controlId), c.helpId) << c.controlId;
}

TEST(ContextHelp, theTableHasFortyDistinctControls) {
    std::set<int> ids;
    for (const HelpPair& pair : ContextHelpTable()) {
        EXPECT_NE(pair.helpId, 0u);
        ids.insert(pair.controlId);
    }
    EXPECT_EQ(ContextHelpTable().size(), 40u);
    EXPECT_EQ(ids.size(), 40u);
}

}  // namespace
