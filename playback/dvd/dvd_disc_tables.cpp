/*
 * Answers lookups by title, title set and program chain number, and parental questions, from
 * tables that a disc reader process fills in. Disc numbers start at 1 and the vectors at 0, so
 * lookups check the range first and give null outside it. The pointers handed out point into this
 * object and end with it. Parental checks join a title's id with its title set's mask and allow
 * the title wherever data is missing.
 */
#include "playback/dvd/dvd_disc_tables.h"

#include "playback/dvd/dvd_reader_process.h"
#include "playback/dvd/dvd_uops.h"

namespace dvd {

std::unique_ptr<CDiscTables> CDiscTables::Read(const std::string& openPath, Failure* failure,
                                               std::string* error) {
    // The tables are read by a disc reader of their own, which ends with the read.
    auto reader = CDvdReaderProcess::Start(openPath, error);
    // `failure` is written without a check, so callers must pass a valid pointer.
    if (!reader) {
        *failure = Failure::kCannotOpen;
        return nullptr;
    }
    return reader->ReadTables(failure, error);
}

const TitleEntry* CDiscTables::Title(int title) const {
    if (title < 1 || title > static_cast<int>(titles.size()))
        return nullptr;
    return &titles[static_cast<std::size_t>(title - 1)];
}

const TitleSetEntry* CDiscTables::TitleSet(int vts) const {
    const auto it = titleSets.find(vts);
    return it == titleSets.end() ? nullptr : &it->second;
}

const ProgramChainEntry* CDiscTables::Pgc(int vts, int pgcn) const {
    const TitleSetEntry* set = TitleSet(vts);
    if (!set || pgcn < 1 || pgcn > static_cast<int>(set->pgcs.size()))
        return nullptr;
    return &set->pgcs[static_cast<std::size_t>(pgcn - 1)];
}

const ParentalCountry* CDiscTables::CountryTable(std::uint16_t country) const {
    for (const auto& table : parental)
        if (table.country == country)
            return &table;
    // A country the disc doesn't list gets the first table's rules rather than no limits.
    return parental.empty() ? nullptr : &parental.front();
}

std::uint32_t CDiscTables::TitleParentalLevels(int title, std::uint16_t country) const {
    std::uint32_t levels = 0;
    for (int level = 1; level <= 8; ++level)
        if (TitleAllowed(title, static_cast<std::uint32_t>(level), country))
            levels |= ParentalLevelBit(level);
    return levels;
}

bool CDiscTables::TitleAllowed(int title, std::uint32_t level, std::uint16_t country) const {
    if (level == kNoParentalLimit || level < 1 || level > 8)
        return true;
    const ParentalCountry* table = CountryTable(country);
    if (!table)
        return true;
    int vts = 0;
    // Title 0 keeps title set 0 and this id, so one set bit in the manager's mask is enough.
    std::uint16_t id = 0xFFFF;
    if (title > 0) {
        const TitleEntry* entry = Title(title);
        if (!entry)
            return true;
        vts = entry->titleSet;
        id = entry->parentalId;
        if (id == 0)
            return true;
    }
    if (vts < 0 || vts >= static_cast<int>(table->masks.size()))
        return true;
    // With id 0x0004, a mask of 0x0006 allows the title and a mask of 0x0003 refuses it.
    return (table->masks[static_cast<std::size_t>(vts)][level - 1] & id) != 0;
}

}  // namespace dvd
