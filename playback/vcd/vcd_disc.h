#pragma once
// A VideoCD opened through libvcdinfo (on libcdio): a .cue/.bin image, a device node or
// a drive's mount point. Reads what the disc describes (format, tracks, entries,
// segments, the playback control tables) once at open, and the MPEG data of a play
// item as the 2324 user bytes of each Mode 2 Form 2 sector.
//
// Threads: Open on one thread; afterwards the description is read-only and ReadItem may
// be called from any thread (reads take a lock of their own).

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "playback/vcd/vcd_psd.h"

struct _VcdInfo;

namespace vcd {

inline constexpr int kUserBytesPerSector = 2324;

// A sector of an item marked as an auto-pause point (the trigger bit of its subheader),
// with the time of its pack (90 kHz units) when it has one.
struct TriggerSector {
    std::uint32_t sector = 0;  // from the range's first sector
    std::optional<std::uint64_t> time;
};

// A stretch of sectors that plays as one MPEG stream.
struct SectorRange {
    std::uint32_t firstLsn = 0;
    std::uint32_t sectors = 0;
    bool hasAudio = true;
    bool still = false;  // a still picture segment
};

class CVcdDisc {
public:
    enum class Failure { kNone, kCannotOpen, kNotVideoCd, kDamaged };

    // Opens the disc at `source` (image .cue, device node). Null with the reason when it
    // cannot be opened, is no VideoCD or its tables are damaged.
    static std::unique_ptr<CVcdDisc> Open(const std::string& source, Failure* failure,
                                          std::string* error);
    ~CVcdDisc();
    CVcdDisc(const CVcdDisc&) = delete;
    CVcdDisc& operator=(const CVcdDisc&) = delete;

    const std::string& FormatName() const { return formatName_; }
    bool IsSuperVideoCd() const { return superVideoCd_; }
    int TrackCount() const { return int(tracks_.size()); }
    int EntryCount() const { return int(entries_.size()); }
    int SegmentCount() const { return int(segments_.size()); }
    // The playback control table; null when the disc has none.
    const PbcTable* Pbc() const { return pbc_ ? &*pbc_ : nullptr; }
    // Where an item's data lies; null for "play nothing" or an item the disc lacks.
    std::optional<SectorRange> RangeOf(const PlayItem& item) const;

    // Which entry point of `track` lies at or before `sector` (from the track's start):
    // 0 for its first entry (or none), 1 for the next, ...
    int EntryInTrack(int track, std::uint32_t sector) const;

    // Reads `bytes` user bytes of the range from `offset` into `out` (resized to what
    // was read; shorter at the range's end). False when the disc cannot be read there.
    // `triggers`, when given, gets the auto-pause sectors among those read.
    bool ReadItem(const SectorRange& range, std::uint64_t offset, std::size_t bytes,
                  std::vector<std::uint8_t>* out, std::vector<TriggerSector>* triggers = nullptr);

private:
    CVcdDisc() = default;
    bool ReadSector(std::uint32_t lsn, std::uint8_t* userData, std::uint8_t* submode = nullptr);

    _VcdInfo* info_ = nullptr;
    std::mutex readMutex_;
    std::string formatName_;
    bool superVideoCd_ = false;
    std::vector<SectorRange> tracks_;   // MPEG tracks 1..
    std::vector<SectorRange> entries_;  // entry 0..: from the entry to its track's end
    std::vector<int> entryTracks_;      // the track of each entry
    std::vector<SectorRange> segments_;
    std::optional<PbcTable> pbc_;
};

}  // namespace vcd
