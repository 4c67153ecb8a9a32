// The disc's tables read with libdvdread, in the disc reader process.
#include "playback/dvd/reader/dvd_reader_tables.h"

#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>
#include <dvdread/ifo_types.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "playback/captions/volume_caption_scan.h"

#include "playback/dvd/dvd_time.h"
#include "playback/dvd/dvd_uops.h"

namespace dvdreader {

using namespace dvd;
namespace {

// unique_ptr calls these closers only for a non-null pointer, so a failed open needs no cleanup.
// Information files and block files are opened through the disc's reader handle and must be closed
// before it; ReadDiscTables keeps that order by declaring the reader first, which destroys it
// last.
struct ReaderCloser {
    void operator()(dvd_reader_t* reader) const { DVDClose(reader); }
};
struct IfoCloser {
    void operator()(ifo_handle_t* ifo) const { ifoClose(ifo); }
};
struct FileCloser {
    void operator()(dvd_file_t* file) const { DVDCloseFile(file); }
};
using ReaderPtr = std::unique_ptr<dvd_reader_t, ReaderCloser>;
using IfoPtr = std::unique_ptr<ifo_handle_t, IfoCloser>;
using FilePtr = std::unique_ptr<dvd_file_t, FileCloser>;

// The attribute records at the start of an information file, as stored: the menu
// records at 0x100, the title records (title sets only) at 0x200.
bool ReadRawAttributes(dvd_reader_t* reader, int vts, const ifo_handle_t& ifo,
                       StreamAttributes* menus, StreamAttributes* titles) {
    FilePtr file(DVDOpenFile(reader, vts, DVD_READ_INFO_FILE));
    if (!file)
        return false;
    // 0x400 bytes cover the furthest record copied below: the last of 32 title subpicture records
    // starts at 0x200 + 0x56 + 6 * 31 = 0x310 and ends at 0x316.
    std::uint8_t head[0x400] = {};
    if (DVDReadBytes(file.get(), head, sizeof head) != static_cast<ssize_t>(sizeof head))
        return false;
    // Both groups share one layout from their base: two bytes of video attributes, 8-byte audio
    // records from +4 and 6-byte subpicture records from +0x56. Title audio record 2 is thus at
    // 0x200 + 4 + 16 = 0x214. The counts size both the vectors and the copies, so they must be
    // capped before the call.
    auto fill = [&head](std::size_t base, int audioCount, int subCount, StreamAttributes* out) {
        std::memcpy(out->video.data(), head + base, 2);
        out->audio.resize(static_cast<std::size_t>(audioCount));
        for (int i = 0; i < audioCount; ++i)
            std::memcpy(out->audio[i].data(), head + base + 4 + 8 * i, 8);
        out->subpicture.resize(static_cast<std::size_t>(subCount));
        for (int i = 0; i < subCount; ++i)
            std::memcpy(out->subpicture[i].data(), head + base + 0x56 + 6 * i, 6);
    };
    // Number 0 is the manager, which has no title records, so `titles` stays untouched. The caller
    // must have checked vmgi_mat or vtsi_mat already; neither is tested here.
    if (vts == 0) {
        const auto* mat = ifo.vmgi_mat;
        fill(0x100, mat->nr_of_vmgm_audio_streams > 1 ? 1 : mat->nr_of_vmgm_audio_streams,
             mat->nr_of_vmgm_subp_streams > 1 ? 1 : mat->nr_of_vmgm_subp_streams, menus);
    } else {
        const auto* mat = ifo.vtsi_mat;
        fill(0x100, mat->nr_of_vtsm_audio_streams > 1 ? 1 : mat->nr_of_vtsm_audio_streams,
             mat->nr_of_vtsm_subp_streams > 1 ? 1 : mat->nr_of_vtsm_subp_streams, menus);
        // A stored count above the cap is cut, not refused: 9 audio streams are read as 8, whose
        // records end at +0x44, short of the subpicture records.
        fill(0x200, mat->nr_of_vts_audio_streams > 8 ? 8 : mat->nr_of_vts_audio_streams,
             mat->nr_of_vts_subp_streams > 32 ? 32 : mat->nr_of_vts_subp_streams, titles);
    }
    return true;
}

// libdvdread's digest of the volume's first information files as hex digits.
std::string DiscId(dvd_reader_t* reader) {
    // Sixteen digest bytes give 32 digits, high half first: 0x3A becomes "3a". When the digest
    // fails the text is empty.
    unsigned char id[16] = {};
    if (DVDDiscID(reader, id) != 0)
        return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : id) {
        text.push_back(kHex[byte >> 4]);
        text.push_back(kHex[byte & 0xF]);
    }
    return text;
}

// Whether the first blocks (several GOPs) of some title set's video carry caption data.
bool TitleSetsCarryCaptions(dvd_reader_t* reader, int titleSets) {
    constexpr int kBlocksPerTitleSet = 512;
    std::vector<unsigned char> blocks(static_cast<std::size_t>(kBlocksPerTitleSet) *
                                      DVD_VIDEO_LB_LEN);
    for (int vts = 1; vts <= titleSets; ++vts) {
        const std::unique_ptr<dvd_file_t, FileCloser> file(
            DVDOpenFile(reader, vts, DVD_READ_TITLE_VOBS));
        if (!file)
            continue;
        const ssize_t size = DVDFileSize(file.get());
        // The minimum is taken before narrowing to int, so a very large file cannot overflow it.
        // An empty file or a negative size (a failure) is passed over like a missing one.
        const int count = static_cast<int>(std::min<ssize_t>(size, kBlocksPerTitleSet));
        if (count <= 0)
            continue;
        const ssize_t read =
            DVDReadBlocks(file.get(), 0, static_cast<size_t>(count), blocks.data());
        // Only the blocks this call delivered are scanned, since the shared buffer may still hold
        // the previous title set's data beyond them.
        if (read > 0 && captions::StreamHasCaptionData(
                            blocks.data(), static_cast<std::size_t>(read) * DVD_VIDEO_LB_LEN))
            return true;
    }
    return false;
}

}  // namespace

// On failure the result is null, with `failure` and `error` filled in; on success `error` is left
// as it was. The manager's file and every title set's file must be readable, while the raw
// attributes, the disc id and the caption scan may fail without failing the whole.
std::unique_ptr<CDiscTables> ReadDiscTables(const std::string& openPath,
                                            CDiscTables::Failure* failure, std::string* error) {
    *failure = CDiscTables::Failure::kNone;
    ReaderPtr reader(DVDOpen(openPath.c_str()));
    if (!reader) {
        *failure = CDiscTables::Failure::kCannotOpen;
        *error = "the volume cannot be opened";
        return nullptr;
    }
    IfoPtr vmg(ifoOpen(reader.get(), 0));
    if (!vmg || !vmg->vmgi_mat || !vmg->tt_srpt) {
        *failure = CDiscTables::Failure::kInvalid;
        *error = "the volume's VIDEO_TS.IFO cannot be read";
        return nullptr;
    }
    auto tables = std::make_unique<CDiscTables>();
    const auto* mat = vmg->vmgi_mat;
    tables->volumes = mat->vmg_nr_of_volumes > 0 ? mat->vmg_nr_of_volumes : 1;
    tables->thisVolume = mat->vmg_this_volume_nr > 0 ? mat->vmg_this_volume_nr : 1;
    tables->side = mat->disc_side == 2 ? 2 : 1;  // side B is 2; 0 and 1 both mean side A
    StreamAttributes unusedTitles;
    // The result is not looked at: if the raw records cannot be read, the menu attributes keep
    // their defaults and the tables are still built.
    ReadRawAttributes(reader.get(), 0, *vmg, &tables->managerMenus, &unusedTitles);

    // Titles are pushed in table order, so the entry at index 0 is the disc's title 1.
    for (int i = 0; i < vmg->tt_srpt->nr_of_srpts; ++i) {
        const title_info_t& info = vmg->tt_srpt->title[i];
        TitleEntry entry;
        entry.titleSet = info.title_set_nr;
        entry.titleInSet = info.vts_ttn;
        entry.chapters = info.nr_of_ptts;
        entry.angles = info.nr_of_angles > 0 ? info.nr_of_angles : 1;
        entry.parentalId = info.parental_id;
        if (info.pb_ty.title_or_time_play)
            entry.titleUops |= kUopTitleOrTimePlay;
        if (info.pb_ty.chapter_search_or_play)
            entry.titleUops |= kUopChapterSearchOrPlay;
        tables->titles.push_back(entry);
    }

    // The parental table is optional; without it the list of countries stays empty.
    if (vmg->ptl_mait) {
        const ptl_mait_t* ptl = vmg->ptl_mait;
        for (int c = 0; c < ptl->nr_of_countries; ++c) {
            const ptl_mait_country_t& country = ptl->countries[c];
            ParentalCountry table;
            table.country = country.country_code;
            if (!country.pf_ptl_mai)
                continue;
            // The bound is inclusive because the manager has a row of its own ahead of the title
            // sets: with 3 title sets, rows 0 to 3 are copied.
            for (int v = 0; v <= ptl->nr_of_vtss; ++v) {
                std::array<std::uint16_t, 8> levels{};
                for (int l = 0; l < 8; ++l) levels[l] = country.pf_ptl_mai[v][l];
                table.masks.push_back(levels);
            }
            tables->parental.push_back(std::move(table));
        }
    }

    const int titleSetCount = mat->vmg_nr_of_title_sets;
    // Title sets are numbered from 1. Each information file is closed at the end of its turn, and
    // a single unreadable one discards everything gathered so far.
    for (int vts = 1; vts <= titleSetCount; ++vts) {
        IfoPtr ifo(ifoOpen(reader.get(), vts));
        if (!ifo || !ifo->vtsi_mat) {
            *failure = CDiscTables::Failure::kInvalid;
            *error = "the information file of title set " + std::to_string(vts) + " cannot be read";
            return nullptr;
        }
        TitleSetEntry set;
        ReadRawAttributes(reader.get(), vts, *ifo, &set.menus, &set.titles);
        if (ifo->vts_ptt_srpt) {
            for (int t = 0; t < ifo->vts_ptt_srpt->nr_of_srpts; ++t) {
                const ttu_t& ttu = ifo->vts_ptt_srpt->title[t];
                // A title starts in the program chain of its first chapter. One without chapters
                // gets chain 1, so that later titles keep their index.
                set.titlePgc.push_back(ttu.nr_of_ptts > 0 ? ttu.ptt[0].pgcn : 1);
            }
        }
        if (ifo->vts_pgcit) {
            for (int p = 0; p < ifo->vts_pgcit->nr_of_pgci_srp; ++p) {
                ProgramChainEntry pgcEntry;
                const pgc_t* pgc = ifo->vts_pgcit->pgci_srp[p].pgc;
                // An empty slot still adds a default entry below. Chain numbers start at 1, so
                // chain n is found at index n - 1 only if no slot is dropped.
                if (pgc) {
                    std::memcpy(pgcEntry.audioControl, pgc->audio_control,
                                sizeof pgcEntry.audioControl);
                    std::memcpy(pgcEntry.subpictureControl, pgc->subp_control,
                                sizeof pgcEntry.subpictureControl);
                    pgcEntry.prohibitedUops = ProhibitedUopMask(pgc->prohibited_ops);
                    pgcEntry.playbackTime =
                        TimeCodeFromDiscTime(pgc->playback_time.hour, pgc->playback_time.minute,
                                             pgc->playback_time.second, pgc->playback_time.frame_u);
                }
                set.pgcs.push_back(pgcEntry);
            }
        }
        tables->titleSets[vts] = std::move(set);
    }
    // These come last, so the caption scan, which reads up to 512 blocks per title set, runs only
    // once all the tables have been read.
    tables->discId = DiscId(reader.get());
    tables->hasCaptionData = TitleSetsCarryCaptions(reader.get(), titleSetCount);
    return tables;
}

}  // namespace dvdreader
