#pragma once
// The id libdvdread gives a DVD-Video volume (DVDDiscID: a digest of its first
// information files), as 32 lowercase hex digits. The same disc gives the same id in any
// drive, as a folder copy or as an image.

#include <string>

namespace dvd {

// `volume` is what the disc reader opens: a folder holding VIDEO_TS (or VIDEO_TS
// itself), an image or a device. Empty when the volume cannot be opened or read.
std::string DiscIdOfVolume(const std::string& volume);

}  // namespace dvd
