#include "playback/graph/filter_graph.h"

#include "playback/graph/filter_graph_impl.h"
#include "playback/graph/graph_internal.h"

using bmd::gst::BusHandle;
using bmd::gst::ElementHandle;

namespace {

// Lets the interface getters below pass over a renderer that sits in the graph but is fed by
// nothing.
bool HasConnectedInput(CGraphFilter& filter) {
    for (const CGraphPin& pin : filter.EnumPins())
        if (pin.Direction() == PinDirection::kInput && pin.IsConnected())
            return true;
    return false;
}

}  // namespace

// ---- CFilterGraph ----

namespace {
constexpr guint kIdleThreadMs = 100;
}  // namespace

CFilterGraph::CFilterGraph() : impl_(std::make_unique<Impl>()) {}

// Returns null when the pipeline or the event descriptor cannot be made. The thread idle time set
// here applies to the whole process, not just to this graph.
std::unique_ptr<CFilterGraph> CFilterGraph::Create() {
    bmd::gst::EnsureInitialized();
    // A pipeline's streaming threads come from GLib's thread pool and go back to it when
    // the pipeline stops; idle ones end soon instead of lingering for fifteen seconds
    // under the names of a pipeline that is gone.
    g_thread_pool_set_max_idle_time(kIdleThreadMs);
    std::unique_ptr<CFilterGraph> graph(new CFilterGraph);
    Impl& d = *graph->impl_;
    d.self = graph.get();
    // The destructor sets this pointer back to null under the guard's mutex, so code that goes
    // through the guard must hold that mutex and test for null before using Impl.
    d.guard->impl = &d;
    d.pipeline = ElementHandle::SinkFloating(gst_pipeline_new("graph"));
    if (!d.pipeline)
        return nullptr;
    int fd = -1;
    if (FAILED(d.events.GetEventHandle(&fd)))
        return nullptr;
    d.bus = BusHandle::Adopt(gst_element_get_bus(d.pipeline.get()));
    // A sync handler runs on whichever thread posts the message, often a streaming thread, so
    // OnBusSync must not assume the caller's thread.
    gst_bus_set_sync_handler(d.bus.get(), &Impl::OnBusSync, &d, nullptr);
    return graph;
}

CFilterGraph::~CFilterGraph() {
    // Without a pipeline, as when Create gave up early, there is nothing to take apart.
    if (!impl_ || !impl_->pipeline)
        return;
    {
        // This comes first: taking the mutex waits for a current holder of the guard, and later
        // ones find null instead of an Impl that is being torn down.
        std::lock_guard lock(impl_->guard->mutex);
        impl_->guard->impl = nullptr;
    }
    // Stopping the pipeline ends its streaming threads before the filters they work in are
    // detached.
    gst_element_set_state(impl_->pipeline.get(), GST_STATE_NULL);
    std::vector<std::shared_ptr<CGraphFilter>> filters;
    {
        std::lock_guard lock(impl_->filters_mutex);
        // The list is emptied under the lock but worked through after its release, so
        // OnGraphChanged runs without filters_mutex held.
        filters.swap(impl_->filters);
    }
    for (const auto& f : filters) {
        // Callers may still share ownership of a filter, so it must not keep a pointer to the
        // graph that is going away.
        f->graph_ = nullptr;
        gst_bin_remove(GST_BIN(impl_->pipeline.get()), f->Element());
        f->OnGraphChanged(nullptr);
    }
    // The bus can outlive the graph through other references, and the handler holds a raw pointer
    // to Impl.
    if (impl_->bus)
        gst_bus_set_sync_handler(impl_->bus.get(), nullptr, nullptr, nullptr);
    // The streaming threads went back to GLib's thread pool when the pipeline stopped;
    // those idle there already end now.
    g_thread_pool_stop_unused_threads();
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
    // The comparison is exact and case-sensitive; with duplicate names the first filter in list
    // order wins.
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
    // Only a type mismatch is worth retrying with a converter in between; other failures go back
    // unchanged. ConnectDirect leaves this retry out.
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
    // Tested before EnsureEditable, so a pin from elsewhere gets this result whether or not the
    // graph can be edited now.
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

// This and MediaPosition return the same Impl object through different interfaces. The graph owns
// it, so the pointer must not be deleted or kept beyond the graph's life.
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
    // The snapshot's references end on return, so the raw pointer stays valid only while the graph
    // or someone else still holds the filter. The audio and window getters work the same way.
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
    // The text is copied while the lock is held, so the caller's string is unaffected by later
    // errors.
    std::lock_guard lock(impl_->error_mutex);
    return impl_->last_error;
}

void CFilterGraph::SetStateWaiter(StateWaiter waiter) {
    impl_->state_waiter = std::move(waiter);
}

// ---- what the graph's own filters use ----

namespace bmd::graph_internal {

std::shared_ptr<CGraphFilter> FilterOwning(CFilterGraph* graph, GstObject* object) {
    if (!graph || !object)
        return nullptr;
    for (const auto& f : graph->EnumFilters()) {
        GstObject* element = GST_OBJECT_CAST(f->Element());
        // The ancestor test also finds objects deep inside a filter's bin, such as a pad of a
        // decoder within decodebin.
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

// How long a repaint waits for a pipeline still prerolling from an earlier seek.
constexpr int kRepaintWaitMs = 2000;

void Repaint(CFilterGraph* graph) {
    if (!graph)
        return;
    CFilterGraph::Impl* impl = &graph->Internals();
    if (impl->target == State_Running || impl->CurrentState() < GST_STATE_PAUSED)
        return;
    impl->repaint_generation = impl->seek_generation.load();
    impl->CallAsync([](CFilterGraph::Impl& d) {
        // A pipeline still prerolling after an earlier seek (an earlier repaint's, say)
        // may have taken its picture through the scaler before the size changed again:
        // its picture can be of the old size. It is waited for, then drawn once more.
        // Until it has prerolled it answers with the position from before its seek.
        GstState pending = GST_STATE_VOID_PENDING;
        d.CurrentState(&pending);
        if (pending != GST_STATE_VOID_PENDING &&
            d.WaitForState(kRepaintWaitMs) != GST_STATE_CHANGE_SUCCESS)
            return;
        // A seek since the request has drawn the picture already. The check and the
        // repaint's own seek are one step: a seek the user-interface thread sends in
        // between would otherwise be undone by a seek to where the pipeline stood.
        std::lock_guard seeking(d.seek_mutex);
        if (d.target == State_Running || d.seek_generation != d.repaint_generation)
            return;
        d.CurrentState(&pending);
        if (pending != GST_STATE_VOID_PENDING)
            return;
        double position = 0, rate;
        {
            std::lock_guard lock(d.position_mutex);
            rate = d.rate;
        }
        if (d.get_CurrentPosition(&position) == S_OK)
            d.SeekLocked(position, rate);
    });
}

HRESULT AddFilterLive(CFilterGraph* graph, const std::shared_ptr<CGraphFilter>& filter) {
    return graph ? graph->Internals().Add(filter, {}) : E_POINTER;
}

// Links the pins as they are: unlike Connect, it puts no converter between them when their types
// differ.
HRESULT ConnectLive(CFilterGraph* graph, const CGraphPin& output, const CGraphPin& input) {
    return graph ? graph->Internals().Link(output, input) : E_POINTER;
}

}  // namespace bmd::graph_internal
