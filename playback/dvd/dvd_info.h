#pragma once
// IDvdInfo: what the player asks the DVD navigator. Outputs are written only when the
// result is a success.

#include <cstdint>
#include <string>

#include "playback/dvd/dvd_result.h"
#include "playback/dvd/dvd_types.h"

class IDvdInfo {
public:
    using Result = dvdresult::Result;
    virtual ~IDvdInfo() = default;

    virtual Result GetCurrentDomain(std::uint32_t* domain) = 0;
    virtual Result GetCurrentLocation(dvd::PlaybackLocation* location) = 0;
    virtual Result GetTotalTitleTime(dvd::TimeCode* time) = 0;
    virtual Result GetCurrentButton(std::uint32_t* available, std::uint32_t* current) = 0;
    virtual Result GetCurrentAngle(std::uint32_t* available, std::uint32_t* current) = 0;
    virtual Result GetCurrentAudio(std::uint32_t* available, std::uint32_t* current) = 0;
    virtual Result GetCurrentSubpicture(std::uint32_t* available, std::uint32_t* current,
                                        bool* disabled) = 0;
    // Prohibited user operations (dvd::Uop bits).
    virtual Result GetCurrentUOPS(std::uint32_t* uops) = 0;
    // The system registers the navigator knows; the others read 0 and their bits in
    // `known` (bit n for register n) are clear. The result is S_FALSE when some are
    // unknown.
    virtual Result GetAllSPRMs(dvd::SystemRegisters* registers, std::uint32_t* known) = 0;
    virtual Result GetAllGPRMs(dvd::GeneralRegisters* registers) = 0;
    virtual Result GetAudioLanguage(std::uint32_t stream, std::uint32_t* languageId) = 0;
    virtual Result GetSubpictureLanguage(std::uint32_t stream, std::uint32_t* languageId) = 0;
    virtual Result GetCurrentVideoAttributes(dvd::VideoAttributes* attributes) = 0;
    virtual Result GetCurrentAudioAttributes(dvd::AudioAttributes* attributes) = 0;
    virtual Result GetCurrentSubpictureAttributes(dvd::SubpictureAttributes* attributes) = 0;
    // Side 1 or 2.
    virtual Result GetCurrentVolumeInfo(std::uint32_t* volumes, std::uint32_t* current,
                                        std::uint32_t* side, std::uint32_t* titles) = 0;
    virtual Result GetPlayerParentalLevel(std::uint32_t* level, std::uint32_t* country) = 0;
    virtual Result GetNumberOfChapters(std::uint32_t title, std::uint32_t* chapters) = 0;
    // dvd::ParentalLevelBit of every level at which the title may be watched.
    virtual Result GetTitleParentalLevels(std::uint32_t title, std::uint32_t* levels) = 0;
    // The volume's root: the folder holding VIDEO_TS, the image or the device.
    virtual Result GetRoot(std::string* root) = 0;
};
