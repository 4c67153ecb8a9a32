/*
 * Finds caption byte pairs in MPEG-2 user data and converts them between the forms of the caption
 * meta. OnPicture walks the start codes before one picture's slices and hands each user data
 * payload to the DVD parser, then to the A/53 parser. DVD data comes once for a whole GOP, so it
 * is kept between calls and shared out by temporal reference, while A/53 data serves just the
 * picture it came with. Padding pairs are dropped on the way.
 */
#include "playback/captions/cc_user_data.h"

#include <cstring>

namespace captions {
namespace {

constexpr std::uint8_t kDvdHeader[] = {'C', 'C', 0x01, 0xF8};
constexpr std::uint8_t kA53Header[] = {'G', 'A', '9', '4', 0x03};
constexpr std::size_t kDvdBlockSize = 3;

bool StartsWith(std::span<const std::uint8_t> data, std::span<const std::uint8_t> prefix) {
    return data.size() >= prefix.size() &&
           std::memcmp(data.data(), prefix.data(), prefix.size()) == 0;
}

// The offset of the next start code prefix 00 00 01 at or after `from`, or size.
std::size_t NextStartCode(std::span<const std::uint8_t> data, std::size_t from) {
    // Looks at the third byte first: a value above 1 there rules out three start positions at
    // once.
    for (std::size_t i = from; i + 3 <= data.size(); ++i) {
        if (data[i + 2] > 1) {
            i += 2;  // no prefix can end before i + 3
            continue;
        }
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1)
            return i;
    }
    return data.size();
}

}  // namespace

bool IsPadding(const CcPair& pair) {
    // The top bit is parity, so 0x80 and 0x00 both count as null.
    return (pair.b1 & 0x7F) == 0 && (pair.b2 & 0x7F) == 0;
}

std::vector<PicturePairs> ParseDvdCaptionUserData(std::span<const std::uint8_t> payload) {
    if (!StartsWith(payload, kDvdHeader) || payload.size() < sizeof kDvdHeader + 1)
        return {};
    const std::uint8_t flags = payload[sizeof kDvdHeader];
    const bool oddFieldFirst = (flags & 0x80) != 0;
    // With flags 0x9E the odd field comes first and there are 15 * 2 + 0 = 30 blocks, which means
    // 15 pictures and 90 bytes of body.
    const std::size_t blocks = ((flags >> 1) & 0x1F) * 2u + (flags & 0x01);
    const std::span<const std::uint8_t> body = payload.subspan(sizeof kDvdHeader + 1);
    if (blocks == 0 || body.size() < blocks * kDvdBlockSize)
        return {};
    // Each block: 7 filler bits of 1 and the field bit, then the two bytes. Some discs
    // mark every block as the odd field, so fields are counted from the first one.
    std::vector<PicturePairs> pictures((blocks + 1) / 2);
    std::uint8_t field = oddFieldFirst ? 1 : 2;
    for (std::size_t i = 0; i < blocks; ++i) {
        const std::uint8_t* block = body.data() + i * kDvdBlockSize;
        // One bad marker discards the whole GOP, pairs already read included.
        if ((block[0] & 0xFE) != 0xFE)
            return {};
        const CcPair pair{field, block[1], block[2]};
        // A padding pair is left out, but its picture keeps its entry, since OnPicture finds
        // pictures by index.
        if (!IsPadding(pair))
            pictures[i / 2].push_back(pair);
        field = field == 1 ? 2 : 1;
    }
    return pictures;
}

std::optional<PicturePairs> ParseA53UserData(std::span<const std::uint8_t> payload) {
    if (!StartsWith(payload, kA53Header) || payload.size() < sizeof kA53Header + 2)
        return std::nullopt;
    const std::uint8_t flags = payload[sizeof kA53Header];
    // An empty value, not nullopt: the picture has caption data with nothing to use, which keeps
    // OnPicture from falling back to the GOP's pairs.
    if ((flags & 0x40) == 0)  // process_cc_data_flag
        return PicturePairs{};
    // Flags 0x43 mean 3 triplets, so at least 9 bytes must follow.
    const std::size_t count = flags & 0x1F;
    // flags, em_data, then the triplets.
    const std::span<const std::uint8_t> body = payload.subspan(sizeof kA53Header + 2);
    if (body.size() < count * 3)
        return std::nullopt;
    return PairsFromCaptionData(CaptionDataType::kCea708Raw, body.first(count * 3));
}

PicturePairs PairsFromCaptionData(CaptionDataType type, std::span<const std::uint8_t> data) {
    PicturePairs pairs;
    auto add = [&pairs](CcPair pair) {
        if (!IsPadding(pair))
            pairs.push_back(pair);
    };
    switch (type) {
        case CaptionDataType::kCea608Raw:
            for (std::size_t i = 0; i + 2 <= data.size(); i += 2) add({1, data[i], data[i + 1]});
            break;
        case CaptionDataType::kCea608S334_1A:
            // Bit 7 of the first byte is set for field 1.
            for (std::size_t i = 0; i + 3 <= data.size(); i += 3)
                add({static_cast<std::uint8_t>((data[i] & 0x80) ? 1 : 2), data[i + 1],
                     data[i + 2]});
            break;
        case CaptionDataType::kCea708Raw:
            // cc_valid in bit 2, cc_type in bits 1-0: 0 field 1, 1 field 2, 2 and 3 DTVCC.
            for (std::size_t i = 0; i + 3 <= data.size(); i += 3) {
                const std::uint8_t head = data[i];
                const int ccType = head & 0x03;
                // A head of 0xFC gives field 1 and 0xFD field 2; 0xFE is DTVCC and 0xF8 lacks the
                // valid bit, so both are skipped.
                if ((head & 0x04) && ccType <= 1)
                    add({static_cast<std::uint8_t>(ccType + 1), data[i + 1], data[i + 2]});
            }
            break;
        case CaptionDataType::kCea708Cdp: {
            // cdp header (7 bytes: id 0x9669, length, rate, flags, counter), then the
            // sections; the cc_data section is 0x72 with a count byte (0xE0 | n).
            if (data.size() < 9 || data[0] != 0x96 || data[1] != 0x69)
                break;
            // The stated length is capped at the bytes at hand, so the search below cannot read
            // past them.
            const std::size_t length = std::min<std::size_t>(data[2], data.size());
            for (std::size_t i = 7; i + 2 <= length; ++i) {
                if (data[i] != 0x72)
                    continue;
                const std::size_t count = data[i + 1] & 0x1F;
                if (i + 2 + count * 3 > length)
                    break;
                return PairsFromCaptionData(CaptionDataType::kCea708Raw,
                                            data.subspan(i + 2, count * 3));
            }
            break;
        }
    }
    return pairs;
}

std::vector<std::uint8_t> ToCea708Raw(const PicturePairs& pairs) {
    std::vector<std::uint8_t> out;
    out.reserve(pairs.size() * 3);
    for (const CcPair& pair : pairs) {
        out.push_back(static_cast<std::uint8_t>(0xFC | (pair.field == 2 ? 1 : 0)));
        out.push_back(pair.b1);
        out.push_back(pair.b2);
    }
    return out;
}

namespace {
constexpr std::uint8_t kPictureTagHead = 0xF8;  // cc_valid 0, field 1
constexpr std::uint8_t kPictureTagMark = 0x42;
}  // namespace

// The tag must be appended last, as HasPictureTag looks only at the final triplet.
void AppendPictureTag(std::vector<std::uint8_t>* bytes, std::uint8_t number) {
    bytes->insert(bytes->end(), {kPictureTagHead, kPictureTagMark, number});
}

bool HasPictureTag(std::span<const std::uint8_t> bytes) {
    // With a length that is no multiple of 3, the last three bytes would not line up with a
    // triplet.
    if (bytes.size() < 3 || bytes.size() % 3 != 0)
        return false;
    const std::uint8_t* tag = bytes.data() + bytes.size() - 3;
    return tag[0] == kPictureTagHead && tag[1] == kPictureTagMark;
}

std::optional<PicturePairs> CCaptionDataCollector::OnPicture(
    std::span<const std::uint8_t> picture) {
    std::optional<PicturePairs> own;
    int temporalReference = -1;
    std::size_t at = NextStartCode(picture, 0);
    while (at + 4 <= picture.size()) {
        const std::uint8_t code = picture[at + 3];
        const std::size_t next = NextStartCode(picture, at + 4);
        const std::span<const std::uint8_t> payload = picture.subspan(at + 4, next - (at + 4));
        if (code == 0xB8) {
            gop_.clear();  // a new GOP: the old one's pairs are spent
        } else if (code == 0xB2) {
            // An empty DVD result also means that this is not DVD data, so the same payload is
            // then tried as A/53.
            if (auto dvd = ParseDvdCaptionUserData(payload); !dvd.empty())
                gop_ = std::move(dvd);
            else if (auto a53 = ParseA53UserData(payload))
                own = std::move(a53);
        } else if (code == 0x00) {
            if (temporalReference >= 0)
                break;  // a second picture: not ours
            // The ten bits of the temporal reference: payload bytes 00 80 give 2, the third
            // picture of the GOP in display order.
            if (payload.size() >= 2)
                temporalReference = (payload[0] << 2) | (payload[1] >> 6);
        } else if (code >= 0x01 && code <= 0xAF) {
            break;  // slices: no more headers for this picture
        }
        at = next;
    }
    // The picture's own data wins, even when it is empty.
    if (own)
        return *own;
    // A reference past the end of the GOP's data, or no picture header at all, gives nullopt.
    if (temporalReference >= 0 && static_cast<std::size_t>(temporalReference) < gop_.size())
        return gop_[temporalReference];
    return std::nullopt;
}

}  // namespace captions
