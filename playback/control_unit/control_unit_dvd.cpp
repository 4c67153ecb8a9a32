// The DVD and VideoCD branch points of the control unit. A DVD is open while the DVD
// graph builder and the navigator's information interface are held; every navigator
// call below goes to the interfaces taken at the open. The VideoCD component is not
// part of this build yet: no VideoCD is ever open and its calls answer E_NOTIMPL.

#include "playback/control_unit/control_unit.h"

#include "playback/control_unit/dvd_time_code.h"
#include "playback/dvd/dvd_graph_builder.h"
#include "playback/graph/filter_graph.h"

// Defined here, where filter_graph.h makes CFilterGraph complete, because deleting an incomplete
// type would skip its destructor. With owned false, resetting graph_ only drops the pointer and
// the graph stays alive for its builder.
void CFilterGraphRelease::operator()(CFilterGraph* graph) const {
    if (owned)
        delete graph;
}

// Both members must be set: a builder held without the information interface does not count as an
// open DVD, so the queries below give their fallback values.
bool CBmdControlUnit::IsDvdOpen() const {
    return dvdBuilder_ && dvdInfo_.load();
}

void CBmdControlUnit::OpenDvd(const QString& path) {
    // While a file's open waits, its graph is held outside graph_ and is moved back afterwards,
    // which would overwrite a graph built here.
    if (opening_)
        return;
    if (!BuildPlaybackGraph(path)) {
        // Whatever was partly built is torn down before the message box appears, and EV_FAILED
        // follows once the box is answered. OpenPath returns true for a DVD even when this fails,
        // so the event is what tells the owner.
        ReleaseGraph();
        ShowMessage(681);
        Raise(EV_FAILED, 0);
        return;
    }
    StartDvdNavigation(path);
}

// ReleaseGraph calls this after stopping the event thread, so that thread no longer reads these
// pointers. The cache lets go first, then the borrowed pointers are cleared, and the builder they
// came from goes last.
void CBmdControlUnit::ReleaseDvdInterfaces() {
    dvdCache_.Detach();
    dvdControl_ = nullptr;
    dvdInfo_ = nullptr;
    // Without a builder the graph, if there is one, belongs to a media file and is left for
    // ReleaseGraph to stop and delete.
    if (!dvdBuilder_)
        return;
    // The builder owns the graph: the graph goes first, then the builder.
    if (graph_) {
        if (SUCCEEDED(graph_->MediaControl()->Stop()))
            playerState = PLAYER_STOPPED;
        if (CVideoWindow* window = graph_->VideoWindow()) {
            // The window is hidden and separated from its owner while the graph that supplies it
            // still exists.
            window->put_Visible(false);
            window->put_Owner(0);
        }
        // This leaves graph_ null, so ReleaseGraph skips its own teardown when control returns
        // there.
        graph_.reset();
    }
    dvdBuilder_.reset();
}

int64_t CBmdControlUnit::DvdPosition() {
    DvdLocation location;
    // A location without a time code, which is also the default in DvdLocation, counts as position
    // 0, just like a failed call.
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

// The rate is taken from the title's total time, not from the current position; 0 means no DVD is
// open or the navigator gave no time.
uint32_t CBmdControlUnit::GetTimeCodeFrameRate() {
    uint32_t timeCode = 0;
    if (!IsDvdOpen() || FAILED(DvdGetTotalTitleTime(&timeCode)))
        return 0;
    return DvdTimeCodeFrameRate(timeCode);
}

int32_t CBmdControlUnit::GetDvdDomain() {
    int32_t domain = DVD_DOMAIN_STOP;
    // A failed query looks the same to the caller as a disc in the stop domain.
    if (!IsDvdOpen() || FAILED(DvdGetCurrentDomain(&domain)))
        return DVD_DOMAIN_STOP;
    return domain;
}

int32_t CBmdControlUnit::GetDvdUops() {
    uint32_t uops = 0;
    // -1 means unknown, and is also the value lastPolledUops_ starts with.
    if (!IsDvdOpen() || FAILED(DvdGetCurrentUops(&uops)))
        return -1;
    return int32_t(uops);
}

HRESULT CBmdControlUnit::DvdGetCurrentDomain(int32_t* domain) {
    // The atomic pointer is loaded once, so the null test and the call use the same value. The
    // navigator wrappers below follow this pattern and answer E_UNEXPECTED when no interface is
    // held.
    IDvdInfo* info = dvdInfo_;
    uint32_t value = 0;
    const HRESULT hr = info ? info->GetCurrentDomain(&value) : E_UNEXPECTED;
    if (SUCCEEDED(hr))
        *domain = int32_t(value);
    return hr;
}
HRESULT CBmdControlUnit::DvdGetCurrentLocation(DvdLocation* location) {
    IDvdInfo* info = dvdInfo_;
    dvd::PlaybackLocation value;
    const HRESULT hr = info ? info->GetCurrentLocation(&value) : E_UNEXPECTED;
    // The caller's location is written only on success, so after a failure it keeps the values it
    // came with.
    if (SUCCEEDED(hr))
        *location = {int32_t(value.title), int32_t(value.chapter), value.timeCode};
    return hr;
}
HRESULT CBmdControlUnit::DvdGetTotalTitleTime(uint32_t* timeCode) {
    IDvdInfo* info = dvdInfo_;
    return info ? info->GetTotalTitleTime(timeCode) : E_UNEXPECTED;
}
HRESULT CBmdControlUnit::DvdGetCurrentUops(uint32_t* uops) {
    IDvdInfo* info = dvdInfo_;
    return info ? info->GetCurrentUOPS(uops) : E_UNEXPECTED;
}
HRESULT CBmdControlUnit::DvdGetPlayerParentalLevel(int32_t* level) {
    IDvdInfo* info = dvdInfo_;
    uint32_t value = 0, country = 0;
    // The navigator also reports a country, which is dropped here.
    const HRESULT hr = info ? info->GetPlayerParentalLevel(&value, &country) : E_UNEXPECTED;
    if (SUCCEEDED(hr))
        *level = int32_t(value);
    return hr;
}
HRESULT CBmdControlUnit::DvdGetTitleParentalLevels(int32_t title, int32_t* levels) {
    IDvdInfo* info = dvdInfo_;
    uint32_t value = 0;
    const HRESULT hr = info ? info->GetTitleParentalLevels(uint32_t(title), &value) : E_UNEXPECTED;
    if (SUCCEEDED(hr))
        *levels = int32_t(value);
    return hr;
}
HRESULT CBmdControlUnit::DvdGetButtonsAvailable(int32_t* available) {
    IDvdInfo* info = dvdInfo_;
    uint32_t count = 0, current = 0;
    // Only the number of buttons is passed on; the currently selected one is discarded.
    const HRESULT hr = info ? info->GetCurrentButton(&count, &current) : E_UNEXPECTED;
    if (SUCCEEDED(hr))
        *available = int32_t(count);
    return hr;
}
HRESULT CBmdControlUnit::DvdGetVideoAttributesLowByte(uint8_t* attributes) {
    IDvdInfo* info = dvdInfo_;
    dvd::VideoAttributes value{};
    const HRESULT hr = info ? info->GetCurrentVideoAttributes(&value) : E_UNEXPECTED;
    // Only the first byte of the attributes is handed over.
    if (SUCCEEDED(hr))
        *attributes = value[0];
    return hr;
}
HRESULT CBmdControlUnit::DvdForwardScan(double rate) {
    IDvdControl* control = dvdControl_;
    return control ? control->ForwardScan(rate) : E_UNEXPECTED;
}
HRESULT CBmdControlUnit::DvdBackwardScan(double rate) {
    IDvdControl* control = dvdControl_;
    return control ? control->BackwardScan(rate) : E_UNEXPECTED;
}
HRESULT CBmdControlUnit::DvdPauseOff() {
    IDvdControl* control = dvdControl_;
    return control ? control->PauseOff() : E_UNEXPECTED;
}
HRESULT CBmdControlUnit::DvdChapterPlay(int32_t title, int32_t chapter) {
    IDvdControl* control = dvdControl_;
    // The casts do no range check: a chapter of -1, the DvdLocation default, would reach the
    // navigator as 4294967295.
    return control ? control->ChapterPlay(uint32_t(title), uint32_t(chapter)) : E_UNEXPECTED;
}
HRESULT CBmdControlUnit::DvdNextPGSearch() {
    IDvdControl* control = dvdControl_;
    return control ? control->NextPGSearch() : E_UNEXPECTED;
}
HRESULT CBmdControlUnit::DvdPrevPGSearch() {
    IDvdControl* control = dvdControl_;
    return control ? control->PrevPGSearch() : E_UNEXPECTED;
}
HRESULT CBmdControlUnit::DvdGoUp() {
    IDvdControl* control = dvdControl_;
    return control ? control->GoUp() : E_UNEXPECTED;
}
HRESULT CBmdControlUnit::DvdTimeSearch(uint32_t timeCode) {
    IDvdControl* control = dvdControl_;
    return control ? control->TimeSearch(timeCode) : E_UNEXPECTED;
}
bool CBmdControlUnit::DvdSetMixerAspectRatio(bool) {
    // The navigator's compositing step has no aspect-ratio mode of its own: the
    // renderer scales the picture to the window the player sizes.
    return false;
}
void CBmdControlUnit::DvdCacheAttachAndApplyAll() {
    // Attach comes first because it hands the cache the navigator interfaces; ReleaseDvdInterfaces
    // undoes it with Detach.
    dvdCache_.Attach(dvdControl_, dvdInfo_);
    dvdCache_.ApplyParentalAndAngle();
    dvdCache_.ApplyLanguagePreferences();
}
void CBmdControlUnit::DvdCacheRefresh() {
    dvdCache_.Refresh();
}
int CBmdControlUnit::DvdApplyAudioPreference() {
    // The result is passed through unchanged and success is 0, so testing it like a bool would
    // invert its meaning.
    return dvdCache_.ApplyAudioPreference();
}
int CBmdControlUnit::DvdApplySubtitlePreference() {
    return dvdCache_.ApplySubtitlePreference();
}
int CBmdControlUnit::DvdApplyMenuPreference() {
    return dvdCache_.ApplyMenuPreference();
}
