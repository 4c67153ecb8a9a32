#pragma once
// CBmdControlUnit: the one object that owns playback. It builds the graph of the medium
// in hand (a media file through the hand-built graph or generic rendering; DVD-Video
// volumes and VideoCDs through their own branches), drives it, watches it from the graph
// event thread and reports everything to its owner through one notification callback.
//
// Threads: every operation runs on the user-interface thread, except HandleGraphEvent and
// ApplyPendingPreferences, which run on the graph event thread. The fields both threads
// touch are atomic; ReleaseGraph ends the event thread before any interface goes.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "playback/control_unit/graph_notify_thread.h"
#include "playback/control_unit/message_box.h"
#include "playback/control_unit/notify_callback.h"
#include "playback/control_unit/player_events.h"
#include "playback/control_unit/video_window_port.h"
#include "playback/control_unit/warning_prompt.h"
#include "playback/dvd_state/dvd_state_cache.h"
#include "playback/graph/result_codes.h"
#include "playback/play_list.h"

class CFilterGraph;
class CGraphFilter;
class CGraphPin;
class IOpticalDrives;
class IVideoCdBuilder;
class IVideoCdControl;
class IVideoCdInfo;
class IDvdGraphBuilder;
class IDiscEjector;
class ILine21Decoder;
namespace dvd {
struct RenderStatus;
}

// Deletes a graph the control unit owns; leaves one a graph builder owns.
struct CFilterGraphRelease {
    bool owned = true;
    CFilterGraphRelease() = default;
    CFilterGraphRelease(std::default_delete<CFilterGraph>) {}
    void operator()(CFilterGraph* graph) const;
};

class CBmdControlUnit {
public:
    CBmdControlUnit();
    ~CBmdControlUnit();
    CBmdControlUnit(const CBmdControlUnit&) = delete;
    CBmdControlUnit& operator=(const CBmdControlUnit&) = delete;

    // ---- Collaborators, set by the owner after construction
    bool SetNotifyCallback(BmdNotifyCallback callback, void* context);
    // Where message boxes go; without one, boxes are answered OK and nothing is shown.
    void SetMessageBoxes(IMessageBoxes* boxes) { messageBoxes_ = boxes; }
    // The optical drives (the system's unless a test gives others).
    void SetOpticalDrives(const IOpticalDrives* drives);
    // Where the overlay warning goes; without one it is answered OK.
    void SetWarningPrompt(IWarningPrompt* prompt) { warningPrompt_ = prompt; }
    // What opens a drive's tray (udisks2, else the device's eject call, unless a test
    // gives another).
    void SetDiscEjector(IDiscEjector* ejector);

    // ---- Lifecycle and opening
    bool OpenPath(const QString& path);
    bool CreateFilterGraph();
    void OpenVideoCd();
    // The same for a disc image (.cue) or a drive's mount point or device node.
    void OpenVideoCd(const QString& source);
    void OpenDvd(const QString& path);
    void Close(bool hideVideo);
    void ReleaseGraph();
    void StartEventThread();
    bool IsOwnSplitterInGraph();
    void ReportStatusText(const QString& text);
    void ReportError(const char* label, HRESULT hr);
    // The last status text (one blank when none).
    QString StatusText() const;

    // ---- Status queries
    int64_t GetPosition();  // milliseconds
    int64_t GetDuration();  // milliseconds, -1 when a DVD cannot tell
    uint32_t GetTimeCodeFrameRate();
    int32_t GetDvdDomain();
    int32_t GetDvdUops();
    bool IsRunning();
    bool IsFullScreen() const { return fullScreen_; }
    bool IsSeeking() const { return seeking_; }
    HRESULT SetVolume(int32_t volume);

    // ---- Play list
    void ClearPlayList() { playList_.ClearPlayList(); }
    int32_t AddToPlayList(const QString& name) { return playList_.AddToPlayList(name); }
    void SetPlayListIndex(int32_t index) { playList_.SetPlayListIndex(index); }
    int32_t GetPlayListIndex() const { return playList_.GetPlayListIndex(); }
    void ResetPlayListIndex() { playList_.ResetPlayListIndex(); }
    const QStringList& GetPlayList() const { return playList_.GetPlayList(); }
    QString GetCurrentPlayListItem() const { return playList_.GetCurrentPlayListItem(); }
    QString GetNextPlayListItem() { return playList_.GetNextPlayListItem(); }
    QString GetPreviousPlayListItem() { return playList_.GetPreviousPlayListItem(); }

    // ---- Transport and scan commands
    void Play();
    void Stop();
    void Pause();
    void StopGraph();
    void FastForward();
    void SlowForward();
    void Rewind();
    void SeekForward();
    void SeekBack();
    void Next();
    void Previous();
    void SeekTo(int64_t milliseconds);
    HRESULT PlayNextChapter();
    HRESULT PlayPreviousChapter();
    HRESULT NextProgramSearch();
    HRESULT PreviousProgramSearch();
    HRESULT GoUp();
    void ApplyScanRateChange();

    // ---- DVD navigation and stream selection (control_unit_dvd_commands.cpp)
    void ButtonUp();
    void ButtonDown();
    void ButtonLeft();
    void ButtonRight();
    void ButtonActivate();
    void ActivateButtonAt(int32_t x, int32_t y);
    void SelectButtonAt(int32_t x, int32_t y);
    void ShowRootMenu();
    void ShowTitleMenu();
    void ShowSubpictureMenu();
    void ShowAudioMenu();
    void ShowAngleMenu();
    void ShowChapterMenu();
    void ResumePlayback();
    // 1 while no closed-caption decoder is in the graph.
    HRESULT SetClosedCaptions(bool on);
    HRESULT ApplyClosedCaptionSetting();
    HRESULT GetClosedCaptionState(bool* on, uint32_t* backgroundColor, bool* transparent);
    // A handle of the DVD state cache the unit keeps current (shares its state).
    CDvdStateCache DvdStateCache() const { return dvdCache_; }
    // The open disc's navigator interfaces; null while no DVD is open.
    IDvdInfo* DvdInfo() const { return dvdInfo_.load(); }
    IDvdControl* DvdControl() const { return dvdControl_.load(); }

    // ---- Discs in the drives (control_unit_discs.cpp). Drive roots are mount points;
    // lists are multi-strings (each root ended by a NUL, one more NUL at the end).
    static int FormatRenderStatus(const dvd::RenderStatus& status, char* buffer, int size);
    bool IsDvdVolumeRoot(const QString& root) const;
    static bool HasVideoTsFolder(const QString& path);
    bool IsVideoCdRoot(const QString& root) const;
    // The size the whole list needs; what fits is written to the buffer.
    int ListDvdDrives(int size, char* buffer) const;
    int ListVideoCdDrives(int size, char* buffer) const;
    QString FindFirstDvdDrive() const;
    QString FindFirstVideoCdDrive() const;
    void EjectDisc();
    // Opens the tray of the drive holding `drive` (a mount point, a path on the disc
    // or the device node): 1 when it opened, 0 otherwise.
    int EjectDrive(const QString& drive);

    // ---- Graph events (graph event thread)
    void HandleGraphEvent();
    void ApplyPendingPreferences();

    // ---- Frame capture
    bool CaptureFrame(const QString& path);

    // ---- Video output binding
    void SetViewMode(int32_t mode, int32_t value);
    void SwitchVideoWindow(bool toMainWindow);
    intptr_t SendWindowCommand(int32_t command, intptr_t a, intptr_t b);
    void SendViewCommand(int32_t command);
    void ShowVideo(bool show);
    void GetVideoRect(VideoRect* rect);
    // The video window of the view mode takes the picture's present shape.
    void FollowPictureShape();
    // The renderer window's place in its owner's client area.
    void GetVideoWindowPosition(VideoPosition* position);
    void SetVideoWindowPosition(const VideoPosition& position);
    void SetBackgroundPalette(bool on);
    bool SetAspectRatioMode(bool letterbox);
    bool CanShrinkVideo();
    // The entry point of both video windows and of the General Playback page.
    intptr_t OnVideoWindowRequest(int32_t request, intptr_t a, intptr_t b);
    // The same as a plain function with the control unit as context.
    static intptr_t VideoWindowRequest(void* context, int32_t request, intptr_t a, intptr_t b);

    // ---- Hand-built media file graph
    bool BuildPlaybackGraph(const QString& path);
    int AddRegisteredFilter(const QString& name, std::shared_ptr<CGraphFilter>* filter);
    int FindPinByName(const std::shared_ptr<CGraphFilter>& filter, const QString& name,
                      CGraphPin* pin);
    HRESULT RemoveUnconnectedFilters();

    // ---- VideoCD playback control (control_unit_vcd.cpp). The number keys pick a
    // selection of the menu on screen, Return goes to the list's return list, and the
    // mouse points at selection areas (points in the video window, only while playing).
    // S_OK when the disc did something; a failure when nothing applies or no VideoCD is
    // open.
    HRESULT VideoCdSelectNumber(int32_t number);
    HRESULT VideoCdReturn();
    // The current selection list's default selection (on success Play, as a number does).
    HRESULT VideoCdSelectDefault();
    HRESULT VideoCdSelectAt(int32_t x, int32_t y);
    HRESULT VideoCdActivateAt(int32_t x, int32_t y);
    // What the open VideoCD tells about itself (null when none is open).
    IVideoCdInfo* VideoCdInfo() const { return vcdInfo_; }

    // The graph of the open medium (null when none), for the owner's diagnostics and tests.
    CFilterGraph* Graph() const { return graph_.get(); }
    const QString& MediaName() const { return mediaName_; }
    bool HasEventThread() const { return eventThread_.IsRunning(); }

    // ---- Fields the owner reads or writes directly
    std::atomic<int32_t> playerState{0};  // 6 running, 7 stopped, 8 paused
    std::atomic<bool> scanning{false};
    std::atomic<bool> usesOwnSplitter{false};
    std::atomic<bool> stillWithButtons{false};
    std::atomic<bool> audioLanguagePending{true};
    std::atomic<bool> subtitlePending{true};
    std::atomic<bool> menuLanguagePending{true};
    IVideoWindowPort* separateVideoWindow = nullptr;
    IVideoWindowPort* mainVideoWindow = nullptr;
    bool useOwnFilters = false;  // the owner copies bUseBmdFilters here before every open
    int32_t viewMode = VIEW_NOT_SET;

private:
    void StepDvdProgram(bool forward);
    // What kind of medium is open, read from the interfaces held.
    bool IsDvdOpen() const;
    bool IsVideoCdOpen() const;
    bool HasGraph() const { return graph_ != nullptr; }
    // Runs a slow step of a file's open (generic rendering, the first picture) with the
    // graph set aside: the windows keep drawing themselves while it waits, and whatever
    // reaches the unit meanwhile finds no graph. A release in the meantime abandons the
    // open: false then, and the graph is gone.
    bool StepWithGraphSetAside(const std::function<void(CFilterGraph&)>& step);

    void Raise(uint32_t code, intptr_t param = 0);
    MessageAnswer ShowMessage(int stringId, MessageButtons buttons = MessageButtons::Ok,
                              const QString& placeholder = {});
    MessageAnswer ShowPlainMessage(const QString& caption, const QString& text);
    IVideoWindowPort* WindowOfViewMode() const;
    // Whether the DVD picture on screen (or, before the first, the title's attributes)
    // is 16:9.
    bool IsShownDvdPictureWide();
    void EnableWindowOfViewMode(bool enable);
    double FastScanRate() const;

    // ---- DVD and VideoCD branch points (control_unit_dvd.cpp). The DVD navigator and
    // the VideoCD component plug in here; until they do, no DVD or VideoCD is ever open,
    // their builders cannot be created and every navigator call fails with E_NOTIMPL.
    struct DvdLocation {
        int32_t title = 0;
        int32_t chapter = -1;
        uint32_t timeCode = 0xFFFFFFFF;
    };
    bool BuildDvdGraph(const QString& path);       // the DVD branch of BuildPlaybackGraph
    bool StartDvdNavigation(const QString& path);  // OpenDvd from step 2 on
    void ReleaseDvdInterfaces();
    int64_t DvdPosition();
    int64_t DvdDuration();
    HRESULT DvdGetCurrentDomain(int32_t* domain);
    HRESULT DvdGetCurrentLocation(DvdLocation* location);
    HRESULT DvdGetTotalTitleTime(uint32_t* timeCode);
    HRESULT DvdGetCurrentUops(uint32_t* uops);
    HRESULT DvdGetPlayerParentalLevel(int32_t* level);
    HRESULT DvdGetTitleParentalLevels(int32_t title, int32_t* levels);
    HRESULT DvdGetButtonsAvailable(int32_t* available);
    HRESULT DvdGetVideoAttributesLowByte(uint8_t* attributes);
    HRESULT DvdForwardScan(double rate);
    HRESULT DvdBackwardScan(double rate);
    HRESULT DvdPauseOff();
    HRESULT DvdChapterPlay(int32_t title, int32_t chapter);
    HRESULT DvdNextPGSearch();
    HRESULT DvdPrevPGSearch();
    HRESULT DvdGoUp();
    HRESULT DvdTimeSearch(uint32_t timeCode);
    bool DvdSetMixerAspectRatio(bool letterbox);
    // The DVD state cache: attach and apply everything (Play from the stop domain),
    // refresh, and the three single preference steps (0 on success).
    void DvdCacheAttachAndApplyAll();
    void DvdCacheRefresh();
    int DvdApplyAudioPreference();
    int DvdApplySubtitlePreference();
    int DvdApplyMenuPreference();
    HRESULT VideoCdScan(double rate);
    HRESULT VideoCdNextTrack();
    HRESULT VideoCdPreviousTrack();
    void ReleaseVideoCdInterfaces();
    // The graph runs (state read at once): the mouse commands' condition.
    bool IsGraphRunningNow();
    // Event handlers of HandleGraphEvent, one per event family.
    void DispatchGraphEvent(int32_t code, intptr_t param1, intptr_t param2);
    bool HandleGraphStateEvent(int32_t code, intptr_t param1);
    bool HandleDvdPlaybackEvent(int32_t code, intptr_t param1, intptr_t param2);
    void HandleDvdDomainChange(int32_t domain);
    void HandleDvdTitleChange(intptr_t title);
    void HandleDvdError(intptr_t error);
    bool IsRunningOrStarting();
    VideoRect DvdDeclaredVideoRect();
    // The DVD branch of BuildPlaybackGraph, step by step (control_unit_dvd_open.cpp).
    void InsertPostDecoderTransform(const char* setting, const char* decoder,
                                    const char* navigatorPin);
    void RemoveOverlayMixer();
    bool AddFallbackRenderer();
    int MenuCall(uint32_t menu, const char* label);
    bool RunningDvdGraph();
    ILine21Decoder* Line21Decoder();
    // Runs a transport step on the user-interface thread; the event thread waits for it.
    void RunOnUiThread(void (CBmdControlUnit::*step)());

    int32_t shrinkCapability_ = -1;
    BmdNotifyCallback callback_ = nullptr;
    void* callbackContext_ = nullptr;
    QString mediaName_;
    std::atomic<int32_t> lastPolledUops_{-1};
    // The graph: owned for files; for a DVD the graph builder owns it.
    using GraphRelease = CFilterGraphRelease;
    std::unique_ptr<CFilterGraph, GraphRelease> graph_;
    // The open DVD: the graph builder and the navigator's interfaces (borrowed from it).
    std::shared_ptr<IDvdGraphBuilder> dvdBuilder_;
    std::atomic<IDvdControl*> dvdControl_{nullptr};
    std::atomic<IDvdInfo*> dvdInfo_{nullptr};
    CDvdStateCache dvdCache_;
    IWarningPrompt* warningPrompt_ = nullptr;
    IDiscEjector* discEjector_ = nullptr;
    std::shared_ptr<IDiscEjector> systemEjector_;
    std::atomic<int32_t> lastDvdDomain_{0};
    mutable std::recursive_mutex statusMutex_;
    QByteArray statusText_{" "};
    std::atomic<bool> fullScreen_{false};
    std::atomic<bool> seeking_{false};
    std::atomic<bool> scanForward_{true};

    CPlayList playList_;
    CGraphNotifyThread eventThread_;
    // While a file's open waits with its graph set aside; a release meanwhile abandons it.
    bool opening_ = false;
    bool openAbandoned_ = false;
    IMessageBoxes* messageBoxes_ = nullptr;
    const IOpticalDrives* opticalDrives_ = nullptr;
    std::unique_ptr<IOpticalDrives> systemDrives_;
    // The VideoCD component while a VideoCD is open; the builder goes before the graph.
    std::unique_ptr<IVideoCdBuilder> vcdBuilder_;
    IVideoCdControl* vcdControl_ = nullptr;
    IVideoCdInfo* vcdInfo_ = nullptr;
    // The last open's video size, pointed to by EV_FILE_OPENED and EV_VCD_OPENED.
    int32_t openedVideoSize_[2] = {0, 0};
};
