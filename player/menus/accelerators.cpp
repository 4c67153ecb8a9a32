/*
 * Looks up a key and its modifiers in a fixed table and gives the command id. The same key may
 * stand in several entries with different modifiers: Right alone is kDvdRight, with Ctrl it is
 * kSeekForward. Each pair of key and modifiers occurs once, so the order of entries does not
 * affect the result; a new entry must keep this, since the first match wins.
 */
#include "player/menus/accelerators.h"

#include "player/menus/command_ids.h"

namespace {

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;

// Ctrl+Break arrives as Pause (X11) or as Cancel; Enter as Return or as the keypad's Enter.
constexpr Accelerator kTable[] = {
    {Qt::Key_1, kCtrl, cmd::kZoom100},        {Qt::Key_2, kCtrl, cmd::kZoom200},
    {Qt::Key_3, kCtrl, cmd::kZoomFullWindow}, {Qt::Key_4, kCtrl, cmd::kZoomFullScreen},
    {Qt::Key_5, kCtrl, cmd::kZoom50},         {Qt::Key_A, kCtrl, cmd::kAudioTrackPopup},
    {Qt::Key_C, kCtrl, cmd::kPlayVideoCd},    {Qt::Key_D, kCtrl, cmd::kPlayDvd},
    {Qt::Key_E, kCtrl, cmd::kEject},          {Qt::Key_F, kCtrl, cmd::kFastForward},
    {Qt::Key_H, kCtrl, cmd::kHelp},           {Qt::Key_J, kCtrl, cmd::kToggleJacket},
    {Qt::Key_L, kCtrl, cmd::kSubtitlePopup},  {Qt::Key_M, kCtrl, cmd::kDvdRootMenuButton},
    {Qt::Key_O, kCtrl, cmd::kSubtitlePopup},  {Qt::Key_P, kCtrl, cmd::kPlay},
    {Qt::Key_R, kCtrl, cmd::kRewind},         {Qt::Key_S, kCtrl, cmd::kStop},
    {Qt::Key_T, kCtrl, cmd::kOpenStream},     {Qt::Key_U, kCtrl, cmd::kDvdResume},
    {Qt::Key_V, kCtrl, cmd::kVolume},         {Qt::Key_W, kCtrl, cmd::kView},
    {Qt::Key_Pause, kCtrl, cmd::kPause},      {Qt::Key_Cancel, kCtrl, cmd::kPause},
    {Qt::Key_F3, kCtrl, cmd::kOpenFile},      {Qt::Key_PageUp, kCtrl, cmd::kPrevious},
    {Qt::Key_PageDown, kCtrl, cmd::kNext},    {Qt::Key_Right, kCtrl, cmd::kSeekForward},
    {Qt::Key_Up, kNone, cmd::kDvdUp},         {Qt::Key_Down, kNone, cmd::kDvdDown},
    {Qt::Key_Left, kNone, cmd::kDvdLeft},     {Qt::Key_Right, kNone, cmd::kDvdRight},
    {Qt::Key_Return, kNone, cmd::kDvdSelect}, {Qt::Key_Enter, kNone, cmd::kDvdSelect},
    {Qt::Key_Return, kCtrl, cmd::kDvdSelect}, {Qt::Key_Enter, kCtrl, cmd::kDvdSelect},
    {Qt::Key_Return, kAlt, cmd::kProperties}, {Qt::Key_Enter, kAlt, cmd::kProperties},
};

}  // namespace

// The span refers to static storage and stays valid for the whole run.
std::span<const Accelerator> AcceleratorTable() {
    return kTable;
}

int AcceleratorCommand(int key, Qt::KeyboardModifiers modifiers) {
    // Dropping the keypad flag lets the keypad's Enter match its kNone entry. Shift and Meta are
    // kept although no entry uses them, so that Ctrl+Shift+P matches nothing instead of acting as
    // Ctrl+P.
    const Qt::KeyboardModifiers relevant =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    for (const Accelerator& a : kTable)
        if (a.key == key && a.modifiers == relevant)
            return a.command;
    // No entry has command 0, so it can stand for no match.
    return 0;
}
