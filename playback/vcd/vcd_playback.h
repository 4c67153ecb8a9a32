#pragma once
// The VideoCD control and info of an open disc: the playback control engine driving the
// source filter. A thread of its own runs the waits (wait times, selection timeouts) and
// finds the ends of items: when the renderers had an item's end, it waits until the
// graph's position reaches the item's last picture, then asks the engine what follows.
// It also pauses at an item's auto-pause points: the pipeline is held paused while the
// graph still reports running, for the play list's auto-pause time or, when that is
// endless, until the user plays on. Any run, pause or stop the graph is asked for ends
// such a pause (Play resumes at once; Pause and Stop leave the graph as asked); so does
// any change of item.
//
// Threads: the commands on the user-interface thread; the end reports on streaming
// threads (they only note the end and wake the thread).

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "playback/vcd/vcd_highlight_filter.h"
#include "playback/vcd/vcd_interfaces.h"
#include "playback/vcd/vcd_pbc.h"
#include "playback/vcd/vcd_source_filter.h"

namespace vcd {

class CVcdPlayback final : public IVideoCdControl, public IVideoCdInfo {
public:
    // `highlight` draws the outline of the area the pointer is on (null: none drawn).
    CVcdPlayback(std::shared_ptr<CVcdDisc> disc, CFilterGraph* graph,
                 std::shared_ptr<CVcdSourceFilter> source,
                 std::shared_ptr<CVcdHighlightFilter> highlight = nullptr);
    ~CVcdPlayback() override;

    // The first item, before the graph first runs.
    void Start();

    HRESULT PlayFromStart() override;
    HRESULT NextTrack() override;
    HRESULT PreviousTrack() override;
    HRESULT ReturnToList() override;
    HRESULT SelectNumber(int number) override;
    HRESULT SelectDefault() override;
    HRESULT SelectAt(int32_t x, int32_t y) override;
    HRESULT ActivateAt(int32_t x, int32_t y) override;
    HRESULT Scan(double rate) override;

    QString FormatName() const override;
    int TrackCount() const override;
    bool HasPlaybackControl() const override;
    int CurrentListId() const override;
    int CurrentTrack() const override;
    int HighlightedSelection() const override;
    bool IsWaiting() const override;
    bool IsAutoPaused() const override;

private:
    using Clock = std::chrono::steady_clock;
    // Carries out a step and whatever follows at once (waits of no time, items that
    // are not on the disc). Needs mutex_.
    void Apply(PbcStep step);
    HRESULT ApplyCommand(const std::optional<PbcStep>& step);
    int SelectionAtPoint(int32_t x, int32_t y);
    // Needs mutex_: the selection highlighted, its outline on the picture.
    void Highlight(int number);
    void Run();
    bool GraphRunning() const;
    double GraphPosition() const;
    void OnDrained(std::uint64_t generation, double endSeconds);
    void OnAutoPause(std::uint64_t generation, double seconds);
    void OnStateRequest();
    // Pauses the pipeline for an auto-pause, or lets it run again when it is over, unless
    // the graph was asked for a state since `requests`.
    void HoldPipeline(bool hold, std::uint64_t requests);
    // Needs mutex_: ends an auto-pause because the disc moves on.
    void EndHold();
    // Needs mutex_: starts an auto-pause when the picture of a point is on screen.
    bool CheckAutoPause(double position, bool running);

    std::shared_ptr<CVcdDisc> disc_;
    CFilterGraph* graph_;
    std::shared_ptr<CVcdSourceFilter> source_;
    std::shared_ptr<CVcdHighlightFilter> highlight_;

    mutable std::mutex mutex_;  // the engine and the step in hand
    CPbcEngine engine_;
    PlayItem item_;
    bool waiting_ = false;
    std::optional<Clock::duration> waitLeft_;  // none: wait for the user
    int highlighted_ = 0;
    int autoPauseSeconds_ = 0;         // the current item's, 0 none
    std::vector<double> pausePoints_;  // the current item's points, as read
    double lastPolled_ = 0.0;          // the position at the thread's last look
    std::uint64_t lastSeeks_ = 0;      // the source's seeks then
    bool holding_ = false;             // in an auto-pause
    std::optional<Clock::duration> holdLeft_;
    std::mutex stateMutex_;  // our own pipeline state changes against the graph's requests
    std::uint64_t stateRequests_ = 0;  // under mutex_

    std::mutex reportMutex_;  // what the streaming threads report, and the thread's wake-up
    std::condition_variable wake_;
    struct Drained {
        std::uint64_t generation = 0;
        double endSeconds = 0;
    };
    Drained drained_;
    bool haveDrained_ = false;
    std::vector<std::pair<std::uint64_t, double>> reportedPauses_;
    bool quit_ = false;
    std::thread thread_;
};

}  // namespace vcd
