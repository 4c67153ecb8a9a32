/*
 * Stores the one display mode mask against which CSkinControl tests control flags.
 */
#include "jacket/controls/skin_control.h"

namespace {
std::uint32_t displayMode = 0;
}  // namespace

std::uint32_t CSkinControl::GetDisplayMode() {
    return displayMode;
}

void CSkinControl::SetDisplayMode(std::uint32_t mode) {
    displayMode = mode;
}
