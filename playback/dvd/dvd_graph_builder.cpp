/*
 * Renders a DVD volume into a filter graph and hands out the interfaces that control it. A render
 * finds the volume, starts a disc reader, reads the tables and gives both to a navigator, which
 * then moves into a filter whose bin holds the decode pipeline. Graph state changes reach the
 * navigator through that filter, and its events go back the same way into the graph's queue.
 * Control calls pass through a wrapper that refreshes the window size before mouse points. The
 * wrapper and the navigator hold plain pointers to their neighbours, so teardown follows a fixed
 * order.
 */
#include "playback/dvd/dvd_graph_builder.h"

#include <gst/gst.h>

#include "app/platform/optical_drives.h"
#include "playback/captions/line21_decoder_filter.h"
#include "playback/dvd/dvd_decode_pipeline.h"
#include "playback/dvd/dvd_disc_tables.h"
#include "playback/dvd/dvd_event_sink.h"
#include "playback/dvd/dvd_navigator.h"
#include "playback/dvd/dvd_reader_machine.h"
#include "playback/dvd/dvd_reader_process.h"
#include "playback/dvd/dvd_volume_path.h"
#include "playback/graph/filter_registry.h"
#include "playback/graph/graph_filter.h"

namespace {

// The navigator as a filter of the graph: its element is the bin of the decode
// pipeline, its pins the bin's "Video" and "Audio".
class CDvdNavigatorFilter final : public CGraphFilter, public IDvdEventSink {
public:
    static std::shared_ptr<CDvdNavigatorFilter> Make() {
        GstElement* bin = gst_bin_new("DVD Navigator");
        // The constructor is private, out of reach of std::make_shared, so the shared pointer
        // takes over a plain new.
        auto filter = std::shared_ptr<CDvdNavigatorFilter>(
            new CDvdNavigatorFilter(bmd::gst::ElementHandle::SinkFloating(bin)));
        return filter;
    }
    // The navigator holds plain pointers to pipeline_ and to this filter as its event sink, so it
    // goes while both are still whole.
    ~CDvdNavigatorFilter() override { navigator_.reset(); }

    bool Build(std::string* error) { return pipeline_.Build(Element(), nullptr, nullptr, error); }
    // Takes over a navigator that must not be null and must have been made with this filter's
    // Pipeline(). Events can arrive here only from this call on.
    void Attach(std::unique_ptr<dvd::CDvdNavigator> navigator) {
        navigator_ = std::move(navigator);
        navigator_->SetEventSink(this);
    }
    void Detach() { navigator_.reset(); }
    dvd::CDvdDecodePipeline& Pipeline() { return pipeline_; }
    dvd::CDvdNavigator* Navigator() { return navigator_.get(); }

    // An event posted while the filter belongs to no graph is dropped.
    void PostDvdEvent(std::int32_t code, std::intptr_t p1, std::intptr_t p2) override {
        if (CFilterGraph* graph = Graph())
            graph->MediaEvent()->PostEvent(code, p1, p2);
    }

protected:
    // Pause and run both count as starting, so GraphStarting can come twice, for instance on stop
    // to pause to run, with no GraphStopping between. Before Attach and after Detach there is no
    // navigator and the change passes without effect on it.
    void OnStateChanging(OAFilterState state) override {
        if (!navigator_)
            return;
        if (state == State_Stopped)
            navigator_->GraphStopping();
        else
            navigator_->GraphStarting();
    }

private:
    explicit CDvdNavigatorFilter(bmd::gst::ElementHandle bin)
        : CGraphFilter(QStringLiteral("DVD Navigator"), std::move(bin)) {}

    // Must stay declared before navigator_: members are destroyed in reverse order, and the
    // navigator points at the pipeline.
    dvd::CDvdDecodePipeline pipeline_;
    std::unique_ptr<dvd::CDvdNavigator> navigator_;
};

// Keeps the navigator's idea of the video window's size current for mouse points.
class CMouseMappingControl final : public IDvdControl {
public:
    // Both pointers are borrowed and used without a null check, so this object must go before the
    // navigator and the graph do.
    CMouseMappingControl(dvd::CDvdNavigator* navigator, CFilterGraph* graph)
        : navigator_(navigator), graph_(graph) {}

// `params` and `args` come with their own parentheses, which keeps the commas inside them from
// splitting the macro's arguments; the expansion then reuses them as parameter list and call.
#define BMD_FORWARD(name, params, args) \
    Result name params override {       \
        return navigator_->name args;   \
    }
    BMD_FORWARD(TitlePlay, (std::uint32_t t), (t))
    BMD_FORWARD(ChapterPlay, (std::uint32_t t, std::uint32_t c), (t, c))
    BMD_FORWARD(ChapterPlayAutoStop, (std::uint32_t t, std::uint32_t c, std::uint32_t n), (t, c, n))
    BMD_FORWARD(TimePlay, (std::uint32_t t, dvd::TimeCode time), (t, time))
    BMD_FORWARD(StopForResume, (), ())
    BMD_FORWARD(GoUp, (), ())
    BMD_FORWARD(TimeSearch, (dvd::TimeCode time), (time))
    BMD_FORWARD(ChapterSearch, (std::uint32_t c), (c))
    BMD_FORWARD(PrevPGSearch, (), ())
    BMD_FORWARD(TopPGSearch, (), ())
    BMD_FORWARD(NextPGSearch, (), ())
    BMD_FORWARD(ForwardScan, (double s), (s))
    BMD_FORWARD(BackwardScan, (double s), (s))
    BMD_FORWARD(MenuCall, (std::uint32_t m), (m))
    BMD_FORWARD(Resume, (), ())
    BMD_FORWARD(UpperButtonSelect, (), ())
    BMD_FORWARD(LowerButtonSelect, (), ())
    BMD_FORWARD(LeftButtonSelect, (), ())
    BMD_FORWARD(RightButtonSelect, (), ())
    BMD_FORWARD(ButtonActivate, (), ())
    BMD_FORWARD(ButtonSelectAndActivate, (std::uint32_t b), (b))
    BMD_FORWARD(StillOff, (), ())
    BMD_FORWARD(PauseOn, (), ())
    BMD_FORWARD(PauseOff, (), ())
    BMD_FORWARD(MenuLanguageSelect, (std::uint32_t l), (l))
    BMD_FORWARD(AudioStreamChange, (std::uint32_t s), (s))
    BMD_FORWARD(SubpictureStreamChange, (std::uint32_t s, bool d), (s, d))
    BMD_FORWARD(AngleChange, (std::uint32_t a), (a))
    BMD_FORWARD(ParentalLevelSelect, (std::uint32_t l), (l))
    BMD_FORWARD(ParentalCountrySelect, (std::uint16_t c), (c))
    BMD_FORWARD(KaraokeAudioPresentationModeChange, (std::uint32_t m), (m))
    BMD_FORWARD(VideoModePreferrence, (std::uint32_t m), (m))
    BMD_FORWARD(SetRoot, (const std::string& p), (p))
#undef BMD_FORWARD

    Result MouseActivate(DvdPoint point) override {
        // The window may have been resized since the last point, so its size is fetched for each
        // one before the navigator maps it.
        UpdateWindowSize();
        return navigator_->MouseActivate(point);
    }
    Result MouseSelect(DvdPoint point) override {
        UpdateWindowSize();
        return navigator_->MouseSelect(point);
    }

private:
    // With no window, or when its position can't be read, the navigator keeps the size it was last
    // given.
    void UpdateWindowSize() {
        CVideoWindow* window = graph_->VideoWindow();
        std::int32_t left = 0, top = 0, width = 0, height = 0;
        // The renderer scales the picture to fill its window (the player sizes the
        // window to the picture's aspect).
        if (window && SUCCEEDED(window->GetWindowPosition(&left, &top, &width, &height)))
            navigator_->SetVideoWindowSize(width, height, false);
    }

    dvd::CDvdNavigator* navigator_;
    CFilterGraph* graph_;
};

class CDvdGraphBuilder final : public IDvdGraphBuilder {
public:
    explicit CDvdGraphBuilder(std::shared_ptr<IOpticalDrives> drives) : drives_(std::move(drives)) {
        // Without drives from the caller the system's own are used, so drives_ can be dereferenced
        // later without a check.
        if (!drives_)
            drives_ = std::make_shared<CSystemOpticalDrives>();
    }
    ~CDvdGraphBuilder() override {
        // control_ points at both the navigator and the graph, so it goes first. Detach then ends
        // the navigator while its pipeline and the graph it posts events to still exist. The graph
        // goes before filter_, so this reference keeps the filter alive while the graph is taken
        // down.
        control_.reset();
        if (filter_)
            filter_->Detach();
        graph_.reset();
        filter_.reset();
    }

    HRESULT GetFiltergraph(CFilterGraph** graph) override {
        if (!graph)
            return E_POINTER;
        *graph = graph_.get();
        // The graph is made early in the render, so S_OK here doesn't mean that the volume
        // rendered.
        return graph_ ? S_OK : E_UNEXPECTED;
    }

    HRESULT GetDvdInterface(DvdInterfaceId id, void** out) override {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        // Null until a render has attached an opened navigator, and again after Detach.
        dvd::CDvdNavigator* navigator = filter_ ? filter_->Navigator() : nullptr;
        switch (id) {
            case DvdInterfaceId::kDvdControl:
                // Each pointer is converted to its interface before it becomes void*, as the
                // address may differ from the object's own. The caller must cast back to exactly
                // that interface.
                if (!control_)
                    return E_NOINTERFACE;
                *out = static_cast<IDvdControl*>(control_.get());
                return S_OK;
            case DvdInterfaceId::kDvdInfo:
                if (!navigator)
                    return E_NOINTERFACE;
                *out = static_cast<IDvdInfo*>(navigator);
                return S_OK;
            case DvdInterfaceId::kLine21Decoder: {
                // As long as the graph holds it (the overlay choice may take it out).
                ILine21Decoder* decoder =
                    graph_ ? captions::AsLine21Decoder(graph_->FindFilterByName(
                                 QString::fromLatin1(captions::kLine21DecoderFilterName)))
                           : nullptr;
                if (!decoder)
                    return E_NOINTERFACE;
                *out = decoder;
                return S_OK;
            }
            default:
                // No overlay mixer in this graph.
                return E_NOINTERFACE;
        }
    }

    // The flags have no effect. S_FALSE covers a missing volume as well as a partly rendered one,
    // so callers have to read `status` to tell them apart.
    HRESULT RenderDvdVideoVolume(const QString& path, std::uint32_t,
                                 dvd::RenderStatus* status) override {
        if (!status)
            return E_POINTER;
        *status = {};
        // graph_ is set before the volume is looked for, so an attempt that ended in S_FALSE also
        // uses up the builder.
        if (graph_)
            return VFW_E_DVD_RENDERFAIL;  // one volume per builder
        // Has to come before the first GStreamer element is made; repeated calls do nothing.
        gst_init(nullptr, nullptr);
        graph_ = CFilterGraph::Create();
        if (!graph_)
            return E_FAIL;

        const dvd::VolumeLocation volume = dvd::LocateVolume(path.toStdString(), *drives_);
        if (!volume.found()) {
            status->volumeNotFound = 1;
            return S_FALSE;
        }
        // One disc reader process reads the tables and then runs the virtual machine.
        std::string error;
        std::shared_ptr<dvd::CDvdReaderProcess> reader =
            dvd::CDvdReaderProcess::Start(volume.openPath, &error);
        // A reader that doesn't start is reported as an invalid volume here, whereas
        // CDiscTables::Read reports the same case as kCannotOpen.
        if (!reader) {
            status->volumeInvalid = 1;
            return S_FALSE;
        }
        dvd::CDiscTables::Failure failure;
        auto tables = reader->ReadTables(&failure, &error);
        // Noted now because the tables move into the navigator below, while the caption status is
        // filled in at the end.
        hasCaptionData_ = tables && tables->hasCaptionData;
        if (!tables) {
            if (failure == dvd::CDiscTables::Failure::kCannotOpen)
                status->volumeNotFound = 1;
            else
                status->volumeInvalid = 1;
            return S_FALSE;
        }

        // The filter comes before the navigator because the navigator is given the address of the
        // filter's pipeline, which is built by then.
        filter_ = CDvdNavigatorFilter::Make();
        if (!filter_->Build(&error))
            return VFW_E_DVD_DECNOTENOUGH;
        auto navigator = std::make_unique<dvd::CDvdNavigator>(
            std::move(tables), volume, &filter_->Pipeline(),
            std::make_unique<dvd::CDvdReaderMachine>(std::move(reader)));
        // On failure the navigator is dropped here without having been attached, so filter_ stays
        // without one and GetDvdInterface gives E_NOINTERFACE for control and information.
        if (!navigator->Open(&error)) {
            status->volumeInvalid = 1;
            return S_FALSE;
        }
        // Attached before the filter joins the graph, so that state changes from the graph find a
        // navigator.
        filter_->Attach(std::move(navigator));
        if (FAILED(graph_->AddFilter(filter_)))
            return VFW_E_DVD_RENDERFAIL;
        control_ = std::make_unique<CMouseMappingControl>(filter_->Navigator(), graph_.get());

        // Video, audio and subpicture are the streams; the subpicture is drawn into the
        // video, so it fails with it.
        status->streams = 3;
        std::shared_ptr<CGraphFilter> videoRenderer;
        // The order of the two tests matters: ConnectVideo uses the renderer's pins and is skipped
        // when no renderer could be added.
        if (FAILED(graph_->AddRegisteredFilter(QStringLiteral("Video Renderer"), &videoRenderer)) ||
            FAILED(ConnectVideo(videoRenderer, status))) {
            status->failedStreams += 2;
            status->failedStreamsFlags |= dvd::kFailedVideo | dvd::kFailedSubpicture;
        }
        std::shared_ptr<CGraphFilter> audioRenderer;
        if (FAILED(graph_->AddRegisteredFilter(QStringLiteral("Default DirectSound Device"),
                                               &audioRenderer)) ||
            FAILED(graph_->Connect(
                filter_->FindPin(QStringLiteral("Audio")),
                audioRenderer->FindPin(QStringLiteral("Audio Input pin (rendered)"))))) {
            status->failedStreams += 1;
            status->failedStreamsFlags |= dvd::kFailedAudio;
        }
        // A disc without captions is no failure; the status only says so.
        status->noClosedCaptionInput = hasCaptionData_ ? 0 : 1;
        // Lost video counts 2 and lost audio 1. Losing video alone gives 2 of 3 and S_FALSE with
        // the flags set; losing both gives 3 of 3 and the failure code.
        if (status->failedStreams == status->streams)
            return VFW_E_DVD_DECNOTENOUGH;
        // A disc without captions gives S_FALSE even when picture and sound both rendered.
        const bool whole = status->failedStreams == 0 && !status->noClosedCaptionInput &&
                           !status->noClosedCaptionOutput;
        return whole ? S_OK : S_FALSE;
    }

private:
    bool hasCaptionData_ = false;  // what the disc reader found at the start of the title sets

    // The navigator's video through the "Line21 Decoder" (captions drawn onto the
    // pictures) to the renderer; straight to it when the decoder cannot be had.
    HRESULT ConnectVideo(const std::shared_ptr<CGraphFilter>& renderer, dvd::RenderStatus* status) {
        const CGraphPin video = filter_->FindPin(QStringLiteral("Video"));
        const CGraphPin input = renderer->FindPin(QStringLiteral("Input"));
        // Registered first, as AddRegisteredFilter looks the decoder up by this name.
        captions::RegisterLine21DecoderFilter();
        std::shared_ptr<CGraphFilter> line21;
        if (SUCCEEDED(graph_->AddRegisteredFilter(
                QString::fromLatin1(captions::kLine21DecoderFilterName), &line21))) {
            if (SUCCEEDED(graph_->Connect(video, line21->FindPin(QStringLiteral("Input")))) &&
                SUCCEEDED(graph_->Connect(line21->FindPin(QStringLiteral("Output")), input)))
                return S_OK;
            // The first connection may have succeeded before the second failed, so the decoder is
            // taken out before the navigator's video pin is connected again.
            graph_->RemoveFilter(line21);
        }
        status->noClosedCaptionOutput = 1;
        // Only this connection decides the result: losing the decoder alone leaves the video
        // counted as rendered and shows up in noClosedCaptionOutput.
        return graph_->Connect(video, input);
    }

    std::shared_ptr<IOpticalDrives> drives_;
    std::unique_ptr<CFilterGraph> graph_;
    // Shared with the graph once AddFilter has taken it; it also keeps the pipeline and the
    // navigator alive.
    std::shared_ptr<CDvdNavigatorFilter> filter_;
    std::unique_ptr<CMouseMappingControl> control_;
};

}  // namespace

std::unique_ptr<IDvdGraphBuilder> CreateDvdGraphBuilder(std::shared_ptr<IOpticalDrives> drives) {
    return std::make_unique<CDvdGraphBuilder>(std::move(drives));
}
