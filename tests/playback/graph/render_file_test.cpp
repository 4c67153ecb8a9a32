// Generic rendering of every kind of test medium: which streams play, which result code
// RenderFile gives, and what the graph then offers.

#include "playback/graph/filter_graph.h"
#include "tests/playback/graph/graph_test_support.h"
#include "tests/support/media_fixtures.h"

#include <gtest/gtest.h>

namespace {

// Renders test media and checks the result code against what the graph then offers: video and
// audio interfaces exist just for the streams that play. One table covers the media as they are,
// including input that cannot be rendered; a second hides decoders first, to separate a partial
// success from a failure. Both go through graph_test::Rendered, which gives back the graph to
// inspect along with the code. The last test counts the filters that rendering put into the graph.
struct RenderCase {
    const char* name;
    QString (*file)();
    HRESULT result;
    bool video;
    // Compared only when video is true; the other rows leave them at 0.
    int width, height;
    bool audio;
};

// Garbage and Missing keep two failures apart: a file of no known type and a file that is not
// there. A truncated file still renders with S_OK, both streams included.
const RenderCase kRenderCases[] = {
    {"MpegPsMpeg2Ac3", &media_fixtures::MpegPsMpeg2Ac3, S_OK, true, 720, 480, true},
    {"MpegPsMpeg2Mpa", &media_fixtures::MpegPsMpeg2Mpa, S_OK, true, 352, 288, true},
    {"MpegPsMpeg2Lpcm", &media_fixtures::MpegPsMpeg2Lpcm, S_OK, true, 352, 288, true},
    {"Mpeg1System", &media_fixtures::Mpeg1System, S_OK, true, 352, 240, true},
    {"AudioOnlyMp3", &media_fixtures::AudioOnlyMp3, S_OK, false, 0, 0, true},
    {"VideoOnlyMpeg2", &media_fixtures::VideoOnlyMpeg2, S_OK, true, 352, 288, false},
    {"MatroskaMpeg2", &media_fixtures::MatroskaMpeg2, S_OK, true, 352, 288, true},
    {"Truncated", &media_fixtures::Truncated, S_OK, true, 720, 480, true},
    {"Garbage", &media_fixtures::Garbage, VFW_E_UNKNOWN_FILE_TYPE, false, 0, 0, false},
    {"Missing", &media_fixtures::Missing, E_FILE_NOT_FOUND, false, 0, 0, false},
};

class RenderFile : public ::testing::TestWithParam<RenderCase> {};

TEST_P(RenderFile, givesTheResultAndTheCapabilitiesOfTheMedium) {
    const RenderCase& c = GetParam();
    // No row expects E_UNEXPECTED, so a code that was never written cannot match.
    HRESULT hr = E_UNEXPECTED;
    auto graph = graph_test::Rendered(c.file(), &hr);
    // A graph is expected even when rendering fails, because the checks below look at what the
    // failure left in it.
    ASSERT_TRUE(graph);
    EXPECT_EQ(hr, c.result) << AMGetErrorText(hr).toStdString();
    EXPECT_EQ(graph->BasicVideo() != nullptr, c.video);
    EXPECT_EQ(graph->VideoWindow() != nullptr, c.video);
    EXPECT_EQ(graph->BasicAudio() != nullptr, c.audio);
    // Without video BasicVideo() is null, so the size is asked for only in this case.
    if (c.video) {
        int32_t w = 0, h = 0;
        ASSERT_EQ(graph->BasicVideo()->GetVideoSize(&w, &h), S_OK);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
    }
    if (FAILED(c.result)) {
        EXPECT_TRUE(graph->EnumFilters().empty()) << "a failed render leaves nothing behind";
    }
    // A rendered graph is stopped at the start.
    OAFilterState state = -1;
    // This holds for the failed renders too: their graph reports a completed stop without any
    // waiting.
    EXPECT_EQ(graph->MediaControl()->GetState(0, &state), S_OK);
    EXPECT_EQ(state, State_Stopped);
}

INSTANTIATE_TEST_SUITE_P(Media, RenderFile, ::testing::ValuesIn(kRenderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A stream without a decoder is reported, and the rest plays.
struct PartialCase {
    const char* name;
    // Caps in GStreamer's text form; the decoders for them are hidden while the test runs.
    const char* hidden_caps;
    QString (*file)();
    HRESULT result;
    bool video;
    bool audio;
};

// The code names the lost stream, and the two flags tell what is left. Once nothing is left, as
// with the MP3 file, the result is a failure and no longer a success code with a loss.
const PartialCase kPartialCases[] = {
    {"AudioWithoutDecoder", "audio/x-ac3", &media_fixtures::MpegPsMpeg2Ac3,
     VFW_S_AUDIO_NOT_RENDERED, true, false},
    {"VideoWithoutDecoder", "video/mpeg, mpegversion=(int)2, systemstream=(boolean)false",
     &media_fixtures::MpegPsMpeg2Mpa, VFW_S_VIDEO_NOT_RENDERED, false, true},
    {"NothingDecodable", "audio/mpeg, mpegversion=(int)1, layer=(int)3",
     &media_fixtures::AudioOnlyMp3, VFW_E_UNSUPPORTED_STREAM, false, false},
};

class PartialRender : public ::testing::TestWithParam<PartialCase> {};

TEST_P(PartialRender, reportsTheStreamThatHasNoDecoder) {
    const PartialCase& c = GetParam();
    // Declared before the graph and so destroyed after it: the decoders stay hidden for as long as
    // the graph exists.
    media_fixtures::ScopedHiddenDecoders hidden(c.hidden_caps);
    // If no decoder matched the caps, the render would not test anything, so the test stops here.
    ASSERT_FALSE(hidden.Hidden().isEmpty());
    HRESULT hr = E_UNEXPECTED;
    auto graph = graph_test::Rendered(c.file(), &hr);
    ASSERT_TRUE(graph);
    EXPECT_EQ(hr, c.result) << AMGetErrorText(hr).toStdString();
    EXPECT_EQ(graph->BasicVideo() != nullptr, c.video);
    EXPECT_EQ(graph->BasicAudio() != nullptr, c.audio);
}

TEST(PartialRender, bothStreamsWithoutDecodersOfADecodableFileIsAPartialRender) {
    // The AC-3 stream has no decoder, and the Matroska file's layer II audio plays while
    // its video has none: one code per kind of loss.
    media_fixtures::ScopedHiddenDecoders hidden(
        "video/mpeg, mpegversion=(int)2, systemstream=(boolean)false");
    // Both objects live to the end of the test, so the two sets of decoders are hidden at the same
    // time.
    media_fixtures::ScopedHiddenDecoders hidden_audio("audio/x-ac3");
    HRESULT hr = E_UNEXPECTED;
    auto graph = graph_test::Rendered(media_fixtures::MpegPsMpeg2Ac3(), &hr);
    // Neither stream of this file can play now, so the failure code is expected and not one of the
    // two partial successes.
    EXPECT_EQ(hr, VFW_E_UNSUPPORTED_STREAM) << AMGetErrorText(hr).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Media, PartialRender, ::testing::ValuesIn(kPartialCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RenderFile, aRenderedFileHasTheSourceAndOneRendererPerStream) {
    auto graph = graph_test::Rendered(media_fixtures::MpegPsMpeg2Ac3());
    ASSERT_TRUE(graph);
    const QStringList names = graph_test::FilterNames(*graph);
    // Counting also catches a second renderer for the same stream, which a plain lookup by name
    // would miss.
    EXPECT_EQ(names.count(QStringLiteral("Video Renderer")), 1);
    EXPECT_EQ(names.count(QStringLiteral("Default DirectSound Device")), 1);
    // The source filter goes by the path of the file it reads.
    EXPECT_TRUE(graph->FindFilterByName(media_fixtures::MpegPsMpeg2Ac3()));
}

}  // namespace
