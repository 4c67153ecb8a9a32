/*
 * Turns the reader's state, nav packets and disc tables into message bytes and back. Each Write
 * function has a Read counterpart that takes the same fields in the same order; nothing in the
 * bytes names a field, so the two must be changed together. The Read side checks counts and
 * ranges, since the values stem from a disc that may be damaged. Runs of reads go unchecked, with
 * one Ok() after them answering for all.
 */
#include "playback/dvd/reader/dvd_reader_protocol.h"

namespace dvdreader {

using dvdwire::CReader;
using dvdwire::CWriter;

// True for the calls that can take the machine to another place on the disc. Selecting a button,
// changing the angle, settings and queries are not among them: kMouseActivate is, kMouseSelect is
// not. A new Op counts as not moving until it is listed.
bool OpMovesMachine(Op op) {
    switch (op) {
        case Op::kReset:
        case Op::kStillSkip:
        case Op::kWaitSkip:
        case Op::kSectorSearch:
        case Op::kTimeSearch:
        case Op::kTitlePlay:
        case Op::kPartPlay:
        case Op::kPartSearch:
        case Op::kPrevPgSearch:
        case Op::kTopPgSearch:
        case Op::kNextPgSearch:
        case Op::kGoUp:
        case Op::kMenuCall:
        case Op::kButtonActivate:
        case Op::kButtonActivateNothing:
        case Op::kButtonSelectAndActivate:
        case Op::kMouseActivate:
            return true;
        default:
            return false;
    }
}

void WriteState(CWriter& out, const MachineState& s) {
    out.Put(s.titleProgramOk);
    out.Put(s.ptTitle);
    out.Put(s.pgcn);
    out.Put(s.pgn);
    out.Put(s.titleInfoOk);
    out.Put(s.title);
    out.Put(s.part);
    // The four domain flags share one byte: a title set menu alone gives 4, which ReadState shifts
    // right by 2 to get 1 back. Any nonzero flag counts as 1.
    const std::uint8_t domains =
        static_cast<std::uint8_t>((s.firstPlay ? 1 : 0) | (s.managerMenu ? 2 : 0) |
                                  (s.titleSetMenu ? 4 : 0) | (s.titleDomain ? 8 : 0));
    out.Put(domains);
    out.Put(s.time);
    out.Put(s.highlight);
    out.Put(s.angleOk);
    out.Put(s.angle);
    out.Put(s.angles);
    out.Put(s.audio);
    out.Put(s.subpicture);
    out.Put(s.positionOk);
    out.Put(s.position);
    out.Put(s.length);
}

bool ReadState(CReader& in, MachineState* s) {
    std::uint8_t domains = 0;
    // Read into a local first, so *s keeps its old value when the message is bad.
    MachineState r;
    in.Get(&r.titleProgramOk);
    in.Get(&r.ptTitle);
    in.Get(&r.pgcn);
    in.Get(&r.pgn);
    in.Get(&r.titleInfoOk);
    in.Get(&r.title);
    in.Get(&r.part);
    in.Get(&domains);
    in.Get(&r.time);
    in.Get(&r.highlight);
    in.Get(&r.angleOk);
    in.Get(&r.angle);
    in.Get(&r.angles);
    in.Get(&r.audio);
    in.Get(&r.subpicture);
    in.Get(&r.positionOk);
    in.Get(&r.position);
    in.Get(&r.length);
    // Only four bits are defined, so a byte above 15 is no state.
    if (!in.Ok() || domains > 15)
        return false;
    r.firstPlay = domains & 1;
    r.managerMenu = (domains >> 1) & 1;
    r.titleSetMenu = (domains >> 2) & 1;
    r.titleDomain = (domains >> 3) & 1;
    // A button is one of the 36 a nav pack can hold; other numbers say "none".
    if (r.highlight < 0 || r.highlight > 36)
        r.highlight = 0;
    *s = r;
    return true;
}

// Sends the structure as it lies in memory, after its size. Both processes must therefore agree on
// the layout of pci_t.
void WritePci(CWriter& out, const pci_t& pci) {
    out.Put(static_cast<std::uint32_t>(sizeof pci));
    out.PutBytes(&pci, sizeof pci);
}

bool ReadPci(CReader& in, pci_t* pci) {
    std::uint32_t size = 0;
    // Anything but the exact size is refused before a byte is copied into *pci.
    if (!in.Get(&size) || size != sizeof(pci_t) || !in.GetBytes(pci, sizeof(pci_t)))
        return false;
    // The table holds 36 buttons; a damaged nav pack may claim more.
    if (pci->hli.hl_gi.btn_ns > 36)
        pci->hli.hl_gi.btn_ns = 36;
    return true;
}

void WriteDsi(CWriter& out, const dsi_t& dsi) {
    out.Put(static_cast<std::uint32_t>(sizeof dsi));
    out.PutBytes(&dsi, sizeof dsi);
}

// Unlike ReadPci this limits no field: the values arrive as they were sent.
bool ReadDsi(CReader& in, dsi_t* dsi) {
    std::uint32_t size = 0;
    return in.Get(&size) && size == sizeof(dsi_t) && in.GetBytes(dsi, sizeof(dsi_t));
}

namespace {

// The video attributes have a fixed size and go without a count; the audio and subpicture lists
// are each preceded by theirs.
void WriteAttributes(CWriter& out, const dvd::StreamAttributes& a) {
    out.PutBytes(a.video.data(), a.video.size());
    out.Put(static_cast<std::uint32_t>(a.audio.size()));
    for (const auto& audio : a.audio) out.PutBytes(audio.data(), audio.size());
    out.Put(static_cast<std::uint32_t>(a.subpicture.size()));
    for (const auto& sub : a.subpicture) out.PutBytes(sub.data(), sub.size());
}

bool ReadAttributes(CReader& in, dvd::StreamAttributes* a) {
    std::uint32_t count = 0;
    in.GetBytes(a->video.data(), a->video.size());
    // DVD-Video has at most 8 audio and 32 subpicture streams. The count is checked before the
    // resize, so a false one cannot make the list grow.
    if (!in.GetCount(&count, 8, sizeof(dvd::AudioAttributes)))
        return false;
    a->audio.resize(count);
    for (auto& audio : a->audio) in.GetBytes(audio.data(), audio.size());
    if (!in.GetCount(&count, 32, sizeof(dvd::SubpictureAttributes)))
        return false;
    a->subpicture.resize(count);
    for (auto& sub : a->subpicture) in.GetBytes(sub.data(), sub.size());
    return in.Ok();
}

}  // namespace

// Every list is written as a count and then its entries. A title set also carries its number,
// because the map's keys need not be consecutive.
void WriteTables(CWriter& out, const dvd::CDiscTables& t) {
    out.Put(static_cast<std::int32_t>(t.volumes));
    out.Put(static_cast<std::int32_t>(t.thisVolume));
    out.Put(static_cast<std::int32_t>(t.side));
    out.Put(static_cast<std::uint32_t>(t.titles.size()));
    for (const auto& title : t.titles) out.Put(title);
    WriteAttributes(out, t.managerMenus);
    out.Put(static_cast<std::uint32_t>(t.titleSets.size()));
    for (const auto& [vts, set] : t.titleSets) {
        out.Put(static_cast<std::int32_t>(vts));
        WriteAttributes(out, set.titles);
        WriteAttributes(out, set.menus);
        out.Put(static_cast<std::uint32_t>(set.titlePgc.size()));
        for (int pgc : set.titlePgc) out.Put(static_cast<std::int32_t>(pgc));
        out.Put(static_cast<std::uint32_t>(set.pgcs.size()));
        for (const auto& pgc : set.pgcs) out.Put(pgc);
    }
    out.Put(static_cast<std::uint32_t>(t.parental.size()));
    for (const auto& country : t.parental) {
        out.Put(country.country);
        out.Put(static_cast<std::uint32_t>(country.masks.size()));
        for (const auto& mask : country.masks) out.Put(mask);
    }
    out.PutString(t.discId);
    out.Put(static_cast<std::uint8_t>(t.hasCaptionData ? 1 : 0));
}

// Fills *t as it reads, so after false it may hold part of the tables and must be thrown away. *t
// should come in without title sets, since one already present counts as a duplicate.
bool ReadTables(CReader& in, dvd::CDiscTables* t) {
    std::int32_t volumes = 0, thisVolume = 0, side = 0;
    in.Get(&volumes);
    in.Get(&thisVolume);
    in.Get(&side);
    // Volume numbers start at 1 and must fit 16 bits; a disc has side 1 or 2.
    if (!in.Ok() || volumes < 1 || volumes > 65535 || thisVolume < 1 || thisVolume > 65535 ||
        (side != 1 && side != 2))
        return false;
    t->volumes = volumes;
    t->thisVolume = thisVolume;
    t->side = side;
    std::uint32_t count = 0;
    // A disc names at most 99 titles and 99 title sets; libdvdread passes on what the
    // tables say, so the counts are only held to what the message can carry.
    if (!in.GetCount(&count, 65535, sizeof(dvd::TitleEntry)))
        return false;
    t->titles.resize(count);
    for (auto& title : t->titles) in.Get(&title);
    if (!ReadAttributes(in, &t->managerMenus))
        return false;
    if (!in.GetCount(&count, 255, sizeof(std::int32_t)))
        return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t vts = 0;
        // A title set number seen twice is refused; otherwise the second would replace the first.
        if (!in.Get(&vts) || vts < 1 || vts > 255 || t->titleSets.count(vts))
            return false;
        dvd::TitleSetEntry set;
        if (!ReadAttributes(in, &set.titles) || !ReadAttributes(in, &set.menus))
            return false;
        std::uint32_t n = 0;
        if (!in.GetCount(&n, 65535, sizeof(std::int32_t)))
            return false;
        set.titlePgc.resize(n);
        for (auto& pgc : set.titlePgc) {
            // The message holds 32 bits whatever the width of int, so the value goes through a
            // fixed type.
            std::int32_t value = 0;
            in.Get(&value);
            pgc = value;
        }
        if (!in.GetCount(&n, 65535, sizeof(dvd::ProgramChainEntry)))
            return false;
        set.pgcs.resize(n);
        for (auto& pgc : set.pgcs) in.Get(&pgc);
        if (!in.Ok())
            return false;
        // Stored only once every part of the set has been read.
        t->titleSets[vts] = std::move(set);
    }
    // An entry without masks is the smallest: 2 bytes of country and 4 of count, so 6 is the size
    // to reckon with.
    if (!in.GetCount(&count, 65535, sizeof(std::uint16_t) + sizeof(std::uint32_t)))
        return false;
    t->parental.resize(count);
    for (auto& country : t->parental) {
        std::uint32_t n = 0;
        in.Get(&country.country);
        if (!in.GetCount(&n, 256, sizeof(std::array<std::uint16_t, 8>)))
            return false;
        country.masks.resize(n);
        for (auto& mask : country.masks) in.Get(&mask);
    }
    std::uint8_t captions = 0;
    if (!in.GetString(&t->discId, 32) || !in.Get(&captions) || captions > 1)
        return false;
    // Only lower-case hexadecimal digits pass, so an identifier has one spelling.
    for (const char c : t->discId)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    // GetString already caps the length at 32; this refuses the shorter ones, such as 31 digits,
    // while an empty identifier is allowed.
    if (!t->discId.empty() && t->discId.size() != 32)
        return false;
    t->hasCaptionData = captions == 1;
    return in.Ok();
}

}  // namespace dvdreader
