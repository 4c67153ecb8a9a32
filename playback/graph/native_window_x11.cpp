/*
 * Puts the renderer's window on screen through Xlib, with a display connection and an event thread
 * of its own for each window. Create builds the window unmapped and hands it to a CX11Window,
 * whose thread sleeps in poll on the X connection and two eventfds. X events and exposures
 * requested for later end up in the same exposed callback. Calls from other threads share the
 * connection with that thread under one mutex, and destruction stops the thread before it closes
 * anything.
 */
#include "playback/graph/native_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace bmd::graph_internal {

namespace {

// An owner window can vanish under the renderer (its widget destroyed first). Such
// errors must not end the process, which is what Xlib's default handler does.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

// Xlib keeps one error handler for the whole process, so this affects the other X connections in
// it too. Later windows do not set it again.
void InstallErrorHandlerOnce() {
    static std::once_flag once;
    std::call_once(once, [] { XSetErrorHandler(&IgnoreXError); });
}

// Owns the display connection, the window and both eventfds. mutex_ guards Xlib calls and
// visible_; later_mutex_ guards only later_, so ExposeLater never waits behind a server round
// trip.
class CX11Window final : public CNativeWindow {
public:
    CX11Window(Display* display, Window window, Atom delete_atom, Callbacks callbacks)
        : display_(display),
          window_(window),
          delete_atom_(delete_atom),
          callbacks_(std::move(callbacks)),
          quit_fd_(eventfd(0, EFD_CLOEXEC)),
          wake_fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
        // Started in the body, when every member is initialised, because EventLoop uses the
        // descriptors and callbacks at once.
        thread_ = std::thread([this] { EventLoop(); });
    }

    ~CX11Window() override {
        uint64_t one = 1;
        if (write(quit_fd_, &one, sizeof one) != sizeof one) {
        }
        // Joined before mutex_ is taken: the loop locks it on each pass, so holding it here would
        // deadlock. The descriptors and display may close only once the loop is over. A callback
        // must not destroy the window, as the thread would then join itself.
        thread_.join();
        close(quit_fd_);
        close(wake_fd_);
        std::lock_guard lock(mutex_);
        XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }

    NativeWindow Id() const override { return static_cast<NativeWindow>(window_); }

    void SetOwner(NativeWindow owner, int left, int top) override {
        std::lock_guard lock(mutex_);
        const Window parent = owner ? static_cast<Window>(owner) : DefaultRootWindow(display_);
        XReparentWindow(display_, window_, parent, left, top);
        // visible_ decides, so a hidden window stays hidden under its new owner.
        if (visible_)
            XMapRaised(display_, window_);
        // Waits until the server has handled the requests, so an error about a vanished owner
        // reaches the handler during this call.
        XSync(display_, False);
    }

    void SetGeometry(int left, int top, int width, int height) override {
        std::lock_guard lock(mutex_);
        // X rejects a zero width or height, so 0 x -5 becomes 1 x 1.
        XMoveResizeWindow(display_, window_, left, top, static_cast<unsigned>(std::max(width, 1)),
                          static_cast<unsigned>(std::max(height, 1)));
        XSync(display_, False);
    }

    void SetVisible(bool visible) override {
        std::lock_guard lock(mutex_);
        visible_ = visible;
        if (visible)
            XMapRaised(display_, window_);
        else
            XUnmapWindow(display_, window_);
        XSync(display_, False);
    }

    void ExposeLater(int delay_ms) override {
        {
            // One waiting close to it is enough: a window dragged bigger asks many times.
            const auto at = Clock::now() + std::chrono::milliseconds(std::max(delay_ms, 0));
            std::lock_guard lock(later_mutex_);
            // Both bounds are exclusive. With an exposure waiting at 100 ms, a request for 120 ms
            // is dropped and one for 130 ms is kept.
            const bool near = std::any_of(later_.begin(), later_.end(), [&](Clock::time_point t) {
                return t > at - kNearby && t < at + kNearby;
            });
            if (near)
                return;
            later_.push_back(at);
        }
        // Wakes the poll so that it works out its timeout again; a loop sleeping without limit
        // would otherwise miss the new request.
        uint64_t one = 1;
        if (write(wake_fd_, &one, sizeof one) != sizeof one) {
        }
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kNearby = std::chrono::milliseconds(30);

    // Whether a requested exposure is due; those that are are forgotten.
    bool TakeDueExposures() {
        std::lock_guard lock(later_mutex_);
        const auto now = Clock::now();
        // Several due requests collapse into a single redraw.
        const auto due = std::remove_if(later_.begin(), later_.end(),
                                        [&](Clock::time_point t) { return t <= now; });
        const bool any = due != later_.end();
        later_.erase(due, later_.end());
        return any;
    }

    // Milliseconds until the next requested exposure; -1 when none is waiting.
    int NextExposureWait() {
        std::lock_guard lock(later_mutex_);
        if (later_.empty())
            return -1;
        const auto next = *std::min_element(later_.begin(), later_.end());
        // Rounded up, because 0.4 ms cut to 0 would make poll return at once and spin until the
        // time came. An overdue request gives 0.
        return static_cast<int>(std::max<std::int64_t>(
            0, std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count()));
    }

    void EventLoop() {
        pollfd fds[3] = {
            {ConnectionNumber(display_), POLLIN, 0}, {quit_fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
        for (;;) {
            bool exposed = TakeDueExposures();
            bool closed = false;
            {
                std::lock_guard lock(mutex_);
                // Drained fully before sleeping: Xlib can read several events off the socket at
                // once, and those left in its queue would not make the descriptor readable.
                while (XPending(display_)) {
                    XEvent event;
                    XNextEvent(display_, &event);
                    // The server numbers a burst of exposed rectangles downwards, so counts 2, 1,
                    // 0 cause one redraw, at the last.
                    if (event.type == Expose && event.xexpose.count == 0)
                        exposed = true;
                    else if (event.type == MapNotify || event.type == ConfigureNotify)
                        exposed = true;
                    else if (event.type == ClientMessage &&
                             static_cast<Atom>(event.xclient.data.l[0]) == delete_atom_)
                        closed = true;
                }
            }
            // Run with mutex_ released, so a callback may call SetGeometry or ExposeLater without
            // locking up.
            if (exposed && callbacks_.exposed)
                callbacks_.exposed();
            if (closed && callbacks_.closed)
                callbacks_.closed();
            if (poll(fds, 3, NextExposureWait()) < 0)
                continue;
            // quit_fd_ is never read, so a stop requested during a callback is still pending here.
            if (fds[1].revents & POLLIN)
                return;
            // One read resets the counter, however many requests were added to it.
            if (fds[2].revents & POLLIN) {
                uint64_t count = 0;
                if (read(wake_fd_, &count, sizeof count) != sizeof count) {
                }
            }
        }
    }

    Display* display_;
    Window window_;
    Atom delete_atom_;
    Callbacks callbacks_;
    int quit_fd_;
    int wake_fd_;  // a new exposure was requested
    std::mutex mutex_;
    std::mutex later_mutex_;
    std::vector<Clock::time_point> later_;  // exposures requested for later
    bool visible_ = false;
    std::thread thread_;
};

}  // namespace

std::unique_ptr<CNativeWindow> CNativeWindow::Create(int width, int height, Callbacks callbacks) {
    InstallErrorHandlerOnce();
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    const int screen = DefaultScreen(display);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(display, screen);
    attributes.event_mask = ExposureMask | StructureNotifyMask;
    const Window window = XCreateWindow(
        display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(std::max(width, 1)),
        static_cast<unsigned>(std::max(height, 1)), 0, CopyFromParent, InputOutput, CopyFromParent,
        CWBackPixel | CWEventMask, &attributes);
    // Asks the window manager to send a message when the user closes the window, instead of
    // cutting the connection. The window stays until its holder destroys it.
    Atom delete_atom = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &delete_atom, 1);
    XStoreName(display, window, "Video");
    XFlush(display);
    return std::make_unique<CX11Window>(display, window, delete_atom, std::move(callbacks));
}

}  // namespace bmd::graph_internal
