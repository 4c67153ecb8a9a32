/*
 * Answers the desktop's media controls from the panel's own state and turns their calls into panel
 * commands. What can be done is read from the enabled state of the buttons and the position
 * slider, so the remote offers what the panel offers. The panel has to report its changes through
 * PanelChanged and PanelSeeked, which pass them on to the service.
 */
#include "player/remote_control.h"

#include <QFileInfo>

#include "jacket/controls/skin_button.h"
#include "jacket/controls/skin_slider.h"
#include "player/brenlo_dvd_dlg.h"
#include "player/command_ids.h"
#include "player/open_media_helpers.h"

CPanelRemote::CPanelRemote(CBrenloDVDDlg& panel)
    : panel_(panel), service_(std::make_unique<CMprisService>(*this)) {}

CPanelRemote::~CPanelRemote() = default;

void CPanelRemote::PanelChanged() {
    service_->StateChanged();
}

void CPanelRemote::PanelSeeked() {
    service_->Seeked();
}

IMediaPlayerRemote::State CPanelRemote::CurrentState() {
    State state;
    CBmdControlUnit* unit = panel_.ControlUnit();
    // A unit that is neither running nor paused matches no branch, and the status keeps the
    // default of State.
    if (!unit || panel_.MediaMode() == MEDIA_NONE)
        state.status = Status::Stopped;
    else if (unit->IsRunning())
        state.status = Status::Playing;
    else if (unit->playerState == PLAYER_PAUSED)
        state.status = Status::Paused;
    if (unit && panel_.MediaMode() != MEDIA_NONE) {
        state.title = QFileInfo(unit->MediaName()).fileName();
        // The unit counts in milliseconds and the remote in microseconds: 2500 becomes 2500000.
        // Negative values become 0.
        state.lengthUs = std::max<int64_t>(0, unit->GetDuration()) * 1000;
        state.positionUs = std::max<int64_t>(0, unit->GetPosition()) * 1000;
    }
    auto enabled = [this](int id) { return panel_.Button(id)->isEnabled(); };
    state.canGoNext = enabled(IDC_NEXT);
    state.canGoPrevious = enabled(IDC_PREVIOUS);
    // Play also counts as possible while only Pause is enabled.
    state.canPlay = enabled(IDC_PLAY) || enabled(IDC_PAUSE);
    state.canPause = enabled(IDC_PAUSE);
    state.canSeek = panel_.Slider(IDC_POSITION_SLIDER)->isEnabled();
    return state;
}

void CPanelRemote::Play() {
    if (panel_.Button(IDC_PLAY)->isEnabled())
        panel_.DispatchCommand(IDC_PLAY);
}

void CPanelRemote::Pause() {
    if (panel_.Button(IDC_PAUSE)->isEnabled())
        panel_.DispatchCommand(IDC_PAUSE);
}

void CPanelRemote::Stop() {
    panel_.DispatchCommand(IDC_STOP);
}

void CPanelRemote::Next() {
    panel_.DispatchCommand(IDC_NEXT);
}

void CPanelRemote::Previous() {
    panel_.DispatchCommand(IDC_PREVIOUS);
}

void CPanelRemote::SeekTo(int64_t positionUs) {
    // The slider is the test for whether the media can seek now; if it is disabled, the call is
    // dropped.
    if (CBmdControlUnit* unit = panel_.ControlUnit();
        unit && panel_.Slider(IDC_POSITION_SLIDER)->isEnabled()) {
        unit->SeekTo(positionUs / 1000);
        panel_.RefreshTime(-1, -1, true);
        // MPRIS clients work out the position themselves while playing, so a jump has to be
        // announced.
        PanelSeeked();
    }
}

void CPanelRemote::SetVolume(double) {
    // The volume is the sound server's; the panel's volume part answers it.
}

void CPanelRemote::OpenUri(const QString& uri) {
    // Addresses of a rejected scheme are dropped without a message; if nothing else is left,
    // nothing is opened.
    const DroppedNames names = NamesFromText(uri);
    if (!names.names.isEmpty())
        panel_.OpenAsPlayList(names.names);
}

void CPanelRemote::Raise() {
    panel_.OnPlayerOpen({});
}

void CPanelRemote::Quit() {
    panel_.DispatchCommand(ID_EXIT);
}
