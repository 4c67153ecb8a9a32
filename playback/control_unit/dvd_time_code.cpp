/*
 * Converts between packed BCD digits and milliseconds by shifting each field in or out. Both
 * directions round frames down, so a round trip can lose one: frame 1 becomes 33 ms, which
 * converts back to frame 0.
 */
#include "playback/control_unit/dvd_time_code.h"

namespace {

int BcdByte(uint32_t value, int shift, uint32_t tensMask) {
    const uint32_t units = (value >> shift) & 0xF;
    const uint32_t tens = (value >> (shift + 4)) & tensMask;
    return int(tens * 10 + units);
}

uint32_t ToBcd(int64_t value) {
    return uint32_t((value / 10) << 4 | (value % 10));
}

}  // namespace

int64_t DvdTimeCodeToMilliseconds(uint32_t timeCode) {
    const int hours = BcdByte(timeCode, 0, 0xF);
    const int minutes = BcdByte(timeCode, 8, 0xF);
    const int seconds = BcdByte(timeCode, 16, 0xF);
    // The narrower mask keeps the frame-rate code in bits 30-31 out of the tens digit.
    const int frames = BcdByte(timeCode, 24, 0x3);
    const int64_t whole = (int64_t(hours) * 3600 + minutes * 60 + seconds) * 1000;
    return whole + int64_t(frames * 1000.0 / 30.0);
}

uint32_t MillisecondsToDvdTimeCode(int64_t milliseconds) {
    if (milliseconds < 0)
        milliseconds = 0;
    const int64_t hours = milliseconds / 3600000 % 60;
    const int64_t minutes = milliseconds / 60000 % 60;
    const int64_t seconds = milliseconds / 1000 % 60;
    const int64_t frames = milliseconds % 1000 * 30 / 1000;
    // 3723500 ms is 1:02:03 and 15 frames, giving 0x15030201.
    return ToBcd(hours) | ToBcd(minutes) << 8 | ToBcd(seconds) << 16 | ToBcd(frames) << 24;
}
