// The VideoCD builder: opens the disc, makes the graph (the source filter, the
// registered decoders and renderers) and the disc's control and info.

#include <gst/gst.h>

#include "app/platform/optical_drives.h"
#include "playback/graph/filter_registry.h"
#include "playback/vcd/vcd_drive.h"
#include "playback/vcd/vcd_interfaces.h"
#include "playback/vcd/vcd_playback.h"

namespace {

using vcd::CVcdDisc;

// The calls come in order: SetSource if a certain disc is wanted, RenderVideoCd, then
// GetFiltergraph and the queries. The builder keeps the control and the source filter until it is
// destroyed; the graph leaves it when the caller asks for it.
class CVideoCdBuilder final : public IVideoCdBuilder {
public:
    explicit CVideoCdBuilder(std::shared_ptr<const IOpticalDrives> drives)
        : drives_(std::move(drives)) {
        // Passing null selects the system's drives, so drives_ is set from here on and
        // RenderVideoCd can dereference it unchecked.
        if (!drives_)
            drives_ = std::make_shared<CSystemOpticalDrives>();
    }
    ~CVideoCdBuilder() override {
        // The control's thread goes first; a graph not handed over goes before the source.
        playback_.reset();
        // Left to the members' own destruction, source_ would go before graph_, since members die
        // in reverse order of declaration.
        graph_.reset();
        source_.reset();
    }

    void SetSource(const QString& source) override { requested_ = source; }

    // Works on locals until the whole graph is connected and only then moves them into the
    // members. A failed call thus leaves rendered_ false, and the caller may try again, with
    // another source if it likes.
    HRESULT RenderVideoCd(const char* drive, uint32_t flags, int32_t* status) override {
        if (drive || flags || status)
            return E_INVALIDARG;
        if (rendered_)
            return E_UNEXPECTED;  // one disc per builder
        const QString source = requested_.isEmpty() ? vcd::FindFirstVideoCdDevice(*drives_)
                                                    : vcd::VideoCdSourceFor(*drives_, requested_);
        if (source.isEmpty())
            return VFW_E_NOT_FOUND;
        CVcdDisc::Failure failure = CVcdDisc::Failure::kNone;
        std::string error;
        std::shared_ptr<CVcdDisc> disc = CVcdDisc::Open(source.toStdString(), &failure, &error);
        if (!disc) {
            error_ = QString::fromStdString(error);
            // A disc of another kind and a damaged one both give the format error; only a source
            // that could not be opened counts as not found.
            return failure == CVcdDisc::Failure::kCannotOpen ? VFW_E_NOT_FOUND
                                                             : VFW_E_INVALID_FILE_FORMAT;
        }
        // Has to run before GStreamer elements are made; repeated calls do nothing, so each
        // builder may make it.
        gst_init(nullptr, nullptr);
        std::unique_ptr<CFilterGraph> graph = CFilterGraph::Create();
        std::shared_ptr<vcd::CVcdSourceFilter> source_filter = vcd::CVcdSourceFilter::Make(disc);
        if (!graph || !source_filter || FAILED(graph->AddFilter(source_filter)))
            return E_FAIL;
        std::shared_ptr<vcd::CVcdHighlightFilter> highlight;
        const HRESULT hr = Connect(*graph, *source_filter, &highlight);
        if (FAILED(hr))
            return hr;
        graph_ = std::move(graph);
        source_ = std::move(source_filter);
        // The playback gets a bare pointer to the graph. GetFiltergraph moves only the owning
        // pointer, so the address stays the same, but from then on the new owner decides how long
        // the graph lives. highlight is null when no overlay could be linked in.
        playback_ = std::make_unique<vcd::CVcdPlayback>(disc, graph_.get(), source_, highlight);
        rendered_ = true;
        playback_->Start();
        return S_OK;
    }

    // Hands over ownership, so it succeeds once per builder; a second call, like one before
    // RenderVideoCd, finds graph_ empty.
    HRESULT GetFiltergraph(std::unique_ptr<CFilterGraph>* graph) override {
        if (!graph)
            return E_POINTER;
        if (!graph_)
            return E_UNEXPECTED;
        *graph = std::move(graph_);
        return S_OK;
    }
    // The pointer stays the builder's: the caller must not delete it or use it after the builder
    // is gone. Before a successful render it is set to null.
    HRESULT QueryControl(IVideoCdControl** control) override {
        if (!control)
            return E_POINTER;
        *control = playback_.get();
        return playback_ ? S_OK : E_NOINTERFACE;
    }
    HRESULT QueryInfo(IVideoCdInfo** info) override {
        if (!info)
            return E_POINTER;
        *info = playback_.get();
        return playback_ ? S_OK : E_NOINTERFACE;
    }

private:
    // Source "Video" -> decoder -> highlight -> "Video Renderer"; "Audio" -> decoder ->
    // the audio renderer. The video has to connect; a disc whose audio cannot play plays
    // silent; without the overlay element the areas are not outlined.
    static HRESULT Connect(CFilterGraph& graph, vcd::CVcdSourceFilter& source,
                           std::shared_ptr<vcd::CVcdHighlightFilter>* highlight) {
        std::shared_ptr<CGraphFilter> videoDecoder, videoRenderer;
        if (FAILED(graph.AddRegisteredFilter(QString::fromLatin1(kVidSubDecoderFilterName),
                                             &videoDecoder)) ||
            FAILED(graph.AddRegisteredFilter(QString::fromLatin1(kVideoRendererFilterName),
                                             &videoRenderer)))
            return VFW_E_CANNOT_RENDER;
        const CGraphPin rendererInput = videoRenderer->FindPin(QStringLiteral("Input"));
        if (FAILED(graph.Connect(source.FindPin(QStringLiteral("Video")),
                                 videoDecoder->FindPin(QStringLiteral("Video")))))
            return VFW_E_CANNOT_RENDER;
        // The open end of the video chain: the decoder's output at first, the highlight's output
        // once that is linked in.
        CGraphPin decoded = videoDecoder->FindPin(QStringLiteral("Output"));
        // The renderer's pictures are watched where they enter the highlight: what it
        // sends again to redraw an outline is no new end of an item.
        CGraphPin watched = rendererInput;
        if (auto outline = vcd::CVcdHighlightFilter::Make();
            outline && SUCCEEDED(graph.AddFilter(outline))) {
            if (SUCCEEDED(graph.Connect(decoded, outline->FindPin(QStringLiteral("Input"))))) {
                watched = outline->FindPin(QStringLiteral("Input"));
                decoded = outline->FindPin(QStringLiteral("Output"));
                *highlight = outline;
            } else {
                // An outline that would not connect is taken out again, and the decoder's output
                // goes straight to the renderer below.
                graph.RemoveFilter(outline);
            }
        }
        if (FAILED(graph.Connect(decoded, rendererInput)))
            return VFW_E_CANNOT_RENDER;
        source.WatchRenderer(watched);

        std::shared_ptr<CGraphFilter> audioDecoder, audioRenderer;
        if (SUCCEEDED(graph.AddRegisteredFilter(QString::fromLatin1(kAudioDecoderFilterName),
                                                &audioDecoder)) &&
            SUCCEEDED(graph.AddRegisteredFilter(QString::fromLatin1(kAudioRendererFilterName),
                                                &audioRenderer))) {
            const CGraphPin audioInput =
                audioRenderer->FindPin(QStringLiteral("Audio Input pin (rendered)"));
            if (SUCCEEDED(graph.Connect(source.FindPin(QStringLiteral("Audio")),
                                        audioDecoder->FindPin(QStringLiteral("Input")))) &&
                SUCCEEDED(
                    graph.Connect(audioDecoder->FindPin(QStringLiteral("Output")), audioInput))) {
                source.WatchRenderer(audioInput);
                return S_OK;
            }
        }
        // Reached when an audio step failed, even after the first link was made. Either pointer
        // may be null if its filter was not added; what was added is removed so that no
        // half-connected audio branch stays in the graph.
        for (const auto& filter : {audioDecoder, audioRenderer})
            if (filter)
                graph.RemoveFilter(filter);
        return S_OK;
    }

    std::shared_ptr<const IOpticalDrives> drives_;
    QString requested_;
    QString error_;
    // Kept apart from graph_, which is empty again after the handover and could not tell a used
    // builder from a fresh one.
    bool rendered_ = false;
    std::unique_ptr<CFilterGraph> graph_;  // until handed over
    std::shared_ptr<vcd::CVcdSourceFilter> source_;
    std::unique_ptr<vcd::CVcdPlayback> playback_;
};

}  // namespace

std::unique_ptr<IVideoCdBuilder> CreateVideoCdBuilder(
    std::shared_ptr<const IOpticalDrives> drives) {
    return std::make_unique<CVideoCdBuilder>(std::move(drives));
}
