#pragma once
// The renderer's own native window: a child of an owner window (or a hidden top-level
// window while it has none). It asks only for exposure and structure events, so mouse
// and keyboard input over it goes on to the owner. One implementation per platform
// (native_window_x11.cpp).

#include "playback/graph/graph_types.h"

#include <functional>
#include <memory>

namespace bmd::graph_internal {

class CNativeWindow {
public:
    struct Callbacks {
        std::function<void()> exposed;  // the picture has to be drawn again
        std::function<void()> closed;   // the user closed the window (top-level only)
    };
    virtual ~CNativeWindow() = default;

    // A new window of the given size; null when there is no display.
    static std::unique_ptr<CNativeWindow> Create(int width, int height, Callbacks callbacks);

    virtual NativeWindow Id() const = 0;
    // Makes the window a child of `owner` at (left, top), or top-level for owner 0.
    virtual void SetOwner(NativeWindow owner, int left, int top) = 0;
    virtual void SetGeometry(int left, int top, int width, int height) = 0;
    virtual void SetVisible(bool visible) = 0;
    // The exposed callback runs again, on the window's thread, `delay_ms` from now (once
    // per call; earlier requests stand).
    virtual void ExposeLater(int delay_ms) = 0;
};

}  // namespace bmd::graph_internal
