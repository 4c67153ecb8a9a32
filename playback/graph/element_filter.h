#pragma once
// A filter that is one plain element: its pins are the element's own pads ("sink",
// "src", ...). Used for converters the graph puts between two pins, and by components
// that wrap a single element of their own.

#include "playback/graph/graph_filter.h"

class CElementFilter : public CGraphFilter {
public:
    CElementFilter(QString name, bmd::gst::ElementHandle element)
        : CGraphFilter(std::move(name), std::move(element)) {}
};
