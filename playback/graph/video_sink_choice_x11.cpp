#include "playback/graph/video_sink_choice.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace bmd::graph_internal {

namespace {

bool DisplayAvailable() {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XCloseDisplay(display);
    return true;
}

bool CheckHardwareGl() {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    bool hardware = false;
    int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, None};
    if (XVisualInfo* visual = glXChooseVisual(display, DefaultScreen(display), attributes)) {
        if (GLXContext context = glXCreateContext(display, visual, nullptr, True)) {
            XSetWindowAttributes wa{};
            wa.colormap = XCreateColormap(display, RootWindow(display, visual->screen),
                                          visual->visual, AllocNone);
            Window window =
                XCreateWindow(display, RootWindow(display, visual->screen), 0, 0, 8, 8, 0,
                              visual->depth, InputOutput, visual->visual, CWColormap, &wa);
            if (glXMakeCurrent(display, window, context)) {
                const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
                hardware = glXIsDirect(display, context) && renderer &&
                           !std::strstr(renderer, "llvmpipe") &&
                           !std::strstr(renderer, "softpipe") &&
                           !std::strstr(renderer, "Software Rasterizer") &&
                           !std::strstr(renderer, "swrast");
                glXMakeCurrent(display, None, nullptr);
            }
            glXDestroyContext(display, context);
            XDestroyWindow(display, window);
            XFreeColormap(display, wa.colormap);
        }
        XFree(visual);
    }
    XCloseDisplay(display);
    return hardware;
}

// A sink that opens on this display (reaching READY proves it).
bmd::gst::ElementHandle OpenableSink(const char* factory) {
    bmd::gst::ElementHandle sink = bmd::gst::MakeElement(factory);
    if (!sink)
        return {};
    const bool ok = gst_element_set_state(sink.get(), GST_STATE_READY) == GST_STATE_CHANGE_SUCCESS;
    gst_element_set_state(sink.get(), GST_STATE_NULL);
    return ok ? sink : bmd::gst::ElementHandle();
}

}  // namespace

bool HasHardwareGl() {
    static std::once_flag once;
    static bool hardware = false;
    std::call_once(once, [] { hardware = CheckHardwareGl(); });
    return hardware;
}

VideoSink MakeVideoSink() {
    if (const char* forced = std::getenv("BMD_VIDEO_SINK"); forced && *forced) {
        if (bmd::gst::ElementHandle sink = bmd::gst::MakeElement(forced))
            return {std::move(sink), std::strcmp(forced, "ximagesink") == 0
                                         ? VideoSinkKind::kXImage
                                         : VideoSinkKind::kOther};
    }
    if (DisplayAvailable()) {
        if (bmd::gst::ElementHandle sink = OpenableSink("xvimagesink"))
            return {std::move(sink), VideoSinkKind::kXv};
        if (HasHardwareGl())
            if (bmd::gst::ElementHandle sink = bmd::gst::MakeElement("glimagesink"))
                return {std::move(sink), VideoSinkKind::kGl};
        if (bmd::gst::ElementHandle sink = bmd::gst::MakeElement("ximagesink"))
            return {std::move(sink), VideoSinkKind::kXImage};
    }
    return {bmd::gst::MakeElement("fakesink"), VideoSinkKind::kNoWindow};
}

}  // namespace bmd::graph_internal
