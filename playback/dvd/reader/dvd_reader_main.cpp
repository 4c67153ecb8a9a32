// bmd-dvd-reader: the player's disc reader. Runs libdvdread and libdvdnav for one
// volume and answers the player's requests over the socket it was given, until that
// socket closes. A disc that makes the libraries crash or hang ends this process only.
//
//   bmd-dvd-reader --fd=N -- VOLUME

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "playback/dvd/reader/dvd_reader_protocol.h"
#include "playback/dvd/reader/dvd_reader_tables.h"

namespace {

using dvdreader::Message;
using dvdreader::Op;
using dvdreader::ReadPci;
using dvdreader::WriteDsi;
using dvdreader::WritePci;
using dvdwire::CReader;
using dvdwire::CWriter;

// Snapshot of where the machine stands, sent with every block and every call's answer so the
// player need not ask separately. Without an open disc it is a default MachineState. The Ok fields
// tell whether the numbers filled in by the same library call can be used.
dvdreader::MachineState Capture(dvdnav_t* nav) {
    dvdreader::MachineState s;
    if (!nav)
        return s;
    s.titleProgramOk =
        dvdnav_current_title_program(nav, &s.ptTitle, &s.pgcn, &s.pgn) == DVDNAV_STATUS_OK;
    s.titleInfoOk = dvdnav_current_title_info(nav, &s.title, &s.part) == DVDNAV_STATUS_OK;
    s.firstPlay = dvdnav_is_domain_fp(nav) ? 1 : 0;
    s.managerMenu = dvdnav_is_domain_vmgm(nav) ? 1 : 0;
    s.titleSetMenu = dvdnav_is_domain_vtsm(nav) ? 1 : 0;
    s.titleDomain = dvdnav_is_domain_vts(nav) ? 1 : 0;
    s.time = dvdnav_get_current_time(nav);
    dvdnav_get_current_highlight(nav, &s.highlight);
    s.angleOk = dvdnav_get_angle_info(nav, &s.angle, &s.angles) == DVDNAV_STATUS_OK;
    s.audio = dvdnav_get_active_audio_stream(nav);
    s.subpicture = dvdnav_get_active_spu_stream(nav);
    s.positionOk = dvdnav_get_position(nav, &s.position, &s.length) == DVDNAV_STATUS_OK;
    return s;
}

// Holds the one volume of this process and the libdvdnav handle on it. Handle takes a request
// apart and builds its answer in the caller's writer. Reading the tables needs only the volume
// name, so it works before Open; block reads and most calls need nav_ and report an error status
// without it.
class CReaderSession {
public:
    explicit CReaderSession(std::string volume) : volume_(std::move(volume)) {}
    ~CReaderSession() {
        if (nav_)
            dvdnav_close(nav_);
    }

    // The answer to a request; false for a request that is not understood.
    bool Handle(const std::vector<std::uint8_t>& request, CWriter* out) {
        CReader in(request.data(), request.size());
        std::uint16_t type = 0;
        in.Get(&type);
        // Every answer begins with the type of its request. What was written before a false return
        // is never sent, because main ends the process instead.
        out->Put(type);
        switch (static_cast<Message>(type)) {
            case Message::kHello:
                out->Put(dvdreader::kProtocolVersion);
                // pci_t and dsi_t travel as raw memory, so their sizes let the player notice that
                // its own structures differ.
                out->Put(static_cast<std::uint32_t>(sizeof(pci_t)));
                out->Put(static_cast<std::uint32_t>(sizeof(dsi_t)));
                // Bytes left over after the arguments make a request not understood, here and in
                // the other cases.
                return in.AtEnd();
            case Message::kReadTables:
                return in.AtEnd() && ReadTables(out);
            case Message::kOpen:
                return in.AtEnd() && Open(out);
            case Message::kReadBlocks: {
                std::uint32_t max = 0;
                // A batch has at least one block and at most kMaxBatch, which bounds the size of
                // the answer.
                if (!in.Get(&max) || !in.AtEnd() || max < 1 || max > dvdreader::kMaxBatch)
                    return false;
                ReadBlocks(max, out);
                return true;
            }
            case Message::kCall:
                return Call(in, out);
        }
        // The type comes off the socket, so it may match no enumerator and fall out of the switch.
        return false;
    }

private:
    // Answers with a code, an error text and, only for code 0, the tables. Code 1 means the volume
    // could not be opened, 2 that reading failed in another way. Both are proper answers, so the
    // result is true and the process goes on.
    bool ReadTables(CWriter* out) {
        dvd::CDiscTables::Failure failure = dvd::CDiscTables::Failure::kNone;
        std::string error;
        auto tables = dvdreader::ReadDiscTables(volume_, &failure, &error);
        std::uint8_t code = 0;
        if (!tables)
            code = failure == dvd::CDiscTables::Failure::kCannotOpen ? 1 : 2;
        out->Put(code);
        out->PutString(error);
        if (tables)
            dvdreader::WriteTables(*out, *tables);
        return true;
    }

    bool Open(CWriter* out) {
        // Opening again starts afresh: the old handle is closed first, or it would be lost when
        // dvdnav_open overwrites nav_.
        if (nav_) {
            dvdnav_close(nav_);
            nav_ = nullptr;
        }
        std::string error;
        if (dvdnav_open(&nav_, volume_.c_str()) != DVDNAV_STATUS_OK) {
            if (nav_) {
                // The text belongs to the handle, so it is copied before the handle is closed.
                error = dvdnav_err_to_string(nav_);
                dvdnav_close(nav_);
                nav_ = nullptr;
            }
        }
        // Flag, text and state are written on failure too, the state then being the default one,
        // so the answer has one layout.
        out->Put(static_cast<std::uint8_t>(nav_ ? 1 : 0));
        if (error.size() > dvdreader::kMaxText)
            error.resize(dvdreader::kMaxText);
        out->PutString(error);
        WriteState(*out, Capture(nav_));
        return true;
    }

    // Collects up to max results of dvdnav_get_next_block in one answer, to save round trips. The
    // entries go to a writer of their own because their count stands before them and is known only
    // at the end. For max 8, a nav pack as third result gives count 3 and status OK; an error at
    // the third gives count 2 and status ERR, with the two good entries still delivered.
    void ReadBlocks(std::uint32_t max, CWriter* out) {
        CWriter entries;
        std::uint32_t count = 0;
        // This status stands if no disc is open and the loop never runs.
        std::int32_t status = DVDNAV_STATUS_ERR;
        while (nav_ && count < max) {
            // Cleared for each result, so bytes the library does not fill go out as zeros and not
            // as remains of the block before.
            std::uint8_t block[dvdreader::kBlockSize] = {};
            std::int32_t event = 0, length = 0;
            if (dvdnav_get_next_block(nav_, block, &event, &length) != DVDNAV_STATUS_OK) {
                status = DVDNAV_STATUS_ERR;
                break;
            }
            status = DVDNAV_STATUS_OK;
            ++count;
            const bool data = event == DVDNAV_BLOCK_OK || event == DVDNAV_NAV_PACKET;
            const bool navPack = event == DVDNAV_NAV_PACKET;
            entries.Put(event);
            entries.Put(length);
            // Bit 0 says a whole block follows, bit 1 that pci and dsi follow the state: 1 for
            // plain data, 3 for a nav pack, 0 for other events, which carry only kEventBytes.
            entries.Put(static_cast<std::uint8_t>((data ? 1 : 0) | (navPack ? 2 : 0)));
            entries.PutBytes(block, data ? dvdreader::kBlockSize : dvdreader::kEventBytes);
            // Taken per entry, since the position moves on with each block of the batch.
            WriteState(entries, Capture(nav_));
            if (navPack) {
                const pci_t* pci = dvdnav_get_current_nav_pci(nav_);
                const dsi_t* dsi = dvdnav_get_current_nav_dsi(nav_);
                // The flag has already promised both structures, so a missing one is sent as zeros
                // to keep the entry's layout.
                WritePci(entries, pci ? *pci : pci_t{});
                WriteDsi(entries, dsi ? *dsi : dsi_t{});
            }
            // The machine here never goes past an event the player has not taken (not
            // even a nav pack: libdvdnav's searches start from the last one it read).
            if (event != DVDNAV_BLOCK_OK)
                break;
        }
        out->Put(count);
        out->PutBytes(entries.Bytes().data(), entries.Bytes().size());
        out->Put(status);
    }

    // Answers with the call's status, the state after it and whatever extra data the call yields.
    // A call the library refuses is still answered, with an error status; only a request that does
    // not parse gives false.
    bool Call(CReader& in, CWriter* out) {
        std::uint16_t code = 0;
        if (!in.Get(&code) || code < 1 || code > static_cast<std::uint16_t>(Op::kLast))
            return false;
        const Op op = static_cast<Op>(code);
        CWriter extra;
        dvdnav_status_t status = DVDNAV_STATUS_ERR;
        // The extra data comes last in the answer but is produced here, before the state can be
        // captured, hence its own writer. AtEnd can be asked only after Run has taken its
        // arguments.
        if (!Run(op, in, &status, &extra) || !in.AtEnd())
            return false;
        out->Put(static_cast<std::int32_t>(status));
        WriteState(*out, Capture(nav_));
        out->PutBytes(extra.Bytes().data(), extra.Bytes().size());
        return true;
    }

    // After a move between buttons, the area of the button now chosen goes with the
    // answer: the player asks for it next.
    void PutHighlightArea(pci_t& pci, CWriter* extra) {
        std::int32_t button = 0;
        dvdnav_highlight_area_t area{};
        // Mode 0 asks for the area as selected, not as activated. If either query fails nothing is
        // written, so the answer may end after the state.
        if (dvdnav_get_current_highlight(nav_, &button) != DVDNAV_STATUS_OK ||
            dvdnav_get_highlight_area(&pci, button, 0, &area) != DVDNAV_STATUS_OK)
            return;
        extra->Put(button);
        PutArea(area, extra);
    }
    // Written field by field, so the order here is the message layout and no structure padding is
    // sent.
    static void PutArea(const dvdnav_highlight_area_t& area, CWriter* extra) {
        extra->Put(area.palette);
        extra->Put(area.sx);
        extra->Put(area.sy);
        extra->Put(area.ex);
        extra->Put(area.ey);
        extra->Put(area.pts);
        extra->Put(area.buttonN);
    }

    // Runs one call; false when its arguments do not parse.
    bool Run(Op op, CReader& in, dvdnav_status_t* status, CWriter* extra) {
        std::int32_t a = 0, b = 0;
        std::int64_t offset = 0;
        std::uint64_t ticks = 0;
        std::string code;
        pci_t pci{};
        // Each case parses its arguments before asking for nav_, so a malformed request is refused
        // whether or not a disc is open. With no disc the status stays the DVDNAV_STATUS_ERR that
        // Call set.
        auto needNav = [&]() { return nav_ != nullptr; };
        switch (op) {
            case Op::kSetReadahead:
                if (!in.Get(&a))
                    return false;
                if (needNav())
                    *status = dvdnav_set_readahead_flag(nav_, a);
                return true;
            case Op::kSetPgcPositioning:
                if (!in.Get(&a))
                    return false;
                if (needNav())
                    *status = dvdnav_set_PGC_positioning_flag(nav_, a);
                return true;
            case Op::kMenuLanguageSelect:
            case Op::kAudioLanguageSelect:
            case Op::kSpuLanguageSelect:
                // The library takes a non-const char pointer, which is why the code is held in a
                // local string and passed with data().
                if (!in.GetString(&code, 8))
                    return false;
                if (needNav()) {
                    if (op == Op::kMenuLanguageSelect)
                        *status = dvdnav_menu_language_select(nav_, code.data());
                    else if (op == Op::kAudioLanguageSelect)
                        *status = dvdnav_audio_language_select(nav_, code.data());
                    else
                        *status = dvdnav_spu_language_select(nav_, code.data());
                }
                return true;
            case Op::kReset:
                if (needNav())
                    *status = dvdnav_reset(nav_);
                return true;
            case Op::kStillSkip:
                if (needNav())
                    *status = dvdnav_still_skip(nav_);
                return true;
            case Op::kWaitSkip:
                if (needNav())
                    *status = dvdnav_wait_skip(nav_);
                return true;
            case Op::kSectorSearch:
                // Only the three standard origins pass; any other number ends the request before
                // libdvdnav sees it.
                if (!in.Get(&offset) || !in.Get(&a) ||
                    (a != SEEK_SET && a != SEEK_CUR && a != SEEK_END))
                    return false;
                if (needNav())
                    *status = dvdnav_sector_search(nav_, offset, a);
                return true;
            case Op::kTimeSearch:
                if (!in.Get(&ticks))
                    return false;
                if (needNav())
                    *status = dvdnav_time_search(nav_, ticks);
                return true;
            case Op::kTitlePlay:
                if (!in.Get(&a))
                    return false;
                if (needNav())
                    *status = dvdnav_title_play(nav_, a);
                return true;
            case Op::kPartPlay:
                if (!in.Get(&a) || !in.Get(&b))
                    return false;
                if (needNav())
                    *status = dvdnav_part_play(nav_, a, b);
                return true;
            case Op::kPartSearch:
                if (!in.Get(&a))
                    return false;
                if (needNav())
                    *status = dvdnav_part_search(nav_, a);
                return true;
            case Op::kPrevPgSearch:
                if (needNav())
                    *status = dvdnav_prev_pg_search(nav_);
                return true;
            case Op::kTopPgSearch:
                if (needNav())
                    *status = dvdnav_top_pg_search(nav_);
                return true;
            case Op::kNextPgSearch:
                if (needNav())
                    *status = dvdnav_next_pg_search(nav_);
                return true;
            case Op::kGoUp:
                if (needNav())
                    *status = dvdnav_go_up(nav_);
                return true;
            case Op::kMenuCall:
                // The number is held to the range of the menu identifiers before it is cast to the
                // enum.
                if (!in.Get(&a) || a < DVD_MENU_Escape || a > DVD_MENU_Part)
                    return false;
                if (needNav())
                    *status = dvdnav_menu_call(nav_, static_cast<DVDMenuID_t>(a));
                return true;
            case Op::kButtonActivate:
                // The button's command is taken from the pci in the request, not from the nav pack
                // the machine read last. ReadPci has already limited its button count.
                if (!ReadPci(in, &pci))
                    return false;
                if (needNav())
                    *status = dvdnav_button_activate(nav_, &pci);
                return true;
            case Op::kButtonActivateNothing:
                // No pci is needed here: the library is given a zeroed command directly.
                if (needNav()) {
                    vm_cmd_t nothing{};
                    *status = dvdnav_button_activate_cmd(nav_, 0, &nothing);
                }
                return true;
            case Op::kButtonSelectAndActivate:
                if (!ReadPci(in, &pci) || !in.Get(&a))
                    return false;
                if (needNav())
                    *status = dvdnav_button_select_and_activate(nav_, &pci, a);
                return true;
            case Op::kUpperButtonSelect:
            case Op::kLowerButtonSelect:
            case Op::kLeftButtonSelect:
            case Op::kRightButtonSelect:
                if (!ReadPci(in, &pci))
                    return false;
                if (needNav()) {
                    if (op == Op::kUpperButtonSelect)
                        *status = dvdnav_upper_button_select(nav_, &pci);
                    else if (op == Op::kLowerButtonSelect)
                        *status = dvdnav_lower_button_select(nav_, &pci);
                    else if (op == Op::kLeftButtonSelect)
                        *status = dvdnav_left_button_select(nav_, &pci);
                    else
                        *status = dvdnav_right_button_select(nav_, &pci);
                    // Sent whatever the status of the selection, since a refused move still leaves
                    // some button highlighted.
                    PutHighlightArea(pci, extra);
                }
                return true;
            case Op::kMouseSelect:
            case Op::kMouseActivate:
                if (!ReadPci(in, &pci) || !in.Get(&a) || !in.Get(&b))
                    return false;
                if (needNav()) {
                    *status = op == Op::kMouseSelect ? dvdnav_mouse_select(nav_, &pci, a, b)
                                                     : dvdnav_mouse_activate(nav_, &pci, a, b);
                    // Only selecting adds the area; after an activation the answer ends with the
                    // state.
                    if (op == Op::kMouseSelect)
                        PutHighlightArea(pci, extra);
                }
                return true;
            case Op::kAngleChange:
                if (!in.Get(&a))
                    return false;
                if (needNav())
                    *status = dvdnav_angle_change(nav_, a);
                return true;
            case Op::kHighlightArea: {
                // b is the mode, 0 for selected and 1 for activated. The area is worked out from
                // the pci alone, so this call works with no disc open.
                if (!ReadPci(in, &pci) || !in.Get(&a) || !in.Get(&b) || b < 0 || b > 1)
                    return false;
                dvdnav_highlight_area_t area{};
                *status = dvdnav_get_highlight_area(&pci, a, b, &area);
                if (*status == DVDNAV_STATUS_OK)
                    PutArea(area, extra);
                return true;
            }
            case Op::kRegionMask: {
                std::int32_t mask = 0;
                if (needNav())
                    *status = dvdnav_get_region_mask(nav_, &mask);
                // The mask is present only when the status is OK, so the player must look at the
                // status first.
                if (*status == DVDNAV_STATUS_OK)
                    extra->Put(mask);
                return true;
            }
        }
        // Reached by a code within the range Call checks that has no case above.
        return false;
    }

    // Given as it stands to both libdvdread and libdvdnav.
    std::string volume_;
    // Owned; null before the first Open and after one that failed.
    dvdnav_t* nav_ = nullptr;
};

}  // namespace

// Serves one request at a time: receive a frame, handle it, send the answer. Exit code 0 means the
// player went away, 2 a bad command line, 3 a failed receive or a request not understood.
int main(int argc, char** argv) {
    if (argc != 4 || std::strncmp(argv[1], "--fd=", 5) != 0 || std::strcmp(argv[2], "--") != 0) {
        std::fprintf(stderr, "usage: bmd-dvd-reader --fd=N -- VOLUME\n");
        return 2;
    }
    char* end = nullptr;
    const long fd = std::strtol(argv[1] + 5, &end, 10);
    // Trailing characters are refused along with numbers out of range: --fd=7x stops at the x.
    if (!end || *end != '\0' || fd < 0 || fd > 1023) {
        std::fprintf(stderr, "bmd-dvd-reader: %s is not a descriptor\n", argv[1]);
        return 2;
    }
    // A closed socket (the player ended or let the disc go) is an ordinary end.
    signal(SIGPIPE, SIG_IGN);

    CReaderSession session(argv[3]);
    std::vector<std::uint8_t> request;
    for (;;) {
        const auto got = dvdwire::ReceiveFrame(static_cast<int>(fd), &request, dvdwire::kForever);
        // A closed socket while waiting for a request is the normal way to stop; any other failure
        // to receive gives 3.
        if (got != dvdwire::IoResult::kOk)
            return got == dvdwire::IoResult::kClosed ? 0 : 3;
        CWriter answer;
        if (!session.Handle(request, &answer)) {
            std::fprintf(stderr, "bmd-dvd-reader: a request that is not understood\n");
            return 3;
        }
        // With SIGPIPE ignored, a player that left during the work shows up here as a failed send
        // and not as a signal.
        if (dvdwire::SendFrame(static_cast<int>(fd), answer.Bytes(), dvdwire::kForever) !=
            dvdwire::IoResult::kOk)
            return 0;
    }
}
