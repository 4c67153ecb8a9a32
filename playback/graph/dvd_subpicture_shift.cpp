#include "playback/graph/dvd_subpicture_shift.h"

#include <algorithm>

namespace bmd::graph_internal {

namespace {

uint16_t Read16(const std::vector<uint8_t>& d, size_t at) {
    return static_cast<uint16_t>(d[at] << 8 | d[at + 1]);
}
void Write16(std::vector<uint8_t>& d, size_t at, uint16_t v) {
    d[at] = static_cast<uint8_t>(v >> 8);
    d[at + 1] = static_cast<uint8_t>(v);
}

// Whether the commands of the control sequence at `at` stop the display; false also
// when they run off the unit.
bool CommandsStopDisplay(const std::vector<uint8_t>& d, size_t at, bool* stops) {
    size_t i = at + 4;  // after the delay and the next sequence's offset
    *stops = false;
    while (i < d.size()) {
        const uint8_t command = d[i++];
        switch (command) {
            case 0x00:  // forced start
            case 0x01:  // start display
                break;
            case 0x02:  // stop display
                *stops = true;
                break;
            case 0x03:  // colours
            case 0x04:  // contrast
                i += 2;
                break;
            case 0x05:  // display area
                i += 6;
                break;
            case 0x06:  // pixel data offsets
                i += 4;
                break;
            case 0x07:  // colour and contrast changes: a size of their own
                if (i + 2 > d.size())
                    return false;
                i += Read16(d, i);
                break;
            case 0xFF:  // end of the sequence
                return true;
            default:
                return false;
        }
    }
    return false;
}

}  // namespace

bool ShiftSubpictureStart(std::vector<uint8_t>& spu, uint32_t ticks) {
    if (spu.size() < 4 || Read16(spu, 0) != spu.size())
        return false;
    std::vector<size_t> sequences;
    size_t at = Read16(spu, 2);
    // Walk the chain of control sequences; the last one points at itself.
    for (int guard = 0; guard < 64; ++guard) {
        if (at + 4 > spu.size())
            return false;
        sequences.push_back(at);
        bool stops = false;
        if (!CommandsStopDisplay(spu, at, &stops))
            return false;
        if (stops && Read16(spu, at) <= ticks)
            return false;  // over before the target
        const size_t next = Read16(spu, at + 2);
        if (next == at)
            break;
        if (next < at)
            return false;
        at = next;
    }
    for (size_t sequence : sequences) {
        const uint16_t delay = Read16(spu, sequence);
        Write16(spu, sequence, static_cast<uint16_t>(delay > ticks ? delay - ticks : 0));
    }
    return true;
}

uint32_t SubpictureTicks(uint64_t nanoseconds) {
    // 90 kHz clock ticks, 1024 of them to one subpicture tick.
    return static_cast<uint32_t>(std::min<uint64_t>(nanoseconds / 1000 * 90 / 1000 / 1024, 0xFFFF));
}

}  // namespace bmd::graph_internal
