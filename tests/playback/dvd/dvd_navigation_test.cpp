// The navigator driven as the player drives it, on real pipelines and authored volumes.

#include <gtest/gtest.h>

#include <thread>

#include "playback/dvd/dvd_time.h"
#include "tests/playback/dvd/dvd_harness.h"

namespace {

using namespace std::chrono_literals;
using dvdtest::CDvdHarness;
using dvdtest::Event;

class DvdNavigation : public ::testing::Test {
protected:
    void OpenAndPlay(const std::string& volume) {
        std::string error;
        ASSERT_TRUE(dvd_.Open(dvdtest::FixturePath(volume), &error)) << error;
        dvd_.Play();
    }
    // First play of the main volume ends on the menu, a still with buttons.
    void ReachMenu() {
        ASSERT_NO_FATAL_FAILURE(OpenAndPlay("main/DISC"));
        ASSERT_TRUE(dvd_.Events().WaitFor(dvd::kEcDvdStillOn, 0));
        ASSERT_TRUE(dvd_.WaitForDomain(dvd::kDomainVideoManagerMenu));
    }
    std::uint32_t Button() {
        std::uint32_t available = 0, current = 0;
        EXPECT_EQ(dvd_.Nav().GetCurrentButton(&available, &current), 0);
        return current;
    }
    bool WaitForTitle(std::uint32_t title, std::uint32_t chapter = 0) {
        return dvd_.WaitForLocation([=](const dvd::PlaybackLocation& l) {
            return l.title == title && (chapter == 0 || l.chapter == chapter);
        });
    }
    // Share of yellow highlight pixels around menu button n (1..3).
    static double HighlightShare(const dvdtest::Picture& p, int button) {
        const double top = (146 + 80 * (button - 1)) / 480.0;
        return p.ShareNear(200 / 720.0, top, 556 / 720.0, top + 48 / 480.0, 255, 255, 0, 90);
    }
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
    EXPECT_EQ(static_cast<std::uint32_t>(still->p2), 0xFFFFFFFFu) << "endless";
    EXPECT_TRUE(dvd_.Events().WaitFor(dvd::kEcDvdDomainChange, 0,
                                      [](const Event& e) { return e.p1 == dvd::kDomainVideoManagerMenu; }));
    std::uint32_t available = 0, current = 0;
    ASSERT_EQ(dvd_.Nav().GetCurrentButton(&available, &current), 0);
    EXPECT_EQ(available, 3u);
    EXPECT_EQ(current, 1u);
    // The highlight of button 1 (a yellow frame around 202,150 .. 552,190) is drawn.
    auto picture = dvd_.WaitForPicture([this](const dvdtest::Picture& p) { return HighlightShare(p, 1) > 0.02; });
    ASSERT_TRUE(picture);
    if (const char* dump = std::getenv("BMD_DVD_DUMP")) picture->SavePpm(std::string(dump) + "/menu.ppm");
    EXPECT_EQ(picture->width, 720);
    EXPECT_EQ(picture->height, 480);
    EXPECT_GT(HighlightShare(*picture, 1), 0.02);
    EXPECT_LT(HighlightShare(*picture, 2), 0.005);
}

}  // namespace
