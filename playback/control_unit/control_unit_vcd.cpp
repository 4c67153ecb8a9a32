// The VideoCD branch of the control unit: opening a disc through the VideoCD component,
// releasing it, and the component's calls the transport and pointer commands make.

#include "playback/control_unit/control_unit.h"

#include "playback/graph/filter_graph.h"
#include "playback/vcd/vcd_interfaces.h"

// Opens a VideoCD by letting a builder render it into a filter graph, which the control unit then
// takes over, and by fetching the control and info interfaces from the same builder. The disc
// counts as open only while both the builder and the control are held. Track, scan and selection
// calls go through the control; the number, return and default selections start playback after
// success, while the pointer calls need a graph that is already running.
bool CBmdControlUnit::IsVideoCdOpen() const {
    return vcdBuilder_ && vcdControl_;
}

void CBmdControlUnit::OpenVideoCd() {
    OpenVideoCd(QString());
}

// Does nothing while opening_ is set. The drives are passed in a shared_ptr that owns nothing, so
// the builder can never delete them.
void CBmdControlUnit::OpenVideoCd(const QString& source) {
    if (opening_)
        return;
    ReleaseGraph();
    mediaName_ = source;
    // The builder asks the unit's drives, which outlive it.
    vcdBuilder_ = CreateVideoCdBuilder(
        std::shared_ptr<const IOpticalDrives>(std::shared_ptr<void>(), opticalDrives_));
    if (vcdBuilder_)
        vcdBuilder_->SetSource(source);
    std::unique_ptr<CFilterGraph> graph;
    // The tests run left to right, so each step needs the one before it; a success code with a
    // null graph still counts as failure.
    if (!vcdBuilder_ || FAILED(vcdBuilder_->RenderVideoCd(nullptr, 0, nullptr)) ||
        FAILED(vcdBuilder_->GetFiltergraph(&graph)) || !graph) {
        ReleaseGraph();
        ShowMessage(682);
        Raise(EV_FAILED, 0);
        return;
    }
    graph_ = std::move(graph);
    // Started only once graph_ holds the new graph.
    StartEventThread();

    // Both interfaces are kept or neither is; with the control cleared, IsVideoCdOpen returns
    // false.
    if (FAILED(vcdBuilder_->QueryControl(&vcdControl_)) ||
        FAILED(vcdBuilder_->QueryInfo(&vcdInfo_))) {
        vcdControl_ = nullptr;
        vcdInfo_ = nullptr;
        return;
    }
    if (!graph_) {
        ReleaseGraph();
        return;
    }
    if (!graph_->BasicVideo()) {
        viewMode = VIEW_NO_VIDEO;
        Raise(EV_NO_VIDEO, 0);
        return;
    }
    VideoRect rect;
    GetVideoRect(&rect);
    // Kept in a member because the event below carries only a pointer to the two numbers, width
    // first.
    openedVideoSize_[0] = rect.Width();
    openedVideoSize_[1] = rect.Height();
    Raise(EV_VCD_OPENED, reinterpret_cast<intptr_t>(openedVideoSize_));
}

void CBmdControlUnit::ReleaseVideoCdInterfaces() {
    // The interfaces are let go before the builder that supplied them.
    vcdControl_ = nullptr;
    vcdInfo_ = nullptr;
    vcdBuilder_.reset();
}

HRESULT CBmdControlUnit::VideoCdScan(double rate) {
    return vcdControl_ ? vcdControl_->Scan(rate) : E_NOINTERFACE;
}

HRESULT CBmdControlUnit::VideoCdNextTrack() {
    return vcdControl_ ? vcdControl_->NextTrack() : E_NOINTERFACE;
}

HRESULT CBmdControlUnit::VideoCdPreviousTrack() {
    return vcdControl_ ? vcdControl_->PreviousTrack() : E_NOINTERFACE;
}

HRESULT CBmdControlUnit::VideoCdSelectNumber(int32_t number) {
    if (!IsVideoCdOpen())
        return E_NOINTERFACE;
    const HRESULT hr = vcdControl_->SelectNumber(number);
    if (SUCCEEDED(hr))
        Play();
    return hr;
}

HRESULT CBmdControlUnit::VideoCdReturn() {
    if (!IsVideoCdOpen())
        return E_NOINTERFACE;
    const HRESULT hr = vcdControl_->ReturnToList();
    if (SUCCEEDED(hr))
        Play();
    return hr;
}

HRESULT CBmdControlUnit::VideoCdSelectDefault() {
    if (!IsVideoCdOpen())
        return E_NOINTERFACE;
    const HRESULT hr = vcdControl_->SelectDefault();
    if (SUCCEEDED(hr))
        Play();
    return hr;
}

// The zero timeout never blocks the caller. Only S_OK counts, so a graph still on its way to
// running is treated as not running.
bool CBmdControlUnit::IsGraphRunningNow() {
    OAFilterState state = State_Stopped;
    return graph_ && graph_->MediaControl()->GetState(0, &state) == S_OK && state == State_Running;
}

// S_FALSE is a success code: a pointer move over a stopped disc is ignored, not reported as an
// error.
HRESULT CBmdControlUnit::VideoCdSelectAt(int32_t x, int32_t y) {
    if (!IsVideoCdOpen() || !IsGraphRunningNow())
        return S_FALSE;
    return vcdControl_->SelectAt(x, y);
}

HRESULT CBmdControlUnit::VideoCdActivateAt(int32_t x, int32_t y) {
    if (!IsVideoCdOpen() || !IsGraphRunningNow())
        return S_FALSE;
    return vcdControl_->ActivateAt(x, y);
}
