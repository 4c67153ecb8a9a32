/*
 * Converts between channel levels and slider positions without touching a mixer. The louder side
 * stands for the volume, and the quieter side's ratio to it for the balance, so either can change
 * while the other is kept.
 */
#include "player/volume/volume_balance.h"

#include <algorithm>

namespace volume {

namespace {

// value x ratio + 0.5, truncated towards zero (never below zero here).
std::uint32_t Scaled(double value, double ratio) {
    return static_cast<std::uint32_t>(value * ratio + 0.5);
}

}  // namespace

int VolumePosition(const ChannelVolumes& channels) {
    return static_cast<int>(std::max(channels.left, channels.right));
}

std::optional<int> BalancePosition(const ChannelVolumes& channels) {
    const std::uint32_t l = channels.left;
    const std::uint32_t r = channels.right;
    if (l == 0 && r == 0)
        return std::nullopt;
    if (l == r)
        return 0;
    const double x = static_cast<double>(std::min(l, r)) / static_cast<double>(std::max(l, r));
    if (r < l)
        return static_cast<int>((x - 1.0) * 10000.0 + 0.5);
    // Left 32768 and right 65536 give x = 0.5 and position 5000.
    return static_cast<int>((1.0 - x) * 10000.0 + 0.5);
}

ChannelVolumes ChannelsForVolume(const ChannelVolumes& present, int value, int balancePosition) {
    const std::uint32_t l = present.left;
    const std::uint32_t r = present.right;
    const auto v = static_cast<std::uint32_t>(std::max(value, 0));
    double ratio = 1.0;
    bool rightLouder = false;
    if (l != 0 || r != 0) {
        // The louder side is the divisor, so it cannot be zero here.
        rightLouder = l <= r;
        ratio = rightLouder ? static_cast<double>(l) / r : static_cast<double>(r) / l;
    } else {
        // With both sides silent, value 40000 and balance 5000 give ratio 0.5, hence left 20000
        // and right 40000.
        const double p = balancePosition / 10000.0;
        rightLouder = p > 0;
        ratio = p > 0 ? 1.0 - p : 1.0 + p;
    }
    if (ratio == 1.0)
        return {v, v};
    const std::uint32_t quieter = Scaled(v, ratio);
    return rightLouder ? ChannelVolumes{quieter, v} : ChannelVolumes{v, quieter};
}

ChannelVolumes ChannelsForBalance(const ChannelVolumes& present, int position) {
    const std::uint32_t m = std::max(present.left, present.right);
    // Position 2500 with a louder side of 40000 gives left 30000 and right 40000.
    if (position > 0)
        return {Scaled(m, 1.0 - position / 10000.0), m};
    if (position < 0)
        return {m, Scaled(m, 1.0 + position / 10000.0)};
    return {m, m};
}

}  // namespace volume
