#pragma once
// Language identifiers of the player (the numeric identifiers of the old platform:
// 1033 English, 1036 French, ...) for the discs' ISO 639 two-letter codes, with the
// languages' English names.

#include <cstdint>
#include <string>

namespace dvd {

struct LanguageEntry {
    const char* code;  // ISO 639-1, lower case
    std::uint32_t languageId;
    const char* englishName;
};

// The language id of a two-letter code ("en", any case); 0 when unknown or empty.
std::uint32_t LanguageIdForCode(const std::string& code);
// The same for a code as the disc stores it: first letter in the high byte.
std::uint32_t LanguageIdForDiscCode(std::uint16_t code);
// The two-letter code of a language id; empty when unknown.
std::string CodeForLanguageId(std::uint32_t languageId);
// The English name of a language id ("English"); empty when unknown.
std::string EnglishLanguageName(std::uint32_t languageId);

}  // namespace dvd
