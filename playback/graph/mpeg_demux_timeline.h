#pragma once
// The timeline of an MPEG program stream demuxer, made to behave.
//
// mpegpsdemux stamps its output with the stream's own clock, whose first picture is
// usually not at 0 (0.54 s for the test files), reports positions on that clock, and
// seeks so that it starts reading past the wanted time and the first picture it can
// decode is the next key frame, up to a group of pictures later. The graph wants a
// timeline on which the first picture is at 0 and a seek shows the picture at the time
// asked for. So, on every source pad of the demuxer:
//   - segments get the stream time of the file's start as their zero, and positions the
//     demuxer answers are moved the same way;
//   - a seek is sent to the demuxer a lead earlier than asked, and the segment that
//     follows it starts at the time asked for: the decoders decode from the earlier key
//     frame and drop what lies before the target.

#include <gst/gst.h>

namespace bmd::graph_internal {

// How much earlier than the target the demuxer is asked to start.
inline constexpr GstClockTime kSeekLead = 6 * GST_SECOND / 5;

// True for the demuxers whose timeline needs this.
bool NeedsTimelineFix(GstElement* element);
// Installs the fix on the demuxer's source pads, present and future.
void FixDemuxerTimeline(GstElement* demuxer);

}  // namespace bmd::graph_internal
