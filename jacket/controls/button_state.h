#pragma once
// The visual state of a skinned push button, kept apart from the widget so that its
// transitions can be driven without a window. At most one button of the process is hot
// (under the pointer) at a time: the hot slot.

enum ButtonVisualState {
    kButtonNormal = 0,
    kButtonHot = 1,
    kButtonPressed = 2,
    kButtonDisabled = 3,
};

class CButtonStateMachine {
public:
    CButtonStateMachine() = default;
    CButtonStateMachine(const CButtonStateMachine&) = delete;
    CButtonStateMachine& operator=(const CButtonStateMachine&) = delete;
    ~CButtonStateMachine() { ReleaseHotSlot(); }

    ButtonVisualState State() const { return state_; }

    // Each returns true when the state changed (the owner then repaints). `enabled` is
    // whether the button's window is enabled now.
    bool GoNormal(bool enabled);
    bool GoHot(bool enabled);
    bool GoPressed(bool enabled);
    bool GoDisabled(bool enabled);

    // Gives up the hot slot when this button holds it.
    void ReleaseHotSlot();
    bool HoldsHotSlot() const { return hotOwner == this; }

    // The button that holds the hot slot, or null when the slot is free.
    static const CButtonStateMachine* HotOwner() { return hotOwner; }
    static bool HotSlotFree() { return hotOwner == nullptr; }

private:
    ButtonVisualState state_ = kButtonDisabled;
    static inline const CButtonStateMachine* hotOwner = nullptr;
};
