#pragma once
// What the volume and balance sliders do with the mixer: the positions they show and the
// channel values their moves write. The dialog owns the sliders and applies the results.

#include "player/volume/mixer.h"

#include <optional>

class CMixerSliders {
public:
    // mixer may be null: there is no mixer, nothing is shown and nothing is written.
    explicit CMixerSliders(IMixer* mixer) : mixer_(mixer) {}

    // The volume slider's position; nothing when the slider is to be disabled.
    std::optional<int> SyncVolume() const;
    // The balance slider's position; nothing when it keeps its position.
    std::optional<int> SyncBalance() const;

    // Writes a new volume, keeping the balance (taken from balancePosition when both sides
    // are silent). Ignored without a mixer.
    void SetMixerVolume(int value, int balancePosition);
    // Writes a new balance, keeping the louder side's level.
    void SetMixerBalance(int position);

    // A scroll notification (a trackbar code, TB_*) of the volume slider at sliderPosition.
    void OnVolumeScroll(int code, int sliderPosition, int balancePosition);
    // A scroll notification of the balance slider.
    void OnBalanceScroll(int code, int sliderPosition);

private:
    IMixer* mixer_;
};
