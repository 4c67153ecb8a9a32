#pragma once
// What the navigator reads from the disc's information files itself, with libdvdread:
// volume and title tables, the parental management table, the stream attributes as the
// disc stores them and the program chains' stream and user-operation controls. The
// DVD virtual machine (libdvdnav) gives none of these.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "playback/dvd/dvd_types.h"

namespace dvd {

struct TitleEntry {
    int titleSet = 0;    // VTS number
    int titleInSet = 0;  // VTS title number
    int chapters = 0;
    int angles = 1;
    std::uint16_t parentalId = 0;  // 0: no restriction
    std::uint32_t titleUops = 0;   // Uop bits the title's playback type forbids
};

struct ProgramChainEntry {
    std::uint16_t audioControl[8] = {};
    std::uint32_t subpictureControl[32] = {};
    std::uint32_t prohibitedUops = 0;
    TimeCode playbackTime = 0;
};

struct StreamAttributes {
    VideoAttributes video{};
    std::vector<AudioAttributes> audio;
    std::vector<SubpictureAttributes> subpicture;
};

struct TitleSetEntry {
    StreamAttributes titles;
    StreamAttributes menus;
    std::vector<int> titlePgc;            // program chain of each VTS title (index titleInSet - 1)
    std::vector<ProgramChainEntry> pgcs;  // by program chain number - 1
};

struct ParentalCountry {
    std::uint16_t country = 0;  // "US" is 0x5553
    // masks[titleSet][level - 1]; title set 0 is the video manager
    std::vector<std::array<std::uint16_t, 8>> masks;
};

class CDiscTables {
public:
    enum class Failure { kNone, kCannotOpen, kInvalid };

    // Reads the tables of the volume the disc reader opens at `openPath` (in a disc
    // reader process of its own; CDvdReaderProcess::ReadTables reads them through one
    // that goes on serving the disc).
    static std::unique_ptr<CDiscTables> Read(const std::string& openPath, Failure* failure,
                                             std::string* error);

    int volumes = 1;
    int thisVolume = 1;
    int side = 1;
    std::vector<TitleEntry> titles;  // index title - 1
    StreamAttributes managerMenus;
    std::map<int, TitleSetEntry> titleSets;  // by VTS number
    std::vector<ParentalCountry> parental;   // empty when the disc has no table
    // libdvdread's id of the volume (DVDDiscID) as 32 lowercase hex digits; empty when
    // it cannot be computed.
    std::string discId;
    // Whether the start of some title set's video carries closed-caption user data.
    bool hasCaptionData = false;

    const TitleEntry* Title(int title) const;
    const TitleSetEntry* TitleSet(int vts) const;
    const ProgramChainEntry* Pgc(int vts, int pgcn) const;

    // dvd::ParentalLevelBit of every level at which `title` may be watched in
    // `country`; title 0 is the video manager's menus.
    std::uint32_t TitleParentalLevels(int title, std::uint16_t country) const;
    // Whether `title` may be watched at `level` (kNoParentalLimit: always).
    bool TitleAllowed(int title, std::uint32_t level, std::uint16_t country) const;

private:
    const ParentalCountry* CountryTable(std::uint16_t country) const;
};

}  // namespace dvd
