#pragma once
// Finds the DVD-Video volume a path names: a VIDEO_TS.IFO file, a VIDEO_TS folder or
// the folder holding it, an ISO image, an optical device node; an empty path means the
// first optical drive whose mounted disc holds VIDEO_TS.

#include <string>

class IOpticalDrives;

namespace dvd {

struct VolumeLocation {
    enum class Kind { kNone, kFolder, kImage, kDevice };
    Kind kind = Kind::kNone;
    std::string openPath;  // what the disc reader opens
    std::string root;      // what GetRoot reports
    bool found() const { return kind != Kind::kNone; }
};

// Backslashes count as separators and names compare without case, so a drive root with
// "VIDEO_TS\Video_ts.ifo" appended is understood.
VolumeLocation LocateVolume(const std::string& path, const IOpticalDrives& drives);

}  // namespace dvd
