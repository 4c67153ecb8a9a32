/*
 * Compile-time records describe each stored value: its name, type letter, scramble flag and
 * default, plus a prose note on readers that differ. Nothing here opens the store; a caller passes
 * an entry's name and default to the read and write functions of the settings store. The entries
 * come first, then `kAllSettings` gathers them for code that walks the whole set, and the
 * constants at the end hold the defaults that do not fit in an entry. A default is never written
 * back by this table, so two readers of one missing value can see different results until
 * something stores it.
 */
#pragma once
// Every value name of the settings store, with its type, whether it is scrambled and
// its reader's default. Where readers differ, `defaults` says which reader uses what;
// `defaultInt` / `defaultText` is then the first reader's.

namespace settings {

// The entries are filled by position, so reordering or inserting a field shifts the meaning of
// each initialiser below. In these entries an 's' value carries a non-null `defaultText`, while
// 'n', 'b' and 'o' values carry nullptr there.
struct SettingInfo {
    // This is the key in the settings file, and its first letter matches `type`. Renaming it makes
    // a value that users already stored read as missing.
    const char* name;
    char type;  // 'n' integer, 'b' boolean, 's' text, 'o' structure
    // Must be passed alike when writing and when reading. The mask is not recorded in the file, so
    // a mismatch is not detected and yields garbled text.
    bool scrambled;
    // Only meaningful for 'n' and 'b'; text and structure entries hold a filler 0.
    int defaultInt;
    // Check `type` before using this as a string, because it is null for anything but 's'.
    const char* defaultText;
    // Prose for people, not a value to parse: "empty text" and "all zero" describe a default and
    // do not spell it.
    const char* defaults;
};

// The text that stands for "no parental password"; a missing value means the same.
inline constexpr char kNoParentalPassword[] = "Kelp482";

// While nothing is stored the two readers disagree: the page sees 0 from `defaultInt`, and the
// reader after opening a file uses `kAutoPlayOnOpenWhenOpened`, which is 1.
inline constexpr SettingInfo kAutoPlayOnOpen{
    "bAutoPlayOnOpen",
    'b',
    false,
    0,
    nullptr,
    "0 on the settings page; 1 where a file has just been opened"};
inline constexpr SettingInfo kAutoPlayDvd{"bAutoPlayDvd", 'b', false, 0, nullptr, "0"};
inline constexpr SettingInfo kAutoRepeat{"bAutoRepeat", 'b', false, 0, nullptr, "0"};
// `defaultInt` serves the control unit and the page; the status display takes its 10 from
// `kScanRateInStatusDisplay`. Once a rate is stored, all of them read the same number.
inline constexpr SettingInfo kScanRate{
    "nScanRate", 'n',
    false,       30,
    nullptr,     "30 in the control unit and on the settings page; 10 in the status display"};
// The rebuild of the File menu uses `kDisplayRecentFileListWhenMenuRebuilt` (0) instead of this 1,
// so the choice of default matters until the value is stored.
inline constexpr SettingInfo kDisplayRecentFileList{
    "bDisplayRecentFileList",
    'b',
    false,
    1,
    nullptr,
    "1 on the settings page and when a file is added to the list; 0 when the File menu is rebuilt"};
// `kRecentFile1AsStartFolder` gives this slot a second default, "."; the other three slots have
// only the empty text.
inline constexpr SettingInfo kRecentFile1{"sRecentFile1", 's', false, 0, "", "empty text"};
inline constexpr SettingInfo kRecentFile2{"sRecentFile2", 's', false, 0, "", "empty text"};
inline constexpr SettingInfo kRecentFile3{"sRecentFile3", 's', false, 0, "", "empty text"};
inline constexpr SettingInfo kRecentFile4{"sRecentFile4", 's', false, 0, "", "empty text"};
// A missing value reads as 1, so turning this off takes an explicitly stored 0.
inline constexpr SettingInfo kDisplayFileTypesWarning{
    "bDisplayFileTypesWarning", 'b', false, 1, nullptr, "1"};
inline constexpr SettingInfo kDisplayHWWarning{"bDisplayHWWarning", 'b', false, 1, nullptr, "1"};
inline constexpr SettingInfo kAllowMultiInstance{
    "bAllowMultiInstance", 'b', false, 0, nullptr, "0"};
inline constexpr SettingInfo kEnableRivulet{"bEnableRivulet", 'b', false, 0, nullptr, "0"};
inline constexpr SettingInfo kUseBmdFilters{"bUseBmdFilters", 'b', false, 0, nullptr, "0"};
// The default is "." and not empty text, so a test for emptiness does not detect a value that was
// never stored.
inline constexpr SettingInfo kCaptureFile{"sCaptureFile", 's', false, 0, ".", "\".\""};
// The spelling with a single "r" is the stored key. Correcting it would cut the entry off from
// values already in users' files.
inline constexpr SettingInfo kOverideSystemScreenSaver{
    "bOverideSystemScreenSaver", 'b', false, 0, nullptr, "0"};
inline constexpr SettingInfo kDisableScreenSaver{
    "bDisableScreenSaver", 'b', false, 0, nullptr, "0"};
inline constexpr SettingInfo kScreenSaverTimeOut{
    "nScreenSaverTimeOut", 'n', false, 60, nullptr, "60"};
inline constexpr SettingInfo kViewMode{"nViewMode", 'n', false, 12, nullptr, "12"};
inline constexpr SettingInfo kDefaultVideoSize{"nDefaultVideoSize", 'n', false, 1, nullptr, "1"};
inline constexpr SettingInfo kPrevVideoSize{"nPrevVideoSize", 'n', false, 1, nullptr, "1"};
// Matches the default argument of `ReadSettingRect`, four zeros. A caller therefore cannot tell a
// missing rectangle from a stored one that is all zero.
inline constexpr SettingInfo kDefaultVideoRect{"oDefaultVideoRect", 'o', false, 0, nullptr,
                                               "all zero"};
inline constexpr SettingInfo kPositionRect{"oPositionRect", 'o', false, 0, nullptr, "all zero"};
inline constexpr SettingInfo kVideoAlwaysOnTop{"bVideoAlwaysOnTop", 'b', false, 0, nullptr, "0"};
// `defaultInt` is the 0 used away from the settings page; the page must use
// `kMaintainAspectRatioOnPage` (1) instead.
inline constexpr SettingInfo kMaintainAspectRatio{
    "bMaintainAspectRatio", 'b', false, 0, nullptr, "1 on the settings page; 0 everywhere else"};
inline constexpr SettingInfo kOpenAsWideScreen{"bOpenAsWideScreen", 'b', false, 1, nullptr, "1"};
// Integers are read back as signed 32-bit numbers, so decimal text above 2147483647 in the file
// comes out as 2147483647.
inline constexpr SettingInfo kVideoBackgroundColor{
    "nVideoBackgroundColor", 'n', false, 0, nullptr, "0"};
inline constexpr SettingInfo kAlwaysAllowSub1xVideo{
    "bAlwaysAllowSub1xVideo", 'b', false, 0, nullptr, "0"};
inline constexpr SettingInfo kPromptOnLowResolution{
    "bPromptOnLowResolution", 'b', false, 1, nullptr, "1"};
inline constexpr SettingInfo kPromptOnOverlayError{
    "bPromptOnOverlayError", 'b', false, 1, nullptr, "1"};
inline constexpr SettingInfo kDoNotUseOverlayMixer{
    "bDoNotUseOverlayMixer", 'b', false, 0, nullptr, "0"};
inline constexpr SettingInfo kAudioLanguage{"sAudioLanguage", 's', false, 0, "", "empty text"};
// When a disc starts, the default is `kLanguageWhenDiscStarts`. It replaces only a missing value:
// an empty text that was stored is returned as empty.
inline constexpr SettingInfo kSubTitleLanguage{
    "sSubTitleLanguage",
    's',
    false,
    0,
    "",
    "empty text on the page; \"Unknown\" (string 680) when a disc starts"};
// Shares the two defaults of `kSubTitleLanguage`, including `kLanguageWhenDiscStarts`, so keep the
// pair in step.
inline constexpr SettingInfo kMenuLanguage{
    "sMenuLanguage",
    's',
    false,
    0,
    "",
    "empty text on the page; \"Unknown\" (string 680) when a disc starts"};
// Written with a small "t", unlike `sSubTitleLanguage`. Keys in an INI file are case-sensitive on
// this platform, so the two spellings must stay as they are.
inline constexpr SettingInfo kSubtitleDisplay{"nSubtitleDisplay", 'n', false, 2, nullptr, "2"};
inline constexpr SettingInfo kCCEnable{"nCCEnable", 'n', false, 0, nullptr, "0"};
inline constexpr SettingInfo kCCBackgroundColor{"nCCBackgroundColor", 'n', false, 0, nullptr, "0"};
inline constexpr SettingInfo kUseTransparentCCBackground{
    "bUseTransparentCCBackground", 'b', false, 1, nullptr, "1"};
// Masked as decimal text, not as a number: level 1 is the character 0x31, stored as 0x31 ^ 0xA7 =
// 0x96. Read without the scramble flag it holds no digit and gives 0 instead of 1.
inline constexpr SettingInfo kParentalLevel{"nParentalLevel", 'n', true, 1, nullptr, "1"};
// A reader that passes this default gets the marker, not empty text, when nothing is stored. Test
// for "no password" by comparing with `kNoParentalPassword`.
inline constexpr SettingInfo kParentalPassword{"sParentalPassword",
                                               's',
                                               true,
                                               0,
                                               kNoParentalPassword,
                                               "the no-password marker kNoParentalPassword"};
inline constexpr SettingInfo kViewingAngle{"nViewingAngle", 'n', false, 1, nullptr, "1"};
inline constexpr SettingInfo kPostAudioDecoderDvdTransform{
    "sPostAudioDecoderDvdTransform", 's', false, 0, "", "empty text"};
inline constexpr SettingInfo kPostVideoDecoderDvdTransform{
    "sPostVideoDecoderDvdTransform", 's', false, 0, "", "empty text"};
// `defaultText` is the start-up default. Toggling uses `kCurrentJacketWhenToggled` and the page
// uses `kJacketNameOnPage`, so this entry alone does not serve all three readers.
inline constexpr SettingInfo kCurrentJacket{
    "sCurrentJacket",
    's',
    false,
    0,
    "",
    "\"IDR_ADVANCEDJACKET\" when jackets are toggled; empty text when the jacket is loaded at "
    "start-up; \".\" on the page"};
// Take the default from `kAlternateJacketWhenToggled` or `kJacketNameOnPage`, according to the
// reader.
inline constexpr SettingInfo kAlternateJacket{
    "sAlternateJacket",
    's',
    false,
    0,
    "",
    "\"IDR_BASICJACKET\" when jackets are toggled; \".\" on the page"};
// Empty at start-up, while the page substitutes `kJacketNameOnPage`.
inline constexpr SettingInfo kJacketDir{
    "sJacketDir", 's', false, 0, "", "empty text at start-up; \".\" on the page"};
inline constexpr SettingInfo kTimeMode{"nTimeMode", 'n', false, 21, nullptr, "21"};
inline constexpr SettingInfo kUseSystemFont{"bUseSystemFont", 'b', false, 0, nullptr, "0"};
// There are no default bytes. `ReadSettingBinary` returns false for a missing value and leaves the
// buffer alone, so the caller needs a fallback of its own.
inline constexpr SettingInfo kSystemFont{"oSystemFont", 'o', false, 0, nullptr, "none"};
inline constexpr SettingInfo kUseSystemMetrics{"bUseSystemMetrics", 'b', false, 0, nullptr, "0"};
inline constexpr SettingInfo kPropSheetPositionRect{
    "oPropSheetPositionRect", 'o', false, 0, nullptr, "all zero"};
// Beyond the original table: what viewers of discs expect of a player today.
inline constexpr SettingInfo kDeinterlace{"bDeinterlace", 'b', false, 1, nullptr, "1"};
// 0 never, 1 ask, 2 always continue where a medium was left.
inline constexpr SettingInfo kResumePlayback{"nResumePlayback", 'n', false, 1, nullptr, "1"};
// The entries are copied in, and nothing checks that the list is complete: a setting declared
// above but not added here is skipped by code that walks the array. Compare names by content, not
// by pointer.
inline constexpr SettingInfo kAllSettings[] = {kAutoPlayOnOpen,
                                               kAutoPlayDvd,
                                               kAutoRepeat,
                                               kScanRate,
                                               kDisplayRecentFileList,
                                               kRecentFile1,
                                               kRecentFile2,
                                               kRecentFile3,
                                               kRecentFile4,
                                               kDisplayFileTypesWarning,
                                               kDisplayHWWarning,
                                               kAllowMultiInstance,
                                               kEnableRivulet,
                                               kUseBmdFilters,
                                               kCaptureFile,
                                               kOverideSystemScreenSaver,
                                               kDisableScreenSaver,
                                               kScreenSaverTimeOut,
                                               kViewMode,
                                               kDefaultVideoSize,
                                               kPrevVideoSize,
                                               kDefaultVideoRect,
                                               kPositionRect,
                                               kVideoAlwaysOnTop,
                                               kMaintainAspectRatio,
                                               kOpenAsWideScreen,
                                               kVideoBackgroundColor,
                                               kAlwaysAllowSub1xVideo,
                                               kPromptOnLowResolution,
                                               kPromptOnOverlayError,
                                               kDoNotUseOverlayMixer,
                                               kAudioLanguage,
                                               kSubTitleLanguage,
                                               kMenuLanguage,
                                               kSubtitleDisplay,
                                               kCCEnable,
                                               kCCBackgroundColor,
                                               kUseTransparentCCBackground,
                                               kParentalLevel,
                                               kParentalPassword,
                                               kViewingAngle,
                                               kPostAudioDecoderDvdTransform,
                                               kPostVideoDecoderDvdTransform,
                                               kCurrentJacket,
                                               kAlternateJacket,
                                               kJacketDir,
                                               kTimeMode,
                                               kUseSystemFont,
                                               kSystemFont,
                                               kUseSystemMetrics,
                                               kPropSheetPositionRect,
                                               kDeinterlace,
                                               kResumePlayback};

// Readers whose defaults differ from the first reader's.
inline constexpr int kAutoPlayOnOpenWhenOpened = 1;
// Used in place of `kScanRate.defaultInt`, which is 30.
inline constexpr int kScanRateInStatusDisplay = 10;
// Used in place of the 1 in `kDisplayRecentFileList`.
inline constexpr int kDisplayRecentFileListWhenMenuRebuilt = 0;
// Used in place of the 0 in `kMaintainAspectRatio`.
inline constexpr int kMaintainAspectRatioOnPage = 1;
// As a path, "." means the current folder; it applies only while `sRecentFile1` is missing.
inline constexpr char kRecentFile1AsStartFolder[] = ".";
// Serves both the subtitle and the menu language; the audio language keeps empty text.
inline constexpr char kLanguageWhenDiscStarts[] = "Unknown";
inline constexpr char kCurrentJacketWhenToggled[] = "IDR_ADVANCEDJACKET";
inline constexpr char kAlternateJacketWhenToggled[] = "IDR_BASICJACKET";
// One default for three names on the page: `kCurrentJacket`, `kAlternateJacket` and `kJacketDir`.
inline constexpr char kJacketNameOnPage[] = ".";

}  // namespace settings
