// Continuing a DVD title where it was left, through the real panel, on authored volumes
// whose pictures carry their frame number (25 a second).

#include <gtest/gtest.h>

#include <QSet>
#include <algorithm>
#include <string>

#include "app/resume/resume_store.h"
#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "playback/control_unit/control_unit.h"
#include "player/command_ids.h"
#include "settings_ui/dialogs/warning_dlg.h"
#include "tests/player/player_test_support.h"

using namespace player_test;

namespace {

QString Volume(const char* name) {
    return QStringLiteral(BMD_INTERLACED_FIXTURES_DIR "/") + QString::fromLatin1(name) +
           QStringLiteral("/DISC/VIDEO_TS");
}

// Builds a new store on each call, so the tests see what has been stored by then. Points whose key
// does not begin with "dvd:" belong to other media and are left out of the counts.
std::vector<ResumePoint> DvdPoints() {
    std::vector<ResumePoint> points;
    for (const ResumePoint& p : CResumeStore().All())
        if (p.key.startsWith(QStringLiteral("dvd:")))
            points.push_back(p);
    return points;
}

// A QSet has no order, so the numbers are sorted for the failure message: 30 and 5 give "frames
// seen: 5 30".
std::string DescribeFrames(const QSet<int>& frames) {
    QList<int> sorted(frames.begin(), frames.end());
    std::sort(sorted.begin(), sorted.end());
    std::string text = "frames seen:";
    for (int f : sorted) text += " " + std::to_string(f);
    return text;
}

class PlayerDvdResume : public ::testing::Test {
protected:
    void SetUp() override { FreshSettings(); }

    // Opens the volume (it plays at once), lets its title reach `frame` and closes it.
    void LeaveAtFrame(Panel& panel, const QString& volume, int frame) {
        // An ASSERT that fails here leaves only this helper and the test itself goes on, so the
        // tests check the stored points afterwards.
        ASSERT_TRUE(panel.Dialog().OpenMedia(volume));
        CBmdControlUnit& unit = *panel.Unit();
        ASSERT_TRUE(PumpUntil([&] { return RendererFrame(unit) >= frame; }))
            << "frame shown " << RendererFrame(unit);
        // Closing the medium is the step that stores the resume point, so it must come while the
        // title still stands at the wanted frame.
        panel.Dialog().DispatchCommand(ID_CLOSE);
    }

    // Opens the volume and watches the frames shown until one of at least `until`;
    // returns every frame number seen on the way.
    QSet<int> FramesUntil(Panel& panel, const QString& volume, int until) {
        // Stays empty if the volume does not open, and then AnyIn is false for every range.
        QSet<int> seen;
        if (!panel.Dialog().OpenMedia(volume))
            return seen;
        CBmdControlUnit& unit = *panel.Unit();
        // The result of the wait is not passed on: after a timeout the set holds what was seen so
        // far. Frames are sampled and some are missed between two looks, so the tests ask for
        // ranges and not for single numbers.
        PumpUntil([&] {
            const int frame = RendererFrame(unit);
            if (frame >= 0)
                seen.insert(frame);
            return frame >= until;
        });
        return seen;
    }
    // Both ends of the range count.
    static bool AnyIn(const QSet<int>& frames, int from, int to) {
        for (int f : frames)
            if (f >= from && f <= to)
                return true;
        return false;
    }
};

}  // namespace

TEST_F(PlayerDvdResume, continueResumesTheTitleAtTheTimeItWasLeft) {
    Panel panel;
    // Frame 125 at 25 a second is 5 s, which lies in chapter 3, between 4 and 6 s. The limits for
    // the stored time are wider, because it need not match the frame on the screen and the title
    // plays on until it is closed.
    LeaveAtFrame(panel, Volume("dvd"), 125);  // 5 s
    const std::vector<ResumePoint> points = DvdPoints();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].title, 1);
    EXPECT_EQ(points[0].chapter, 3);  // chapters at 0, 2, 4 and 6 s
    EXPECT_GE(points[0].positionMs, 4000);
    EXPECT_LE(points[0].positionMs, 6500);

    int asked = 0;
    // The function stands in for the question the user would see, where true means continue. It
    // must be set before the volume is opened again.
    panel.Dialog().SetResumeQuestionAnswer([&](CWarningDlg&) {
        ++asked;
        return true;
    });
    // The title goes on from where it was left: what lies between its start and there
    // is never shown.
    const QSet<int> seen = FramesUntil(panel, Volume("dvd"), 90);
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(AnyIn(seen, 90, 200)) << DescribeFrames(seen);
    EXPECT_FALSE(AnyIn(seen, 25, 80)) << DescribeFrames(seen);
}

TEST_F(PlayerDvdResume, startOverPlaysTheDiscFromItsStart) {
    Panel panel;
    LeaveAtFrame(panel, Volume("dvd"), 125);
    panel.Dialog().SetResumeQuestionAnswer([](CWarningDlg&) { return false; });
    const QSet<int> seen = FramesUntil(panel, Volume("dvd"), 60);
    // Two ranges are asked for: the first second proves the start itself, the second that the
    // title went on from there.
    EXPECT_TRUE(AnyIn(seen, 0, 24)) << DescribeFrames(seen);
    EXPECT_TRUE(AnyIn(seen, 25, 59)) << DescribeFrames(seen);
}

TEST_F(PlayerDvdResume, aTitleThatProhibitsTimeSearchStartsAsUsual) {
    Panel panel;
    // A volume that forbids time search still gets its resume point, and the question is still
    // asked. Only the jump does not happen, so frames 25 to 59 are seen although the answer was to
    // continue.
    LeaveAtFrame(panel, Volume("dvd-noseek"), 125);
    ASSERT_EQ(DvdPoints().size(), 1u);
    int asked = 0;
    panel.Dialog().SetResumeQuestionAnswer([&](CWarningDlg&) {
        ++asked;
        return true;
    });
    const QSet<int> seen = FramesUntil(panel, Volume("dvd-noseek"), 60);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(AnyIn(seen, 25, 59)) << DescribeFrames(seen);
}

TEST_F(PlayerDvdResume, theEndOfTheTitleForgetsItAndAnotherDiscIsNotAsked) {
    Panel panel;
    LeaveAtFrame(panel, Volume("dvd"), 125);
    ASSERT_EQ(DvdPoints().size(), 1u);
    int asked = 0;
    panel.Dialog().SetResumeQuestionAnswer([&](CWarningDlg&) {
        ++asked;
        return true;
    });
    // Another disc (the same pictures, another information file) has nothing to offer.
    LeaveAtFrame(panel, Volume("dvd-noseek"), 10);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(DvdPoints().size(), 1u) << "left in its first second: nothing to keep";

    ASSERT_TRUE(panel.Dialog().OpenMedia(Volume("dvd")));
    EXPECT_TRUE(PumpUntil([&] { return asked == 1; }));
    CBmdControlUnit& unit = *panel.Unit();
    // The title ends and the disc stops.
    ASSERT_TRUE(PumpUntil([&] { return RendererFrame(unit) >= 150; }))
        << "frame shown " << RendererFrame(unit);
    ASSERT_TRUE(PumpUntil([&] { return unit.GetDvdDomain() == DVD_DOMAIN_STOP; }));
    EXPECT_TRUE(PumpUntil([&] { return DvdPoints().empty(); }))
        << "left at " << DvdPoints()[0].positionMs << " ms";
    panel.Dialog().DispatchCommand(ID_CLOSE);
    ASSERT_TRUE(panel.Dialog().OpenMedia(Volume("dvd")));
    // Gives a question the time to appear. The count must stay at 1, because the finished title
    // has left no point to continue from.
    PumpUntil([&] { return RendererFrame(*panel.Unit()) >= 5; });
    EXPECT_EQ(asked, 1);
}

TEST_F(PlayerDvdResume, quittingWhileATitlePlaysRemembersWhereItStood) {
    {
        // The panel lives in a block of its own, so the points are read only after it has been
        // destroyed.
        Panel panel;
        ASSERT_TRUE(panel.Dialog().OpenMedia(Volume("dvd")));
        CBmdControlUnit& unit = *panel.Unit();
        ASSERT_TRUE(PumpUntil([&] { return RendererFrame(unit) >= 125; }))
            << "frame shown " << RendererFrame(unit);
        // Ends the dialog without the close command, so the point has to be stored on the way out
        // of the player.
        panel.Dialog().done(QDialog::Accepted);  // the player quits
    }
    const std::vector<ResumePoint> points = DvdPoints();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].title, 1);
    EXPECT_GE(points[0].positionMs, 4000);
}
