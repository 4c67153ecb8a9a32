#pragma once
// The owner's side of the notification protocol: the callback the main window registers
// with the control unit. Whatever thread raises a code, the handler runs on the
// user-interface thread:
//   - posted codes (EV_FAILED, EV_COMPLETE, EV_STATUS_TEXT, EV_PARENTAL_MISMATCH) are
//     queued and the raising thread goes on;
//   - EV_DVD_TITLE and EV_DVD_DOMAIN hold the raising thread for one second, then are
//     dropped when the graph no longer runs, else posted;
//   - every other code is sent: the raising thread waits until the handler has run.
// A posted status text is copied, so the handler reads the text as it was raised.

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <memory>

class CPlayerEventRelay {
public:
    // Runs on the user-interface thread for every delivered code.
    using Handler = std::function<void(uint32_t code, intptr_t param)>;
    // Asked after the one-second hold: true drops the code (the control unit exists and
    // its graph is not running). Runs on the raising thread.
    using DropQuery = std::function<bool()>;

    CPlayerEventRelay(Handler handler, DropQuery dropHeldCode);
    ~CPlayerEventRelay();
    CPlayerEventRelay(const CPlayerEventRelay&) = delete;
    CPlayerEventRelay& operator=(const CPlayerEventRelay&) = delete;

    // The callback to register, with this object as its context.
    static void Callback(uint32_t code, intptr_t param, void* context);
    void Deliver(uint32_t code, intptr_t param);

    // How long held codes wait, one second unless a test shortens it.
    void SetHoldMilliseconds(int ms) { holdMs_ = ms; }

private:
    struct Target;
    std::shared_ptr<Target> target_;
    DropQuery dropHeldCode_;
    int holdMs_ = 1000;
};
