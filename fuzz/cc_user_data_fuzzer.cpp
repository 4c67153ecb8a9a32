// Feeds arbitrary bytes to the caption user-data parser: as a user data payload in each
// form, as caption meta data of each type, and as pictures of an elementary stream.
// Every pair handed out must name field 1 or 2, and a DVD payload can never give more
// pictures than its count allows.

#include <cstddef>
#include <cstdint>
#include <span>

#include "playback/captions/cc_user_data.h"

namespace {

void CheckPairs(const captions::PicturePairs& pairs) {
    for (const captions::CcPair& pair : pairs)
        if (pair.field != 1 && pair.field != 2)
            __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto pictures = captions::ParseDvdCaptionUserData(bytes);
    if (pictures.size() > 32)
        __builtin_trap();
    for (const auto& picture : pictures) CheckPairs(picture);
    if (auto a53 = captions::ParseA53UserData(bytes))
        CheckPairs(*a53);
    for (auto type :
         {captions::CaptionDataType::kCea608Raw, captions::CaptionDataType::kCea608S334_1A,
          captions::CaptionDataType::kCea708Raw, captions::CaptionDataType::kCea708Cdp})
        CheckPairs(captions::PairsFromCaptionData(type, bytes));
    // The same bytes as two pictures of a stream, split at the first byte's value.
    captions::CCaptionDataCollector collector;
    const std::size_t split = size ? std::min<std::size_t>(data[0], size) : 0;
    for (auto part : {bytes.first(split), bytes.subspan(split)})
        if (auto pairs = collector.OnPicture(part))
            CheckPairs(*pairs);
    return 0;
}
