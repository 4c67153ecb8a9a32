#pragma once
// The inside of a filter graph: its pipeline, filters, state and positions. Shared by
// the files that implement the graph (filter_graph.cpp: the public operations;
// graph_state.cpp: running, stopping and positions; graph_bus.cpp: the pipeline's
// messages; graph_building.cpp: filters, connections and rendering).

#include "playback/graph/event_queue.h"
#include "playback/graph/filter_graph.h"
#include "playback/graph/filter_registry.h"
#include "playback/graph/gst_handles.h"

#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

struct CFilterGraph::Impl final : CMediaControl, CMediaPosition {
    using BusHandle = bmd::gst::BusHandle;
    using ElementHandle = bmd::gst::ElementHandle;

    // How long a cue waits for the first picture, and generic rendering for the streams.
    static constexpr int kCueTimeoutMs = 10000;
    static constexpr int kRenderTimeoutMs = 30000;
    // How long a transport command (a seek, a stop) waits on the user-interface thread for
    // a state change in progress; a damaged stream may never finish one.
    static constexpr int kCommandWaitMs = 1000;

    // Work handed to GStreamer's thread pool runs only while the graph exists.
    struct AsyncGuard {
        std::mutex mutex;
        Impl* impl = nullptr;
    };
    struct AsyncTask {
        std::shared_ptr<AsyncGuard> guard;
        void (*run)(Impl&);
    };
    std::shared_ptr<AsyncGuard> guard = std::make_shared<AsyncGuard>();
    void CallAsync(void (*run)(Impl&)) {
        gst_element_call_async(
            pipeline.get(),
            [](GstElement*, gpointer data) {
                auto* task = static_cast<AsyncTask*>(data);
                std::lock_guard lock(task->guard->mutex);
                if (task->guard->impl)
                    task->run(*task->guard->impl);
            },
            new AsyncTask{guard, run}, [](gpointer data) { delete static_cast<AsyncTask*>(data); });
    }

    CFilterGraph* self = nullptr;
    ElementHandle pipeline;
    // The thread that made the graph drives it; only that thread sets and uses the waiter.
    const std::thread::id driving_thread = std::this_thread::get_id();
    StateWaiter state_waiter;
    BusHandle bus;
    bmd::graph_internal::CEventQueue events;

    mutable std::mutex filters_mutex;
    std::vector<std::shared_ptr<CGraphFilter>> filters;
    int element_counter = 0;

    std::atomic<OAFilterState> target{State_Stopped};
    std::atomic<bool> errored{false};
    std::atomic<bool> at_eos{false};
    std::atomic<bool> state_request_pending{false};
    std::atomic<bool> buffering{false};
    std::atomic<bool> cue_timed_out{false};
    // Counts seeks, so that a repaint asked for before a seek does not undo it. Every
    // seek holds seek_mutex while it counts and is sent, and a repaint holds it from its
    // check of the count to its own seek, so no seek can come between the two.
    std::mutex seek_mutex;
    std::atomic<uint64_t> seek_generation{0};
    std::atomic<uint64_t> repaint_generation{0};

    mutable std::mutex error_mutex;
    QString last_error;
    HRESULT last_error_hr = S_OK;

    // Position and rate the user-interface thread set; applied when the pipeline runs.
    std::mutex position_mutex;
    std::optional<double> pending_position;
    double rate = 1.0;
    bool rate_pending = false;
    bool seek_at_end = false;
    double last_position = 0.0;
    std::optional<double> known_duration;

    std::vector<std::shared_ptr<CGraphFilter>> Snapshot() const {
        std::lock_guard lock(filters_mutex);
        return filters;
    }

    // ---- state and positions (graph_state.cpp) ----
    GstState CurrentState(GstState* pending = nullptr) const;
    bool Started() const;
    // Waits until the pipeline reached its state, failed, or the time ran out.
    GstStateChangeReturn WaitForState(int timeout_ms);
    HRESULT SetState(GstState state);
    void ResetPipeline();
    void NotifyFilters(OAFilterState state);
    bool Seek(double seconds, double seek_rate);
    // The same with seek_mutex held by the caller.
    bool SeekLocked(double seconds, double seek_rate);
    // Brings a pipeline that has not started to PAUSED with the pending position and rate
    // applied. True when it is there (or already was).
    // A pipeline that did not get there in time is not waited for again (a query that
    // cues is asked often, for example once a second for the duration) until it either
    // gets there or starts over.
    bool Cue();
    // Structural changes need a stopped graph; a stopped pipeline that holds a picture is
    // taken down first and remembers where it stood.
    HRESULT EnsureEditable();
    HRESULT Run() override;
    HRESULT Pause() override;
    HRESULT Stop() override;
    HRESULT StopWhenReady() override;
    HRESULT GetState(int32_t timeout_ms, OAFilterState* state) override;
    std::vector<CRegFilterInfo> GetRegFilterCollection() override;
    bool HasPendingSeek();
    HRESULT get_Duration(double* seconds) override;
    HRESULT get_CurrentPosition(double* seconds) override;
    HRESULT put_CurrentPosition(double seconds) override;
    HRESULT get_Rate(double* r) override;
    HRESULT put_Rate(double r) override;

    // ---- the pipeline's messages (graph_bus.cpp) ----
    // Every message is handled here, on the thread that posted it; none is queued. A
    // handler that drops a message owns it (the bus hands over its reference).
    static GstBusSyncReply OnBusSync(GstBus*, GstMessage* message, gpointer data);
    void HandleMessage(GstMessage* message);
    // A network source that runs dry pauses the pipeline until its buffer is full again,
    // while the graph keeps reporting the state the player asked for.
    void HandleBuffering(int percent);

    // ---- filters, connections, rendering (graph_building.cpp) ----
    QString UniqueName(const QString& wanted) const;
    // The filter list's lock is never held while the pipeline changes: adding or removing
    // an element can post messages at once, and the bus handler reads the list.
    HRESULT Add(const std::shared_ptr<CGraphFilter>& filter, const QString& name);
    HRESULT Remove(const std::shared_ptr<CGraphFilter>& filter);
    bool InGraph(const CGraphPin& pin) const;
    HRESULT Link(const CGraphPin& output, const CGraphPin& input);
    HRESULT Unlink(const CGraphPin& pin);
    // Puts a converter between two pins that carry the same kind of raw data.
    HRESULT LinkThroughConverter(const CGraphPin& output, const CGraphPin& input);
    HRESULT RenderPin(const CGraphPin& output, int depth);
    HRESULT RenderUri(const QString& file);
};
