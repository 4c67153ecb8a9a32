// The 608 decoder on libzvbi: captions fed pair by pair come back as the page's text and
// as a drawn image whose background follows the draw mode.

#include <gtest/gtest.h>

#include <string>

#include "playback/captions/cc_decoder.h"

namespace {

using captions::CcPair;
using captions::PicturePairs;

std::uint8_t Parity(std::uint8_t b) {
    return __builtin_parity(b) ? b : static_cast<std::uint8_t>(b | 0x80);
}

// A pop-on caption of `text` on row 15, one pair a picture, as a disc sends it.
std::vector<PicturePairs> PopOn(const std::string& text) {
    std::vector<std::pair<int, int>> codes{{0x14, 0x20}, {0x14, 0x20}, {0x14, 0x2E},
                                           {0x14, 0x2E}, {0x14, 0x70}, {0x14, 0x70}};
    std::string chars = text;
    if (chars.size() % 2)
        chars.push_back('\0');
    for (std::size_t i = 0; i < chars.size(); i += 2) codes.push_back({chars[i], chars[i + 1]});
    codes.push_back({0x14, 0x2F});
    codes.push_back({0x14, 0x2F});
    std::vector<PicturePairs> pictures;
    for (auto [a, b] : codes)
        pictures.push_back(
            {{1, Parity(static_cast<std::uint8_t>(a)), Parity(static_cast<std::uint8_t>(b))}});
    return pictures;
}

void FeedAll(captions::CCaptionDecoder& decoder, const std::vector<PicturePairs>& pictures) {
    for (const PicturePairs& p : pictures) decoder.Feed(p);
}

TEST(CaptionDecoder, aPopOnCaptionShowsItsTextOnceItIsDisplayed) {
    captions::CCaptionDecoder decoder;
    auto pictures = PopOn("HELLO CAPTIONS");
    const PicturePairs endOfCaption = pictures.back();
    pictures.pop_back();
    pictures.pop_back();
    FeedAll(decoder, pictures);
    EXPECT_EQ(decoder.Text(), "") << "still in the memory that is not shown";
    const auto before = decoder.Changes();
    decoder.Feed(endOfCaption);
    EXPECT_EQ(decoder.Text(), "HELLO CAPTIONS");
    EXPECT_GT(decoder.Changes(), before);
    EXPECT_EQ(decoder.Text(3), "") << "CC3 has nothing";
    decoder.Reset();
    EXPECT_EQ(decoder.Text(), "");
}

std::vector<PicturePairs> Pairs(const std::vector<std::pair<int, int>>& codes) {
    std::vector<PicturePairs> pictures;
    for (auto [a, b] : codes)
        pictures.push_back(
            {{1, Parity(static_cast<std::uint8_t>(a)), Parity(static_cast<std::uint8_t>(b))}});
    return pictures;
}

// libzvbi shows roll-up and paint-on text a word at a time: at a blank or a carriage
// return.
TEST(CaptionDecoder, rollUpCaptionsShowEachRowAndScrollItUp) {
    captions::CCaptionDecoder decoder;
    // RU2 twice, PAC row 15, "ONE", CR twice: the row rolls up, the new one is empty.
    FeedAll(decoder, Pairs({{0x14, 0x25},
                            {0x14, 0x25},
                            {0x14, 0x70},
                            {0x14, 0x70},
                            {'O', 'N'},
                            {'E', 0},
                            {0x14, 0x2D},
                            {0x14, 0x2D}}));
    EXPECT_EQ(decoder.Text(), "ONE");
    FeedAll(decoder, Pairs({{'T', 'W'}, {'O', ' '}}));
    EXPECT_EQ(decoder.Text(), "ONE\nTWO");
    // The next row rolls the first out of the two-row window.
    FeedAll(decoder, Pairs({{0x14, 0x2D}, {0x14, 0x2D}, {'S', 'I'}, {'X', ' '}}));
    EXPECT_EQ(decoder.Text(), "TWO\nSIX");
}

TEST(CaptionDecoder, paintOnCaptionsShowWithoutAnEndOfCaptionAndGoWithTheDisplayedMemory) {
    captions::CCaptionDecoder decoder;
    // RDC twice, PAC row 15, "HI ", then EDM twice.
    FeedAll(decoder,
            Pairs({{0x14, 0x29}, {0x14, 0x29}, {0x14, 0x70}, {0x14, 0x70}, {'H', 'I'}, {' ', 0}}));
    EXPECT_EQ(decoder.Text(), "HI");
    FeedAll(decoder, Pairs({{0x14, 0x2C}, {0x14, 0x2C}}));
    EXPECT_EQ(decoder.Text(), "");
}

TEST(CaptionDecoder, charactersWithAParityErrorAreNotShownAsThemselves) {
    captions::CCaptionDecoder decoder;
    auto pictures = PopOn("HELLO");
    // "LL" with its parity bit flipped on the first L.
    pictures[7] = {{1, static_cast<std::uint8_t>(Parity('L') ^ 0x80), Parity('L')}};
    FeedAll(decoder, pictures);
    const std::string text = decoder.Text();
    EXPECT_NE(text, "HELLO");
    EXPECT_EQ(text.substr(0, 2), "HE");
}

TEST(CaptionDecoder, fillerAndGarbageNeverShowAnything) {
    captions::CCaptionDecoder decoder;
    for (int i = 0; i < 100; ++i) {
        decoder.Feed({{1, 0x80, 0x80}, {2, 0x80, 0x80}});
        decoder.Feed({{1, 0xFF, 0xFF}, {2, 0xFF, 0xFF}});
        decoder.Feed({});
    }
    EXPECT_EQ(decoder.Text(), "");
    captions::CaptionImage image;
    EXPECT_FALSE(decoder.Draw(&image, false, 0));
}

TEST(CaptionDecoder, drawsTheCaptionRowsOpaqueOrWithATransparentBackground) {
    captions::CCaptionDecoder decoder;
    FeedAll(decoder, PopOn("HELLO"));
    captions::CaptionImage opaque, transparent;
    ASSERT_TRUE(decoder.Draw(&opaque, false, 0));
    ASSERT_TRUE(decoder.Draw(&transparent, true, 0));
    EXPECT_EQ(opaque.firstRow, 14) << "row 15 of 15";
    EXPECT_EQ(opaque.rowCount, 1);
    ASSERT_EQ(opaque.bgra.size(), std::size_t(opaque.width) * opaque.height * 4);
    auto count = [](const captions::CaptionImage& image, auto test) {
        int n = 0;
        for (std::size_t i = 0; i < image.bgra.size(); i += 4) n += test(&image.bgra[i]) ? 1 : 0;
        return n;
    };
    const auto visible = [](const std::uint8_t* p) { return p[3] != 0; };
    const auto white = [](const std::uint8_t* p) {
        return p[3] != 0 && p[0] > 200 && p[1] > 200 && p[2] > 200;
    };
    const int opaqueVisible = count(opaque, visible);
    const int transparentVisible = count(transparent, visible);
    EXPECT_GT(count(opaque, white), 0);
    EXPECT_EQ(count(opaque, white), count(transparent, white)) << "the same characters";
    EXPECT_GT(opaqueVisible, transparentVisible) << "the background goes in transparent mode";
    // Five characters of 34 columns: most of the row stays clear.
    EXPECT_LT(opaqueVisible, opaque.width * opaque.height / 2);
    // A background colour replaces the black.
    captions::CaptionImage blue;
    ASSERT_TRUE(decoder.Draw(&blue, false, 0x00FF0000));
    const auto blueBackground = [](const std::uint8_t* p) {
        return p[3] == 0xFF && p[0] == 0xFF && p[1] == 0 && p[2] == 0;
    };
    EXPECT_GT(count(blue, blueBackground), 0);
    EXPECT_EQ(count(opaque, blueBackground), 0);
}

}  // namespace
