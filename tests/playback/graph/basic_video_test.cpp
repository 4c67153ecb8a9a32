// The native size and the picture on screen as a packed bitmap.

#include "playback/graph/file_source.h"
#include "playback/graph/filter_graph.h"
#include "playback/graph/filter_registry.h"
#include "tests/playback/graph/graph_test_support.h"
#include "tests/support/media_fixtures.h"

#include <gtest/gtest.h>
#include <QThread>

namespace {

// Assembles four little-endian bytes whatever the host's byte order or alignment: D0 02 00 00
// gives 0xD0 + 0x02 * 256 = 720. Each byte is widened before its shift, so the top one cannot run
// into the sign bit of an int. Indexing is unchecked, so `at + 3` must lie inside the vector.
uint32_t U32(const std::vector<uint8_t>& d, size_t at) {
    return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 |
           uint32_t(d[at + 3]) << 24;
}
uint16_t U16(const std::vector<uint8_t>& d, size_t at) {
    return uint16_t(d[at] | d[at + 1] << 8);
}

// The pause at 1.48 s is what makes the last check expect 37: at 25 frames a second, 1.48 * 25 =
// 37.
TEST(BasicVideo, theCurrentImageIsAPackedBottomUpBitmapOfTheNativeSize) {
    auto graph = graph_test::Rendered(media_fixtures::MpegPsMpeg2Ac3());
    ASSERT_TRUE(graph);
    ASSERT_TRUE(graph_test::PauseAt(*graph, 1.48));
    CBasicVideo* video = graph->BasicVideo();
    ASSERT_TRUE(video);
    int32_t size = 0;
    // A null buffer only asks for the size. A row here takes 720 * 3 = 2160 bytes, already a
    // multiple of four, so the total has no padding: 40 + 1036800 = 1036840.
    ASSERT_EQ(video->GetCurrentImage(&size, nullptr), S_OK);
    EXPECT_EQ(size, 40 + 720 * 480 * 3);
    // Buffer and announced size are both one byte short, so the refusal is tested at its exact
    // boundary.
    std::vector<uint8_t> dib(size_t(size) - 1);
    int32_t small = size - 1;
    EXPECT_EQ(video->GetCurrentImage(&small, dib.data()), E_OUTOFMEMORY);
    EXPECT_EQ(video->GetCurrentImage(nullptr, dib.data()), E_POINTER);

    dib = graph_test::CurrentImage(*graph);
    ASSERT_EQ(dib.size(), size_t(size));
    EXPECT_EQ(U32(dib, 0), 40u);   // header size
    EXPECT_EQ(U32(dib, 4), 720u);  // width
    EXPECT_EQ(U32(dib, 8), 480u);  // height: positive, rows bottom-up
    EXPECT_EQ(U16(dib, 12), 1u);   // planes
    EXPECT_EQ(U16(dib, 14), 24u);  // bits per pixel
    EXPECT_EQ(U32(dib, 16), 0u);   // uncompressed
    EXPECT_EQ(U32(dib, 20), 720u * 480u * 3u);
    EXPECT_EQ(U32(dib, 32), 0u);  // no colour table
    // The frame number band sits in the top rows of the picture, the last rows of the
    // bitmap: reading it proves the orientation.
    EXPECT_EQ(media_fixtures::FrameNumberInDib(dib.data(), dib.size()), 37);
}

// A width of 66 needs padding, which the 720 pixel picture above cannot show.
TEST(BasicVideo, rowsOfAnOddWidthArePaddedToFourBytes) {
    auto graph = CFilterGraph::Create();
    auto source = graph_test::AppSource("video/x-raw, format=RGB, width=66, height=10");
    ASSERT_EQ(graph->AddFilter(source), S_OK);
    std::shared_ptr<CGraphFilter> renderer;
    ASSERT_EQ(graph->AddRegisteredFilter(QString::fromLatin1(kVideoRendererFilterName), &renderer),
              S_OK);
    ASSERT_EQ(graph->Connect(source->FindPin("src"), renderer->FindPin("Input")), S_OK);
    // No picture yet: nothing to hand out.
    int32_t size = 0;
    EXPECT_EQ(graph->BasicVideo()->GetCurrentImage(&size, nullptr), E_UNEXPECTED);
    ASSERT_EQ(graph->MediaControl()->Pause(), S_OK);
    // The graph is paused first and waited on only after this push, because without a frame from
    // the test there is no picture to settle on. The fill of 200 is non-zero so that picture bytes
    // differ from the zero padding.
    ASSERT_TRUE(graph_test::PushRgbFrame(*source, 66, 10, 0.0, 200));
    ASSERT_TRUE(graph_test::Settle(*graph));
    const std::vector<uint8_t> dib = graph_test::CurrentImage(*graph);
    const size_t row = 200;  // 66 * 3 = 198, padded to 200
    ASSERT_EQ(dib.size(), 40 + row * 10);
    for (size_t y = 0; y < 10; ++y) {
        const uint8_t* r = dib.data() + 40 + y * row;
        EXPECT_EQ(r[0], 200);
        EXPECT_EQ(r[197], 200);
        EXPECT_EQ(r[198], 0) << "padding";
        EXPECT_EQ(r[199], 0) << "padding";
    }
}

TEST(BasicVideo, subpicturesAreCompositedIntoThePicture) {
    auto graph = CFilterGraph::Create();
    // Uses EXPECT because a fatal ASSERT returns without a value, which a lambda returning a
    // filter does not allow.
    auto add = [&](const char* name) {
        std::shared_ptr<CGraphFilter> f;
        EXPECT_EQ(graph->AddRegisteredFilter(QString::fromLatin1(name), &f), S_OK);
        return f;
    };
    auto source = add(kFileSourceFilterName);
    auto splitter = add(kSplitterFilterName);
    auto vidsub = add(kVidSubDecoderFilterName);
    auto video = add(kVideoRendererFilterName);
    dynamic_cast<CFileSourceFilter*>(source.get())
        ->Load(media_fixtures::MpegPsMpeg2Ac3Subpicture());
    ASSERT_EQ(graph->Connect(source->FindPin("Output"), splitter->FindPin("Input")), S_OK);
    ASSERT_EQ(graph->Connect(splitter->FindPin("Video"), vidsub->FindPin("Video")), S_OK);
    ASSERT_EQ(graph->Connect(splitter->FindPin("SubPicture"), vidsub->FindPin("SubPicture")), S_OK);
    ASSERT_EQ(graph->Connect(vidsub->FindPin("Output"), video->FindPin("Input")), S_OK);

    // Each call fetches a fresh image and measures the same rectangle, so results from different
    // moments can be compared.
    auto box = [&] {
        const std::vector<uint8_t> dib = graph_test::CurrentImage(*graph);
        return media_fixtures::MeanBrightnessInDib(dib.data(), dib.size(), 210, 310, 510, 390);
    };
    // Played from the start, so that the subpicture arrives before its time (1 s to 3 s).
    ASSERT_EQ(graph->MediaControl()->Pause(), S_OK);
    ASSERT_TRUE(graph_test::Settle(*graph));
    const int before = box();
    ASSERT_EQ(graph->MediaControl()->Run(), S_OK);
    double position = 0;
    // Polls for at least 400 * 20 ms = 8 s before giving up, and aims at 1.9 s, near the middle of
    // the subpicture's time.
    for (int i = 0; i < 400 && position < 1.9; ++i) {
        QThread::msleep(20);
        graph->MediaPosition()->get_CurrentPosition(&position);
    }
    ASSERT_EQ(graph->MediaControl()->Pause(), S_OK);
    ASSERT_TRUE(graph_test::Settle(*graph));
    // Read again because playback went on between the last poll and the pause. The limits of 1.2
    // and 2.8 keep the picture 0.2 s inside both ends of the subpicture's span, so a slow machine
    // fails here and not in the brightness check.
    graph->MediaPosition()->get_CurrentPosition(&position);
    ASSERT_GT(position, 1.2);
    ASSERT_LT(position, 2.8);
    const int during = box();
    EXPECT_LT(before, 200);
    EXPECT_GT(during, 230);

    // A seek into the subtitle shows it at once; one past its end does not.
    struct Seek {
        double seconds;
        bool shown;
    };
    // The targets jump back and forth on purpose: into the subtitle, past its end, back inside,
    // then before its start. A subpicture left over from the previous position would show up as a
    // wrong result.
    for (const Seek& seek :
         {Seek{2.2, true}, Seek{3.4, false}, Seek{1.5, true}, Seek{0.4, false}}) {
        ASSERT_TRUE(graph_test::PauseAt(*graph, seek.seconds));
        const std::vector<uint8_t> dib = graph_test::CurrentImage(*graph);
        // The small addend keeps a product just below a whole number from being cut to the frame
        // before. 1.5 s gives 37.5 and so frame 37.
        EXPECT_EQ(media_fixtures::FrameNumberInDib(dib.data(), dib.size()),
                  int(seek.seconds * 25 + 1e-6));
        EXPECT_EQ(box() > 230, seek.shown) << seek.seconds << ": " << box();
    }
}

}  // namespace
