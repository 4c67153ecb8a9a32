// Processor seconds per second of playback, each player a child process pinned to one
// core, rounds interleaved (each starting with another side) so that every side sees the
// same machine. Every side renders all 50 pictures a second (no late drops):
//   interlaced 720x576 file, deinterlacing on:  gst-play-1.0 (playbin's deinterlace flag)
//                                                and ours (bDeinterlace on)
//   progressive 720x576 file:                    ours with deinterlacing on and off
// Usage: deinterlace_bench [rounds] [core]. The child mode (--child FILE 0|1) is the
// benchmark's own player.

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "playback/control_unit/control_unit.h"
#include "playback/control_unit/player_event_relay.h"
#include "playback/control_unit/video_window_port.h"

namespace {

// Runs the playback comparison in two roles of one executable. The parent encodes the test clips
// if they are absent, runs each side as a pinned child process and turns the processor time the
// kernel reports for it into medians and ratios. Started with --child, the same main plays one
// clip through the control unit and reports the outcome as its exit code. The clip length here
// links the roles: it sets the encoded duration, the child's time limit and the divisor of the
// results.
constexpr int kSeconds = 20;
constexpr int kWidth = 720;
constexpr int kHeight = 576;

// ---- media

bool MakeClip(const QString& path, bool interlaced) {
    // An existing clip is reused without looking at its contents, so after a change to the length
    // or the encoding arguments the old file must be deleted by hand.
    if (QFileInfo::exists(path))
        return true;
    QDir().mkpath(QFileInfo(path).path());
    // The stripes are 120 pixels apart and move 960 pixels a second, which is 19.2 pixels between
    // two pictures at 50 a second. The two fields of an interlaced frame therefore differ clearly.
    const QString stripes =
        QStringLiteral(
            "nullsrc=s=720x576:r=50:d=%1,format=yuv420p,"
            "geq=lum='if(lt(mod(X-T*960\\,120)\\,60)\\,220\\,30)':cb=128:cr=128")
            .arg(kSeconds);
    QStringList args{"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i", stripes};
    // Both branches turn the 50 source pictures a second into 25 frames: interlacing weaves two
    // pictures into one frame as its fields, while fps=25 drops every other picture.
    if (interlaced)
        args << "-vf"
             << "tinterlace=mode=interleave_top,setfield=tff"
             << "-flags"
             << "+ilme+ildct"
             << "-top"
             << "1";
    else
        args << "-vf"
             << "fps=25";
    // The container is named with -f because ffmpeg cannot tell it from the ".part" ending.
    args << "-c:v"
         << "mpeg2video"
         << "-b:v"
         << "6000k"
         << "-maxrate"
         << "8000k"
         << "-bufsize"
         << "1835k"
         << "-g"
         << "12"
         << "-aspect"
         << "4:3"
         << "-f"
         << "dvd" << path + ".part";
    if (QProcess::execute(QStringLiteral("ffmpeg"), args) != 0)
        return false;
    // The final name appears only after a successful encode, so an interrupted run leaves no half
    // clip for the exists check to accept.
    return QFile::rename(path + ".part", path);
}

// ---- the child processes

struct Usage {
    bool ok = false;
    double cpuSeconds = 0;
};

Usage RunPinned(const QString& program, const QStringList& args, const QString& configHome,
                int core) {
    // The argument strings are built before the fork, and argv points into them, so this vector
    // must stay unchanged until execvp.
    std::vector<QByteArray> bytes{program.toLocal8Bit()};
    for (const QString& a : args) bytes.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& b : bytes) argv.push_back(b.data());
    argv.push_back(nullptr);
    QByteArray config = "XDG_CONFIG_HOME=" + configHome.toLocal8Bit();
    const pid_t pid = fork();
    if (pid < 0)
        return {};
    if (pid == 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(core, &set);
        sched_setaffinity(0, sizeof set, &set);
        // putenv keeps the pointer instead of copying the text, so config has to live until the
        // exec.
        putenv(config.data());
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails. _exit skips the parent's exit handlers, and the nonzero
        // code makes ok false.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this one child, where getrusage(RUSAGE_CHILDREN) would add up the
    // earlier rounds too.
    if (wait4(pid, &status, 0, &usage) != pid)
        return {};
    Usage result;
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // User and system time are added: 1 s 500000 µs user and 0 s 250000 µs system give 1.75 s.
    // Program start is included.
    result.cpuSeconds = double(usage.ru_utime.tv_sec) + usage.ru_utime.tv_usec / 1e6 +
                        double(usage.ru_stime.tv_sec) + usage.ru_stime.tv_usec / 1e6;
    return result;
}

class CChildWindow final : public IVideoWindowPort {
public:
    CChildWindow() {
        window_.setAttribute(Qt::WA_NativeWindow);
        window_.resize(kWidth, kHeight);
        window_.show();
    }
    intptr_t WindowCommand(int32_t, intptr_t, intptr_t) override { return 0; }
    bool IsWindow() const override { return true; }
    uintptr_t NativeWindowId() override { return uintptr_t(window_.winId()); }
    void SetNativeRect(const VideoRect&) override {}
    void ShowWindow(bool show) override { window_.setVisible(show); }
    void EnableWindow(bool enable) override { window_.setEnabled(enable); }
    void SetCaption(const QString&) override {}

private:
    QWidget window_;
};

// Plays the file to its end as the player does: open, bind, play.
int RunChild(const QString& file, bool deinterlace) {
    CChildWindow window;
    bool complete = false;
    std::unique_ptr<CBmdControlUnit> unit;
    // The flag is only ever set, so a later event cannot clear it. The second callback tests unit
    // first because it is still null when the relay is built.
    CPlayerEventRelay relay([&](uint32_t code, intptr_t) { complete |= code == EV_COMPLETE; },
                            [&] { return unit && !unit->IsRunning(); });
    unit = std::make_unique<CBmdControlUnit>();
    unit->SetNotifyCallback(&CPlayerEventRelay::Callback, &relay);
    unit->mainVideoWindow = &window;
    unit->useOwnFilters = true;
    if (!unit->OpenPath(file))
        return 2;
    unit->SetViewMode(VIEW_EMBEDDED, 1);
    unit->SetVideoWindowPosition({0, 0, kWidth, kHeight});
    unit->ShowVideo(true);
    unit->OnVideoWindowRequest(VIDEO_REQ_DEINTERLACE, deinterlace ? 1 : 0, 0);
    unit->Play();
    QElapsedTimer timer;
    timer.start();
    // The limit is four times the clip length, 80 seconds. Each pass runs the Qt event loop for
    // about 20 ms, so events are delivered between the checks.
    while (!complete && timer.elapsed() < 4 * kSeconds * 1000) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // The unit goes first, while the relay and the window it points to still exist.
    unit.reset();
    return complete ? 0 : 3;
}

// Takes a copy, so sorting leaves the caller's order alone. For 0.4, 0.1, 0.2, 0.3 the result is
// (0.2 + 0.3) / 2 = 0.25.
double Median(std::vector<double> v) {
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Must precede QApplication, which reads it; the children inherit it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0)
        return RunChild(QString::fromLocal8Bit(argv[2]), std::strcmp(argv[3], "1") == 0);

    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int core = argc > 2 ? std::atoi(argv[2]) : 13;
    const QString interlaced = QStringLiteral(BMD_BENCH_MEDIA_DIR "/interlaced-576i.mpg");
    const QString progressive = QStringLiteral(BMD_BENCH_MEDIA_DIR "/progressive-576p.mpg");
    const QString gstPlay = QStandardPaths::findExecutable(QStringLiteral("gst-play-1.0"));
    if (gstPlay.isEmpty() || !MakeClip(interlaced, true) || !MakeClip(progressive, false)) {
        std::fprintf(stderr, "needs gst-play-1.0 and ffmpeg\n");
        return 1;
    }
    QTemporaryDir config;  // the children's own settings
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    struct Side {
        const char* name;
        QString program;
        QStringList args;
        std::vector<double> perSecond;
    };
    // The ratios at the end pick sides by index, so a reordering here must be repeated there.
    std::vector<Side> sides{
        {"gst-play-1.0 interlaced, deinterlace flag",
         gstPlay,
         {"--no-interactive", "-q", "--videosink=ximagesink", "--audiosink=fakesink",
          "--flags=video+deinterlace", interlaced},
         {}},
        {"ours interlaced, deinterlacing on", self, {"--child", interlaced, "1"}, {}},
        {"ours progressive, deinterlacing on", self, {"--child", progressive, "1"}, {}},
        {"ours progressive, deinterlacing off", self, {"--child", progressive, "0"}, {}},
    };
    for (int round = 0; round < rounds; ++round)
        for (size_t turn = 0; turn < sides.size(); ++turn) {
            // Each round starts with another side, so that none always runs first.
            Side& side = sides[(turn + size_t(round)) % sides.size()];
            const Usage u = RunPinned(side.program, side.args, config.path(), core);
            if (!u.ok) {
                std::fprintf(stderr, "%s did not play the clip to its end\n", side.name);
                return 1;
            }
            side.perSecond.push_back(u.cpuSeconds / kSeconds);
            std::printf("round %d  %-42s %.4f s/s\n", round + 1, side.name,
                        u.cpuSeconds / kSeconds);
            // Flushed before the next fork; otherwise the child would inherit the buffered text
            // and its freopen would write it a second time.
            std::fflush(stdout);
        }
    std::printf("\nMedian processor seconds per playback second (%d rounds, core %d)\n", rounds,
                core);
    for (const Side& side : sides) std::printf("  %-42s %.4f\n", side.name, Median(side.perSecond));
    // Below 1, ours / bare means our player used less processor time; on / off above 1 is the cost
    // of leaving deinterlacing on for progressive material.
    const double bare = Median(sides[0].perSecond), ours = Median(sides[1].perSecond);
    const double on = Median(sides[2].perSecond), off = Median(sides[3].perSecond);
    std::printf("  interlaced: ours / gst-play-1.0           %.3f\n", ours / bare);
    std::printf("  progressive: on / off                     %.3f\n", on / off);
    return 0;
}
