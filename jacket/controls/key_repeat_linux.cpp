/*
 * Asks the X server for the keyboard repeat timing and falls back to Qt's style hints when there
 * is no X11 connection or no usable answer.
 */
#include "jacket/controls/key_repeat.h"

#include <QGuiApplication>
#include <QStyleHints>

// After the Qt headers: Xlib's macros clash with Qt names.
#include <X11/XKBlib.h>

namespace {

KeyRepeatTiming FromStyleHints() {
    KeyRepeatTiming timing;
    const int rate = QGuiApplication::styleHints()->keyboardAutoRepeatRate();
    // A rate of 25 per second gives 40 ms; a rate of 0 would divide by zero, so the default
    // interval stays.
    if (rate > 0)
        timing.intervalMs = 1000 / rate;
    return timing;
}

}  // namespace

KeyRepeatTiming DesktopKeyRepeat() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display())
        return FromStyleHints();
    unsigned int delay = 0;
    unsigned int interval = 0;
    if (!XkbGetAutoRepeatRate(x11->display(), XkbUseCoreKbd, &delay, &interval) || delay == 0 ||
        interval == 0)
        return FromStyleHints();
    return KeyRepeatTiming{static_cast<int>(delay), static_cast<int>(interval)};
}
