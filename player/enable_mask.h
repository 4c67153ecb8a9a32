#pragma once
// Which panel controls are enabled: one bit per control in two 32-bit words, the presets
// the media states choose from, and the rules that refine a preset for what the medium
// allows. Pure functions, so they are tested on their own.

#include <cstdint>

struct EnableMask {
    uint32_t low = 0;
    uint32_t high = 0;
    friend bool operator==(const EnableMask&, const EnableMask&) = default;
};

// Low word.
inline constexpr uint32_t MASK_PLAY = 0x00000001;
inline constexpr uint32_t MASK_PAUSE = 0x00000002;
inline constexpr uint32_t MASK_STOP = 0x00000004;
inline constexpr uint32_t MASK_FAST_FORWARD = 0x00000008;
inline constexpr uint32_t MASK_REWIND = 0x00000010;
inline constexpr uint32_t MASK_SLOW_FORWARD = 0x00000020;
inline constexpr uint32_t MASK_SEEK_BACK = 0x00000040;
inline constexpr uint32_t MASK_SEEK_FORWARD = 0x00000080;
inline constexpr uint32_t MASK_PREVIOUS = 0x00000100;
inline constexpr uint32_t MASK_NEXT = 0x00000200;
inline constexpr uint32_t MASK_PROPERTIES = 0x00000400;
inline constexpr uint32_t MASK_MENU = 0x00000800;
inline constexpr uint32_t MASK_HELP = 0x00001000;
inline constexpr uint32_t MASK_VIEW = 0x00002000;
inline constexpr uint32_t MASK_TOGGLE_JACKET = 0x00004000;
inline constexpr uint32_t MASK_VOLUME = 0x00008000;
inline constexpr uint32_t MASK_POSITION_SLIDER = 0x00010000;
inline constexpr uint32_t MASK_VOLUME_SLIDER = 0x00020000;
inline constexpr uint32_t MASK_BALANCE_SLIDER = 0x00040000;
inline constexpr uint32_t MASK_AUDIO_TRACK = 0x00080000;
inline constexpr uint32_t MASK_SUBTITLE_TRACK = 0x00100000;
inline constexpr uint32_t MASK_DVD_LEFT = 0x00200000;
inline constexpr uint32_t MASK_DVD_UP = 0x00400000;
inline constexpr uint32_t MASK_DVD_RIGHT = 0x00800000;
inline constexpr uint32_t MASK_DVD_DOWN = 0x01000000;
inline constexpr uint32_t MASK_DVD_SELECT = 0x02000000;
inline constexpr uint32_t MASK_DVD_ROOT_MENU = 0x04000000;
inline constexpr uint32_t MASK_DVD_RESUME = 0x08000000;
inline constexpr uint32_t MASK_TIME_TEXT = 0x10000000;
inline constexpr uint32_t MASK_TIME_DESCRIPTION = 0x20000000;
inline constexpr uint32_t MASK_STATE_GLYPH = 0x40000000;
inline constexpr uint32_t MASK_SCAN_RATE = 0x80000000;
inline constexpr uint32_t MASK_SOUND_CONTROLS =
    MASK_VOLUME | MASK_VOLUME_SLIDER | MASK_BALANCE_SLIDER;

// High word.
inline constexpr uint32_t MASKH_TITLE = 0x001;
inline constexpr uint32_t MASKH_CHAPTER = 0x002;
inline constexpr uint32_t MASKH_ANGLE = 0x004;
inline constexpr uint32_t MASKH_AUDIO_TEXT = 0x008;
inline constexpr uint32_t MASKH_SUBTITLE_TEXT = 0x010;
inline constexpr uint32_t MASKH_SUBTITLE_GLYPH = 0x020;
// The parental text, the closed-caption glyph and the audio glyph share one bit.
inline constexpr uint32_t MASKH_PARENTAL_CC_AUDIO = 0x040;
inline constexpr uint32_t MASKH_EJECT = 0x200;
inline constexpr uint32_t MASKH_CAPTURE = 0x400;

// clang-format off
inline constexpr EnableMask ENABLE_IDLE          {0xF006DC01, 0x3FF};
inline constexpr EnableMask ENABLE_READY         {0xF007DFC5, 0x7FF};
inline constexpr EnableMask ENABLE_FILE_PLAYING  {0xF007DF2E, 0x3FF};
inline constexpr EnableMask ENABLE_FILE_STOPPED  {0xF007DF01, 0x3FF};
inline constexpr EnableMask ENABLE_FILE_SCANNING {0xF007DF2D, 0x3FF};
inline constexpr EnableMask ENABLE_VCD_PLAYING   {0xFA07DF2E, 0x3FF};
inline constexpr EnableMask ENABLE_DVD_TITLE     {0xF7FFDF1F, 0x3FF};
inline constexpr EnableMask ENABLE_DVD_MENU      {0xFFFEDF1F, 0x3FF};
inline constexpr EnableMask ENABLE_SCANNING      {0xF006DC05, 0x3FF};
inline constexpr EnableMask ENABLE_DVD_PAUSED    {0xF006DC05, 0x7FF};
// clang-format on

// Media modes of the panel.
inline constexpr int MEDIA_FILE = 2;
inline constexpr int MEDIA_VCD = 4;
inline constexpr int MEDIA_DVD = 5;
inline constexpr int MEDIA_NO_VIDEO = 14;
inline constexpr int MEDIA_NONE = 18;

// What the refinement of a preset needs to know about the player.
struct MaskFacts {
    bool haveMixer = true;
    bool haveControlUnit = false;
    bool videoRectEmpty = true;
    bool fullScreen = false;
    bool ownSplitter = false;
    int mediaMode = MEDIA_NONE;
    bool running = false;
    bool scanning = false;
    int dvdDomain = 5;
};

// The mask after the rules that follow every preset: sound controls without a mixer,
// View by the picture, the scans the own splitter cannot do, and the DVD transport by
// domain. The DVD's user operations are applied separately (ApplyUserOperationsToMask).
EnableMask RecomputeMask(EnableMask mask, const MaskFacts& facts);

// Clears the bits of the controls the DVD's valid user operations forbid.
EnableMask ApplyUserOperationsToMask(EnableMask mask, uint32_t uops);

// True when any given high bit is set in the mask, or else any given low bit.
bool IsEnabledInMask(const EnableMask& mask, uint32_t low, uint32_t high);
