/*
 * Converts between 90 kHz ticks, the disc's own time bytes and a packed 32-bit time code. The code
 * holds two-digit BCD fields, from hours in the lowest byte up to frames, with the frame rate in
 * the top two bits.
 */
#include "playback/dvd/dvd_time.h"

namespace dvd {
namespace {

// Keeps the two lowest decimal digits: 59 becomes 0x59.
std::uint32_t Bcd(int value) {
    return static_cast<std::uint32_t>(((value / 10) % 10) << 4 | (value % 10));
}
int FromBcd(std::uint32_t bcd) {
    return static_cast<int>((bcd >> 4) * 10 + (bcd & 0x0F));
}
int FramesPerSecond(std::uint32_t rateCode) {
    return rateCode == kFrameRate25 ? 25 : 30;
}

}  // namespace

// For 1:02:03, frame 4, rate code 3, the result is 0xC4030201.
TimeCode MakeTimeCode(int hours, int minutes, int seconds, int frames, std::uint32_t rateCode) {
    return Bcd(hours) | Bcd(minutes) << 8 | Bcd(seconds) << 16 | (Bcd(frames) & 0x3F) << 24 |
           (rateCode & 3u) << 30;
}

TimeCode TimeCodeFromTicks(std::int64_t ticks, std::uint32_t rateCode) {
    // Negative remainders would spoil the BCD digits.
    if (ticks < 0)
        ticks = 0;
    const std::int64_t totalSeconds = ticks / 90000;
    const std::int64_t rest = ticks % 90000;
    // Rounds down: 135000 ticks at 25 frames leave 45000, giving frame 12.
    const int frames = static_cast<int>(rest * FramesPerSecond(rateCode) / 90000);
    return MakeTimeCode(static_cast<int>(totalSeconds / 3600 % 100),
                        static_cast<int>(totalSeconds / 60 % 60),
                        static_cast<int>(totalSeconds % 60), frames, rateCode);
}

std::int64_t TicksFromTimeCode(TimeCode code) {
    const int hours = FromBcd(code & 0xFF);
    const int minutes = FromBcd(code >> 8 & 0xFF);
    const int seconds = FromBcd(code >> 16 & 0xFF);
    const int frames = FromBcd(code >> 24 & 0x3F);
    // The 64-bit constants prevent overflow from seven hours on.
    const std::int64_t whole = (hours * 3600LL + minutes * 60LL + seconds) * 90000LL;
    return whole + frames * 90000LL / FramesPerSecond(code >> 30);
}

std::uint32_t RateCodeOfDiscFrame(std::uint8_t frameWithRate) {
    // The disc stores 1 (binary 01) for 25 and 3 (binary 11) for 30 frames a second.
    return frameWithRate >> 6;
}

// The disc's bytes are already BCD, so they are only moved into place.
TimeCode TimeCodeFromDiscTime(std::uint8_t hour, std::uint8_t minute, std::uint8_t second,
                              std::uint8_t frameWithRate) {
    return static_cast<TimeCode>(hour) | static_cast<TimeCode>(minute) << 8 |
           static_cast<TimeCode>(second) << 16 | static_cast<TimeCode>(frameWithRate & 0x3F) << 24 |
           static_cast<TimeCode>(RateCodeOfDiscFrame(frameWithRate)) << 30;
}

}  // namespace dvd
