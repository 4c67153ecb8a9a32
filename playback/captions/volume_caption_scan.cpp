/*
 * Searches a block of bytes for user data start codes and stops at the first one whose payload
 * parses as caption data.
 */
#include "playback/captions/volume_caption_scan.h"

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "playback/captions/cc_user_data.h"

namespace captions {
namespace {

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
        // DVD data counts even when its pairs are all padding, while A/53 data needs at least one
        // real pair.
        if (!ParseDvdCaptionUserData(payload).empty())
            return true;
        if (auto a53 = ParseA53UserData(payload); a53 && !a53->empty())
            return true;
    }
}

}  // namespace captions
