// The language table the player offers and the names of a disc's tracks.

#include <gtest/gtest.h>

#include <QFile>

#include "playback/dvd_state/dvd_language_list.h"
#include "playback/dvd_state/dvd_state_cache.h"

namespace {

// Checks the player's language table, the track names built from it, and the answers of a state
// cache that has no navigator. Audio and Subpicture build zeroed attribute blocks with just the
// language letters (bytes 2 and 3) and the extension (byte 5) filled in, which the naming
// functions then turn into text. The tests share no state.
dvd::AudioAttributes Audio(char first, char second, uint8_t extension) {
    dvd::AudioAttributes a{};
    a[2] = uint8_t(first);
    a[3] = uint8_t(second);
    a[5] = extension;
    return a;
}

// Same byte positions as in Audio, but the extension number has its own meanings for subtitles.
dvd::SubpictureAttributes Subpicture(char first, char second, uint8_t extension) {
    dvd::SubpictureAttributes a{};
    a[2] = uint8_t(first);
    a[3] = uint8_t(second);
    a[5] = extension;
    return a;
}

// Entry 0 stands for the disc's default and has no language code. A new entry has to raise the
// count and bring its own flag icon.
TEST(DvdLanguageList, elevenEntriesWithTheirIdsAndFlags) {
    ASSERT_EQ(CDvdLanguageList::kCount, 11);
    EXPECT_EQ(CDvdLanguageList::Name(0), QString("DVD Disc Default"));
    EXPECT_TRUE(CDvdLanguageList::Code(0).isEmpty());
    EXPECT_EQ(CDvdLanguageList::FlagIconId(0), 378);
    EXPECT_EQ(CDvdLanguageList::Code(4), QString("fr"));
    EXPECT_EQ(CDvdLanguageList::LanguageIdForName("French"), 1036);
    EXPECT_EQ(CDvdLanguageList::IndexOfName("Swedish"), 10);
    // Names match by exact case, and a miss gives -1, outside the valid indexes 0 to 10.
    EXPECT_EQ(CDvdLanguageList::IndexOfName("swedish"), -1);
    EXPECT_EQ(CDvdLanguageList::LanguageIdForName("Klingon"), -1);
    EXPECT_EQ(CDvdLanguageList::NameForCode("nl"), QString("Dutch"));
    EXPECT_EQ(CDvdLanguageList::NameForCode("xx"), QString("Unknown"));
    for (int i = 0; i < CDvdLanguageList::kCount; ++i)
        EXPECT_TRUE(QFile::exists(CDvdLanguageList::FlagIconPath(i)))
            << CDvdLanguageList::FlagIconPath(i).toStdString();
}

// Ids with no entry, 0 included, give "Unknown", whereas dvd::EnglishLanguageName gives an empty
// string for 0.
TEST(DvdLanguageList, languageNamesComeFromTheLanguageTable) {
    EXPECT_EQ(CDvdLanguageList::LanguageName(1033), QString("English"));
    EXPECT_EQ(CDvdLanguageList::LanguageName(0), QString("Unknown"));
    EXPECT_EQ(CDvdLanguageList::LanguageName(9999), QString("Unknown"));
}

// One input with two expected names, because the same extension reads differently for audio and
// subtitles: 3 is a director's commentary in one and a children's caption in the other.
struct TrackCase {
    char first, second;
    uint8_t extension;
    uint32_t languageId;
    const char* audio;
    const char* subtitle;
};

// With language id 0 the two stored letters decide, in either case, and letters that match nothing
// give "Unknown". The extension then adds its text in brackets; 0 adds none, and 15 adds one to
// subtitles but not to audio.
TEST(DvdLanguageList, trackNamesTakeTheLanguageThenTheStoredCodeThenTheExtension) {
    for (const TrackCase& c : {
             TrackCase{'n', 'l', 3, 1043, "Dutch (Directors Comments)",
                       "Dutch (Caption for Children)"},
             // Lower-case codes as discs store them, with no language id: the code names it.
             TrackCase{'s', 'v', 0, 0, "Swedish", "Swedish"},
             TrackCase{'E', 'S', 1, 0, "Spanish (Normal Captions)",
                       "Spanish (Normal Sized Characters)"},
             TrackCase{'x', 'x', 2, 0, "Unknown (For The Visually Impaired)",
                       "Unknown (Larger Sized Characters)"},
             TrackCase{0, 0, 15, 0, "Unknown", "Unknown (Directors Comments For Children)"},
         }) {
        EXPECT_EQ(
            CDvdLanguageList::AudioTrackName(Audio(c.first, c.second, c.extension), c.languageId),
            QString(c.audio));
        EXPECT_EQ(CDvdLanguageList::SubtitleTrackName(Subpicture(c.first, c.second, c.extension),
                                                      c.languageId),
                  QString(c.subtitle));
    }
}

TEST(DvdStateCache, withoutANavigatorEveryAnswerIsUnexpected) {
    CDvdStateCache cache;
    EXPECT_EQ(cache.Attach(nullptr, nullptr), 1);
    EXPECT_FALSE(cache.IsAttached());
    // Start at 0 so that the -1 expected below shows the failed call wrote both outputs.
    int32_t count = 0, current = 0;
    EXPECT_EQ(cache.GetAudio(&count, &current), dvdresult::kUnexpected);
    EXPECT_EQ(count, -1);
    EXPECT_EQ(current, -1);
    int32_t side = 0;
    cache.GetDiscSide(&side);
    EXPECT_EQ(side, 1);
    EXPECT_EQ(cache.GetUOPs(), -1);
    EXPECT_EQ(cache.ApplyAudioPreference(), dvdresult::kUnexpected);
    EXPECT_TRUE(cache.CurrentSubtitleName().isEmpty());
    // Read from the low byte up: hours 01, minutes 30, seconds 45. The frames in the top byte are
    // dropped and the hour gets no leading zero.
    EXPECT_EQ(CDvdStateCache::FormatTime(0x00453001), QString("1:30:45"));
}

}  // namespace
