#pragma once
// The disc reader process of one disc: bmd-dvd-reader, started over a socket pair, runs
// libdvdread and libdvdnav for the volume so that a damaged disc that makes them crash,
// abort or hang ends the reader, not the player. A closed socket, the reader's end, an
// answer that does not parse or no answer within the bound makes the reader lost: it is
// killed and every later request fails at once.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "playback/dvd/dvd_disc_tables.h"

namespace dvd {

class CDvdReaderProcess {
public:
    // How long the reader may take to start and read tables or open the volume (an
    // optical drive spins up), and to answer anything else.
    static constexpr std::chrono::milliseconds kSlowBound{30000};
    static constexpr std::chrono::milliseconds kAnswerBound{10000};

    // Starts a reader for the volume the disc reader opens at `openPath`; null with a
    // reason when it cannot be started or does not greet as this build's reader.
    static std::unique_ptr<CDvdReaderProcess> Start(const std::string& openPath,
                                                    std::string* error);
    // The same with another program in the reader's place (tests of a reader that
    // misbehaves).
    static std::unique_ptr<CDvdReaderProcess> Start(const std::string& openPath, std::string* error,
                                                    const std::string& program);
    ~CDvdReaderProcess();
    CDvdReaderProcess(const CDvdReaderProcess&) = delete;
    CDvdReaderProcess& operator=(const CDvdReaderProcess&) = delete;

    // The disc's tables, read by the reader.
    std::unique_ptr<CDiscTables> ReadTables(CDiscTables::Failure* failure, std::string* error);

    // Sends a request and waits for its answer (of the same message type); false when
    // the reader is or becomes lost.
    bool Exchange(const std::vector<std::uint8_t>& request, std::vector<std::uint8_t>* answer,
                  std::chrono::milliseconds bound);
    // An answer that arrived but does not make sense: the reader is lost.
    void Refuse();
    // Whether the reader is lost; looks for its end without a request.
    bool Lost();
    std::string LostReason() const;
    pid_t Pid() const { return pid_; }

    // Where the reader is: beside the running executable, else where the build put it.
    static std::string Executable();

private:
    CDvdReaderProcess(pid_t pid, int fd) : pid_(pid), fd_(fd) {}
    void MarkLost(const std::string& reason);  // mutex held
    void Reap(bool kill);

    pid_t pid_;
    int fd_;
    mutable std::mutex mutex_;
    bool lost_ = false;
    std::string lostReason_;
};

}  // namespace dvd
