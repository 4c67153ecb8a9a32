#pragma once
// The DVD BCD time code: hours, minutes, seconds and frames as binary-coded decimal
// digits in one 32-bit value, low byte first (bits 0-7 hours, 8-15 minutes, 16-23
// seconds, 24-29 frames, 30-31 frame-rate code).

#include <cstdint>

// Milliseconds of a time code. Frames always count at 30 per second; the frame-rate
// code is ignored.
int64_t DvdTimeCodeToMilliseconds(uint32_t timeCode);

// The time code of a position in milliseconds (hours modulo 60, frames at 30 per
// second, frame-rate bits 0).
uint32_t MillisecondsToDvdTimeCode(int64_t milliseconds);

// The frame-rate code: the two top bits.
inline uint32_t DvdTimeCodeFrameRate(uint32_t timeCode) {
    return timeCode >> 30;
}
