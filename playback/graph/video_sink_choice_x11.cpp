#include "playback/graph/video_sink_choice.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace bmd::graph_internal {

namespace {

struct DisplayFacts {
    bool available = false;
    bool xvideo = false;  // the server offers the X video extension
};

DisplayFacts LookAtDisplay() {
    DisplayFacts facts;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return facts;
    facts.available = true;
    int opcode, event, error;
    facts.xvideo = XQueryExtension(display, "XVideo", &opcode, &event, &error);
    XCloseDisplay(display);
    return facts;
}

// Hardware OpenGL on X needs direct rendering through the server (DRI2 or DRI3) or the
// NVIDIA driver's own GLX (its NV-GLX extension). Without either, OpenGL can only render in
// software, and making a context to find that out would cost tens of milliseconds at the first
// open.
bool MayHaveHardwareGl(Display* display) {
    int opcode, event, error;
    if (XQueryExtension(display, "DRI3", &opcode, &event, &error) ||
        XQueryExtension(display, "DRI2", &opcode, &event, &error))
        return true;
    return XQueryExtension(display, "NV-GLX", &opcode, &event, &error);
}

bool CheckHardwareGl() {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    if (!MayHaveHardwareGl(display)) {
        XCloseDisplay(display);
        return false;
    }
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

// The kind of sink this display takes, found out once per process (trying a sink costs a
// connection to the display, and the display does not change under the player).
VideoSinkKind DisplayKind() {
    static std::once_flag once;
    static VideoSinkKind kind = VideoSinkKind::kNoWindow;
    std::call_once(once, [] {
        const DisplayFacts facts = LookAtDisplay();
        if (!facts.available)
            return;
        // Only a server with the extension can have an adaptor the sink takes.
        if (facts.xvideo && OpenableSink("xvimagesink"))
            kind = VideoSinkKind::kXv;
        else if (HasHardwareGl() && bmd::gst::MakeElement("glimagesink"))
            kind = VideoSinkKind::kGl;
        else
            kind = VideoSinkKind::kXImage;
    });
    return kind;
}

VideoSink MakeVideoSink() {
    if (const char* forced = std::getenv("BMD_VIDEO_SINK"); forced && *forced) {
        if (bmd::gst::ElementHandle sink = bmd::gst::MakeElement(forced))
            return {std::move(sink), std::strcmp(forced, "ximagesink") == 0
                                         ? VideoSinkKind::kXImage
                                         : VideoSinkKind::kOther};
    }
    const VideoSinkKind kind = DisplayKind();
    const char* factory = kind == VideoSinkKind::kXv       ? "xvimagesink"
                          : kind == VideoSinkKind::kGl     ? "glimagesink"
                          : kind == VideoSinkKind::kXImage ? "ximagesink"
                                                           : "fakesink";
    if (bmd::gst::ElementHandle sink = bmd::gst::MakeElement(factory))
        return {std::move(sink), kind};
    return {bmd::gst::MakeElement("fakesink"), VideoSinkKind::kNoWindow};
}

struct CWindowPainter::Connection {
    Display* display = nullptr;
    ~Connection() {
        if (display)
            XCloseDisplay(display);
    }
};

CWindowPainter::CWindowPainter() = default;
CWindowPainter::~CWindowPainter() = default;

void CWindowPainter::Open() {
    std::lock_guard lock(mutex_);
    if (!connection_)
        connection_ = std::make_unique<Connection>();
    // A server that refused a connection once may take the next: tried again each time.
    for (int attempt = 0; attempt < 3 && !connection_->display; ++attempt)
        connection_->display = XOpenDisplay(nullptr);
}

bool CWindowPainter::Draw(NativeWindow window, const uint8_t* bgrx, int stride, int width,
                          int height) {
    if (!window || !bgrx || width <= 0 || height <= 0)
        return false;
    Open();
    std::lock_guard lock(mutex_);
    Display* display = connection_->display;
    if (!display)
        return false;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, static_cast<Window>(window), &attributes))
        return false;
    const Visual* visual = attributes.visual;
    // Blue in the low byte, red in the third: the bytes of a BGRx row, least significant
    // first.
    if (!visual || (attributes.depth != 24 && attributes.depth != 32) ||
        visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF)
        return false;
    XImage* image =
        XCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap,
                     0, reinterpret_cast<char*>(const_cast<uint8_t*>(bgrx)),
                     static_cast<unsigned>(width), static_cast<unsigned>(height), 32, stride);
    if (!image)
        return false;
    image->byte_order = LSBFirst;
    GC gc = XCreateGC(display, static_cast<Window>(window), 0, nullptr);
    XPutImage(display, static_cast<Window>(window), gc, image, 0, 0, 0, 0,
              static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFreeGC(display, gc);
    image->data = nullptr;  // the caller's rows
    XDestroyImage(image);
    XSync(display, False);
    return true;
}

}  // namespace bmd::graph_internal
