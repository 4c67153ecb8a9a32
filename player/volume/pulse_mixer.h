#pragma once
// The mixer on the sound server (PulseAudio, or PipeWire's server for the same protocol):
// the volume of the server's default output. A thread of the client library keeps it
// current through the server's change subscription; while no server answers it tries
// again twice a second, so a server that goes away and comes back is picked up again.

#include "player/volume/mixer.h"

#include <memory>

class CPulseMixer : public IMixer {
    Q_OBJECT
public:
    // Connects to the server the environment names (PULSE_SERVER, else the user's own)
    // and waits, at most about two seconds, for its first answer; the mixer is missing
    // when none came. It never starts a server.
    explicit CPulseMixer(QObject* parent = nullptr);
    ~CPulseMixer() override;

    bool IsAvailable() const override;
    std::optional<ChannelVolumes> ReadChannels() const override;
    bool WriteChannels(const ChannelVolumes& volumes) override;

    struct State;

private:
    std::unique_ptr<State> state_;
};
