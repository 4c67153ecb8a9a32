/*
 * Maps numeric ids to the fixed texts that the user sees. The texts stand in one constant array in
 * rising order of id, so a lookup is a binary search instead of a scan, and a compile-time check
 * stops the build when that order is broken. StringText searches and returns a pointer into the
 * array's literals; LoadString turns that result into a QString, which the dialogs use. The table
 * is never written at run time, so there is nothing to set up first and no order of calls to keep.
 */
#include "res/string_table.h"

#include <algorithm>
#include <iterator>

namespace {

// One row of the table, a plain aggregate so that the whole array can be constexpr. Some texts
// hold placeholders in one of two styles, "%s" and "%d" in 871 but "%1" in 747. The lookup returns
// them unfilled, so a caller has to know which style its text uses.
struct StringEntry {
    // The search key. It must be unique and greater than the id of the row before. Gaps are
    // allowed: 687 is followed by 689, and asking for 688 finds nothing.
    int id;
    // Points to a string literal, so it stays valid for the whole run and must not be freed.
    // LoadString decodes it as UTF-8, so a text with characters outside ASCII must be in that
    // encoding.
    const char* text;
};

// Sorted by id.
constexpr StringEntry kStrings[] = {
    {678, "The new and confirmed passwords do not match. Please type them again."},
    {679, "The password you have entered is incorrect. Please re-enter it and try again."},
    {680, "Unknown"},
    {681, "An error occurred while trying to initialize DVD playback. Please be sure that a valid DVD-Video disc has been inserted into the DVD-ROM drive and your DVD-ROM drive door is closed."},
    {682, "An error occurred while trying to initialize VideoCD playback. Please be sure that a valid VideoCD 2.0 disc has been inserted into the CD/DVD-ROM drive and that your CD/DVD-ROM drive door is closed."},
    {683, "<none>"},
    {684, "Properties/Settings"},
    {685, "https://www.brenlo.example/"},
    {686, "https://www.brenlo.example/support/dvd/"},
    {687, "Your system screen saver settings will be restored after you exit the BrenloDVD Player."},
    {689, "This title requires a parental level of at least \"%s\", which is higher than the player allows. Playback is stopped."},
    {691, "Due to an unexpected failure, the command could not be carried out."},
    {692, "General Audiences"},
    {693, "Parental Guidance Suggested"},
    {694, "Parents Strongly Cautioned"},
    {695, "Restricted"},
    {696, "No Children Under 17 Admitted"},
    {697, "Unrestricted"},
    {698, "The DVD-Video disc is incorrectly authored for the DVD specification version 1.0. It cannot be played back."},
    {700, "The current Player Parental Control's viewing level is lower than the lowest viewing level available on this DVD-Video Disc. Playback is stopped."},
    {701, "An unexpected error occurred in the DVD navigator. Playback is stopped."},
    {703, "The BrenloDVD Player is no longer the default MPEG player on your system. Would you like it to be reassociated with MPEG files?"},
    {705, "MPEG *.mpg *.vob *.mpv *.mpa *.mp2 *.mp3 *.ac3"},
    {707, "Side A"},
    {708, "Side B"},
    {709, "Visible"},
    {710, "Hidden"},
    {712, "Warning!"},
    {716, "No Subtitles"},
    {717, "DVD Disc Default"},
    {718, "Chinese"},
    {719, "Dutch"},
    {720, "English"},
    {721, "French"},
    {722, "German"},
    {723, "Japanese"},
    {724, "Korean"},
    {725, "Portuguese"},
    {726, "Spanish"},
    {727, "Swedish"},
    {728, "BrenloDVD.Media.File"},
    {729, "\"%s\" could not be rendered. Please verify that the media is valid, and that DirectShow and this application are both installed properly."},
    {730, "The video of this media cannot be played: no installed decoder can show it. The sound will be played alone."},
    {731, "The sound of this media cannot be played: no installed decoder can play it. The picture will be shown without sound."},
    {732, "DirectShow could not be initialized. It may need to be (re)installed, or your computer may need to be rebooted."},
    {733, "This media cannot be rendered by the BrenloDVD drivers. An attempt will be made to render the media using any DirectShow compatible drivers installed on your system."},
    {734, "Some streams of this media cannot be played because no installed decoder can handle them. The rest will be played."},
    {736, "An error occured while trying to launch a volume control program (tried: %1). Please make sure one of them is installed."},
    {738, "Select the Brenlo Jacket Folder"},
    {739, "[Default Advanced Jacket]"},
    {740, "[Default Basic Jacket]"},
    {741, "A default viewer for Brenlo Jacket files (*.bji) was not found on your system. To edit this Jacket, you must open, by hand, with any text editor."},
    {742, "Current Time"},
    {743, "Time Remaining"},
    {744, "Time Elapsed"},
    {747, "The BrenloJacket %1 could not be loaded. A default BrenloJacket is being used instead."},
    {748, "An error ocurred and no BrenloJackets could be loaded. Contact Technical Support."},
    {749, "Closed Captions Enabled"},
    {750, "Closed Captions Disabled"},
    {751, "Default Audio"},
    {752, "(Normal Sized Characters)"},
    {753, "(Larger Sized Characters)"},
    {754, "(Caption for Children)"},
    {756, "(Closed Caption With Normal Sized Characters)"},
    {757, "(Closed Caption With Larger Sized Characters)"},
    {758, "(Closed Caption For Children)"},
    {759, "(Directors Comments With Normal Sized Characters)"},
    {760, "(Directors Comments With Normal Larger Characters)"},
    {761, "(Directors Comments For Children)"},
    {762, "(Normal Captions)"},
    {763, "(For The Visually Impaired)"},
    {764, "(Directors Comments)"},
    {765, "(Directors Comments)"},
    {766, "The current display settings do not allow full functionality. In particular, performance is degraded and closed captioning will be disabled. To try to achieve full functionality, refer to the help topic titled "},
    {767, "BrenloDVD Menus"},
    {768, "Play"},
    {769, "Rewind"},
    {770, "Seek Forward"},
    {771, "Seek Back"},
    {772, "Stop"},
    {773, "Pause"},
    {774, "Fast Forward"},
    {775, "Slow Forward"},
    {776, "Previous"},
    {777, "Next"},
    {778, "View Help Topics"},
    {779, "Resume DVD Playback"},
    {780, "Volume Control"},
    {781, "Toggle View Mode"},
    {782, "Properties/Settings"},
    {783, "Up"},
    {784, "Down"},
    {785, "Left"},
    {786, "Right"},
    {787, "Select"},
    {788, "DVD Root Menu"},
    {789, "Position Slider"},
    {790, "Volume Slider"},
    {791, "Balance Slider"},
    {792, "Position Timer"},
    {793, "Toggle Jacket"},
    {794, "Timer Description"},
    {795, "Scan Rate"},
    {796, "DVD Angle"},
    {797, "DVD Title"},
    {798, "DVD Chapter"},
    {799, "DVD Audio Track"},
    {800, "DVD Subtitle Track"},
    {801, "DVD Audio Track Menu"},
    {802, "DVD Subtitle Track Menu"},
    {803, "DVD Parental Level"},
    {804, "Closed Captions"},
    {805, "DVD Audio Track"},
    {806, "DVD Subtitle Track"},
    {807, "VIDEO_TS\\Video_ts.ifo"},
    {808, "ifo"},
    {816, "Eject"},
    {817, ":\\VIDEO_TS"},
    {818, "CHAPTER:"},
    {819, "TITLE:"},
    {820, "ANGLE:"},
    {821, "RATING:"},
    {822, "R"},
    {823, "G"},
    {824, "U"},
    {825, "The screen resolution is below 1024 by 768. DVD menus and pictures may not fit on the screen; a resolution of at least 1024 by 768 is recommended."},
    {827, "VCD"},
    {828, "Capture Frame"},
    {829, "No DVD-Video disc or VideoCD was found in any drive. Insert a disc and choose Retry, or choose Cancel."},
    {831, "Audio Track"},
    {832, "Subtitle Track"},
    {849, "Yes"},
    {850, "No"},
    {871, "<%s> will automatically be chosen in %d seconds."},
    {4101, "[Button Controls] bitmap failed to load\n"},
    {4102, "A Required Jacket Info section failed to load\n"},
    {4103, "[Text Characters] bitmap failed to load\n"},
    {4104, "[Slider Controls] bitmap failed to load\n"},
    {4105, "[Non-Client Areas] bitmap failed to load\n"},
    {4106, "[Client-Non-Panel Areas] bitmap failed to load\n"},
    {4107, "The bitmap %1 could not be created: %2"},
    {4108, "its header is damaged."},
    {4109, "bitmaps of %1 bits per pixel with compression %2 are not supported."},
    {4110, "it is too large (%1 by %2 pixels)."},
    {4301, "The web page %1 could not be opened: no web browser answered."},
    {32805, "Version"},
};

// Compares neighbouring rows while compiling. std::lower_bound needs a sorted range; on an
// unsorted one an id could be in the table and still not be found.
constexpr bool IsSorted() {
    // Starts at 1 because row i is compared with row i - 1; a table of one row passes without a
    // comparison.
    for (std::size_t i = 1; i < std::size(kStrings); ++i) {
        // Equal ids are refused too. With two rows of id 700 the search would stop at the first,
        // and the text of the second could never be reached.
        if (kStrings[i - 1].id >= kStrings[i].id)
            return false;
    }
    return true;
}
// A row put in the wrong place, say 690 after 691, fails here, so the search itself needs no check
// at run time.
static_assert(IsSorted(), "the string table must be sorted by id, without duplicates");

}  // namespace

// Any id that is not listed gives null, negative ones included, so a caller must test the result
// before using it.
const char* StringText(int id) {
    // Finds the first row whose id is not less than the wanted one. Both 688 and 689 lead to the
    // row of 689, and an id above 32805 leads to the end of the array.
    const auto* it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                                      [](const StringEntry& e, int wanted) { return e.id < wanted; });
    // The end test comes first because the end pointer must not be dereferenced. The comparison of
    // ids then rejects a near miss: 688 stopped at the row of 689, so the result is null.
    return it != std::end(kStrings) && it->id == id ? it->text : nullptr;
}

// Builds a new QString at each call, so a caller may edit the result, as the warning dialog does
// with its title and countdown texts, without touching the table.
QString LoadString(int id) {
    const char* text = StringText(id);
    // For an unknown id the result is a null QString, whose isEmpty() is true. Callers rely on
    // that to keep the caption they already have.
    return text ? QString::fromUtf8(text) : QString();
}
