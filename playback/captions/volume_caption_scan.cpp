#include "playback/captions/volume_caption_scan.h"

#include <dvdread/dvd_reader.h>

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "playback/captions/cc_user_data.h"

namespace captions {
namespace {

// Enough for several GOPs of a title's start.
constexpr int kBlocksPerTitleSet = 512;
constexpr int kMaxTitleSets = 99;

struct ReaderClose {
    void operator()(dvd_reader_t* reader) const { DVDClose(reader); }
};
struct FileClose {
    void operator()(dvd_file_t* file) const { DVDCloseFile(file); }
};

}  // namespace

bool StreamHasCaptionData(const unsigned char* data, std::size_t size) {
    static constexpr unsigned char kUserData[] = {0x00, 0x00, 0x01, 0xB2};
    const unsigned char* end = data + size;
    for (const unsigned char* at = data;;) {
        at = std::search(at, end, std::begin(kUserData), std::end(kUserData));
        if (at == end)
            return false;
        at += sizeof kUserData;
        const std::span<const std::uint8_t> payload(at, static_cast<std::size_t>(end - at));
        if (!ParseDvdCaptionUserData(payload).empty())
            return true;
        if (auto a53 = ParseA53UserData(payload); a53 && !a53->empty())
            return true;
    }
}

bool VolumeHasCaptionData(const std::string& volume) {
    std::unique_ptr<dvd_reader_t, ReaderClose> reader(DVDOpen(volume.c_str()));
    if (!reader)
        return false;
    std::vector<unsigned char> blocks(static_cast<std::size_t>(kBlocksPerTitleSet) *
                                      DVD_VIDEO_LB_LEN);
    for (int titleSet = 1; titleSet <= kMaxTitleSets; ++titleSet) {
        std::unique_ptr<dvd_file_t, FileClose> file(
            DVDOpenFile(reader.get(), titleSet, DVD_READ_TITLE_VOBS));
        if (!file)
            break;
        const ssize_t size = DVDFileSize(file.get());
        const int count = static_cast<int>(std::min<ssize_t>(size, kBlocksPerTitleSet));
        if (count <= 0)
            continue;
        const ssize_t read =
            DVDReadBlocks(file.get(), 0, static_cast<size_t>(count), blocks.data());
        if (read > 0 &&
            StreamHasCaptionData(blocks.data(), static_cast<std::size_t>(read) * DVD_VIDEO_LB_LEN))
            return true;
    }
    return false;
}

}  // namespace captions
