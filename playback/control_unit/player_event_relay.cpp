/*
 * Looks up how each event code is to be delivered, then queues or sends a call that runs the
 * owner's handler. The calls share ownership of a small target holding the handler and a flag, so
 * one that runs after the relay has gone finds valid memory and does nothing.
 */
#include "playback/control_unit/player_event_relay.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "playback/control_unit/player_events.h"
#include "playback/control_unit/ui_thread_calls.h"

// What queued calls reach: cleared when the relay goes, so calls still queued then
// do nothing.
struct CPlayerEventRelay::Target {
    Handler handler;
    std::atomic<bool> alive{true};
};

CPlayerEventRelay::CPlayerEventRelay(Handler handler, DropQuery dropHeldCode)
    : target_(std::make_shared<Target>()), dropHeldCode_(std::move(dropHeldCode)) {
    target_->handler = std::move(handler);
}

CPlayerEventRelay::~CPlayerEventRelay() {
    target_->alive = false;
}

void CPlayerEventRelay::Callback(uint32_t code, intptr_t param, void* context) {
    if (context)
        static_cast<CPlayerEventRelay*>(context)->Deliver(code, param);
}

void CPlayerEventRelay::Deliver(uint32_t code, intptr_t param) {
    const std::shared_ptr<Target> target = target_;
    const PlayerEventInfo* info = FindPlayerEvent(code);
    const PlayerEventDelivery delivery = DeliveryOfPlayerEvent(code);

    auto post = [&] {
        if (info && info->payload == PlayerEventPayload::Text && param) {
            // The raiser may reuse its buffer once the call is queued, so the text is copied up to
            // its NUL. A null text goes the plain way below as 0.
            QByteArray copy(reinterpret_cast<const char*>(param));
            ui_thread::Post([target, code, copy] {
                if (target->alive)
                    target->handler(code, reinterpret_cast<intptr_t>(copy.constData()));
            });
            return;
        }
        ui_thread::Post([target, code, param] {
            if (target->alive)
                target->handler(code, param);
        });
    };

    switch (delivery) {
        case PlayerEventDelivery::Posted:
            post();
            return;
        case PlayerEventDelivery::DelayedPost:
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs_));
            // Asked after the hold, so the answer reflects the graph as it is then; with no query
            // set, nothing is dropped.
            if (dropHeldCode_ && dropHeldCode_())
                return;
            post();
            return;
        case PlayerEventDelivery::Sent:
            // The raising thread waits here, so pointers to sizes and rectangles can be passed
            // without a copy.
            ui_thread::Send([target, code, param] {
                if (target->alive)
                    target->handler(code, param);
            });
            return;
    }
}
