#pragma once
// A video decoder drops pictures it expects to be late (quality of service); the
// captions of a dropped picture would be lost with it, and a lost caption pair can
// garble a whole caption. The renderer still drops late pictures after the captions were
// read.

#include <gst/gst.h>

namespace captions {

// Follows the decoded video upstream from `input` (a sink pad, through bins, converters
// and overlays) to the video decoder and, when it decodes MPEG-2 video, has it decode
// every picture; no converter on the way drops one either. False when no such decoder was found
// within a few elements.
bool KeepEveryDecodedPicture(GstPad* input);

}  // namespace captions
