#pragma once
// Where a settings key lives on this platform: "Software\<organisation>\<application>"
// under the current user maps to the INI file "<organisation>/<application>.ini" in
// the user's XDG config folder.

#include <QString>

inline constexpr char kSettingsKeyPath[] = "Software\\Brenlo Technology Corp.\\BrenloDVD Player";

// The INI file for a key path below the current user's root; empty for a path that
// names no file (no "Software\" prefix, or empty components).
QString SettingsFileForKey(const QString& keyPath);
