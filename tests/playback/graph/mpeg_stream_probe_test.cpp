// What the splitter sees when it looks at the start of a file.

#include "playback/graph/mpeg_stream_probe.h"
#include "tests/support/media_fixtures.h"

#include <gtest/gtest.h>

namespace {

using bmd::graph_internal::AudioKind;
using bmd::graph_internal::ProbeMpegProgramStream;
using bmd::graph_internal::ProbeMpegProgramStreamFile;

// Compares what the probe reports for the start of a medium, its stream numbers, kind of audio and
// picture size, with a table of expected values. A row names a fixture and its expected streams,
// and the parameterized test probes that file and checks field by field. Two further tests cover
// input that yields no streams and a short byte sequence cut at every length.
struct ProbeCase {
    const char* name;
    // A function and not a path, so the fixture is asked for when the test runs and not while the
    // static table is built.
    QString (*file)();
    // -1 stands for a stream the file does not have: VideoOnlyMpeg2 has audio_id -1 together with
    // AudioKind::kNone.
    int video_id, audio_id;
    AudioKind audio_kind;
    int subpicture_id;
    int width, height;
};

const ProbeCase kProbeCases[] = {
    {"MpegPsMpeg2Ac3", &media_fixtures::MpegPsMpeg2Ac3, 0xE0, 0x80, AudioKind::kAc3, -1, 720, 480},
    {"MpegPsMpeg2Ac3Subpicture", &media_fixtures::MpegPsMpeg2Ac3Subpicture, 0xE0, 0x80,
     AudioKind::kAc3, 0x20, 720, 480},
    {"MpegPsMpeg2Mpa", &media_fixtures::MpegPsMpeg2Mpa, 0xE0, 0xC0, AudioKind::kMpeg, -1, 352, 288},
    {"MpegPsMpeg2Lpcm", &media_fixtures::MpegPsMpeg2Lpcm, 0xE0, 0xA0, AudioKind::kLpcm, -1, 352,
     288},
    {"Mpeg1System", &media_fixtures::Mpeg1System, 0xE0, 0xC0, AudioKind::kMpeg, -1, 352, 240},
    {"VideoOnlyMpeg2", &media_fixtures::VideoOnlyMpeg2, 0xE0, -1, AudioKind::kNone, -1, 352, 288},
    {"Truncated", &media_fixtures::Truncated, 0xE0, 0x80, AudioKind::kAc3, -1, 720, 480},
};

class MpegStreamProbe : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(MpegStreamProbe, findsTheStreamsOfTheFile) {
    const ProbeCase& c = GetParam();
    const auto streams = ProbeMpegProgramStreamFile(c.file());
    // The result is empty when no program stream is found, so this must hold before the fields are
    // read.
    ASSERT_TRUE(streams);
    EXPECT_EQ(streams->video_id, c.video_id);
    EXPECT_EQ(streams->audio_id, c.audio_id);
    EXPECT_EQ(streams->audio_kind, c.audio_kind);
    EXPECT_EQ(streams->subpicture_id, c.subpicture_id);
    EXPECT_EQ(streams->width, c.width);
    EXPECT_EQ(streams->height, c.height);
}

INSTANTIATE_TEST_SUITE_P(Media, MpegStreamProbe, ::testing::ValuesIn(kProbeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain TEST can share the name because the parameterized suite is registered as
// Media/MpegStreamProbe.
TEST(MpegStreamProbe, refusesWhatIsNotAProgramStream) {
    for (const QString& file : {media_fixtures::AudioOnlyMp3(), media_fixtures::MatroskaMpeg2(),
                                media_fixtures::Garbage(), media_fixtures::Missing()})
        EXPECT_FALSE(ProbeMpegProgramStreamFile(file)) << file.toStdString();
}

TEST(MpegStreamProbe, survivesDataCutAnywhere) {
    // A pack header and then a packet header whose length runs past the end.
    const uint8_t data[] = {0,    0,    1, 0xBA, 0x44, 0,    4,    0,    4,    1,    1,   0x89,
                            0xC3, 0xF8, 0, 0,    1,    0xE0, 0x07, 0xEC, 0x81, 0x80, 0x05};
    // n goes up to and including the full 23 bytes. For the shorter cuts the call just has to
    // return.
    for (size_t n = 0; n <= sizeof data; ++n) {
        const auto streams = ProbeMpegProgramStream(data, n);
        // The pack header takes 14 bytes, and the packet's start code and length take 6 more, so
        // from 20 on the video stream is known. Its length, 0x07EC or 2028, reaches far past the 3
        // bytes that can follow.
        if (n >= 20) {
            ASSERT_TRUE(streams) << n;
            EXPECT_EQ(streams->video_id, 0xE0);
            // The bytes hold no picture size, so the width stays 0 although the stream was found.
            EXPECT_EQ(streams->width, 0);
        }
    }
}

}  // namespace
