// The control unit's lifecycle, opening and closing of media, status texts and queries.

#include "playback/control_unit/control_unit.h"

#include "playback/captions/line21_decoder_filter.h"

#include <chrono>
#include <cmath>
#include <utility>

#include "app/platform/optical_drives.h"
#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "app/version.h"
#include "playback/control_unit/ui_thread_calls.h"
#include "playback/graph/filter_graph.h"
#include "playback/graph/filter_registry.h"
#include "playback/graph/video_deinterlace.h"
#include "playback/vcd/vcd_interfaces.h"
#include "res/string_table.h"

namespace {

constexpr int kStatusTextCapacity = 2048;
constexpr int kErrorTextCapacity = 260;

// The text after the last "." of a path, lower-cased; the whole path when it has none.
QString ExtensionOf(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? path : path.mid(dot + 1)).toLower();
}

// The fraction is dropped before scaling, so 12.9 seconds gives 12000, not 12900.
int64_t WholeSecondsInMilliseconds(double seconds) {
    return int64_t(std::trunc(seconds)) * 1000;
}

}  // namespace

CBmdControlUnit::CBmdControlUnit() : systemDrives_(std::make_unique<CSystemOpticalDrives>()) {
    opticalDrives_ = systemDrives_.get();
    playList_.SetPlayListIndex(-1);
    captions::RegisterLine21DecoderFilter();
}

CBmdControlUnit::~CBmdControlUnit() {
    // Stops the graph and detaches its window while the event thread may still run; ReleaseGraph
    // then ends that thread and repeats both steps for a graph still held.
    if (graph_) {
        if (SUCCEEDED(graph_->MediaControl()->Stop()))
            playerState = PLAYER_STOPPED;
        if (CVideoWindow* window = graph_->VideoWindow()) {
            window->put_Visible(false);
            window->put_Owner(0);
        }
    }
    ReleaseGraph();
}

bool CBmdControlUnit::SetNotifyCallback(BmdNotifyCallback callback, void* context) {
    callback_ = callback;
    callbackContext_ = context;
    return callback != nullptr;
}

void CBmdControlUnit::SetOpticalDrives(const IOpticalDrives* drives) {
    // Null goes back to the system's drives, so the pointer is never left null.
    opticalDrives_ = drives ? drives : systemDrives_.get();
}

void CBmdControlUnit::Raise(uint32_t code, intptr_t param) {
    if (callback_)
        callback_(code, param, callbackContext_);
}

MessageAnswer CBmdControlUnit::ShowMessage(int stringId, MessageButtons buttons,
                                           const QString& placeholder) {
    QString text = LoadString(stringId);
    // Tests for null, not for empty: an empty but non-null placeholder still replaces "%s", while
    // the default argument leaves the text as it is.
    if (!placeholder.isNull())
        text.replace(QStringLiteral("%s"), placeholder);
    if (!messageBoxes_)
        return MessageAnswer::Ok;
    return messageBoxes_->ShowMessage({stringId, GetProductName(), text, buttons});
}

MessageAnswer CBmdControlUnit::ShowPlainMessage(const QString& caption, const QString& text) {
    if (!messageBoxes_)
        return MessageAnswer::Ok;
    return messageBoxes_->ShowMessage({0, caption, text, MessageButtons::Ok});
}

// ---- Opening

bool CBmdControlUnit::OpenPath(const QString& path) {
    // An open that waits keeps the windows drawn; nothing opens inside it.
    if (opening_)
        return false;
    ReleaseGraph();
    mediaName_ = path;

    bool isDvd = ExtensionOf(path) == LoadString(808);
    if (!isDvd && IsDvdVolumeRoot(path)) {
        // The volume's IFO file under the drive root, in this system's path form.
        QString root = path;
        if (!root.endsWith(QLatin1Char('/')))
            root += QLatin1Char('/');
        mediaName_ = root + LoadString(807).replace(QLatin1Char('\\'), QLatin1Char('/'));
        isDvd = true;
    }

    if (separateVideoWindow)
        separateVideoWindow->SetCaption(GetProductName() + QStringLiteral(" - ") + mediaName_);

    if (isDvd) {
        OpenDvd(mediaName_);
        return true;
    }

    bool built = false;
    if (useOwnFilters) {
        ReleaseGraph();
        built = BuildPlaybackGraph(path);
        if (!built) {
            ReleaseGraph();
            if (ShowMessage(733, MessageButtons::OkCancel) == MessageAnswer::Cancel) {
                Raise(EV_FAILED, 0);
                return false;
            }
        }
    }

    if (!built) {
        if (!CreateFilterGraph() && !CreateFilterGraph()) {
            ShowMessage(732);
            return false;
        }
        HRESULT hr = E_FAIL;
        if (!StepWithGraphSetAside([&](CFilterGraph& graph) { hr = graph.RenderFile(path); }))
            return false;
        if (hr != S_OK) {
            EnableWindowOfViewMode(false);
            if (FAILED(hr)) {
                ShowMessage(729, MessageButtons::Ok, path);
                EnableWindowOfViewMode(true);
                // Nothing of a file that cannot be rendered is left running.
                ReleaseGraph();
                return false;
            }
            if (hr == VFW_S_PARTIAL_RENDER)
                ShowMessage(734);
            else if (hr == VFW_S_VIDEO_NOT_RENDERED)
                ShowMessage(730);
            else if (hr == VFW_S_AUDIO_NOT_RENDERED)
                ShowMessage(731);
            EnableWindowOfViewMode(true);
        }
    }

    // The first picture (the cue below) is shown deinterlaced or not as the setting says.
    SetGraphDeinterlace(*graph_, ReadSettingInt(settings::kDeinterlace.name,
                                                settings::kDeinterlace.defaultInt) != 0);
    CBasicVideo* video = graph_->BasicVideo();
    int32_t width = 0, height = 0;
    bool noPicture = false;
    if (video && !StepWithGraphSetAside([&](CFilterGraph& graph) {
            OAFilterState cued = State_Stopped;
            noPicture = FAILED(video->GetVideoSize(&width, &height)) ||
                        graph.MediaControl()->GetState(0, &cued) == VFW_S_STATE_INTERMEDIATE;
        }))
        return false;
    if (noPicture) {
        // A connected renderer whose first picture never came (the cue for its size gave
        // up, or the size is known but the picture is still not there): a damaged
        // stream that cannot be played, whatever the graph says.
        EnableWindowOfViewMode(false);
        ShowMessage(729, MessageButtons::Ok, path);
        EnableWindowOfViewMode(true);
        ReleaseGraph();
        return false;
    }
    if (!video) {
        usesOwnSplitter = IsOwnSplitterInGraph();
        viewMode = VIEW_NO_VIDEO;
        Raise(EV_NO_VIDEO, 0);
        return true;
    }
    if (CVideoWindow* window = graph_->VideoWindow()) {
        window->put_AutoShow(false);
        window->put_Visible(false);
    }
    usesOwnSplitter = IsOwnSplitterInGraph();
    openedVideoSize_[0] = width;
    openedVideoSize_[1] = height;
    Raise(EV_FILE_OPENED, reinterpret_cast<intptr_t>(openedVideoSize_));
    return true;
}

bool CBmdControlUnit::StepWithGraphSetAside(const std::function<void(CFilterGraph&)>& step) {
    // The event thread reads the graph: it stops while the graph is away.
    eventThread_.Stop();
    std::unique_ptr<CFilterGraph, GraphRelease> graph = std::move(graph_);
    opening_ = true;
    openAbandoned_ = false;
    graph->SetStateWaiter(
        [this](const std::function<bool()>& over, std::chrono::steady_clock::time_point until) {
            ui_thread::WaitKeepingWindowsDrawn([&] { return openAbandoned_ || over(); }, until);
            return !openAbandoned_;
        });
    step(*graph);
    graph->SetStateWaiter({});
    opening_ = false;
    if (std::exchange(openAbandoned_, false)) {
        graph_ = std::move(graph);
        ReleaseGraph();
        return false;
    }
    graph_ = std::move(graph);
    StartEventThread();
    return true;
}

bool CBmdControlUnit::CreateFilterGraph() {
    graph_ = CFilterGraph::Create();
    if (!graph_) {
        // The media framework may come up on a second try.
        graph_ = CFilterGraph::Create();
        if (!graph_)
            return false;
    }
    // Needs the new graph, since the thread waits on the handle of that graph's event interface.
    StartEventThread();
    return true;
}

void CBmdControlUnit::Close(bool hideVideo) {
    StopGraph();
    if (viewMode != VIEW_NO_VIDEO && hideVideo) {
        ShowVideo(false);
        Raise(EV_CLOSING, 0);
    }
    if (graph_ || opening_)
        ReleaseGraph();
    Raise(EV_CLOSED, 0);
}

void CBmdControlUnit::ReleaseGraph() {
    if (opening_) {
        // The open that waits takes its graph down when the wait is over.
        openAbandoned_ = true;
        return;
    }
    {
        std::lock_guard lock(statusMutex_);
        statusText_ = " ";
    }
    // The worker may be blocked in a notification it sends to this thread: Stop keeps
    // running those while it waits.
    eventThread_.Stop();

    ReleaseVideoCdInterfaces();
    ReleaseDvdInterfaces();

    if (graph_) {
        if (SUCCEEDED(graph_->MediaControl()->Stop()))
            playerState = PLAYER_STOPPED;
        if (CVideoWindow* window = graph_->VideoWindow()) {
            window->put_Visible(false);
            window->put_Owner(0);
        }
        graph_.reset();
    }
}

void CBmdControlUnit::StartEventThread() {
    if (!graph_)
        return;
    CMediaEvent* events = graph_->MediaEvent();
    int handle = -1;
    // Without an event handle the graph stays in place and simply has no event thread.
    if (!events || FAILED(events->GetEventHandle(&handle)))
        return;
    // The lambda holds a bare this, so the thread must end before the object does; the destructor
    // sees to it through ReleaseGraph.
    eventThread_.Start(handle, [this] { HandleGraphEvent(); });
}

bool CBmdControlUnit::IsOwnSplitterInGraph() {
    if (!graph_)
        return false;
    for (const auto& filter : graph_->EnumFilters())
        if (filter->Name() == QLatin1String(kSplitterFilterName))
            return true;
    return false;
}

// ---- Status texts

void CBmdControlUnit::ReportStatusText(const QString& text) {
    // Both threads report texts; the stored text is what EV_STATUS_TEXT points to until
    // the next one, and the notification copies it before it is queued.
    std::lock_guard lock(statusMutex_);
    // The limit applies after conversion, so it counts bytes: at most 2047, leaving room for the
    // NUL.
    statusText_ = text.toLocal8Bit().left(kStatusTextCapacity - 1);
    // Raised with the lock held, so the other thread cannot replace the text during the callback.
    // The mutex is recursive, so a callback on this thread may still call StatusText.
    Raise(EV_STATUS_TEXT, reinterpret_cast<intptr_t>(statusText_.constData()));
}

void CBmdControlUnit::ReportError(const char* label, HRESULT hr) {
    ReportStatusText(QString::fromLatin1(label) + QStringLiteral(": ") +
                     AMGetErrorText(hr).left(kErrorTextCapacity - 1));
}

QString CBmdControlUnit::StatusText() const {
    std::lock_guard lock(statusMutex_);
    return QString::fromLocal8Bit(statusText_);
}

// ---- Status queries

int64_t CBmdControlUnit::GetPosition() {
    if (IsDvdOpen())
        return DvdPosition();
    // No graph and a failed query both give 0, which a caller cannot tell from the start of the
    // medium.
    double seconds = 0;
    if (!graph_ || FAILED(graph_->MediaPosition()->get_CurrentPosition(&seconds)))
        return 0;
    return WholeSecondsInMilliseconds(seconds);
}

int64_t CBmdControlUnit::GetDuration() {
    if (IsDvdOpen())
        return DvdDuration();
    double seconds = 0;
    if (!graph_ || FAILED(graph_->MediaPosition()->get_Duration(&seconds)))
        return 0;
    return WholeSecondsInMilliseconds(seconds);
}

bool CBmdControlUnit::IsRunning() {
    if (!graph_)
        return false;
    OAFilterState state = State_Stopped;
    // Asks without waiting. Only S_OK counts, so a graph still changing state is reported as not
    // running even though its code is a success.
    return graph_->MediaControl()->GetState(0, &state) == S_OK && state == State_Running;
}

HRESULT CBmdControlUnit::SetVolume(int32_t volume) {
    CBasicAudio* audio = graph_ ? graph_->BasicAudio() : nullptr;
    // The 1 returned without an audio interface is S_FALSE, which FAILED() does not catch; compare
    // with S_OK to notice it.
    return audio ? audio->put_Volume(volume) : 1;
}
