#pragma once
// The sound output's volume as the panel's volume and balance sliders see it: one value
// per side (left, right), each 0 to 65536 and beyond, where 65536 is the output's normal
// level. A mono output has one channel, read as both sides.
//
// A mixer is missing while no sound server answers or the server has no output; it
// reports every change of that state and every change of the volume, made here or
// elsewhere, as a signal on the thread that owns it.

#include <QObject>
#include <cstdint>
#include <optional>

struct ChannelVolumes {
    std::uint32_t left = 0;
    std::uint32_t right = 0;
    friend bool operator==(const ChannelVolumes&, const ChannelVolumes&) = default;
};

class IMixer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~IMixer() override = default;

    // True while a sound server answers and it has an output whose volume can be set.
    virtual bool IsAvailable() const = 0;
    // The output's volume per side; nothing while the mixer is missing.
    virtual std::optional<ChannelVolumes> ReadChannels() const = 0;
    // Sets the output's volume per side; false when the mixer is missing. A mono output
    // takes the louder side.
    virtual bool WriteChannels(const ChannelVolumes& volumes) = 0;

signals:
    // The volume changed (here or elsewhere).
    void VolumeChanged();
    // The mixer appeared or went missing.
    void AvailabilityChanged(bool available);
};
