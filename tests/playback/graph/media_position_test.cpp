// Positions, durations and rates, through both kinds of graph: after a seek the picture
// on screen is the one at the time asked for.

#include "playback/graph/file_source.h"
#include "playback/graph/filter_graph.h"
#include "playback/graph/filter_registry.h"
#include "tests/playback/graph/graph_test_support.h"
#include "tests/support/media_fixtures.h"

#include <gtest/gtest.h>

namespace {

// The hand-built graph of a program stream with video and audio.
std::unique_ptr<CFilterGraph> HandBuilt(const QString& file) {
    auto graph = CFilterGraph::Create();
    // Adds a registered filter by name and returns it for wiring. It uses EXPECT because the
    // ASSERT macros need a function that returns void.
    auto add = [&](const char* name) {
        std::shared_ptr<CGraphFilter> f;
        EXPECT_EQ(graph->AddRegisteredFilter(QString::fromLatin1(name), &f), S_OK);
        return f;
    };
    auto source = add(kFileSourceFilterName);
    auto splitter = add(kSplitterFilterName);
    auto vidsub = add(kVidSubDecoderFilterName);
    auto video = add(kVideoRendererFilterName);
    auto decoder = add(kAudioDecoderFilterName);
    auto audio = add(kAudioRendererFilterName);
    // Load belongs to the file source and not to the base class handed out by AddRegisteredFilter,
    // hence the cast. The file is named before any pin is connected.
    dynamic_cast<CFileSourceFilter*>(source.get())->Load(file);
    // Connections run from the source downwards, so the splitter has its input before its Video
    // and Audio pins are looked up.
    EXPECT_EQ(graph->Connect(source->FindPin("Output"), splitter->FindPin("Input")), S_OK);
    EXPECT_EQ(graph->Connect(splitter->FindPin("Video"), vidsub->FindPin("Video")), S_OK);
    EXPECT_EQ(graph->Connect(vidsub->FindPin("Output"), video->FindPin("Input")), S_OK);
    EXPECT_EQ(graph->Connect(splitter->FindPin("Audio"), decoder->FindPin("Input")), S_OK);
    EXPECT_EQ(
        graph->Connect(decoder->FindPin("Output"), audio->FindPin("Audio Input pin (rendered)")),
        S_OK);
    return graph;
}

// One way of building a graph. The tests call make with a file, and name becomes the suffix of the
// test name.
struct Kind {
    const char* name;
    std::unique_ptr<CFilterGraph> (*make)(const QString& file);
};

// Gives Rendered the one-argument signature that Kind::make points to.
std::unique_ptr<CFilterGraph> Generic(const QString& file) {
    return graph_test::Rendered(file);
}

// Each TEST_P below runs once for every row, so both ways of building must give the same pictures,
// positions and rates.
const Kind kKinds[] = {{"Generic", &Generic}, {"HandBuilt", &HandBuilt}};

// The fixture holds no state: each test makes its own graph, so no position or rate carries over
// from another test.
class MediaPosition : public ::testing::TestWithParam<Kind> {};

TEST_P(MediaPosition, aSeekShowsThePictureAtTheTargetTime) {
    auto graph = GetParam().make(media_fixtures::MpegPsMpeg2Ac3());
    ASSERT_TRUE(graph);
    struct Seek {
        double seconds;
        int frame;
    };
    // Targets inside groups of pictures, on their first picture, and between pictures
    // (2.5 s lies inside frame 62, which is shown from 2.48 s to 2.52 s).
    const Seek seeks[] = {{1.0, 25}, {0.0, 0}, {2.5, 62}, {0.6, 15}, {3.2, 80}, {1.96, 49}};
    // The seeks follow one another on the same graph, so they go backwards as well as forwards.
    // The frame is the time multiplied by 25, rounded down: 3.2 s gives 80, and 2.5 s gives 62.5
    // and so 62.
    for (const Seek& s : seeks) {
        ASSERT_TRUE(graph_test::PauseAt(*graph, s.seconds)) << s.seconds;
        EXPECT_EQ(graph_test::ShownFrame(*graph), s.frame) << s.seconds;
        double position = -1;
        ASSERT_EQ(graph->MediaPosition()->get_CurrentPosition(&position), S_OK);
        // The position is the time asked for and not the start of the picture shown: for 2.5 s it
        // must read 2.5, although frame 62 begins at 2.48.
        EXPECT_NEAR(position, s.seconds, 0.001);
    }
}

TEST_P(MediaPosition, theTimelineStartsAtZeroAndLastsAsLongAsTheFile) {
    auto graph = GetParam().make(media_fixtures::MpegPsMpeg2Ac3());
    ASSERT_TRUE(graph);
    double duration = 0, position = -1;
    // The duration has to be known while the graph is still stopped, before the first pause.
    ASSERT_EQ(graph->MediaPosition()->get_Duration(&duration), S_OK);
    // The tolerance of 0.1 s is two and a half pictures at 25 a second.
    EXPECT_NEAR(duration, 4.0, 0.1);
    ASSERT_EQ(graph->MediaControl()->Pause(), S_OK);
    ASSERT_TRUE(graph_test::Settle(*graph));
    ASSERT_EQ(graph->MediaPosition()->get_CurrentPosition(&position), S_OK);
    EXPECT_NEAR(position, 0.0, 0.001);
    EXPECT_EQ(graph_test::ShownFrame(*graph), 0);
}

TEST_P(MediaPosition, aPositionSetWhileStoppedIsWhereThePauseBegins) {
    auto graph = GetParam().make(media_fixtures::MpegPsMpeg2Ac3());
    ASSERT_TRUE(graph);
    ASSERT_EQ(graph->MediaPosition()->put_CurrentPosition(1.4), S_OK);
    double position = -1;
    // Read back before the graph has been paused, so the position must be remembered without
    // anything streaming.
    ASSERT_EQ(graph->MediaPosition()->get_CurrentPosition(&position), S_OK);
    EXPECT_NEAR(position, 1.4, 0.001);
    ASSERT_EQ(graph->MediaControl()->Pause(), S_OK);
    ASSERT_TRUE(graph_test::Settle(*graph));
    // 1.4 s * 25 is frame 35: the pause starts at the stored position and not at the beginning.
    EXPECT_EQ(graph_test::ShownFrame(*graph), 35);
}

TEST_P(MediaPosition, positionsOutsideTheFileAreHeldToItsEnds) {
    auto graph = GetParam().make(media_fixtures::MpegPsMpeg2Ac3());
    ASSERT_TRUE(graph);
    double duration = 0, position = -1;
    ASSERT_EQ(graph->MediaPosition()->get_Duration(&duration), S_OK);
    // A negative position is accepted with S_OK and becomes exactly 0, which the comparison
    // without a tolerance checks.
    ASSERT_EQ(graph->MediaPosition()->put_CurrentPosition(-3.0), S_OK);
    ASSERT_EQ(graph->MediaPosition()->get_CurrentPosition(&position), S_OK);
    EXPECT_EQ(position, 0.0);
    // With a duration of about 4 s this asks for about 9 s, and the position must then equal the
    // duration.
    ASSERT_TRUE(graph_test::PauseAt(*graph, duration + 5.0));
    ASSERT_EQ(graph->MediaPosition()->get_CurrentPosition(&position), S_OK);
    EXPECT_DOUBLE_EQ(position, duration);
    // Running from the very end leaves nothing to play, yet the completion event still has to
    // come.
    ASSERT_EQ(graph->MediaControl()->Run(), S_OK);
    EXPECT_TRUE(graph_test::WaitForEvent(*graph, EC_COMPLETE));
}

TEST_P(MediaPosition, playsToTheEndAtFastAndSlowRates) {
    auto graph = GetParam().make(media_fixtures::MpegPsMpeg2Ac3());
    ASSERT_TRUE(graph);
    CMediaPosition* pos = graph->MediaPosition();
    double rate = 0;
    // Zero and negative rates are refused, and a refused rate leaves the old one, 1.0, in place.
    EXPECT_EQ(pos->put_Rate(0.0), E_INVALIDARG);
    EXPECT_EQ(pos->put_Rate(-1.0), E_INVALIDARG);
    ASSERT_EQ(pos->get_Rate(&rate), S_OK);
    EXPECT_EQ(rate, 1.0);

    // Fast: from 1 s at three times the speed.
    ASSERT_EQ(pos->put_CurrentPosition(1.0), S_OK);
    // Set while the graph is stopped, so the run begins at this rate: the 3 s or so that remain
    // take about one second.
    ASSERT_EQ(pos->put_Rate(3.0), S_OK);
    ASSERT_EQ(pos->get_Rate(&rate), S_OK);
    EXPECT_EQ(rate, 3.0);
    ASSERT_EQ(graph->MediaControl()->Run(), S_OK);
    EXPECT_TRUE(graph_test::WaitForEvent(*graph, EC_COMPLETE));

    // Slow: the last half second at a third of the speed, the rate changed while running.
    ASSERT_EQ(graph->MediaControl()->Pause(), S_OK);
    // The first run ended at the end of the file, so the position goes back before the graph runs
    // again.
    ASSERT_EQ(pos->put_CurrentPosition(3.5), S_OK);
    // Back to normal speed, so that the change to a third happens while the graph is running.
    ASSERT_EQ(pos->put_Rate(1.0), S_OK);
    ASSERT_EQ(graph->MediaControl()->Run(), S_OK);
    // Waits until the run has taken hold; the rate change below is meant for a graph in motion.
    ASSERT_TRUE(graph_test::Settle(*graph));
    // The half second that remains lasts about 1.5 s at this rate.
    ASSERT_EQ(pos->put_Rate(1.0 / 3.0), S_OK);
    ASSERT_EQ(pos->get_Rate(&rate), S_OK);
    EXPECT_DOUBLE_EQ(rate, 1.0 / 3.0);
    EXPECT_TRUE(graph_test::WaitForEvent(*graph, EC_COMPLETE));
    double position = 0;
    ASSERT_EQ(pos->get_CurrentPosition(&position), S_OK);
    // Playback must have moved on from the position that was set.
    EXPECT_GT(position, 3.5);
}

// GoogleTest builds the full test name from the returned string, which must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Graphs, MediaPosition, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
