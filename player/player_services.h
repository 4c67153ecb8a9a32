#pragma once
// What the settings sheet gives the panel; without one, Properties stays grey.

#include <QString>
#include <cstdint>

#include "playback/control_unit/notify_callback.h"

class CBmdControlUnit;

// The modeless settings sheet.
class ISettingsSheetHost {
public:
    virtual ~ISettingsSheetHost() = default;
    // True while the sheet window exists.
    virtual bool Exists() const = 0;
    // With the sheet open: takes the page selection, rebuilds its pages and comes to the
    // top. Otherwise creates it modeless for `unit`, reporting through `callback`.
    virtual void Open(uint32_t pageSelection, CBmdControlUnit* unit, BmdNotifyCallback callback,
                      void* context) = 0;
    // An open sheet takes a new page selection and rebuilds its pages.
    virtual void UpdatePageSelection(uint32_t pageSelection) = 0;
    // A status text for the DVD debug page.
    virtual void ShowStatusText(const QString& text) = 0;
    virtual void Destroy() = 0;
};

// The page-selection bits of the settings sheet.
inline constexpr uint32_t SHEET_PAGE_USER_INTERFACE = 0x01;
inline constexpr uint32_t SHEET_PAGE_GENERAL = 0x02;
inline constexpr uint32_t SHEET_PAGE_PREFERRED_DVD = 0x04;
inline constexpr uint32_t SHEET_PAGE_DEBUG = 0x20;
inline constexpr uint32_t SHEET_PAGE_CURRENT_DVD = 0x40;
