// Graph event handling on the graph event thread: one event per wake-up, turned into a
// status text and an event code for the owner.

#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "playback/control_unit/control_unit.h"
#include "playback/control_unit/ui_thread_calls.h"
#include "playback/graph/filter_graph.h"

namespace {

// Takes events from the graph's queue and turns them into status texts and owner codes.
// HandleGraphEvent fetches one event, or makes one from a poll of the permitted user operations,
// and drops most events while the graph isn't running. DispatchGraphEvent offers the event to the
// graph-state handler first, then to the DVD handlers. Steps that drive the graph go through
// RunOnUiThread. Title and domain changes also retry the language preferences whose pending flags
// are still set.
QString Format(const char* pattern, intptr_t value) {
    return QString::asprintf(pattern, int(value));
}

QString FormatHex(const char* pattern, intptr_t value) {
    return QString::asprintf(pattern, unsigned(value));
}

// The player's parental level 1..8 as the navigator's level bits, else -1.
int32_t LevelBits(int32_t level) {
    // Level 1 gives 0x100, level 3 gives 0x400 and level 8 gives 0x8000. The -1 for other values
    // prints as ffffffff in hexadecimal.
    return level >= 1 && level <= 8 ? 0x100 << (level - 1) : -1;
}

}  // namespace

void CBmdControlUnit::RunOnUiThread(void (CBmdControlUnit::*step)()) {
    // The graph is driven from the user-interface thread only; the event thread waits
    // there as for a sent message (ReleaseGraph keeps such calls running).
    ui_thread::Send([this, step] { (this->*step)(); });
}

bool CBmdControlUnit::IsRunningOrStarting() {
    // Run completes in the background: a graph on its way to running already plays (the
    // DVD navigator reports its first domain while the pipeline still prerolls).
    if (!graph_)
        return false;
    OAFilterState state = State_Stopped;
    const HRESULT hr = graph_->MediaControl()->GetState(0, &state);
    // While a change is in progress GetState returns the intermediate code with the state being
    // entered, so a graph on its way to pause or stop fails the second test.
    return (hr == S_OK || hr == VFW_S_STATE_INTERMEDIATE) && state == State_Running;
}

void CBmdControlUnit::HandleGraphEvent() {
    CMediaEvent* events = graph_ ? graph_->MediaEvent() : nullptr;
    if (!events)
        return;
    int32_t code = 0;
    intptr_t param1 = 0, param2 = 0;
    // The zero timeout keeps the call from waiting: an empty queue returns E_ABORT, which leads to
    // the poll below.
    const HRESULT hr = events->GetEvent(&code, &param1, &param2, 0);
    // The parameters are released here, before dispatch, so the handlers may use them only as
    // plain numbers, not as pointers to event data.
    if (SUCCEEDED(hr))
        events->FreeEventParams(code, param1, param2);

    // An empty queue is used to poll the user operations. If the bits differ from the last poll,
    // the code and parameters are filled in as if the navigator had sent the change, and the
    // normal path continues.
    if (hr == E_ABORT) {
        uint32_t uops = 0;
        if (!IsDvdOpen() || FAILED(DvdGetCurrentUops(&uops)))
            return;
        if (int32_t(uops) == lastPolledUops_)
            return;
        ReportStatusText(FormatHex("EC_DVD_VALID_UOPS_CHANGE (polled)- %x", uops));
        lastPolledUops_ = int32_t(uops);
        code = EC_DVD_VALID_UOPS_CHANGE;
        param1 = intptr_t(uops);
        param2 = 0;
    } else if (FAILED(hr)) {
        ReportError("GetEvent() Failed: ", hr);
        return;
    }

    // DVD errors pass in any state, because they can explain why the graph isn't running. A polled
    // change is subject to this test as well.
    if (!IsRunningOrStarting() && code != EC_DVD_ERROR) {
        ReportStatusText(
            QStringLiteral("Non-Error Message received when filters weren't running "));
        return;
    }
    DispatchGraphEvent(code, param1, param2);
}

void CBmdControlUnit::DispatchGraphEvent(int32_t code, intptr_t param1, intptr_t param2) {
    // True means the event is used up, so the DVD handlers don't see it.
    if (HandleGraphStateEvent(code, param1))
        return;
    switch (code) {
        case EC_DVD_DOMAIN_CHANGE:
            HandleDvdDomainChange(int32_t(param1));
            break;
        case EC_DVD_TITLE_CHANGE:
            HandleDvdTitleChange(param1);
            break;
        case EC_DVD_ERROR:
            HandleDvdError(param1);
            break;
        default:
            HandleDvdPlaybackEvent(code, param1, param2);
            break;
    }
}

// The graph's own events: end of stream, aborts, size changes.
bool CBmdControlUnit::HandleGraphStateEvent(int32_t code, intptr_t param1) {
    switch (code) {
        case EC_COMPLETE:
            // The event thread waits for Stop to return, so the owner receives EV_COMPLETE after
            // the stop step has run.
            RunOnUiThread(&CBmdControlUnit::Stop);
            ReportStatusText(QStringLiteral("EC_COMPLETE"));
            Raise(EV_COMPLETE, 0);
            return true;
        // An error abort falls through to the user abort, so it reports both texts and stops the
        // graph once. Neither abort raises an owner code.
        case EC_ERRORABORT:
            ReportStatusText(QStringLiteral("EC_ERRORABORT"));
            [[fallthrough]];
        case EC_USERABORT:
            RunOnUiThread(&CBmdControlUnit::StopGraph);
            ReportStatusText(QStringLiteral("EC_USERABORT"));
            return true;
        case EC_VIDEO_SIZE_CHANGED:
            ReportStatusText(Format("EC_VIDEO_SIZE_CHANGED- %d", param1));
            // A picture of another shape (a DVD title after a menu of another aspect):
            // the video window takes it.
            RunOnUiThread(&CBmdControlUnit::FollowPictureShape);
            return true;
        default:
            return false;
    }
}

// The navigator's events that pass on a text and a code.
bool CBmdControlUnit::HandleDvdPlaybackEvent(int32_t code, intptr_t param1, intptr_t param2) {
    // Text first, then the owner's code with the first parameter.
    auto textAndRaise = [&](const char* pattern, uint32_t evCode) {
        ReportStatusText(Format(pattern, param1));
        Raise(evCode, param1);
    };
    switch (code) {
        case EC_DVD_CHAPTER_START:
            textAndRaise("EC_DVD_CHAPTER_START- %d", EV_DVD_CHAPTER);
            return true;
        case EC_DVD_AUDIO_STREAM_CHANGE:
            textAndRaise("EC_DVD_AUDIO_STREAM_CHANGE- %d", EV_DVD_AUDIO);
            return true;
        case EC_DVD_SUBPICTURE_STREAM_CHANGE:
            textAndRaise("EC_DVD_SUBPICTURE_STREAM_CHANGE- %d", EV_DVD_SUBPICTURE);
            return true;
        case EC_DVD_ANGLE_CHANGE:
            // The second parameter is passed on here because DirectShow puts the number of angles
            // in the first and the current angle in the second.
            ReportStatusText(Format("EC_DVD_ANGLE_CHANGE- %d", param2));
            Raise(EV_DVD_ANGLE, param2);
            return true;
        case EC_DVD_BUTTON_CHANGE:
            textAndRaise("EC_DVD_BUTTON_CHANGE- %d", EV_DVD_BUTTONS);
            return true;
        case EC_DVD_VALID_UOPS_CHANGE:
            ReportStatusText(FormatHex("EC_DVD_VALID_UOPS_CHANGE - %x", param1));
            Raise(EV_DVD_UOPS, param1);
            return true;
        case EC_DVD_STILL_ON:
            ReportStatusText(Format("EC_DVD_STILL_ON- %d", param1));
            stillWithButtons = param1 == 1;
            // The status text shows the first parameter, but the owner gets the second, the length
            // of the still.
            Raise(EV_DVD_STILL_ON, param2);
            return true;
        case EC_DVD_STILL_OFF:
            ReportStatusText(Format("EC_DVD_STILL_OFF- %d", param1));
            stillWithButtons = false;
            Raise(EV_DVD_STILL_OFF, param1);
            return true;
        case EC_DVD_CURRENT_TIME:
            // Time events write no status text, and those with 2 as second parameter are consumed
            // without telling the owner.
            if (param2 != 2)
                Raise(EV_DVD_TIME, param1);
            return true;
        case EC_DVD_WARNING:
            return true;
        case EC_DVD_CHAPTER_AUTOSTOP:
            textAndRaise("EC_DVD_CHAPTER_AUTOSTOP- %d", EV_DVD_CHAPTER_AUTOSTOP);
            return true;
        case EC_DVD_NO_FP_PGC:
            textAndRaise("EC_DVD_NO_FP_PGC- %d", EV_DVD_NO_FIRST_PLAY);
            return true;
        case EC_DVD_PLAYBACK_RATE_CHANGE:
            ReportStatusText(Format("EC_DVD_PLAYBACK_RATE_CHANGE- %d", param1));
            // The rate is scaled by 10000, so 10000 is normal speed. A value of -20000 means
            // double speed backwards: scanning becomes true, scanForward_ false, and the owner
            // gets 1. Slow motion at 5000 also counts as scanning.
            scanning = param1 != 10000;
            scanForward_ = param1 >= 0;
            Raise(EV_SCAN_STATE, scanning ? 1 : 0);
            return true;
        case EC_DVD_PARENTAL_LEVEL_CHANGE:
            textAndRaise("EC_DVD_PARENTAL_LEVEL_CHANGE- %d", EV_DVD_PARENTAL_LEVEL);
            return true;
        case EC_DVD_PLAYBACK_STOPPED:
            textAndRaise("EC_DVD_PLAYBACK_STOPPED- %d", EV_DVD_PLAYBACK_STOPPED);
            return true;
        case EC_DVD_ANGLES_AVAILABLE:
            textAndRaise("EC_DVD_ANGLES_AVAILABLE- %d", EV_DVD_ANGLES);
            return true;
        default:
            return false;
    }
}

void CBmdControlUnit::HandleDvdDomainChange(int32_t domain) {
    // The exchange clears the flag and returns its old value in one step, so the owner hears of
    // the end of a scan only if one was on.
    if (scanning.exchange(false))
        Raise(EV_SCAN_STATE, 0);
    lastDvdDomain_ = domain;
    // The owner gets the real domain here, before the parental check below can replace it with 0.
    Raise(EV_DVD_DOMAIN, domain);
    if (IsDvdOpen()) {
        // The query's result is ignored, so -1 is preset to mean that the level is unknown; the
        // check below then skips it.
        int32_t level = -1;
        DvdGetPlayerParentalLevel(&level);
        const int32_t setting =
            ReadSettingInt(settings::kParentalLevel.name, settings::kParentalLevel.defaultInt,
                           settings::kParentalLevel.scrambled);
        if (setting == 1 && level != 1 && level != -1) {
            Raise(EV_PARENTAL_MISMATCH, setting);
            // Zero matches no case below. With setting 1 and player level 8, for example, the
            // mismatch is raised, the text says unknown domain, and no preferences are applied.
            domain = 0;
        }
    }
    switch (domain) {
        case DVD_DOMAIN_FIRST_PLAY:
            ApplyPendingPreferences();
            ReportStatusText(QStringLiteral("EC_DVD_DOMAIN_CHANGE: DVD_DOMAIN_FirstPlay"));
            break;
        case DVD_DOMAIN_VIDEO_MANAGER_MENU:
        case DVD_DOMAIN_TITLE_SET_MENU: {
            int32_t buttons = 0;
            if (IsDvdOpen() && SUCCEEDED(DvdGetButtonsAvailable(&buttons)))
                Raise(EV_DVD_BUTTONS, buttons);
            // Both menu domains report their buttons; only the video manager menu goes on to the
            // parental levels.
            if (domain == DVD_DOMAIN_TITLE_SET_MENU) {
                ReportStatusText(
                    QStringLiteral("EC_DVD_DOMAIN_CHANGE: DVD_DOMAIN_VideoTitleSetMenu"));
                break;
            }
            ReportStatusText(QStringLiteral("EC_DVD_DOMAIN_CHANGE: DVD_DOMAIN_VideoManagerMenu"));
            if (IsDvdOpen()) {
                int32_t titleLevels = 0, level = -1;
                DvdGetTitleParentalLevels(0, &titleLevels);
                DvdGetPlayerParentalLevel(&level);
                ReportStatusText(QString::asprintf("Title (%d) Parental Level %x, Player Level %x",
                                                   0, unsigned(titleLevels),
                                                   unsigned(LevelBits(level))));
            }
            break;
        }
        case DVD_DOMAIN_TITLE:
            ReportStatusText(QStringLiteral("EC_DVD_DOMAIN_CHANGE: DVD_DOMAIN_Title"));
            DvdCacheRefresh();
            ApplyPendingPreferences();
            // Raised after the preferences, so a pending subtitle choice has been tried before the
            // owner reacts.
            Raise(EV_DVD_SUBPICTURE, 0);
            break;
        case DVD_DOMAIN_STOP:
            DvdCacheRefresh();
            // Stopping sets all three flags again, so each preference is tried at once, and those
            // not accepted stay pending for a later title or domain change.
            audioLanguagePending = subtitlePending = menuLanguagePending = true;
            ApplyPendingPreferences();
            ReportStatusText(QStringLiteral("EC_DVD_DOMAIN_CHANGE: DVD_DOMAIN_Stop"));
            break;
        default:
            ReportStatusText(QStringLiteral("EC_DVD_DOMAIN_CHANGE: Unknown Domain"));
            break;
    }
}

void CBmdControlUnit::HandleDvdTitleChange(intptr_t title) {
    ReportStatusText(Format("EC_DVD_TITLE_CHANGE- %d", title));
    if (scanning.exchange(false))
        Raise(EV_SCAN_STATE, 0);
    if (IsDvdOpen()) {
        DvdCacheRefresh();
        ApplyPendingPreferences();
        // If the audio preference is still pending after the common pass, it gets a second try
        // within the same event.
        if (audioLanguagePending)
            audioLanguagePending = DvdApplyAudioPreference() != 0;
    }
    // The owner is told last, after the cache refresh and the preferences, and also when no DVD is
    // open.
    Raise(EV_DVD_TITLE, title);
}

void CBmdControlUnit::HandleDvdError(intptr_t error) {
    struct DvdErrorText {
        intptr_t code;
        const char* text;
        intptr_t messageId;
    };
    static constexpr DvdErrorText kErrors[] = {
        {1, "EC_DVD_ERROR - DVD_ERROR_Unexpected ", 701},
        {3, "EC_DVD_ERROR - DVD_ERROR_InvalidDVD1_0Disc", 698},
        {5, "EC_DVD_ERROR - DVD_ERROR_LowParentalLevel", 700},
    };
    // The preset entry covers codes missing from the table: error 2 gives the unknown text with
    // message 701, while error 5 gives message 700. The owner receives the message number, not the
    // error code.
    DvdErrorText found{error, "EC_DVD_ERROR - Unknown error", 701};
    for (const DvdErrorText& e : kErrors)
        if (e.code == error)
            found = e;
    ReportStatusText(QString::fromLatin1(found.text));
    Raise(EV_FAILED, found.messageId);
}

// A result of 0 clears the flag and ends the retries; any other result keeps it set for the next
// call. Preferences that aren't pending are left alone, so a later change by the viewer isn't
// overridden.
void CBmdControlUnit::ApplyPendingPreferences() {
    if (audioLanguagePending)
        audioLanguagePending = DvdApplyAudioPreference() != 0;
    if (subtitlePending)
        subtitlePending = DvdApplySubtitlePreference() != 0;
    if (menuLanguagePending)
        menuLanguagePending = DvdApplyMenuPreference() != 0;
}
