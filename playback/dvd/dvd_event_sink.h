#pragma once
// Where the navigator's EC_DVD_* events go: the graph's event queue, so that the graph
// event thread receives them like any other event of the graph.

#include <cstdint>

class IDvdEventSink {
public:
    virtual ~IDvdEventSink() = default;
    virtual void PostDvdEvent(std::int32_t code, std::intptr_t param1, std::intptr_t param2) = 0;
};
