// Feeds arbitrary bytes to the VideoCD playback control reader as a disc's LOT and PSD,
// and walks whatever it accepts with the playback engine: every list index it hands
// out must lie inside the table.

#include <cstddef>
#include <cstdint>

#include "playback/vcd/vcd_pack_time.h"
#include "playback/vcd/vcd_pbc.h"
#include "playback/vcd/vcd_psd.h"

namespace {

void CheckList(const vcd::PbcTable& table, int list) {
    if (list != vcd::kNoList && (list < 0 || list >= int(table.lists.size())))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4)
        return 0;
    // The same bytes as a sector's pack: its time is read without reading past them.
    vcd::PackTime(data + 4, size - 4);
    // Byte 0: the offset multiplier; 1-2: the track and segment counts; 3: the LOT's size
    // in bytes (times 2); the rest: the LOT, then the PSD.
    const unsigned multiplier = 1 + data[0] % 8;
    const vcd::DiscCounts counts{data[1] % 99, 500, data[2]};
    const std::size_t lotSize = std::min<std::size_t>(std::size_t(data[3]) * 2, size - 4);
    const std::uint8_t* lot = data + 4;
    const std::uint8_t* psd = lot + lotSize;
    const std::size_t psdSize = size - 4 - lotSize;
    const auto table = vcd::ParsePbc(lot, lotSize, psd, psdSize, multiplier, counts, nullptr);
    if (!table)
        return 0;
    CheckList(*table, table->firstList);
    for (const vcd::PbcList& list : table->lists) {
        for (int link : {list.prev, list.next, list.ret, list.defaultList, list.timeoutList})
            CheckList(*table, link);
        for (int selection : list.selections) CheckList(*table, selection);
    }
    // Walk it: the PSD's bytes again as the user's commands.
    vcd::CPbcEngine engine(&*table, counts.tracks);
    engine.Start();
    for (std::size_t i = 0; i < psdSize && i < 256; ++i) {
        switch (psd[i] % 8) {
            case 0:
                engine.ItemEnded();
                break;
            case 1:
                engine.WaitElapsed();
                break;
            case 2:
                engine.Next();
                break;
            case 3:
                engine.Previous();
                break;
            case 4:
                engine.Return();
                break;
            case 5:
                engine.Default(psd[i] / 8 % 4);
                break;
            case 6:
                engine.Select(psd[i] / 8, psd[i] & 0x80);
                break;
            default:
                engine.SelectionAt(psd[i], psd[(i + 1) % psdSize]);
                engine.AreaOf(psd[i] / 8);
                break;
        }
        CheckList(*table, engine.CurrentList());
    }
    return 0;
}
