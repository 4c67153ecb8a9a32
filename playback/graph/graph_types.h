#pragma once
// Small value types shared by the graph interfaces.

#include <cstdint>

// State of a graph as CMediaControl::GetState reports it.
using OAFilterState = int32_t;
inline constexpr OAFilterState State_Stopped = 0;
inline constexpr OAFilterState State_Paused = 1;
inline constexpr OAFilterState State_Running = 2;

// A native window (an X11 window id on Linux; what QWidget::winId() gives). 0 is none.
using NativeWindow = uintptr_t;

// Window style bits and show states understood by CVideoWindow.
inline constexpr int32_t WS_CHILD = 0x40000000;
inline constexpr int32_t WS_VISIBLE = 0x10000000;
inline constexpr int32_t WS_CLIPSIBLINGS = 0x04000000;
inline constexpr int32_t WS_CLIPCHILDREN = 0x02000000;
inline constexpr int32_t WS_OVERLAPPEDWINDOW = 0x00CF0000;
inline constexpr int32_t SW_HIDE = 0;
inline constexpr int32_t SW_SHOWNORMAL = 1;
inline constexpr int32_t SW_SHOWMINIMIZED = 2;
inline constexpr int32_t SW_SHOWMAXIMIZED = 3;
inline constexpr int32_t SW_SHOW = 5;
inline constexpr int32_t SW_MINIMIZE = 6;
inline constexpr int32_t SW_RESTORE = 9;

// Direction of a pin.
enum class PinDirection { kInput, kOutput };
