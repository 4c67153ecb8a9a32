#pragma once
// How the settings sheet reaches the running player: the control unit's request entry
// (always on top, aspect mode, scan rate, closed captions) and the main window's
// notification callback (jacket, font and time mode changes). Either may be missing;
// then nothing is sent.

#include <cstdint>
#include <functional>

#include "playback/control_unit/player_events.h"
#include "playback/control_unit/video_window_port.h"

// The control unit's request entry with its context (CBmdControlUnit::VideoWindowRequest).
using SheetRequestCallback = intptr_t (*)(void* context, int32_t request, intptr_t a, intptr_t b);
// The main window's notification callback: event code, parameter, context.
using SheetNotifyCallback = void (*)(uint32_t code, intptr_t param, void* context);

struct SheetRequests {
    SheetRequestCallback callback = nullptr;
    void* context = nullptr;
    intptr_t Send(int32_t request, intptr_t a = 0, intptr_t b = 0) const {
        return callback ? callback(context, request, a, b) : 0;
    }
};

struct SheetNotify {
    SheetNotifyCallback callback = nullptr;
    void* context = nullptr;
    void Send(uint32_t code, intptr_t param = 0) const {
        if (callback)
            callback(code, param, context);
    }
};

// Applies the player's screen-saver override (CScreenSaverOverride::Apply) after the
// page changed its settings.
using SheetScreenSaverApply = std::function<void()>;
