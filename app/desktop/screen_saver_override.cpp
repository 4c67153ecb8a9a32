#include "app/desktop/screen_saver.h"

#include "app/settings/settings_store.h"

#include <algorithm>

CScreenSaverOverride::CScreenSaverOverride(IScreenSaverParameters& parameters)
    : parameters_(parameters), saved_(parameters.Get()) {
    Apply();
}

CScreenSaverOverride::~CScreenSaverOverride() {
    if (changed_ && saved_)
        parameters_.Set(*saved_);
}

void CScreenSaverOverride::Apply() {
    if (!saved_)
        return;
    if (!ReadSettingInt("bOverideSystemScreenSaver", 0)) {
        if (changed_ && parameters_.Set(*saved_))
            changed_ = false;
        return;
    }
    ScreenSaverParameters wanted = *saved_;
    if (ReadSettingInt("bDisableScreenSaver", 0)) {
        wanted.timeoutSeconds = 0;
    } else {
        // The settings page keeps the value within 1 to 60 minutes; a value edited by hand
        // outside that range is held to it rather than switching the screen saver off.
        const int minutes = std::clamp(ReadSettingInt("nScreenSaverTimeOut", 60), 1, 60);
        wanted.timeoutSeconds = minutes * 60;
    }
    if (parameters_.Set(wanted))
        changed_ = true;
}
