// Opening a DVD-Video volume: the DVD branch of BuildPlaybackGraph (the graph builder
// renders the volume, then the post-decoder transforms, the overlay choice and the
// fallback renderer), the render status text, and the navigator's first settings.
//
// The navigator's filter holds the decoders and the compositing step (subpictures and
// button highlights drawn onto the picture) in one bin: its outputs "Video" and
// "Audio" stand for the outputs of the VidSub and audio decoders.

#include "app/platform/optical_drives.h"
#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "app/version.h"
#include "playback/control_unit/control_unit.h"
#include "playback/control_unit/installed_element_filter.h"
#include "playback/dvd/dvd_graph_builder.h"
#include "playback/graph/filter_graph.h"
#include "playback/graph/filter_registry.h"
#include "res/string_table.h"

namespace {

constexpr int kMaxVolumePath = 260;
constexpr int kRenderStatusCapacity = 1000;
constexpr uint16_t kCountryUs = 0x5553;  // "US", first letter in the high byte
constexpr char kNavigatorFilterName[] = "DVD Navigator";

// The unit's drives, handed to the graph builder for a render without a path.
class CDrivesView final : public IOpticalDrives {
public:
    explicit CDrivesView(const IOpticalDrives* drives) : drives_(drives) {}
    std::vector<OpticalDrive> Drives() const override { return drives_->Drives(); }

private:
    const IOpticalDrives* drives_;
};

}  // namespace

bool CBmdControlUnit::BuildDvdGraph(const QString& path) {
    // 1. The graph builder.
    graph_.reset();
    dvdBuilder_ = CreateDvdGraphBuilder(std::make_shared<CDrivesView>(opticalDrives_));
    if (!dvdBuilder_) {
        ShowMessage(681);
        return false;
    }
    // 2. and 3. The builder makes its graph when it renders, so the graph is taken
    // once the volume is rendered.
    dvd::RenderStatus status;
    const HRESULT rendered = dvdBuilder_->RenderDvdVideoVolume(
        path.left(kMaxVolumePath), dvd::kRenderPreferSoftwareDecoders, &status);
    if (FAILED(rendered)) {
        ShowPlainMessage(QStringLiteral("BrenloDVD"),
                         AMGetErrorText(rendered).left(kMaxVolumePath));
        return false;
    }
    CFilterGraph* graph = nullptr;
    if (FAILED(dvdBuilder_->GetFiltergraph(&graph)) || !graph) {
        ShowMessage(681);
        return false;
    }
    GraphRelease borrowed;
    borrowed.owned = false;
    graph_ = std::unique_ptr<CFilterGraph, GraphRelease>(graph, borrowed);

    // 4. Post-decoder transforms, audio first.
    InsertPostDecoderTransform(settings::kPostAudioDecoderDvdTransform.name,
                               kAudioDecoderFilterName, "Audio");
    InsertPostDecoderTransform(settings::kPostVideoDecoderDvdTransform.name,
                               kVidSubDecoderFilterName, "Video");
    // 5. to 7. The overlay choice and the fallback renderer.
    if (ReadSettingInt(settings::kDoNotUseOverlayMixer.name,
                       settings::kDoNotUseOverlayMixer.defaultInt) != 0)
        RemoveOverlayMixer();
    if (!graph_->FindFilterByName(QString::fromLatin1(kVideoRendererFilterName)) &&
        !AddFallbackRenderer())
        return false;
    // 8. No volume.
    if (status.volumeInvalid || status.volumeNotFound)
        return false;
    // 9. Partial rendering.
    if (rendered != S_OK) {
        char text[kRenderStatusCapacity];
        FormatRenderStatus(status, text, kRenderStatusCapacity);
        ReportStatusText(text[0] ? QString::fromLatin1(text)
                                 : QStringLiteral("An unknown error has occurred"));
    }
    // 10.
    RemoveUnconnectedFilters();
    StartEventThread();
    usesOwnSplitter = false;
    return true;
}

void CBmdControlUnit::InsertPostDecoderTransform(const char* setting, const char* decoder,
                                                 const char* navigatorPin) {
    const QString name = ReadSettingString(setting, QString());
    if (name.isEmpty())
        return;
    // A registered filter of that name, else an installed element factory.
    std::shared_ptr<CGraphFilter> transform;
    if (AddRegisteredFilter(name, &transform) != 0) {
        transform = MakeInstalledElementFilter(name);
        if (!transform || FAILED(graph_->AddFilter(transform)))
            return;
    }
    CGraphPin output;
    if (auto filter = graph_->FindFilterByName(QString::fromLatin1(decoder)))
        FindPinByName(filter, QStringLiteral("Output"), &output);
    else if (auto navigator = graph_->FindFilterByName(QString::fromLatin1(kNavigatorFilterName)))
        FindPinByName(navigator, QString::fromLatin1(navigatorPin), &output);
    if (!output) {
        graph_->RemoveFilter(transform);
        return;
    }
    CGraphPin peer = output.ConnectedTo();
    // Captions are drawn onto the decoded pictures on their way to the renderer: a video
    // transform goes after the Line 21 decoder, which stays.
    if (auto line21 = peer ? peer.Filter() : nullptr;
        line21 && line21->Name() == QLatin1String("Line21 Decoder")) {
        CGraphPin line21Output;
        FindPinByName(line21, QStringLiteral("Output"), &line21Output);
        if (line21Output) {
            output = line21Output;
            peer = output.ConnectedTo();
        }
    }
    graph_->Disconnect(output);
    if (peer)
        if (auto peerFilter = peer.Filter())
            graph_->RemoveFilter(peerFilter);
    if (FAILED(graph_->Render(output))) {
        // A transform that takes no such data: the stream plays as built.
        graph_->RemoveFilter(transform);
        graph_->Render(output);
    }
}

void CBmdControlUnit::RemoveOverlayMixer() {
    for (const char* name : {"Line21 Decoder", kVideoRendererFilterName})
        if (auto filter = graph_->FindFilterByName(QString::fromLatin1(name)))
            graph_->RemoveFilter(filter);
    auto mixer = graph_->FindFilterByName(QStringLiteral("Overlay Mixer"));
    if (!mixer)
        mixer = graph_->FindFilterByName(QStringLiteral("Overlay Mixer2"));
    if (mixer)
        graph_->RemoveFilter(mixer);
}

bool CBmdControlUnit::AddFallbackRenderer() {
    if (ReadSettingInt(settings::kPromptOnOverlayError.name,
                       settings::kPromptOnOverlayError.defaultInt) != 0) {
        WarningAnswer answer;
        if (warningPrompt_)
            answer = warningPrompt_->ShowWarning({766, 766, LoadString(766), 0, true});
        if (!answer.ok)
            return false;
        if (answer.doNotPromptAgain)
            WriteSettingInt(settings::kPromptOnOverlayError.name, 0);
    }
    std::shared_ptr<CGraphFilter> decoder =
        graph_->FindFilterByName(QString::fromLatin1(kVidSubDecoderFilterName));
    const char* outputName = "Output";
    if (!decoder) {
        decoder = graph_->FindFilterByName(QString::fromLatin1(kNavigatorFilterName));
        outputName = "Video";
    }
    std::shared_ptr<CGraphFilter> renderer;
    if (AddRegisteredFilter(QString::fromLatin1(kVideoRendererFilterName), &renderer) != 0)
        return false;
    if (!decoder)
        return true;
    CGraphPin output, input;
    FindPinByName(decoder, QString::fromLatin1(outputName), &output);
    FindPinByName(renderer, QStringLiteral("Input"), &input);
    // The compositing step is inside the navigator's filter, so subpictures and
    // highlights still show on the plain renderer.
    return output && input && SUCCEEDED(graph_->Connect(output, input));
}

bool CBmdControlUnit::StartDvdNavigation(const QString&) {
    // 2. The navigator's interfaces.
    void* control = nullptr;
    void* info = nullptr;
    if (!dvdBuilder_ ||
        FAILED(dvdBuilder_->GetDvdInterface(DvdInterfaceId::kDvdControl, &control)) ||
        FAILED(dvdBuilder_->GetDvdInterface(DvdInterfaceId::kDvdInfo, &info)) || !control ||
        !info) {
        dvdControl_ = nullptr;
        dvdInfo_ = nullptr;
        return false;
    }
    dvdControl_ = static_cast<IDvdControl*>(control);
    dvdInfo_ = static_cast<IDvdInfo*>(info);
    IDvdControl* navigator = dvdControl_;
    // 3. to 5. The state cache, country and parental level.
    dvdCache_.Attach(navigator, dvdInfo_);
    navigator->ParentalCountrySelect(kCountryUs);
    int32_t level =
        ReadSettingInt(settings::kParentalLevel.name, settings::kParentalLevel.defaultInt,
                       settings::kParentalLevel.scrambled);
    if (level == 8)
        level = -1;
    if (HRESULT hr = navigator->ParentalLevelSelect(uint32_t(level)); FAILED(hr))
        ReportError("ParentalLevelSelect ", hr);
    // 6. and 7.
    mediaName_ = QStringLiteral("DVD");
    if (separateVideoWindow)
        separateVideoWindow->SetCaption(GetProductName() + QStringLiteral(" - ") + mediaName_);
    if (HRESULT hr = navigator->VideoModePreferrence(0); FAILED(hr))
        ReportError("VideoModePreferrence ", hr);
    // 8. The picture size, widened when the title is 16:9.
    if (!graph_->BasicVideo()) {
        viewMode = VIEW_NO_VIDEO;
        Raise(EV_NO_VIDEO, 0);
    } else {
        // The size the disc declares: asking the renderer would cue the graph, and a
        // cued graph starts the navigator before the owner calls Play.
        VideoRect rect = DvdDeclaredVideoRect();
        if (rect.IsEmpty())
            GetVideoRect(&rect);
        openedVideoSize_[0] = rect.Width();
        openedVideoSize_[1] = rect.Height();
        Raise(EV_DVD_OPENED, reinterpret_cast<intptr_t>(openedVideoSize_));
    }
    // 9. Normal speed forward.
    if (HRESULT hr = navigator->ForwardScan(1.0); FAILED(hr))
        ReportError("ForwardScan ", hr);
    scanForward_ = true;
    if (scanning.exchange(false))
        Raise(EV_SCAN_STATE, 0);
    return true;
}

VideoRect CBmdControlUnit::DvdDeclaredVideoRect() {
    IDvdInfo* info = dvdInfo_;
    dvd::VideoAttributes attributes{};
    if (!info || dvdresult::Failed(info->GetCurrentVideoAttributes(&attributes)))
        return {};
    // Byte 0: bits 5-4 the standard (0 NTSC, 1 PAL), bits 3-2 the aspect (3 is 16:9);
    // byte 1: bits 5-3 the resolution (720, 704, 352 or 352 at half height).
    const bool pal = ((attributes[0] >> 4) & 0x03) == 1;
    const int resolution = (attributes[1] >> 3) & 0x07;
    static constexpr int kWidths[] = {720, 704, 352, 352};
    if (resolution > 3)
        return {};
    const int height = (pal ? 576 : 480) / (resolution == 3 ? 2 : 1);
    VideoRect rect{0, 0, kWidths[resolution], height};
    if ((attributes[0] & 0x0C) == 0x0C)
        rect.right = rect.Height() * 16 / 9;
    return rect;
}

int CBmdControlUnit::FormatRenderStatus(const dvd::RenderStatus& status, char* buffer, int size) {
    if (!buffer || size <= 0)
        return 0;
    QByteArray text;
    if (status.failedStreams > 0) {
        text += QString::asprintf("* %d out of %d DVD-Video streams failed to render properly\r\n",
                                  status.failedStreams, status.streams)
                    .toLatin1();
        if (status.failedStreamsFlags & dvd::kFailedVideo)
            text += "    - video stream\r\n";
        if (status.failedStreamsFlags & dvd::kFailedAudio)
            text += "    - audio stream\r\n";
        if (status.failedStreamsFlags & dvd::kFailedSubpicture)
            text += "    - subpicture stream\r\n";
    }
    if (FAILED(status.videoPortStatus))
        text += "* " + AMGetErrorText(status.videoPortStatus).toLocal8Bit() + "\r\n";
    if (status.volumeInvalid)
        text += "* Specified DVD-Video volume was invalid\r\n";
    else if (status.volumeNotFound)
        text += "* No valid DVD-Video volume could be located\r\n";
    if (status.noClosedCaptionInput)
        text += "* The video decoder doesn't produce closed caption data\r\n";
    if (status.noClosedCaptionOutput)
        text += "* Decoded closed caption data not rendered properly\r\n";
    const int length = int(std::min<qsizetype>(text.size(), size - 1));
    std::copy(text.constData(), text.constData() + length, buffer);
    buffer[length] = '\0';
    return int(std::min<qsizetype>(text.size(), size));
}
