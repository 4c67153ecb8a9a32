#pragma once
// Whether a DVD-Video volume carries closed captions: the first part of each title set's
// video is searched for caption user data (DVD "CC" or A/53). A volume that cannot be
// read counts as having none.

#include <cstddef>
#include <string>

namespace captions {

// `volume` as libdvdread opens it (a folder, an image or a device).
bool VolumeHasCaptionData(const std::string& volume);

// The same search over bytes of a program stream.
bool StreamHasCaptionData(const unsigned char* data, std::size_t size);

}  // namespace captions
