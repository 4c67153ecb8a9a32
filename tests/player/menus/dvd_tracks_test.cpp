/*
 * Runs the DVD track menus against a disc held in memory. The popup functions read counts, names
 * and the current choice through IDvdTracks and build a menu with that choice checked. The Select
 * functions go the other way and turn a command id back into a call on the disc. The last test
 * joins both halves with a popup on screen.
 */
#include "player/menus/dvd_tracks.h"
#include "player/menus/command_ids.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>

namespace {

// A disc's streams in memory; the DVD state cache answers the same questions on a disc.
class DiscTracks : public IDvdTracks {
public:
    // False makes the Get functions fail, as with a disc that cannot be asked. The Set functions
    // do not look at it.
    bool answers = true;
    int audioCount = 2, audio = 0;
    // More entries than audioCount on purpose: the popup has to go by the count, so it shows two
    // actions and not eight.
    QStringList audioNames{"English", "Deutsch", "", "", "", "", "", ""};
    int subCount = 2, sub = 0;
    bool subShown = true;
    QStringList subNames{"English", "Francais"};
    // Angles are counted from 1, whereas audio and subtitle streams are counted from 0.
    int angleCount = 1, angle = 1;
    // The Set calls in order, as text: stream 63 switched off is recorded as "subtitle 63 0".
    QList<QString> calls;

    // The outputs are filled in even when the answer is false, so a caller has to go by the
    // returned value and not by the numbers.
    bool GetAudio(int* count, int* current) override {
        *count = audioCount;
        *current = audio;
        return answers;
    }
    std::optional<QStringList> GetAudioNames() override {
        if (!answers)
            return std::nullopt;
        return audioNames;
    }
    bool GetSubpicture(int* count, int* current, bool* shown) override {
        *count = subCount;
        *current = sub;
        *shown = subShown;
        return answers;
    }
    std::optional<QStringList> GetSubtitleNames() override {
        if (!answers)
            return std::nullopt;
        return subNames;
    }
    bool GetAngle(int* count, int* current) override {
        *count = angleCount;
        *current = angle;
        return answers;
    }
    // The choice is stored as well as recorded, so whatever reads the disc afterwards sees the new
    // stream.
    bool SetAudio(int stream) override {
        calls.append(QString("audio %1").arg(stream));
        audio = stream;
        return true;
    }
    bool SetSubtitle(int stream, bool shown) override {
        calls.append(QString("subtitle %1 %2").arg(stream).arg(shown));
        sub = stream;
        subShown = shown;
        return true;
    }
    bool SetAngle(int value) override {
        calls.append(QString("angle %1").arg(value));
        angle = value;
        return true;
    }
};

TEST(DvdTracks, popupsShowTheDiscsStreamsWithTheCurrentOneChecked) {
    DiscTracks disc;
    disc.audio = 1;
    const auto audio = AudioTrackPopupFor(disc);
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->actions().size(), 2);
    // Stream 1 has command 33825, one above 33824 for stream 0.
    EXPECT_EQ(CheckedCommand(*audio), 33825);

    // The current stream is still 0, but as it is hidden, the mark belongs on the No Subtitles
    // entry that stands before the streams.
    disc.subShown = false;
    const auto subtitles = SubtitlePopupFor(disc);
    ASSERT_NE(subtitles, nullptr);
    EXPECT_EQ(subtitles->actions().at(0)->text(), "No Subtitles");
    EXPECT_EQ(CheckedCommand(*subtitles), cmd::kNoSubtitles);
}

TEST(DvdTracks, aDiscThatCannotTellGivesNoPopup) {
    DiscTracks disc;
    disc.answers = false;
    EXPECT_EQ(AudioTrackPopupFor(disc), nullptr);
    EXPECT_EQ(SubtitlePopupFor(disc), nullptr);
    EXPECT_EQ(AnglePopupFor(disc, kUopAngleChange), nullptr);
}

// A menu needs at least two angles and the kUopAngleChange bit. A set bit permits here, so passing
// 0 forbids the change. With three angles, the third is current and its command is 33922.
TEST(DvdTracks, anglesNeedAChoiceAndTheDiscsPermission) {
    DiscTracks disc;
    EXPECT_EQ(AnglePopupFor(disc, kUopAngleChange), nullptr);  // one angle
    disc.angleCount = 3;
    disc.angle = 3;
    EXPECT_EQ(AnglePopupFor(disc, 0), nullptr);  // forbidden
    const auto angles = AnglePopupFor(disc, kUopAngleChange);
    ASSERT_NE(angles, nullptr);
    EXPECT_EQ(CheckedCommand(*angles), 33922);
}

TEST(DvdTracks, choicesGoToTheDisc) {
    DiscTracks disc;
    EXPECT_TRUE(SelectAudioTrack(disc, 33825));
    EXPECT_TRUE(SelectAngle(disc, 33921));
    // An id outside a function's own range is refused before the disc is touched, which is why
    // calls holds just the two accepted choices below.
    EXPECT_FALSE(SelectAudioTrack(disc, cmd::kAbout));
    EXPECT_FALSE(SelectAngle(disc, 33824));
    EXPECT_EQ(disc.calls, (QList<QString>{"audio 1", "angle 2"}));
}

// The refresh value is filled when the panel has to be told directly, and stays empty when the
// stream changes while shown. Command 33858 is stream 1, so from stream 0 it needs no refresh, but
// chosen again while stream 1 is already shown it does.
TEST(DvdTracks, aSubtitleChoiceTheNavigatorWouldNotAnnounceRefreshesThePanel) {
    DiscTracks disc;
    disc.sub = 0;
    disc.subShown = true;
    // Another stream: the navigator announces it.
    SubtitleSelection s = SelectSubtitle(disc, 33858);
    EXPECT_TRUE(s.applied);
    EXPECT_FALSE(s.refresh);
    // Switched off: stream 63, not shown, refreshed at once.
    s = SelectSubtitle(disc, cmd::kNoSubtitles);
    ASSERT_TRUE(s.refresh);
    EXPECT_EQ(*s.refresh, (SubtitleChoice{63, false}));
    // The same stream again.
    disc.sub = 1;
    // Switching off left the disc at stream 63 and hidden, so both fields are set back to make the
    // next choice a true repeat.
    disc.subShown = true;
    s = SelectSubtitle(disc, 33858);
    ASSERT_TRUE(s.refresh);
    EXPECT_EQ(*s.refresh, (SubtitleChoice{1, true}));
    EXPECT_EQ(disc.calls, (QList<QString>{"subtitle 1 1", "subtitle 63 0", "subtitle 1 1"}));
    EXPECT_FALSE(SelectSubtitle(disc, 33824).applied);
}

TEST(DvdTracks, aPoppedUpChoiceComesBackAndThePopupGoes) {
    DiscTracks disc;
    QWidget panel;
    panel.resize(100, 40);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QList<int> chosen;
    TrackPopup(AudioTrackPopupFor(disc, &panel), panel.mapToGlobal(QPoint(10, 10)),
               [&](int command) { chosen.append(command); });
    QPointer<QMenu> menu;
    // The popup is found through the application because TrackPopup does not hand it back. The
    // wait runs the event loop until the menu is on screen.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu != nullptr;
    }));
    menu->actions().at(1)->trigger();
    // Triggering an action from code does not close the menu, so it is closed by hand.
    menu->close();
    EXPECT_EQ(chosen, QList<int>{33825});
    // The QPointer turns null when the menu is deleted. That may happen only after control returns
    // to the event loop, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu.isNull(); }));
    TrackPopup(nullptr, {}, {});  // nothing to show: nothing happens
}

}  // namespace
