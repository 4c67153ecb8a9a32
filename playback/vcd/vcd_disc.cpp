/*
 * Opens a VideoCD through libvcdinfo and reads its sectors. Open turns the disc's tables into
 * sector ranges for tracks, entry points and segments, checks them against the disc's size and
 * parses the playback control; it returns a disc only when all of that succeeded. Afterwards
 * RangeOf turns a play item into its range, and ReadItem reads bytes of such a range through
 * ReadSector. The reads share one disc handle, which a mutex guards.
 */
#include "playback/vcd/vcd_disc.h"

#include <cdio/cdio.h>
#include <cdio/iso9660.h>
#include <cdio/logging.h>
#include <cdio/sector.h>
#include <libvcd/files_private.h>
#include <libvcd/info.h>
#include <libvcd/logging.h>

#include <algorithm>
#include <cstring>

#include "playback/vcd/vcd_pack_time.h"

namespace vcd {

namespace {

// What libvcdinfo prints goes nowhere: a damaged disc is reported by Open's result.
void QuietLog(vcd_log_level_t, const char*) {}
void QuietCdioLog(cdio_log_level_t, const char*) {}

// The ID field is compared as 8 raw bytes without a terminator, which is why the third signature
// is padded with blanks.
bool HasVideoCdSignature(const InfoVcd_t* info) {
    static constexpr const char* kSignatures[] = {"VIDEO_CD", "SUPERVCD", "HQ-VCD  "};
    return std::any_of(std::begin(kSignatures), std::end(kSignatures),
                       [info](const char* id) { return std::memcmp(info->ID, id, 8) == 0; });
}

}  // namespace

// Also runs for the half-made disc when Open fails, so the error paths there need not close the
// handle themselves.
CVcdDisc::~CVcdDisc() {
    if (info_)
        vcdinfo_close(info_);
}

std::unique_ptr<CVcdDisc> CVcdDisc::Open(const std::string& source, Failure* failure,
                                         std::string* error) {
    auto fail = [failure, error](Failure why, const std::string& text) {
        if (failure)
            *failure = why;
        if (error)
            *error = text;
        return std::unique_ptr<CVcdDisc>();
    };
    if (source.empty())
        return fail(Failure::kCannotOpen, "no VideoCD source");
    // Both handlers are process-wide and are set before the open, whose messages they have to
    // catch.
    vcd_log_set_handler(QuietLog);
    cdio_log_set_handler(QuietCdioLog);

    std::unique_ptr<CVcdDisc> disc(new CVcdDisc);
    // vcdinfo_open takes an array of writable strings, so the name is copied and given its own
    // terminator.
    std::vector<char> name(source.begin(), source.end());
    name.push_back('\0');
    char* names[] = {name.data()};
    switch (vcdinfo_open(&disc->info_, names, DRIVER_UNKNOWN, nullptr)) {
        case VCDINFO_OPEN_VCD:
            break;
        case VCDINFO_OPEN_OTHER:
            // Null keeps the destructor from calling vcdinfo_close.
            disc->info_ = nullptr;
            return fail(Failure::kNotVideoCd, "the disc is not a VideoCD");
        default:
            disc->info_ = nullptr;
            return fail(Failure::kCannotOpen, "the disc cannot be opened");
    }
    vcdinfo_obj_t* info = disc->info_;
    const InfoVcd_t* infoVcd = vcdinfo_get_infoVcd(info);
    if (!infoVcd || !HasVideoCdSignature(infoVcd))
        return fail(Failure::kNotVideoCd, "INFO.VCD has no VideoCD signature");
    const char* format = vcdinfo_get_format_version_str(info);
    disc->formatName_ = format ? format : "";
    const vcd_type_t type = vcdinfo_get_VCD_type(info);
    disc->superVideoCd_ = type == VCD_TYPE_SVCD || type == VCD_TYPE_HQVCD;

    CdIo_t* cdio = vcdinfo_get_cd_image(info);
    const lsn_t discEnd = cdio ? cdio_get_disc_last_lsn(cdio) : CDIO_INVALID_LSN;
    const unsigned trackCount = vcdinfo_get_num_tracks(info);
    if (trackCount == 0 || trackCount > 98 || discEnd == CDIO_INVALID_LSN)
        return fail(Failure::kNotVideoCd, "the disc has no MPEG track");
    for (unsigned track = 1; track <= trackCount; ++track) {
        const lsn_t lsn = vcdinfo_get_track_lsn(info, track_t(track));
        const unsigned sectors = vcdinfo_get_track_sect_count(info, track_t(track));
        // discEnd is taken as the last sector's number, so a track may end exactly there: with
        // discEnd 9999, a track at 9000 with 1000 sectors passes and one with 1001 does not.
        if (lsn == VCDINFO_NULL_LSN || sectors == 0 || lsn + lsn_t(sectors) > discEnd + 1)
            return fail(Failure::kDamaged, "a track lies outside the disc");
        disc->tracks_.push_back({std::uint32_t(lsn), sectors, true, false});
    }
    const unsigned entryCount = vcdinfo_get_num_entries(info);
    for (unsigned entry = 0; entry < entryCount && entry < 500; ++entry) {
        const lsn_t lsn = vcdinfo_get_entry_lsn(info, entry);
        const auto track =
            std::find_if(disc->tracks_.begin(), disc->tracks_.end(), [lsn](const SectorRange& t) {
                return lsn >= lsn_t(t.firstLsn) && lsn < lsn_t(t.firstLsn + t.sectors);
            });
        if (track == disc->tracks_.end())
            return fail(Failure::kDamaged, "an entry point lies outside every track");
        // An entry runs from its own sector to the end of its track, not to the next entry: in a
        // track at 1000 with 500 sectors, an entry at 1200 gets 1000 + 500 - 1200 = 300 sectors.
        disc->entries_.push_back({std::uint32_t(lsn),
                                  track->firstLsn + track->sectors - std::uint32_t(lsn), true,
                                  false});
        // Same index as entries_, holding the track's number counted from 1; EntryInTrack relies
        // on the two staying in step.
        disc->entryTracks_.push_back(int(track - disc->tracks_.begin()) + 1);
    }
    const unsigned segmentCount = vcdinfo_get_num_segments(info);
    for (unsigned segment = 0; segment < segmentCount && segment < 1980; ++segment) {
        const lsn_t lsn = vcdinfo_get_seg_lsn(info, segnum_t(segment));
        const unsigned sectors = vcdinfo_get_seg_sector_count(info, segnum_t(segment));
        if (lsn == VCDINFO_NULL_LSN || sectors == 0 || lsn + lsn_t(sectors) > discEnd + 1)
            return fail(Failure::kDamaged, "a segment lies outside the disc");
        const auto video = vcdinfo_get_video_type(info, segnum_t(segment));
        const bool still =
            video == VCDINFO_FILES_VIDEO_NTSC_STILL || video == VCDINFO_FILES_VIDEO_NTSC_STILL2 ||
            video == VCDINFO_FILES_VIDEO_PAL_STILL || video == VCDINFO_FILES_VIDEO_PAL_STILL2;
        disc->segments_.push_back({std::uint32_t(lsn), sectors,
                                   vcdinfo_get_seg_audio_type(info, segnum_t(segment)) != 0,
                                   still});
    }

    // The tracks must be readable to their last sector: a truncated image is refused.
    std::vector<std::uint8_t> probe(kUserBytesPerSector);
    // Only the last sector of each track is tried. Tracks of 0 sectors were refused above, so the
    // subtraction cannot fall before the track's start.
    for (const SectorRange& track : disc->tracks_)
        if (!disc->ReadSector(track.firstLsn + track.sectors - 1, probe.data()))
            return fail(Failure::kDamaged, "the disc cannot be read to its end");

    // The playback control tables, the extended ones (selection areas) when present.
    if (vcdinfo_get_psd_size(info) > 0) {
        // A disc without control tables skips this block and still opens, with pbc_ not set.
        const DiscCounts counts{disc->TrackCount(), disc->EntryCount(), disc->SegmentCount()};
        const bool extended =
            vcdinfo_get_psd_x_size(info) > 0 && vcdinfo_get_lot_x(info) && vcdinfo_get_psd_x(info);
        // The extended tables come with the open; the others (all a Super VideoCD has,
        // whose selection lists carry their areas themselves) are read on request.
        if (!extended && !vcdinfo_read_psd(info))
            return fail(Failure::kDamaged, "the playback control cannot be read");
        const auto* lot = reinterpret_cast<const std::uint8_t*>(extended ? vcdinfo_get_lot_x(info)
                                                                         : vcdinfo_get_lot(info));
        const std::uint8_t* psd = extended ? vcdinfo_get_psd_x(info) : vcdinfo_get_psd(info);
        const std::size_t psdSize =
            extended ? vcdinfo_get_psd_x_size(info) : vcdinfo_get_psd_size(info);
        std::string why;
        disc->pbc_ = ParsePbc(lot, LotVcd_t_SIZEOF, psd, psdSize, vcdinfo_get_offset_mult(info),
                              counts, &why);
        if (!disc->pbc_)
            return fail(Failure::kDamaged, "the playback control is damaged: " + why);
        // libvcdinfo's own walk of the lists, now that the tables are known to be sound.
        vcdinfo_visit_lot(info, extended);
    }
    if (failure)
        *failure = Failure::kNone;
    return disc;
}

// Tracks count from 1, entries and segments from 0. A number outside the disc's lists, or an item
// of kNothing, gives no range.
std::optional<SectorRange> CVcdDisc::RangeOf(const PlayItem& item) const {
    switch (item.kind) {
        case ItemKind::kTrack:
            if (item.number >= 1 && item.number <= TrackCount())
                return tracks_[item.number - 1];
            break;
        case ItemKind::kEntry:
            if (item.number >= 0 && item.number < EntryCount())
                return entries_[item.number];
            break;
        case ItemKind::kSegment:
            if (item.number >= 0 && item.number < SegmentCount())
                return segments_[item.number];
            break;
        case ItemKind::kNothing:
            break;
    }
    return std::nullopt;
}

// The sector counts from the start of the track. The track's entries at or before that place are
// counted, so their order in the list does not matter: with the track at 1000 and entries at 1000,
// 1500 and 2000, sector 600 is 1600, two are passed and the result is 1. A place before the first
// entry and an unknown track both give 0.
int CVcdDisc::EntryInTrack(int track, std::uint32_t sector) const {
    if (track < 1 || track > TrackCount())
        return 0;
    const std::uint64_t at = std::uint64_t(tracks_[track - 1].firstLsn) + sector;
    int passed = 0;
    for (std::size_t e = 0; e < entries_.size(); ++e)
        if (entryTracks_[e] == track && entries_[e].firstLsn <= at)
            ++passed;
    return passed > 0 ? passed - 1 : 0;
}

// userData must have room for kUserBytesPerSector bytes; it and submode are left untouched on
// failure. The lock covers one sector, so several threads can read by turns.
bool CVcdDisc::ReadSector(std::uint32_t lsn, std::uint8_t* userData, std::uint8_t* submode) {
    // Mode 2 read with form 2: the 8-byte subheader, then the 2324 user bytes.
    std::uint8_t raw[M2RAW_SECTOR_SIZE];
    std::lock_guard lock(readMutex_);
    CdIo_t* cdio = vcdinfo_get_cd_image(info_);
    if (!cdio || cdio_read_mode2_sector(cdio, raw, lsn_t(lsn), true) != DRIVER_OP_SUCCESS)
        return false;
    std::memcpy(userData, raw + CDIO_CD_SUBHEADER_SIZE, kUserBytesPerSector);
    if (submode)
        *submode = raw[2];  // file, channel, submode, coding
    return true;
}

// Reading at or past the end gives true with an empty out, which tells the end of the item from a
// failed read; a request running over the end is shortened. After a failure out keeps its full
// size, with zeros where nothing was copied, so its size does not tell how much arrived.
bool CVcdDisc::ReadItem(const SectorRange& range, std::uint64_t offset, std::size_t bytes,
                        std::vector<std::uint8_t>* out, std::vector<TriggerSector>* triggers) {
    constexpr std::uint8_t kTriggerBit = 0x10;
    out->clear();
    const std::uint64_t size = std::uint64_t(range.sectors) * kUserBytesPerSector;
    if (offset >= size)
        return true;
    bytes = std::size_t(std::min<std::uint64_t>(bytes, size - offset));
    out->resize(bytes);
    std::uint8_t sector[kUserBytesPerSector];
    std::size_t done = 0;
    while (done < bytes) {
        const std::uint64_t at = offset + done;
        const auto index = std::uint32_t(at / kUserBytesPerSector);
        const std::size_t within = std::size_t(at % kUserBytesPerSector);
        std::uint8_t submode = 0;
        if (!ReadSector(range.firstLsn + index, sector, &submode))
            return false;
        // Reads may cut a sector in two: the caller counts each sector once.
        if (triggers && (submode & kTriggerBit))
            triggers->push_back({index, PackTime(sector, kUserBytesPerSector)});
        // A sector is read whole and only the wanted part copied. With 2324 user bytes a sector,
        // 3000 bytes from offset 5000 start 352 bytes into sector 2: the first pass takes 1972,
        // the second the remaining 1028 from the start of sector 3.
        const std::size_t take = std::min(bytes - done, std::size_t(kUserBytesPerSector) - within);
        std::memcpy(out->data() + done, sector + within, take);
        done += take;
    }
    return true;
}

}  // namespace vcd
