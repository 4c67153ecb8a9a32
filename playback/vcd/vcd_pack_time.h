#pragma once
// The time an MPEG program stream pack stands for: the presentation time of the first
// packet in it that carries one, else the pack's system clock reference. A VideoCD
// sector's user data is one pack; its auto-pause points are sectors whose subheader has
// the trigger bit, and the player pauses when the picture of that time is on screen.
//
// Pure functions; every read is checked against the end of the data.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace vcd {

// In 90 kHz units. MPEG-1 and MPEG-2 pack headers, system headers, padding and PES
// packets of both syntaxes. Nothing when the data is no pack or carries no time.
std::optional<std::uint64_t> PackTime(const std::uint8_t* data, std::size_t size);
// The presentation time of the first packet in the pack that carries one; nothing when
// none does (the clock reference does not count).
std::optional<std::uint64_t> PackPresentationTime(const std::uint8_t* data, std::size_t size);

// 90 kHz units to nanoseconds.
inline constexpr std::uint64_t MpegTimeToNs(std::uint64_t ticks) {
    return ticks * 100000 / 9;
}

}  // namespace vcd
