// Transport and scan commands: play, stop, pause, the scan toggles, one-second steps,
// previous and next, and seeking to a time.

#include <algorithm>

#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "playback/control_unit/control_unit.h"
#include "playback/control_unit/dvd_time_code.h"
#include "playback/graph/filter_graph.h"

// Carries out the user's transport commands on whichever source is open: a DVD through the
// navigator calls, a VideoCD through its control, or a file through the graph's position and rate.
// Play, the scan toggles and the rate-change handler share two members: scanning says whether a
// scan is on, and scanForward_ gives its direction. Outcomes go to the user interface as events
// sent with Raise, while failed disc calls are also reported as text. The step commands rely on
// the HRESULTs of the chapter, program and track calls to choose what to try next.
double CBmdControlUnit::FastScanRate() const {
    int32_t tenths = ReadSettingInt(settings::kScanRate.name, settings::kScanRate.defaultInt);
    // A rate of zero or below would stop or reverse a file: such a value counts as unset.
    if (tenths <= 0)
        tenths = settings::kScanRate.defaultInt;
    // The setting counts tenths, so 25 gives 2.5; dividing by 10.0 instead of 10 keeps the
    // fraction.
    return tenths / 10.0;
}

// On a disc this first ends a scan by asking for speed 1.0, then goes on to the common part that
// runs the graph. The last event is EV_PLAYING, EV_NOT_PLAYING or EV_FAILED, and EV_SCAN_STATE may
// come before it.
void CBmdControlUnit::Play() {
    if (IsDvdOpen()) {
        int32_t domain = 0;
        if (SUCCEEDED(DvdGetCurrentDomain(&domain)) && domain == DVD_DOMAIN_STOP)
            DvdCacheAttachAndApplyAll();
        if (HRESULT hr = DvdForwardScan(1.0); FAILED(hr))
            ReportError("ForwardScan ", hr);
        scanForward_ = true;
        // exchange clears the flag and returns its old value in one step, so the event goes out
        // only if a scan was really on; a second Play raises none.
        if (scanning.exchange(false))
            Raise(EV_SCAN_STATE, 0);
        if (HRESULT hr = DvdPauseOff(); FAILED(hr))
            ReportError("PauseOff ", hr);
    }
    if (IsVideoCdOpen()) {
        if (HRESULT hr = VideoCdScan(1.0); FAILED(hr))
            ReportError("ForwardScan ", hr);
        scanForward_ = true;
        if (scanning.exchange(false))
            Raise(EV_SCAN_STATE, 0);
    }
    if (!graph_) {
        Raise(EV_FAILED, 0);
        return;
    }
    CMediaControl* control = graph_->MediaControl();
    CMediaPosition* position = graph_->MediaPosition();
    if (!control) {
        Raise(EV_FAILED, 0);
        return;
    }
    if (!position) {
        scanning = false;
        Raise(EV_NOT_PLAYING, 0);
        return;
    }
    // Stays false when Run fails or the current position cannot be read, and picks the event
    // raised at the end.
    bool ran = false;
    double duration = 0, current = 0;
    // A DVD's times are the navigator's: reading the graph's would cue it and start
    // the navigator before the graph runs.
    if (IsDvdOpen() || FAILED(position->get_Duration(&duration))) {
        // A graph that gives no duration also comes here and runs from where it stands, without
        // the end check below.
        const HRESULT hr = control->Run();
        ran = SUCCEEDED(hr);
        if (ran)
            playerState = PLAYER_RUNNING;
        else
            ReportError("IMediaControl::Run ", hr);
    } else if (SUCCEEDED(position->get_CurrentPosition(&current))) {
        // With a duration of 60.0, a position of 60.0 leaves 0 and playback restarts; at 59.5
        // there is 0.5 left and it continues from there.
        if (duration - current <= 0.0)
            position->put_CurrentPosition(0);  // at the end: start again
        ran = SUCCEEDED(control->Run());
        if (ran)
            playerState = PLAYER_RUNNING;
    }
    // For a file the graph's rate is what the scan toggles compare with 1.0, so it must be normal
    // again for the next press to start a scan.
    position->put_Rate(1.0);
    scanning = false;
    Raise(ran ? EV_PLAYING : EV_NOT_PLAYING, 0);
}

// On a DVD that is scanning, the first Stop only returns to normal speed and a second one stops
// the disc. Other sources stop at once and are taken back to position 0.
void CBmdControlUnit::Stop() {
    if (IsDvdOpen() && scanning) {
        if (HRESULT hr = DvdForwardScan(1.0); FAILED(hr))
            ReportError("ForwardScan ", hr);
        scanForward_ = true;
        scanning = false;
        Raise(EV_SCAN_STATE, 0);
        return;
    }
    if (!graph_)
        return;
    CMediaControl* control = graph_->MediaControl();
    if (!control)
        return;
    if (IsDvdOpen()) {
        lastDvdDomain_ = DVD_DOMAIN_STOP;
        if (SUCCEEDED(control->Stop()))
            playerState = PLAYER_STOPPED;
        Raise(EV_NOT_PLAYING, 0);
        return;
    }
    // Paused at the start, then stopped once that picture is ready: the first frame
    // stays on screen.
    if (SUCCEEDED(control->Pause()))
        playerState = PLAYER_PAUSED;
    // The order matters: StopWhenReady lets the paused graph finish cueing the picture at 0 before
    // it stops, while a plain Stop could end it before that picture is drawn.
    graph_->MediaPosition()->put_CurrentPosition(0);
    if (SUCCEEDED(control->StopWhenReady()))
        playerState = PLAYER_STOPPED;
    Raise(EV_NOT_PLAYING, 0);
}

void CBmdControlUnit::Pause() {
    if (graph_ && SUCCEEDED(graph_->MediaControl()->Pause())) {
        playerState = PLAYER_PAUSED;
        Raise(EV_PAUSED, 0);
        return;
    }
    Raise(EV_FAILED, 0);
}

// Unlike Stop, this halts the graph directly, without rewinding or cueing a first frame, and
// answers with EV_STOPPED.
void CBmdControlUnit::StopGraph() {
    if (!graph_)
        return;
    if (SUCCEEDED(graph_->MediaControl()->Stop())) {
        playerState = PLAYER_STOPPED;
        Raise(EV_STOPPED, 0);
        return;
    }
    Raise(EV_FAILED, 0);
}

// Toggles between normal and fast. On a disc the scanning flag decides, for a file the graph's
// current rate does. Any scan already on, slow or backward included, is ended by this press and
// not turned into a fast one.
void CBmdControlUnit::FastForward() {
    if (!graph_)
        return;
    const double fast = FastScanRate();
    if (IsDvdOpen() || IsVideoCdOpen()) {
        // The new state is set before the disc is told: the navigator's rate-change event
        // can arrive on the event thread before the call returns, and must find it set.
        const bool start = !scanning;
        scanning = start;
        scanForward_ = true;
        const double rate = start ? fast : 1.0;
        const HRESULT hr = IsDvdOpen() ? DvdForwardScan(rate) : VideoCdScan(rate);
        if (FAILED(hr))
            ReportError("ForwardScan ", hr);
        Raise(EV_SCAN_STATE, start ? 1 : 0);
        return;
    }
    // Preset so that a failing get_Rate counts as normal speed.
    double rate = 1.0;
    graph_->MediaPosition()->get_Rate(&rate);
    const double newRate = rate == 1.0 ? fast : 1.0;
    graph_->MediaPosition()->put_Rate(newRate);
    // Taken from the rate and not from the press: with the setting at 10 the fast rate is itself
    // 1.0, and no scan is recorded.
    scanning = newRate != 1.0;
    scanForward_ = true;
    Raise(EV_SCAN_STATE, scanning ? 1 : 0);
}

void CBmdControlUnit::SlowForward() {
    if (!graph_)
        return;
    // Slow is the reciprocal of fast: a setting of 40 gives 4.0 and so 0.25. FastScanRate has
    // already replaced a zero setting, which would break this division.
    const double slow = 1.0 / FastScanRate();
    if (IsVideoCdOpen() || IsDvdOpen()) {
        // Set before the navigator is told, as in FastForward.
        const bool start = !scanning;
        scanning = start;
        scanForward_ = true;
        const double rate = start ? slow : 1.0;
        if (HRESULT hr = IsDvdOpen() ? DvdForwardScan(rate) : VideoCdScan(rate); FAILED(hr))
            ReportError("ForwardScan ", hr);
        Raise(EV_SCAN_STATE, start ? 1 : 0);
        return;
    }
    double rate = 1.0;
    graph_->MediaPosition()->get_Rate(&rate);
    // From a fast scan at 4.0 the first press gives 1.0, and only the next one gives the slow
    // rate.
    const double newRate = rate == 1.0 ? slow : 1.0;
    graph_->MediaPosition()->put_Rate(newRate);
    scanning = newRate != 1.0;
    scanForward_ = true;
    Raise(EV_SCAN_STATE, scanning ? 1 : 0);
}

void CBmdControlUnit::Rewind() {
    if (!graph_ || !IsDvdOpen())
        return;  // files and VideoCDs have no backward scan
    // Set before the navigator is told, as in FastForward.
    const bool start = !scanning;
    scanning = start;
    // False only while the backward scan is on; ApplyScanRateChange reads it to restart the scan
    // in the same direction.
    scanForward_ = !start;
    // This branch also ends a forward scan, since normal play is a forward scan at 1.0.
    if (!start) {
        if (HRESULT hr = DvdForwardScan(1.0); FAILED(hr))
            ReportError("ForwardScan ", hr);
    } else {
        if (HRESULT hr = DvdBackwardScan(FastScanRate()); FAILED(hr))
            ReportError("BackwardScan ", hr);
    }
    Raise(EV_SCAN_STATE, start ? 1 : 0);
}

void CBmdControlUnit::SeekForward() {
    if (!graph_)
        return;
    CMediaPosition* position = graph_->MediaPosition();
    double current = 0, duration = 0;
    if (FAILED(position->get_CurrentPosition(&current)))
        return;
    const double target = current + 1.0;
    // A step that would reach or pass the end is dropped, not shortened: with a duration of 60.0,
    // 58.5 moves to 59.5 but 59.2 stays.
    if (SUCCEEDED(position->get_Duration(&duration)) && target < duration)
        position->put_CurrentPosition(target);
}

// Needs no duration, unlike SeekForward: from 0.4 the step would give -0.6, which is raised to 0.
void CBmdControlUnit::SeekBack() {
    if (!graph_)
        return;
    CMediaPosition* position = graph_->MediaPosition();
    double current = 0;
    if (FAILED(position->get_CurrentPosition(&current)))
        return;
    // Within the first second a step back goes to the start.
    position->put_CurrentPosition(std::max(0.0, current - 1.0));
}

// Next or previous on a disc: in a title the chapter, else the program, else up a level;
// in a menu the program, else up a level.
void CBmdControlUnit::StepDvdProgram(bool forward) {
    // Wrapped in lambdas so that nothing is called yet: the && below must reach the program search
    // only after the chapter call has failed.
    const auto chapter = [&] { return forward ? PlayNextChapter() : PlayPreviousChapter(); };
    const auto program = [&] { return forward ? NextProgramSearch() : PreviousProgramSearch(); };
    switch (GetDvdDomain()) {
        case DVD_DOMAIN_FIRST_PLAY:
        case DVD_DOMAIN_TITLE:
            if (FAILED(chapter()) && FAILED(program()))
                GoUp();
            break;
        case DVD_DOMAIN_VIDEO_MANAGER_MENU:
        case DVD_DOMAIN_TITLE_SET_MENU:
            if (FAILED(program()))
                GoUp();
            break;
        case DVD_DOMAIN_STOP:
            GoUp();
            break;
        default:
            break;
    }
}

void CBmdControlUnit::Next() {
    if (IsDvdOpen()) {
        StepDvdProgram(true);
        return;
    }
    if (IsVideoCdOpen()) {
        // Play follows only a successful track change; it also resets a running scan to normal
        // speed.
        if (SUCCEEDED(VideoCdNextTrack()))
            Play();
        return;
    }
    if (graph_) {
        // A duration of -1 means unknown, and then the file goes to its start instead of its end.
        const int64_t duration = GetDuration();
        SeekTo(duration == -1 ? 0 : duration);
    }
}

void CBmdControlUnit::Previous() {
    if (IsDvdOpen()) {
        StepDvdProgram(false);
        return;
    }
    if (IsVideoCdOpen()) {
        if (SUCCEEDED(VideoCdPreviousTrack()))
            Play();
        return;
    }
    if (graph_)
        SeekTo(0);
}

// seeking_ is set for the length of the call, so each way out, the early return included, has to
// clear it.
void CBmdControlUnit::SeekTo(int64_t milliseconds) {
    seeking_ = true;
    if (IsDvdOpen()) {
        OAFilterState state = State_Stopped;
        // The zero timeout asks without waiting. While the graph is still changing state the
        // request is dropped, not queued.
        if (graph_ && graph_->MediaControl()->GetState(0, &state) == VFW_S_STATE_INTERMEDIATE) {
            seeking_ = false;
            return;
        }
        // 3723000 ms is 1 h 2 min 3 s, which becomes 0x00030201 with the hours in the low byte.
        if (HRESULT hr = DvdTimeSearch(MillisecondsToDvdTimeCode(milliseconds)); FAILED(hr))
            ReportError("TimeSearch ", hr);
    }
    // The graph counts in seconds: 90500 becomes 90.5, and the division by 1000.0 keeps the
    // milliseconds.
    if (graph_)
        graph_->MediaPosition()->put_CurrentPosition(milliseconds / 1000.0);
    seeking_ = false;
}

HRESULT CBmdControlUnit::PlayNextChapter() {
    if (!IsDvdOpen())
        return E_UNEXPECTED;
    DvdLocation location;
    if (HRESULT hr = DvdGetCurrentLocation(&location); FAILED(hr)) {
        ReportError("GetCurrentLocation ", hr);
        return hr;
    }
    // With no chapter to count from this fails without a report, and StepDvdProgram moves on to
    // the program search.
    if (location.chapter == -1)
        return E_UNEXPECTED;
    // No upper limit is checked here; the result of the call tells the caller whether there was a
    // chapter to play.
    const HRESULT hr = DvdChapterPlay(location.title, location.chapter + 1);
    if (FAILED(hr))
        ReportError("ChapterPlay ", hr);
    return hr;
}

HRESULT CBmdControlUnit::PlayPreviousChapter() {
    if (!IsDvdOpen())
        return E_UNEXPECTED;
    DvdLocation location;
    if (HRESULT hr = DvdGetCurrentLocation(&location); FAILED(hr)) {
        ReportError("GetCurrentLocation ", hr);
        return hr;
    }
    if (location.chapter == -1)
        return E_UNEXPECTED;
    // From chapter 5 this asks for 4. From chapter 1 it asks for 0, and a failure sends
    // StepDvdProgram on to the program search.
    const HRESULT hr = DvdChapterPlay(location.title, location.chapter - 1);
    if (FAILED(hr))
        ReportError("ChapterPlay ", hr);
    return hr;
}

HRESULT CBmdControlUnit::NextProgramSearch() {
    if (!IsDvdOpen())
        return E_UNEXPECTED;
    const HRESULT hr = DvdNextPGSearch();
    if (FAILED(hr))
        ReportError("NextPGSearch ", hr);
    return hr;
}

HRESULT CBmdControlUnit::PreviousProgramSearch() {
    if (!IsDvdOpen())
        return E_UNEXPECTED;
    const HRESULT hr = DvdPrevPGSearch();
    if (FAILED(hr))
        ReportError("PrevPGSearch ", hr);
    return hr;
}

// The last resort of StepDvdProgram, which ignores the result; a failure is seen only in the
// report.
HRESULT CBmdControlUnit::GoUp() {
    if (!IsDvdOpen())
        return E_UNEXPECTED;
    const HRESULT hr = DvdGoUp();
    if (FAILED(hr))
        ReportError("GoUp ", hr);
    return hr;
}

// Reached through VIDEO_REQ_SCAN_RATE_CHANGED. A running disc scan is set to normal speed and then
// restarted at the newly read rate; the event goes out even when no scan is on.
void CBmdControlUnit::ApplyScanRateChange() {
    if (IsDvdOpen() && scanning) {
        DvdForwardScan(1.0);
        const double fast = FastScanRate();
        const HRESULT hr = scanForward_ ? DvdForwardScan(fast) : DvdBackwardScan(fast);
        if (FAILED(hr))
            ReportError("ForwardScan ", hr);
    } else if (IsVideoCdOpen() && scanning) {
        HRESULT hr = VideoCdScan(1.0);
        if (scanForward_)
            hr = VideoCdScan(FastScanRate());
        if (FAILED(hr))
            ReportError("ForwardScan ", hr);
    }
    Raise(EV_SCAN_RATE_CHANGED, 0);
}
