#pragma once
// The small base that every skinned control shares: it keeps the application palette
// alive while the control exists and answers the display-mode test of the jacket's
// _HIDE_IN_MODE bits.

#include <QMouseEvent>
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

    // True when the left button alone is down, with neither Shift nor Control.
    static bool ExactlyLeftButton(const QMouseEvent* event) {
        return event->buttons() == Qt::LeftButton &&
               !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
    }

private:
    CSharedPalette palette_;
};
