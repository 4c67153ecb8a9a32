/*
 * Checks how the play list index moves forward and back, including from positions outside the
 * list.
 */
#include "playback/play_list.h"
#include "app/settings/settings_store.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

namespace {

CPlayList ThreeEntries() {
    CPlayList list;
    list.AddToPlayList("a");
    list.AddToPlayList("b");
    // Adding returns the new entry's index, so the third one gives 2.
    EXPECT_EQ(list.AddToPlayList("c"), 2);
    return list;
}

TEST(PlayList, stepsForwardAndWrapsOnlyWithAutoRepeat) {
    // Removes a stored bAutoRepeat, so the first half runs without repeat.
    test_env::ClearSettings();
    CPlayList list = ThreeEntries();
    EXPECT_EQ(list.GetPlayListIndex(), -1);
    EXPECT_EQ(list.GetCurrentPlayListItem(), QString());
    list.SetPlayListIndex(2);
    EXPECT_EQ(list.GetNextPlayListItem(), QString());
    // Stepping past the last entry yields an empty string but still moves the index from 2 to 3.
    EXPECT_EQ(list.GetPlayListIndex(), 3);

    WriteSettingInt("bAutoRepeat", 1);
    list.SetPlayListIndex(2);
    EXPECT_EQ(list.GetNextPlayListItem(), QStringLiteral("a"));
    list.SetPlayListIndex(-5);
    EXPECT_EQ(list.GetNextPlayListItem(), QStringLiteral("a"));
}

TEST(PlayList, stepsBackWrappingToTheLastEntry) {
    CPlayList list = ThreeEntries();
    // From the reset position, stepping back lands on the last entry.
    list.ResetPlayListIndex();
    EXPECT_EQ(list.GetPreviousPlayListItem(), QStringLiteral("c"));
    list.SetPlayListIndex(9);
    EXPECT_EQ(list.GetPreviousPlayListItem(), QStringLiteral("a"));
    list.ClearPlayList();
    EXPECT_EQ(list.GetPlayListIndex(), -1);
    EXPECT_EQ(list.GetPreviousPlayListItem(), QString());
}

}  // namespace
