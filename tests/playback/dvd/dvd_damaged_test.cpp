// Damaged copies of the authored volumes (make-dvd-damaged.sh): each ends in a clear
// failure (the volume refused, or the navigator's DVD error) or plays, and the process
// that plays it lives on whatever the disc libraries make of the damage.

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/playback/dvd/dvd_harness.h"

namespace {

using namespace std::chrono_literals;
using dvdtest::CDvdHarness;
using dvdtest::Event;

enum class Outcome { kNone, kRefused, kCommandRefused, kError, kStopped, kPlays };

const char* Name(Outcome outcome) {
    switch (outcome) {
        case Outcome::kRefused:
            return "refused at open";
        case Outcome::kCommandRefused:
            return "the command refused";
        case Outcome::kError:
            return "DVD error";
        case Outcome::kStopped:
            return "stopped by the disc";
        case Outcome::kPlays:
            return "plays";
        default:
            return "nothing";
    }
}

// What the events since `mark` and the pictures say, once one of them is clear.
Outcome WaitForOutcome(CDvdHarness& dvd, std::size_t mark, std::uint64_t picturesBefore,
                       std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        bool domain = false;
        bool still = false;
        for (const Event& e : dvd.Events().Since(mark)) {
            if (e.code == dvd::kEcDvdStillOn)
                still = true;
            if (e.code == dvd::kEcDvdError)
                return Outcome::kError;
            if (e.code == dvd::kEcDvdPlaybackStopped)
                return Outcome::kStopped;
            if (e.code == dvd::kEcDvdDomainChange && e.p1 != dvd::kDomainStop &&
                e.p1 != dvd::kDomainFirstPlay)
                domain = true;
        }
        // A picture that moves on, or a still picture of a menu.
        const auto pictures = dvd.PicturesShown();
        if (domain && (pictures > picturesBefore + 1 || (still && pictures > picturesBefore)))
            return Outcome::kPlays;
        dvd.Events().WaitFor(-1, mark, {}, 100ms);  // a pause that ends with any event
    }
    return Outcome::kNone;
}

class DvdDamagedVolume : public ::testing::TestWithParam<int> {};

TEST_P(DvdDamagedVolume, endsInAClearFailureOrPlays) {
    char name[32];
    std::snprintf(name, sizeof name, "damaged/%02d/DISC", GetParam());
    CDvdHarness dvd;
    std::string error;
    if (!dvd.Open(dvdtest::FixturePath(name), &error)) {
        // Refused as an invalid volume, with its reason.
        EXPECT_FALSE(error.empty());
        RecordProperty("outcome", Name(Outcome::kRefused));
        std::printf("%s: %s (%s)\n", name, Name(Outcome::kRefused), error.c_str());
        return;
    }
    dvd.Play();
    const Outcome start = WaitForOutcome(dvd, 0, 0, 90s);
    EXPECT_NE(start, Outcome::kNone) << name << ": neither plays nor fails";
    // Then the first title, as the menu would: a damaged table may take the machine
    // down here.
    Outcome title = Outcome::kNone;
    if (start != Outcome::kError) {
        const auto mark = dvd.Events().Mark();
        const auto pictures = dvd.PicturesShown();
        if (dvd.Nav().TitlePlay(1) < 0) {
            title = Outcome::kCommandRefused;
        } else {
            title = WaitForOutcome(dvd, mark, pictures, 90s);
            EXPECT_NE(title, Outcome::kNone) << name << ": title 1 neither plays nor fails";
        }
    }
    RecordProperty("outcome", Name(start));
    std::printf("%s: %s, then title 1: %s\n", name, Name(start), Name(title));
    dvd.Stop();
}

INSTANTIATE_TEST_SUITE_P(Seeds, DvdDamagedVolume, ::testing::Range(1, 21));

}  // namespace
