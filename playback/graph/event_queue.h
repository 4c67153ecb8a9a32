#pragma once
// The queue behind CMediaEvent: events in arrival order and an eventfd that is readable
// exactly while the queue is not empty.

#include "playback/graph/media_event.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace bmd::graph_internal {

class CEventQueue final : public CMediaEvent {
public:
    CEventQueue();
    ~CEventQueue() override;
    CEventQueue(const CEventQueue&) = delete;
    CEventQueue& operator=(const CEventQueue&) = delete;

    HRESULT GetEventHandle(int* fd) override;
    HRESULT GetEvent(int32_t* code, intptr_t* param1, intptr_t* param2,
                     int32_t timeout_ms) override;
    HRESULT FreeEventParams(int32_t code, intptr_t param1, intptr_t param2) override;
    HRESULT PostEvent(int32_t code, intptr_t param1, intptr_t param2) override;

    // Drops every queued event.
    void Clear();

private:
    struct Event {
        int32_t code;
        intptr_t param1;
        intptr_t param2;
    };
    void SignalLocked(bool readable);

    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<Event> events_;
    int fd_ = -1;
    bool signalled_ = false;
};

}  // namespace bmd::graph_internal
