// The DVD and VideoCD branch points of the control unit. The DVD navigator and the
// VideoCD component are not part of this build yet: no DVD or VideoCD is ever open, the
// DVD graph builder and the VideoCD builder cannot be created (the opens fail with their
// messages), and every navigator call answers E_NOTIMPL. Each function below is where
// the navigator's or the component's call goes.

#include "playback/control_unit/control_unit.h"

#include "playback/control_unit/dvd_time_code.h"
#include "playback/graph/filter_graph.h"

bool CBmdControlUnit::IsDvdOpen() const {
    return false;  // the DVD graph builder is held
}

void CBmdControlUnit::OpenDvd(const QString& path) {
    if (!BuildPlaybackGraph(path)) {
        ReleaseGraph();
        ShowMessage(681);
        Raise(EV_FAILED, 0);
        return;
    }
    StartDvdNavigation(path);
}

bool CBmdControlUnit::BuildDvdGraph(const QString&) {
    // The DVD graph builder cannot be created.
    ShowMessage(681);
    graph_.reset();
    usesOwnSplitter = false;
    return false;
}

bool CBmdControlUnit::StartDvdNavigation(const QString&) {
    return false;
}

void CBmdControlUnit::ReleaseDvdInterfaces() {}

int64_t CBmdControlUnit::DvdPosition() {
    DvdLocation location;
    if (FAILED(DvdGetCurrentLocation(&location)) || location.timeCode == 0xFFFFFFFF)
        return 0;
    return DvdTimeCodeToMilliseconds(location.timeCode);
}

int64_t CBmdControlUnit::DvdDuration() {
    uint32_t timeCode = 0;
    if (FAILED(DvdGetTotalTitleTime(&timeCode)))
        return -1;
    return DvdTimeCodeToMilliseconds(timeCode);
}

uint32_t CBmdControlUnit::GetTimeCodeFrameRate() {
    uint32_t timeCode = 0;
    if (!IsDvdOpen() || FAILED(DvdGetTotalTitleTime(&timeCode)))
        return 0;
    return DvdTimeCodeFrameRate(timeCode);
}

int32_t CBmdControlUnit::GetDvdDomain() {
    int32_t domain = DVD_DOMAIN_STOP;
    if (!IsDvdOpen() || FAILED(DvdGetCurrentDomain(&domain)))
        return DVD_DOMAIN_STOP;
    return domain;
}

int32_t CBmdControlUnit::GetDvdUops() {
    uint32_t uops = 0;
    if (!IsDvdOpen() || FAILED(DvdGetCurrentUops(&uops)))
        return -1;
    return int32_t(uops);
}

HRESULT CBmdControlUnit::DvdGetCurrentDomain(int32_t*) {
    return E_NOTIMPL;
}
HRESULT CBmdControlUnit::DvdGetCurrentLocation(DvdLocation*) {
    return E_NOTIMPL;
}
HRESULT CBmdControlUnit::DvdGetTotalTitleTime(uint32_t*) {
    return E_NOTIMPL;
}
HRESULT CBmdControlUnit::DvdGetCurrentUops(uint32_t*) {
    return E_NOTIMPL;
}
HRESULT CBmdControlUnit::DvdGetPlayerParentalLevel(int32_t*) {
    return E_NOTIMPL;
}
HRESULT CBmdControlUnit::DvdGetTitleParentalLevels(int32_t, int32_t*) {
    return E_NOTIMPL;
}
HRESULT CBmdControlUnit::DvdGetButtonsAvailable(int32_t*) {
    return E_NOTIMPL;
}
HRESULT CBmdControlUnit::DvdGetVideoAttributesLowByte(uint8_t*) {
    return E_NOTIMPL;
}
HRESULT CBmdControlUnit::DvdForwardScan(double) {
    return E_NOTIMPL;
}
HRESULT CBmdControlUnit::DvdBackwardScan(double) {
    return E_NOTIMPL;
}
HRESULT CBmdControlUnit::DvdPauseOff() {
    return E_NOTIMPL;
}
HRESULT CBmdControlUnit::DvdChapterPlay(int32_t, int32_t) {
    return E_NOTIMPL;
}
HRESULT CBmdControlUnit::DvdNextPGSearch() {
    return E_NOTIMPL;
}
HRESULT CBmdControlUnit::DvdPrevPGSearch() {
    return E_NOTIMPL;
}
HRESULT CBmdControlUnit::DvdGoUp() {
    return E_NOTIMPL;
}
HRESULT CBmdControlUnit::DvdTimeSearch(uint32_t) {
    return E_NOTIMPL;
}
bool CBmdControlUnit::DvdSetMixerAspectRatio(bool) {
    return false;
}
void CBmdControlUnit::DvdCacheAttachAndApplyAll() {}
void CBmdControlUnit::DvdCacheRefresh() {}
int CBmdControlUnit::DvdApplyAudioPreference() {
    return 1;
}
int CBmdControlUnit::DvdApplySubtitlePreference() {
    return 1;
}
int CBmdControlUnit::DvdApplyMenuPreference() {
    return 1;
}
