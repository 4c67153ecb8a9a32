// The compositing step on pictures made here: captions read from each picture's meta,
// a picture shown again counted once, and the page drawn only while the service is on.

#include <gtest/gtest.h>

#include <gst/gst.h>
#include <gst/video/video.h>

#include "playback/captions/caption_overlay.h"

namespace {

using captions::PicturePairs;

std::uint8_t Parity(std::uint8_t b) {
    return __builtin_parity(b) ? b : static_cast<std::uint8_t>(b | 0x80);
}

constexpr int kWidth = 320;
constexpr int kHeight = 240;

class CaptionOverlay : public ::testing::Test {
protected:
    void SetUp() override {
        gst_init(nullptr, nullptr);
        GstCaps* caps =
            gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "I420", "width", G_TYPE_INT,
                                kWidth, "height", G_TYPE_INT, kHeight, nullptr);
        overlay.SetFormat(caps);
        gst_caps_unref(caps);
        gst_video_info_set_format(&info, GST_VIDEO_FORMAT_I420, kWidth, kHeight);
    }

    // A grey picture with the pairs as caption meta (numbered when `number` >= 0).
    GstBuffer* Picture(const std::vector<std::pair<int, int>>& codes, int number) {
        GstBuffer* buffer = gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&info), nullptr);
        gst_buffer_memset(buffer, 0, 0x80, GST_VIDEO_INFO_SIZE(&info));
        PicturePairs pairs;
        for (auto [a, b] : codes)
            pairs.push_back(
                {1, Parity(static_cast<std::uint8_t>(a)), Parity(static_cast<std::uint8_t>(b))});
        std::vector<std::uint8_t> bytes = captions::ToCea708Raw(pairs);
        if (number >= 0)
            captions::AppendPictureTag(&bytes, static_cast<std::uint8_t>(number));
        if (!bytes.empty())
            gst_buffer_add_video_caption_meta(buffer, GST_VIDEO_CAPTION_TYPE_CEA708_RAW,
                                              bytes.data(), bytes.size());
        return buffer;
    }
    // Passes the picture through; the picture that comes out.
    GstBuffer* Process(GstBuffer* buffer) {
        overlay.Process(&buffer);
        return buffer;
    }
    void Show(GstBuffer* buffer) { gst_buffer_unref(Process(buffer)); }
    // A copy with memory of its own, as an overlay makes when it draws anew.
    static GstBuffer* RedrawnCopy(GstBuffer* buffer) { return gst_buffer_copy_deep(buffer); }

    // The pop-on caption "HI", one picture each.
    std::vector<std::vector<std::pair<int, int>>> PopOnHi() {
        return {{{0x14, 0x20}}, {{0x14, 0x20}}, {{0x14, 0x70}},
                {{'H', 'I'}},   {{0x14, 0x2F}}, {{0x14, 0x2F}}};
    }

    captions::CCaptionOverlay overlay;
    GstVideoInfo info{};
};

TEST_F(CaptionOverlay, aNumberedPictureShownAgainBringsItsCaptionsOnce) {
    int number = 0;
    for (const auto& codes : PopOnHi()) {
        GstBuffer* picture = Picture(codes, number++);
        if (codes.front().first == 'H') {
            // Shown three times, drawn anew each time.
            Show(RedrawnCopy(picture));
            Show(RedrawnCopy(picture));
        }
        Show(picture);
    }
    EXPECT_EQ(overlay.Text(), "HI");
    EXPECT_TRUE(overlay.CaptionDataSeen());
}

TEST_F(CaptionOverlay, anUnnumberedPictureShownAgainIsKnownByItsMemory) {
    for (const auto& codes : PopOnHi()) {
        GstBuffer* picture = Picture(codes, -1);
        if (codes.front().first == 'H') {
            // The same memory pushed again, with a new time stamp.
            GstBuffer* again = gst_buffer_copy(picture);
            GST_BUFFER_PTS(again) = 5 * GST_SECOND;
            Show(again);
        }
        Show(picture);
    }
    EXPECT_EQ(overlay.Text(), "HI");
}

TEST_F(CaptionOverlay, theSameCodesOnTheNextPictureAreFedAgain) {
    // "HI" on two pictures in a row is "HIHI".
    int number = 0;
    for (const auto& codes : std::vector<std::vector<std::pair<int, int>>>{
             {{0x14, 0x20}}, {{0x14, 0x70}}, {{'H', 'I'}}, {{'H', 'I'}}, {{0x14, 0x2F}}})
        Show(Picture(codes, number++));
    EXPECT_EQ(overlay.Text(), "HIHI");
}

TEST_F(CaptionOverlay, thePageIsDrawnOnlyWhileTheServiceIsOn) {
    int number = 0;
    for (const auto& codes : PopOnHi()) Show(Picture(codes, number++));
    ASSERT_EQ(overlay.Text(), "HI");
    auto changedBytes = [&](GstBuffer* out) {
        GstMapInfo map;
        EXPECT_TRUE(gst_buffer_map(out, &map, GST_MAP_READ));
        std::size_t changed = 0;
        for (std::size_t i = 0; i < map.size; ++i) changed += map.data[i] != 0x80 ? 1 : 0;
        gst_buffer_unmap(out, &map);
        gst_buffer_unref(out);
        return changed;
    };
    EXPECT_EQ(changedBytes(Process(Picture({}, number++))), 0u) << "off by default";
    overlay.SetEnabled(true);
    EXPECT_GT(changedBytes(Process(Picture({}, number++))), 100u);
    overlay.SetEnabled(false);
    EXPECT_EQ(changedBytes(Process(Picture({}, number++))), 0u);
    // A flush takes the caption away.
    overlay.SetEnabled(true);
    overlay.Reset();
    EXPECT_EQ(overlay.Text(), "");
    EXPECT_EQ(changedBytes(Process(Picture({}, number++))), 0u);
}

TEST_F(CaptionOverlay, picturesWithoutAFormatOrWithGarbageMetaAreLeftAlone) {
    captions::CCaptionOverlay fresh;
    fresh.SetEnabled(true);
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, 16, nullptr);
    const std::uint8_t junk[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    gst_buffer_add_video_caption_meta(buffer, GST_VIDEO_CAPTION_TYPE_CEA708_CDP, junk, sizeof junk);
    fresh.Process(&buffer);
    ASSERT_NE(buffer, nullptr);
    gst_buffer_unref(buffer);
    GstBuffer* none = nullptr;
    fresh.Process(&none);
    fresh.SetFormat(nullptr);
    EXPECT_EQ(fresh.Text(), "");
}

}  // namespace
