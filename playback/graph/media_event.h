#pragma once
// The event queue of a graph. Events of the pipeline (end of stream, errors, video size
// changes) and events posted by other components (the DVD navigator's EC_DVD_*) wait
// here in arrival order. The event handle is a file descriptor that polls readable
// exactly while the queue holds an event; it belongs to the graph and stays valid for
// the graph's life. All operations may be called from any thread.

#include "playback/graph/event_codes.h"
#include "playback/graph/result_codes.h"

#include <cstdint>

class CMediaEvent {
public:
    virtual ~CMediaEvent() = default;
    // The pollable descriptor (for poll/select; never read or close it).
    virtual HRESULT GetEventHandle(int* fd) = 0;
    // Takes the oldest event. Waits at most `timeout_ms` (0 does not wait, negative waits
    // without bound); E_ABORT when no event came.
    virtual HRESULT GetEvent(int32_t* code, intptr_t* param1, intptr_t* param2,
                             int32_t timeout_ms) = 0;
    // Releases what an event's parameters hold. Parameters here are plain numbers, so this
    // only exists to keep the take-then-free pattern of callers explicit.
    virtual HRESULT FreeEventParams(int32_t code, intptr_t param1, intptr_t param2) = 0;
    // Appends an event of another component to the queue.
    virtual HRESULT PostEvent(int32_t code, intptr_t param1, intptr_t param2) = 0;
};
