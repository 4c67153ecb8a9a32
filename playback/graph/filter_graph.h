#pragma once
// A filter graph: the pipeline of one medium, with its filters and pins and the control
// interfaces the player drives it through. Made empty by Create; filled either by
// RenderFile (generic rendering of any file or URL the installed plugins play) or by hand
// (filters added and pins connected by name). Structural changes need a stopped graph.
//
// Threads: build and drive the graph on one thread (the player's user-interface thread);
// MediaEvent() and MediaControl()->GetState may also be used from another thread (the
// graph event thread). Destruction stops the pipeline and releases everything.

#include "playback/graph/basic_audio.h"
#include "playback/graph/basic_video.h"
#include "playback/graph/graph_filter.h"
#include "playback/graph/graph_pin.h"
#include "playback/graph/media_control.h"
#include "playback/graph/media_event.h"
#include "playback/graph/media_position.h"
#include "playback/graph/result_codes.h"
#include "playback/graph/video_window.h"

#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class CFilterGraph {
public:
    // An empty graph; null when the media framework cannot be set up.
    static std::unique_ptr<CFilterGraph> Create();
    ~CFilterGraph();
    CFilterGraph(const CFilterGraph&) = delete;
    CFilterGraph& operator=(const CFilterGraph&) = delete;

    // Filters. A name already used in the graph gets " 0001", " 0002", ... appended.
    HRESULT AddFilter(const std::shared_ptr<CGraphFilter>& filter, const QString& name = {});
    // Disconnects every pin of the filter and takes it out of the graph.
    HRESULT RemoveFilter(const std::shared_ptr<CGraphFilter>& filter);
    // In the order they were added.
    std::vector<std::shared_ptr<CGraphFilter>> EnumFilters() const;
    std::shared_ptr<CGraphFilter> FindFilterByName(const QString& name) const;
    // Makes the registered filter of that name and adds it (a shortcut for the
    // collection of MediaControl()->GetRegFilterCollection()).
    HRESULT AddRegisteredFilter(const QString& name, std::shared_ptr<CGraphFilter>* filter);

    // Connects an output pin to an input pin directly, or with a converter between them
    // when the two carry compatible data in different formats.
    HRESULT Connect(const CGraphPin& output, const CGraphPin& input);
    // Connects the two pins with nothing between them.
    HRESULT ConnectDirect(const CGraphPin& output, const CGraphPin& input);
    // Breaks the connection of the pin (either end); S_FALSE when it was not connected.
    HRESULT Disconnect(const CGraphPin& pin);
    // Renders an output pin: into a free input of a filter already in the graph first,
    // else into a new decoder and renderer, and on through every output that appears.
    HRESULT Render(const CGraphPin& output);
    // Builds the whole graph for a file path or URL (file://, http://, udp://, ...).
    // S_OK when every stream plays; VFW_S_AUDIO_NOT_RENDERED, VFW_S_VIDEO_NOT_RENDERED or
    // VFW_S_PARTIAL_RENDER when some stream has no decoder; a failure when nothing plays
    // (E_FILE_NOT_FOUND, VFW_E_UNKNOWN_FILE_TYPE, VFW_E_INVALID_FILE_FORMAT,
    // VFW_E_UNSUPPORTED_STREAM, ...). The graph is stopped afterwards, at the start.
    HRESULT RenderFile(const QString& file);

    // The control interfaces. These three always exist.
    CMediaControl* MediaControl();
    CMediaPosition* MediaPosition();
    CMediaEvent* MediaEvent();
    // These exist only while the graph has a connected renderer of their kind.
    CBasicVideo* BasicVideo();
    CBasicAudio* BasicAudio();
    CVideoWindow* VideoWindow();

    // The pipeline (borrowed), for components that need its bus or clock.
    GstElement* Pipeline() const;
    // A text describing the last error the pipeline reported (empty when none).
    QString LastErrorText() const;

    // How the thread that drives the graph spends a wait for a state change that takes
    // long (a first picture, the streams of a generic render): the waiter is called with
    // a test that is true once the wait is over and with the deadline, and returns false
    // to give the wait up. Without a waiter (the default) the thread just waits. Work of
    // the graph's own on other threads always just waits. Set it on the thread that made
    // the graph.
    using StateWaiter = std::function<bool(const std::function<bool()>& over,
                                           std::chrono::steady_clock::time_point until)>;
    void SetStateWaiter(StateWaiter waiter);

    struct Impl;
    // The graph layer's own filters reach the pipeline's internals through this.
    Impl& Internals() { return *impl_; }

private:
    CFilterGraph();
    std::unique_ptr<Impl> impl_;
};
