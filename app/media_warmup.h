#pragma once
// Warms the media framework while the player starts: GStreamer's registry is read and the
// plug-ins a first open needs are loaded on a thread of its own, which the kernel runs only
// while the rest of the player leaves the processor idle (the splash shows for seconds and
// waits on the X server), so starting is not slowed and the first open does not pay for the
// loading (the libav decoders alone bring in about a hundred shared libraries).

#include <thread>

class CMediaWarmUp {
public:
    CMediaWarmUp() = default;
    ~CMediaWarmUp();
    CMediaWarmUp(const CMediaWarmUp&) = delete;
    CMediaWarmUp& operator=(const CMediaWarmUp&) = delete;

    void Start();

private:
    std::thread thread_;
};
