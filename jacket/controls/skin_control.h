#pragma once
// The small base that every skinned control shares: it keeps the application palette
// alive while the control exists and answers the display-mode test of the jacket's
// _HIDE_IN_MODE bits.

#include <QMouseEvent>
#include <QWidget>
#include <cstdint>

#include "jacket/bitmap_utils.h"

class CSkinControl {
public:
    CSkinControl() = default;
    virtual ~CSkinControl() = default;

    // The mode mask shared by all skinned controls. Nothing sets it yet, so it stays 0
    // and the _HIDE_IN_MODE bits hide nothing.
    static std::uint32_t GetDisplayMode();
    static void SetDisplayMode(std::uint32_t mode);

    // True when the jacket flags of a control hide it in the current display mode.
    static bool IsHiddenByMode(std::uint32_t flags) { return (flags & GetDisplayMode()) != 0; }

    // Shows or hides a control; a control the jacket never shows, or hides in the
    // current display mode, stays hidden.
    static void ShowControl(QWidget& control, bool show, bool neverShow, std::uint32_t flags) {
        control.setVisible(show && !neverShow && !IsHiddenByMode(flags));
    }
    // Enables or disables a control, first showing or hiding it as the display mode says.
    static void EnableControl(QWidget& control, bool enable, bool neverShow, std::uint32_t flags) {
        if (IsHiddenByMode(flags))
            ShowControl(control, false, neverShow, flags);
        else if (control.isHidden())
            ShowControl(control, true, neverShow, flags);
        control.setEnabled(enable);
    }

    // True when the left button alone is down, with neither Shift nor Control.
    static bool ExactlyLeftButton(const QMouseEvent* event) {
        return event->buttons() == Qt::LeftButton &&
               !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
    }

private:
    CSharedPalette palette_;
};
