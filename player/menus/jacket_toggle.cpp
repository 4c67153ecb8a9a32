/*
 * Turns the jacket settings into a loaded jacket and reports the outcome. The settings become a
 * CurrentJacket whose empty name stands for a built-in jacket, and LoadJacketChoice recognises a
 * fallback by comparing what LoadJacket returns with the built-in resource. The swap only rewrites
 * settings, so a jacket already loaded stays until it is loaded again.
 */
#include "player/menus/jacket_toggle.h"

#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "jacket/jacket_info.h"
#include "res/string_table.h"

namespace {

constexpr int IDS_DEFAULT_ADVANCED_JACKET = 739;
constexpr int IDS_DEFAULT_BASIC_JACKET = 740;
constexpr int IDS_JACKET_FELL_BACK = 747;
constexpr int IDS_NO_JACKET = 748;

}  // namespace

CurrentJacket CurrentJacketFromSettings() {
    const QString folder = ReadSettingString(settings::kJacketDir.name, QString());
    CurrentJacket current;
    current.name = ReadSettingString(settings::kCurrentJacket.name, QString());
    // Set before the name is looked at, so that a blank or unknown name has the advanced jacket
    // behind it.
    current.resource = QString::fromLatin1(kAdvancedJacketResource);
    // The built-in jackets go by their display names; their resource names, which other
    // writers of these settings use, name them too.
    if (current.name == LoadString(IDS_DEFAULT_ADVANCED_JACKET) ||
        current.name == QLatin1String(kAdvancedJacketResource)) {
        current.name.clear();
    } else if (current.name == LoadString(IDS_DEFAULT_BASIC_JACKET) ||
               current.name == QLatin1String(kBasicJacketResource)) {
        current.name.clear();
        current.resource = QString::fromLatin1(kBasicJacketResource);
    }
    current.path = folder + QLatin1Char('/') + current.name;
    return current;
}

JacketLoadResult LoadCurrentJacket(CJacketInfo& jacket, const JacketMessage& message) {
    return LoadJacketChoice(jacket, CurrentJacketFromSettings(), message);
}

JacketLoadResult LoadJacketChoice(CJacketInfo& jacket, const CurrentJacket& current,
                                  const JacketMessage& message) {
    jacket.SetUseSystemMetrics(ReadSettingInt(settings::kUseSystemMetrics.name, 0));
    // A built-in jacket is asked for by an empty path: no file is tried.
    const QString loaded = jacket.LoadJacket(
        nullptr, current.name.isEmpty() ? QString() : current.path, current.resource);
    if (loaded.isEmpty()) {
        if (message)
            message(IDS_NO_JACKET, LoadString(IDS_NO_JACKET));
        return JacketLoadResult::kNothing;
    }
    // The built-in resource came back although a file was named, so the file failed. With an empty
    // name the same return value is the expected one and counts as kLoaded.
    if (loaded == current.resource && !current.name.isEmpty()) {
        // The next read of the settings then finds a built-in display name and does not try the
        // failing file again.
        WriteSettingString(settings::kCurrentJacket.name, LoadString(IDS_DEFAULT_ADVANCED_JACKET));
        if (message)
            message(IDS_JACKET_FELL_BACK, LoadString(IDS_JACKET_FELL_BACK).arg(current.path));
        return JacketLoadResult::kFellBack;
    }
    return JacketLoadResult::kLoaded;
}

void SwapCurrentAndAlternateJacket() {
    // Both values are read before either is written, or one would be lost. With neither setting
    // present, the first swap makes basic current and advanced alternate, and a second swap
    // reverses that.
    const QString current =
        ReadSettingString(settings::kCurrentJacket.name, LoadString(IDS_DEFAULT_ADVANCED_JACKET));
    const QString alternate =
        ReadSettingString(settings::kAlternateJacket.name, LoadString(IDS_DEFAULT_BASIC_JACKET));
    WriteSettingString(settings::kCurrentJacket.name, alternate);
    WriteSettingString(settings::kAlternateJacket.name, current);
}
