/*
 * Reads a time in 90 kHz units from an MPEG pack at the very start of a buffer, in MPEG-1 or
 * MPEG-2 syntax. ReadPackTime decodes the pack header's clock, then walks the packets by their
 * length fields until one carries a PTS. The two public functions differ in what they return
 * without a PTS: the clock or nothing.
 */
#include "playback/vcd/vcd_pack_time.h"

namespace vcd {

namespace {

constexpr std::uint8_t kPackStart = 0xBA;
constexpr std::uint8_t kProgramEnd = 0xB9;
constexpr std::uint8_t kPrivateStream1 = 0xBD;
constexpr std::uint8_t kFirstAudioStream = 0xC0;
constexpr std::uint8_t kLastVideoStream = 0xEF;

class CReader {
public:
    CReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    // Skip may move past the end, so the position is compared first; otherwise the subtraction
    // would wrap. Peek checks nothing and relies on a preceding Has.
    bool Has(std::size_t bytes) const { return at_ <= size_ && size_ - at_ >= bytes; }
    std::uint8_t Peek(std::size_t ahead = 0) const { return data_[at_ + ahead]; }
    void Skip(std::size_t bytes) { at_ += bytes; }
    std::size_t At() const { return at_; }
    const std::uint8_t* Here() const { return data_ + at_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// A 33-bit time in the 5-byte form of PTS and MPEG-1 SCR fields (marker bits ignored).
std::uint64_t Time33(const std::uint8_t* p) {
    // The bytes 21 00 05 BF 21 (hex) give 65536 + 24448 + 16 = 90000, one second.
    return (std::uint64_t(p[0] & 0x0E) << 29) | (std::uint64_t(p[1]) << 22) |
           (std::uint64_t(p[2] & 0xFE) << 14) | (std::uint64_t(p[3]) << 7) |
           (std::uint64_t(p[4]) >> 1);
}

// The MPEG-2 SCR base from its 6-byte field.
std::uint64_t Mpeg2Scr(const std::uint8_t* p) {
    // The marker bits split the value into runs of 3, 15 and 15 bits, hence the separate masks;
    // the 27 MHz extension in the last bytes is dropped.
    return (std::uint64_t(p[0] & 0x38) << 27) | (std::uint64_t(p[0] & 0x03) << 28) |
           (std::uint64_t(p[1]) << 20) | (std::uint64_t(p[2] & 0xF8) << 12) |
           (std::uint64_t(p[2] & 0x03) << 13) | (std::uint64_t(p[3]) << 5) |
           (std::uint64_t(p[4]) >> 3);
}

bool AtStartCode(const CReader& r) {
    return r.Has(4) && r.Peek() == 0 && r.Peek(1) == 0 && r.Peek(2) == 1;
}

// The PTS of a PES packet's header (`p` after the 6 bytes of start code and length,
// `size` bytes of the packet after them).
std::optional<std::uint64_t> PesPts(const std::uint8_t* p, std::size_t size) {
    // The top bits '10' identify MPEG-2, as an MPEG-1 header starts with stuffing, '01' or '00'.
    // For MPEG-1, FF FF 60 2E 21 moves i to 2, then 4, where the time starts.
    std::size_t i = 0;
    if (size >= 3 && (p[0] & 0xC0) == 0x80) {  // MPEG-2 syntax
        const bool hasPts = (p[1] & 0x80) != 0;
        if (!hasPts || size < 3 + 5 || p[2] < 5)
            return std::nullopt;
        return Time33(p + 3);
    }
    while (i < size && i < 16 && p[i] == 0xFF) ++i;  // stuffing
    if (i + 2 <= size && (p[i] & 0xC0) == 0x40)      // STD buffer
        i += 2;
    if (i < size && (p[i] & 0xE0) == 0x20 && i + 5 <= size)  // '0010' or '0011'
        return Time33(p + i);
    return std::nullopt;
}

}  // namespace

namespace {

std::optional<std::uint64_t> ReadPackTime(const std::uint8_t* data, std::size_t size,
                                          bool clockToo) {
    if (!data)
        return std::nullopt;
    CReader r(data, size);
    if (!AtStartCode(r) || r.Peek(3) != kPackStart)
        return std::nullopt;
    r.Skip(4);
    std::optional<std::uint64_t> scr;
    if (r.Has(1) && (r.Peek() & 0xF0) == 0x20) {  // MPEG-1: 8 bytes
        if (!r.Has(8))
            return std::nullopt;
        scr = Time33(r.Here());
        r.Skip(8);
    } else if (r.Has(1) && (r.Peek() & 0xC0) == 0x40) {  // MPEG-2: 10 bytes + stuffing
        if (!r.Has(10))
            return std::nullopt;
        scr = Mpeg2Scr(r.Here());
        // Up to 7 bytes, perhaps more than the buffer holds; the loop then finds no start code and
        // the clock remains.
        const std::size_t stuffing = r.Peek(9) & 0x07;
        r.Skip(10 + stuffing);
    } else {
        return std::nullopt;
    }
    while (AtStartCode(r)) {
        const std::uint8_t id = r.Peek(3);
        // Codes below the program end belong to the video stream itself and have no length field
        // to skip by.
        if (id == kPackStart || id == kProgramEnd || id < kProgramEnd)
            break;
        if (!r.Has(6))
            break;
        const std::size_t length = (std::size_t(r.Peek(4)) << 8) | r.Peek(5);
        r.Skip(6);
        const bool pes =
            id == kPrivateStream1 || (id >= kFirstAudioStream && id <= kLastVideoStream);
        if (pes) {
            // A packet cut off by the buffer's end can still have its whole header, so its PTS is
            // tried before the walk stops.
            const std::size_t available = r.Has(length) ? length : size - r.At();
            if (const auto pts = PesPts(r.Here(), available))
                return pts;
        }
        if (!r.Has(length))
            break;
        r.Skip(length);
    }
    // Reached when no packet examined had a PTS.
    return clockToo ? scr : std::nullopt;
}

}  // namespace

std::optional<std::uint64_t> PackTime(const std::uint8_t* data, std::size_t size) {
    return ReadPackTime(data, size, true);
}

std::optional<std::uint64_t> PackPresentationTime(const std::uint8_t* data, std::size_t size) {
    return ReadPackTime(data, size, false);
}

}  // namespace vcd
