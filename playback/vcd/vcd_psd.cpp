/*
 * Follows the LOT's offsets into the play sequence descriptors and builds one table of lists that
 * refer to each other by index. ParsePbc hands the LOT offsets to a CPsdReader, whose Reference
 * gives each distinct position an index and queues it; ReadPending then reads the queue, and links
 * found in a list queue further positions until none is left. The first error travels up as false
 * to ParsePbc, which then returns no table. Indexes are used instead of pointers because the
 * vector of lists grows during the reading.
 */
#include "playback/vcd/vcd_psd.h"

#include <deque>
#include <map>

namespace vcd {

namespace {

constexpr std::uint8_t kPlayListType = 0x10;
constexpr std::uint8_t kSelectionType = 0x18;
constexpr std::uint8_t kExtendedSelectionType = 0x1A;
constexpr std::uint8_t kEndListType = 0x1F;
constexpr std::uint8_t kSelectionAreaFlag = 0x01;
constexpr std::uint8_t kCommandListType = 0x20;
// Offsets at and above this are markers (multi-default), never a place in the PSD.
constexpr std::uint16_t kFirstMarkerOffset = 0xFFFD;
constexpr std::uint16_t kMultiDefaultNoNumbers = 0xFFFD;
constexpr std::uint16_t kMultiDefault = 0xFFFE;
constexpr std::size_t kCommandListFixedSize = 5;
constexpr std::size_t kPlayListFixedSize = 14;
constexpr std::size_t kSelectionFixedSize = 20;
constexpr std::size_t kEndListSize = 8;
constexpr std::size_t kAreaSize = 4;
// One past the highest selection number: base + count may reach 100, as base 1 with 99 selections
// does.
constexpr int kMaxSelectionNumber = 100;

std::uint16_t Be16(const std::uint8_t* p) {
    return std::uint16_t((p[0] << 8) | p[1]);
}

// Keeps the raw PSD pointer without copying the bytes, so the buffer has to outlive the reader.
// byPosition_, table_.lists and pending_ belong together: Reference enters a new position in all
// three at once.
class CPsdReader {
public:
    CPsdReader(const std::uint8_t* psd, std::size_t size, unsigned multiplier,
               const DiscCounts& counts)
        : psd_(psd), size_(size), multiplier_(multiplier), counts_(counts) {}

    // The list at a raw offset (read now or later); kNoList for a disabled offset; false
    // when the offset cannot be a list.
    bool Reference(std::uint16_t offset, int* list) {
        *list = kNoList;
        if (offset >= kFirstMarkerOffset)
            return true;
        // Raw offsets count in units of the multiplier: offset 3 with multiplier 8 is byte 24.
        const std::size_t at = std::size_t(offset) * multiplier_;
        if (at >= size_)
            return Fail("a list offset points past the end of the PSD");
        // The size before growing is the index the new list gets. A position met before keeps its
        // index and is not queued again, so lists that point at each other in a ring still come to
        // an end.
        auto [it, added] = byPosition_.try_emplace(at, int(table_.lists.size()));
        if (added) {
            table_.lists.emplace_back();
            pending_.push_back(at);
        }
        *list = it->second;
        return true;
    }

    // Reading a list may append to pending_, so the loop tests the queue anew each time. It ends
    // because a position is queued only once and positions lie below size_.
    bool ReadPending() {
        while (!pending_.empty()) {
            const std::size_t at = pending_.front();
            pending_.pop_front();
            if (!ReadList(at, byPosition_[at]))
                return false;
        }
        return true;
    }

    // Keeps the first reason only; the false result lets a caller record the error and return in
    // one statement.
    bool Fail(const char* why) {
        if (error_.empty())
            error_ = why;
        return false;
    }

    PbcTable& Table() { return table_; }
    const std::string& Error() const { return error_; }

private:
    bool Need(std::size_t at, std::size_t bytes) {
        // Compares by subtraction so that at + bytes cannot wrap: with size_ 100, position 96
        // leaves 4 bytes and a need of 8 fails.
        if (at > size_ || size_ - at < bytes)
            return Fail("a list reaches past the end of the PSD");
        return true;
    }

    bool Item(std::uint16_t id, PlayItem* item) {
        *item = ClassifyItemId(id);
        switch (item->kind) {
            case ItemKind::kNothing:
                // Ids 0 and 1 are accepted as an empty item; others that classify as nothing, such
                // as 600 to 999, make the table invalid.
                if (id >= 2)
                    return Fail("a play item id names nothing");
                return true;
            case ItemKind::kTrack:
                // Tracks count from 1, so the number may equal the count: with 3 tracks, id 4
                // (track 3) passes and id 5 fails. Entries and segments count from 0, so there the
                // count itself is already out of range.
                if (item->number > counts_.tracks)
                    return Fail("a play item names a track the disc does not have");
                return true;
            case ItemKind::kEntry:
                if (item->number >= counts_.entries)
                    return Fail("a play item names an entry the disc does not have");
                return true;
            case ItemKind::kSegment:
                if (item->number >= counts_.segments)
                    return Fail("a play item names a segment the disc does not have");
                return true;
        }
        return Fail("a play item id names nothing");
    }

    // The three links every list but the end list has.
    bool Links(const std::uint8_t* p, int index) {
        // The links go into locals first: Reference may grow table_.lists, which would leave a
        // PbcList reference taken earlier dangling.
        int prev, next, ret;
        if (!Reference(Be16(p), &prev) || !Reference(Be16(p + 2), &next) ||
            !Reference(Be16(p + 4), &ret))
            return false;
        PbcList& list = table_.lists[index];
        list.prev = prev;
        list.next = next;
        list.ret = ret;
        return true;
    }

    bool ReadList(std::size_t at, int index) {
        if (!Need(at, 1))
            return false;
        const std::uint8_t* p = psd_ + at;
        switch (p[0]) {
            case kPlayListType:
                return ReadPlayList(at, index);
            case kSelectionType:
            // The flag byte is looked at only once Need finds it inside the PSD. If it is not, the
            // error is already recorded and ReadSelection fails on its own size check.
            case kExtendedSelectionType:
                // Areas follow in the extended form, and on a Super VideoCD wherever the
                // list's flags say so.
                return ReadSelection(
                    at, index,
                    p[0] == kExtendedSelectionType || (Need(at, 2) && (p[1] & kSelectionAreaFlag)));
            case kEndListType:
                if (!Need(at, kEndListSize))
                    return false;
                table_.lists[index].kind = PbcList::Kind::kEnd;
                return true;
            case kCommandListType:
                return ReadCommandList(at, index);
            default:
                return Fail("a list offset points at no list descriptor");
        }
    }

    // Type, 16-bit command count, list id, the commands.
    bool ReadCommandList(std::size_t at, int index) {
        if (!Need(at, kCommandListFixedSize))
            return false;
        const std::uint8_t* p = psd_ + at;
        const std::size_t count = Be16(p + 1);
        // The count may be read only after the fixed part is known to fit; 10 commands then need 5
        // + 20 = 25 bytes.
        if (!Need(at, kCommandListFixedSize + 2 * count))
            return false;
        PbcList& list = table_.lists[index];
        list.kind = PbcList::Kind::kCommand;
        // The list id is the low 15 bits; the top bit is masked off here and in the other kinds
        // that carry an id.
        list.lid = Be16(p + 3) & 0x7FFF;
        for (std::size_t i = 0; i < count; ++i)
            list.commands.push_back(Be16(p + kCommandListFixedSize + 2 * i));
        return true;
    }

    bool ReadPlayList(std::size_t at, int index) {
        if (!Need(at, kPlayListFixedSize))
            return false;
        const std::uint8_t* p = psd_ + at;
        const int count = p[1];
        if (!Need(at, kPlayListFixedSize + 2 * std::size_t(count)))
            return false;
        {
            // The reference is confined to this block because Links, called next, may move the
            // lists in memory.
            PbcList& list = table_.lists[index];
            list.kind = PbcList::Kind::kPlayList;
            list.lid = Be16(p + 2) & 0x7FFF;
            list.playingTime15 = Be16(p + 10);
            list.waitSeconds = WaitSeconds(p[12]);
            list.autoWaitSeconds = WaitSeconds(p[13]);
        }
        if (!Links(p + 4, index))
            return false;
        for (int i = 0; i < count; ++i) {
            PlayItem item;
            if (!Item(Be16(p + kPlayListFixedSize + 2 * i), &item))
                return false;
            table_.lists[index].items.push_back(item);
        }
        return true;
    }

    bool ReadSelection(std::size_t at, int index, bool extended) {
        if (!Need(at, kSelectionFixedSize))
            return false;
        const std::uint8_t* p = psd_ + at;
        const int count = p[2];
        const int base = p[3];
        // Base 5 with 95 selections ends at number 99 and passes (5 + 95 = 100); with 96 it fails.
        if (base < 1 || base + count > kMaxSelectionNumber)
            return Fail("a selection list numbers its selections outside 1 to 99");
        // Three selections take 20 + 6 = 26 bytes; areas add 4 * (4 + 3) = 28, which makes 54.
        std::size_t size = kSelectionFixedSize + 2 * std::size_t(count);
        if (extended)
            size += kAreaSize * (4 + std::size_t(count));
        if (!Need(at, size))
            return false;
        {
            PbcList& list = table_.lists[index];
            list.kind = PbcList::Kind::kSelection;
            list.lid = Be16(p + 4) & 0x7FFF;
            list.baseSelection = base;
            list.timeoutSeconds = WaitSeconds(p[16]);
            // One byte holds two settings: 0x81 gives a loop count of 1 and, with its top bit set,
            // no immediate jump.
            list.loopCount = p[17] & 0x7F;
            list.jumpAtOnce = !(p[17] & 0x80);
        }
        if (!Links(p + 6, index))
            return false;
        int defaultList, timeoutList;
        if (!Reference(Be16(p + 12), &defaultList) || !Reference(Be16(p + 14), &timeoutList))
            return false;
        PlayItem item;
        if (!Item(Be16(p + 18), &item))
            return false;
        // Targets are gathered outside the list for the same reason as the links: each Reference
        // may move table_.lists.
        std::vector<int> selections;
        for (int i = 0; i < count; ++i) {
            int target;
            if (!Reference(Be16(p + kSelectionFixedSize + 2 * i), &target))
                return false;
            selections.push_back(target);
        }
        PbcList& list = table_.lists[index];
        // Reference has turned any marker into kNoList, so the raw value is needed to tell them
        // apart: 0xFFFE is multi-default with number keys, 0xFFFD without them, and 0xFFFF is no
        // default with the keys left enabled.
        const std::uint16_t rawDefault = Be16(p + 12);
        list.multiDefault = rawDefault == kMultiDefault || rawDefault == kMultiDefaultNoNumbers;
        list.numbersEnabled = rawDefault != kMultiDefaultNoNumbers;
        list.defaultList = defaultList;
        list.timeoutList = timeoutList;
        list.item = item;
        list.selections = std::move(selections);
        if (extended) {
            // prev, next, return and default areas come first; then one per selection.
            const std::uint8_t* area = p + kSelectionFixedSize + 2 * count + 4 * kAreaSize;
            for (int i = 0; i < count; ++i, area += kAreaSize) {
                // An all-zero area becomes an empty optional rather than being skipped, so
                // areas[i] stays the area of selections[i].
                const Area a{area[0], area[1], area[2], area[3]};
                if (a.x1 == 0 && a.y1 == 0 && a.x2 == 0 && a.y2 == 0)
                    list.areas.emplace_back();
                else
                    list.areas.emplace_back(a);
            }
        }
        return true;
    }

    const std::uint8_t* psd_;
    std::size_t size_;
    unsigned multiplier_;
    DiscCounts counts_;
    PbcTable table_;
    std::map<std::size_t, int> byPosition_;
    std::deque<std::size_t> pending_;
    std::string error_;
};

}  // namespace

PlayItem ClassifyItemId(std::uint16_t id) {
    if (id >= 2 && id <= 99)
        return {ItemKind::kTrack, id - 1};
    if (id >= 100 && id <= 599)
        return {ItemKind::kEntry, id - 100};
    if (id >= 1000 && id <= 2979)
        return {ItemKind::kSegment, id - 1000};
    return {};
}

// The steps above 60 are ten seconds wide: 61 gives 70 and 254 gives 2000.
int WaitSeconds(std::uint8_t raw) {
    if (raw == 255)
        return kWaitForever;
    if (raw <= 60)
        return raw;
    return 60 + (raw - 60) * 10;
}

std::optional<PbcTable> ParsePbc(const std::uint8_t* lot, std::size_t lotSize,
                                 const std::uint8_t* psd, std::size_t psdSize,
                                 unsigned offsetMultiplier, const DiscCounts& counts,
                                 std::string* error) {
    auto fail = [error](const std::string& why) -> std::optional<PbcTable> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (!lot || !psd || lotSize < 4 || psdSize == 0)
        return fail("the disc has no playback control tables");
    if (offsetMultiplier == 0)
        return fail("INFO.VCD gives no offset multiplier");
    CPsdReader reader(psd, psdSize, offsetMultiplier, counts);
    // The LOT: two reserved bytes, then one offset per list id from 1 on.
    std::vector<std::pair<int, int>> lidLists;
    // Byte 2 belongs to list id 1 and byte 4 to id 2, hence at / 2 below. The bound leaves out an
    // odd last byte.
    for (std::size_t at = 2; at + 2 <= lotSize; at += 2) {
        const std::uint16_t offset = Be16(lot + at);
        // Markers name no place in the PSD: such a list id is unused, as 0xFFFF is.
        if (offset >= kFirstMarkerOffset)
            continue;
        int list;
        if (!reader.Reference(offset, &list))
            return fail(reader.Error());
        lidLists.emplace_back(int(at / 2), list);
    }
    if (lidLists.empty())
        return fail("the LOT lists no list");
    // Runs once the whole LOT is referenced, so the lists named there take the first indexes and
    // those reached only through links follow.
    if (!reader.ReadPending())
        return fail(reader.Error());
    PbcTable table = std::move(reader.Table());
    // An id found in the descriptor wins over the one from the LOT, and when two LOT ids share a
    // list without its own id, the first stays.
    for (const auto& [lid, list] : lidLists) {
        if (table.lists[list].lid == 0)
            table.lists[list].lid = lid;
        if (lid == 1)
            table.firstList = list;
    }
    // Without a list id 1, play starts at the first list the LOT names; lidLists is known not to
    // be empty here.
    if (table.firstList == kNoList)
        table.firstList = lidLists.front().second;
    return table;
}

}  // namespace vcd
