#pragma once
// The DVD virtual machine as the navigator uses it: libdvdnav's calls, one method each,
// with libdvdnav's types and status. The one implementation (CDvdReaderMachine) runs
// them in the disc reader process; once that is lost every call fails and every query
// answers what it last knew.

#include <dvdnav/dvdnav.h>
#include <dvdread/nav_types.h>

#include <cstdint>
#include <string>

namespace dvd {

class IDvdMachine {
public:
    virtual ~IDvdMachine() = default;

    // Opens the volume; false with a reason.
    virtual bool Open(std::string* error) = 0;
    // Whether the machine can no longer be reached (its process ended or hung).
    virtual bool Lost() = 0;

    // The next block of the disc with its event (libdvdnav's get_next_block).
    virtual dvdnav_status_t GetNextBlock(std::uint8_t* block, std::int32_t* event,
                                         std::int32_t* length) = 0;

    virtual dvdnav_status_t SetReadaheadFlag(std::int32_t flag) = 0;
    virtual dvdnav_status_t SetPgcPositioningFlag(std::int32_t flag) = 0;
    virtual dvdnav_status_t MenuLanguageSelect(const std::string& code) = 0;
    virtual dvdnav_status_t AudioLanguageSelect(const std::string& code) = 0;
    virtual dvdnav_status_t SpuLanguageSelect(const std::string& code) = 0;

    virtual dvdnav_status_t Reset() = 0;
    virtual dvdnav_status_t StillSkip() = 0;
    virtual dvdnav_status_t WaitSkip() = 0;
    virtual dvdnav_status_t SectorSearch(std::int64_t offset, std::int32_t origin) = 0;
    virtual dvdnav_status_t TimeSearch(std::uint64_t ticks) = 0;
    virtual dvdnav_status_t TitlePlay(std::int32_t title) = 0;
    virtual dvdnav_status_t PartPlay(std::int32_t title, std::int32_t part) = 0;
    virtual dvdnav_status_t PartSearch(std::int32_t part) = 0;
    virtual dvdnav_status_t PrevPgSearch() = 0;
    virtual dvdnav_status_t TopPgSearch() = 0;
    virtual dvdnav_status_t NextPgSearch() = 0;
    virtual dvdnav_status_t GoUp() = 0;
    virtual dvdnav_status_t MenuCall(DVDMenuID_t menu) = 0;
    virtual dvdnav_status_t ButtonActivate(const pci_t& pci) = 0;
    // An empty command on no button: ends the present still only.
    virtual dvdnav_status_t ButtonActivateNothing() = 0;
    virtual dvdnav_status_t ButtonSelectAndActivate(const pci_t& pci, std::int32_t button) = 0;
    enum class Direction { kUpper, kLower, kLeft, kRight };
    virtual dvdnav_status_t ButtonSelect(Direction direction, const pci_t& pci) = 0;
    virtual dvdnav_status_t MouseSelect(const pci_t& pci, std::int32_t x, std::int32_t y) = 0;
    virtual dvdnav_status_t MouseActivate(const pci_t& pci, std::int32_t x, std::int32_t y) = 0;
    virtual dvdnav_status_t AngleChange(std::int32_t angle) = 0;
    virtual dvdnav_status_t GetHighlightArea(const pci_t& pci, std::int32_t button,
                                             std::int32_t mode, dvdnav_highlight_area_t* area) = 0;
    virtual dvdnav_status_t GetRegionMask(std::int32_t* mask) = 0;

    // The machine's state after the last block read or call made.
    virtual dvdnav_status_t CurrentTitleProgram(std::int32_t* title, std::int32_t* pgcn,
                                                std::int32_t* pgn) = 0;
    virtual dvdnav_status_t CurrentTitleInfo(std::int32_t* title, std::int32_t* part) = 0;
    virtual bool IsDomainFp() = 0;
    virtual bool IsDomainVmgm() = 0;
    virtual bool IsDomainVtsm() = 0;
    virtual bool IsDomainVts() = 0;
    // Null before the first nav pack.
    virtual const pci_t* GetCurrentNavPci() = 0;
    virtual const dsi_t* GetCurrentNavDsi() = 0;
    virtual std::int64_t GetCurrentTime() = 0;
    virtual dvdnav_status_t GetCurrentHighlight(std::int32_t* button) = 0;
    virtual dvdnav_status_t GetAngleInfo(std::int32_t* current, std::int32_t* count) = 0;
    virtual std::int32_t GetActiveAudioStream() = 0;
    virtual std::int32_t GetActiveSpuStream() = 0;
    virtual dvdnav_status_t GetPosition(std::uint32_t* position, std::uint32_t* length) = 0;

    // The title a call would act in (false outside the title domain). The machine may
    // have read past an event the navigator has not taken yet, so this can differ from
    // CurrentTitleInfo.
    virtual bool TitleWhereCallsAct(std::int32_t* title) = 0;
};

}  // namespace dvd
