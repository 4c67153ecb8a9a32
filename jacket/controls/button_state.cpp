/*
 * Moves a button between its visual states and keeps the process-wide hot slot in step: entering
 * the hot state takes the slot, entering another state gives it up.
 */
#include "jacket/controls/button_state.h"

bool CButtonStateMachine::GoNormal(bool enabled) {
    if (state_ == kButtonNormal || !enabled)
        return false;
    ReleaseHotSlot();
    state_ = kButtonNormal;
    return true;
}

bool CButtonStateMachine::GoHot(bool enabled) {
    // While another button holds the slot the request is refused, not queued, so the caller has to
    // ask again.
    if (state_ == kButtonHot || !enabled || !HotSlotFree())
        return false;
    hotOwner = this;
    state_ = kButtonHot;
    return true;
}

bool CButtonStateMachine::GoPressed(bool enabled) {
    if (state_ == kButtonPressed || !enabled)
        return false;
    ReleaseHotSlot();
    state_ = kButtonPressed;
    return true;
}

bool CButtonStateMachine::GoDisabled(bool enabled) {
    if (state_ == kButtonDisabled || enabled)
        return false;
    ReleaseHotSlot();
    state_ = kButtonDisabled;
    return true;
}

void CButtonStateMachine::ReleaseHotSlot() {
    if (hotOwner == this)
        hotOwner = nullptr;
}
