/*
 * Names the numbers under which the player window's texts are looked up. Each value has to match
 * its entry in the string table, so changing one here alone would select a different text or none.
 * An id can also be declared beside its user, as 736 is for the volume program, so a gap here does
 * not mean that a number is free.
 */
#pragma once
// String-table ids of the texts the player window shows (texts in res/strings.cpp).

inline constexpr int IDS_PROPERTIES_CAPTION = 684;
inline constexpr int IDS_PARENTAL_TOO_LOW = 689;
inline constexpr int IDS_RATING_GENERAL = 692;
inline constexpr int IDS_RATING_RESTRICTED = 695;
inline constexpr int IDS_RATING_UNRESTRICTED = 697;
inline constexpr int IDS_ASSOCIATE_PROMPT = 703;
inline constexpr int IDS_OPEN_FILE_FILTER = 705;
inline constexpr int IDS_NO_SUBTITLES = 716;
inline constexpr int IDS_PROG_ID = 728;
inline constexpr int IDS_DEFAULT_ADVANCED_JACKET = 739;
inline constexpr int IDS_DEFAULT_BASIC_JACKET = 740;
// Remaining comes before elapsed here but after it in the TIME_MODE values, so a mode cannot be
// turned into its id by adding an offset.
inline constexpr int IDS_TIME_MODE_CURRENT = 742;
inline constexpr int IDS_TIME_MODE_REMAINING = 743;
inline constexpr int IDS_TIME_MODE_ELAPSED = 744;
inline constexpr int IDS_JACKET_FELL_BACK = 747;
inline constexpr int IDS_NO_JACKET = 748;
inline constexpr int IDS_CC_ENABLED = 749;
inline constexpr int IDS_CC_DISABLED = 750;
inline constexpr int IDS_DEFAULT_AUDIO = 751;
inline constexpr int IDS_TIP_AUDIO_TRACK = 799;
inline constexpr int IDS_TIP_SUBTITLE_TRACK = 800;
inline constexpr int IDS_TIP_PARENTAL_LEVEL = 803;
inline constexpr int IDS_CHAPTER_PREFIX = 818;
inline constexpr int IDS_TITLE_PREFIX = 819;
inline constexpr int IDS_ANGLE_PREFIX = 820;
inline constexpr int IDS_RATING_PREFIX = 821;
inline constexpr int IDS_RATING_R = 822;
inline constexpr int IDS_RATING_G = 823;
inline constexpr int IDS_RATING_U = 824;
inline constexpr int IDS_LOW_RESOLUTION = 825;
inline constexpr int IDS_NO_DISC_FOUND = 829;
inline constexpr int IDS_YES = 849;
inline constexpr int IDS_NO = 850;
inline constexpr int IDS_COUNTDOWN = 871;
