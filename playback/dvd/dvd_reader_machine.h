/*
 * Presents disc navigation to the player while the work itself is done in another process. The
 * domain, time, stream and nav pack queries defined inline read state_, pci_ and dsi_ and send no
 * request, so they are cheap and keep answering from the last stored values even when the reader
 * is gone. Calls that need the reader share one reader_ and the Call helpers, which take an
 * operation code and written arguments. Entries waiting in blocks_ hold their own state and nav
 * data, so reading ahead need not disturb what the queries report.
 */
#pragma once
// IDvdMachine in the disc reader process. Blocks come in batches: the reader reads
// plain data blocks up to the next event, so the machine there is never past an event
// the navigator has not taken; each block carries the machine's state after it, which
// answers the queries. A call that moves the machine drops the blocks read before it.

#include <array>
#include <deque>
#include <memory>
#include <string>

#include "playback/dvd/dvd_machine.h"
#include "playback/dvd/dvd_reader_process.h"
#include "playback/dvd/reader/dvd_reader_protocol.h"

namespace dvd {

class CDvdReaderMachine final : public IDvdMachine {
public:
    // Ownership of the process is shared, so the reader keeps running at least as long as this
    // machine does. If this is the last owner, destroying the machine also ends the reader.
    explicit CDvdReaderMachine(std::shared_ptr<CDvdReaderProcess> reader);

    bool Open(std::string* error) override;
    bool Lost() override;
    dvdnav_status_t GetNextBlock(std::uint8_t* block, std::int32_t* event,
                                 std::int32_t* length) override;

    dvdnav_status_t SetReadaheadFlag(std::int32_t flag) override;
    dvdnav_status_t SetPgcPositioningFlag(std::int32_t flag) override;
    dvdnav_status_t MenuLanguageSelect(const std::string& code) override;
    dvdnav_status_t AudioLanguageSelect(const std::string& code) override;
    dvdnav_status_t SpuLanguageSelect(const std::string& code) override;
    dvdnav_status_t Reset() override;
    dvdnav_status_t StillSkip() override;
    dvdnav_status_t WaitSkip() override;
    dvdnav_status_t SectorSearch(std::int64_t offset, std::int32_t origin) override;
    dvdnav_status_t TimeSearch(std::uint64_t ticks) override;
    dvdnav_status_t TitlePlay(std::int32_t title) override;
    dvdnav_status_t PartPlay(std::int32_t title, std::int32_t part) override;
    dvdnav_status_t PartSearch(std::int32_t part) override;
    dvdnav_status_t PrevPgSearch() override;
    dvdnav_status_t TopPgSearch() override;
    dvdnav_status_t NextPgSearch() override;
    dvdnav_status_t GoUp() override;
    dvdnav_status_t MenuCall(DVDMenuID_t menu) override;
    dvdnav_status_t ButtonActivate(const pci_t& pci) override;
    dvdnav_status_t ButtonActivateNothing() override;
    dvdnav_status_t ButtonSelectAndActivate(const pci_t& pci, std::int32_t button) override;
    dvdnav_status_t ButtonSelect(Direction direction, const pci_t& pci) override;
    dvdnav_status_t MouseSelect(const pci_t& pci, std::int32_t x, std::int32_t y) override;
    dvdnav_status_t MouseActivate(const pci_t& pci, std::int32_t x, std::int32_t y) override;
    dvdnav_status_t AngleChange(std::int32_t angle) override;
    dvdnav_status_t GetHighlightArea(const pci_t& pci, std::int32_t button, std::int32_t mode,
                                     dvdnav_highlight_area_t* area) override;
    dvdnav_status_t GetRegionMask(std::int32_t* mask) override;

    dvdnav_status_t CurrentTitleProgram(std::int32_t* title, std::int32_t* pgcn,
                                        std::int32_t* pgn) override;
    dvdnav_status_t CurrentTitleInfo(std::int32_t* title, std::int32_t* part) override;
    bool IsDomainFp() override { return state_.firstPlay != 0; }
    bool IsDomainVmgm() override { return state_.managerMenu != 0; }
    bool IsDomainVtsm() override { return state_.titleSetMenu != 0; }
    bool IsDomainVts() override { return state_.titleDomain != 0; }
    // Null until a PCI is held. The result points at a member, so it ends with this object and
    // what it shows can change with later calls; copy it to keep it.
    const pci_t* GetCurrentNavPci() override { return havePci_ ? &pci_ : nullptr; }
    // Tests the same flag as the PCI, because a nav pack carries both: the two pointers are either
    // both null or both set.
    const dsi_t* GetCurrentNavDsi() override { return havePci_ ? &dsi_ : nullptr; }
    std::int64_t GetCurrentTime() override { return state_.time; }
    dvdnav_status_t GetCurrentHighlight(std::int32_t* button) override;
    dvdnav_status_t GetAngleInfo(std::int32_t* current, std::int32_t* count) override;
    std::int32_t GetActiveAudioStream() override { return state_.audio; }
    std::int32_t GetActiveSpuStream() override { return state_.subpicture; }
    dvdnav_status_t GetPosition(std::uint32_t* position, std::uint32_t* length) override;
    bool TitleWhereCallsAct(std::int32_t* title) override;

    // Needs a non-null reader_, and the reference does not prolong the process's life.
    CDvdReaderProcess& Reader() { return *reader_; }

private:
    // The block is stored inline together with its PCI and DSI, so one entry takes several
    // kilobytes and a long queue costs memory accordingly.
    struct Entry {
        std::int32_t event = 0;
        std::int32_t length = 0;
        std::array<std::uint8_t, dvdreader::kBlockSize> data{};
        dvdreader::MachineState state;
        // While this is false, pci and dsi are just their zero defaults and must not be taken for
        // disc data.
        bool navPack = false;
        pci_t pci{};
        dsi_t dsi{};
    };

    bool ReadBatch();
    bool TakeBatch(const std::vector<std::uint8_t>& answer);
    // Makes a call; `extra` receives what follows the state in the answer.
    dvdnav_status_t Call(dvdreader::Op op, dvdwire::CWriter& args,
                         std::vector<std::uint8_t>* extra = nullptr);
    dvdnav_status_t Call(dvdreader::Op op);
    dvdnav_status_t SelectCall(dvdreader::Op op, const pci_t& pci, dvdwire::CWriter& args);
    void TakeState(dvdreader::Op op, const dvdreader::MachineState& state, const pci_t* pci);
    void Fail();
    static bool ReadArea(dvdwire::CReader& in, dvdnav_highlight_area_t* area);

    std::shared_ptr<CDvdReaderProcess> reader_;
    std::deque<Entry> blocks_;
    bool batchFailed_ = false;  // the reader's last read failed after the blocks held
    dvdreader::MachineState state_;
    // Guards pci_ and dsi_ together; set it only once both are filled, or a query hands out zeros.
    bool havePci_ = false;
    pci_t pci_{};
    dsi_t dsi_{};
    // The PCI and the button are kept beside the area because an area describes one button of one
    // PCI; for another pair it says nothing.
    struct {
        bool valid = false;
        std::int32_t button = 0;
        pci_t pci{};
        dvdnav_highlight_area_t area{};
    } area_;  // the area that came with the last move between buttons
};

}  // namespace dvd
