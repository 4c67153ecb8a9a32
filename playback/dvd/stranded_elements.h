#pragma once
// A flush that reaches a sink while its graph is on its way to PLAYING (the bin sets its
// children to PLAYING one after the other) takes that sink back to PAUSED after the bin
// has passed it. The bin, busy with its own change, ignores the sink's lost state, and
// once the sink has prerolled again it waits in PAUSED for ever while everything else
// plays: the picture stops, the sound and the demultiplexer stop behind it.

#include <gst/gst.h>

namespace dvd {

// Sets PLAYING, as the bin would have, every element of the graph `element` belongs to
// that rests in PAUSED while the graph as a whole rests in PLAYING. Does nothing while the
// graph changes state (that change sets its children itself).
void ResumeStrandedElements(GstElement* element);

}  // namespace dvd
