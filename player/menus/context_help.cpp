/*
 * Builds the table of control and help ids at compile time from three lists, one for each help
 * page, and searches it in order. A control id stands in one list only; a repeat in a later list
 * would never be found by HelpContextOf.
 */
#include "player/menus/context_help.h"

#include <array>

namespace {

// 0x80000000 + (dialog template x 65536) + control id: most controls' topics are the
// panel's (102), the transport buttons' their own page's (207), two the settings page's (109).
constexpr std::uint32_t Help(std::uint32_t page, int controlId) {
    // Control 1016 on page 207 gives 0x80CF03F8. The top bit is always set, so no topic has the id
    // 0.
    return 0x80000000u + page * 65536u + static_cast<std::uint32_t>(controlId);
}

constexpr int kPanelTopics[] = {1144, 1005, 1178, 1190, 1187, 1191, 1156, 1186, 1020, 1026, 1054,
                                1001, 1002, 1003, 1000, 1004, 1182, 1091, 1027, 1022, 1018, 1047,
                                1157, 1158, 1033, 1192, 1145, 1006, 1181, 1180, 1185, 1024, 1023};
constexpr int kTransportTopics[] = {1150, 1028, 1016, 1149, 1017};
constexpr int kSettingsTopics[] = {2101, 1106};

constexpr auto MakeTable() {
    // The size follows from the lists, so an added id needs no other change.
    std::array<HelpPair,
               std::size(kPanelTopics) + std::size(kTransportTopics) + std::size(kSettingsTopics)>
        table{};
    std::size_t i = 0;
    for (int id : kPanelTopics) table[i++] = {id, Help(102, id)};
    for (int id : kTransportTopics) table[i++] = {id, Help(207, id)};
    for (int id : kSettingsTopics) table[i++] = {id, Help(109, id)};
    return table;
}

constexpr auto kTable = MakeTable();

}  // namespace

std::span<const HelpPair> ContextHelpTable() {
    return kTable;
}

std::uint32_t HelpContextOf(int controlId) {
    for (const HelpPair& pair : kTable)
        if (pair.controlId == controlId)
            return pair.helpId;
    return 0;
}
