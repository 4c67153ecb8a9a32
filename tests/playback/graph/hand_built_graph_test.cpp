// Graphs built by hand from the registered filters, connected pin by pin by name, as the
// control unit builds a media file's graph.

#include "playback/graph/element_filter.h"
#include "playback/graph/file_source.h"
#include "playback/graph/filter_graph.h"
#include "playback/graph/filter_registry.h"
#include "tests/playback/graph/graph_test_support.h"
#include "tests/support/media_fixtures.h"

#include <gtest/gtest.h>

namespace {

using graph_test::PinNames;

// A failure is recorded but does not stop the test, so the caller may get a null filter.
std::shared_ptr<CGraphFilter> Add(CFilterGraph& graph, const char* name) {
    std::shared_ptr<CGraphFilter> filter;
    EXPECT_EQ(graph.AddRegisteredFilter(QString::fromLatin1(name), &filter), S_OK) << name;
    return filter;
}

// Turns a null filter into an empty pin, which tests false like a name that was not found, so
// lookups can be nested in Connect() calls without a check at each step.
CGraphPin Pin(const std::shared_ptr<CGraphFilter>& filter, const char* name) {
    return filter ? filter->FindPin(QString::fromLatin1(name)) : CGraphPin();
}

// The media file graph: source, splitter, decoders and renderers, connected by pin name;
// a decoder whose stream the file lacks is taken out, and so is a renderer left over.
struct HandBuilt {
    std::unique_ptr<CFilterGraph> graph = CFilterGraph::Create();
    std::shared_ptr<CGraphFilter> source, splitter, vidsub, video, audio_decoder, audio;
    // Starts as a failure, so a constructor that returns before the first connection is not taken
    // for a success.
    HRESULT source_to_splitter = E_UNEXPECTED;

    // A constructor cannot use the fatal ASSERT macros, so it returns early and leaves the outcome
    // in source_to_splitter. Tests that need the complete graph should check that value first.
    explicit HandBuilt(const QString& file) {
        source = Add(*graph, kFileSourceFilterName);
        splitter = Add(*graph, kSplitterFilterName);
        vidsub = Add(*graph, kVidSubDecoderFilterName);
        video = Add(*graph, kVideoRendererFilterName);
        audio_decoder = Add(*graph, kAudioDecoderFilterName);
        audio = Add(*graph, kAudioRendererFilterName);
        if (!source || !splitter || !vidsub || !video || !audio_decoder || !audio)
            return;
        // The file has to be known before the connection, because the splitter's output pins
        // depend on what the file contains: a splitter that refused its input shows only "Input".
        EXPECT_EQ(dynamic_cast<CFileSourceFilter*>(source.get())->Load(file), S_OK);
        source_to_splitter = graph->Connect(Pin(source, "Output"), Pin(splitter, "Input"));
        if (FAILED(source_to_splitter))
            return;
        // Looked up only now, since the outputs exist once the source is connected. An empty pin
        // means that the file has no such stream.
        if (CGraphPin v = Pin(splitter, "Video")) {
            EXPECT_EQ(graph->Connect(v, Pin(vidsub, "Video")), S_OK);
            // Subpictures are optional even when there is video, so a missing pin leaves that
            // decoder input open and the video path is still completed.
            if (CGraphPin sp = Pin(splitter, "SubPicture")) {
                EXPECT_EQ(graph->Connect(sp, Pin(vidsub, "SubPicture")), S_OK);
            }
            EXPECT_EQ(graph->Connect(Pin(vidsub, "Output"), Pin(video, "Input")), S_OK);
        } else {
            EXPECT_EQ(graph->RemoveFilter(vidsub), S_OK);
            EXPECT_EQ(graph->RemoveFilter(video), S_OK);
        }
        if (CGraphPin a = Pin(splitter, "Audio")) {
            EXPECT_EQ(graph->Connect(a, Pin(audio_decoder, "Input")), S_OK);
            EXPECT_EQ(graph->Connect(Pin(audio_decoder, "Output"),
                                     Pin(audio, "Audio Input pin (rendered)")),
                      S_OK);
        } else {
            // Both go, decoder and renderer. A graph without an audio renderer is expected to have
            // no BasicAudio(), which the test of the built graphs checks for the file with video
            // only.
            EXPECT_EQ(graph->RemoveFilter(audio_decoder), S_OK);
            EXPECT_EQ(graph->RemoveFilter(audio), S_OK);
        }
    }
};

struct BuildCase {
    const char* name;
    // A function and not a path, so the fixture is asked for when the test runs and not while
    // static objects are being initialized.
    QString (*file)();
    QStringList splitter_pins;
    int width, height;
};

// The pin lists are compared as a whole, so their order counts: "SubPicture" comes before "Audio".
// The width also selects the expected duration in the test below, so a new row has to fit that
// rule or the rule must change.
const BuildCase kBuildCases[] = {
    {"MpegPsMpeg2Ac3", &media_fixtures::MpegPsMpeg2Ac3, {"Input", "Video", "Audio"}, 720, 480},
    {"MpegPsMpeg2Ac3Subpicture",
     &media_fixtures::MpegPsMpeg2Ac3Subpicture,
     {"Input", "Video", "SubPicture", "Audio"},
     720,
     480},
    {"MpegPsMpeg2Mpa", &media_fixtures::MpegPsMpeg2Mpa, {"Input", "Video", "Audio"}, 352, 288},
    {"MpegPsMpeg2Lpcm", &media_fixtures::MpegPsMpeg2Lpcm, {"Input", "Video", "Audio"}, 352, 288},
    {"Mpeg1System", &media_fixtures::Mpeg1System, {"Input", "Video", "Audio"}, 352, 240},
    {"VideoOnlyMpeg2", &media_fixtures::VideoOnlyMpeg2, {"Input", "Video"}, 352, 288},
};

class HandBuiltGraph : public ::testing::TestWithParam<BuildCase> {};

// Runs once for each row of the table. The checks go from structure to playback: pins, native
// size, a decoded picture, and at last the end of the stream.
TEST_P(HandBuiltGraph, hasTheSplitterOutputsOfTheFileAndPlaysToTheEnd) {
    const BuildCase& c = GetParam();
    HandBuilt built(c.file());
    ASSERT_EQ(built.source_to_splitter, S_OK)
        << AMGetErrorText(built.source_to_splitter).toStdString();
    EXPECT_EQ(PinNames(*built.splitter), c.splitter_pins);
    CFilterGraph& graph = *built.graph;

    ASSERT_TRUE(graph.BasicVideo());
    int32_t w = 0, h = 0;
    // The size is already known here, before the graph was ever paused or run.
    ASSERT_EQ(graph.BasicVideo()->GetVideoSize(&w, &h), S_OK);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
    // The interface must exist exactly when the splitter offers audio.
    EXPECT_EQ(graph.BasicAudio() != nullptr, c.splitter_pins.contains("Audio"));

    // The pictures are decoded: the frame at 1 s is frame 25.
    ASSERT_TRUE(graph_test::PauseAt(graph, 1.0));
    EXPECT_EQ(graph_test::ShownFrame(graph), 25);

    double duration = 0;
    ASSERT_EQ(graph.MediaPosition()->get_Duration(&duration), S_OK);
    // The 720 pixel wide files last about 4 s and the others about 3 s; the tolerance allows for
    // streams that do not end at quite the same time.
    EXPECT_NEAR(duration, c.width == 720 ? 4.0 : 3.0, 0.2);
    // Jumps to half a second before the end so that waiting for completion stays short.
    ASSERT_EQ(graph.MediaPosition()->put_CurrentPosition(duration - 0.5), S_OK);
    ASSERT_EQ(graph.MediaControl()->Run(), S_OK);
    EXPECT_TRUE(graph_test::WaitForEvent(graph, EC_COMPLETE));
}

// Names each test after its row, not its index. GoogleTest accepts only letters, digits and
// underscores here, and each name must be unique.
INSTANTIATE_TEST_SUITE_P(Media, HandBuiltGraph, ::testing::ValuesIn(kBuildCases),
                         [](const auto& info) { return std::string(info.param.name); });

// HandBuilt stops at the refused connection, so the rest of the graph stays unconnected. The
// refusal must also leave nothing behind: no half-made connection and no output pins on the
// splitter.
TEST(HandBuiltGraph, theSplitterRefusesWhatIsNotAProgramStream) {
    for (const QString& file : {media_fixtures::AudioOnlyMp3(), media_fixtures::MatroskaMpeg2(),
                                media_fixtures::Garbage()}) {
        HandBuilt built(file);
        EXPECT_EQ(built.source_to_splitter, VFW_E_TYPE_NOT_ACCEPTED) << file.toStdString();
        EXPECT_FALSE(Pin(built.splitter, "Input").IsConnected());
        EXPECT_EQ(PinNames(*built.splitter), QStringList{"Input"});
    }
}

TEST(HandBuiltGraph, aStreamWithoutADecoderIsRefusedWhenConnected) {
    {
        // No AC-3 decoder: the audio decoder does not take the splitter's audio.
        media_fixtures::ScopedHiddenDecoders hidden("audio/x-ac3");
        auto graph = CFilterGraph::Create();
        auto source = Add(*graph, kFileSourceFilterName);
        auto splitter = Add(*graph, kSplitterFilterName);
        auto decoder = Add(*graph, kAudioDecoderFilterName);
        // The splitter still takes the file and offers its audio, since splitting needs no
        // decoder. The refusal is expected one step later, at the decoder's input.
        dynamic_cast<CFileSourceFilter*>(source.get())->Load(media_fixtures::MpegPsMpeg2Ac3());
        ASSERT_EQ(graph->Connect(Pin(source, "Output"), Pin(splitter, "Input")), S_OK);
        EXPECT_EQ(graph->Connect(Pin(splitter, "Audio"), Pin(decoder, "Input")),
                  VFW_E_TYPE_NOT_ACCEPTED);
        EXPECT_FALSE(Pin(decoder, "Input").IsConnected());
        // The layer II stream of another file it still takes.
        auto graph2 = CFilterGraph::Create();
        // Built while the AC-3 decoders are still hidden, to show that the audio decoder judges
        // each stream by its format and is not disabled as a whole.
        auto source2 = Add(*graph2, kFileSourceFilterName);
        auto splitter2 = Add(*graph2, kSplitterFilterName);
        auto decoder2 = Add(*graph2, kAudioDecoderFilterName);
        dynamic_cast<CFileSourceFilter*>(source2.get())->Load(media_fixtures::MpegPsMpeg2Mpa());
        ASSERT_EQ(graph2->Connect(Pin(source2, "Output"), Pin(splitter2, "Input")), S_OK);
        EXPECT_EQ(graph2->Connect(Pin(splitter2, "Audio"), Pin(decoder2, "Input")), S_OK);
    }
    {
        // No MPEG-2 video decoder: there is no VidSub decoder to add.
        media_fixtures::ScopedHiddenDecoders hidden(
            "video/mpeg, mpegversion=(int)2, systemstream=(boolean)false");
        // The failure comes earlier than for audio: the filter itself cannot be added, so there is
        // no pin left to try.
        auto graph = CFilterGraph::Create();
        std::shared_ptr<CGraphFilter> vidsub;
        EXPECT_EQ(
            graph->AddRegisteredFilter(QString::fromLatin1(kVidSubDecoderFilterName), &vidsub),
            VFW_E_NOT_FOUND);
    }
}

TEST(HandBuiltGraph, aFilterThatIsNotRegisteredCannotBeAdded) {
    auto graph = CFilterGraph::Create();
    std::shared_ptr<CGraphFilter> filter;
    EXPECT_EQ(graph->AddRegisteredFilter(QStringLiteral("Overlay Mixer"), &filter),
              VFW_E_NOT_FOUND);
    // A failed call must leave the caller's pointer empty.
    EXPECT_FALSE(filter);
    {
        // Hides the filter only until the end of this block. The registry has to leave it out both
        // when adding and when listing names, and the same call after the block must succeed
        // again.
        CScopedHiddenFilter hidden(QString::fromLatin1(kSplitterFilterName));
        EXPECT_EQ(graph->AddRegisteredFilter(QString::fromLatin1(kSplitterFilterName), &filter),
                  VFW_E_NOT_FOUND);
        EXPECT_FALSE(CFilterRegistry::Instance().Names().contains(kSplitterFilterName));
    }
    EXPECT_EQ(graph->AddRegisteredFilter(QString::fromLatin1(kSplitterFilterName), &filter), S_OK);
}

// Checks only that these names are present, so further registered filters do not break the test.
TEST(HandBuiltGraph, theRegistryListsTheFiltersByTheirNames) {
    auto graph = CFilterGraph::Create();
    QStringList names;
    for (const CRegFilterInfo& info : graph->MediaControl()->GetRegFilterCollection())
        names << info.Name();
    for (const char* name :
         {kFileSourceFilterName, kSplitterFilterName, kVidSubDecoderFilterName,
          kVideoRendererFilterName, kAudioDecoderFilterName, kAudioRendererFilterName})
        EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name;
}

TEST(HandBuiltGraph, pinsAreFoundByTheirExactNames) {
    auto graph = CFilterGraph::Create();
    auto vidsub = Add(*graph, kVidSubDecoderFilterName);
    auto decoder = Add(*graph, kAudioDecoderFilterName);
    auto renderer = Add(*graph, kAudioRendererFilterName);
    // These filters stand alone in the graph, with no connection made, yet have all their pins.
    // The splitter differs: its outputs come with the file.
    EXPECT_EQ(PinNames(*vidsub), (QStringList{"Video", "SubPicture", "Output"}));
    EXPECT_EQ(PinNames(*decoder), (QStringList{"Input", "Output"}));
    EXPECT_EQ(PinNames(*renderer), QStringList{"Audio Input pin (rendered)"});
    EXPECT_TRUE(vidsub->FindPin(QStringLiteral("Video")));
    // Only the case of the first letter differs, which is enough for the lookup to fail.
    EXPECT_FALSE(vidsub->FindPin(QStringLiteral("video")));
    EXPECT_FALSE(decoder->FindPin(QStringLiteral("input")));
    EXPECT_EQ(decoder->FindPin(QStringLiteral("Input")).Direction(), PinDirection::kInput);
    EXPECT_EQ(decoder->FindPin(QStringLiteral("Output")).Direction(), PinDirection::kOutput);
}

TEST(HandBuiltGraph, filtersAreListedFoundAndRemovedByName) {
    auto graph = CFilterGraph::Create();
    auto first = Add(*graph, kVideoRendererFilterName);
    // A second filter of the same name is kept and gets a numbered suffix, so a lookup by name
    // stays unambiguous.
    auto second = Add(*graph, kVideoRendererFilterName);
    auto decoder = Add(*graph, kAudioDecoderFilterName);
    EXPECT_EQ(graph_test::FilterNames(*graph),
              (QStringList{"Video Renderer", "Video Renderer 0001", "BrenloDVD Audio Decoder"}));
    EXPECT_EQ(graph->FindFilterByName(QStringLiteral("Video Renderer 0001")), second);
    EXPECT_EQ(first->Graph(), graph.get());
    EXPECT_EQ(graph->RemoveFilter(first), S_OK);
    // The shared pointer held by the test keeps the filter alive after removal, so it can still be
    // asked for its graph and must answer null.
    EXPECT_EQ(first->Graph(), nullptr);
    EXPECT_EQ(graph->RemoveFilter(first), VFW_E_NOT_IN_GRAPH);
    // The numbered filter keeps its name when the plain one goes; it does not move up to "Video
    // Renderer".
    EXPECT_FALSE(graph->FindFilterByName(QStringLiteral("Video Renderer")));
    EXPECT_EQ(graph_test::FilterNames(*graph),
              (QStringList{"Video Renderer 0001", "BrenloDVD Audio Decoder"}));
}

TEST(HandBuiltGraph, connectionsAreCheckedAndUndone) {
    HandBuilt built(media_fixtures::MpegPsMpeg2Mpa());
    CFilterGraph& graph = *built.graph;
    const CGraphPin audio_out = Pin(built.splitter, "Audio");
    const CGraphPin decoder_in = Pin(built.audio_decoder, "Input");
    // Already connected, wrong direction, nothing connected.
    EXPECT_EQ(graph.Connect(audio_out, decoder_in), VFW_E_ALREADY_CONNECTED);
    // Both pins are connected at this point, yet the direction is what gets reported, so that
    // check takes precedence over the one for existing connections.
    EXPECT_EQ(graph.Connect(decoder_in, audio_out), VFW_E_INVALID_DIRECTION);
    // Neither refused attempt may disturb the connection that was there.
    EXPECT_EQ(audio_out.ConnectedTo(), decoder_in);
    EXPECT_EQ(decoder_in.ConnectedTo().Filter(), built.splitter);
    // Given the input pin alone, the call frees the output at the other end too. Repeating it
    // gives S_FALSE, a success code meaning that there was nothing to do.
    EXPECT_EQ(graph.Disconnect(decoder_in), S_OK);
    EXPECT_FALSE(audio_out.IsConnected());
    EXPECT_EQ(graph.Disconnect(decoder_in), S_FALSE);
    // Video into an audio decoder is refused.
    EXPECT_TRUE(FAILED(graph.Connect(Pin(built.vidsub, "Output"), decoder_in)));
    // Connecting the same two pins again shows that the disconnect left both of them usable.
    EXPECT_EQ(graph.Connect(audio_out, decoder_in), S_OK);
}

TEST(HandBuiltGraph, structuralChangesNeedAStoppedGraph) {
    HandBuilt built(media_fixtures::MpegPsMpeg2Mpa());
    CFilterGraph& graph = *built.graph;
    ASSERT_EQ(graph.MediaControl()->Pause(), S_OK);
    ASSERT_TRUE(graph_test::Settle(graph));
    // Paused already counts as not stopped; the graph does not have to be running for a change to
    // be refused.
    EXPECT_EQ(graph.Disconnect(Pin(built.audio_decoder, "Input")), VFW_E_NOT_STOPPED);
    EXPECT_EQ(graph.RemoveFilter(built.audio), VFW_E_NOT_STOPPED);
    ASSERT_EQ(graph.MediaControl()->Stop(), S_OK);
    // A stopped graph can change, and plays on from where it stood.
    ASSERT_EQ(graph.MediaPosition()->put_CurrentPosition(2.0), S_OK);
    EXPECT_EQ(graph.Disconnect(Pin(built.audio_decoder, "Input")), S_OK);
    // The decoder's output is still connected to the audio renderer here, so removing a filter
    // does not require its pins to be disconnected first.
    EXPECT_EQ(graph.RemoveFilter(built.audio_decoder), S_OK);
    EXPECT_EQ(graph.RemoveFilter(built.audio), S_OK);
    // The splitter's audio output now leads nowhere, and the graph must settle all the same. At 25
    // frames a second, 2.0 s is frame 50.
    ASSERT_TRUE(graph_test::PauseAt(graph, 2.0));
    EXPECT_EQ(graph_test::ShownFrame(graph), 50);
    EXPECT_FALSE(graph.BasicAudio());
}

TEST(HandBuiltGraph, renderingADecoderOutputAddsARendererOrUsesAFreeFilter) {
    auto graph = CFilterGraph::Create();
    auto vidsub = Add(*graph, kVidSubDecoderFilterName);
    // Nothing free in the graph: a new renderer takes the pictures.
    ASSERT_EQ(graph->Render(Pin(vidsub, "Output")), S_OK);
    auto renderer = Pin(vidsub, "Output").ConnectedTo().Filter();
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->Name(), QStringLiteral("Video Renderer"));

    // A transform already in the graph comes first, and its output is rendered on.
    auto graph2 = CFilterGraph::Create();
    auto vidsub2 = Add(*graph2, kVidSubDecoderFilterName);
    // Wraps a plain GStreamer element, so its pins carry the element's own pad names, such as
    // "src", and not names like "Output".
    auto transform = std::make_shared<CElementFilter>(QStringLiteral("Flip"),
                                                      bmd::gst::MakeElement("videoflip"));
    ASSERT_EQ(graph2->AddFilter(transform), S_OK);
    ASSERT_EQ(graph2->Render(Pin(vidsub2, "Output")), S_OK);
    // Following the connections filter by filter shows the order: decoder, then the flip, then a
    // renderer that Render() added by itself.
    EXPECT_EQ(Pin(vidsub2, "Output").ConnectedTo().Filter(), transform);
    auto after = transform->FindPin(QStringLiteral("src")).ConnectedTo().Filter();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->Name(), QStringLiteral("Video Renderer"));
}

}  // namespace
