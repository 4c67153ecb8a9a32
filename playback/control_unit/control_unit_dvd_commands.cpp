// The DVD controls carried to the navigator: menu buttons by direction and by mouse,
// the six disc menus, Resume, and the closed-caption decoder.

#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "playback/control_unit/control_unit.h"
#include "playback/control_unit/line21_decoder.h"
#include "playback/dvd/dvd_graph_builder.h"
#include "playback/graph/filter_graph.h"

// Passes menu, button and caption commands to the DVD navigator that dvdControl_ points to. Button
// commands first check that the graph runs, and the mouse ones fall back to an open Video CD. Menu
// calls and Resume need no running graph, only the builder and the control interface, and they
// report failures. The caption methods look the decoder up again on each call, so they hold no
// pointer between graphs.
bool CBmdControlUnit::RunningDvdGraph() {
    if (!dvdBuilder_ || !dvdControl_.load() || !graph_)
        return false;
    OAFilterState state = State_Stopped;
    // The zero timeout makes GetState answer at once. Requiring S_OK excludes a graph still
    // changing state, so buttons stay inactive until Run has completed.
    return graph_->MediaControl()->GetState(0, &state) == S_OK && state == State_Running;
}

// Button commands do nothing unless the graph runs; their results are not used.
void CBmdControlUnit::ButtonUp() {
    if (RunningDvdGraph())
        dvdControl_.load()->UpperButtonSelect();
}

void CBmdControlUnit::ButtonDown() {
    if (RunningDvdGraph())
        dvdControl_.load()->LowerButtonSelect();
}

void CBmdControlUnit::ButtonLeft() {
    if (RunningDvdGraph())
        dvdControl_.load()->LeftButtonSelect();
}

void CBmdControlUnit::ButtonRight() {
    if (RunningDvdGraph())
        dvdControl_.load()->RightButtonSelect();
}

void CBmdControlUnit::ButtonActivate() {
    if (RunningDvdGraph())
        dvdControl_.load()->ButtonActivate();
}

void CBmdControlUnit::ActivateButtonAt(int32_t x, int32_t y) {
    if (RunningDvdGraph())
        dvdControl_.load()->MouseActivate({x, y});
    else if (IsVideoCdOpen())
        VideoCdActivateAt(x, y);
}

void CBmdControlUnit::SelectButtonAt(int32_t x, int32_t y) {
    if (RunningDvdGraph())
        dvdControl_.load()->MouseSelect({x, y});
    else if (IsVideoCdOpen())
        VideoCdSelectAt(x, y);
}

// Without a builder this returns E_UNEXPECTED silently; with a builder but no control interface
// yet, the same code is also reported under the label.
int CBmdControlUnit::MenuCall(uint32_t menu, const char* label) {
    // One read of the atomic pointer serves both the null test and the call.
    IDvdControl* control = dvdControl_;
    if (!dvdBuilder_)
        return E_UNEXPECTED;
    const HRESULT hr = control ? control->MenuCall(menu) : E_UNEXPECTED;
    if (FAILED(hr))
        ReportError(label, hr);
    return hr;
}

void CBmdControlUnit::ShowRootMenu() {
    MenuCall(dvd::kMenuRoot, "MenuCall(DVD_MENU_Root) ");
}
void CBmdControlUnit::ShowTitleMenu() {
    MenuCall(dvd::kMenuTitle, "MenuCall(DVD_MENU_Title) ");
}
void CBmdControlUnit::ShowSubpictureMenu() {
    MenuCall(dvd::kMenuSubpicture, "MenuCall(DVD_MENU_Subpicture) ");
}
void CBmdControlUnit::ShowAudioMenu() {
    MenuCall(dvd::kMenuAudio, "MenuCall(DVD_MENU_Audio) ");
}
void CBmdControlUnit::ShowAngleMenu() {
    MenuCall(dvd::kMenuAngle, "MenuCall(DVD_MENU_Angle) ");
}
void CBmdControlUnit::ShowChapterMenu() {
    MenuCall(dvd::kMenuChapter, "MenuCall(DVD_MENU_Chapter) ");
}

void CBmdControlUnit::ResumePlayback() {
    IDvdControl* control = dvdControl_;
    if (!dvdBuilder_ || !control)
        return;
    // StillOff is tried only when Resume fails, so one command can report two errors.
    HRESULT hr = control->Resume();
    if (SUCCEEDED(hr))
        return;
    ReportError("Resume ", hr);
    // Resume also releases a still that waits for the user.
    hr = control->StillOff();
    if (FAILED(hr))
        ReportError("StillOff ", hr);
}

// ---- Closed captions

ILine21Decoder* CBmdControlUnit::Line21Decoder() {
    void* decoder = nullptr;
    if (!dvdBuilder_) {
        // A file's graph has the decoder by name when its video carries captions.
        if (!graph_)
            return nullptr;
        // The cast gives null both for a missing filter and for one of another type. The result is
        // a borrowed pointer: the graph must keep the filter alive while it is used.
        return dynamic_cast<ILine21Decoder*>(
            graph_->FindFilterByName(QStringLiteral("Line21 Decoder")).get());
    }
    if (FAILED(dvdBuilder_->GetDvdInterface(DvdInterfaceId::kLine21Decoder, &decoder)))
        return nullptr;
    return static_cast<ILine21Decoder*>(decoder);
}

// With no decoder the result is S_FALSE, which passes SUCCEEDED; compare with S_OK to learn
// whether the decoder took the state.
HRESULT CBmdControlUnit::SetClosedCaptions(bool on) {
    ILine21Decoder* decoder = Line21Decoder();
    return decoder ? decoder->SetServiceState(on) : S_FALSE;
}

HRESULT CBmdControlUnit::ApplyClosedCaptionSetting() {
    return SetClosedCaptions(
        ReadSettingInt(settings::kCCEnable.name, settings::kCCEnable.defaultInt) != 0);
}

// The outputs are written only after every query has succeeded, so on S_FALSE or a failure the
// caller's variables keep their values. Each pointer may be null.
HRESULT CBmdControlUnit::GetClosedCaptionState(bool* on, uint32_t* backgroundColor,
                                               bool* transparent) {
    ILine21Decoder* decoder = Line21Decoder();
    if (!decoder)
        return S_FALSE;
    int32_t mode = 0;
    bool state = false;
    uint32_t color = 0;
    HRESULT hr = decoder->GetDrawBackgroundMode(&mode);
    if (SUCCEEDED(hr))
        hr = decoder->GetServiceState(&state);
    // The colour is queried only when wanted, so a failure there can't spoil a call that asks just
    // for the state.
    if (SUCCEEDED(hr) && backgroundColor)
        hr = decoder->GetBackgroundColor(&color);
    if (FAILED(hr))
        return hr;
    if (on)
        *on = state;
    if (transparent)
        *transparent = mode == 1;
    if (backgroundColor)
        *backgroundColor = color;
    return hr;
}
