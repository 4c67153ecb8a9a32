// The navigator on volumes with menus in both TV systems: titles whose post commands
// return to a menu, register jumps in pre-commands, title-set menus left and entered
// again, timed and endless stills, auto-action buttons, two subtitle streams over the
// same span. The titles carry their frame numbers, so tests see which pictures were
// shown.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "playback/dvd/dvd_time.h"
#include "tests/playback/dvd/dvd_harness.h"

namespace {

using namespace std::chrono_literals;
using dvdtest::CDvdHarness;
using dvdtest::Event;
using Clock = std::chrono::steady_clock;

// Polls a condition until it holds or the time is up.
template <typename F>
bool Eventually(F condition, std::chrono::milliseconds timeout = 20s) {
    // A steady clock keeps the deadline right even if the system time is changed meanwhile.
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(10ms);
    }
    // One last look after the deadline: a condition that came true during the final sleep still
    // counts, and even a zero timeout checks once.
    return condition();
}

// GoogleTest makes a new fixture for each test, so dvd_ starts unopened every time. Tests that
// need several discs in a row, or that choose the moment of destruction, make their own harness.
class DvdMenuVolumes : public ::testing::Test {
protected:
    // A failed ASSERT only returns from this helper, which is why it must be void and why callers
    // wrap it in ASSERT_NO_FATAL_FAILURE; without the wrapper the test would run on with nothing
    // opened.
    void OpenAndPlay(CDvdHarness& dvd, const std::string& volume) {
        std::string error;
        ASSERT_TRUE(dvd.Open(dvdtest::FixturePath(volume), &error)) << error;
        dvd.Play();
    }
    // Waits until the menu of the domain shows `count` buttons.
    static bool WaitForMenu(CDvdHarness& dvd, std::uint32_t domain, std::uint32_t count) {
        // Both the domain and the button count must match in the same poll. The domain alone can
        // be reached before the buttons are available, and a button pressed then would have
        // nothing to act on.
        return Eventually([&] {
            std::uint32_t current = 0, available = 0, selected = 0;
            return dvd.Nav().GetCurrentDomain(&current) == 0 && current == domain &&
                   dvd.Nav().GetCurrentButton(&available, &selected) == 0 && available == count;
        });
    }
    // Gives the position of the first match, so two results can be compared to tell which event
    // came first; nullopt when there is none.
    static std::optional<std::size_t> IndexOf(const std::vector<Event>& events, std::int32_t code,
                                              std::intptr_t p1) {
        for (std::size_t i = 0; i < events.size(); ++i)
            if (events[i].code == code && events[i].p1 == p1)
                return i;
        return std::nullopt;
    }
    static auto Domain(std::uint32_t domain) {
        // Captures the number by value because the test is used after this function has returned.
        // Domain change events carry the new domain in p1.
        return [domain](const Event& e) { return e.p1 == static_cast<std::intptr_t>(domain); };
    }
    // Share of white text pixels in the lower left ("FIRST") and lower right ("ZWEITE").
    static double LeftSubtitle(const dvdtest::Picture& p) {
        // The two text areas do not overlap: this one ends at 0.40 of the width and the other
        // begins at 0.55. Each can therefore show its own stream while the other stays empty.
        return p.ShareNear(0.03, 0.82, 0.40, 0.94, 255, 255, 255, 40);
    }
    static double RightSubtitle(const dvdtest::Picture& p) {
        return p.ShareNear(0.55, 0.82, 0.97, 0.94, 255, 255, 255, 40);
    }

    CDvdHarness dvd_;
};

// PAL at 25 frames a second, GOPs of 15 frames; NTSC at 29.97, GOPs of 18.
struct TitleEnd {
    // One row of the test below: the button to press in the manager's menu, and what the title it
    // starts must then report and show.
    const char* volume;
    std::uint32_t menuButtons;
    std::uint32_t button;
    std::uint32_t title;
    // Doubles as the number of the last chapter, whose start event is looked for.
    int chapters;
    // Counted from 0: 224 ends a title of 225 frames, 9 s at 25 frames a second.
    int lastFrame;
    // How many frames the highest number seen may fall short of lastFrame.
    int gop;
};

// Each row gets a harness of its own, so its events and frame numbers start empty. With one GOP of
// slack the rows need at least frame 209, 109 and 71.
TEST_F(DvdMenuVolumes, aTitleEndedByTheDiscShowsItsLastPicturesBeforeTheMenu) {
    for (const TitleEnd row : {TitleEnd{"palmenu/DISC", 4, 1, 1, 5, 224, 15},
                               TitleEnd{"palmenu/DISC", 4, 2, 2, 2, 124, 15},
                               TitleEnd{"ntscmenu/DISC", 3, 1, 1, 1, 89, 18}}) {
        SCOPED_TRACE(std::string(row.volume) + " button " + std::to_string(row.button));
        CDvdHarness dvd;
        ASSERT_NO_FATAL_FAILURE(OpenAndPlay(dvd, row.volume));
        ASSERT_TRUE(WaitForMenu(dvd, dvd::kDomainVideoManagerMenu, row.menuButtons));
        // Taken once the menu is up, so a later change to the manager's menu can only be the
        // return from the title.
        const auto mark = dvd.Events().Mark();
        ASSERT_EQ(dvd.Nav().ButtonSelectAndActivate(row.button), 0);
        dvd.ResetFrameNumbers();
        // All three waits scan from the same mark, so the order in which title and domain events
        // arrive does not matter here; the order that does matter is checked on the snapshot
        // further down.
        ASSERT_TRUE(dvd.Events().WaitFor(dvd::kEcDvdTitleChange, mark, [&](const Event& e) {
            return e.p1 == static_cast<std::intptr_t>(row.title);
        }));
        ASSERT_TRUE(dvd.Events().WaitFor(dvd::kEcDvdDomainChange, mark, Domain(dvd::kDomainTitle)));
        ASSERT_TRUE(dvd.Events().WaitFor(dvd::kEcDvdDomainChange, mark,
                                         Domain(dvd::kDomainVideoManagerMenu)));
        EXPECT_GE(dvd.HighestFrameNumber(), row.lastFrame - row.gop)
            << "the last picture shown before the menu";
        // The wait for the menu has succeeded by now, so its event is in this snapshot and menu
        // can be dereferenced. The last chapter has no such wait and is asserted first.
        const auto events = dvd.Events().Since(mark);
        const auto menu = IndexOf(events, dvd::kEcDvdDomainChange, dvd::kDomainVideoManagerMenu);
        const auto lastChapter = IndexOf(events, dvd::kEcDvdChapterStart, row.chapters);
        ASSERT_TRUE(lastChapter) << "the last chapter was reported";
        EXPECT_LT(*lastChapter, *menu) << "the last chapter is reported before the menu";
    }
}

TEST_F(DvdMenuVolumes, theLastChapterPlaysToTheEndOfItsTitle) {
    // Three routes into chapter 5: button 3, which gets there without a further call, a direct
    // ChapterPlay from the menu, and a search from within the playing title.
    enum class Way { kPreCommand, kChapterPlay, kChapterSearch };
    for (const Way way : {Way::kPreCommand, Way::kChapterPlay, Way::kChapterSearch}) {
        SCOPED_TRACE(static_cast<int>(way));
        CDvdHarness dvd;
        ASSERT_NO_FATAL_FAILURE(OpenAndPlay(dvd, "palmenu/DISC"));
        ASSERT_TRUE(WaitForMenu(dvd, dvd::kDomainVideoManagerMenu, 4));
        auto mark = dvd.Events().Mark();
        if (way == Way::kPreCommand) {
            ASSERT_EQ(dvd.Nav().ButtonSelectAndActivate(3), 0);
        } else if (way == Way::kChapterPlay) {
            ASSERT_EQ(dvd.Nav().ChapterPlay(1, 5), 0);
        } else {
            ASSERT_EQ(dvd.Nav().ButtonSelectAndActivate(1), 0);
            // The search is made only after chapter 1 has been reported, so it acts on a title
            // that is already playing. The new mark then leaves out everything from before the
            // search.
            ASSERT_TRUE(dvd.Events().WaitFor(dvd::kEcDvdChapterStart, mark,
                                             [](const Event& e) { return e.p1 == 1; }));
            mark = dvd.Events().Mark();
            ASSERT_EQ(dvd.Nav().ChapterSearch(5), 0);
        }
        dvd.ResetFrameNumbers();
        ASSERT_TRUE(dvd.Events().WaitFor(dvd::kEcDvdChapterStart, mark,
                                         [](const Event& e) { return e.p1 == 5; }));
        ASSERT_TRUE(dvd.Events().WaitFor(dvd::kEcDvdDomainChange, mark,
                                         Domain(dvd::kDomainVideoManagerMenu)));
        EXPECT_GE(dvd.HighestFrameNumber(), 224 - 15) << "chapter 5 played to the end";
        // The text after << is evaluated only when the check fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(dvd.PipelineErrors().empty()) << dvd.PipelineErrors().front();
    }
}

TEST_F(DvdMenuVolumes, aTitleSetMenuEnteredASecondTimeReachesItsStillWithItsOwnAspect) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay(dvd_, "palmenu/DISC"));
    ASSERT_TRUE(WaitForMenu(dvd_, dvd::kDomainVideoManagerMenu, 4));
    dvd::VideoAttributes video{};
    EXPECT_EQ(dvd_.Nav().GetCurrentVideoAttributes(&video), 0);
    // The shift binds tighter than &, so this reads bits 2 and 3 of the first byte: 0x4C shifted
    // by 2 is 0x13, and its low two bits give 3, which stands for 16:9. The value 0 stands for
    // 4:3.
    EXPECT_EQ(video[0] >> 2 & 3, 3) << "the manager's menu is 16:9";
    // Both visits take the same path, and each ends back in the manager's menu with its 4 buttons
    // available, so the second starts from the same state as the first.
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        const auto mark = dvd_.Events().Mark();
        ASSERT_EQ(dvd_.Nav().ButtonSelectAndActivate(4), 0);
        ASSERT_TRUE(dvd_.Events().WaitFor(dvd::kEcDvdStillOn, mark));
        ASSERT_TRUE(WaitForMenu(dvd_, dvd::kDomainVideoTitleSetMenu, 2));
        EXPECT_EQ(dvd_.Nav().GetCurrentVideoAttributes(&video), 0);
        EXPECT_EQ(video[0] >> 2 & 3, 0) << "the title set's menu is 4:3";
        // The menu's highlight is drawn: the still holds.
        EXPECT_TRUE(dvd_.WaitForPicture([](const dvdtest::Picture& p) {
            // The corners are pixels of a 720 by 576 picture, written as fractions. The area holds
            // about 17,000 pixels, so more than 2 percent means some 340 yellow ones, with red and
            // green at 165 or more and blue at 90 or less.
            return p.ShareNear(200 / 720.0, 126 / 576.0, 556 / 720.0, 174 / 576.0, 255, 255, 0,
                               90) > 0.02;
        }));
        // Shows that something does not happen, so a passing run spends the full 300 ms here. The
        // empty test accepts any parameters, and the mark covers a stop posted at any time since
        // the button was pressed.
        EXPECT_FALSE(dvd_.Events().WaitFor(dvd::kEcDvdPlaybackStopped, mark, {}, 300ms));
        std::uint32_t domain = 0;
        EXPECT_EQ(dvd_.Nav().GetCurrentDomain(&domain), 0);
        EXPECT_EQ(domain, dvd::kDomainVideoTitleSetMenu);
        const auto back = dvd_.Events().Mark();
        ASSERT_EQ(dvd_.Nav().ButtonSelectAndActivate(1), 0);
        ASSERT_TRUE(dvd_.Events().WaitFor(dvd::kEcDvdDomainChange, back,
                                          Domain(dvd::kDomainVideoManagerMenu)));
        ASSERT_TRUE(WaitForMenu(dvd_, dvd::kDomainVideoManagerMenu, 4));
    }
}

TEST_F(DvdMenuVolumes, aChapterSearchRightAfterATitleStartsGoesThere) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay(dvd_, "palmenu/DISC"));
    ASSERT_TRUE(WaitForMenu(dvd_, dvd::kDomainVideoManagerMenu, 4));
    ASSERT_EQ(dvd_.Nav().ButtonSelectAndActivate(1), 0);
    // Waits for a numbered picture, which menus do not carry, so that the search comes as soon as
    // the title's own pictures appear.
    ASSERT_TRUE(
        dvd_.WaitForPicture([](const dvdtest::Picture& p) { return p.FrameNumber() >= 0; }));
    const auto mark = dvd_.Events().Mark();
    ASSERT_EQ(dvd_.Nav().ChapterSearch(3), 0);
    dvd_.ResetFrameNumbers();
    EXPECT_TRUE(dvd_.Events().WaitFor(dvd::kEcDvdChapterStart, mark,
                                      [](const Event& e) { return e.p1 == 3; }));
    // Frame 100 is ten frames, or 0.4 s, into the chapter, so reaching it takes playback beyond
    // the landing point.
    EXPECT_TRUE(Eventually([&] { return dvd_.HighestFrameNumber() >= 100; }))
        << "pictures of chapter 3 (from frame 90) go on";
    EXPECT_TRUE(dvd_.PipelineErrors().empty()) << dvd_.PipelineErrors().front();
    EXPECT_EQ(dvd_.Nav().ChapterSearch(1), 0);
    // Looks at the last frame, not the highest: the search to chapter 3 has already pushed the
    // highest to 100 or more, and it would stay there. The check for 0 or more leaves out the -1
    // of an empty record.
    EXPECT_TRUE(Eventually([&] {
        const int frame = dvd_.LastFrameNumber();
        return frame >= 0 && frame < 40;
    })) << "a later search acts too";
}

TEST_F(DvdMenuVolumes, stoppingAndDestroyingWhileATitlePlaysReturns) {
    // Held by pointer so that the destructor runs at a chosen point, while the watchdog is looking
    // on.
    auto dvd = std::make_unique<CDvdHarness>();
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay(*dvd, "palmenu/DISC"));
    ASSERT_TRUE(WaitForMenu(*dvd, dvd::kDomainVideoManagerMenu, 4));
    ASSERT_EQ(dvd->Nav().ButtonSelectAndActivate(4), 0);
    ASSERT_TRUE(WaitForMenu(*dvd, dvd::kDomainVideoTitleSetMenu, 2));
    const auto mark = dvd->Events().Mark();
    ASSERT_EQ(dvd->Nav().ButtonSelectAndActivate(2), 0);
    ASSERT_TRUE(dvd->Events().WaitFor(dvd::kEcDvdChapterStart, mark,
                                      [](const Event& e) { return e.p1 == 2; }));
    std::atomic<bool> done{false};
    // A destructor that hangs cannot be reported by an assertion, since the test never gets past
    // it. This second thread ends the whole process after 30 s instead. No ASSERT may stand
    // between here and the join: its early return would destroy a running thread, which calls
    // std::terminate.
    std::thread watchdog([&] {
        const auto deadline = Clock::now() + 30s;
        while (!done && Clock::now() < deadline) std::this_thread::sleep_for(10ms);
        // The loop ends for either reason, so the flag tells a finished teardown from an expired
        // deadline.
        if (!done) {
            std::fprintf(stderr, "stopping and destroying the navigator hangs\n");
            std::abort();
        }
    });
    // Stop takes the pipeline to READY; the destructor then removes the navigator and goes on to
    // NULL. Both steps are under the watchdog.
    dvd->Stop();
    dvd.reset();
    done = true;
    watchdog.join();
}

TEST_F(DvdMenuVolumes, switchingSubtitlesWhileOneIsShownShowsTheOther) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay(dvd_, "palmenu/DISC"));
    ASSERT_TRUE(WaitForMenu(dvd_, dvd::kDomainVideoManagerMenu, 4));
    ASSERT_EQ(dvd_.Nav().ButtonSelectAndActivate(1), 0);
    ASSERT_TRUE(dvd_.WaitForDomain(dvd::kDomainTitle));
    ASSERT_EQ(dvd_.Nav().SubpictureStreamChange(0, true), 0);
    // Asks for text on the left and almost none on the right, so a picture with both streams drawn
    // does not pass.
    auto first = dvd_.WaitForPicture([](const dvdtest::Picture& p) {
        return LeftSubtitle(p) > 0.02 && RightSubtitle(p) < 0.002;
    });
    ASSERT_TRUE(first);
    if (const char* dump = std::getenv("BMD_DVD_DUMP"))
        first->SavePpm(std::string(dump) + "/subtitle.ppm");
    // Below frame 100 at least 100 frames of subtitle remain, 4 s at 25 frames a second. That is
    // more than the 3 s allowed for the switch, so the text cannot simply run out during the wait.
    ASSERT_LT(dvd_.LastFrameNumber(), 100) << "the subtitles last until frame 200";
    ASSERT_EQ(dvd_.Nav().SubpictureStreamChange(1, true), 0);
    auto switched = dvd_.WaitForPicture(
        [](const dvdtest::Picture& p) {
            return LeftSubtitle(p) < 0.002 && RightSubtitle(p) > 0.02;
        },
        3s);
    ASSERT_TRUE(switched);
    // Checked again because WaitForPicture also hands back a picture that failed when its time
    // runs out.
    EXPECT_LT(LeftSubtitle(*switched), 0.002) << "the first stream's text is gone";
    EXPECT_GT(RightSubtitle(*switched), 0.02) << "the second stream's text is shown";
}

TEST_F(DvdMenuVolumes, aTimeSearchInTheLastChapterActsAtOnce) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay(dvd_, "palmenu/DISC"));
    ASSERT_TRUE(WaitForMenu(dvd_, dvd::kDomainVideoManagerMenu, 4));
    const auto mark = dvd_.Events().Mark();
    ASSERT_EQ(dvd_.Nav().ButtonSelectAndActivate(3), 0);
    // Waits for chapter 5 so that the search has to go back from the last chapter.
    ASSERT_TRUE(dvd_.Events().WaitFor(dvd::kEcDvdChapterStart, mark,
                                      [](const Event& e) { return e.p1 == 5; }));
    ASSERT_EQ(dvd_.Nav().TimeSearch(dvd::MakeTimeCode(0, 0, 2, 0, 0)), 0);
    dvd_.ResetFrameNumbers();
    // The navigation pack at or before 2.0 s (frame 50) begins at frame 45; what was
    // shown of chapter 5 before the search is from frame 180 on. The lowest frame shown
    // since the search is where it landed, however late this thread looks.
    EXPECT_TRUE(Eventually(
        [&] {
            // With no numbered picture yet the value is -1, which the lower bound rejects; the
            // loop then goes on polling.
            const int frame = dvd_.LowestFrameNumber();
            return frame >= 40 && frame <= 80;
        },
        10s))
        << "lowest frame " << dvd_.LowestFrameNumber();
}

TEST_F(DvdMenuVolumes, slowMotionPlaysAtAThirdWithoutSoundUntilNormalSpeedComesBack) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay(dvd_, "palmenu/DISC"));
    ASSERT_TRUE(WaitForMenu(dvd_, dvd::kDomainVideoManagerMenu, 4));
    ASSERT_EQ(dvd_.Nav().ButtonSelectAndActivate(1), 0);
    // A few numbered frames must have been shown at normal speed before the rate is changed.
    ASSERT_TRUE(Eventually([&] { return dvd_.LastFrameNumber() >= 5; }));
    const auto mark = dvd_.Events().Mark();
    ASSERT_EQ(dvd_.Nav().ForwardScan(1.0 / 3.0), 0);
    // The event gives the rate in ten-thousandths: 1/3 becomes 3333.
    EXPECT_TRUE(dvd_.Events().WaitFor(dvd::kEcDvdPlaybackRateChange, mark,
                                      [](const Event& e) { return e.p1 == 3333; }));
    // What was on its way at the normal rate goes first; then 25 frames a second become
    // about 8. The bounds are wide: this measures a rate, not the machine.
    std::this_thread::sleep_for(500ms);
    int before = dvd_.LastFrameNumber();
    std::uint64_t sound = dvd_.AudioSamples();
    std::this_thread::sleep_for(1500ms);
    // At normal speed 1.5 s would bring about 37 frames, at a third about 12. The bounds of 3 and
    // 24 tell slow motion both from a standstill and from normal speed.
    const int slow = dvd_.LastFrameNumber() - before;
    EXPECT_GT(slow, 3) << "the pictures go on";
    EXPECT_LT(slow, 24) << "at a third of 37 frames";
    // Allows up to 12000 samples, a quarter of a second of sound, over the 1.5 s. The total never
    // goes down, so the unsigned difference cannot wrap.
    EXPECT_LT(dvd_.AudioSamples() - sound, 48000u / 4) << "no sound while slow";

    ASSERT_EQ(dvd_.Nav().ForwardScan(1.0), 0);
    // Gives the change of rate time to take effect before the new starting values are read.
    std::this_thread::sleep_for(300ms);
    before = dvd_.LastFrameNumber();
    sound = dvd_.AudioSamples();
    std::this_thread::sleep_for(1000ms);
    // One second should bring about 25 frames and 48000 samples; two thirds of the frames and half
    // of the sound are enough.
    EXPECT_GT(dvd_.LastFrameNumber() - before, 16) << "25 frames a second again";
    EXPECT_GT(dvd_.AudioSamples() - sound, 48000u / 2) << "and the sound";
}

// --- NTSC: timed stills, auto action --------------------------------------------

TEST_F(DvdMenuVolumes, movingOntoAnAutoActionButtonRunsItsCommand) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay(dvd_, "ntscmenu/DISC"));
    ASSERT_TRUE(WaitForMenu(dvd_, dvd::kDomainVideoManagerMenu, 3));
    const auto mark = dvd_.Events().Mark();
    // This call only moves the selection and nothing activates the button, so the change of domain
    // that follows must come from the button's own command.
    EXPECT_EQ(dvd_.Nav().LowerButtonSelect(), 0);
    EXPECT_TRUE(dvd_.Events().WaitFor(dvd::kEcDvdDomainChange, mark,
                                      Domain(dvd::kDomainVideoTitleSetMenu), 10s));
    // The menu's 5 s still ends in title 1. Had that timeout come first, a change to the title
    // domain would stand in the log.
    EXPECT_FALSE(IndexOf(dvd_.Events().Since(mark), dvd::kEcDvdDomainChange, dvd::kDomainTitle))
        << "the menu's own timeout did not run first";
    EXPECT_TRUE(dvd_.Events().WaitFor(dvd::kEcDvdStillOn, mark));
}

TEST_F(DvdMenuVolumes, aTimedMenuStillEnteredByAJumpLastsItsFullTime) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay(dvd_, "ntscmenu/DISC"));
    ASSERT_TRUE(WaitForMenu(dvd_, dvd::kDomainVideoManagerMenu, 3));
    ASSERT_EQ(dvd_.Nav().ButtonSelectAndActivate(2), 0);
    ASSERT_TRUE(WaitForMenu(dvd_, dvd::kDomainVideoTitleSetMenu, 1));
    const auto mark = dvd_.Events().Mark();
    // Activates the button already selected, the only one in this menu, which leads back to the
    // manager's menu.
    ASSERT_EQ(dvd_.Nav().ButtonActivate(), 0);
    // For a still, p2 carries its length in seconds, so this picks the timed one and passes over
    // others.
    const auto still =
        dvd_.Events().WaitFor(dvd::kEcDvdStillOn, mark, [](const Event& e) { return e.p2 == 5; });
    ASSERT_TRUE(still) << "the manager's menu holds its 5 s still again";
    // The clock starts when this thread sees the event, a little after the still began, so the
    // time measured can be slightly under 5 s; hence the bound of 4.5 s.
    const auto started = Clock::now();
    ASSERT_TRUE(dvd_.Events().WaitFor(dvd::kEcDvdDomainChange, mark, Domain(dvd::kDomainTitle)));
    EXPECT_GE(Clock::now() - started, 4500ms) << "then its post command starts title 1";
}

TEST_F(DvdMenuVolumes, aCellStillAtTheEndOfATitleHoldsItsLastPictureForItsTime) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay(dvd_, "ntscmenu/DISC"));
    ASSERT_TRUE(WaitForMenu(dvd_, dvd::kDomainVideoManagerMenu, 3));
    // The menu is already showing, so a change to its domain after this mark means that the title
    // has ended.
    const auto mark = dvd_.Events().Mark();
    ASSERT_EQ(dvd_.Nav().ButtonSelectAndActivate(3), 0);
    dvd_.ResetFrameNumbers();
    ASSERT_TRUE(
        dvd_.WaitForPicture([](const dvdtest::Picture& p) { return p.FrameNumber() >= 0; }));
    // The last picture (frame 89) shows from about 3 s on; the still holds it 2 s more.
    ASSERT_TRUE(Eventually([&] { return dvd_.HighestFrameNumber() >= 89 - 18; }));
    // Starts at frame 71 or later. From there the rest of the title is at most about 0.6 s and the
    // still adds 2 s; without the still the menu would be back well before the 1.8 s asked for
    // below.
    const auto lastPictures = Clock::now();
    ASSERT_TRUE(
        dvd_.Events().WaitFor(dvd::kEcDvdDomainChange, mark, Domain(dvd::kDomainVideoManagerMenu)));
    EXPECT_GE(Clock::now() - lastPictures, 1800ms) << "the still lasted from its picture on";
}

}  // namespace
