/*
 * Forks, pins the child to one processor and execs the program, while the parent polls until the
 * child is reaped or the deadline passes. Standard error goes through a temporary file that the
 * parent reads back while the child is still writing it; a marker line found there makes the
 * parent send SIGTERM and keep polling. Processor time comes from the wait4 call that reaps the
 * child, so it is known only once the child has ended.
 */
#include "bench/playback/child_process.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryFile>
#include <chrono>
#include <thread>
#include <vector>

ChildResult RunPinnedChild(const QString& program, const QStringList& args, const QStringList& env,
                           int cpu, int timeoutSeconds, const char* marker) {
    ChildResult result;
    QTemporaryFile log(QStringLiteral("/tmp/bmd-bench-XXXXXX.log"));
    // The file has to outlive this call because the caller receives its path; deleting it is the
    // caller's job.
    log.setAutoRemove(false);
    if (!log.open())
        return result;
    result.stderrPath = log.fileName();

    std::vector<QByteArray> argBytes{program.toLocal8Bit()};
    for (const QString& a : args) argBytes.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : argBytes) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> envBytes;
    for (const QString& e : env) envBytes.push_back(e.toLocal8Bit());

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return result;
    if (pid == 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(cpu, &set);
        sched_setaffinity(0, sizeof set, &set);
        for (QByteArray& e : envBytes) putenv(e.data());
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, 0);
        dup2(devNull, 1);
        dup2(log.handle(), 2);
        execvp(argv[0], argv.data());
        // Reached only when exec fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent, and 127 makes an unmarked run count as failed.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    const auto deadline = start + std::chrono::seconds(timeoutSeconds);
    // A second open gives the parent its own file offset. The child shares the offset of log's
    // descriptor, so reading through log would move the child's write position.
    QFile reader(result.stderrPath);
    reader.open(QIODevice::ReadOnly);
    QByteArray pending;
    for (;;) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid)
            break;
        if (marker && result.markerLine.isEmpty()) {
            // A read can end in the middle of a line; the tail stays in pending until its newline
            // arrives.
            pending += reader.readAll();
            qsizetype end;
            while ((end = pending.indexOf('\n')) >= 0) {
                const QByteArray line = pending.left(end);
                pending.remove(0, end + 1);
                if (line.contains(marker)) {
                    result.markerLine = line;
                    result.markerSeconds =
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                            .count();
                    kill(pid, SIGTERM);
                    break;
                }
            }
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            return result;
        }
        // A marker is timed by when its line is seen: look often while one is awaited.
        std::this_thread::sleep_for(marker && result.markerLine.isEmpty()
                                        ? std::chrono::microseconds(500)
                                        : std::chrono::microseconds(5000));
    }
    result.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 +
                        usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
    // A marked child normally dies from our SIGTERM, so its exit status says nothing about
    // success.
    result.ok =
        marker ? !result.markerLine.isEmpty() : WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}
