// Result codes and event codes: their numbers, texts and names.

#include "playback/graph/result_codes.h"
#include "playback/graph/event_codes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

// Pins down the numbers, texts and names of result and event codes, so that changing one by
// accident fails a test. Result codes are checked for their value, for which side of SUCCEEDED and
// FAILED they fall on, and for a distinct text, through both forms of AMGetErrorText. Event codes
// are checked by looking up their names and by packing a video size into one parameter and
// unpacking it again.
TEST(ResultCodes, keepTheirNumericValues) {
    EXPECT_EQ(uint32_t(S_OK), 0u);
    // Failure codes are negative as signed numbers; the cast lets them be compared with their
    // usual hexadecimal form.
    EXPECT_EQ(uint32_t(E_FAIL), 0x80004005u);
    EXPECT_EQ(uint32_t(E_UNEXPECTED), 0x8000FFFFu);
    EXPECT_EQ(uint32_t(E_ABORT), 0x80004004u);
    EXPECT_EQ(uint32_t(VFW_S_PARTIAL_RENDER), 0x00040242u);
    EXPECT_EQ(uint32_t(VFW_S_VIDEO_NOT_RENDERED), 0x00040257u);
    EXPECT_EQ(uint32_t(VFW_S_AUDIO_NOT_RENDERED), 0x00040258u);
    EXPECT_EQ(uint32_t(VFW_S_STATE_INTERMEDIATE), 0x00040237u);
    // The top bit alone decides: 0x00040242 has it clear and is a success, although it is not
    // S_OK.
    EXPECT_TRUE(SUCCEEDED(VFW_S_PARTIAL_RENDER));
    EXPECT_TRUE(FAILED(VFW_E_CANNOT_RENDER));
    EXPECT_FALSE(FAILED(S_FALSE));
}

TEST(AMGetErrorText, givesEveryCodeItsOwnSentence) {
    // The codes must differ from one another, since the test ends by comparing the number of texts
    // with the number of entries.
    const HRESULT codes[] = {S_OK,
                             E_FAIL,
                             E_UNEXPECTED,
                             E_ABORT,
                             E_INVALIDARG,
                             E_FILE_NOT_FOUND,
                             VFW_S_PARTIAL_RENDER,
                             VFW_S_VIDEO_NOT_RENDERED,
                             VFW_S_AUDIO_NOT_RENDERED,
                             VFW_S_STATE_INTERMEDIATE,
                             VFW_E_UNKNOWN_FILE_TYPE,
                             VFW_E_UNSUPPORTED_STREAM,
                             VFW_E_NOT_STOPPED,
                             VFW_E_CANNOT_CONNECT,
                             VFW_E_DVD_OPERATION_INHIBITED,
                             VFW_E_DVD_INVALIDDOMAIN,
                             VFW_E_DVD_NO_BUTTON,
                             VFW_E_COPYPROT_FAILED,
                             VFW_E_DVD_MENU_DOES_NOT_EXIST,
                             VFW_E_DVD_NO_ATTRIBUTES,
                             VFW_E_DVD_NO_GOUP_PGC,
                             VFW_E_DVD_LOW_PARENTAL_LEVEL,
                             VFW_E_DVD_NOT_IN_KARAOKE_MODE,
                             VFW_E_DVD_STREAM_DISABLED,
                             VFW_E_DVD_INVALID_DISC,
                             VFW_E_DVD_NO_RESUME_INFORMATION};
    // A set keeps equal texts once, so two codes with the same sentence leave it one short: 25
    // texts for the 26 codes.
    std::set<QString> texts;
    for (HRESULT hr : codes) {
        const QString text = AMGetErrorText(hr);
        EXPECT_FALSE(text.isEmpty());
        // The fallback text for a code without a sentence begins with this word, as the next test
        // shows.
        EXPECT_FALSE(text.startsWith(QLatin1String("Unknown"))) << std::hex << hr;
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), std::size(codes));
}

TEST(AMGetErrorText, namesAnUnknownCodeByItsNumber) {
    // The number is written with eight upper-case digits. The cast is needed because the literal
    // is too large for a signed 32-bit value.
    EXPECT_EQ(AMGetErrorText(static_cast<HRESULT>(0x8004ABCD)),
              QStringLiteral("Unknown error 0x8004ABCD."));
}

TEST(AMGetErrorText, copiesIntoABufferWithinItsSize) {
    char buffer[260];
    const uint32_t n = AMGetErrorText(E_UNEXPECTED, buffer, sizeof buffer);
    // The count returned leaves out the terminating zero.
    EXPECT_EQ(n, std::strlen(buffer));
    EXPECT_EQ(QString::fromLatin1(buffer), AMGetErrorText(E_UNEXPECTED));

    char small[8];
    // Filled with a visible character, so the zero checked at small[7] can only come from the
    // call.
    std::memset(small, 'x', sizeof small);
    // A text too long for the buffer is cut: 8 bytes hold 7 characters and the terminating zero.
    EXPECT_EQ(AMGetErrorText(E_UNEXPECTED, small, sizeof small), 7u);
    EXPECT_EQ(small[7], '\0');
    // With no buffer, or with a size of 0, there is no room even for the terminator, and the count
    // is 0.
    EXPECT_EQ(AMGetErrorText(E_UNEXPECTED, nullptr, 260), 0u);
    EXPECT_EQ(AMGetErrorText(E_UNEXPECTED, small, 0), 0u);
}

TEST(EventCodes, keepTheirNumericValuesAndNames) {
    struct Row {
        int32_t code;
        const char* name;
    };
    const Row rows[] = {{0x01, "EC_COMPLETE"},
                        {0x02, "EC_USERABORT"},
                        {0x03, "EC_ERRORABORT"},
                        {0x0A, "EC_VIDEO_SIZE_CHANGED"},
                        {0x0101, "EC_DVD_DOMAIN_CHANGE"},
                        {0x0102, "EC_DVD_TITLE_CHANGE"},
                        {0x010C, "EC_DVD_ERROR"},
                        {0x0110, "EC_DVD_PLAYBACK_RATE_CHANGE"},
                        {0x0113, "EC_DVD_ANGLES_AVAILABLE"}};
    for (const Row& r : rows) EXPECT_EQ(EventCodeName(r.code), r.name);
    // A code that is not in the table gives an empty name and not a made-up one.
    EXPECT_TRUE(EventCodeName(0x0999).empty());
    // Besides the name, the table entry tells what kind of value a parameter carries, here a
    // number.
    EXPECT_EQ(FindEventCode(EC_DVD_ANGLE_CHANGE)->param2, EventParam::kNumber);
}

TEST(EventCodes, packTheVideoSizeIntoOneParameter) {
    const intptr_t p = MakeVideoSizeParam(720, 480);
    // The width is in the low 16 bits and the height above it: 720 + 480 * 65536 = 31458000.
    // Unequal sides make swapped halves show.
    EXPECT_EQ(p, 720 | (480 << 16));
    EXPECT_EQ(VideoSizeParamWidth(p), 720);
    EXPECT_EQ(VideoSizeParamHeight(p), 480);
}

}  // namespace
