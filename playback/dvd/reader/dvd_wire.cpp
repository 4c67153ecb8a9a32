/*
 * Moves whole frames over a stream socket under one absolute deadline. SendFrame and ReceiveFrame
 * handle the length and its limits, and pass the bytes to WriteAll and ReadAll, which loop over
 * partial transfers. Before each transfer these wait in WaitReady, the one place where the code
 * blocks. After a failure partway through a frame the stream is no longer at a frame boundary, so
 * it cannot carry further frames.
 */
#include "playback/dvd/reader/dvd_wire.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace dvdwire {
namespace {

// Waits until the socket is ready for `events` or the deadline passes.
IoResult WaitReady(int fd, short events, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        int timeout = -1;
        if (deadline != kForever) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return IoResult::kTimedOut;
            // The cast to milliseconds rounds down, so one is added: with 2.7 ms left, poll waits
            // 3 ms and does not wake just short of the deadline. The cap keeps the value within
            // int; longer waits go round the loop in slices of a minute.
            timeout = static_cast<int>(std::min<std::int64_t>(left.count() + 1, 60000));
        }
        pollfd p{fd, events, 0};
        const int n = poll(&p, 1, timeout);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return IoResult::kFailed;
        }
        if (n == 0)
            continue;  // the deadline is checked above
        // A hangup or error also counts as ready, so that the send or recv that follows reports
        // what happened.
        if (p.revents & (events | POLLHUP | POLLERR | POLLNVAL))
            return IoResult::kOk;
    }
}

IoResult WriteAll(int fd, const std::uint8_t* data, std::size_t size,
                  std::chrono::steady_clock::time_point deadline) {
    while (size > 0) {
        const IoResult ready = WaitReady(fd, POLLOUT, deadline);
        if (ready != IoResult::kOk)
            return ready;
        // MSG_DONTWAIT keeps a full socket from blocking past the deadline; MSG_NOSIGNAL turns a
        // vanished peer into EPIPE instead of a SIGPIPE that would end the process.
        const ssize_t n = send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            return errno == EPIPE || errno == ECONNRESET ? IoResult::kClosed : IoResult::kFailed;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return IoResult::kOk;
}

IoResult ReadAll(int fd, std::uint8_t* data, std::size_t size,
                 std::chrono::steady_clock::time_point deadline) {
    while (size > 0) {
        const IoResult ready = WaitReady(fd, POLLIN, deadline);
        if (ready != IoResult::kOk)
            return ready;
        const ssize_t n = recv(fd, data, size, MSG_DONTWAIT);
        // `size` is above zero here, so 0 bytes can only mean the end of the stream, even in the
        // middle of a frame.
        if (n == 0)
            return IoResult::kClosed;
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            return errno == ECONNRESET ? IoResult::kClosed : IoResult::kFailed;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return IoResult::kOk;
}

}  // namespace

IoResult SendFrame(int fd, const std::vector<std::uint8_t>& payload,
                   std::chrono::steady_clock::time_point deadline) {
    if (payload.size() > kMaxFrame)
        return IoResult::kBadFrame;
    const auto length = static_cast<std::uint32_t>(payload.size());
    std::uint8_t head[sizeof length];
    std::memcpy(head, &length, sizeof length);
    IoResult result = WriteAll(fd, head, sizeof head, deadline);
    if (result == IoResult::kOk)
        result = WriteAll(fd, payload.data(), payload.size(), deadline);
    return result;
}

IoResult ReceiveFrame(int fd, std::vector<std::uint8_t>* payload,
                      std::chrono::steady_clock::time_point deadline) {
    std::uint32_t length = 0;
    std::uint8_t head[sizeof length];
    IoResult result = ReadAll(fd, head, sizeof head, deadline);
    if (result != IoResult::kOk)
        return result;
    std::memcpy(&length, head, sizeof length);
    // Checked before the resize, so a corrupt length cannot cause a huge allocation. Fewer than 2
    // bytes could not hold the message type.
    if (length > kMaxFrame || length < 2)
        return IoResult::kBadFrame;
    payload->resize(length);
    return ReadAll(fd, payload->data(), length, deadline);
}

}  // namespace dvdwire
