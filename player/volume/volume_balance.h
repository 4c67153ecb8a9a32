#pragma once
// The arithmetic between the panel's volume and balance sliders and the output's two
// sides. Balance positions run from -10000 (left only) through 0 (centre) to 10000 (right
// only); volume positions are channel values.

#include "player/volume/mixer.h"

#include <optional>

namespace volume {

// The volume slider's range and steps; its position is the channel value itself.
inline constexpr int kVolumeMin = 100;
inline constexpr int kVolumeMax = 65535;
inline constexpr int kVolumeLineSize = 1310;
inline constexpr int kVolumePageSize = 21845;
// The balance slider's range and steps.
inline constexpr int kBalanceMin = -10000;
inline constexpr int kBalanceMax = 10000;
inline constexpr int kBalanceLineSize = 100;
inline constexpr int kBalancePageSize = 1000;

// The volume slider's position for the output's sides: the louder side.
int VolumePosition(const ChannelVolumes& channels);

// The balance slider's position for the output's sides; nothing when both are silent
// (the slider then keeps its position).
std::optional<int> BalancePosition(const ChannelVolumes& channels);

// The sides for a new volume `value`: the present ratio between the sides is kept; when
// both are silent, the balance slider's position gives it.
ChannelVolumes ChannelsForVolume(const ChannelVolumes& present, int value, int balancePosition);

// The sides for a new balance position: the louder side's level stays, the other is
// scaled down.
ChannelVolumes ChannelsForBalance(const ChannelVolumes& present, int position);

}  // namespace volume
