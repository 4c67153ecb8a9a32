#pragma once
// Texts of the DVD pages: time codes, domains and the video and audio attributes.

#include <QString>
#include <cstdint>

#include "playback/dvd/dvd_types.h"

// "h:mm:ss" of a time code; empty when the time code is unknown (0xFFFFFFFF).
QString DvdTimeCodeText(dvd::TimeCode code);
// "h:mm:ss" of a number of seconds (hours modulo 60); empty when negative.
QString DvdSecondsText(std::int64_t seconds);
QString DvdDomainText(std::int32_t domain);
// "16x9 - 625/50 (25fps)"; the source resolution separately.
QString DvdVideoModeText(const dvd::VideoAttributes& attributes, std::uint32_t frameRateCode);
QString DvdSourceResolutionText(const dvd::VideoAttributes& attributes);
QString DvdAudioCodingText(const dvd::AudioAttributes& attributes);
QString DvdAudioChannelsText(const dvd::AudioAttributes& attributes);
