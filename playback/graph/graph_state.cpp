// Running, pausing and stopping a graph; its position, length and rate.

#include "playback/graph/filter_graph_impl.h"

#include <chrono>

// Moves the pipeline between states and keeps position and rate while it cannot take a seek. The
// state the player asked for lives in `target` and may differ from the pipeline's own: a stopped
// graph that once started rests in PAUSED, still holding its picture. Position and rate set before
// the start are stored under position_mutex, and Cue sends them as one seek once PAUSED is
// reached. Running, pausing and asking a stopped graph for its length go through Cue when needed,
// and a failed pipeline is reset before it starts again.
GstState CFilterGraph::Impl::CurrentState(GstState* pending) const {
    GstState cur = GST_STATE_NULL, pend = GST_STATE_VOID_PENDING;
    gst_element_get_state(pipeline.get(), &cur, &pend, 0);
    if (pending)
        *pending = pend;
    return cur;
}

// A pipeline still on its way counts as started: READY with PAUSED pending gives true.
// VOID_PENDING is the lowest state value, so it never passes the comparison.
bool CFilterGraph::Impl::Started() const {
    GstState pending;
    const GstState cur = CurrentState(&pending);
    return cur >= GST_STATE_PAUSED || pending >= GST_STATE_PAUSED;
}

// Waits until the pipeline reached its state, failed, or the time ran out.
GstStateChangeReturn CFilterGraph::Impl::WaitForState(int timeout_ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    if (std::this_thread::get_id() == driving_thread && state_waiter) {
        const bool waited = state_waiter(
            [this] {
                return errored || gst_element_get_state(pipeline.get(), nullptr, nullptr, 0) !=
                                      GST_STATE_CHANGE_ASYNC;
            },
            until);
        // The waiter gave up, so the state is read once without waiting and may still be ASYNC.
        if (!waited) {
            const GstStateChangeReturn ret =
                gst_element_get_state(pipeline.get(), nullptr, nullptr, 0);
            return errored ? GST_STATE_CHANGE_FAILURE : ret;
        }
    }
    // Waits in slices of 50 ms so that an error flagged by the bus handler on another thread ends
    // the wait early. The deadline is tested after a slice, so even a timeout of 0 polls once.
    for (;;) {
        const GstStateChangeReturn ret =
            gst_element_get_state(pipeline.get(), nullptr, nullptr, 50 * GST_MSECOND);
        if (ret != GST_STATE_CHANGE_ASYNC || errored)
            return errored ? GST_STATE_CHANGE_FAILURE : ret;
        if (std::chrono::steady_clock::now() >= until)
            return GST_STATE_CHANGE_ASYNC;
    }
}

HRESULT CFilterGraph::Impl::SetState(GstState state) {
    const GstStateChangeReturn ret = gst_element_set_state(pipeline.get(), state);
    if (ret == GST_STATE_CHANGE_FAILURE)
        return E_FAIL;
    // GetState reports an intermediate state only while this is set.
    state_request_pending = (ret == GST_STATE_CHANGE_ASYNC);
    return S_OK;
}

// Going to NULL loses the stream position, so a caller that wants to keep it must read it first.
// The flags are cleared last, which also forgets errors posted on the way down. `target` and the
// pending position stay.
void CFilterGraph::Impl::ResetPipeline() {
    gst_element_set_state(pipeline.get(), GST_STATE_NULL);
    state_request_pending = false;
    cue_timed_out = false;
    errored = false;
    at_eos = false;
}

void CFilterGraph::Impl::NotifyFilters(OAFilterState state) {
    // Walks a copy of the list, so filters_mutex is free while a filter's handler runs.
    for (const auto& f : Snapshot()) f->OnStateChanging(state);
}

bool CFilterGraph::Impl::Seek(double seconds, double seek_rate) {
    std::lock_guard lock(seek_mutex);
    return SeekLocked(seconds, seek_rate);
}

bool CFilterGraph::Impl::SeekLocked(double seconds, double seek_rate) {
    // Left set, this would make get_CurrentPosition go on reporting the end of the medium.
    at_eos = false;
    ++seek_generation;
    // Seconds become nanoseconds: 1.5 gives 1500000000.
    const gint64 t = static_cast<gint64>(seconds * GST_SECOND);
    return gst_element_seek(pipeline.get(), seek_rate, GST_FORMAT_TIME,
                            static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                            GST_SEEK_TYPE_SET, t, GST_SEEK_TYPE_NONE, GST_CLOCK_TIME_NONE);
}

// Brings a pipeline that has not started to PAUSED with the pending position and rate
// applied. True when it is there (or already was).
// A pipeline that did not get there in time is not waited for again (a query that
// cues is asked often, for example once a second for the duration) until it either
// gets there or starts over.
bool CFilterGraph::Impl::Cue() {
    if (errored || cue_timed_out)
        return false;
    if (!Started()) {
        if (FAILED(SetState(GST_STATE_PAUSED)))
            return false;
    }
    GstStateChangeReturn ret = WaitForState(kCueTimeoutMs);
    if (ret == GST_STATE_CHANGE_ASYNC)
        cue_timed_out = true;
    if (ret == GST_STATE_CHANGE_FAILURE || ret == GST_STATE_CHANGE_ASYNC)
        return false;
    std::optional<double> position;
    double seek_rate;
    {
        std::lock_guard lock(position_mutex);
        position = std::exchange(pending_position, std::nullopt);
        seek_rate = rate;
        // A rate reaches the pipeline only inside a seek, so a rate alone needs a position too:
        // rate 2.0 with none pending becomes a seek to 0.0 at 2.0.
        if (rate_pending && !position)
            position = 0.0;
        rate_pending = false;
    }
    if (position) {
        // Sent with position_mutex released, because the bus handler takes it on the posting
        // thread when the duration changes.
        Seek(*position, seek_rate);
        ret = WaitForState(kCueTimeoutMs);
    }
    return ret != GST_STATE_CHANGE_FAILURE;
}

// Structural changes need a stopped graph; a stopped pipeline that holds a picture is
// taken down first and remembers where it stood.
HRESULT CFilterGraph::Impl::EnsureEditable() {
    if (target != State_Stopped)
        return VFW_E_NOT_STOPPED;
    if (CurrentState() > GST_STATE_READY || Started()) {
        double position = 0.0;
        // Has to come before the reset, as a pipeline in NULL can no longer tell its position.
        const bool have = get_CurrentPosition(&position) == S_OK;
        ResetPipeline();
        std::lock_guard lock(position_mutex);
        if (have && position > 0.0)
            pending_position = position;
        // A rebuilt pipeline starts at 1.0, so only another rate has to be sent again.
        rate_pending = rate != 1.0;
    }
    return S_OK;
}

HRESULT CFilterGraph::Impl::Run() {
    if (errored)
        ResetPipeline();
    NotifyFilters(State_Running);
    target = State_Running;
    // A seek needs a pipeline in PAUSED, so pending values are applied there before playing
    // starts.
    if (!Started() && HasPendingSeek())
        Cue();
    return SetState(GST_STATE_PLAYING);
}

HRESULT CFilterGraph::Impl::Pause() {
    if (errored)
        ResetPipeline();
    NotifyFilters(State_Paused);
    target = State_Paused;
    if (!Started() && HasPendingSeek()) {
        // Only an error fails the call; a cue that ran out of time still returns S_OK.
        if (!Cue() && errored)
            return E_FAIL;
        return S_OK;
    }
    return SetState(GST_STATE_PAUSED);
}

HRESULT CFilterGraph::Impl::Stop() {
    NotifyFilters(State_Stopped);
    target = State_Stopped;
    // The next message below 100 percent then counts as a new start of buffering.
    buffering = false;
    if (errored) {
        ResetPipeline();
        return S_OK;
    }
    // PAUSED rather than NULL keeps the picture and the position.
    if (Started())
        return SetState(GST_STATE_PAUSED);
    return S_OK;
}

HRESULT CFilterGraph::Impl::StopWhenReady() {
    HRESULT hr = Pause();
    if (FAILED(hr))
        return hr;
    const GstStateChangeReturn ret = WaitForState(kCommandWaitMs);
    NotifyFilters(State_Stopped);
    // Only the reported state changes here; the pipeline stays in PAUSED with its picture.
    target = State_Stopped;
    return ret == GST_STATE_CHANGE_ASYNC ? S_FALSE : S_OK;
}

HRESULT CFilterGraph::Impl::GetState(int32_t timeout_ms, OAFilterState* state) {
    if (!state)
        return E_POINTER;
    *state = target;
    if (errored)
        return S_OK;
    const GstClockTime timeout =
        timeout_ms < 0 ? GST_CLOCK_TIME_NONE : GstClockTime(timeout_ms) * GST_MSECOND;
    const GstStateChangeReturn ret =
        gst_element_get_state(pipeline.get(), nullptr, nullptr, timeout);
    if (ret == GST_STATE_CHANGE_FAILURE)
        return errored ? S_OK : E_FAIL;
    // A flushing seek also makes the pipeline ASYNC; without a state request of the graph's own
    // that is not reported as intermediate.
    if (ret == GST_STATE_CHANGE_ASYNC && state_request_pending)
        return VFW_S_STATE_INTERMEDIATE;
    return S_OK;
}

std::vector<CRegFilterInfo> CFilterGraph::Impl::GetRegFilterCollection() {
    std::vector<CRegFilterInfo> items;
    for (const QString& name : CFilterRegistry::Instance().Names()) items.emplace_back(self, name);
    return items;
}

bool CFilterGraph::Impl::HasPendingSeek() {
    std::lock_guard lock(position_mutex);
    return pending_position.has_value() || rate_pending;
}

HRESULT CFilterGraph::Impl::get_Duration(double* seconds) {
    if (!seconds)
        return E_POINTER;
    // The length is known only once the streams have been opened, so a graph that never started is
    // cued first.
    if (!Started() && target == State_Stopped && !errored)
        Cue();
    gint64 d = -1;
    if (gst_element_query_duration(pipeline.get(), GST_FORMAT_TIME, &d) && d >= 0) {
        std::lock_guard lock(position_mutex);
        known_duration = double(d) / GST_SECOND;
    }
    std::lock_guard lock(position_mutex);
    // When the query fails, the last known length still answers.
    if (!known_duration)
        return E_FAIL;
    *seconds = *known_duration;
    return S_OK;
}

HRESULT CFilterGraph::Impl::get_CurrentPosition(double* seconds) {
    if (!seconds)
        return E_POINTER;
    std::optional<double> duration;
    {
        std::lock_guard lock(position_mutex);
        // A position not yet sent wins over anything the pipeline would report.
        if (pending_position) {
            *seconds = *pending_position;
            return S_OK;
        }
        duration = known_duration;
        if ((at_eos || seek_at_end) && duration) {
            *seconds = *duration;
            return S_OK;
        }
    }
    gint64 p = -1;
    std::lock_guard lock(position_mutex);
    if (gst_element_query_position(pipeline.get(), GST_FORMAT_TIME, &p) && p >= 0) {
        double v = double(p) / GST_SECOND;
        // With a length of 60.0, a reported 60.04 is returned as 60.0.
        if (duration && v > *duration)
            v = *duration;
        last_position = v;
    }
    *seconds = last_position;
    return S_OK;
}

HRESULT CFilterGraph::Impl::put_CurrentPosition(double seconds) {
    if (seconds < 0.0)
        seconds = 0.0;
    double seek_rate;
    {
        std::lock_guard lock(position_mutex);
        // Stays false while the length is unknown. With a length of 60, asking for 75 sets it, and
        // the position then reads 60.
        seek_at_end = known_duration && seconds >= *known_duration;
        last_position = seconds;
        seek_rate = rate;
        if (!Started() || errored) {
            pending_position = seconds;
            return S_OK;
        }
        // This seek carries the newest position and the current rate, so nothing is left for Cue
        // to apply.
        pending_position.reset();
        rate_pending = false;
    }
    // A state change still in progress has to finish before the pipeline can seek.
    GstState pending;
    CurrentState(&pending);
    if (pending != GST_STATE_VOID_PENDING)
        WaitForState(kCommandWaitMs);
    return Seek(seconds, seek_rate) ? S_OK : E_FAIL;
}

HRESULT CFilterGraph::Impl::get_Rate(double* r) {
    if (!r)
        return E_POINTER;
    std::lock_guard lock(position_mutex);
    *r = rate;
    return S_OK;
}

HRESULT CFilterGraph::Impl::put_Rate(double r) {
    // Written as a negation so that NaN is refused along with zero and negative rates.
    if (!(r > 0.0))
        return E_INVALIDARG;
    {
        std::lock_guard lock(position_mutex);
        if (r == rate)
            return S_OK;
        rate = r;
        if (!Started() || errored) {
            rate_pending = true;
            return S_OK;
        }
    }
    double position = 0.0;
    // Takes position_mutex itself, so it must run outside the locked blocks. Seeking to the
    // current position changes the rate without moving playback elsewhere.
    get_CurrentPosition(&position);
    {
        std::lock_guard lock(position_mutex);
        seek_at_end = false;
    }
    return Seek(position, r) ? S_OK : E_FAIL;
}
