#pragma once
// The size states and style states of a video window, and the settings they are kept in.

#include <cstdint>

// Size states (current and saved).
inline constexpr int32_t VIDEO_SIZE_WINDOWED = 1;
inline constexpr int32_t VIDEO_SIZE_FULL_SCREEN = 2;
inline constexpr int32_t VIDEO_SIZE_FULL_WINDOW = 3;
inline constexpr int32_t VIDEO_SIZE_UNSET = 4;

// Style state before a window is first shown for playback; afterwards it is the view mode
// of the window (12 embedded, 13 separate).
inline constexpr int32_t VIDEO_STYLE_NOT_SHOWN = 15;
