#pragma once
// The eleven languages the player offers for audio, subtitles and menus, with their
// flag icons, and the readable names of a disc's audio and subtitle tracks.

#include <QString>
#include <array>
#include <cstdint>

#include "playback/dvd/dvd_types.h"

class CDvdLanguageList {
public:
    static constexpr int kCount = 11;

    // Entry i: its two-letter code (empty for the disc's default), name, language id
    // and flag icon (a resource id; the icon is ":/icons/<id>.png").
    static QString Code(int index);
    static QString Name(int index);
    static int32_t LanguageId(int index);
    static int FlagIconId(int index);
    static QString FlagIconPath(int index);

    // The name of the entry whose code is exactly `code`; "Unknown" otherwise.
    static QString NameForCode(const QString& code);
    // The index of the entry named exactly `name`, -1 otherwise.
    static int IndexOfName(const QString& name);
    // The language id of the entry named `name`, -1 otherwise.
    static int32_t LanguageIdForName(const QString& name);
    // The English name of a language id, with "-" as blanks; "Unknown" for 0 or an id
    // the table does not know.
    static QString LanguageName(uint32_t languageId);

    // A track's name: the language's name, else the name for the code stored in the
    // attributes, then a blank and the text of the language extension when it has one.
    static QString AudioTrackName(const dvd::AudioAttributes& attributes, uint32_t languageId);
    static QString SubtitleTrackName(const dvd::SubpictureAttributes& attributes,
                                     uint32_t languageId);
};
