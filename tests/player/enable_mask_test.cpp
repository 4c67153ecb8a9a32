/*
 * Checks how the enable mask of the player's controls is worked out. A preset and a set of facts
 * about the media go through RecomputeMask, and the low and high words that come back are compared
 * with a table. Separate tests put a mask through ApplyUserOperationsToMask, which takes away what
 * a disc forbids, and ask IsEnabledInMask about single controls.
 */
#include "player/enable_mask.h"

#include <gtest/gtest.h>

#include "playback/control_unit/player_events.h"

namespace {

// What each media state shows, as the presets and the rules after them make it.
struct MaskCase {
    // Printed when the case fails, since the masks alone do not tell which state was tried.
    const char* what;
    EnableMask preset;
    MaskFacts facts;
    EnableMask expected;
};

// Builds the facts for a state with a control unit. Fields not set here keep the defaults of
// MaskFacts, so a case that needs another fact sets it on the returned copy.
MaskFacts Facts(int mediaMode, bool videoRectEmpty, bool running = true, int domain = 5) {
    MaskFacts facts;
    facts.haveControlUnit = true;
    facts.mediaMode = mediaMode;
    facts.videoRectEmpty = videoRectEmpty;
    facts.running = running;
    facts.dvdDomain = domain;
    return facts;
}

// The expected values show what the facts do to a preset. MASK_VIEW is added for media with video
// whose rectangle is known: the file ready case gives 0xF007DFC5 | MASK_VIEW, while the same
// preset with an empty rectangle stays at 0xF007DFC5. Audio-only media and full screen do not get
// it either. On a DVD in the title domain, running without scanning turns Play off, and standing
// still or scanning turns Pause off.
TEST(EnableMask, eachMediaStateEnablesTheControlsOfItsPreset) {
    MaskFacts none;  // nothing open, no control unit yet
    // This and the next two differ from the plain playing file in one fact each, so whatever their
    // rows lack against that row is the effect of that fact: the sound controls, MASK_VIEW, or the
    // two forward controls.
    MaskFacts noMixer = Facts(MEDIA_FILE, false);
    noMixer.haveMixer = false;
    MaskFacts fullScreen = Facts(MEDIA_FILE, false);
    fullScreen.fullScreen = true;
    MaskFacts ownSplitter = Facts(MEDIA_FILE, false);
    ownSplitter.ownSplitter = true;
    MaskFacts dvdScanning = Facts(MEDIA_DVD, false, true, DVD_DOMAIN_TITLE);
    dvdScanning.scanning = true;
    // clang-format off
    const MaskCase cases[] = {
        {"nothing open", ENABLE_IDLE, none, {0xF006DC01, 0x3FF}},
        {"file ready", ENABLE_READY, Facts(MEDIA_FILE, false), {0xF007DFC5 | MASK_VIEW, 0x7FF}},
        {"file playing", ENABLE_FILE_PLAYING, Facts(MEDIA_FILE, false), {0xF007DF2E | MASK_VIEW, 0x3FF}},
        {"file stopped", ENABLE_FILE_STOPPED, Facts(MEDIA_FILE, false), {0xF007DF01 | MASK_VIEW, 0x3FF}},
        {"file scanning", ENABLE_FILE_SCANNING, Facts(MEDIA_FILE, false), {0xF007DF2D | MASK_VIEW, 0x3FF}},
        {"audio only playing", ENABLE_FILE_PLAYING, Facts(MEDIA_NO_VIDEO, false), {0xF007DF2E & ~MASK_VIEW, 0x3FF}},
        {"no picture size yet", ENABLE_READY, Facts(MEDIA_FILE, true), {0xF007DFC5, 0x7FF}},
        {"full screen", ENABLE_FILE_PLAYING, fullScreen, {0xF007DF2E, 0x3FF}},
        {"own splitter cannot scan forward",
         ENABLE_FILE_PLAYING, ownSplitter, {(0xF007DF2E | MASK_VIEW) & ~(MASK_FAST_FORWARD | MASK_SLOW_FORWARD), 0x3FF}},
        {"no mixer", ENABLE_FILE_PLAYING, noMixer, {(0xF007DF2E | MASK_VIEW) & ~MASK_SOUND_CONTROLS, 0x3FF}},
        {"DVD menu",
         ENABLE_DVD_MENU, Facts(MEDIA_DVD, false, true, DVD_DOMAIN_VIDEO_MANAGER_MENU),
         {(0xFFFEDF1F | MASK_VIEW) & ~MASK_PLAY, 0x3FF}},
        {"DVD title",
         ENABLE_DVD_TITLE, Facts(MEDIA_DVD, false, true, DVD_DOMAIN_TITLE),
         {(0xF7FFDF1F | MASK_VIEW) & ~MASK_PLAY, 0x3FF}},
        {"DVD first play",
         ENABLE_DVD_TITLE, Facts(MEDIA_DVD, false, true, DVD_DOMAIN_FIRST_PLAY),
         {(0xF7FFDF1F | MASK_VIEW) & ~MASK_PLAY, 0x3FF}},
        {"DVD stopped domain",
         ENABLE_IDLE, Facts(MEDIA_DVD, false, true, DVD_DOMAIN_STOP), {0xF006DC01 | MASK_VIEW, 0x3FF}},
        {"DVD not running shows Play",
         ENABLE_DVD_TITLE, Facts(MEDIA_DVD, false, false, DVD_DOMAIN_TITLE),
         {(0xF7FFDF1F | MASK_VIEW) & ~MASK_PAUSE, 0x3FF}},
        {"DVD scanning shows Play",
         ENABLE_SCANNING, dvdScanning, {(0xF006DC05 | MASK_VIEW | MASK_PLAY) & ~MASK_PAUSE, 0x3FF}},
        {"DVD paused", ENABLE_DVD_PAUSED, Facts(MEDIA_DVD, false, false, DVD_DOMAIN_TITLE),
         {0xF006DC05 | MASK_VIEW, 0x7FF}},
    };
    // clang-format on
    for (const MaskCase& c : cases) {
        const EnableMask mask = RecomputeMask(c.preset, c.facts);
        // The low word is printed in hex because the table writes it that way.
        EXPECT_EQ(mask.low, c.expected.low) << c.what << std::hex << " got " << mask.low;
        EXPECT_EQ(mask.high, c.expected.high) << c.what;
    }
}

// Uses the title set menu domain, where the table above has the video manager menu, so both menu
// domains are seen to turn Play off while the disc runs.
TEST(EnableMask, inADvdMenuPlayIsOffAndPauseRootMenuAndResumeAreOn) {
    const EnableMask mask =
        RecomputeMask(ENABLE_DVD_MENU, Facts(MEDIA_DVD, false, true, DVD_DOMAIN_TITLE_SET_MENU));
    EXPECT_FALSE(mask.low & MASK_PLAY);
    EXPECT_TRUE(mask.low & MASK_PAUSE);
    EXPECT_TRUE(mask.low & MASK_DVD_ROOT_MENU);
    EXPECT_TRUE(mask.low & MASK_DVD_RESUME);
}

TEST(EnableMask, forbiddenUserOperationsClearTheirControlsAndNothingElse) {
    // A set bit in uops forbids an operation, and cleared names the low bits that must go with it.
    // One operation can take several controls, as 0x20 does, and two operations together take the
    // union of theirs.
    struct UopCase {
        uint32_t uops;
        uint32_t cleared;
    };
    const UopCase cases[] = {
        {0x10000, MASK_DVD_RESUME},
        {0x00800, MASK_DVD_ROOT_MENU},
        {0x00100, MASK_FAST_FORWARD},
        {0x00200, MASK_REWIND},
        {0x00002, MASK_PREVIOUS | MASK_NEXT},
        {0x00020, MASK_PREVIOUS | MASK_NEXT | MASK_POSITION_SLIDER},
        {0x00001, MASK_POSITION_SLIDER},
        {0x100000, MASK_AUDIO_TRACK},
        {0x200000, MASK_SUBTITLE_TRACK},
        {0x00400 | 0x8000 | 0x2000, 0},  // menus only: no panel control
        {0x100 | 0x200, MASK_FAST_FORWARD | MASK_REWIND},
    };
    // Starting with the whole low word set makes the comparison with ~cleared strict: a bit
    // cleared by mistake fails the case just as a bit left on does.
    const EnableMask all{0xFFFFFFFF, 0x7FF};
    for (const UopCase& c : cases) {
        const EnableMask mask = ApplyUserOperationsToMask(all, c.uops);
        EXPECT_EQ(mask.low, ~c.cleared) << std::hex << c.uops;
        EXPECT_EQ(mask.high, 0x7FFu) << "user operations never touch the high word";
    }
    // Forward scan forbidden: Fast Forward is off although the title preset set it.
    EXPECT_FALSE(ApplyUserOperationsToMask(ENABLE_DVD_TITLE, 0x100).low & MASK_FAST_FORWARD);
}

// The high argument decides when it is not 0, and with 0 the low bits are asked instead. Of
// several low bits one is enough: PLAY | STOP counts as enabled here although only PLAY is in the
// mask.
TEST(EnableMask, aHighBitAnswersForItsControlsAndOtherwiseTheLowBitsDo) {
    const EnableMask mask{MASK_PLAY, MASKH_EJECT};
    EXPECT_TRUE(IsEnabledInMask(mask, 0, MASKH_EJECT));
    EXPECT_FALSE(IsEnabledInMask(mask, 0, MASKH_CAPTURE));
    EXPECT_TRUE(IsEnabledInMask(mask, MASK_PLAY, 0));
    EXPECT_FALSE(IsEnabledInMask(mask, MASK_STOP, 0));
    EXPECT_TRUE(IsEnabledInMask(mask, MASK_PLAY | MASK_STOP, 0));
}

}  // namespace
