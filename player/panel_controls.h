/*
 * Lists the panel's controls in three compile-time tables, split by kind of widget: buttons,
 * sliders, and text or glyph fields. The split matters because a control id is turned into a
 * widget by a different dialog call for each kind, so a row belongs in the table whose call knows
 * its id. CPanelParts::ControlUnderPointer walks the tables this way to find the control under the
 * mouse. Each array states its length: a surplus row does not compile, while a missing one leaves
 * a row of zeros at the end.
 */
#pragma once
// The panel's controls: each one's control id, the jacket record it is drawn from, its
// tooltip text and its bit in the enable mask.

#include <array>
#include <cstdint>

#include "player/command_ids.h"
#include "player/enable_mask.h"

struct PanelControl {
    int controlId;
    int jacketId;
    int tooltipId;  // string id, 0 for none
    // The mask has two 32-bit words. A row names its bit in one of them and leaves the other 0, as
    // IDC_EJECT does with 0 and MASKH_EJECT.
    uint32_t lowBit;
    uint32_t highBit;
};

// clang-format off
inline constexpr std::array<PanelControl, 27> kPanelButtons{{
    {IDC_PLAY,            1, 768, MASK_PLAY, 0},
    {IDC_PAUSE,           2, 773, MASK_PAUSE, 0},
    {IDC_STOP,            3, 772, MASK_STOP, 0},
    {IDC_SEEK_BACK,       4, 771, MASK_SEEK_BACK, 0},
    {IDC_SEEK_FORWARD,    5, 770, MASK_SEEK_FORWARD, 0},
    {IDC_SLOW_FORWARD,    6, 775, MASK_SLOW_FORWARD, 0},
    {IDC_FAST_FORWARD,    7, 774, MASK_FAST_FORWARD, 0},
    {IDC_REWIND,          8, 769, MASK_REWIND, 0},
    {IDC_PREVIOUS,        9, 776, MASK_PREVIOUS, 0},
    {IDC_NEXT,           10, 777, MASK_NEXT, 0},
    {IDC_DVD_UP,         11, 783, MASK_DVD_UP, 0},
    {IDC_DVD_DOWN,       12, 784, MASK_DVD_DOWN, 0},
    {IDC_DVD_LEFT,       13, 785, MASK_DVD_LEFT, 0},
    {IDC_DVD_RIGHT,      14, 786, MASK_DVD_RIGHT, 0},
    {IDC_DVD_SELECT,     15, 787, MASK_DVD_SELECT, 0},
    {IDC_DVD_ROOT_MENU,  16, 788, MASK_DVD_ROOT_MENU, 0},
    {IDC_DVD_RESUME,     17, 779, MASK_DVD_RESUME, 0},
    {IDC_AUDIO_TRACK,    18, 801, MASK_AUDIO_TRACK, 0},
    {IDC_SUBTITLE_TRACK, 19, 802, MASK_SUBTITLE_TRACK, 0},
    {IDC_VIEW,           20, 781, MASK_VIEW, 0},
    {IDC_PROPERTIES,     21, 782, MASK_PROPERTIES, 0},
    {IDC_HELP,           22, 778, MASK_HELP, 0},
    {IDC_VOLUME,         23, 780, MASK_VOLUME, 0},
    {IDC_MENU,           24, 767, MASK_MENU, 0},
    {IDC_TOGGLE_JACKET,  25, 793, MASK_TOGGLE_JACKET, 0},
    {IDC_EJECT,          26, 816, 0, MASKH_EJECT},
    {IDC_CAPTURE,        27, 828, 0, MASKH_CAPTURE},
}};

inline constexpr std::array<PanelControl, 3> kPanelSliders{{
    {IDC_POSITION_SLIDER, 91, 789, MASK_POSITION_SLIDER, 0},
    {IDC_BALANCE_SLIDER,  92, 791, MASK_BALANCE_SLIDER, 0},
    {IDC_VOLUME_SLIDER,   93, 790, MASK_VOLUME_SLIDER, 0},
}};

// IDC_PARENTAL_TEXT, IDC_CC_GLYPH and IDC_AUDIO_GLYPH share one mask bit, so the mask can only
// switch the three together.
inline constexpr std::array<PanelControl, 13> kPanelFields{{
    {IDC_TIME_TEXT,        61, 792, MASK_TIME_TEXT, 0},
    {IDC_STATE_GLYPH,      62,   0, MASK_STATE_GLYPH, 0},
    {IDC_AUDIO_TEXT,       63, 799, 0, MASKH_AUDIO_TEXT},
    {IDC_SUBTITLE_TEXT,    64, 800, 0, MASKH_SUBTITLE_TEXT},
    {IDC_SUBTITLE_GLYPH,   65, 806, 0, MASKH_SUBTITLE_GLYPH},
    {IDC_TITLE_TEXT,       66, 797, 0, MASKH_TITLE},
    {IDC_CHAPTER_TEXT,     67, 798, 0, MASKH_CHAPTER},
    {IDC_ANGLE_TEXT,       68, 796, 0, MASKH_ANGLE},
    {IDC_SCAN_RATE_TEXT,   69, 795, MASK_SCAN_RATE, 0},
    {IDC_PARENTAL_TEXT,    70, 803, 0, MASKH_PARENTAL_CC_AUDIO},
    {IDC_TIME_DESCRIPTION, 71, 794, MASK_TIME_DESCRIPTION, 0},
    {IDC_CC_GLYPH,         72, 804, 0, MASKH_PARENTAL_CC_AUDIO},
    {IDC_AUDIO_GLYPH,      73, 805, 0, MASKH_PARENTAL_CC_AUDIO},
}};
// clang-format on
