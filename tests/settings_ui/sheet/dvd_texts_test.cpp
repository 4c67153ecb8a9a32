// The DVD debug page's texts of attributes and times.

#include <gtest/gtest.h>

#include "settings_ui/sheet/dvd_texts.h"

TEST(DvdTexts, videoAttributesGiveAspectSystemRateAndSourceResolution) {
    struct Case {
        std::uint8_t first;
        std::uint8_t second;
        std::uint32_t rate;
        const char* mode;
        const char* resolution;
    };
    const Case cases[] = {
        {0x10, 0x00, 1, "4x3 - 625/50 (25fps)", "720x576"},
        {0x1C, 0x18, 1, "16x9 - 625/50 (25fps)", "352x288"},
        {0x00, 0x08, 3, "4x3 - 525/60 (30fps)", "704x480"},
        {0x0C, 0x10, 0, "16x9 - 525/60 (??fps)", "352x480"},
        {0x04, 0x20, 3, "4x3 - 525/60 (30fps)", "Unknown"},  // one aspect bit only
        {0x30, 0x00, 2, "4x3 - 525/60 (??fps)", "720x480"},  // system bits 3 are not PAL
    };
    for (const Case& c : cases) {
        const dvd::VideoAttributes attributes{c.first, c.second};
        EXPECT_EQ(DvdVideoModeText(attributes, c.rate), QString::fromLatin1(c.mode))
            << int(c.first);
        EXPECT_EQ(DvdSourceResolutionText(attributes), QString::fromLatin1(c.resolution))
            << int(c.second);
    }
}

TEST(DvdTexts, audioAttributesGiveCodingAndChannels) {
    const char* const codings[] = {
        "Dolby AC-3", "Unknown", "MPEG1 or MPEG2", "MPEG2", "Linear PCM", "Unknown", "DTS", "SDDS"};
    const char* const channels[] = {"1ch (mono)",  "2ch (stereo)", "3ch (multi)", "4ch (multi)",
                                    "5ch (multi)", "6ch (multi)",  "7ch (multi)", "8ch (multi)"};
    for (int i = 0; i < 8; ++i) {
        dvd::AudioAttributes attributes{};
        // The coding sits in the top three bits and the channel count less one in the low three
        // bits of the next byte. The remaining bits are set to ones to show that they are ignored:
        // i = 4 gives 0x9F and 0xFC, read as Linear PCM with 5 channels.
        attributes[0] = std::uint8_t(i << 5 | 0x1F);
        attributes[1] = std::uint8_t(0xF8 | i);
        EXPECT_EQ(DvdAudioCodingText(attributes), QString::fromLatin1(codings[i])) << i;
        EXPECT_EQ(DvdAudioChannelsText(attributes), QString::fromLatin1(channels[i])) << i;
    }
}

TEST(DvdTexts, timesShowHoursMinutesAndSeconds) {
    // The bytes are binary-coded decimal with the hours lowest: 01, then 32 minutes, then 45
    // seconds.
    EXPECT_EQ(DvdTimeCodeText(0x00453201u), QStringLiteral("1:32:45"));
    EXPECT_EQ(DvdTimeCodeText(0xC0590000u), QStringLiteral("0:00:59")) << "frames and rate ignored";
    // Digits of 0xF are not decimal, so there is no time to show.
    EXPECT_TRUE(DvdTimeCodeText(0xFFFFFFFFu).isEmpty());
    EXPECT_EQ(DvdSecondsText(3725), QStringLiteral("1:02:05"));
    EXPECT_EQ(DvdSecondsText(61 * 3600), QStringLiteral("1:00:00")) << "hours modulo 60";
    EXPECT_TRUE(DvdSecondsText(-1).isEmpty());
    EXPECT_EQ(DvdDomainText(4), QStringLiteral("eDvdTitleDomain"));
    EXPECT_EQ(DvdDomainText(0), QStringLiteral("Unknown Domain"));
}
