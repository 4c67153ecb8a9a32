// The enable mask on the panel: presets refined by what the medium allows, applied to
// every control, and the menu commands that follow the medium.

#include "jacket/controls/skin_button.h"
#include "jacket/controls/skin_slider.h"
#include "jacket/controls/skin_static.h"
#include "player/brenlo_dvd_dlg.h"
#include "player/command_ids.h"
#include "player/panel_controls.h"

namespace {

// The panel controls whose command another part of the player carries out.
struct OwnedControl {
    // The id looked up among the command handlers. The two bit fields are what is cleared from the
    // low and high mask words when it has none; 0 means nothing in that word.
    int command;
    uint32_t lowBit;
    uint32_t highBit;
};
constexpr OwnedControl kOwnedControls[] = {
    {IDC_PROPERTIES, MASK_PROPERTIES, 0},
    {IDC_HELP, MASK_HELP, 0},
    {IDC_VOLUME, MASK_VOLUME, 0},
    {IDC_MENU, MASK_MENU, 0},
    {IDC_TOGGLE_JACKET, MASK_TOGGLE_JACKET, 0},
    {IDC_AUDIO_TRACK, MASK_AUDIO_TRACK, 0},
    {IDC_SUBTITLE_TRACK, MASK_SUBTITLE_TRACK, 0},
    {IDC_EJECT, 0, MASKH_EJECT},
};

}  // namespace

// The order matters: the new preset must be in place before it is refined, and the refined mask is
// what the controls are then given.
void CBrenloDVDDlg::SetEnableMask(EnableMask mask) {
    mask_ = mask;
    RecomputeEnableMask();
    ApplyEnableMask();
}

// Clears first and sets second, so a bit named in both ends up set. With low = 0110, clear = 0010
// and set = 1000 the result is 1100. Only the stored mask changes; the controls follow at the next
// ApplyEnableMask.
EnableMask CBrenloDVDDlg::ChangeEnableMask(EnableMask clear, EnableMask set) {
    mask_.low = (mask_.low & ~clear.low) | set.low;
    mask_.high = (mask_.high & ~clear.high) | set.high;
    return mask_;
}

// Asks the stored mask, not the narrower copy made in ApplyEnableMask, so it can answer true for a
// control that is shown grey for want of a mixer or handler. The leading :: reaches the free
// function that this member would otherwise hide.
bool CBrenloDVDDlg::IsEnabledInMask(uint32_t low, uint32_t high) const {
    return ::IsEnabledInMask(mask_, low, high);
}

void CBrenloDVDDlg::SetHaveMixer(bool have) {
    haveMixer_ = have;
    RecomputeEnableMask();
    ApplyEnableMask();
}

// Gathers the facts and lets RecomputeMask derive the new mask from the current one, so a second
// run starts from the result of the first. Without a unit the playback facts keep their defaults.
void CBrenloDVDDlg::RecomputeEnableMask() {
    MaskFacts facts;
    facts.haveMixer = haveMixer_;
    facts.haveControlUnit = unit_ != nullptr;
    facts.mediaMode = mediaMode_;
    if (unit_) {
        VideoRect rect;
        unit_->GetVideoRect(&rect);
        facts.videoRectEmpty = rect.IsEmpty();
        facts.fullScreen = unit_->IsFullScreen();
        facts.ownSplitter = unit_->IsOwnSplitterInGraph();
        facts.running = unit_->IsRunning();
        facts.scanning = unit_->scanning;
        facts.dvdDomain = unit_->GetDvdDomain();
    }
    mask_ = RecomputeMask(mask_, facts);
    // The disc's prohibitions come last, on top of the recomputed mask; -1 makes
    // ApplyUserOperations fetch the flags itself.
    if (unit_ && mediaMode_ == MEDIA_DVD)
        ApplyUserOperations(-1);
}

// A set bit prohibits an operation. The value -1 is no flag set but a request to ask the unit; if
// the unit also answers -1, mask and menus stay untouched. Flags of 0xC00, for example, contain
// 0x800 and 0x400 and so disable the root and title menus.
void CBrenloDVDDlg::ApplyUserOperations(int32_t flags) {
    if (flags == -1) {
        if (!unit_)
            return;
        flags = unit_->GetDvdUops();
        if (flags == -1)
            return;
    }
    mask_ = ApplyUserOperationsToMask(mask_, uint32_t(flags));
    const auto uops = uint32_t(flags);
    const std::pair<uint32_t, int> kMenus[] = {
        {0x800, ID_ROOT_MENU},   {0x400, ID_TITLE_MENU},  {0x8000, ID_CHAPTER_MENU},
        {0x2000, ID_AUDIO_MENU}, {0x4000, ID_ANGLE_MENU}, {0x1000, ID_SUBPICTURE_MENU},
    };
    // Entries are only ever switched off here. A prohibition that has been lifted shows again only
    // after EnableDvdMenu(true).
    for (const auto& [flag, command] : kMenus)
        if (uops & flag)
            menuEnabled_[command] = false;
}

// Works on a copy, so what is greyed here is not lost from mask_: once the mixer or a handler
// arrives, the next call shows the control again.
void CBrenloDVDDlg::ApplyEnableMask() {
    // A command whose owner has not joined yet stays grey.
    EnableMask shown = mask_;
    if (!haveMixer_)
        shown.low &= ~MASK_SOUND_CONTROLS;
    // The properties button is judged by whether the sheet exists, the others by whether a handler
    // is registered.
    for (const OwnedControl& owned : kOwnedControls)
        if (owned.command == IDC_PROPERTIES ? sheet_ == nullptr
                                            : !HasCommandHandler(owned.command)) {
            // An entry of 0 inverts to all ones and leaves its word unchanged.
            shown.low &= ~owned.lowBit;
            shown.high &= ~owned.highBit;
        }
    for (size_t i = 0; i < kPanelButtons.size(); ++i) {
        const PanelControl& control = kPanelButtons[i];
        const bool on = ::IsEnabledInMask(shown, control.lowBit, control.highBit);
        buttons_[i]->EnableWindow(on);
        // The glyph is chosen while the buttons are walked. If more than one of these tests holds,
        // the later call in table order decides.
        if (control.controlId == IDC_PLAY && on)
            SetGlyph(QStringLiteral("]"));
        // A DVD that stands in one of its two menu domains gets its own glyph in place of the
        // usual one for an enabled pause button.
        if (control.controlId == IDC_PAUSE && on)
            SetGlyph(mediaMode_ == MEDIA_DVD && unit_ &&
                             (unit_->GetDvdDomain() == DVD_DOMAIN_VIDEO_MANAGER_MENU ||
                              unit_->GetDvdDomain() == DVD_DOMAIN_TITLE_SET_MENU)
                         ? QStringLiteral("}")
                         : QStringLiteral("["));
        if (control.controlId == IDC_STOP && !on)
            SetGlyph(QStringLiteral("{"));
    }
    for (size_t i = 0; i < kPanelSliders.size(); ++i)
        sliders_[i]->EnableWindow(
            ::IsEnabledInMask(shown, kPanelSliders[i].lowBit, kPanelSliders[i].highBit));
    for (size_t i = 0; i < kPanelFields.size(); ++i)
        fields_[i]->EnableWindow(
            ::IsEnabledInMask(shown, kPanelFields[i].lowBit, kPanelFields[i].highBit));
    update();
}

// A command without an entry counts as enabled, so only commands that something has switched need
// to be in the map.
bool CBrenloDVDDlg::IsMenuCommandEnabled(int id) const {
    const auto it = menuEnabled_.find(id);
    return it == menuEnabled_.end() || it->second;
}

void CBrenloDVDDlg::EnableCloseCommand(bool on) {
    menuEnabled_[ID_CLOSE] = on;
}

// Two commands need more than a video: the view toggle is off in full screen, and the 50 % zoom is
// off when the unit cannot shrink the picture. Without a unit neither extra condition applies.
void CBrenloDVDDlg::EnableVideoCommands(bool on) {
    menuEnabled_[ID_TOGGLE_VIEW] = on && !(unit_ && unit_->IsFullScreen());
    menuEnabled_[ID_ZOOM_50] = on && !(unit_ && !unit_->CanShrinkVideo());
    for (int id : {ID_ZOOM_100, ID_ZOOM_200, ID_ZOOM_FULL_WINDOW, ID_ZOOM_FULL_SCREEN})
        menuEnabled_[id] = on;
}

// Switches all six entries alike, overwriting what ApplyUserOperations disabled. The disc's
// prohibitions have to be applied again afterwards.
void CBrenloDVDDlg::EnableDvdMenu(bool on) {
    for (int id : {ID_ROOT_MENU, ID_TITLE_MENU, ID_CHAPTER_MENU, ID_AUDIO_MENU, ID_ANGLE_MENU,
                   ID_SUBPICTURE_MENU})
        menuEnabled_[id] = on;
}
