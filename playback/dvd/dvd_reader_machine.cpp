/*
 * Plays the part of a DVD virtual machine whose real state lives in a disc reader reached through
 * messages. Each operation is written as a request, exchanged through reader_, and its answer is
 * checked before the state in it is used. Blocks come in batches and are handed out one at a time,
 * each with its own machine state, so the state getters follow the block last taken although the
 * reader is already further on. A call that moves the machine drops the blocks still held, while a
 * plain change of button keeps them. Open must succeed first, as it supplies the first state.
 */
#include "playback/dvd/dvd_reader_machine.h"

#include <cstring>

namespace dvd {

using dvdreader::Message;
using dvdreader::Op;
using dvdreader::ReadDsi;
using dvdreader::ReadPci;
using dvdreader::WritePci;

namespace {

// DVDNAV_WAIT has the highest number of libdvdnav's events, so a larger one in an answer is
// refused.
constexpr std::int32_t kLastEvent = DVDNAV_WAIT;

// Starts a request with its 16-bit message type; the caller appends the rest in the order in which
// the reader takes it.
dvdwire::CWriter Begin(Message type) {
    dvdwire::CWriter out;
    out.Put(static_cast<std::uint16_t>(type));
    return out;
}

}  // namespace

CDvdReaderMachine::CDvdReaderMachine(std::shared_ptr<CDvdReaderProcess> reader)
    : reader_(std::move(reader)) {}

bool CDvdReaderMachine::Lost() {
    return reader_->Lost();
}

// Held blocks go too, since they belong to a conversation that has ended. state_ is kept, so the
// getters go on answering with the last state that was accepted.
void CDvdReaderMachine::Fail() {
    // An answer that does not parse is the reader's fault: it is not asked again.
    reader_->Refuse();
    blocks_.clear();
    batchFailed_ = false;
}

// Fills error on each failing path, and replaces state_ only when the volume was opened.
bool CDvdReaderMachine::Open(std::string* error) {
    std::vector<std::uint8_t> answer;
    if (!reader_->Exchange(Begin(Message::kOpen).Bytes(), &answer, CDvdReaderProcess::kSlowBound)) {
        *error = reader_->LostReason();
        return false;
    }
    dvdwire::CReader in(answer.data(), answer.size());
    std::uint16_t type = 0;
    std::uint8_t opened = 0;
    std::string reason;
    dvdreader::MachineState state;
    in.Get(&type);
    in.Get(&opened);
    in.GetString(&reason, dvdreader::kMaxText);
    // The whole answer is judged here: the state must parse, nothing may follow it, and the flag
    // must be 0 or 1.
    if (!ReadState(in, &state) || !in.AtEnd() || opened > 1) {
        reader_->Refuse();
        *error = "the disc reader sent a message that is not understood";
        return false;
    }
    // A well-formed refusal to open is a proper answer, so the reader is not refused for it.
    if (!opened) {
        *error = reason.empty() ? "the DVD virtual machine cannot open the volume" : reason;
        return false;
    }
    state_ = state;
    return true;
}

// Called when no blocks are held. A failed exchange just returns false, while an answer that does
// not parse also goes through Fail.
bool CDvdReaderMachine::ReadBatch() {
    auto request = Begin(Message::kReadBlocks);
    request.Put(dvdreader::kMaxBatch);
    std::vector<std::uint8_t> answer;
    if (!reader_->Exchange(request.Bytes(), &answer, CDvdReaderProcess::kAnswerBound))
        return false;
    if (!TakeBatch(answer)) {
        Fail();
        return false;
    }
    return true;
}

// Parses a batch into a local queue and moves it into blocks_ only after the last check, so a bad
// answer cannot leave half a batch behind. The answer holds the count, the entries and then a
// status for the batch as a whole.
bool CDvdReaderMachine::TakeBatch(const std::vector<std::uint8_t>& answer) {
    dvdwire::CReader in(answer.data(), answer.size());
    std::uint16_t type = 0;
    std::uint32_t count = 0;
    in.Get(&type);
    // The limit given here is the number of blocks that ReadBatch asked for.
    if (!in.GetCount(&count, dvdreader::kMaxBatch, dvdreader::kEventBytes))
        return false;
    std::deque<Entry> batch;
    for (std::uint32_t i = 0; i < count; ++i) {
        Entry& e = batch.emplace_back();
        std::uint8_t flags = 0;
        in.Get(&e.event);
        in.Get(&e.length);
        in.Get(&flags);
        // Bit 0 says that a full block follows and bit 1 that it is a navigation pack. The checks
        // below therefore leave 1 for DVDNAV_BLOCK_OK, 3 for DVDNAV_NAV_PACKET and 0 for other
        // events.
        const bool block = (flags & 1) != 0;
        e.navPack = (flags & 2) != 0;
        const bool data = e.event == DVDNAV_BLOCK_OK || e.event == DVDNAV_NAV_PACKET;
        // Anything but a plain block must end the batch, so that the caller can respond to it
        // before the reader goes on. In a batch of four, entries 0 to 2 must be DVDNAV_BLOCK_OK
        // and entry 3 may be another event.
        if (!in.Ok() || flags > 3 || e.event < 0 || e.event > kLastEvent || e.length < 0 ||
            e.length > static_cast<std::int32_t>(dvdreader::kBlockSize) || block != data ||
            e.navPack != (e.event == DVDNAV_NAV_PACKET) ||
            (i + 1 < count && e.event != DVDNAV_BLOCK_OK))
            return false;
        // Events without a block send only kEventBytes, which saves a full block's worth of data
        // in the message.
        in.GetBytes(e.data.data(), block ? dvdreader::kBlockSize : dvdreader::kEventBytes);
        if (!ReadState(in, &e.state))
            return false;
        // The parsed navigation data follows the state, and is present for navigation packs alone.
        if (e.navPack && (!ReadPci(in, &e.pci) || !ReadDsi(in, &e.dsi)))
            return false;
    }
    std::int32_t status = 0;
    in.Get(&status);
    // An error after some blocks is valid and means that reading failed behind them. An empty
    // batch with a good status is refused, because GetNextBlock would have nothing to hand out.
    if (!in.AtEnd() || (status != DVDNAV_STATUS_OK && status != DVDNAV_STATUS_ERR) ||
        (count == 0 && status == DVDNAV_STATUS_OK))
        return false;
    blocks_ = std::move(batch);
    batchFailed_ = status != DVDNAV_STATUS_OK;
    return true;
}

// Hands out the next held block and fetches a batch when none is left. The caller's buffer must
// hold kBlockSize bytes, as that many are copied even for a short event.
dvdnav_status_t CDvdReaderMachine::GetNextBlock(std::uint8_t* block, std::int32_t* event,
                                                std::int32_t* length) {
    if (blocks_.empty()) {
        // An error that ended the last batch is reported once its blocks are used up, without
        // asking the reader. After three blocks and an error, three calls succeed, the fourth
        // fails, and the fifth asks again because the flag was cleared.
        if (batchFailed_ || !ReadBatch()) {
            batchFailed_ = false;
            return DVDNAV_STATUS_ERR;
        }
        // A batch that passed the checks while empty carried an error status, which is reported
        // now and so must not be reported again.
        if (blocks_.empty()) {
            batchFailed_ = false;
            return DVDNAV_STATUS_ERR;
        }
    }
    const Entry& e = blocks_.front();
    std::memcpy(block, e.data.data(), dvdreader::kBlockSize);
    *event = e.event;
    *length = e.length;
    // The state advances only as blocks are taken, which keeps the getters in step with what the
    // caller has received.
    state_ = e.state;
    // Blocks without navigation data leave the previous pci_ and dsi_ in place.
    if (e.navPack) {
        pci_ = e.pci;
        dsi_ = e.dsi;
        havePci_ = true;
    }
    // e refers to the front entry, so the entry may be removed only after the last use of e.
    blocks_.pop_front();
    return DVDNAV_STATUS_OK;
}

// Applies the state that came with a call's answer. It decides whether the machine jumped, which
// makes the held blocks stale, or only the highlighted button changed. pci is null for calls that
// were not given a navigation pack.
void CDvdReaderMachine::TakeState(Op op, const dvdreader::MachineState& state, const pci_t* pci) {
    bool moved = dvdreader::OpMovesMachine(op);
    // Buttons count from 1, so the range is checked before the subtraction: button 3 reads
    // btnit[2], and 0 means that there is no button to look up.
    if (!moved && pci && state.highlight >= 1 && state.highlight <= pci->hli.hl_gi.btn_ns &&
        pci->hli.btnit[state.highlight - 1].auto_action_mode != 0)
        moved = true;  // a move onto an auto-action button runs its command
    // The held blocks were read from the old place, and an error waiting behind them belongs there
    // too, so both go before the new state is taken whole.
    if (moved) {
        blocks_.clear();
        batchFailed_ = false;
        state_ = state;
        return;
    }
    // The blocks already read stay; the button the call chose holds for them too.
    state_.highlight = state.highlight;
    // GetNextBlock copies each entry's state over state_, which would bring the old button back if
    // the entries were not changed as well.
    for (Entry& e : blocks_) e.state.highlight = state.highlight;
}

// Sends an operation with its arguments and takes the status and the new state from the answer.
// With extra the bytes after them are handed to the caller; without it such bytes make the answer
// invalid.
dvdnav_status_t CDvdReaderMachine::Call(Op op, dvdwire::CWriter& args,
                                        std::vector<std::uint8_t>* extra) {
    auto request = Begin(Message::kCall);
    request.Put(static_cast<std::uint16_t>(op));
    request.PutBytes(args.Bytes().data(), args.Bytes().size());
    std::vector<std::uint8_t> answer;
    // Unlike in ReadBatch, blocks may be held here, so a failed exchange drops them through Fail.
    if (!reader_->Exchange(request.Bytes(), &answer, CDvdReaderProcess::kAnswerBound)) {
        Fail();
        return DVDNAV_STATUS_ERR;
    }
    dvdwire::CReader in(answer.data(), answer.size());
    std::uint16_t type = 0;
    std::int32_t status = 0;
    dvdreader::MachineState state;
    in.Get(&type);
    in.Get(&status);
    if (!ReadState(in, &state) || (status != DVDNAV_STATUS_OK && status != DVDNAV_STATUS_ERR)) {
        Fail();
        return DVDNAV_STATUS_ERR;
    }
    if (extra) {
        // What follows the fixed part.
        std::vector<std::uint8_t> rest;
        std::uint8_t byte = 0;
        while (in.Get(&byte)) rest.push_back(byte);
        *extra = std::move(rest);
    } else if (!in.AtEnd()) {
        Fail();
        return DVDNAV_STATUS_ERR;
    }
    // The state is applied for an error status too, since the answer describes the machine either
    // way.
    TakeState(op, state, nullptr);
    return static_cast<dvdnav_status_t>(status);
}

dvdnav_status_t CDvdReaderMachine::Call(Op op) {
    dvdwire::CWriter none;
    return Call(op, none);
}

// Like Call, but sends the caller's pci ahead of the arguments. The reader may already be past
// that pack, so it has to be told which buttons the choice refers to.
dvdnav_status_t CDvdReaderMachine::SelectCall(Op op, const pci_t& pci, dvdwire::CWriter& args) {
    auto request = Begin(Message::kCall);
    request.Put(static_cast<std::uint16_t>(op));
    WritePci(request, pci);
    request.PutBytes(args.Bytes().data(), args.Bytes().size());
    std::vector<std::uint8_t> answer;
    if (!reader_->Exchange(request.Bytes(), &answer, CDvdReaderProcess::kAnswerBound)) {
        Fail();
        return DVDNAV_STATUS_ERR;
    }
    dvdwire::CReader in(answer.data(), answer.size());
    std::uint16_t type = 0;
    std::int32_t status = 0;
    dvdreader::MachineState state;
    in.Get(&type);
    in.Get(&status);
    if (!ReadState(in, &state) || (status != DVDNAV_STATUS_OK && status != DVDNAV_STATUS_ERR)) {
        Fail();
        return DVDNAV_STATUS_ERR;
    }
    // The stored area belongs to an earlier choice, so it is dropped before looking for a new one;
    // it turns valid again only when this answer brings an area that passes the checks.
    area_.valid = false;
    if (!in.AtEnd()) {
        // A move between buttons sends the chosen button's area along.
        std::int32_t button = 0;
        // The area must be for the button that the new state highlights, or GetHighlightArea would
        // later return the wrong rectangle.
        if (!in.Get(&button) || button != state.highlight || !ReadArea(in, &area_.area)) {
            Fail();
            return DVDNAV_STATUS_ERR;
        }
        area_.valid = true;
        area_.button = button;
        area_.pci = pci;
    }
    // The pack goes along so that TakeState can see whether the chosen button acts by itself.
    TakeState(op, state, &pci);
    return static_cast<dvdnav_status_t>(status);
}

dvdnav_status_t CDvdReaderMachine::SetReadaheadFlag(std::int32_t flag) {
    dvdwire::CWriter args;
    args.Put(flag);
    return Call(Op::kSetReadahead, args);
}

dvdnav_status_t CDvdReaderMachine::SetPgcPositioningFlag(std::int32_t flag) {
    dvdwire::CWriter args;
    args.Put(flag);
    return Call(Op::kSetPgcPositioning, args);
}

dvdnav_status_t CDvdReaderMachine::MenuLanguageSelect(const std::string& code) {
    dvdwire::CWriter args;
    args.PutString(code);
    return Call(Op::kMenuLanguageSelect, args);
}

dvdnav_status_t CDvdReaderMachine::AudioLanguageSelect(const std::string& code) {
    dvdwire::CWriter args;
    args.PutString(code);
    return Call(Op::kAudioLanguageSelect, args);
}

dvdnav_status_t CDvdReaderMachine::SpuLanguageSelect(const std::string& code) {
    dvdwire::CWriter args;
    args.PutString(code);
    return Call(Op::kSpuLanguageSelect, args);
}

dvdnav_status_t CDvdReaderMachine::Reset() {
    return Call(Op::kReset);
}
dvdnav_status_t CDvdReaderMachine::StillSkip() {
    return Call(Op::kStillSkip);
}
dvdnav_status_t CDvdReaderMachine::WaitSkip() {
    return Call(Op::kWaitSkip);
}

// The offset goes out as 64 bits and the origin after it as 32, and the reader has to take them in
// that order.
dvdnav_status_t CDvdReaderMachine::SectorSearch(std::int64_t offset, std::int32_t origin) {
    dvdwire::CWriter args;
    args.Put(offset);
    args.Put(origin);
    return Call(Op::kSectorSearch, args);
}

dvdnav_status_t CDvdReaderMachine::TimeSearch(std::uint64_t ticks) {
    dvdwire::CWriter args;
    args.Put(ticks);
    return Call(Op::kTimeSearch, args);
}

dvdnav_status_t CDvdReaderMachine::TitlePlay(std::int32_t title) {
    dvdwire::CWriter args;
    args.Put(title);
    return Call(Op::kTitlePlay, args);
}

dvdnav_status_t CDvdReaderMachine::PartPlay(std::int32_t title, std::int32_t part) {
    dvdwire::CWriter args;
    args.Put(title);
    args.Put(part);
    return Call(Op::kPartPlay, args);
}

dvdnav_status_t CDvdReaderMachine::PartSearch(std::int32_t part) {
    dvdwire::CWriter args;
    args.Put(part);
    return Call(Op::kPartSearch, args);
}

dvdnav_status_t CDvdReaderMachine::PrevPgSearch() {
    return Call(Op::kPrevPgSearch);
}
dvdnav_status_t CDvdReaderMachine::TopPgSearch() {
    return Call(Op::kTopPgSearch);
}
dvdnav_status_t CDvdReaderMachine::NextPgSearch() {
    return Call(Op::kNextPgSearch);
}
dvdnav_status_t CDvdReaderMachine::GoUp() {
    return Call(Op::kGoUp);
}

// The enum is sent as a 32-bit number, so the message does not depend on the size a compiler gives
// the enum.
dvdnav_status_t CDvdReaderMachine::MenuCall(DVDMenuID_t menu) {
    dvdwire::CWriter args;
    args.Put(static_cast<std::int32_t>(menu));
    return Call(Op::kMenuCall, args);
}

dvdnav_status_t CDvdReaderMachine::ButtonActivate(const pci_t& pci) {
    dvdwire::CWriter none;
    return SelectCall(Op::kButtonActivate, pci, none);
}

// Has no pack to send, so it uses Call and the auto-action check in TakeState does not apply.
dvdnav_status_t CDvdReaderMachine::ButtonActivateNothing() {
    return Call(Op::kButtonActivateNothing);
}

dvdnav_status_t CDvdReaderMachine::ButtonSelectAndActivate(const pci_t& pci, std::int32_t button) {
    dvdwire::CWriter args;
    args.Put(button);
    return SelectCall(Op::kButtonSelectAndActivate, pci, args);
}

dvdnav_status_t CDvdReaderMachine::ButtonSelect(Direction direction, const pci_t& pci) {
    // Indexed by the value of Direction, so the order must follow that enum and the value must lie
    // within 0 to 3: a value of 2 sends kLeftButtonSelect.
    static constexpr Op kOps[] = {Op::kUpperButtonSelect, Op::kLowerButtonSelect,
                                  Op::kLeftButtonSelect, Op::kRightButtonSelect};
    dvdwire::CWriter none;
    return SelectCall(kOps[static_cast<int>(direction)], pci, none);
}

dvdnav_status_t CDvdReaderMachine::MouseSelect(const pci_t& pci, std::int32_t x, std::int32_t y) {
    dvdwire::CWriter args;
    args.Put(x);
    args.Put(y);
    return SelectCall(Op::kMouseSelect, pci, args);
}

dvdnav_status_t CDvdReaderMachine::MouseActivate(const pci_t& pci, std::int32_t x, std::int32_t y) {
    dvdwire::CWriter args;
    args.Put(x);
    args.Put(y);
    return SelectCall(Op::kMouseActivate, pci, args);
}

dvdnav_status_t CDvdReaderMachine::AngleChange(std::int32_t angle) {
    dvdwire::CWriter args;
    args.Put(angle);
    return Call(Op::kAngleChange, args);
}

// Reads an area that must be the last thing in the answer, and writes to area only when it is
// accepted. The coordinates are unsigned, so limiting the ends and keeping each start at or before
// its end bounds the starts too; a single pixel, with start equal to end, passes.
bool CDvdReaderMachine::ReadArea(dvdwire::CReader& in, dvdnav_highlight_area_t* area) {
    dvdnav_highlight_area_t got{};
    in.Get(&got.palette);
    in.Get(&got.sx);
    in.Get(&got.sy);
    in.Get(&got.ex);
    in.Get(&got.ey);
    in.Get(&got.pts);
    in.Get(&got.buttonN);
    // The area lies in the picture (at most 720 x 576) and runs from start to end.
    if (!in.AtEnd() || got.ex >= 1024 || got.ey >= 1024 || got.sx > got.ex || got.sy > got.ey)
        return false;
    *area = got;
    return true;
}

dvdnav_status_t CDvdReaderMachine::GetHighlightArea(const pci_t& pci, std::int32_t button,
                                                    std::int32_t mode,
                                                    dvdnav_highlight_area_t* area) {
    // The stored area answers only for mode 0, the same button and an identical pack. A difference
    // in any byte of the pack just leads to asking the reader.
    if (area_.valid && mode == 0 && button == area_.button &&
        std::memcmp(&pci, &area_.pci, sizeof pci) == 0) {
        // Came with the move that chose the button.
        *area = area_.area;
        return DVDNAV_STATUS_OK;
    }
    dvdwire::CWriter args;
    WritePci(args, pci);
    args.Put(button);
    args.Put(mode);
    std::vector<std::uint8_t> extra;
    // Call has already applied the state from the answer when the area is parsed, and the area
    // fetched this way is not stored in area_.
    if (Call(Op::kHighlightArea, args, &extra) != DVDNAV_STATUS_OK)
        return DVDNAV_STATUS_ERR;
    dvdwire::CReader in(extra.data(), extra.size());
    if (!ReadArea(in, area)) {
        Fail();
        return DVDNAV_STATUS_ERR;
    }
    return DVDNAV_STATUS_OK;
}

dvdnav_status_t CDvdReaderMachine::GetRegionMask(std::int32_t* mask) {
    dvdwire::CWriter none;
    std::vector<std::uint8_t> extra;
    if (Call(Op::kRegionMask, none, &extra) != DVDNAV_STATUS_OK)
        return DVDNAV_STATUS_ERR;
    dvdwire::CReader in(extra.data(), extra.size());
    std::int32_t got = 0;
    in.Get(&got);
    // Bytes left over after the mask make the answer invalid, as in the other calls.
    if (!in.AtEnd()) {
        Fail();
        return DVDNAV_STATUS_ERR;
    }
    *mask = got & 0xFF;
    return DVDNAV_STATUS_OK;
}

// Answers from state_ without a message to the reader, like the getters below. When the flag for
// these values is not set, the call fails and the outputs stay untouched.
dvdnav_status_t CDvdReaderMachine::CurrentTitleProgram(std::int32_t* title, std::int32_t* pgcn,
                                                       std::int32_t* pgn) {
    if (!state_.titleProgramOk)
        return DVDNAV_STATUS_ERR;
    *title = state_.ptTitle;
    *pgcn = state_.pgcn;
    *pgn = state_.pgn;
    return DVDNAV_STATUS_OK;
}

dvdnav_status_t CDvdReaderMachine::CurrentTitleInfo(std::int32_t* title, std::int32_t* part) {
    if (!state_.titleInfoOk)
        return DVDNAV_STATUS_ERR;
    *title = state_.title;
    *part = state_.part;
    return DVDNAV_STATUS_OK;
}

// Has no flag to check and so succeeds each time. A button chosen by a call shows here at once,
// even while older blocks are held.
dvdnav_status_t CDvdReaderMachine::GetCurrentHighlight(std::int32_t* button) {
    *button = state_.highlight;
    return DVDNAV_STATUS_OK;
}

dvdnav_status_t CDvdReaderMachine::GetAngleInfo(std::int32_t* current, std::int32_t* count) {
    if (!state_.angleOk)
        return DVDNAV_STATUS_ERR;
    *current = state_.angle;
    *count = state_.angles;
    return DVDNAV_STATUS_OK;
}

dvdnav_status_t CDvdReaderMachine::GetPosition(std::uint32_t* position, std::uint32_t* length) {
    if (!state_.positionOk)
        return DVDNAV_STATUS_ERR;
    *position = state_.position;
    *length = state_.length;
    return DVDNAV_STATUS_OK;
}

// Gives the title that a call sent now would act on, which can differ from CurrentTitleInfo. With
// three blocks held, state_ belongs to the block last taken, but the reader already stands after
// the third. False means that it is outside a title or the title is unknown.
bool CDvdReaderMachine::TitleWhereCallsAct(std::int32_t* title) {
    // The reader's machine stands after the last block it sent, held or taken.
    const dvdreader::MachineState& state = blocks_.empty() ? state_ : blocks_.back().state;
    if (!state.titleDomain || !state.titleInfoOk)
        return false;
    *title = state.title;
    return true;
}

}  // namespace dvd
