// The hand-built media file graph: the system's file source, the maker's splitter and
// decoders and the system's renderers, added by their registered names and connected pin
// by pin. The DVD branch of BuildPlaybackGraph is in control_unit_dvd.cpp.

#include "playback/control_unit/control_unit.h"
#include "playback/graph/file_source.h"
#include "playback/graph/filter_graph.h"
#include "playback/graph/filter_registry.h"

namespace {

// A path without a dot, such as a bare disc folder, counts as "ifo" and so takes the DVD branch.
// The lower case makes "VIDEO_TS.IFO" match too.
QString ExtensionOrIfo(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QStringLiteral("ifo") : path.mid(dot + 1).toLower();
}

}  // namespace

// Returns false at the first step that fails, leaving in graph_ whatever was built so far. The
// event thread is started only on full success.
bool CBmdControlUnit::BuildPlaybackGraph(const QString& path) {
    if (ExtensionOrIfo(path) == QLatin1String("ifo"))
        return BuildDvdGraph(path);

    graph_ = CFilterGraph::Create();

    std::shared_ptr<CGraphFilter> source, splitter, vidSub, videoRenderer, audioDecoder,
        audioRenderer;
    if (AddRegisteredFilter(QString::fromLatin1(kFileSourceFilterName), &source) != 0)
        return false;
    // The registry hands back the base type, so the cast is needed to reach Load. The file is
    // loaded before the source's output pin is looked up in step 1.
    auto* file = dynamic_cast<CFileSourceFilter*>(source.get());
    if (!file || FAILED(file->Load(path)))
        return false;
    if (AddRegisteredFilter(QString::fromLatin1(kSplitterFilterName), &splitter) != 0)
        return false;
    usesOwnSplitter = true;
    // All four are added before the file's streams are known; those without a stream are taken out
    // again below.
    if (AddRegisteredFilter(QString::fromLatin1(kVidSubDecoderFilterName), &vidSub) != 0 ||
        AddRegisteredFilter(QString::fromLatin1(kVideoRendererFilterName), &videoRenderer) != 0 ||
        AddRegisteredFilter(QString::fromLatin1(kAudioDecoderFilterName), &audioDecoder) != 0 ||
        AddRegisteredFilter(QString::fromLatin1(kAudioRendererFilterName), &audioRenderer) != 0)
        return false;

    // Tries the second name only when the first is not found. If both are missing the result is an
    // empty pin, which tests as false.
    auto pin = [this](const std::shared_ptr<CGraphFilter>& filter, const char* name,
                      const char* otherName = nullptr) {
        CGraphPin found;
        if (FindPinByName(filter, QString::fromLatin1(name), &found) != 0 && otherName)
            FindPinByName(filter, QString::fromLatin1(otherName), &found);
        return found;
    };
    // An empty pin counts as a failed connection, so a missing required pin ends the build just as
    // a refused one does.
    auto connect = [this](const CGraphPin& out, const CGraphPin& in) {
        return out && in && SUCCEEDED(graph_->Connect(out, in));
    };

    // 1. Source to splitter.
    if (!connect(pin(source, "Output"), pin(splitter, "Input")))
        return false;
    // 2. Video.
    if (const CGraphPin video = pin(splitter, "Video")) {
        if (!connect(video, pin(vidSub, "Video", "Input")))
            return false;
    } else {
        if (FAILED(graph_->RemoveFilter(vidSub)))
            return false;
        // The empty pointer is what steps 3 and 5 test. The video renderer is then left
        // unconnected and goes in the final cleanup.
        vidSub.reset();
    }
    // 3. Subpicture, when the splitter has such a stream.
    if (vidSub) {
        if (const CGraphPin subPicture = pin(splitter, "SubPicture"))
            if (!connect(subPicture, pin(vidSub, "SubPicture")))
                return false;
    }
    // 4. Audio.
    if (const CGraphPin audio = pin(splitter, "Audio")) {
        if (!connect(audio, pin(audioDecoder, "Input", "XForm In")))
            return false;
    } else {
        if (FAILED(graph_->RemoveFilter(audioDecoder)))
            return false;
        audioDecoder.reset();
    }
    // 5. and 6. Decoders to renderers.
    if (vidSub && !connect(pin(vidSub, "Output"), pin(videoRenderer, "Input")))
        return false;
    if (audioDecoder && !connect(pin(audioDecoder, "Output", "XForm Out"),
                                 pin(audioRenderer, "Audio Input pin (rendered)")))
        return false;

    // For a file without sound this takes out the audio renderer, whose decoder was already
    // removed in step 4. It must wait until all connections are made, or it would remove filters
    // still to be used.
    RemoveUnconnectedFilters();
    StartEventThread();
    return true;
}

// Returns 0 on success and 1 on failure. The output is cleared first, so a failed call leaves no
// earlier filter in it. Filter() both creates the filter and adds it to the graph.
int CBmdControlUnit::AddRegisteredFilter(const QString& name,
                                         std::shared_ptr<CGraphFilter>* filter) {
    if (filter)
        filter->reset();
    if (!graph_ || !filter)
        return 1;
    for (const CRegFilterInfo& info : graph_->MediaControl()->GetRegFilterCollection()) {
        if (info.Name() != name)
            continue;
        if (FAILED(info.Filter(filter)) || !*filter)
            return 1;
        return 0;
    }
    return 1;
}

// Uses the same 0 and 1 results as AddRegisteredFilter. Names must match exactly, which is why
// BuildPlaybackGraph passes alternatives for some pins.
int CBmdControlUnit::FindPinByName(const std::shared_ptr<CGraphFilter>& filter, const QString& name,
                                   CGraphPin* pin) {
    if (pin)
        *pin = CGraphPin();
    if (!filter || !pin)
        return 1;
    for (const CGraphPin& candidate : filter->EnumPins()) {
        if (candidate.Name() == name) {
            *pin = candidate;
            return 0;
        }
    }
    return 1;
}

HRESULT CBmdControlUnit::RemoveUnconnectedFilters() {
    if (!graph_)
        return S_OK;
    // Gathered first and removed afterwards, so the graph does not change while its filters are
    // being walked.
    std::vector<std::shared_ptr<CGraphFilter>> unconnected;
    for (const auto& filter : graph_->EnumFilters()) {
        const std::vector<CGraphPin> pins = filter->EnumPins();
        bool connected = false;
        for (const CGraphPin& p : pins)
            if ((connected = p.IsConnected()))
                break;
        // A filter that shows no pins at all is kept, as nothing can be told about its
        // connections.
        if (!pins.empty() && !connected)
            unconnected.push_back(filter);
    }
    HRESULT hr = S_OK;
    for (const auto& filter : unconnected) hr = graph_->RemoveFilter(filter);
    return hr;
}
