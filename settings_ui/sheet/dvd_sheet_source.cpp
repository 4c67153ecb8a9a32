/*
 * Answers the DVD pages' questions by querying the navigator on each call, keeping no copy of the
 * results; a missing navigator or a failed call (negative result) gives the method's own "unknown"
 * value.
 */
#include "settings_ui/sheet/dvd_sheet_source.h"

#include "playback/dvd/dvd_info.h"
#include "playback/dvd/dvd_time.h"

CNavigatorSheetSource::CNavigatorSheetSource(IDvdInfo* info, IDvdControl* control,
                                             std::function<QSize()> videoSize)
    : info_(info), control_(control), videoSize_(std::move(videoSize)) {}

std::int32_t CNavigatorSheetSource::LastDomain() {
    std::uint32_t domain = 0;
    if (!info_ || info_->GetCurrentDomain(&domain) < 0)
        return 0;
    return static_cast<std::int32_t>(domain);
}

bool CNavigatorSheetSource::StillWithButtons() {
    std::uint32_t available = 0;
    std::uint32_t current = 0;
    return info_ && info_->GetCurrentButton(&available, &current) >= 0 && available > 0;
}

std::int64_t CNavigatorSheetSource::PlayingSeconds() {
    dvd::PlaybackLocation location;
    if (!info_ || info_->GetCurrentLocation(&location) < 0 || location.timeCode == 0xFFFFFFFFu)
        return -1;
    // Ticks run at 90000 a second; the division drops the fraction.
    return dvd::TicksFromTimeCode(location.timeCode) / 90000;
}

std::uint32_t CNavigatorSheetSource::FrameRateCode() {
    dvd::PlaybackLocation location;
    if (!info_ || info_->GetCurrentLocation(&location) < 0)
        return 0;
    // The rate sits in the top two bits: 0x40000000 gives 1, 0xC0000000 gives 3.
    return location.timeCode >> 30;
}
