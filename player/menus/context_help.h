#pragma once
// The panel's context help: each control's help context id, by which the help book finds
// the control's topic.

#include <cstdint>
#include <span>

struct HelpPair {
    int controlId;
    std::uint32_t helpId;
};

// Every control with a topic, in the table's order.
std::span<const HelpPair> ContextHelpTable();

// The help context id of a control; 0 for a control without a topic.
std::uint32_t HelpContextOf(int controlId);
