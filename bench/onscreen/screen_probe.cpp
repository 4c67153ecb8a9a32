// screen_probe: starts a program and times, on the X server's screen, when what it shows
// appears. The screen is read with XShmGetImage from the root window (sampled every
// fourth pixel of every fourth row), so what counts is what a viewer would see, and the
// clock starts at the fork, before the program does anything.
//
//   screen_probe [options] -- program [args...]
//
// Options (one run of the program each time):
//   --cpu=N            pin the program to processor N
//   --wait=DETECTOR    the picture to wait for, timed from the fork (ms=)
//   --dismiss=DETECTOR first wait for this picture (a splash), click its centre and time
//                      --wait from the click (dismiss_ms=, after_click_ms=)
//   --after-gone=DETECTOR  first wait for this picture (a splash) to show and then to go by
//                      itself, and time --wait from its going (gone_ms=, after_gone_ms=)
//   --keys=K1,K2,...   after --wait, wait for the highlight (--highlight) and press each key
//                      in turn over the picture, timing each until the highlight has moved
//                      (key_ms=)
//   --highlight=DETECTOR  the highlight whose centre of mass moves on a key
//   --cpu-seconds=S    after --wait (and the keys), let it run --settle seconds (default 1),
//                      then report the
//                      processor time of the whole process tree over S seconds (cpu_per_s=)
//                      and the peak resident size of the program (hwm_kib=)
//   --leave            leave the program running (print its pid=) instead of ending it
//   --timeout=S        give up after S seconds (default 20)
//
// A DETECTOR is "nonblack:N" (N samples brighter than the black background) or
// "box:R0-R1,G0-G1,B0-B1:N" (N samples inside the colour box), optionally followed by
// "@X0,Y0,X1,Y1" to look only at that part of the screen.
// Output: one line of key=value pairs on standard output; exit 1 when something did not
// appear in time.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/prctl.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Detector {
    bool nonBlack = true;
    int x0 = 0, y0 = 0, x1 = 1 << 30, y1 = 1 << 30;  // the part of the screen looked at
    int lo[3] = {0, 0, 0};
    int hi[3] = {255, 255, 255};
    int count = 1;
};

std::optional<Detector> ParseDetector(std::string text) {
    Detector d;
    const size_t at = text.find('@');
    if (at != std::string::npos) {
        if (std::sscanf(text.c_str() + at + 1, "%d,%d,%d,%d", &d.x0, &d.y0, &d.x1, &d.y1) != 4)
            return std::nullopt;
        text.erase(at);
    }
    if (text.rfind("nonblack:", 0) == 0) {
        d.count = std::atoi(text.c_str() + 9);
        return d;
    }
    if (text.rfind("box:", 0) == 0) {
        d.nonBlack = false;
        if (std::sscanf(text.c_str() + 4, "%d-%d,%d-%d,%d-%d:%d", &d.lo[0], &d.hi[0], &d.lo[1],
                        &d.hi[1], &d.lo[2], &d.hi[2], &d.count) == 7)
            return d;
    }
    return std::nullopt;
}

struct Match {
    int count = 0;
    double meanX = 0, meanY = 0;
};

class ScreenReader {
public:
    bool Open() {
        display_ = XOpenDisplay(nullptr);
        if (!display_ || !XShmQueryExtension(display_))
            return false;
        const int screen = DefaultScreen(display_);
        root_ = RootWindow(display_, screen);
        width_ = DisplayWidth(display_, screen);
        height_ = DisplayHeight(display_, screen);
        image_ = XShmCreateImage(display_, DefaultVisual(display_, screen),
                                 DefaultDepth(display_, screen), ZPixmap, nullptr, &shm_, width_,
                                 height_);
        if (!image_ || image_->bits_per_pixel != 32)
            return false;
        shm_.shmid =
            shmget(IPC_PRIVATE, size_t(image_->bytes_per_line) * height_, IPC_CREAT | 0600);
        shm_.shmaddr = image_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
        shm_.readOnly = False;
        XShmAttach(display_, &shm_);
        XSync(display_, False);
        shmctl(shm_.shmid, IPC_RMID, nullptr);
        return true;
    }
    ~ScreenReader() {
        if (image_) {
            XShmDetach(display_, &shm_);
            shmdt(shm_.shmaddr);
            image_->data = nullptr;
            XDestroyImage(image_);
        }
        if (display_)
            XCloseDisplay(display_);
    }

    Match Look(const Detector& d) {
        Match m;
        if (!XShmGetImage(display_, root_, image_, 0, 0, AllPlanes))
            return m;
        double sx = 0, sy = 0;
        for (int y = 0; y < height_; y += 4) {
            const auto* row = reinterpret_cast<const uint32_t*>(image_->data +
                                                                size_t(y) * image_->bytes_per_line);
            for (int x = 0; x < width_; x += 4) {
                const uint32_t p = row[x];
                const int c[3] = {int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)};
                bool hit;
                if (d.nonBlack) {
                    hit = c[0] > 24 || c[1] > 24 || c[2] > 24;
                } else {
                    hit = true;
                    for (int i = 0; i < 3; ++i) hit = hit && c[i] >= d.lo[i] && c[i] <= d.hi[i];
                }
                if (hit) {
                    ++m.count;
                    sx += x;
                    sy += y;
                }
            }
        }
        if (m.count) {
            m.meanX = sx / m.count;
            m.meanY = sy / m.count;
        }
        return m;
    }

    // Waits until the detector sees its count; the match, or nothing by the deadline.
    std::optional<Match> WaitFor(const Detector& d, Clock::time_point deadline) {
        while (Clock::now() < deadline) {
            const Match m = Look(d);
            if (m.count >= d.count)
                return m;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return std::nullopt;
    }

    void MovePointer(int x, int y) {
        XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
        XSync(display_, False);
    }
    void Click(int x, int y) {
        MovePointer(x, y);
        XTestFakeButtonEvent(display_, 1, True, CurrentTime);
        XTestFakeButtonEvent(display_, 1, False, CurrentTime);
        XSync(display_, False);
    }
    bool Key(const std::string& name) {
        const KeySym sym = XStringToKeysym(name.c_str());
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display_, sym);
        if (!code)
            return false;
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        XSync(display_, False);
        return true;
    }

private:
    Display* display_ = nullptr;
    Window root_ = 0;
    int width_ = 0, height_ = 0;
    XImage* image_ = nullptr;
    XShmSegmentInfo shm_{};
};

// Processor ticks of a process and every process below it.
long long TreeTicks(pid_t top) {
    std::vector<std::pair<pid_t, pid_t>> parents;  // (pid, ppid)
    std::vector<long long> ticks;
    DIR* proc = opendir("/proc");
    if (!proc)
        return 0;
    while (dirent* e = readdir(proc)) {
        const pid_t pid = std::atoi(e->d_name);
        if (pid <= 0)
            continue;
        std::ifstream f("/proc/" + std::string(e->d_name) + "/stat");
        std::string line;
        if (!std::getline(f, line))
            continue;
        const size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 2));
        std::string field;
        std::vector<std::string> fields;
        while (rest >> field) fields.push_back(field);
        if (fields.size() < 13)
            continue;
        parents.emplace_back(pid, std::atoi(fields[1].c_str()));
        ticks.push_back(std::atoll(fields[11].c_str()) + std::atoll(fields[12].c_str()));
    }
    closedir(proc);
    long long total = 0;
    std::vector<pid_t> tree{top};
    for (size_t i = 0; i < tree.size(); ++i)
        for (size_t j = 0; j < parents.size(); ++j)
            if (parents[j].first == tree[i])
                total += ticks[j];
            else if (parents[j].second == tree[i])
                tree.push_back(parents[j].first);
    return total;
}

long HighWaterKib(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

void EndChild(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 300; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep))
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

}  // namespace

int main(int argc, char** argv) {
    int cpu = -1, timeout = 20;
    double cpuSeconds = 0, settle = 1;
    bool leave = false;
    std::optional<Detector> wait, dismiss, gone, highlight;
    std::vector<std::string> keys;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        const std::string a = argv[i];
        const auto value = [&](const char* name) -> const char* {
            const size_t n = std::strlen(name);
            return a.compare(0, n, name) == 0 ? a.c_str() + n : nullptr;
        };
        if (const char* v = value("--cpu="))
            cpu = std::atoi(v);
        else if (const char* v = value("--timeout="))
            timeout = std::atoi(v);
        else if (const char* v = value("--cpu-seconds="))
            cpuSeconds = std::atof(v);
        else if (const char* v = value("--settle="))
            settle = std::atof(v);
        else if (const char* v = value("--wait="))
            wait = ParseDetector(v);
        else if (const char* v = value("--dismiss="))
            dismiss = ParseDetector(v);
        else if (const char* v = value("--after-gone="))
            gone = ParseDetector(v);
        else if (const char* v = value("--highlight="))
            highlight = ParseDetector(v);
        else if (const char* v = value("--keys="))
            keys = Split(v, ',');
        else if (a == "--leave")
            leave = true;
        else {
            std::fprintf(stderr, "screen_probe: unknown or malformed option %s\n", a.c_str());
            return 2;
        }
    }
    if (i + 1 >= argc || !wait || (!keys.empty() && !highlight)) {
        std::fprintf(stderr, "usage: screen_probe --wait=DETECTOR [options] -- program [args]\n");
        return 2;
    }
    ScreenReader screen;
    if (!screen.Open()) {
        std::fprintf(stderr, "screen_probe: no X display with the shared-memory extension\n");
        return 2;
    }
    // Start from a screen where the pointer is out of the way.
    screen.MovePointer(0, 0);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return 2;
    if (pid == 0) {
        if (cpu >= 0) {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(cpu, &set);
            sched_setaffinity(0, sizeof set, &set);
        }
        setpgid(0, 0);
        // The program ends with the probe (an interrupted run leaves nothing behind),
        // unless it is to outlive it.
        if (!leave)
            prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, 0);
        dup2(devNull, 1);
        execvp(argv[i + 1], argv + i + 1);
        _exit(127);
    }
    const Clock::time_point deadline = start + std::chrono::seconds(timeout);
    std::string out;
    bool ok = true;
    const auto add = [&](const char* key, double v) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s%s=%.3f", out.empty() ? "" : " ", key, v);
        out += buf;
    };

    Clock::time_point from = start;
    if (dismiss) {
        if (const auto m = screen.WaitFor(*dismiss, deadline)) {
            add("dismiss_ms", MsSince(start));
            from = Clock::now();
            screen.Click(int(m->meanX), int(m->meanY));
        } else {
            ok = false;
        }
    }
    if (gone) {
        ok = screen.WaitFor(*gone, deadline).has_value();
        while (ok && screen.Look(*gone).count >= gone->count) {
            if (Clock::now() > deadline)
                ok = false;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        if (ok) {
            add("gone_ms", MsSince(start));
            from = Clock::now();
        }
    }
    std::optional<Match> shown;
    if (ok && (shown = screen.WaitFor(*wait, deadline))) {
        add(dismiss ? "after_click_ms" : gone ? "after_gone_ms" : "ms", MsSince(from));
    } else {
        ok = false;
    }
    if (ok && !keys.empty()) {
        std::optional<Match> lit = screen.WaitFor(*highlight, deadline);
        // Keys go to the window under the pointer: rest it on the picture.
        screen.MovePointer(int(shown->meanX), int(shown->meanY));
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        for (const std::string& key : keys) {
            lit = screen.WaitFor(*highlight, deadline);
            if (!lit) {
                ok = false;
                break;
            }
            const double y0 = screen.Look(*highlight).meanY;
            const Clock::time_point pressed = Clock::now();
            if (!screen.Key(key)) {
                ok = false;
                break;
            }
            bool moved = false;
            while (Clock::now() < pressed + std::chrono::seconds(5)) {
                const Match m = screen.Look(*highlight);
                if (m.count >= highlight->count && std::fabs(m.meanY - y0) > 12) {
                    moved = true;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
            if (!moved) {
                ok = false;
                break;
            }
            add("key_ms", MsSince(pressed));
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
        }
    }
    if (ok && cpuSeconds > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(settle));
        const long long t0 = TreeTicks(pid);
        const Clock::time_point w0 = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(cpuSeconds));
        const long long t1 = TreeTicks(pid);
        const double wall = std::chrono::duration<double>(Clock::now() - w0).count();
        add("cpu_per_s", double(t1 - t0) / double(sysconf(_SC_CLK_TCK)) / wall);
        add("hwm_kib", double(HighWaterKib(pid)));
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fprintf(stderr, "screen_probe: the program ended during the measurement\n");
            ok = false;
        }
    }
    if (leave && ok) {
        add("pid", pid);
    } else {
        kill(-pid, SIGTERM);
        EndChild(pid);
    }
    if (!ok)
        out += out.empty() ? "failed=1" : " failed=1";
    std::printf("%s\n", out.c_str());
    return ok ? 0 : 1;
}
