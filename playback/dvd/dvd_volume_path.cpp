/*
 * Turns a path into a volume kind, the path to open and the root to report. An empty path is
 * answered by scanning the drives; another one is normalised, corrected for letter case in its
 * last two components when it does not exist, and then classified by stat as block device,
 * directory or regular file. The work is done on directory listings and file types alone, without
 * reading file contents. A result of kind kNone means that nothing matched.
 */
#include "playback/dvd/dvd_volume_path.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/platform/optical_drives.h"

namespace dvd {
namespace {

namespace fs = std::filesystem;

bool SameName(const std::string& a, const char* b) {
    return strcasecmp(a.c_str(), b) == 0;
}

// The entry of `folder` named `name` in any case, or an empty path.
fs::path FindEntry(const fs::path& folder, const char* name) {
    // Passing ec makes a folder that cannot be opened look empty instead of throwing, so the
    // caller gets an empty path.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (SameName(entry.path().filename().string(), name))
            return entry.path();
    }
    return {};
}

bool HoldsVideoTs(const fs::path& folder) {
    const fs::path videoTs = FindEntry(folder, "VIDEO_TS");
    std::error_code ec;
    return !videoTs.empty() && fs::is_directory(videoTs, ec);
}

VolumeLocation FolderVolume(const fs::path& folder) {
    VolumeLocation location;
    location.kind = VolumeLocation::Kind::kFolder;
    location.openPath = folder.string();
    location.root = folder.string();
    return location;
}

// A trailing separator would leave the path with an empty filename and defeat the VIDEO_TS
// comparison in LocateVolume. A lone "/" is kept as the root.
std::string StripTrailingSeparators(std::string text) {
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

}  // namespace

VolumeLocation LocateVolume(const std::string& rawPath, const IOpticalDrives& drives) {
    if (rawPath.empty()) {
        for (const auto& drive : drives.Drives()) {
            if (!drive.mountPoint.isEmpty() && HoldsVideoTs(drive.mountPoint.toStdString()))
                return FolderVolume(drive.mountPoint.toStdString());
        }
        return {};
    }
    std::string text = rawPath;
    std::replace(text.begin(), text.end(), '\\', '/');
    text = StripTrailingSeparators(text);
    fs::path path(text);
    std::error_code ec;

    // A file name inside VIDEO_TS given in another case than the disc spells it.
    if (!fs::exists(path, ec) && path.has_parent_path()) {
        // For /mnt/d/video_ts/video_ts.ifo the folder is looked up first, giving /mnt/d/VIDEO_TS,
        // and then the file inside it. Folders higher up must match exactly. When a lookup finds
        // nothing the path stays as it was and the stat below turns it down.
        fs::path parent = path.parent_path();
        if (!fs::exists(parent, ec) && parent.has_parent_path()) {
            const fs::path grand =
                FindEntry(parent.parent_path(), parent.filename().string().c_str());
            if (!grand.empty())
                parent = grand;
        }
        const fs::path entry = FindEntry(parent, path.filename().string().c_str());
        if (!entry.empty())
            path = entry;
    }

    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return {};

    if (S_ISBLK(info.st_mode)) {
        VolumeLocation location;
        location.kind = VolumeLocation::Kind::kDevice;
        location.openPath = path.string();
        location.root = path.string();
        // The node itself is the root unless a drive with the same device name is mounted;
        // openPath stays the node either way.
        for (const auto& drive : drives.Drives()) {
            if (drive.device.toStdString() == path.string() && !drive.mountPoint.isEmpty())
                location.root = drive.mountPoint.toStdString();
        }
        return location;
    }
    if (S_ISDIR(info.st_mode)) {
        if (HoldsVideoTs(path))
            return FolderVolume(path);
        // A VIDEO_TS folder given directly counts only with its VIDEO_TS.IFO, and the volume is
        // then the folder above.
        if (SameName(path.filename().string(), "VIDEO_TS") &&
            !FindEntry(path, "VIDEO_TS.IFO").empty())
            return FolderVolume(path.has_parent_path() ? path.parent_path() : path);
        return {};
    }
    if (S_ISREG(info.st_mode)) {
        const std::string ext = path.extension().string();
        if (SameName(ext, ".ifo")) {
            // Any .ifo file will do, not just VIDEO_TS.IFO. A bare file name has an empty parent,
            // hence ".".
            fs::path folder = path.parent_path();
            if (folder.empty())
                folder = ".";
            if (SameName(folder.filename().string(), "VIDEO_TS") && folder.has_parent_path())
                return FolderVolume(folder.parent_path());
            return FolderVolume(folder);
        }
        // Other regular files are taken as images whatever their extension.
        VolumeLocation location;
        location.kind = VolumeLocation::Kind::kImage;
        location.openPath = path.string();
        location.root = path.string();
        return location;
    }
    return {};
}

}  // namespace dvd
