/*
 * Starts the reader program with one end of a socket pair, checks its greeting and then carries
 * framed requests and answers over the other end. Exchange holds mutex_ from sending to receiving,
 * so requests never interleave and an answer belongs to the request just sent. Failures of the
 * connection or of the message format end in MarkLost, which kills the child and sets lost_;
 * nothing clears it, so going on needs a new Start.
 */
#include "playback/dvd/dvd_reader_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "playback/dvd/reader/dvd_reader_protocol.h"

extern char** environ;

namespace dvd {
namespace {

using dvdreader::Message;
using dvdwire::IoResult;

// The descriptor the reader finds its end of the socket pair on.
constexpr int kReaderFd = 3;

// A request without arguments is just its message type, the two bytes Exchange expects to see
// again at the head of the answer.
std::vector<std::uint8_t> Request(Message type) {
    dvdwire::CWriter out;
    out.Put(static_cast<std::uint16_t>(type));
    return out.Bytes();
}

// The default case reads errno, so call this directly after the failed send or receive, before
// another call can overwrite it.
std::string Describe(IoResult result) {
    switch (result) {
        case IoResult::kClosed:
            return "the disc reader ended";
        case IoResult::kTimedOut:
            return "the disc reader did not answer in time";
        case IoResult::kBadFrame:
            return "the disc reader sent a message that is not understood";
        default:
            return std::string("the disc reader cannot be reached: ") + std::strerror(errno);
    }
}

}  // namespace

std::string CDvdReaderProcess::Executable() {
    char self[4096];
    // readlink adds no terminator, so one byte is held back for it.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        self[n] = '\0';
        std::string dir(self);
        const auto slash = dir.rfind('/');
        if (slash != std::string::npos) {
            const std::string beside = dir.substr(0, slash + 1) + "bmd-dvd-reader";
            if (access(beside.c_str(), X_OK) == 0)
                return beside;
        }
    }
#ifdef BMD_DVD_READER_BUILD_PATH
    return BMD_DVD_READER_BUILD_PATH;
#else
    return {};
#endif
}

std::unique_ptr<CDvdReaderProcess> CDvdReaderProcess::Start(const std::string& openPath,
                                                            std::string* error) {
    return Start(openPath, error, Executable());
}

std::unique_ptr<CDvdReaderProcess> CDvdReaderProcess::Start(const std::string& openPath,
                                                            std::string* error,
                                                            const std::string& program) {
    // Also covers the empty name Executable gives when it finds nothing.
    if (program.empty() || access(program.c_str(), X_OK) != 0) {
        *error = "the disc reader (bmd-dvd-reader) is not installed beside the player";
        return nullptr;
    }
    int fds[2];
    // Close-on-exec on both ends keeps the player's end out of the reader. If the reader held a
    // copy of it, closing ours would not reach it as the end of the connection.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
        *error = std::string("no socket for the disc reader: ") + std::strerror(errno);
        return nullptr;
    }
    // dup2 onto kReaderFd clears close-on-exec there; the reader's end must not already
    // be that descriptor.
    int child = fds[1];
    // Descriptors are given out lowest first, so this happens when, for example, one of 0 to 2 was
    // closed in the player. The copy takes the lowest free number from 10 up, well clear of
    // kReaderFd.
    if (child == kReaderFd) {
        child = fcntl(fds[1], F_DUPFD_CLOEXEC, 10);
        close(fds[1]);
        if (child < 0) {
            close(fds[0]);
            *error = "no descriptor for the disc reader";
            return nullptr;
        }
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // This runs in the child only. If fds[0] happens to be 3, it is replaced there while the
    // player's own stays open.
    posix_spawn_file_actions_adddup2(&actions, child, kReaderFd);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The reader starts with default signal handling whatever the player changed.
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attributes, &all);
    sigset_t none;
    // A signal mask survives exec, so a signal blocked in the calling thread would otherwise stay
    // blocked in the reader.
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    // Without these flags posix_spawn ignores both sets.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    // The volume is an argument of its own, after the end of the options.
    std::string fdArg = "--fd=" + std::to_string(kReaderFd);
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), fdArg.data(),
                               const_cast<char*>("--"), const_cast<char*>(openPath.c_str()),
                               nullptr};
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The player must not keep the reader's end: with it open, the reader's death would not show
    // as a closed connection.
    close(child);
    // posix_spawn returns the error number instead of setting errno.
    if (spawned != 0) {
        close(fds[0]);
        *error = std::string("the disc reader cannot be started: ") + std::strerror(spawned);
        return nullptr;
    }
    // From here the object owns the pid and fds[0], so each early return below closes the socket
    // and reaps the child.
    std::unique_ptr<CDvdReaderProcess> reader(new CDvdReaderProcess(pid, fds[0]));

    std::vector<std::uint8_t> answer;
    if (!reader->Exchange(Request(Message::kHello), &answer, kSlowBound)) {
        *error = reader->LostReason();
        return nullptr;
    }
    dvdwire::CReader in(answer.data(), answer.size());
    std::uint16_t type = 0;
    std::uint32_t version = 0, pciSize = 0, dsiSize = 0;
    in.Get(&type);
    in.Get(&version);
    in.Get(&pciSize);
    in.Get(&dsiSize);
    // The structure sizes are checked besides the version because a reader built with other
    // libdvdread headers could lay out pci_t or dsi_t differently.
    if (!in.AtEnd() || version != dvdreader::kProtocolVersion || pciSize != sizeof(pci_t) ||
        dsiSize != sizeof(dsi_t)) {
        // MarkLost needs the mutex held. The reason is then read from the member, since LostReason
        // would lock the same mutex again and deadlock.
        std::lock_guard lock(reader->mutex_);
        reader->MarkLost("the disc reader is not the one this player was built with");
        *error = reader->lostReason_;
        return nullptr;
    }
    return reader;
}

CDvdReaderProcess::~CDvdReaderProcess() {
    // Closing has to come first, as Reap(false) waits for the end that it causes.
    close(fd_);  // the reader ends when its socket closes
    Reap(false);
}

void CDvdReaderProcess::Reap(bool kill) {
    // Also keeps -1 away from kill, where it would mean every process the player may signal.
    if (pid_ <= 0)
        return;
    // Polls 100 times with 10 ms between, so destroying a stuck reader blocks for about a second
    // before it is killed.
    if (!kill) {
        // A reader that does not end by itself soon (stopped, or busy in a hung read)
        // is ended.
        for (int i = 0; i < 100; ++i) {
            const pid_t done = waitpid(pid_, nullptr, WNOHANG);
            // An error other than EINTR means there is no such child to wait for, so the pid must
            // not be signalled any more.
            if (done == pid_ || (done < 0 && errno != EINTR)) {
                pid_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ::kill(pid_, SIGKILL);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}

void CDvdReaderProcess::MarkLost(const std::string& reason) {
    // The first reason is kept, as later failures merely follow from it.
    if (lost_)
        return;
    lost_ = true;
    lostReason_ = reason;
    // A reader that misbehaves is ended now; the socket stays open until the end so
    // its descriptor is not reused meanwhile.
    Reap(true);
}

bool CDvdReaderProcess::Exchange(const std::vector<std::uint8_t>& request,
                                 std::vector<std::uint8_t>* answer,
                                 std::chrono::milliseconds bound) {
    std::lock_guard lock(mutex_);
    if (lost_)
        return false;
    // One deadline covers both directions: with a bound of 10 s, a send that takes 4 s leaves 6 s
    // for the answer.
    const auto deadline = std::chrono::steady_clock::now() + bound;
    IoResult result = dvdwire::SendFrame(fd_, request, deadline);
    if (result == IoResult::kOk)
        result = dvdwire::ReceiveFrame(fd_, answer, deadline);
    if (result != IoResult::kOk) {
        MarkLost(Describe(result));
        return false;
    }
    // The size is tested first so that memcmp never reads past a short answer.
    if (answer->size() < 2 || std::memcmp(answer->data(), request.data(), 2) != 0) {
        MarkLost(Describe(IoResult::kBadFrame));
        return false;
    }
    return true;
}

void CDvdReaderProcess::Refuse() {
    std::lock_guard lock(mutex_);
    MarkLost(Describe(IoResult::kBadFrame));
}

bool CDvdReaderProcess::Lost() {
    // poll does not wait, but this lock can, for as long as a running Exchange. Without it, an
    // answer on its way would be mistaken for the reader's end.
    std::lock_guard lock(mutex_);
    if (lost_)
        return true;
    // Between requests the reader sends nothing: anything readable is its end (or
    // something it should not have sent).
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)))
        MarkLost(Describe(IoResult::kClosed));
    return lost_;
}

std::string CDvdReaderProcess::LostReason() const {
    std::lock_guard lock(mutex_);
    return lostReason_;
}

std::unique_ptr<CDiscTables> CDvdReaderProcess::ReadTables(CDiscTables::Failure* failure,
                                                           std::string* error) {
    *failure = CDiscTables::Failure::kInvalid;
    std::vector<std::uint8_t> answer;
    if (!Exchange(Request(Message::kReadTables), &answer, kSlowBound)) {
        // A reader that ends while reading the tables met a volume libdvdread cannot read.
        *error = "the volume's tables cannot be read (" + LostReason() + ")";
        return nullptr;
    }
    dvdwire::CReader in(answer.data(), answer.size());
    std::uint16_t type = 0;
    std::uint8_t code = 0;
    std::string reason;
    in.Get(&type);
    in.Get(&code);
    in.GetString(&reason, dvdreader::kMaxText);
    auto tables = std::make_unique<CDiscTables>();
    // The tables follow only when the code is 0; 1 and 2 carry a reason alone, and a code of 3 or
    // more counts as a bad answer.
    const bool parsed =
        in.Ok() && code <= 2 && (code != 0 || dvdreader::ReadTables(in, tables.get()));
    if (!parsed || !in.AtEnd()) {
        std::lock_guard lock(mutex_);
        MarkLost(Describe(IoResult::kBadFrame));
        *error = "the volume's tables cannot be read (" + lostReason_ + ")";
        return nullptr;
    }
    // A failure reported this way leaves the reader running, unlike a malformed answer.
    if (code != 0) {
        *failure = code == 1 ? CDiscTables::Failure::kCannotOpen : CDiscTables::Failure::kInvalid;
        *error = reason;
        return nullptr;
    }
    *failure = CDiscTables::Failure::kNone;
    return tables;
}

}  // namespace dvd
