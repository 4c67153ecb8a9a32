#pragma once
// Helpers shared by the graph layer's tests: waiting on a graph's events and states and
// looking at the picture it shows.

#include "playback/graph/element_filter.h"
#include "playback/graph/filter_graph.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace graph_test {

struct Event {
    int32_t code;
    intptr_t param1;
    intptr_t param2;
};

// A new graph that rendered `file` (generic rendering); fails the test when it did not.
std::unique_ptr<CFilterGraph> Rendered(const QString& file, HRESULT* result = nullptr);
// Waits (up to `timeout_ms`) for an event of the code; every event taken meanwhile is
// appended to `seen` when given. True when it came.
bool WaitForEvent(CFilterGraph& graph, int32_t code, int timeout_ms = 20000,
                  std::vector<Event>* seen = nullptr);
// Waits until the graph settled in its state; true when GetState answered S_OK.
bool Settle(CFilterGraph& graph, int timeout_ms = 20000);
// Pauses at `seconds` and waits for the picture.
bool PauseAt(CFilterGraph& graph, double seconds);
// The picture on screen as a packed DIB; empty when there is none.
std::vector<uint8_t> CurrentImage(CFilterGraph& graph);
// The frame number of the picture on screen (-1 when unreadable).
int ShownFrame(CFilterGraph& graph);
// A filter made of an application source ("src" pin) that sends what the test pushes;
// with `caps` it announces them up front.
std::shared_ptr<CGraphFilter> AppSource(const char* caps = nullptr);
// Pushes one raw video frame (format RGB, width x height, every byte `fill`) at `pts`.
bool PushRgbFrame(CGraphFilter& source, int width, int height, double pts, uint8_t fill);
// The first element of the graph made by `factory` (searching into bins), or null.
GstElement* FindElement(CFilterGraph& graph, const char* factory);

// The names of the graph's filters, in order.
QStringList FilterNames(CFilterGraph& graph);
// The names of a filter's pins, in order.
QStringList PinNames(CGraphFilter& filter);

}  // namespace graph_test
