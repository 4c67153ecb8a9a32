// The time of a program stream pack, from hand-made packs of both MPEG syntaxes.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "playback/vcd/vcd_pack_time.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A 33-bit time in the 5-byte PTS form with the given 4-bit prefix.
void Put33(Bytes& b, std::uint8_t prefix, std::uint64_t t) {
    // The 33 bits are split 3, 15 and 15, each group closed by a marker bit of 1. With prefix 2,
    // 90000 becomes 21 00 05 BF 21 in hex.
    b.push_back(std::uint8_t((prefix << 4) | ((t >> 29) & 0x0E) | 1));
    b.push_back(std::uint8_t(t >> 22));
    b.push_back(std::uint8_t(((t >> 14) & 0xFE) | 1));
    b.push_back(std::uint8_t(t >> 7));
    b.push_back(std::uint8_t(((t << 1) & 0xFE) | 1));
}

// Twelve bytes: start code, five of clock, three of mux rate. The clock's prefix 0010 sets this
// syntax apart from MPEG-2, whose byte there begins with the bits 01.
Bytes Mpeg1Pack(std::uint64_t scr) {
    Bytes b{0, 0, 1, 0xBA};
    Put33(b, 0x2, scr);
    b.insert(b.end(), {0x80, 0x1B, 0x83});  // mux rate
    return b;
}

Bytes Mpeg2Pack(std::uint64_t scr) {
    Bytes b{0, 0, 1, 0xBA};
    // Here the clock has marker bits in other places: bits 32 to 30 sit above a marker (the 4 in
    // 0x44), with bits 29 and 28 below it.
    b.push_back(std::uint8_t(0x44 | ((scr >> 27) & 0x38) | ((scr >> 28) & 0x03)));
    b.push_back(std::uint8_t(scr >> 20));
    b.push_back(std::uint8_t(((scr >> 12) & 0xF8) | 0x04 | ((scr >> 13) & 0x03)));
    b.push_back(std::uint8_t(scr >> 5));
    b.push_back(std::uint8_t(((scr << 3) & 0xF8) | 0x04));
    b.push_back(0x01);                      // SCR extension, marker
    b.insert(b.end(), {0x01, 0x89, 0xC3});  // mux rate
    // The low three bits give the stuffing length, so the first packet starts at byte 16 instead
    // of 14.
    b.push_back(0xF8 | 2);                  // two stuffing bytes
    b.insert(b.end(), {0xFF, 0xFF});
    return b;
}

void SystemHeader(Bytes& b) {
    // The length field of 6 counts the bytes after it; a reader steps over the whole header by it
    // to reach the first packet.
    b.insert(b.end(), {0, 0, 1, 0xBB, 0, 6, 0x80, 0, 1, 0x04, 0xE1, 0xFF});
}

void Mpeg1Pes(Bytes& b, std::uint8_t id, std::optional<std::uint64_t> pts) {
    // The length covers two stuffing bytes, two of STD buffer and then either five of time or the
    // single 0x0F that says there is none: 9 or 5.
    b.insert(b.end(), {0, 0, 1, id, 0, pts ? std::uint8_t(9) : std::uint8_t(5)});
    b.insert(b.end(), {0xFF, 0xFF, 0x60, 0x2E});  // stuffing, STD buffer
    if (pts)
        Put33(b, 0x2, *pts);
    else
        b.push_back(0x0F);
}

void Mpeg2Pes(Bytes& b, std::uint8_t id, std::uint64_t pts) {
    // Length 8 is three header bytes plus the five of time; 0x80 flags a presentation time without
    // a decoding time.
    b.insert(b.end(), {0, 0, 1, id, 0, 8, 0x81, 0x80, 5});
    Put33(b, 0x2, pts);
}

struct PackCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    Bytes (*make)();
    std::optional<std::uint64_t> time;
};

class VideoCdPackTime : public ::testing::TestWithParam<PackCase> {};

TEST_P(VideoCdPackTime, isTheFirstPresentationTimeElseTheClockReference) {
    const Bytes pack = GetParam().make();
    EXPECT_EQ(vcd::PackTime(pack.data(), pack.size()), GetParam().time);
}

INSTANTIATE_TEST_SUITE_P(
    Packs, VideoCdPackTime,
    ::testing::Values(PackCase{"mpeg1Video",
                               [] {
                                   // The clock differs from the packet's time, so the result shows
                                   // which was taken. This time needs bit 32; kept in 32 bits it
                                   // would shrink to 0x23456789.
                                   Bytes b = Mpeg1Pack(1000);
                                   Mpeg1Pes(b, 0xE0, 0x1'2345'6789);
                                   return b;
                               },
                               0x1'2345'6789},
                      PackCase{"mpeg1SystemHeaderThenAudio",
                               [] {
                                   Bytes b = Mpeg1Pack(1000);
                                   SystemHeader(b);
                                   Mpeg1Pes(b, 0xC0, 90000);
                                   return b;
                               },
                               90000},
                      PackCase{"mpeg1PacketWithoutTimeThenOneWith",
                               [] {
                                   Bytes b = Mpeg1Pack(1000);
                                   // A packet without a time must not end the search, or the
                                   // clock's 1000 would be returned instead of 4500.
                                   Mpeg1Pes(b, 0xE0, std::nullopt);
                                   Mpeg1Pes(b, 0xC0, 4500);
                                   return b;
                               },
                               4500},
                      PackCase{"mpeg1WithoutPresentationTime",
                               [] {
                                   Bytes b = Mpeg1Pack(123456);
                                   Mpeg1Pes(b, 0xE0, std::nullopt);
                                   return b;
                               },
                               123456},
                      PackCase{"mpeg2Video",
                               [] {
                                   Bytes b = Mpeg2Pack(77777);
                                   Mpeg2Pes(b, 0xE0, 0x1'0000'0001);
                                   return b;
                               },
                               0x1'0000'0001},
                      PackCase{"mpeg2OnlyTheClock", [] { return Mpeg2Pack(0x1'FFFF'FFFF); },
                               0x1'FFFF'FFFF},
                      PackCase{"noPack", [] { return Bytes{0, 0, 1, 0xE0, 0, 0}; }, std::nullopt},
                      PackCase{"cutInsideThePackHeader",
                               [] {
                                   Bytes b = Mpeg1Pack(1000);
                                   // Four of the five clock bytes remain, so not even the fallback
                                   // can be read.
                                   b.resize(8);
                                   return b;
                               },
                               std::nullopt},
                      PackCase{"cutInsideThePacket",
                               [] {
                                   Bytes b = Mpeg1Pack(1000);
                                   Mpeg1Pes(b, 0xE0, 90000);
                                   // Of 27 bytes 24 stay, with two of the time's five; the intact
                                   // clock is used instead.
                                   b.resize(b.size() - 3);  // the time's last bytes are missing
                                   return b;
                               },
                               1000},
                      PackCase{"empty", [] { return Bytes{}; }, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VideoCdPackTime, ticksBecomeNanoseconds) {
    // The clock runs at 90 kHz, so a tick is 11111.1 ns. Both inputs divide evenly, which leaves
    // rounding untested.
    EXPECT_EQ(vcd::MpegTimeToNs(90000), 1'000'000'000u);
    EXPECT_EQ(vcd::MpegTimeToNs(9), 100'000u);
}

}  // namespace
