#pragma once
// The messages between the player and bmd-dvd-reader, the process that runs libdvdread
// and libdvdnav for one disc. The player asks, the reader answers; there is never more
// than one request under way. A request and its answer carry the same type.
//
//   kHello        -> protocol version and the sizes of the nav pack structures
//   kReadTables   -> the disc's tables (CDiscTables), or the reason they cannot be read
//   kOpen         -> whether the virtual machine opened the volume, and its first state
//   kReadBlocks   -> up to n blocks with their events, each with the machine's state
//                    after it; a batch ends after the first block that is not plain data
//   kCall         -> one call of the machine (Op), its status and the state after it
//
// The volume the reader serves is the last entry of its argument vector.

#include <dvdnav/dvdnav.h>
#include <dvdread/nav_types.h>

#include <cstdint>
#include <string>

#include "playback/dvd/dvd_disc_tables.h"
#include "playback/dvd/reader/dvd_wire.h"

namespace dvdreader {

inline constexpr std::uint32_t kProtocolVersion = 2;
inline constexpr std::uint32_t kBlockSize = DVD_VIDEO_LB_LEN;
// Events other than data carry their structure in the first bytes of the block.
inline constexpr std::uint32_t kEventBytes = 256;
inline constexpr std::uint32_t kMaxBatch = 64;
inline constexpr std::size_t kMaxText = 4096;

enum class Message : std::uint16_t {
    kHello = 1,
    kReadTables = 2,
    kOpen = 3,
    kReadBlocks = 4,
    kCall = 5,
};

// The machine's calls after opening. Arguments follow the op in the order named.
enum class Op : std::uint16_t {
    kSetReadahead = 1,     // i32 flag
    kSetPgcPositioning,    // i32 flag
    kMenuLanguageSelect,   // string code
    kAudioLanguageSelect,  // string code
    kSpuLanguageSelect,    // string code
    kReset,
    kStillSkip,
    kWaitSkip,
    kSectorSearch,  // i64 offset, i32 origin
    kTimeSearch,    // u64 ticks
    kTitlePlay,     // i32 title
    kPartPlay,      // i32 title, i32 part
    kPartSearch,    // i32 part
    kPrevPgSearch,
    kTopPgSearch,
    kNextPgSearch,
    kGoUp,
    kMenuCall,                 // i32 menu
    kButtonActivate,           // pci
    kButtonActivateNothing,    // an empty command on no button
    kButtonSelectAndActivate,  // pci, i32 button
    kUpperButtonSelect,        // pci
    kLowerButtonSelect,        // pci
    kLeftButtonSelect,         // pci
    kRightButtonSelect,        // pci
    kMouseSelect,              // pci, i32 x, i32 y
    kMouseActivate,            // pci, i32 x, i32 y
    kAngleChange,              // i32 angle
    kHighlightArea,            // pci, i32 button, i32 mode -> area
    kRegionMask,               // -> u32 mask
    kLast = kRegionMask,
};

// Whether a call can move the machine elsewhere: blocks the player holds from before
// it are not shown then.
bool OpMovesMachine(Op op);

// What the navigator asks the machine between blocks, as it was after a block or call.
struct MachineState {
    std::int32_t titleProgramOk = 0, ptTitle = 0, pgcn = 0, pgn = 0;
    std::int32_t titleInfoOk = 0, title = 0, part = 0;
    std::uint8_t firstPlay = 0, managerMenu = 0, titleSetMenu = 0, titleDomain = 0;
    std::int64_t time = -1;
    std::int32_t highlight = 0;
    std::int32_t angleOk = 0, angle = 1, angles = 1;
    std::int32_t audio = -1, subpicture = -1;
    std::int32_t positionOk = 0;
    std::uint32_t position = 0, length = 0;
};

void WriteState(dvdwire::CWriter& out, const MachineState& state);
bool ReadState(dvdwire::CReader& in, MachineState* state);

// A nav pack's structures travel as the bytes libdvdread made of them; the player
// takes no button count above what the structure holds.
void WritePci(dvdwire::CWriter& out, const pci_t& pci);
bool ReadPci(dvdwire::CReader& in, pci_t* pci);
void WriteDsi(dvdwire::CWriter& out, const dsi_t& dsi);
bool ReadDsi(dvdwire::CReader& in, dsi_t* dsi);

void WriteTables(dvdwire::CWriter& out, const dvd::CDiscTables& tables);
bool ReadTables(dvdwire::CReader& in, dvd::CDiscTables* tables);

}  // namespace dvdreader
