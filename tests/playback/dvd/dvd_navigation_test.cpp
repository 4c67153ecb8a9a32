// The navigator driven as the player drives it, on real pipelines and authored volumes.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <thread>

#include "playback/dvd/dvd_time.h"
#include "tests/playback/dvd/dvd_harness.h"

namespace {

using namespace std::chrono_literals;
using dvdtest::CDvdHarness;
using dvdtest::Event;

// GoogleTest builds a new fixture object for each test, so every test starts with its own harness
// and an empty event log. The helpers wait on events and positions rather than sleeping for fixed
// times.
class DvdNavigation : public ::testing::Test {
protected:
    // An ASSERT in a helper returns only from the helper. Callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE, or the test would go on with a volume that never opened.
    void OpenAndPlay(const std::string& volume) {
        std::string error;
        ASSERT_TRUE(dvd_.Open(dvdtest::FixturePath(volume), &error)) << error;
        dvd_.Play();
    }
    // First play of the main volume ends on the menu, a still with buttons.
    void ReachMenu() {
        ASSERT_NO_FATAL_FAILURE(OpenAndPlay("main/DISC"));
        // Mark 0 looks from the start of the event log, so a still that began before this wait is
        // found as well.
        ASSERT_TRUE(dvd_.Events().WaitFor(dvd::kEcDvdStillOn, 0));
        ASSERT_TRUE(dvd_.WaitForDomain(dvd::kDomainVideoManagerMenu));
    }
    // Uses EXPECT because the fatal ASSERT macros can't be used in a function that returns a
    // value. A failing call is recorded and the test goes on.
    std::uint32_t Button() {
        std::uint32_t available = 0, current = 0;
        EXPECT_EQ(dvd_.Nav().GetCurrentButton(&available, &current), 0);
        return current;
    }
    // Chapter 0 stands for any chapter of the title; real chapters count from 1. The wait is for a
    // moving position, so a short chapter can pass between two looks.
    bool WaitForTitle(std::uint32_t title, std::uint32_t chapter = 0) {
        return dvd_.WaitForLocation([=](const dvd::PlaybackLocation& l) {
            return l.title == title && (chapter == 0 || l.chapter == chapter);
        });
    }
    // Share of yellow highlight pixels around menu button n (1..3).
    static double HighlightShare(const dvdtest::Picture& p, int button) {
        // The band takes in the frame with 4 lines to spare on each side: button 1's frame runs
        // from 150 to 190, the band from 146 to 194. Buttons are 80 lines apart, so button 3's
        // band is 306 to 354. Dividing by 720 and 480 gives fractions of the picture.
        const double top = (146 + 80 * (button - 1)) / 480.0;
        return p.ShareNear(200 / 720.0, top, 556 / 720.0, top + 48 / 480.0, 255, 255, 0, 90);
    }
    // Share of red select-colour pixels around menu button n (1..3).
    static double SelectShare(const dvdtest::Picture& p, int button) {
        // The same band as for the highlight, so the two shares can be compared. Only the green
        // component tells them apart: 255 in the yellow, 0 in the red.
        const double top = (146 + 80 * (button - 1)) / 480.0;
        return p.ShareNear(200 / 720.0, top, 556 / 720.0, top + 48 / 480.0, 255, 0, 0, 90);
    }
    // Share of the menu's grey bullet of button n (1..3): the picture is the menu's.
    static double MenuBulletShare(const dvdtest::Picture& p, int button) {
        const double top = (162 + 80 * (button - 1)) / 480.0;
        return p.ShareNear(212 / 720.0, top, 224 / 720.0, top + 12 / 480.0, 128, 128, 128, 40);
    }
    // The position within the title, not the chapter, in seconds. Ticks run at 90 kHz, so 180000
    // ticks give 2.0.
    double Seconds() {
        dvd::PlaybackLocation location;
        dvd_.Nav().GetCurrentLocation(&location);
        return dvd::TicksFromTimeCode(location.timeCode) / 90000.0;
    }

    CDvdHarness dvd_;
};

TEST_F(DvdNavigation, firstPlayReachesTheMenuWithThreeButtonsAndAnEndlessStill) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay("main/DISC"));
    auto still = dvd_.Events().WaitFor(dvd::kEcDvdStillOn, 0);
    ASSERT_TRUE(still);
    EXPECT_EQ(still->p1, 1) << "the menu still has buttons";
    // The cast keeps the low 32 bits, so the endless value compares equal whether the wider signed
    // parameter holds it as -1 or as 4294967295.
    EXPECT_EQ(static_cast<std::uint32_t>(still->p2), 0xFFFFFFFFu) << "endless";
    // Searched from mark 0 again, because the change to the menu's domain may stand before the
    // still in the log.
    EXPECT_TRUE(dvd_.Events().WaitFor(dvd::kEcDvdDomainChange, 0, [](const Event& e) {
        return e.p1 == dvd::kDomainVideoManagerMenu;
    }));
    std::uint32_t available = 0, current = 0;
    ASSERT_EQ(dvd_.Nav().GetCurrentButton(&available, &current), 0);
    EXPECT_EQ(available, 3u);
    EXPECT_EQ(current, 1u);
    // The highlight of button 1 (a yellow frame around 202,150 .. 552,190) is drawn.
    auto picture = dvd_.WaitForPicture(
        [this](const dvdtest::Picture& p) { return HighlightShare(p, 1) > 0.02; });
    // Fatal, since the picture is dereferenced below.
    ASSERT_TRUE(picture);
    // Only for a look by eye: when the variable names a directory, the menu picture is written
    // there. The checks don't depend on it.
    if (const char* dump = std::getenv("BMD_DVD_DUMP"))
        picture->SavePpm(std::string(dump) + "/menu.ppm");
    EXPECT_EQ(picture->width, 720);
    EXPECT_EQ(picture->height, 480);
    // The band is 356 by 48, or 17088 pixels. The lit limit of 0.02 is about 342 of them and the
    // unlit limit of 0.005 about 85; the gap between keeps a few stray pixels from deciding either
    // way.
    EXPECT_GT(HighlightShare(*picture, 1), 0.02);
    EXPECT_LT(HighlightShare(*picture, 2), 0.005);
}

TEST_F(DvdNavigation, directionButtonsMoveTheHighlightAlongTheMenusLinks) {
    ASSERT_NO_FATAL_FAILURE(ReachMenu());
    ASSERT_EQ(Button(), 1u);
    EXPECT_EQ(dvd_.Nav().LowerButtonSelect(), 0);
    EXPECT_EQ(Button(), 2u);
    // Both conditions must hold in one picture: button 2 lit and button 1 dark again. A highlight
    // drawn twice would not pass.
    EXPECT_TRUE(dvd_.WaitForPicture([](const dvdtest::Picture& p) {
        return HighlightShare(p, 2) > 0.02 && HighlightShare(p, 1) < 0.005;
    }));
    // The first press goes from button 2 to 1, the second follows button 1's upward link round to
    // 3.
    EXPECT_EQ(dvd_.Nav().UpperButtonSelect(), 0);
    EXPECT_EQ(dvd_.Nav().UpperButtonSelect(), 0);
    EXPECT_EQ(Button(), 3u) << "button 1 links up to button 3";
    // Mark 0 is enough here: with three buttons, only the change to the third gives 3 in both
    // parameters, so the earlier changes to 2 and 1 don't match.
    EXPECT_TRUE(dvd_.Events().WaitFor(dvd::kEcDvdButtonChange, 0,
                                      [](const Event& e) { return e.p1 == 3 && e.p2 == 3; }));
    EXPECT_TRUE(
        dvd_.WaitForPicture([](const dvdtest::Picture& p) { return HighlightShare(p, 3) > 0.02; }));
}

// An activated button shows its select colours (a red frame) before the jump's pictures,
// by each way of activating; nothing red is left once the title plays.
TEST_F(DvdNavigation, anActivatedButtonShowsItsSelectColoursUntilTheJump) {
    enum class Way { kEnter, kNumber, kMouse };
    // Each way gets a harness of its own, not the fixture's, so no event or picture of the way
    // before can satisfy a wait. A fatal failure in one way ends the test for the ways after it.
    for (const Way way : {Way::kEnter, Way::kNumber, Way::kMouse}) {
        SCOPED_TRACE(static_cast<int>(way));
        CDvdHarness dvd;
        std::string error;
        ASSERT_TRUE(dvd.Open(dvdtest::FixturePath("main/DISC"), &error)) << error;
        dvd.Play();
        ASSERT_TRUE(dvd.Events().WaitFor(dvd::kEcDvdStillOn, 0));
        ASSERT_TRUE(dvd.WaitForPicture([](const dvdtest::Picture& p) {
            return HighlightShare(p, 2) > 0.02 || HighlightShare(p, 1) > 0.02;
        }));
        ASSERT_EQ(dvd.Nav().LowerButtonSelect(), 0);
        // Button 2 must be on the screen as selected before the watch starts, so that a red frame
        // seen later comes from the activation and not from the move.
        ASSERT_TRUE(dvd.WaitForPicture(
            [](const dvdtest::Picture& p) { return HighlightShare(p, 2) > 0.02; }));
        // Set up before the activation because the red frame may last for a single picture, which
        // a wait started afterwards could miss. The grey bullet of button 1 must be there too, so
        // red in a title's picture doesn't count.
        dvd.WatchPictures([](const dvdtest::Picture& p) {
            return SelectShare(p, 2) > 0.02 && MenuBulletShare(p, 1) > 0.5;
        });
        // Taken before the activation, so the title change can't slip in between the command and
        // the wait.
        const auto mark = dvd.Events().Mark();
        switch (way) {
            case Way::kEnter:
                EXPECT_EQ(dvd.Nav().ButtonActivate(), 0);
                break;
            case Way::kNumber:
                EXPECT_EQ(dvd.Nav().ButtonSelectAndActivate(2), 0);
                break;
            case Way::kMouse:
                // With the fitting used for the 1600 x 900 window, a 4:3 picture is 640 wide here
                // with bars of 40. Window x 300 is then picture x (300 - 40) * 720 / 640 = 292.5,
                // and y 250 lies in button 2's frame of 230 to 270.
                dvd.Nav().SetVideoWindowSize(720, 480, true);
                EXPECT_EQ(dvd.Nav().MouseActivate({300, 250}), 0);
                break;
        }
        ASSERT_TRUE(dvd.Events().WaitFor(dvd::kEcDvdTitleChange, mark,
                                         [](const Event& e) { return e.p1 == 2; }));
        // The title change may be reported while the menu is still on the screen, so the test
        // waits for a picture free of both colours instead of taking the next one.
        const auto title = dvd.WaitForPicture([](const dvdtest::Picture& p) {
            return SelectShare(p, 2) < 0.002 && HighlightShare(p, 2) < 0.002;
        });
        ASSERT_TRUE(title);
        EXPECT_LT(SelectShare(*title, 2), 0.002) << "the title plays without the menu's colours";
        EXPECT_LT(HighlightShare(*title, 2), 0.002);
        // Counts the pictures that met the watch's condition: red around button 2 with the menu's
        // picture beneath.
        EXPECT_GE(dvd.PicturesPassed(), 1u) << "the select colours were shown";
    }
}

// The longsound volume's menu has under a second of pictures and three seconds of sound
// before its still: a highlight moved after its last picture is drawn at once, while the
// sound goes on, not when the still begins.
TEST_F(DvdNavigation, aHighlightMovedWhileTheMenusSoundPlaysOutIsDrawnAtOnce) {
    // Taken before the volume is opened, so a still at any moment of this run is found by the
    // searches below.
    const auto mark = dvd_.Events().Mark();
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay("longsound/DISC"));
    ASSERT_TRUE(dvd_.WaitForDomain(dvd::kDomainVideoManagerMenu));
    ASSERT_TRUE(
        dvd_.WaitForPicture([](const dvdtest::Picture& p) { return HighlightShare(p, 1) > 0.02; }));
    // The pictures have stopped coming: the menu's 24 have been shown (one comes every
    // 33 ms while they run; the first may stand alone for half a second before them).
    std::uint64_t pictures = 0;
    auto lastPicture = std::chrono::steady_clock::now();
    const auto deadline = lastPicture + 20s;
    // The loop ends once 300 ms, about nine picture periods, pass without a new picture. Asking
    // for 20 pictures first keeps the half-second pause after the first one from ending it early.
    // The deadline bounds the loop if the pictures never settle.
    while (std::chrono::steady_clock::now() < deadline) {
        if (const auto now = dvd_.PicturesShown(); now != pictures) {
            pictures = now;
            lastPicture = std::chrono::steady_clock::now();
        } else if (pictures >= 20 && std::chrono::steady_clock::now() - lastPicture > 300ms) {
            break;
        }
        std::this_thread::sleep_for(10ms);
    }
    // A look at the log that returns at once. WaitFor would block until the still came, and the
    // test must know whether it has come yet.
    const auto stillBegun = [&] {
        for (const Event& e : dvd_.Events().Since(mark))
            if (e.code == dvd::kEcDvdStillOn)
                return true;
        return false;
    };
    // The precondition of the whole test: once the still has begun, a moved highlight would prove
    // nothing about drawing during the sound. The menu's 24 pictures take about 0.8 s and the
    // pause 0.3 s, which leaves most of the three seconds.
    ASSERT_FALSE(stillBegun()) << "the menu's sound still plays";
    const std::uint64_t soundBefore = dvd_.AudioSamples();
    ASSERT_EQ(dvd_.Nav().LowerButtonSelect(), 0);
    const auto moved =
        dvd_.WaitForPicture([](const dvdtest::Picture& p) { return HighlightShare(p, 2) > 0.02; });
    ASSERT_TRUE(moved);
    ASSERT_GT(HighlightShare(*moved, 2), 0.02);
    // Must be read before the wait for the still below; after that wait the answer would be the
    // same in every run.
    const bool drawnBeforeTheStill = !stillBegun();
    // The count of samples when the new highlight was seen. What is added until the still shows
    // that the sound really went on.
    const std::uint64_t soundAtPicture = dvd_.AudioSamples();
    ASSERT_TRUE(dvd_.Events().WaitFor(dvd::kEcDvdStillOn, mark));
    EXPECT_TRUE(drawnBeforeTheStill);
    // 48 kHz: a quarter of a second of the menu's sound came after the new highlight.
    EXPECT_GT(dvd_.AudioSamples() - soundAtPicture, 12000u)
        << "sound before the key " << soundBefore << ", at the picture " << soundAtPicture;
}

TEST_F(DvdNavigation, mousePointsAreMappedThroughTheWindowsScalingAndBars) {
    ASSERT_NO_FATAL_FAILURE(ReachMenu());
    // A 1600 x 900 window shows the 4:3 picture 1200 wide with bars of 200 at the sides:
    // picture x 300 is window x 200 + 300 * 1200 / 720 = 700.
    dvd_.Nav().SetVideoWindowSize(1600, 900, true);
    const int buttonThreeY = static_cast<int>(330 * 900 / 480.0);
    EXPECT_EQ(dvd_.Nav().MouseSelect({700, buttonThreeY}), 0);
    EXPECT_EQ(Button(), 3u);
    // Window x 100 lies in the left bar, which covers 0 to 200. The call fails and the selection
    // stays on button 3.
    EXPECT_NE(dvd_.Nav().MouseSelect({100, buttonThreeY}), 0) << "a point on the bar hits nothing";
    EXPECT_EQ(Button(), 3u);
    const int buttonTwoY = static_cast<int>(250 * 900 / 480.0);
    // Button 3 is still selected here, and it leads to title 1. Arriving in title 2 shows that the
    // click ran the button under the point, not the selected one.
    EXPECT_EQ(dvd_.Nav().MouseActivate({700, buttonTwoY}), 0);
    EXPECT_TRUE(WaitForTitle(2));
}

TEST_F(DvdNavigation, activatingAButtonRunsItsCommandsToTheRightTitleAndChapter) {
    // One case: the number of presses down from button 1, then the title and chapter that the
    // button's commands must reach. Two presses select button 3, which starts title 1 at chapter
    // 3.
    struct Row {
        int downs;
        std::uint32_t title;
        std::uint32_t chapter;
    };
    for (const Row row : {Row{0, 1, 1}, Row{2, 1, 3}}) {
        SCOPED_TRACE(row.downs);
        CDvdHarness dvd;
        std::string error;
        ASSERT_TRUE(dvd.Open(dvdtest::FixturePath("main/DISC"), &error)) << error;
        dvd.Play();
        ASSERT_TRUE(dvd.Events().WaitFor(dvd::kEcDvdStillOn, 0));
        for (int i = 0; i < row.downs; ++i) EXPECT_EQ(dvd.Nav().LowerButtonSelect(), 0);
        // One mark serves the three waits below, so each event must come after the activation,
        // while their order among themselves is left open.
        const auto mark = dvd.Events().Mark();
        EXPECT_EQ(dvd.Nav().ButtonActivate(), 0);
        EXPECT_TRUE(dvd.Events().WaitFor(dvd::kEcDvdDomainChange, mark,
                                         [](const Event& e) { return e.p1 == dvd::kDomainTitle; }));
        EXPECT_TRUE(dvd.Events().WaitFor(dvd::kEcDvdTitleChange, mark, [&](const Event& e) {
            return e.p1 == static_cast<std::intptr_t>(row.title);
        }));
        EXPECT_TRUE(dvd.Events().WaitFor(dvd::kEcDvdChapterStart, mark, [&](const Event& e) {
            return e.p1 == static_cast<std::intptr_t>(row.chapter);
        }));
        EXPECT_TRUE(dvd.WaitForLocation([&](const dvd::PlaybackLocation& l) {
            return l.title == row.title && l.chapter == row.chapter;
        }));
        // Both start at 9, so the 0 found below must have been written by the call.
        std::uint32_t available = 9, current = 9;
        EXPECT_EQ(dvd.Nav().GetCurrentButton(&available, &current), 0);
        EXPECT_EQ(available, 0u) << "a title has no buttons";
    }
}

TEST_F(DvdNavigation, chapterPlayAndProgramSearchesMoveBetweenChapters) {
    ASSERT_NO_FATAL_FAILURE(ReachMenu());
    // Goes straight from the menu's still into a title without any button.
    EXPECT_EQ(dvd_.Nav().ChapterPlay(1, 2), 0);
    ASSERT_TRUE(WaitForTitle(1, 2));
    // The time counts from the start of the title; counted from the chapter, it would begin near
    // 0.
    EXPECT_GE(Seconds(), 1.0);
    EXPECT_EQ(dvd_.Nav().NextPGSearch(), 0);
    EXPECT_TRUE(WaitForTitle(1, 3));
    // A refused search leaves playback in chapter 3, so the step back below lands in chapter 2.
    EXPECT_NE(dvd_.Nav().NextPGSearch(), 0) << "chapter 3 is the last";
    EXPECT_EQ(dvd_.Nav().PrevPGSearch(), 0);
    EXPECT_TRUE(WaitForTitle(1, 2));
    // One past the last chapter, the nearest number that must be refused.
    EXPECT_NE(dvd_.Nav().ChapterPlay(1, 4), 0) << "title 1 has three chapters";
    std::uint32_t chapters = 0;
    EXPECT_EQ(dvd_.Nav().GetNumberOfChapters(1, &chapters), 0);
    EXPECT_EQ(chapters, 3u);
}

TEST_F(DvdNavigation, timeSearchJumpsWithinTheTitle) {
    ASSERT_NO_FATAL_FAILURE(ReachMenu());
    EXPECT_EQ(dvd_.Nav().TimeSearch(dvd::MakeTimeCode(0, 0, 1, 0, 0)),
              static_cast<int>(dvdresult::kInvalidDomain))
        << "no time search in a menu";
    EXPECT_EQ(dvd_.Nav().ButtonActivate(), 0);
    ASSERT_TRUE(WaitForTitle(1, 1));
    // 4 s and 15 frames are 4.5 s at 30 frames a second, or 405000 ticks. The check below asks for
    // only 360000, so playback may begin up to half a second before the exact frame.
    EXPECT_EQ(dvd_.Nav().TimeSearch(dvd::MakeTimeCode(0, 0, 4, 15, 0)), 0);
    EXPECT_TRUE(dvd_.WaitForLocation([](const dvd::PlaybackLocation& l) {
        return l.chapter == 3 && dvd::TicksFromTimeCode(l.timeCode) >= 4 * 90000;
    }));
    dvd::TimeCode total = 0;
    EXPECT_EQ(dvd_.Nav().GetTotalTitleTime(&total), 0);
    // The rate is stored above bit 29 of the time code, over the digits of the time itself.
    EXPECT_EQ(total >> 30, dvd::kFrameRate30);
    // The tolerance admits 5.5 to 6.5 s, which is 495000 to 585000 ticks.
    EXPECT_NEAR(dvd::TicksFromTimeCode(total) / 90000.0, 6.0, 0.5);
}

TEST_F(DvdNavigation, aMenuCalledFromATitleResumesTheTitle) {
    ASSERT_NO_FATAL_FAILURE(ReachMenu());
    // Must come before the first title plays. The same call fails in two ways: with no saved place
    // in a menu, and below with a wrong domain while a title plays.
    EXPECT_EQ(dvd_.Nav().Resume(), static_cast<int>(dvdresult::kNoResumeInformation))
        << "nothing to resume before a title played";
    EXPECT_EQ(dvd_.Nav().ButtonActivate(), 0);
    // The title plays to 2 s, or 180000 ticks, so that the menu is called from a place well inside
    // it.
    ASSERT_TRUE(dvd_.WaitForLocation([](const dvd::PlaybackLocation& l) {
        return l.title == 1 && dvd::TicksFromTimeCode(l.timeCode) >= 2 * 90000;
    }));
    EXPECT_EQ(dvd_.Nav().Resume(), static_cast<int>(dvdresult::kInvalidDomain))
        << "no resume in a title";
    // The log already holds the still of the first visit to the menu. A search from 0 would find
    // that one and not wait for the menu to come back.
    const auto mark = dvd_.Events().Mark();
    EXPECT_EQ(dvd_.Nav().MenuCall(dvd::kMenuTitle), 0);
    ASSERT_TRUE(dvd_.WaitForDomain(dvd::kDomainVideoManagerMenu));
    ASSERT_TRUE(dvd_.Events().WaitFor(dvd::kEcDvdStillOn, mark));
    EXPECT_EQ(dvd_.Nav().Resume(), 0);
    EXPECT_TRUE(WaitForTitle(1));
    EXPECT_TRUE(dvd_.WaitForLocation([](const dvd::PlaybackLocation& l) {
        return l.title == 1 && l.chapter >= 2;
    })) << "playback goes on where the menu was called";
}

TEST_F(DvdNavigation, menusAndGoUpTheDiscDoesNotHaveFailWithAnErrorCode) {
    ASSERT_NO_FATAL_FAILURE(ReachMenu());
    EXPECT_EQ(dvd_.Nav().ButtonActivate(), 0);
    ASSERT_TRUE(WaitForTitle(1));
    // Three requests the disc can't serve, each with its own return code checked; the domain is
    // read after all of them, so none may have left the title.
    EXPECT_EQ(dvd_.Nav().GoUp(), static_cast<int>(dvdresult::kNoGoUpPgc));
    EXPECT_EQ(dvd_.Nav().MenuCall(dvd::kMenuRoot), static_cast<int>(dvdresult::kMenuDoesNotExist));
    EXPECT_EQ(dvd_.Nav().MenuCall(dvd::kMenuAudio), static_cast<int>(dvdresult::kMenuDoesNotExist));
    std::uint32_t domain = 0;
    EXPECT_EQ(dvd_.Nav().GetCurrentDomain(&domain), 0);
    EXPECT_EQ(domain, dvd::kDomainTitle) << "a failed call changes nothing";
}

TEST_F(DvdNavigation, theOtherAudioStreamBecomesAudible) {
    ASSERT_NO_FATAL_FAILURE(ReachMenu());
    EXPECT_EQ(dvd_.Nav().ButtonActivate(), 0);
    ASSERT_TRUE(WaitForTitle(1));
    // Starts at 9 because the expected stream is 0: a value left untouched would otherwise look
    // right.
    std::uint32_t available = 0, current = 9;
    EXPECT_EQ(dvd_.Nav().GetCurrentAudio(&available, &current), 0);
    EXPECT_EQ(available, 2u);
    EXPECT_EQ(current, 0u);
    std::uint32_t language = 0;
    // Streams count from 0. Two different languages show that the index picks the stream and not
    // the current one.
    EXPECT_EQ(dvd_.Nav().GetAudioLanguage(0, &language), 0);
    EXPECT_EQ(language, 1033u);
    EXPECT_EQ(dvd_.Nav().GetAudioLanguage(1, &language), 0);
    EXPECT_EQ(language, 1036u);
    dvd::AudioAttributes attributes{};
    EXPECT_EQ(dvd_.Nav().GetCurrentAudioAttributes(&attributes), 0);
    // The top three bits of the first byte give the coding. The tests here expect 0 for AC-3, 2
    // for MPEG audio and 4 for LPCM; a byte of 0x40, shifted by 5, gives 2.
    EXPECT_EQ(attributes[0] >> 5, 0) << "AC-3";
    // Each stream carries its own tone, so the pitch tells which one is really heard and not
    // merely reported. The accepted ranges, 410 to 470 Hz here and 840 to 920 Hz after the change,
    // don't overlap.
    EXPECT_NEAR(dvd_.WaitForTone(440.0, 30.0), 440.0, 30.0);
    const auto mark = dvd_.Events().Mark();
    EXPECT_EQ(dvd_.Nav().AudioStreamChange(1), 0);
    EXPECT_TRUE(dvd_.Events().WaitFor(dvd::kEcDvdAudioStreamChange, mark,
                                      [](const Event& e) { return e.p1 == 1; }));
    EXPECT_NEAR(dvd_.WaitForTone(880.0, 40.0), 880.0, 40.0);
    EXPECT_EQ(dvd_.Nav().GetCurrentAudio(&available, &current), 0);
    EXPECT_EQ(current, 1u);
    // With two streams the valid numbers are 0 and 1, so 2 is the first one outside.
    EXPECT_NE(dvd_.Nav().AudioStreamChange(2), 0) << "there is no third stream";
}

TEST_F(DvdNavigation, subpictureOnAndOffChangesThePictureWhereTheSubtitleIs) {
    ASSERT_NO_FATAL_FAILURE(ReachMenu());
    EXPECT_EQ(dvd_.Nav().ButtonActivate(), 0);
    ASSERT_TRUE(WaitForTitle(1));
    std::uint32_t available = 0, current = 0;
    bool disabled = false;
    EXPECT_EQ(dvd_.Nav().GetCurrentSubpicture(&available, &current, &disabled), 0);
    EXPECT_EQ(available, 2u);
    std::uint32_t language = 0;
    EXPECT_EQ(dvd_.Nav().GetSubpictureLanguage(0, &language), 0);
    EXPECT_EQ(language, 1031u);
    EXPECT_EQ(dvd_.Nav().GetSubpictureLanguage(1, &language), 0);
    EXPECT_EQ(language, 1033u);
    // The subtitle is white text in the lower part of the picture from 1 to 4 s.
    auto subtitleShare = [](const dvdtest::Picture& p) {
        return p.ShareNear(0.25, 0.80, 0.75, 0.92, 255, 255, 255, 40);
    };
    // The stream is chosen and switched on in one call. The picture is checked first and the
    // navigator's own report after it, so both must agree.
    EXPECT_EQ(dvd_.Nav().SubpictureStreamChange(0, true), 0);
    auto shown =
        dvd_.WaitForPicture([&](const dvdtest::Picture& p) { return subtitleShare(p) > 0.03; });
    ASSERT_TRUE(shown);
    EXPECT_GT(subtitleShare(*shown), 0.03);
    EXPECT_EQ(dvd_.Nav().GetCurrentSubpicture(&available, &current, &disabled), 0);
    EXPECT_EQ(current, 0u);
    EXPECT_FALSE(disabled);
    // Switches the display off without naming a stream; the report below shows this in the
    // disabled flag.
    EXPECT_EQ(dvd_.Nav().SubpictureStreamChange(dvd::kSubpictureNone, false), 0);
    auto hidden =
        dvd_.WaitForPicture([&](const dvdtest::Picture& p) { return subtitleShare(p) < 0.005; });
    ASSERT_TRUE(hidden);
    EXPECT_LT(subtitleShare(*hidden), 0.005);
    EXPECT_EQ(dvd_.Nav().GetCurrentSubpicture(&available, &current, &disabled), 0);
    EXPECT_TRUE(disabled);
}

TEST_F(DvdNavigation, aWideTitleReportsItsAttributes) {
    ASSERT_NO_FATAL_FAILURE(ReachMenu());
    dvd::VideoAttributes menu{};
    EXPECT_EQ(dvd_.Nav().GetCurrentVideoAttributes(&menu), 0);
    // The shift binds tighter than the mask, so this reads bits 2 and 3 of the first byte. A byte
    // of 0x0C gives 3, the value expected for the wide title below.
    EXPECT_EQ(menu[0] >> 2 & 3, 0) << "the menu is 4:3";
    EXPECT_EQ(dvd_.Nav().LowerButtonSelect(), 0);
    EXPECT_EQ(dvd_.Nav().ButtonActivate(), 0);
    ASSERT_TRUE(WaitForTitle(2));
    dvd::VideoAttributes video{};
    EXPECT_EQ(dvd_.Nav().GetCurrentVideoAttributes(&video), 0);
    EXPECT_EQ(video[0] >> 2 & 3, 3) << "16:9";
    // Bits 4 and 5 of the same byte hold the television system: 0 here, and 1 for the 625/50
    // volume.
    EXPECT_EQ(video[0] >> 4 & 3, 0) << "525/60";
    EXPECT_EQ(video[1] >> 3 & 7, 0) << "720 x 480";
    dvd::AudioAttributes audio{};
    EXPECT_EQ(dvd_.Nav().GetCurrentAudioAttributes(&audio), 0);
    EXPECT_EQ(audio[0] >> 5, 2) << "MPEG audio";
    // Title 2 has a tone of its own; the accepted 625 to 695 Hz takes in neither 440 nor 880, the
    // tones of title 1.
    EXPECT_NEAR(dvd_.WaitForTone(660.0, 35.0), 660.0, 35.0);
}

TEST_F(DvdNavigation, scansMoveThePositionInBothDirections) {
    ASSERT_NO_FATAL_FAILURE(ReachMenu());
    // Scanning is refused in a menu, so the title has to be running before the real scans.
    EXPECT_EQ(dvd_.Nav().ForwardScan(4.0), static_cast<int>(dvdresult::kInvalidDomain));
    EXPECT_EQ(dvd_.Nav().ButtonActivate(), 0);
    ASSERT_TRUE(WaitForTitle(1));
    // Title 1 lasts 6 s. The scan forward runs until 2 s into it; there the pipeline is
    // paused, so that however busy the machine is, the title cannot run out before the
    // backward scan is on its way (the navigator reads at most its queues' two seconds
    // ahead while paused).
    auto mark = dvd_.Events().Mark();
    EXPECT_EQ(dvd_.Nav().ForwardScan(2.0), 0);
    // The event carries the rate times 10000, with a minus sign for backward: 2.0 gives 20000, the
    // backward scan at 4.0 gives -40000 and normal speed 10000.
    EXPECT_TRUE(dvd_.Events().WaitFor(dvd::kEcDvdPlaybackRateChange, mark,
                                      [](const Event& e) { return e.p1 == 20000; }));
    EXPECT_TRUE(dvd_.WaitForLocation(
        [](const dvd::PlaybackLocation& l) {
            return dvd::TicksFromTimeCode(l.timeCode) >= 2 * 90000;
        },
        60s));
    dvd_.Pause();
    // Read after the pause; this is the place from which the way back is measured.
    const double forward = Seconds();
    const auto picturesBefore = dvd_.PicturesShown();
    mark = dvd_.Events().Mark();
    // Kept for the last wait of the test. A scan that reaches the start of the title returns to
    // normal speed by itself, perhaps before the command is given, and a later mark would miss
    // that event.
    const auto backwardMark = mark;
    // Given while paused, so the title can't run on between the command and the start of playback.
    EXPECT_EQ(dvd_.Nav().BackwardScan(4.0), 0);
    dvd_.Play();
    EXPECT_TRUE(dvd_.Events().WaitFor(
        dvd::kEcDvdPlaybackRateChange, mark, [](const Event& e) { return e.p1 == -40000; }, 60s));
    EXPECT_TRUE(dvd_.WaitForLocation(
        [&](const dvd::PlaybackLocation& l) {
            // Going back 1.5 s is more than a small step of the reported time. From 2.0 s the
            // position must fall below 0.5 s, which the title still has room for.
            return l.title == 1 && dvd::TicksFromTimeCode(l.timeCode) / 90000.0 < forward - 1.5;
        },
        60s))
        << "from " << forward << " s the backward scan went back";
    // A busy machine may report the new place before its picture is drawn.
    EXPECT_TRUE(dvd_.WaitForLocation(
        [&](const dvd::PlaybackLocation&) { return dvd_.PicturesShown() > picturesBefore; }, 60s))
        << "the scan shows pictures on its way";
    // Back to normal speed, by the command or, at the start of the title, by itself.
    EXPECT_EQ(dvd_.Nav().ForwardScan(1.0), 0);
    EXPECT_TRUE(dvd_.Events().WaitFor(dvd::kEcDvdPlaybackRateChange, backwardMark,
                                      [](const Event& e) { return e.p1 == 10000; }));
}

TEST_F(DvdNavigation, theEndOfATitleRunsItsPostCommandBackToTheMenu) {
    ASSERT_NO_FATAL_FAILURE(ReachMenu());
    EXPECT_EQ(dvd_.Nav().LowerButtonSelect(), 0);
    EXPECT_EQ(dvd_.Nav().ButtonActivate(), 0);
    ASSERT_TRUE(WaitForTitle(2));
    // Taken once title 2 plays, so the menu entered by first play doesn't count as the return to
    // it.
    const auto mark = dvd_.Events().Mark();
    EXPECT_TRUE(dvd_.Events().WaitFor(dvd::kEcDvdDomainChange, mark, [](const Event& e) {
        return e.p1 == dvd::kDomainVideoManagerMenu;
    }));
    EXPECT_TRUE(dvd_.Events().WaitFor(dvd::kEcDvdStillOn, mark));
    std::uint32_t available = 0, current = 0;
    EXPECT_EQ(dvd_.Nav().GetCurrentButton(&available, &current), 0);
    EXPECT_EQ(available, 3u);
}

TEST_F(DvdNavigation, aPalVolumeWithoutMenusPlaysItsTitleAndStopsAtTheEnd) {
    // Not ReachMenu: this volume has no menu to stop at, and first play goes directly to the
    // title.
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay("pal/DISC"));
    ASSERT_TRUE(WaitForTitle(1));
    std::uint32_t chapters = 0;
    EXPECT_EQ(dvd_.Nav().GetNumberOfChapters(1, &chapters), 0);
    EXPECT_EQ(chapters, 6u);
    dvd::VideoAttributes video{};
    EXPECT_EQ(dvd_.Nav().GetCurrentVideoAttributes(&video), 0);
    EXPECT_EQ(video[0] >> 4 & 3, 1) << "625/50";
    dvd::TimeCode total = 0;
    EXPECT_EQ(dvd_.Nav().GetTotalTitleTime(&total), 0);
    EXPECT_EQ(total >> 30, dvd::kFrameRate25);
    auto picture = dvd_.LastPicture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->height, 576);
    dvd::AudioAttributes audio{};
    EXPECT_EQ(dvd_.Nav().GetCurrentAudioAttributes(&audio), 0);
    EXPECT_EQ(audio[0] >> 5, 4) << "LPCM";
    EXPECT_NEAR(dvd_.WaitForTone(1000.0, 50.0), 1000.0, 50.0);
    EXPECT_EQ(dvd_.Nav().GoUp(), static_cast<int>(dvdresult::kNoGoUpPgc));
    EXPECT_EQ(dvd_.Nav().MenuCall(dvd::kMenuTitle), static_cast<int>(dvdresult::kMenuDoesNotExist));
    // Chapter 5 is the last but one of six, so the search below leads to the final chapter and
    // from there to the end of the title.
    EXPECT_EQ(dvd_.Nav().ChapterPlay(1, 5), 0);
    ASSERT_TRUE(WaitForTitle(1, 5));
    // The last chapter is short: a busy machine may play it to its end before a look at
    // the place sees it, so its start is taken from the navigator's events.
    const auto mark = dvd_.Events().Mark();
    EXPECT_EQ(dvd_.Nav().NextPGSearch(), 0);
    ASSERT_TRUE(dvd_.Events().WaitFor(
        dvd::kEcDvdChapterStart, mark, [](const Event& e) { return e.p1 == 6; }, 60s));
    // The empty condition accepts any event with this code. With no menu to go back to, the end of
    // the title ends playback.
    EXPECT_TRUE(dvd_.Events().WaitFor(dvd::kEcDvdPlaybackStopped, mark, {}, 60s));
    EXPECT_TRUE(dvd_.WaitForDomain(dvd::kDomainStop));
}

TEST_F(DvdNavigation, theImageOfAVolumePlaysLikeItsFolder) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay("main.iso"));
    ASSERT_TRUE(dvd_.Events().WaitFor(dvd::kEcDvdStillOn, 0));
    std::uint32_t available = 0, current = 0;
    EXPECT_EQ(dvd_.Nav().GetCurrentButton(&available, &current), 0);
    EXPECT_EQ(available, 3u);
    std::string root;
    EXPECT_EQ(dvd_.Nav().GetRoot(&root), 0);
    // For an image the root is the path of the image file itself, as it was given to Open.
    EXPECT_EQ(root, dvdtest::FixturePath("main.iso"));
}

}  // namespace

namespace {

TEST_F(DvdNavigation, aTitleAboveThePlayersParentalLevelIsRefused) {
    std::string error;
    // Opened but not played yet: the levels are read and the limit is set before first play, so
    // the limit holds from the start.
    ASSERT_TRUE(dvd_.Open(dvdtest::FixturePath("parental/DISC"), &error)) << error;
    std::uint32_t levels = 0;
    EXPECT_EQ(dvd_.Nav().GetTitleParentalLevels(2, &levels), 0);
    // Levels come as a mask with one bit for each; title 2 is open to the two highest only.
    EXPECT_EQ(levels, dvd::ParentalLevelBit(7) | dvd::ParentalLevelBit(8));
    EXPECT_EQ(dvd_.Nav().GetTitleParentalLevels(1, &levels), 0);
    EXPECT_EQ(levels, 0xFF00u);
    EXPECT_EQ(dvd_.Nav().ParentalCountrySelect(0x5553), 0);
    // Levels run from 1 to 8, so 9 is refused as an argument. The level read back below is the 1
    // set after it.
    EXPECT_EQ(dvd_.Nav().ParentalLevelSelect(9), static_cast<int>(dvdresult::kInvalidArg));
    EXPECT_EQ(dvd_.Nav().ParentalLevelSelect(1), 0);
    std::uint32_t level = 0, country = 0;
    EXPECT_EQ(dvd_.Nav().GetPlayerParentalLevel(&level, &country), 0);
    EXPECT_EQ(level, 1u);
    EXPECT_EQ(country, 0x5553u);
    // The level was changed before this wait, so the log is searched from its start.
    EXPECT_TRUE(dvd_.Events().WaitFor(dvd::kEcDvdParentalLevelChange, 0,
                                      [](const Event& e) { return e.p1 == 1; }));
    dvd_.Play();
    ASSERT_TRUE(dvd_.Events().WaitFor(dvd::kEcDvdStillOn, 0));
    // Asked for directly, the title is refused in the return value. Through the button below, the
    // activation itself succeeds and the refusal arrives as an error event followed by the stop.
    EXPECT_EQ(dvd_.Nav().TitlePlay(2), static_cast<int>(dvdresult::kLowParentalLevel));
    // The menu's button leads there too; the navigator refuses the title when it starts.
    EXPECT_EQ(dvd_.Nav().LowerButtonSelect(), 0);
    const auto mark = dvd_.Events().Mark();
    EXPECT_EQ(dvd_.Nav().ButtonActivate(), 0);
    EXPECT_TRUE(dvd_.Events().WaitFor(dvd::kEcDvdError, mark, [](const Event& e) {
        return e.p1 == dvd::kErrorLowParentalLevel;
    }));
    EXPECT_TRUE(dvd_.WaitForDomain(dvd::kDomainStop));
    // Title 1 is open to every level.
    EXPECT_EQ(dvd_.Nav().TitlePlay(1), static_cast<int>(dvdresult::kOk));
}

TEST_F(DvdNavigation, withoutALimitTheRestrictedTitlePlays) {
    std::string error;
    ASSERT_TRUE(dvd_.Open(dvdtest::FixturePath("parental/DISC"), &error)) << error;
    // The counterpart of the refused case: same volume and same call, with only the limit changed.
    EXPECT_EQ(dvd_.Nav().ParentalLevelSelect(dvd::kNoParentalLimit), 0);
    dvd_.Play();
    ASSERT_TRUE(dvd_.Events().WaitFor(dvd::kEcDvdStillOn, 0));
    EXPECT_EQ(dvd_.Nav().TitlePlay(2), 0);
    EXPECT_TRUE(WaitForTitle(2));
}

TEST_F(DvdNavigation, aMissingVobStopsPlaybackWithAnErrorEvent) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay("missing-vob/DISC"));
    ASSERT_TRUE(dvd_.Events().WaitFor(dvd::kEcDvdStillOn, 0)) << "the menu is still there";
    const auto mark = dvd_.Events().Mark();
    // The command succeeds, since the missing file matters only when the title's data is read. The
    // failure therefore shows up as an event and a stop, not in the return value.
    EXPECT_EQ(dvd_.Nav().ButtonActivate(), 0);
    EXPECT_TRUE(dvd_.Events().WaitFor(
        dvd::kEcDvdError, mark, [](const Event& e) { return e.p1 == dvd::kErrorUnexpected; }));
    EXPECT_TRUE(dvd_.WaitForDomain(dvd::kDomainStop));
}

TEST_F(DvdNavigation, aTruncatedImageFailsToOpenOrStopsWithAnError) {
    std::string error;
    // Opening may fail at once, and then it must say why. An image that opens goes on to the check
    // below.
    if (!dvd_.Open(dvdtest::FixturePath("truncated.iso"), &error)) {
        EXPECT_FALSE(error.empty());
        return;
    }
    dvd_.Play();
    // Whatever part of the image is there plays; the rest ends in an error, not a hang.
    EXPECT_TRUE(dvd_.Events().WaitFor(dvd::kEcDvdError, 0, {}, std::chrono::seconds(30)) ||
                dvd_.WaitForDomain(dvd::kDomainStop, std::chrono::seconds(1)));
}

TEST_F(DvdNavigation, registersTheNavigatorKnowsAreAnsweredAndTheRestMarkedUnknown) {
    ASSERT_NO_FATAL_FAILURE(ReachMenu());
    EXPECT_EQ(dvd_.Nav().ButtonActivate(), 0);
    ASSERT_TRUE(WaitForTitle(1));
    // Moves the audio register from 0 to 1, so the check below can tell a tracked value from one
    // left at zero.
    EXPECT_EQ(dvd_.Nav().AudioStreamChange(1), 0);
    dvd::SystemRegisters sprm{};
    std::uint32_t known = 0;
    // The return value says that only part of the registers is filled in. Bit n of the mask tells
    // whether register n is known: bit 1 is set, bit 9 is not.
    EXPECT_EQ(dvd_.Nav().GetAllSPRMs(&sprm, &known), static_cast<int>(dvdresult::kFalse));
    // Two letters packed into 16 bits, the first in the high byte: 0x65 is e and 0x6E is n.
    EXPECT_EQ(sprm[0], 0x656E) << "menu language en";
    EXPECT_EQ(sprm[1], 1) << "audio stream";
    EXPECT_EQ(sprm[4], 1) << "title";
    EXPECT_EQ(sprm[12], 0x5553) << "country";
    EXPECT_TRUE(known & (1u << 1));
    EXPECT_FALSE(known & (1u << 9)) << "the navigation timer is not known";
    dvd::GeneralRegisters gprm{};
    // Failures are negative codes, unlike the partial answer above, which is not a failure.
    EXPECT_LT(dvd_.Nav().GetAllGPRMs(&gprm), 0) << "general registers are not available";
    std::uint32_t volumes = 0, current = 0, side = 0, titles = 0;
    EXPECT_EQ(dvd_.Nav().GetCurrentVolumeInfo(&volumes, &current, &side, &titles), 0);
    EXPECT_EQ(titles, 2u);
    EXPECT_EQ(side, 1u);
}

}  // namespace

namespace {

TEST_F(DvdNavigation, anEncryptedTitleWithoutADescramblerReportsCopyProtection) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay("scrambled/DISC"));
    ASSERT_TRUE(dvd_.Events().WaitFor(dvd::kEcDvdStillOn, 0)) << "the menu is not encrypted";
    const auto mark = dvd_.Events().Mark();
    EXPECT_EQ(dvd_.Nav().ButtonActivate(), 0);
    // An error code of its own, so a title that can't be descrambled is told apart from one whose
    // file can't be read.
    EXPECT_TRUE(dvd_.Events().WaitFor(
        dvd::kEcDvdError, mark, [](const Event& e) { return e.p1 == dvd::kErrorCopyProtectFail; }));
    EXPECT_TRUE(dvd_.WaitForDomain(dvd::kDomainStop));
}

}  // namespace

namespace {

// The disc goes away while a title plays: what is left cannot be read.
TEST_F(DvdNavigation, aDiscThatGoesAwayWhilePlayingEndsInAnErrorEvent) {
    namespace fs = std::filesystem;
    // The test destroys a file of the volume, so it works on a copy. The process id in the name
    // keeps test processes running side by side apart.
    const fs::path copy =
        fs::temp_directory_path() / ("bmd-dvd-removed-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left; the copy below would fail on
    // files that already exist.
    fs::remove_all(copy);
    fs::copy(dvdtest::FixturePath("main/DISC"), copy, fs::copy_options::recursive);
    std::string error;
    ASSERT_TRUE(dvd_.Open(copy.string(), &error)) << error;
    dvd_.Play();
    ASSERT_TRUE(dvd_.Events().WaitFor(dvd::kEcDvdStillOn, 0));
    EXPECT_EQ(dvd_.Nav().ButtonActivate(), 0);
    ASSERT_TRUE(WaitForTitle(1));
    // Emptied rather than deleted: on POSIX systems a deleted file stays readable through a handle
    // already open, while a file cut to 0 bytes gives nothing more to anyone reading it.
    fs::resize_file(copy / "VIDEO_TS" / "VTS_01_1.VOB", 0);
    EXPECT_TRUE(dvd_.Events().WaitFor(
        dvd::kEcDvdError, 0, [](const Event& e) { return e.p1 == dvd::kErrorUnexpected; }));
    EXPECT_TRUE(dvd_.WaitForDomain(dvd::kDomainStop));
    fs::remove_all(copy);
}

}  // namespace

namespace {

TEST_F(DvdNavigation, timePlayAndChapterPlayWithAutoStop) {
    ASSERT_NO_FATAL_FAILURE(ReachMenu());
    EXPECT_EQ(dvd_.Nav().TitlePlay(1), 0);
    EXPECT_TRUE(WaitForTitle(1, 2)) << "a title played from a menu's still runs on";
    EXPECT_EQ(dvd_.Nav().TimePlay(1, dvd::MakeTimeCode(0, 0, 4, 0, 0)), 0);
    EXPECT_TRUE(dvd_.WaitForLocation([](const dvd::PlaybackLocation& l) {
        // The limit is 360000 - 45000 = 315000 ticks, or 3.5 s, so playback may begin up to half a
        // second before the time asked for.
        return l.title == 1 && dvd::TicksFromTimeCode(l.timeCode) >= 4 * 90000 - 45000;
    }));
    const auto mark = dvd_.Events().Mark();
    // Title 1, from chapter 1, for one chapter. The title has three, so the stop comes from the
    // limit and not from the end of the title.
    EXPECT_EQ(dvd_.Nav().ChapterPlayAutoStop(1, 1, 1), 0);
    EXPECT_TRUE(dvd_.Events().WaitFor(dvd::kEcDvdChapterAutoStop, mark));
    EXPECT_TRUE(dvd_.WaitForDomain(dvd::kDomainStop));
    // A count of zero chapters is refused as an argument, even with the player stopped.
    EXPECT_EQ(dvd_.Nav().ChapterPlayAutoStop(1, 1, 0), static_cast<int>(dvdresult::kInvalidArg));
}

}  // namespace
