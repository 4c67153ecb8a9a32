#pragma once
// The playback control of a VideoCD: the list of list ids (LOT) and the play sequence
// descriptors (PSD) read from their raw bytes into lists the player walks. Every offset
// and every count is checked against the end of the data: a list that reaches past it,
// a reference to no list, a play item that names nothing on the disc make the whole
// table invalid, and the disc is refused rather than played half.
//
// Pure data and functions; no thread or library state.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vcd {

// What a play item id names.
enum class ItemKind { kNothing, kTrack, kEntry, kSegment };

struct PlayItem {
    ItemKind kind = ItemKind::kNothing;
    int number = 0;  // track 1.., entry 0.., segment 0..
    friend bool operator==(const PlayItem&, const PlayItem&) = default;
};

// Classifies a raw play item id: 0-1 nothing, 2-99 track (id - 1), 100-599 entry
// (id - 100), 1000-2979 segment (id - 1000); anything else nothing.
PlayItem ClassifyItemId(std::uint16_t id);

// A selection area in the picture's 0..255 square coordinates (x1,y1 inclusive to x2,y2).
struct Area {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool Contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

inline constexpr int kNoList = -1;
// Wait times: seconds, or forever.
inline constexpr int kWaitForever = -1;

// Converts a raw wait byte: 0-60 seconds, 61-254 60 + (n - 60) * 10 seconds, 255 forever.
int WaitSeconds(std::uint8_t raw);

struct PbcList {
    // A command list (a Super VideoCD's program for its player) is read but not run:
    // the disc ends there, as at an end list.
    enum class Kind { kPlayList, kSelection, kEnd, kCommand };
    Kind kind = Kind::kEnd;
    int lid = 0;         // its list id (1..), 0 when not in the LOT
    int prev = kNoList;  // indexes into PbcTable::lists
    int next = kNoList;
    int ret = kNoList;
    // Play list
    std::vector<PlayItem> items;
    int playingTime15 = 0;  // in 1/15 s, 0 the whole item
    int waitSeconds = 0;    // after the last item
    int autoWaitSeconds = 0;
    // Selection list
    PlayItem item;
    int baseSelection = 1;
    std::vector<int> selections;  // list index or kNoList per selection
    int defaultList = kNoList;
    // Multi-default: the default is the selection of the entry point of the list's
    // track that is playing (selection n for the track's n-th entry); the number keys
    // may be disabled with it.
    bool multiDefault = false;
    bool numbersEnabled = true;
    int timeoutList = kNoList;
    int timeoutSeconds = kWaitForever;
    int loopCount = 1;
    bool jumpAtOnce = true;
    std::vector<std::optional<Area>> areas;  // per selection, when the list has areas
    // Command list
    std::vector<std::uint16_t> commands;
};

struct PbcTable {
    std::vector<PbcList> lists;  // in PSD order
    int firstList = kNoList;     // the list of list id 1
};

// What the disc holds, for checking play items.
struct DiscCounts {
    int tracks = 0;  // MPEG tracks
    int entries = 0;
    int segments = 0;
};

// Reads the LOT (its 2 reserved bytes and big-endian 16-bit offsets, 0xFFFF unused) and
// the PSD with the offset multiplier of INFO.VCD (8 on VCD 2.0). `extended` selects the
// descriptor form of the extended files (selection lists with areas). Null with a reason
// when the data is not a sound table.
std::optional<PbcTable> ParsePbc(const std::uint8_t* lot, std::size_t lotSize,
                                 const std::uint8_t* psd, std::size_t psdSize,
                                 unsigned offsetMultiplier, const DiscCounts& counts,
                                 std::string* error);

}  // namespace vcd
