#include "playback/graph/filter_graph.h"

#include "playback/graph/decode_render_filter.h"
#include "playback/graph/element_filter.h"
#include "playback/graph/error_mapping.h"
#include "playback/graph/event_queue.h"
#include "playback/graph/filter_registry.h"
#include "playback/graph/graph_internal.h"

#include <QFileInfo>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

using bmd::graph_internal::CEventQueue;
using bmd::gst::BusHandle;
using bmd::gst::CapsHandle;
using bmd::gst::ElementHandle;
using bmd::gst::PadHandle;

namespace {

constexpr int kCueTimeoutMs = 10000;
constexpr int kRenderTimeoutMs = 30000;

bool CapsAre(const GstCaps* caps, const char* media) {
    if (!caps || gst_caps_is_any(caps) || gst_caps_is_empty(caps))
        return false;
    for (guint i = 0; i < gst_caps_get_size(caps); ++i)
        if (!gst_structure_has_name(gst_caps_get_structure(caps, i), media))
            return false;
    return true;
}

bool HasConnectedInput(CGraphFilter& filter) {
    for (const CGraphPin& pin : filter.EnumPins())
        if (pin.Direction() == PinDirection::kInput && pin.IsConnected())
            return true;
    return false;
}

}  // namespace

struct CFilterGraph::Impl final : CMediaControl, CMediaPosition {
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
    BusHandle bus;
    CEventQueue events;

    mutable std::mutex filters_mutex;
    std::vector<std::shared_ptr<CGraphFilter>> filters;
    int element_counter = 0;

    std::atomic<OAFilterState> target{State_Stopped};
    std::atomic<bool> errored{false};
    std::atomic<bool> at_eos{false};
    std::atomic<bool> state_request_pending{false};
    std::atomic<bool> buffering{false};
    std::atomic<bool> cue_timed_out{false};
    // Counts seeks, so that a repaint asked for before a seek does not undo it.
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

    // ---- pipeline state helpers ----
    GstState CurrentState(GstState* pending = nullptr) const {
        GstState cur = GST_STATE_NULL, pend = GST_STATE_VOID_PENDING;
        gst_element_get_state(pipeline.get(), &cur, &pend, 0);
        if (pending)
            *pending = pend;
        return cur;
    }
    bool Started() const {
        GstState pending;
        const GstState cur = CurrentState(&pending);
        return cur >= GST_STATE_PAUSED || pending >= GST_STATE_PAUSED;
    }
    // Waits until the pipeline reached its state, failed, or the time ran out.
    GstStateChangeReturn WaitForState(int timeout_ms) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        for (;;) {
            const GstStateChangeReturn ret =
                gst_element_get_state(pipeline.get(), nullptr, nullptr, 50 * GST_MSECOND);
            if (ret != GST_STATE_CHANGE_ASYNC || errored)
                return errored ? GST_STATE_CHANGE_FAILURE : ret;
            if (std::chrono::steady_clock::now() >= until)
                return GST_STATE_CHANGE_ASYNC;
        }
    }
    HRESULT SetState(GstState state) {
        const GstStateChangeReturn ret = gst_element_set_state(pipeline.get(), state);
        if (ret == GST_STATE_CHANGE_FAILURE)
            return E_FAIL;
        state_request_pending = (ret == GST_STATE_CHANGE_ASYNC);
        return S_OK;
    }
    void ResetPipeline() {
        gst_element_set_state(pipeline.get(), GST_STATE_NULL);
        state_request_pending = false;
        cue_timed_out = false;
        errored = false;
        at_eos = false;
    }
    void NotifyFilters(OAFilterState state) {
        for (const auto& f : Snapshot()) f->OnStateChanging(state);
    }
    std::vector<std::shared_ptr<CGraphFilter>> Snapshot() const {
        std::lock_guard lock(filters_mutex);
        return filters;
    }

    bool Seek(double seconds, double seek_rate) {
        at_eos = false;
        ++seek_generation;
        const gint64 t = static_cast<gint64>(seconds * GST_SECOND);
        return gst_element_seek(
            pipeline.get(), seek_rate, GST_FORMAT_TIME,
            static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
            GST_SEEK_TYPE_SET, t, GST_SEEK_TYPE_NONE, GST_CLOCK_TIME_NONE);
    }

    // Brings a pipeline that has not started to PAUSED with the pending position and rate
    // applied. True when it is there (or already was).
    // A pipeline that did not get there in time is not waited for again (a query that
    // cues is asked often, for example once a second for the duration) until it either
    // gets there or starts over.
    bool Cue() {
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
            if (rate_pending && !position)
                position = 0.0;
            rate_pending = false;
        }
        if (position) {
            Seek(*position, seek_rate);
            ret = WaitForState(kCueTimeoutMs);
        }
        return ret != GST_STATE_CHANGE_FAILURE;
    }

    // Structural changes need a stopped graph; a stopped pipeline that holds a picture is
    // taken down first and remembers where it stood.
    HRESULT EnsureEditable() {
        if (target != State_Stopped)
            return VFW_E_NOT_STOPPED;
        if (CurrentState() > GST_STATE_READY || Started()) {
            double position = 0.0;
            const bool have = get_CurrentPosition(&position) == S_OK;
            ResetPipeline();
            std::lock_guard lock(position_mutex);
            if (have && position > 0.0)
                pending_position = position;
            rate_pending = rate != 1.0;
        }
        return S_OK;
    }

    // ---- CMediaControl ----
    HRESULT Run() override {
        if (errored)
            ResetPipeline();
        NotifyFilters(State_Running);
        target = State_Running;
        if (!Started() && HasPendingSeek())
            Cue();
        return SetState(GST_STATE_PLAYING);
    }
    HRESULT Pause() override {
        if (errored)
            ResetPipeline();
        NotifyFilters(State_Paused);
        target = State_Paused;
        if (!Started() && HasPendingSeek()) {
            if (!Cue() && errored)
                return E_FAIL;
            return S_OK;
        }
        return SetState(GST_STATE_PAUSED);
    }
    HRESULT Stop() override {
        NotifyFilters(State_Stopped);
        target = State_Stopped;
        buffering = false;
        if (errored) {
            ResetPipeline();
            return S_OK;
        }
        if (Started())
            return SetState(GST_STATE_PAUSED);
        return S_OK;
    }
    HRESULT StopWhenReady() override {
        HRESULT hr = Pause();
        if (FAILED(hr))
            return hr;
        const GstStateChangeReturn ret = WaitForState(kCueTimeoutMs);
        NotifyFilters(State_Stopped);
        target = State_Stopped;
        return ret == GST_STATE_CHANGE_ASYNC ? S_FALSE : S_OK;
    }
    HRESULT GetState(int32_t timeout_ms, OAFilterState* state) override {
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
        if (ret == GST_STATE_CHANGE_ASYNC && state_request_pending)
            return VFW_S_STATE_INTERMEDIATE;
        return S_OK;
    }
    std::vector<CRegFilterInfo> GetRegFilterCollection() override {
        std::vector<CRegFilterInfo> items;
        for (const QString& name : CFilterRegistry::Instance().Names())
            items.emplace_back(self, name);
        return items;
    }

    // ---- CMediaPosition ----
    bool HasPendingSeek() {
        std::lock_guard lock(position_mutex);
        return pending_position.has_value() || rate_pending;
    }
    HRESULT get_Duration(double* seconds) override {
        if (!seconds)
            return E_POINTER;
        if (!Started() && target == State_Stopped && !errored)
            Cue();
        gint64 d = -1;
        if (gst_element_query_duration(pipeline.get(), GST_FORMAT_TIME, &d) && d >= 0) {
            std::lock_guard lock(position_mutex);
            known_duration = double(d) / GST_SECOND;
        }
        std::lock_guard lock(position_mutex);
        if (!known_duration)
            return E_FAIL;
        *seconds = *known_duration;
        return S_OK;
    }
    HRESULT get_CurrentPosition(double* seconds) override {
        if (!seconds)
            return E_POINTER;
        std::optional<double> duration;
        {
            std::lock_guard lock(position_mutex);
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
            if (duration && v > *duration)
                v = *duration;
            last_position = v;
        }
        *seconds = last_position;
        return S_OK;
    }
    HRESULT put_CurrentPosition(double seconds) override {
        if (seconds < 0.0)
            seconds = 0.0;
        double seek_rate;
        {
            std::lock_guard lock(position_mutex);
            seek_at_end = known_duration && seconds >= *known_duration;
            last_position = seconds;
            seek_rate = rate;
            if (!Started() || errored) {
                pending_position = seconds;
                return S_OK;
            }
            pending_position.reset();
            rate_pending = false;
        }
        // A state change still in progress has to finish before the pipeline can seek.
        GstState pending;
        CurrentState(&pending);
        if (pending != GST_STATE_VOID_PENDING)
            WaitForState(kCueTimeoutMs);
        return Seek(seconds, seek_rate) ? S_OK : E_FAIL;
    }
    HRESULT get_Rate(double* r) override {
        if (!r)
            return E_POINTER;
        std::lock_guard lock(position_mutex);
        *r = rate;
        return S_OK;
    }
    HRESULT put_Rate(double r) override {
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
        get_CurrentPosition(&position);
        {
            std::lock_guard lock(position_mutex);
            seek_at_end = false;
        }
        return Seek(position, r) ? S_OK : E_FAIL;
    }

    // ---- bus ----
    // Every message is handled here, on the thread that posted it; none is queued. A
    // handler that drops a message owns it (the bus hands over its reference).
    static GstBusSyncReply OnBusSync(GstBus*, GstMessage* message, gpointer data) {
        static_cast<Impl*>(data)->HandleMessage(message);
        gst_message_unref(message);
        return GST_BUS_DROP;
    }

    void HandleMessage(GstMessage* message) {
        GstObject* src = GST_MESSAGE_SRC(message);
        if (src) {
            for (const auto& f : Snapshot()) {
                GstObject* element = GST_OBJECT_CAST(f->Element());
                if (src == element || gst_object_has_as_ancestor(src, element)) {
                    if (f->OnBusMessage(message))
                        return;
                    break;
                }
            }
        }
        switch (GST_MESSAGE_TYPE(message)) {
            case GST_MESSAGE_EOS:
                at_eos = true;
                events.PostEvent(EC_COMPLETE, S_OK, 0);
                break;
            case GST_MESSAGE_ERROR: {
                GError* error = nullptr;
                gchar* debug = nullptr;
                gst_message_parse_error(message, &error, &debug);
                const HRESULT hr = bmd::graph_internal::ResultOfError(error);
                // The first error tells the cause; those after it are its consequences.
                const bool first = !errored.exchange(true);
                if (first) {
                    {
                        std::lock_guard lock(error_mutex);
                        last_error = QString::fromUtf8(error ? error->message : "");
                        last_error_hr = hr;
                    }
                    events.PostEvent(EC_ERRORABORT, hr, 0);
                }
                g_clear_error(&error);
                g_free(debug);
                break;
            }
            case GST_MESSAGE_ASYNC_DONE:
                state_request_pending = false;
                cue_timed_out = false;
                break;
            case GST_MESSAGE_DURATION_CHANGED: {
                // Parsers refine the length while a file prerolls; it is asked for again
                // next time rather than announced.
                std::lock_guard lock(position_mutex);
                known_duration.reset();
                break;
            }
            case GST_MESSAGE_BUFFERING: {
                gint percent = 100;
                gst_message_parse_buffering(message, &percent);
                HandleBuffering(percent);
                break;
            }
            default:
                break;
        }
    }

    // A network source that runs dry pauses the pipeline until its buffer is full again,
    // while the graph keeps reporting the state the player asked for.
    void HandleBuffering(int percent) {
        const bool starting = percent < 100;
        if (starting == buffering.load())
            return;
        buffering = starting;
        events.PostEvent(EC_BUFFERING_DATA, starting ? 1 : 0, 0);
        if (target != State_Running)
            return;
        CallAsync([](Impl& impl) {
            if (impl.target == State_Running)
                gst_element_set_state(impl.pipeline.get(),
                                      impl.buffering ? GST_STATE_PAUSED : GST_STATE_PLAYING);
        });
    }

    // ---- filters ----
    QString UniqueName(const QString& wanted) const {
        auto taken = [&](const QString& n) {
            for (const auto& f : filters)
                if (f->Name() == n)
                    return true;
            return false;
        };
        if (!taken(wanted))
            return wanted;
        for (int i = 1;; ++i) {
            const QString n = wanted + QStringLiteral(" %1").arg(i, 4, 10, QLatin1Char('0'));
            if (!taken(n))
                return n;
        }
    }

    // The filter list's lock is never held while the pipeline changes: adding or removing
    // an element can post messages at once, and the bus handler reads the list.
    HRESULT Add(const std::shared_ptr<CGraphFilter>& filter, const QString& name) {
        if (!filter || !filter->Element())
            return E_POINTER;
        if (filter->graph_)
            return E_INVALIDARG;
        {
            std::lock_guard lock(filters_mutex);
            filter->name_ = UniqueName(name.isEmpty() ? filter->Name() : name);
            const std::string element_name = "filter" + std::to_string(++element_counter);
            if (!GST_OBJECT_PARENT(filter->Element()))
                gst_element_set_name(filter->Element(), element_name.c_str());
        }
        if (!gst_bin_add(GST_BIN(pipeline.get()), filter->Element()))
            return E_FAIL;
        {
            std::lock_guard lock(filters_mutex);
            filter->graph_ = self;
            filters.push_back(filter);
        }
        filter->OnGraphChanged(self);
        return S_OK;
    }

    HRESULT Remove(const std::shared_ptr<CGraphFilter>& filter) {
        if (!filter)
            return E_POINTER;
        if (filter->graph_ != self)
            return VFW_E_NOT_IN_GRAPH;
        for (const CGraphPin& pin : filter->EnumPins())
            if (pin.IsConnected())
                Unlink(pin);
        {
            std::lock_guard lock(filters_mutex);
            std::erase(filters, filter);
            filter->graph_ = nullptr;
        }
        gst_element_set_state(filter->Element(), GST_STATE_NULL);
        gst_bin_remove(GST_BIN(pipeline.get()), filter->Element());
        filter->OnGraphChanged(nullptr);
        return S_OK;
    }

    bool InGraph(const CGraphPin& pin) const {
        auto f = pin.Filter();
        return f && f->graph_ == self;
    }

    HRESULT Link(const CGraphPin& output, const CGraphPin& input) {
        if (!output || !input)
            return E_POINTER;
        if (output.Direction() != PinDirection::kOutput ||
            input.Direction() != PinDirection::kInput)
            return VFW_E_INVALID_DIRECTION;
        if (!InGraph(output) || !InGraph(input))
            return VFW_E_NOT_IN_GRAPH;
        if (output.IsConnected() || input.IsConnected())
            return VFW_E_ALREADY_CONNECTED;
        const GstPadLinkReturn ret =
            gst_pad_link_full(output.Pad(), input.Pad(), GST_PAD_LINK_CHECK_CAPS);
        if (ret != GST_PAD_LINK_OK)
            return ret == GST_PAD_LINK_NOFORMAT ? VFW_E_NO_ACCEPTABLE_TYPES : VFW_E_CANNOT_CONNECT;
        auto in_filter = input.Filter();
        auto out_filter = output.Filter();
        HRESULT hr = in_filter->OnPinConnected(input, output);
        if (FAILED(hr)) {
            gst_pad_unlink(output.Pad(), input.Pad());
            return hr;
        }
        hr = out_filter->OnPinConnected(output, input);
        if (FAILED(hr)) {
            gst_pad_unlink(output.Pad(), input.Pad());
            in_filter->OnPinDisconnected(input);
            return hr;
        }
        return S_OK;
    }

    HRESULT Unlink(const CGraphPin& pin) {
        CGraphPin peer = pin.ConnectedTo();
        if (!peer)
            return S_FALSE;
        const CGraphPin& out = pin.Direction() == PinDirection::kOutput ? pin : peer;
        const CGraphPin& in = pin.Direction() == PinDirection::kOutput ? peer : pin;
        gst_pad_unlink(out.Pad(), in.Pad());
        if (auto f = in.Filter())
            f->OnPinDisconnected(in);
        if (auto f = out.Filter())
            f->OnPinDisconnected(out);
        return S_OK;
    }

    // Puts a converter between two pins that carry the same kind of raw data.
    HRESULT LinkThroughConverter(const CGraphPin& output, const CGraphPin& input) {
        CapsHandle out_caps = output.QueryCaps();
        CapsHandle in_caps = input.QueryCaps();
        const char* factory = nullptr;
        const char* name = nullptr;
        if (CapsAre(out_caps.get(), "video/x-raw") && CapsAre(in_caps.get(), "video/x-raw")) {
            factory = "videoconvert";
            name = "Color Space Converter";
        } else if (CapsAre(out_caps.get(), "audio/x-raw") &&
                   CapsAre(in_caps.get(), "audio/x-raw")) {
            factory = "audioconvert";
            name = "Audio Converter";
        } else {
            return VFW_E_CANNOT_CONNECT;
        }
        ElementHandle element = bmd::gst::MakeElement(factory);
        if (!element)
            return VFW_E_CANNOT_CONNECT;
        auto converter = std::make_shared<CElementFilter>(QString::fromLatin1(name), element);
        HRESULT hr = Add(converter, {});
        if (FAILED(hr))
            return hr;
        hr = Link(output, converter->FindPin(QStringLiteral("sink")));
        if (SUCCEEDED(hr))
            hr = Link(converter->FindPin(QStringLiteral("src")), input);
        if (FAILED(hr)) {
            Remove(converter);
            return VFW_E_CANNOT_CONNECT;
        }
        return S_OK;
    }

    HRESULT RenderPin(const CGraphPin& output, int depth) {
        if (!output)
            return E_POINTER;
        if (output.Direction() != PinDirection::kOutput)
            return VFW_E_INVALID_DIRECTION;
        if (!InGraph(output))
            return VFW_E_NOT_IN_GRAPH;
        if (output.IsConnected())
            return VFW_E_ALREADY_CONNECTED;
        if (depth > 8)
            return VFW_E_CANNOT_RENDER;
        CapsHandle caps = output.QueryCaps();
        const bool known = caps && !gst_caps_is_any(caps.get()) && !gst_caps_is_empty(caps.get());
        // A free input of a filter already in the graph comes first.
        auto owner = output.Filter();
        for (const auto& filter : Snapshot()) {
            if (filter == owner)
                continue;
            for (const CGraphPin& input : filter->EnumPins()) {
                if (input.Direction() != PinDirection::kInput || input.IsConnected())
                    continue;
                CapsHandle in_caps = input.QueryCaps();
                if (!known && (!in_caps || gst_caps_is_any(in_caps.get())))
                    continue;
                if (FAILED(Link(output, input)))
                    continue;
                for (const CGraphPin& next : filter->EnumPins())
                    if (next.Direction() == PinDirection::kOutput && !next.IsConnected())
                        RenderPin(next, depth + 1);
                return S_OK;
            }
        }
        if (!known)
            return VFW_E_CANNOT_RENDER;
        std::shared_ptr<CGraphFilter> next;
        if (CapsAre(caps.get(), "video/x-raw"))
            next =
                CFilterRegistry::Instance().Create(QString::fromLatin1(kVideoRendererFilterName));
        else if (CapsAre(caps.get(), "audio/x-raw"))
            next =
                CFilterRegistry::Instance().Create(QString::fromLatin1(kAudioRendererFilterName));
        else
            next = bmd::graph_internal::MakeDecodeRenderFilter({});
        if (!next)
            return VFW_E_CANNOT_RENDER;
        HRESULT hr = Add(next, {});
        if (FAILED(hr))
            return hr;
        for (const CGraphPin& input : next->EnumPins()) {
            if (input.Direction() != PinDirection::kInput)
                continue;
            if (SUCCEEDED(Link(output, input)))
                return S_OK;
        }
        Remove(next);
        return VFW_E_CANNOT_RENDER;
    }

    HRESULT RenderUri(const QString& file) {
        QString uri;
        const bool is_url = file.contains(QLatin1String("://")) &&
                            !file.startsWith(QLatin1String("file:"), Qt::CaseInsensitive);
        if (file.contains(QLatin1String("://"))) {
            uri = file;
        } else {
            const QFileInfo info(file);
            if (!info.exists() || info.isDir())
                return E_FILE_NOT_FOUND;
            uri = QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded);
        }
        auto source = bmd::graph_internal::MakeDecodeRenderFilter(uri);
        if (!source)
            return VFW_E_CANNOT_LOAD_SOURCE_FILTER;
        HRESULT hr = Add(source, file);
        if (FAILED(hr))
            return hr;
        auto* decode = dynamic_cast<bmd::graph_internal::CDecodeRenderFilter*>(source.get());
        GstStateChangeReturn ret = GST_STATE_CHANGE_FAILURE;
        if (gst_element_set_state(pipeline.get(), GST_STATE_PAUSED) != GST_STATE_CHANGE_FAILURE ||
            errored)
            ret = WaitForState(kRenderTimeoutMs);
        if (ret == GST_STATE_CHANGE_NO_PREROLL && !errored) {
            // A live source sends nothing while paused: let it run until its streams are
            // known.
            gst_element_set_state(pipeline.get(), GST_STATE_PLAYING);
            decode->WaitForStreams(kRenderTimeoutMs);
            gst_element_set_state(pipeline.get(), GST_STATE_PAUSED);
        }
        state_request_pending = false;
        if (errored || ret == GST_STATE_CHANGE_FAILURE || ret == GST_STATE_CHANGE_ASYNC) {
            {
                std::lock_guard lock(error_mutex);
                hr = errored ? last_error_hr
                             : (ret == GST_STATE_CHANGE_ASYNC ? VFW_E_TIMEOUT : E_FAIL);
            }
            if (SUCCEEDED(hr))
                hr = E_FAIL;
            // An unspecific failure says more through what was found: streams that no
            // decoder takes, or not a single stream at all.
            const auto seen = decode->Streams();
            const int missing = seen.video_missing + seen.audio_missing + seen.other_missing;
            // Nothing at all from a network address is a source that could not be reached.
            if (hr == E_FAIL && seen.video_rendered + seen.audio_rendered == 0)
                hr = missing > 0 ? VFW_E_UNSUPPORTED_STREAM
                     : is_url    ? VFW_E_CANNOT_LOAD_SOURCE_FILTER
                                 : VFW_E_UNKNOWN_FILE_TYPE;
            ResetPipeline();
            for (const auto& f : Snapshot()) Remove(f);
            events.Clear();
            return hr;
        }
        const auto streams = decode->Streams();
        const bool video_ok = streams.video_rendered > 0;
        const bool audio_ok = streams.audio_rendered > 0;
        if (!video_ok && !audio_ok) {
            ResetPipeline();
            for (const auto& f : Snapshot()) Remove(f);
            events.Clear();
            return VFW_E_UNSUPPORTED_STREAM;
        }
        const bool video_missing = streams.video_missing > 0;
        const bool audio_missing = streams.audio_missing > 0;
        if (video_missing && !audio_missing && streams.other_missing == 0)
            return VFW_S_VIDEO_NOT_RENDERED;
        if (audio_missing && !video_missing && streams.other_missing == 0)
            return VFW_S_AUDIO_NOT_RENDERED;
        if (video_missing || audio_missing || streams.other_missing > 0)
            return VFW_S_PARTIAL_RENDER;
        return S_OK;
    }
};

// ---- CFilterGraph ----

CFilterGraph::CFilterGraph() : impl_(std::make_unique<Impl>()) {}

std::unique_ptr<CFilterGraph> CFilterGraph::Create() {
    bmd::gst::EnsureInitialized();
    std::unique_ptr<CFilterGraph> graph(new CFilterGraph);
    Impl& d = *graph->impl_;
    d.self = graph.get();
    d.guard->impl = &d;
    d.pipeline = ElementHandle::SinkFloating(gst_pipeline_new("graph"));
    if (!d.pipeline)
        return nullptr;
    int fd = -1;
    if (FAILED(d.events.GetEventHandle(&fd)))
        return nullptr;
    d.bus = BusHandle::Adopt(gst_element_get_bus(d.pipeline.get()));
    gst_bus_set_sync_handler(d.bus.get(), &Impl::OnBusSync, &d, nullptr);
    return graph;
}

CFilterGraph::~CFilterGraph() {
    if (!impl_ || !impl_->pipeline)
        return;
    {
        std::lock_guard lock(impl_->guard->mutex);
        impl_->guard->impl = nullptr;
    }
    gst_element_set_state(impl_->pipeline.get(), GST_STATE_NULL);
    std::vector<std::shared_ptr<CGraphFilter>> filters;
    {
        std::lock_guard lock(impl_->filters_mutex);
        filters.swap(impl_->filters);
    }
    for (const auto& f : filters) {
        f->graph_ = nullptr;
        gst_bin_remove(GST_BIN(impl_->pipeline.get()), f->Element());
        f->OnGraphChanged(nullptr);
    }
    if (impl_->bus)
        gst_bus_set_sync_handler(impl_->bus.get(), nullptr, nullptr, nullptr);
}

HRESULT CFilterGraph::AddFilter(const std::shared_ptr<CGraphFilter>& filter, const QString& name) {
    if (HRESULT hr = impl_->EnsureEditable(); FAILED(hr))
        return hr;
    return impl_->Add(filter, name);
}

HRESULT CFilterGraph::RemoveFilter(const std::shared_ptr<CGraphFilter>& filter) {
    if (HRESULT hr = impl_->EnsureEditable(); FAILED(hr))
        return hr;
    return impl_->Remove(filter);
}

std::vector<std::shared_ptr<CGraphFilter>> CFilterGraph::EnumFilters() const {
    return impl_->Snapshot();
}

std::shared_ptr<CGraphFilter> CFilterGraph::FindFilterByName(const QString& name) const {
    for (const auto& f : impl_->Snapshot())
        if (f->Name() == name)
            return f;
    return nullptr;
}

HRESULT CFilterGraph::AddRegisteredFilter(const QString& name,
                                          std::shared_ptr<CGraphFilter>* filter) {
    return CRegFilterInfo(this, name).Filter(filter);
}

HRESULT CFilterGraph::Connect(const CGraphPin& output, const CGraphPin& input) {
    if (HRESULT hr = impl_->EnsureEditable(); FAILED(hr))
        return hr;
    HRESULT hr = impl_->Link(output, input);
    if (hr == VFW_E_NO_ACCEPTABLE_TYPES)
        hr = impl_->LinkThroughConverter(output, input);
    return hr;
}

HRESULT CFilterGraph::ConnectDirect(const CGraphPin& output, const CGraphPin& input) {
    if (HRESULT hr = impl_->EnsureEditable(); FAILED(hr))
        return hr;
    return impl_->Link(output, input);
}

HRESULT CFilterGraph::Disconnect(const CGraphPin& pin) {
    if (!pin)
        return E_POINTER;
    if (!impl_->InGraph(pin))
        return VFW_E_NOT_IN_GRAPH;
    if (HRESULT hr = impl_->EnsureEditable(); FAILED(hr))
        return hr;
    return impl_->Unlink(pin);
}

HRESULT CFilterGraph::Render(const CGraphPin& output) {
    if (HRESULT hr = impl_->EnsureEditable(); FAILED(hr))
        return hr;
    return impl_->RenderPin(output, 0);
}

HRESULT CFilterGraph::RenderFile(const QString& file) {
    if (HRESULT hr = impl_->EnsureEditable(); FAILED(hr))
        return hr;
    return impl_->RenderUri(file);
}

CMediaControl* CFilterGraph::MediaControl() {
    return impl_.get();
}
CMediaPosition* CFilterGraph::MediaPosition() {
    return impl_.get();
}
CMediaEvent* CFilterGraph::MediaEvent() {
    return &impl_->events;
}

CBasicVideo* CFilterGraph::BasicVideo() {
    for (const auto& f : impl_->Snapshot())
        if (auto* v = dynamic_cast<CBasicVideo*>(f.get()); v && HasConnectedInput(*f))
            return v;
    return nullptr;
}

CBasicAudio* CFilterGraph::BasicAudio() {
    for (const auto& f : impl_->Snapshot())
        if (auto* a = dynamic_cast<CBasicAudio*>(f.get()); a && HasConnectedInput(*f))
            return a;
    return nullptr;
}

CVideoWindow* CFilterGraph::VideoWindow() {
    for (const auto& f : impl_->Snapshot())
        if (auto* w = dynamic_cast<CVideoWindow*>(f.get()); w && HasConnectedInput(*f))
            return w;
    return nullptr;
}

GstElement* CFilterGraph::Pipeline() const {
    return impl_->pipeline.get();
}

QString CFilterGraph::LastErrorText() const {
    std::lock_guard lock(impl_->error_mutex);
    return impl_->last_error;
}

// ---- what the graph's own filters use ----

namespace bmd::graph_internal {

std::shared_ptr<CGraphFilter> FilterOwning(CFilterGraph* graph, GstObject* object) {
    if (!graph || !object)
        return nullptr;
    for (const auto& f : graph->EnumFilters()) {
        GstObject* element = GST_OBJECT_CAST(f->Element());
        if (object == element || gst_object_has_as_ancestor(object, element))
            return f;
    }
    return nullptr;
}

void PostEvent(CFilterGraph* graph, int32_t code, intptr_t param1, intptr_t param2) {
    if (graph)
        graph->MediaEvent()->PostEvent(code, param1, param2);
}

bool Cue(CFilterGraph* graph) {
    return graph && graph->Internals().Cue();
}

void Repaint(CFilterGraph* graph) {
    if (!graph)
        return;
    CFilterGraph::Impl* impl = &graph->Internals();
    if (impl->target == State_Running || impl->CurrentState() < GST_STATE_PAUSED)
        return;
    impl->repaint_generation = impl->seek_generation.load();
    impl->CallAsync([](CFilterGraph::Impl& d) {
        // A seek since the request has drawn the picture already.
        if (d.target == State_Running || d.seek_generation != d.repaint_generation)
            return;
        double position = 0, rate;
        {
            std::lock_guard lock(d.position_mutex);
            rate = d.rate;
        }
        if (d.get_CurrentPosition(&position) == S_OK)
            d.Seek(position, rate);
    });
}

HRESULT AddFilterLive(CFilterGraph* graph, const std::shared_ptr<CGraphFilter>& filter) {
    return graph ? graph->Internals().Add(filter, {}) : E_POINTER;
}

HRESULT ConnectLive(CFilterGraph* graph, const CGraphPin& output, const CGraphPin& input) {
    return graph ? graph->Internals().Link(output, input) : E_POINTER;
}

}  // namespace bmd::graph_internal
