/*
 * Answers lookups in a fixed language table and composes display names for disc tracks. Readable
 * names are loaded from the string table, so searches by name compare loaded strings. A track name
 * starts from the language id, falls back to the two code bytes in the track's attributes, and
 * ends with the text of the language extension. An index out of range gives an empty string, 0 or
 * -1, depending on the method.
 */
#include "playback/dvd_state/dvd_language_list.h"

#include "playback/dvd/dvd_language.h"
#include "res/string_table.h"

namespace {

struct LanguageRow {
    const char* code;
    int nameId;
    int32_t languageId;
    int iconId;
};

// The row position is the public index, so reordering rows changes what an index means to callers.
// Row 0 must stay the default entry, because the menu preference accepts only indexes from 1 up.
constexpr std::array<LanguageRow, CDvdLanguageList::kCount> kRows = {{
    {"", 717, 0, 378},
    {"zh", 718, 1028, 367},
    {"nl", 719, 1043, 372},
    {"en", 720, 1033, 377},
    {"fr", 721, 1036, 369},
    {"de", 722, 1031, 375},
    {"ja", 723, 1041, 374},
    {"ko", 724, 1042, 373},
    {"pt", 725, 1046, 371},
    {"es", 726, 1034, 370},
    {"sv", 727, 1053, 376},
}};

// The state cache compares track names with this same string number to detect an unnamed track;
// both places must change together.
constexpr int kUnknownId = 680;

bool Valid(int index) {
    return index >= 0 && index < CDvdLanguageList::kCount;
}

// The string of a language extension, 0 when the extension adds nothing.
int AudioExtensionId(uint8_t extension) {
    // Extensions 1 to 4 give strings 762 to 765.
    return extension >= 1 && extension <= 4 ? 761 + extension : 0;
}

int SubtitleExtensionId(uint8_t extension) {
    // Codes 1 to 3 give strings 752 to 754, 5 to 7 give 756 to 758, and 13 to 15 give 759 to 761;
    // the smaller offset of the last group closes the gap left by codes 8 to 12.
    switch (extension) {
        case 1:
        case 2:
        case 3:
            return 751 + extension;
        case 5:
        case 6:
        case 7:
            return 751 + extension;
        case 13:
        case 14:
        case 15:
            return 746 + extension;
        default:
            return 0;
    }
}

// The code as the disc stores it, normally lower case already; upper-case letters are
// folded so that "EN" finds "en" as well.
QString DiscCode(uint8_t first, uint8_t second) {
    // The explicit length matters because the two bytes have no terminator.
    const char code[2] = {char(first), char(second)};
    return QString::fromLatin1(code, 2).toLower();
}

QString TrackName(uint32_t languageId, uint8_t first, uint8_t second, int extensionId) {
    QString name = CDvdLanguageList::LanguageName(languageId);
    // LanguageName reports failure only through its text, so the comparison with the loaded string
    // is the test for it.
    if (name == LoadString(kUnknownId))
        name = CDvdLanguageList::NameForCode(DiscCode(first, second));
    if (extensionId != 0)
        name += QLatin1Char(' ') + LoadString(extensionId);
    return name;
}

}  // namespace

QString CDvdLanguageList::Code(int index) {
    return Valid(index) ? QString::fromLatin1(kRows[size_t(index)].code) : QString();
}

QString CDvdLanguageList::Name(int index) {
    return Valid(index) ? LoadString(kRows[size_t(index)].nameId) : QString();
}

int32_t CDvdLanguageList::LanguageId(int index) {
    return Valid(index) ? kRows[size_t(index)].languageId : -1;
}

int CDvdLanguageList::FlagIconId(int index) {
    return Valid(index) ? kRows[size_t(index)].iconId : 0;
}

QString CDvdLanguageList::FlagIconPath(int index) {
    return Valid(index) ? QStringLiteral(":/icons/%1.png").arg(FlagIconId(index)) : QString();
}

QString CDvdLanguageList::NameForCode(const QString& code) {
    // The comparison is case-sensitive, which is why DiscCode folds the disc's letters first.
    for (int i = 0; i < kCount; ++i)
        if (Code(i) == code)
            return Name(i);
    return LoadString(kUnknownId);
}

int CDvdLanguageList::IndexOfName(const QString& name) {
    for (int i = 0; i < kCount; ++i)
        if (Name(i) == name)
            return i;
    return -1;
}

int32_t CDvdLanguageList::LanguageIdForName(const QString& name) {
    const int index = IndexOfName(name);
    return index < 0 ? -1 : LanguageId(index);
}

QString CDvdLanguageList::LanguageName(uint32_t languageId) {
    const std::string name = languageId == 0 ? std::string() : dvd::EnglishLanguageName(languageId);
    if (name.empty())
        return LoadString(kUnknownId);
    return QString::fromStdString(name).replace(QLatin1Char('-'), QLatin1Char(' '));
}

QString CDvdLanguageList::AudioTrackName(const dvd::AudioAttributes& attributes,
                                         uint32_t languageId) {
    // Bytes 2 and 3 hold the language code and byte 5 the extension, here and in the subtitle
    // attributes.
    return TrackName(languageId, attributes[2], attributes[3], AudioExtensionId(attributes[5]));
}

QString CDvdLanguageList::SubtitleTrackName(const dvd::SubpictureAttributes& attributes,
                                            uint32_t languageId) {
    return TrackName(languageId, attributes[2], attributes[3], SubtitleExtensionId(attributes[5]));
}
