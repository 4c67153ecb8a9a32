/*
 * Derives the slider positions from the mixer's two channels and turns slider moves into new
 * channel values. Each write first reads the present channels, because the new values depend on
 * them. With a null or missing mixer the reads give nothing and the writes are skipped.
 */
#include "player/volume/mixer_sliders.h"

#include "jacket/controls/trackbar.h"
#include "player/volume/volume_balance.h"

std::optional<int> CMixerSliders::SyncVolume() const {
    if (!mixer_)
        return std::nullopt;
    const std::optional<ChannelVolumes> channels = mixer_->ReadChannels();
    if (!channels)
        return std::nullopt;
    return volume::VolumePosition(*channels);
}

std::optional<int> CMixerSliders::SyncBalance() const {
    if (!mixer_)
        return std::nullopt;
    const std::optional<ChannelVolumes> channels = mixer_->ReadChannels();
    if (!channels)
        return std::nullopt;
    return volume::BalancePosition(*channels);
}

void CMixerSliders::SetMixerVolume(int value, int balancePosition) {
    if (!mixer_)
        return;
    // The read doubles as the availability test: a missing mixer yields no channels, so nothing is
    // written.
    if (const std::optional<ChannelVolumes> channels = mixer_->ReadChannels())
        mixer_->WriteChannels(volume::ChannelsForVolume(*channels, value, balancePosition));
}

void CMixerSliders::SetMixerBalance(int position) {
    if (!mixer_)
        return;
    if (const std::optional<ChannelVolumes> channels = mixer_->ReadChannels())
        mixer_->WriteChannels(volume::ChannelsForBalance(*channels, position));
}

void CMixerSliders::OnVolumeScroll(int code, int sliderPosition, int balancePosition) {
    switch (code) {
        case TB_LINEUP:
        case TB_LINEDOWN:
        case TB_PAGEUP:
        case TB_PAGEDOWN:
        case TB_THUMBPOSITION:
        case TB_THUMBTRACK:
        case TB_BOTTOM:
            SetMixerVolume(sliderPosition, balancePosition);
            break;
        // Writes silence, below the slider's own minimum of 100. With both sides at 0 their ratio
        // is lost, so the next volume change takes it from balancePosition.
        case TB_TOP:
            SetMixerVolume(0, balancePosition);
            break;
        default:
            break;
    }
}

void CMixerSliders::OnBalanceScroll(int code, int sliderPosition) {
    switch (code) {
        case TB_LINEUP:
        case TB_LINEDOWN:
        case TB_PAGEUP:
        case TB_PAGEDOWN:
        case TB_THUMBTRACK:
            SetMixerBalance(sliderPosition);
            break;
        // Both end codes centre the balance instead of moving it to one side.
        case TB_TOP:
        case TB_BOTTOM:
            SetMixerBalance(0);
            break;
        default:
            break;
    }
}
