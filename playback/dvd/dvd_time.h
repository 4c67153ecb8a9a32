#pragma once
// Conversions between DVD BCD time codes, the disc's own time records and 90 kHz
// clock ticks.

#include <cstdint>

#include "playback/dvd/dvd_types.h"

namespace dvd {

// A time code from hours, minutes, seconds and frames (each below 100) and a
// frame-rate code.
TimeCode MakeTimeCode(int hours, int minutes, int seconds, int frames, std::uint32_t rateCode);
// A time code for a number of 90 kHz ticks, frames counted at the given rate code.
TimeCode TimeCodeFromTicks(std::int64_t ticks, std::uint32_t rateCode);
// 90 kHz ticks of a time code; frames count at the time code's own rate (30 a
// second when it has none).
std::int64_t TicksFromTimeCode(TimeCode code);
// A time code from the disc's time record (BCD hours, minutes, seconds; frames with
// the rate in the top two bits).
TimeCode TimeCodeFromDiscTime(std::uint8_t hour, std::uint8_t minute, std::uint8_t second,
                              std::uint8_t frameWithRate);
// The frame-rate code of a disc time record's frame byte (1 for 25, 3 for 30).
std::uint32_t RateCodeOfDiscFrame(std::uint8_t frameWithRate);

}  // namespace dvd
