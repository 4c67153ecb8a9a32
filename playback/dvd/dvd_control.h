#pragma once
// IDvdControl: the commands the player gives the DVD navigator. Every operation
// returns a result code (dvd_result.h); the navigator carries it out on its own thread
// and reports what follows through EC_DVD_* events.

#include <cstdint>
#include <string>

#include "playback/dvd/dvd_result.h"
#include "playback/dvd/dvd_types.h"

struct DvdPoint {
    int x = 0;
    int y = 0;
};

class IDvdControl {
public:
    using Result = dvdresult::Result;
    virtual ~IDvdControl() = default;

    virtual Result TitlePlay(std::uint32_t title) = 0;
    virtual Result ChapterPlay(std::uint32_t title, std::uint32_t chapter) = 0;
    virtual Result ChapterPlayAutoStop(std::uint32_t title, std::uint32_t chapter,
                                       std::uint32_t chaptersToPlay) = 0;
    virtual Result TimePlay(std::uint32_t title, dvd::TimeCode time) = 0;
    virtual Result StopForResume() = 0;
    virtual Result GoUp() = 0;
    virtual Result TimeSearch(dvd::TimeCode time) = 0;
    virtual Result ChapterSearch(std::uint32_t chapter) = 0;
    virtual Result PrevPGSearch() = 0;
    virtual Result TopPGSearch() = 0;
    virtual Result NextPGSearch() = 0;
    virtual Result ForwardScan(double speed) = 0;
    virtual Result BackwardScan(double speed) = 0;
    virtual Result MenuCall(std::uint32_t menu) = 0;
    virtual Result Resume() = 0;
    virtual Result UpperButtonSelect() = 0;
    virtual Result LowerButtonSelect() = 0;
    virtual Result LeftButtonSelect() = 0;
    virtual Result RightButtonSelect() = 0;
    virtual Result ButtonActivate() = 0;
    virtual Result ButtonSelectAndActivate(std::uint32_t button) = 0;
    virtual Result StillOff() = 0;
    virtual Result PauseOn() = 0;
    virtual Result PauseOff() = 0;
    virtual Result MenuLanguageSelect(std::uint32_t languageId) = 0;
    virtual Result AudioStreamChange(std::uint32_t stream) = 0;
    virtual Result SubpictureStreamChange(std::uint32_t stream, bool display) = 0;
    virtual Result AngleChange(std::uint32_t angle) = 0;
    // 1..8, or dvd::kNoParentalLimit (-1).
    virtual Result ParentalLevelSelect(std::uint32_t level) = 0;
    // Two letters, the first in the high byte ("US" is 0x5553).
    virtual Result ParentalCountrySelect(std::uint16_t country) = 0;
    virtual Result KaraokeAudioPresentationModeChange(std::uint32_t mode) = 0;
    // 0 the content's own display mode, 1 16:9, 2 4:3 pan-scan, 3 4:3 letterbox.
    virtual Result VideoModePreferrence(std::uint32_t mode) = 0;
    virtual Result SetRoot(const std::string& path) = 0;
    // Points in the video window's client coordinates.
    virtual Result MouseActivate(DvdPoint point) = 0;
    virtual Result MouseSelect(DvdPoint point) = 0;
};
