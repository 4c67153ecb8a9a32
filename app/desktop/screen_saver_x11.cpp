/*
 * Reads and changes the X server's screen saver parameters over the display connection Qt already
 * has open. Without an application object, or on a platform other than X11, there is no display:
 * Get returns nothing, Set returns false and Reset does nothing.
 */
#include "app/desktop/screen_saver.h"

#include <QGuiApplication>

#include <X11/Xlib.h>

namespace {

Display* X11Display() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

}  // namespace

std::optional<ScreenSaverParameters> CX11ScreenSaverParameters::Get() {
    Display* display = X11Display();
    if (!display)
        return std::nullopt;
    ScreenSaverParameters p;
    XGetScreenSaver(display, &p.timeoutSeconds, &p.intervalSeconds, &p.preferBlanking,
                    &p.allowExposures);
    return p;
}

bool CX11ScreenSaverParameters::Set(const ScreenSaverParameters& p) {
    Display* display = X11Display();
    if (!display)
        return false;
    XSetScreenSaver(display, p.timeoutSeconds, p.intervalSeconds, p.preferBlanking,
                    p.allowExposures);
    // Xlib only queues the request; without the flush it could wait until something else uses the
    // connection.
    XFlush(display);
    return true;
}

void CX11ScreenSaverParameters::Reset() {
    if (Display* display = X11Display()) {
        XResetScreenSaver(display);
        XFlush(display);
    }
}
