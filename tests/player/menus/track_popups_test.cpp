/*
 * Checks the pop-ups for audio streams, subtitles and angles, and the functions that turn a chosen
 * command back into a stream or an angle. Builders and decoders share one numbering: audio streams
 * count from 33824, 33856 means no subtitles with the subtitle streams following from 33857, and
 * angle 1 is 33920. The numbers are written out on both sides, so a shift in either one fails. The
 * last tests cover when a subtitle choice needs a refresh and where a pop-up opens.
 */
#include "player/menus/track_popups.h"
#include "player/menus/command_ids.h"

#include <gtest/gtest.h>
#include <QAction>

namespace {

QStringList Texts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* a : menu.actions()) texts.append(a->text());
    return texts;
}

// An action without a command would show up as 0.
QList<int> Commands(const QMenu& menu) {
    QList<int> ids;
    for (const QAction* a : menu.actions()) ids.append(a->data().toInt());
    return ids;
}

TEST(TrackPopups, theAudioPopupListsTheNamedStreamsWithTheCurrentOneChecked) {
    // Empty names get no entry. The command is 33824 plus the stream's index, so current stream 1
    // is 33825.
    const QStringList names{"English AC3 2ch", "Deutsch MPEG 2ch", "", "", "", "", "", ""};
    const auto menu = BuildAudioTrackPopup(names, 1);
    EXPECT_EQ(Texts(*menu), (QStringList{"English AC3 2ch", "Deutsch MPEG 2ch"}));
    EXPECT_EQ(Commands(*menu), (QList<int>{33824, 33825}));
    EXPECT_EQ(CheckedCommand(*menu), 33825);
}

TEST(TrackPopups, aStreamWithoutNameLeavesAGapButTheCurrentStreamStaysChecked) {
    const auto menu = BuildAudioTrackPopup({"", "Second", "Third"}, 2);
    // Numbers follow the stream's index, not the position in the menu: "Second" is the first entry
    // but still 33825.
    EXPECT_EQ(Commands(*menu), (QList<int>{33825, 33826}));
    EXPECT_EQ(CheckedCommand(*menu), 33826);
}

TEST(TrackPopups, theSubtitlePopupChecksNoSubtitlesWhenNoneIsShown) {
    const QStringList names{"English", "Francais"};
    // Stream n has the command 33857 + n, so a current stream of 1 gives 33858. Stream 63 stands
    // for none and checks 33856 even with shown set.
    struct Case {
        int current;
        bool shown;
        int checked;
    } cases[] = {
        {1, true, 33858},
        {0, true, 33857},
        {1, false, 33856},  // switched off, though a current stream exists
        {63, true, 33856},
    };
    for (const Case& c : cases) {
        const auto menu = BuildSubtitlePopup(names, c.current, c.shown);
        EXPECT_EQ(Texts(*menu), (QStringList{"No Subtitles", "English", "Francais"}));
        EXPECT_EQ(Commands(*menu), (QList<int>{33856, 33857, 33858}));
        EXPECT_EQ(CheckedCommand(*menu), c.checked) << c.current << " " << c.shown;
    }
}

TEST(TrackPopups, anglesArePoppedUpOnlyWhenThereIsAChoiceAndTheDiscAllowsIt) {
    EXPECT_EQ(BuildAnglePopup(1, 1, kUopAngleChange), nullptr);
    EXPECT_EQ(BuildAnglePopup(3, 1, 0), nullptr);
    // -1 has every bit set, so a bare test of the angle bit would let it through; it has to be
    // ruled out separately.
    EXPECT_EQ(BuildAnglePopup(3, 1, -1), nullptr);  // no valid operations known
    // Other bits beside the angle bit do no harm. Angles count from 1, so angle 2 is 33920 + 2 -
    // 1.
    const auto menu = BuildAnglePopup(3, 2, kUopAngleChange | 0x1);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Texts(*menu), (QStringList{"Angle 1", "Angle 2", "Angle 3"}));
    EXPECT_EQ(Commands(*menu), (QList<int>{33920, 33921, 33922}));
    EXPECT_EQ(CheckedCommand(*menu), 33921);
}

TEST(TrackPopups, commandsStandForTheirChoices) {
    // Both ends of each range and a neighbour outside are tried: audio takes eight commands for
    // streams 0 to 7, subtitles one for off and 32 for streams 0 to 31, angles nine for 1 to 9.
    EXPECT_EQ(AudioStreamOf(33824), 0);
    EXPECT_EQ(AudioStreamOf(33831), 7);
    EXPECT_EQ(AudioStreamOf(33832), std::nullopt);
    EXPECT_EQ(AudioStreamOf(33823), std::nullopt);
    EXPECT_EQ(SubtitleChoiceOf(33856), (SubtitleChoice{63, false}));
    EXPECT_EQ(SubtitleChoiceOf(33857), (SubtitleChoice{0, true}));
    EXPECT_EQ(SubtitleChoiceOf(33888), (SubtitleChoice{31, true}));
    EXPECT_EQ(SubtitleChoiceOf(33889), std::nullopt);
    EXPECT_EQ(AngleOf(33920), 1);
    EXPECT_EQ(AngleOf(33928), 9);
    EXPECT_EQ(AngleOf(33919), std::nullopt);
}

TEST(TrackPopups, thePanelRefreshesAtOnceWhenTheNavigatorWouldNotTell) {
    // The refresh is left out only where subtitles stay on and the stream changes. Going from 63
    // to 0 changes the number too, but also switches them on, so it needs one.
    struct Case {
        SubtitleChoice before, chosen;
        bool refresh;
    } cases[] = {
        {{1, true}, {2, true}, false},   // a new stream: the navigator announces it
        {{1, true}, {1, true}, true},    // the same stream: nothing announced
        {{1, true}, {63, false}, true},  // switched off
        {{1, false}, {1, true}, true},   // switched on again
        {{63, false}, {0, true}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SubtitleNeedsRefresh(c.before, c.chosen), c.refresh)
            << c.before.stream << "->" << c.chosen.stream;
}

TEST(TrackPopups, popupsOpenAtTheButtonsRightEdgeAndVerticalCentre) {
    QWidget panel;
    auto* button = new QWidget(&panel);
    button->setGeometry(10, 20, 30, 16);
    // In a 30 by 16 button the last column is 29 and the middle row is 15 / 2 = 7.
    EXPECT_EQ(TrackPopupPosition(*button), button->mapToGlobal(QPoint(29, 7)));
}

}  // namespace
