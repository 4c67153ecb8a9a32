#pragma once
// Puts the caption pairs of an MPEG-2 video stream on its pictures as GstVideoCaptionMeta
// (the raw 708 form, as the MPEG video parser gives A/53 captions), so that DVD "CC" user
// data and A/53 data meet in one form. Install it on the video decoder's input (one
// picture per buffer, in decode order): the decoder carries the meta to the decoded
// picture, so it reaches the screen in display order with its own picture.

#include <gst/gst.h>

namespace captions {

// Adds the probe to `pad`; it lives as long as the pad.
void AttachCaptionDataProbe(GstPad* pad);

}  // namespace captions
