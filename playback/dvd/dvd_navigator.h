#pragma once
// The DVD navigator: a thread that owns the DVD virtual machine (libdvdnav, run in the
// disc reader process through IDvdMachine), reads the disc block by block and
// feeds the decode pipeline, handles every event of the DVD virtual machine (stills,
// waits, channel hops, highlights, colour tables, cell and title set changes, stop),
// carries out the IDvdControl commands and answers IDvdInfo. What libdvdnav lacks
// (choosing the decoded streams, parental levels, registers, backward scan) is done
// here, with the disc's own tables (CDiscTables).

#include <dvdnav/dvdnav.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "playback/dvd/dvd_control.h"
#include "playback/dvd/dvd_decode_pipeline.h"
#include "playback/dvd/dvd_disc_tables.h"
#include "playback/dvd/dvd_event_sink.h"
#include "playback/dvd/dvd_info.h"
#include "playback/dvd/dvd_machine.h"
#include "playback/dvd/dvd_mouse_map.h"
#include "playback/dvd/dvd_volume_path.h"

namespace dvd {

class CDvdNavigator final : public IDvdControl, public IDvdInfo {
public:
    using Result = dvdresult::Result;

    // Without a machine, Open starts a disc reader process for the volume.
    CDvdNavigator(std::unique_ptr<CDiscTables> tables, VolumeLocation volume,
                  CDvdDecodePipeline* pipeline, std::unique_ptr<IDvdMachine> machine = nullptr);
    ~CDvdNavigator() override;

    // Opens the virtual machine; false with a reason when it refuses the volume or its
    // disc reader cannot be started.
    bool Open(std::string* error);
    void SetEventSink(IDvdEventSink* sink);

    // The navigator follows the state of its pipeline: it reads while the pipeline is
    // paused or playing; when the pipeline stops the virtual machine returns to the
    // stop domain and the next start begins with first play.
    // A graph whose stop keeps the pipeline paused says so here instead.
    void GraphStopping();
    void GraphStarting();

    // The video window's client size, for mapping mouse points.
    void SetVideoWindowSize(int width, int height, bool keepAspect);

    // IDvdControl
    Result TitlePlay(std::uint32_t title) override;
    Result ChapterPlay(std::uint32_t title, std::uint32_t chapter) override;
    Result ChapterPlayAutoStop(std::uint32_t title, std::uint32_t chapter,
                               std::uint32_t chaptersToPlay) override;
    Result TimePlay(std::uint32_t title, TimeCode time) override;
    Result StopForResume() override;
    Result GoUp() override;
    Result TimeSearch(TimeCode time) override;
    Result ChapterSearch(std::uint32_t chapter) override;
    Result PrevPGSearch() override;
    Result TopPGSearch() override;
    Result NextPGSearch() override;
    Result ForwardScan(double speed) override;
    Result BackwardScan(double speed) override;
    Result MenuCall(std::uint32_t menu) override;
    Result Resume() override;
    Result UpperButtonSelect() override;
    Result LowerButtonSelect() override;
    Result LeftButtonSelect() override;
    Result RightButtonSelect() override;
    Result ButtonActivate() override;
    Result ButtonSelectAndActivate(std::uint32_t button) override;
    Result StillOff() override;
    Result PauseOn() override;
    Result PauseOff() override;
    Result MenuLanguageSelect(std::uint32_t languageId) override;
    Result AudioStreamChange(std::uint32_t stream) override;
    Result SubpictureStreamChange(std::uint32_t stream, bool display) override;
    Result AngleChange(std::uint32_t angle) override;
    Result ParentalLevelSelect(std::uint32_t level) override;
    Result ParentalCountrySelect(std::uint16_t country) override;
    Result KaraokeAudioPresentationModeChange(std::uint32_t mode) override;
    Result VideoModePreferrence(std::uint32_t mode) override;
    Result SetRoot(const std::string& path) override;
    Result MouseActivate(DvdPoint point) override;
    Result MouseSelect(DvdPoint point) override;

    // IDvdInfo
    Result GetCurrentDomain(std::uint32_t* domain) override;
    Result GetCurrentLocation(PlaybackLocation* location) override;
    Result GetTotalTitleTime(TimeCode* time) override;
    Result GetCurrentButton(std::uint32_t* available, std::uint32_t* current) override;
    Result GetCurrentAngle(std::uint32_t* available, std::uint32_t* current) override;
    Result GetCurrentAudio(std::uint32_t* available, std::uint32_t* current) override;
    Result GetCurrentSubpicture(std::uint32_t* available, std::uint32_t* current,
                                bool* disabled) override;
    Result GetCurrentUOPS(std::uint32_t* uops) override;
    Result GetAllSPRMs(SystemRegisters* registers, std::uint32_t* known) override;
    Result GetAllGPRMs(GeneralRegisters* registers) override;
    Result GetAudioLanguage(std::uint32_t stream, std::uint32_t* languageId) override;
    Result GetSubpictureLanguage(std::uint32_t stream, std::uint32_t* languageId) override;
    Result GetCurrentVideoAttributes(VideoAttributes* attributes) override;
    Result GetCurrentAudioAttributes(AudioAttributes* attributes) override;
    Result GetCurrentSubpictureAttributes(SubpictureAttributes* attributes) override;
    Result GetCurrentVolumeInfo(std::uint32_t* volumes, std::uint32_t* current, std::uint32_t* side,
                                std::uint32_t* titles) override;
    Result GetPlayerParentalLevel(std::uint32_t* level, std::uint32_t* country) override;
    Result GetNumberOfChapters(std::uint32_t title, std::uint32_t* chapters) override;
    Result GetTitleParentalLevels(std::uint32_t title, std::uint32_t* levels) override;
    Result GetRoot(std::string* root) override;

private:
    struct PendingEvent {
        std::int32_t code;
        std::intptr_t p1;
        std::intptr_t p2;
    };
    using Lock = std::unique_lock<std::mutex>;

    void Loop();
    void FollowPipelineState();
    void DispatchEvents(Lock& lock);
    void Post(std::int32_t code, std::intptr_t p1 = 0, std::intptr_t p2 = 0);
    void ReadOne(Lock& lock);
    void WaitForStill(Lock& lock);
    void KeepStillPrerolled();
    void DrainPipeline(Lock& lock, std::chrono::milliseconds limit);
    bool ChainChanged(int cell);
    void PlayOutBeforeJump(Lock& lock);
    void FlushPipeline();
    void ReleaseStill();
    void ScanStep(Lock& lock);
    void LeaveStill();
    void FailPlayback(std::uint32_t error);
    void EnterStopDomain(bool vmStopped);

    void OnNavPacket();
    void OnCellChange(const dvdnav_cell_change_event_t& cell);
    void OnAudioStreamChange(const dvdnav_audio_stream_change_event_t& change);
    void OnSubpictureStreamChange(const dvdnav_spu_stream_change_event_t& change);
    void RefreshPosition();
    void RefreshButtons();
    void RefreshUops();
    void ShowHighlight(bool force);
    // A button's area in the overlay's terms, in its highlight (0) or select (1) colours.
    std::optional<HighlightArea> HighlightOf(int button, int mode);
    // An activated button shows its select colours until the jump's pictures come; the
    // jump waits a moment for them to reach the screen.
    void ShowActivated(int button);
    void HoldActivatedHighlight(Lock& lock);
    void RedrawBeforeStill();
    void EndRedrawStill();
    void SyncStreamsWithMachine();
    void DeclareStreams();
    void ApplyAudio();
    void ApplySubpicture();
    void ReportTime();

    // Helpers for the commands (mutex held).
    Result Jump(dvdnav_status_t status, Result failure);
    Result RequireTitleDomain() const;
    bool MachineLeftTitle() const;
    Result CheckUop(std::uint32_t uop) const;
    Result ButtonCommand(IDvdMachine::Direction direction);
    Result StartScan(double rate, int direction);
    const StreamAttributes* CurrentAttributes() const;
    const ProgramChainEntry* CurrentPgc() const;
    int AudioCount() const;
    int SubpictureCount() const;
    int PhysicalAudio(int logical) const;
    int PhysicalSubpicture(int logical) const;
    bool IsWide() const;
    std::optional<PicturePoint> MapPoint(DvdPoint point) const;
    int ShownChapter() const;

    std::unique_ptr<CDiscTables> tables_;
    VolumeLocation volume_;
    CDvdDecodePipeline* pipeline_;
    std::unique_ptr<IDvdMachine> machine_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
    IDvdEventSink* sink_ = nullptr;
    std::vector<PendingEvent> events_;
    bool quit_ = false;
    bool running_ = false;  // the pipeline is paused or playing
    bool paused_ = false;   // PauseOn
    bool failed_ = false;   // an error stopped playback
    bool stoppedAtEnd_ = false;
    bool userJump_ = false;
    bool playingOut_ = false;       // what was read plays out before the machine goes on
    bool redrawStill_ = false;      // a still given for a redraw while it plays out
    bool dataSinceFlush_ = false;   // blocks went into the pipeline since its last flush
    bool graphStopped_ = false;     // the graph was stopped (its pipeline may stay paused)
    bool streamsDeclared_ = false;  // the next channel hop follows a command  // the disc's program
                                    // ended; waits for the graph to stop

    std::uint32_t domain_ = kDomainStop;
    int title_ = 0;
    int chapter_ = 0;
    int vts_ = 0;
    int pgcn_ = 0;
    int cellN_ = 0;
    std::int64_t pgcTicks_ = 0;
    TimeCode lastTime_ = 0xFFFFFFFF;
    std::uint32_t rateCode_ = kFrameRate30;

    pci_t pci_{};
    bool havePci_ = false;
    int buttons_ = 0;
    int button_ = 0;
    int shownButton_ = -1;
    std::optional<std::chrono::steady_clock::time_point> activatedUntil_;
    std::optional<std::chrono::steady_clock::time_point> startAnnounced_;
    std::uint32_t uops_ = 0;
    bool uopsReported_ = false;

    int vmAudio_ = 0;  // logical audio stream the virtual machine chose
    int vmAudioPhysical_ = 0;
    int userAudio_ = -1;  // logical stream the user chose in this title
    int vmSubpicture_ = 0;
    int vmSubpicturePhysical_ = 0;
    bool vmSubpictureShown_ = false;
    int userSubpicture_ = -1;
    bool userSubpictureShown_ = false;
    int angles_ = 1;
    int angle_ = 1;

    bool stillActive_ = false;  // waiting in a still
    bool stillShown_ = false;   // the still's picture is on screen
    // When the still's picture was last given again for a graph's state change.
    std::chrono::steady_clock::time_point lastStillRefresh_;
    std::chrono::steady_clock::time_point lastStrandedCheck_;
    int stillSeconds_ = 0;
    std::chrono::steady_clock::time_point stillDeadline_;

    double scanRate_ = 0.0;  // 0: normal playback
    int scanDirection_ = 1;

    std::uint32_t parentalLevel_ = kNoParentalLimit;
    std::uint16_t country_ = 0x5553;
    std::uint32_t menuLanguage_ = 1033;
    std::uint32_t videoMode_ = 0;

    int autoStopTitle_ = 0;
    int autoStopLastChapter_ = 0;
    bool autoStopReached_ = false;
    std::optional<std::int64_t> pendingTimeTicks_;
    int pendingTimeTitle_ = 0;

    PictureGeometry geometry_;

    // Where the pictures on screen come from: marks put into the data with each nav
    // pack come back when their pictures are shown. Guarded by shownMutex_ alone,
    // which is never held while calling the pipeline.
    void OnMarkShown(int title, int chapter, std::uint32_t timeCode);
    // Lets a mark that arrives while the navigator goes away find it gone.
    struct MarkGuard {
        std::mutex mutex;
        CDvdNavigator* navigator = nullptr;
    };
    std::shared_ptr<MarkGuard> markGuard_ = std::make_shared<MarkGuard>();
    mutable std::mutex shownMutex_;
    int shownTitle_ = 0;
    int shownChapter_ = 0;
    TimeCode shownTime_ = 0xFFFFFFFF;
    std::uint64_t marksShown_ = 0;  // marks that came back from the overlay
    std::vector<PendingEvent> shownEvents_;
};

}  // namespace dvd
