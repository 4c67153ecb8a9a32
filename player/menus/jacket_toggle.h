#pragma once
// Which jacket the panel wears: the current jacket named in the settings (a file in the
// user's jacket folder or a built-in jacket's display name), loaded with its fallbacks,
// and Toggle Jacket's swap of the current and the alternate jacket.

#include <QString>
#include <functional>

class CJacketInfo;

// The exit code of a player that could load no jacket at all.
inline constexpr int kNoJacketExitCode = 748;

struct CurrentJacket {
    QString name;      // the file name inside the jacket folder; empty for a built-in
    QString resource;  // the built-in jacket to fall back on
    QString path;      // folder, separator and name
};

// The current jacket as sJacketDir and sCurrentJacket name it. The display names of the
// built-in jackets (strings 739 and 740) choose them and name no file.
CurrentJacket CurrentJacketFromSettings();

enum class JacketLoadResult {
    kLoaded,    // the named jacket, or the built-in one it names
    kFellBack,  // the named file failed: the built-in jacket is worn instead
    kNothing,   // not even a built-in jacket loaded: the player quits with 748
};

// Receives a message for the user: its string id and its text as shown.
using JacketMessage = std::function<void(int stringId, const QString& text)>;

// Loads the current jacket into jacket (handing it bUseSystemMetrics). A named file that
// fails falls back to the built-in jacket, writes string 739 to sCurrentJacket and tells
// the user with message 747 and the path; nothing loadable tells message 748.
JacketLoadResult LoadCurrentJacket(CJacketInfo& jacket, const JacketMessage& message);
// The same for a jacket named otherwise.
JacketLoadResult LoadJacketChoice(CJacketInfo& jacket, const CurrentJacket& choice,
                                  const JacketMessage& message);

// Toggle Jacket's settings: the alternate jacket becomes current and the current one
// alternate (absent ones being the built-in advanced and basic jackets). The caller then
// applies the jacket again.
void SwapCurrentAndAlternateJacket();
