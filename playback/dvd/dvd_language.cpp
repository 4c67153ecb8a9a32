/*
 * Translates between two-letter language codes, numeric language ids and English names by linear
 * search in one constant table. The first match wins, so the order of entries that share an id
 * decides which code comes back. Unknown input gives 0 or an empty string.
 */
#include "playback/dvd/dvd_language.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace dvd {
namespace {

// Primary languages with their default sublanguage, as the player's settings and
// language table use them.
constexpr std::array kLanguages = {
    LanguageEntry{"ar", 1025, "Arabic"},     LanguageEntry{"bg", 1026, "Bulgarian"},
    LanguageEntry{"ca", 1027, "Catalan"},    LanguageEntry{"zh", 1028, "Chinese"},
    LanguageEntry{"cs", 1029, "Czech"},      LanguageEntry{"da", 1030, "Danish"},
    LanguageEntry{"de", 1031, "German"},     LanguageEntry{"el", 1032, "Greek"},
    LanguageEntry{"en", 1033, "English"},    LanguageEntry{"es", 1034, "Spanish"},
    LanguageEntry{"fi", 1035, "Finnish"},    LanguageEntry{"fr", 1036, "French"},
    LanguageEntry{"he", 1037, "Hebrew"},     LanguageEntry{"iw", 1037, "Hebrew"},
    LanguageEntry{"hu", 1038, "Hungarian"},  LanguageEntry{"is", 1039, "Icelandic"},
    LanguageEntry{"it", 1040, "Italian"},    LanguageEntry{"ja", 1041, "Japanese"},
    LanguageEntry{"ko", 1042, "Korean"},     LanguageEntry{"nl", 1043, "Dutch"},
    LanguageEntry{"no", 1044, "Norwegian"},  LanguageEntry{"nb", 1044, "Norwegian"},
    LanguageEntry{"pl", 1045, "Polish"},     LanguageEntry{"pt", 1046, "Portuguese"},
    LanguageEntry{"rm", 1047, "Romansh"},    LanguageEntry{"ro", 1048, "Romanian"},
    LanguageEntry{"ru", 1049, "Russian"},    LanguageEntry{"hr", 1050, "Croatian"},
    LanguageEntry{"sk", 1051, "Slovak"},     LanguageEntry{"sq", 1052, "Albanian"},
    LanguageEntry{"sv", 1053, "Swedish"},    LanguageEntry{"th", 1054, "Thai"},
    LanguageEntry{"tr", 1055, "Turkish"},    LanguageEntry{"ur", 1056, "Urdu"},
    LanguageEntry{"id", 1057, "Indonesian"}, LanguageEntry{"in", 1057, "Indonesian"},
    LanguageEntry{"uk", 1058, "Ukrainian"},  LanguageEntry{"be", 1059, "Belarusian"},
    LanguageEntry{"sl", 1060, "Slovenian"},  LanguageEntry{"et", 1061, "Estonian"},
    LanguageEntry{"lv", 1062, "Latvian"},    LanguageEntry{"lt", 1063, "Lithuanian"},
    LanguageEntry{"fa", 1065, "Persian"},    LanguageEntry{"vi", 1066, "Vietnamese"},
    LanguageEntry{"hy", 1067, "Armenian"},   LanguageEntry{"eu", 1069, "Basque"},
    LanguageEntry{"mk", 1071, "Macedonian"}, LanguageEntry{"af", 1078, "Afrikaans"},
    LanguageEntry{"ka", 1079, "Georgian"},   LanguageEntry{"hi", 1081, "Hindi"},
    LanguageEntry{"ms", 1086, "Malay"},      LanguageEntry{"sw", 1089, "Swahili"},
    LanguageEntry{"ta", 1097, "Tamil"},      LanguageEntry{"ga", 2108, "Irish"},
    LanguageEntry{"gl", 1110, "Galician"},   LanguageEntry{"cy", 1106, "Welsh"},
    LanguageEntry{"la", 1142, "Latin"},      LanguageEntry{"sr", 3098, "Serbian"},
};

}  // namespace

// Codes of another length, the empty one included, are refused before the table is searched.
std::uint32_t LanguageIdForCode(const std::string& code) {
    if (code.size() != 2)
        return 0;
    std::string lower = code;
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char above 0x7F can have.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& entry : kLanguages) {
        if (lower == entry.code)
            return entry.languageId;
    }
    return 0;
}

// The code 0x656E becomes the bytes 0x65 and 0x6E, "en", and gives 1033. A zero byte ends the text
// early, so 0 yields an empty string and the length check returns 0.
std::uint32_t LanguageIdForDiscCode(std::uint16_t code) {
    const char text[] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF), 0};
    return LanguageIdForCode(text);
}

// Three ids stand in the table twice, and the earlier entry is returned: 1037 gives "he" and not
// "iw", 1044 "no" and not "nb", 1057 "id" and not "in". A code can therefore change on its way
// through an id and back.
std::string CodeForLanguageId(std::uint32_t languageId) {
    for (const auto& entry : kLanguages) {
        if (entry.languageId == languageId)
            return entry.code;
    }
    return {};
}

// Entries that share an id also share their name, so here their order makes no difference.
std::string EnglishLanguageName(std::uint32_t languageId) {
    for (const auto& entry : kLanguages) {
        if (entry.languageId == languageId)
            return entry.englishName;
    }
    return {};
}

}  // namespace dvd
